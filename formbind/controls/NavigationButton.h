#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/CommandControl.h"
#include "formbind/OpeningHandler.h"
#include "platform/ui/SegmentedButton.h"

#include <QPointer>

namespace FormBind {

// The segmented button that moves a table connection to the first, previous,
// next or last row of the row set it navigates; its segments, laid out by the
// owner, stand for the moves whose flags are set.
// Offered by the module; no window of Vantrel uses it.
class NavigationButton : public SegmentedButton, public Bindable, public CommandControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit NavigationButton(QWidget* parent = nullptr);

    bool FirstRow = false;
    bool PreviousRow = false;
    bool NextRow = false;
    bool LastRow = false;
    QPointer<TableConnection> Connector;
    QString Table;

    void Bind(const TableConnections& connections) override;
    bool OffersCommand(const QString& command) const override;
    void SetCommandEnabled(const QString& command, bool enabled) override;
    void SetCommandCaption(const QString& command, const QString& caption) override;
    void SetCommandIcon(const QString& command, const Picture& icon) override;
    QObject* commandObject() override { return this; }
    void Event_Opening() override;
    void Event_Pressed(int segmentIndex);
    // The position of the segment that stands for the move ("First", "Previous", "Next", "Last"), or -1.
    int ButtonIndex(const QString& move) const;

signals:
    void ActionPressed();
    void Opening();

private:
    QStringList moveNames() const;
};

}  // namespace FormBind
