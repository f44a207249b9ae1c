#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/Bindable.h"
#include "formbind/CommandControl.h"
#include "platform/ui/WindowCloseWatch.h"

#include <QPointer>
#include <QToolBar>
#include <functional>

namespace FormBind {

class ToolbarButton;

// A window toolbar that drives a table connection's editing with its Delete,
// New, Undo and Edit buttons (and a Back button the owner may add).
// Offered by the module; no window of Vantrel uses it.
class Toolbar : public QToolBar, public Bindable, public CommandControl {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    QString Table;
    QPointer<TableConnection> Connector;
    bool DeleteButton = false;
    bool NewButton = false;
    bool EditButton = false;
    bool UndoButton = false;

    // Lets the owner change each button before it is added.
    std::function<void(ToolbarButton* button)> Localize;

    int Count() const { return int(actions().size()); }
    QAction* ButtonAt(int index) const;
    void AddButton(QAction* button);

    void Bind(const TableConnections& connections) override;
    bool OffersCommand(const QString& command) const override;
    void SetCommandEnabled(const QString& command, bool enabled) override;
    void SetCommandCaption(const QString& command, const QString& caption) override;
    void SetCommandIcon(const QString& command, const Picture& icon) override;
    QObject* commandObject() override { return this; }
    void Event_Pressed(QAction* item);
    void Event_Closing();

signals:
    void Pressed(QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddButtons();
    // The last button that stands for the command, or nullptr.
    QAction* commandButton(const QString& command) const;

    WindowCloseWatch windowClose_{[this] { Event_Closing(); }};
};

}  // namespace FormBind
