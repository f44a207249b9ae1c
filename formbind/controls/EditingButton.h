#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/CommandControl.h"
#include "formbind/OpeningHandler.h"
#include "platform/ui/SegmentedButton.h"
#include "platform/ui/WindowCloseWatch.h"

#include <QPointer>
#include <functional>

namespace FormBind {

// The segmented button that drives a table connection's editing: its segments,
// laid out by the owner in the order Delete, New, Undo, Edit, stand for the
// actions whose flags are set.
class EditingButton : public SegmentedButton, public Bindable, public CommandControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit EditingButton(QWidget* parent = nullptr);

    bool NewRow = false;
    bool EditRow = false;
    bool DeleteRow = false;
    bool UndoRowChanges = false;
    QPointer<TableConnection> Connector;
    QString Table;

    // Answers a failed action ("Delete", "New", "Undo" or "Edit") with the text to show.
    std::function<QString(const QString& action)> Error;

    void Bind(const TableConnections& connections) override;
    void Event_Opening() override;
    // The position of the segment that stands for the action, or -1.
    int ButtonIndex(const QString& name) const;
    void SetEditButtonCaption(const QString& caption);

    bool OffersCommand(const QString& command) const override;
    void SetCommandEnabled(const QString& command, bool enabled) override;
    void SetCommandCaption(const QString& command, const QString& caption) override;
    void SetCommandIcon(const QString& command, const Picture& icon) override;
    QObject* commandObject() override { return this; }

    void Event_Pressed(int segmentIndex);
    // Discards an unsaved row of the connection when the button goes.
    void Event_Closing();

signals:
    // "Pressed" is the segmented button's own signal; this is raised after an action was handled.
    void ActionPressed();
    void Opening();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList actionNames(const QString& editName) const;

    WindowCloseWatch windowClose_{[this] { Event_Closing(); }};
};

}  // namespace FormBind
