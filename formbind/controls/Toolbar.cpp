/*
 * Runs a window toolbar bound to one table connection. Its standard buttons are created on the
 * first event-loop turn after construction. A press is routed by the button's class to the
 * connection's delete, undo or edit step, and a database failure shows that button's error message
 * instead of emitting Pressed. Once the window accepts a close, Event_Closing closes the
 * connection.
 */
#include "formbind/controls/Toolbar.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/controls/ToolbarButtons.h"
#include "platform/Exceptions.h"
#include "formbind/ErrorRule.h"

#include <QEvent>
#include <QTimer>

namespace FormBind {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    connect(this, &QToolBar::actionTriggered, this, ui::guarded(this, &Toolbar::Event_Pressed));
    // With a zero timer, the button flags and Localize, set by the owner after construction, are
    // read only when the timer fires.
    QTimer::singleShot(0, this, ui::guarded(this, &Toolbar::AddButtons));
}

void Toolbar::AddButtons() {
    // Buttons are added in this order: Delete, New, Undo, Edit. A Back button can only come from
    // the owner's AddButton.
    const std::pair<bool, std::function<ToolbarButton*()>> buttons[] = {
        {DeleteButton, [] { return new DeleteToolbarButton(); }},
        {NewButton, [] { return new NewToolbarButton(); }},
        {UndoButton, [] { return new UndoToolbarButton(); }},
        {EditButton, [] { return new EditToolbarButton(); }},
    };
    for (const auto& [wanted, create] : buttons) {
        if (!wanted) continue;
        ToolbarButton* button = create();
        // With the toolbar as its parent, the action is deleted along with the toolbar.
        button->setParent(this);
        if (Localize) Localize(button);
        AddButton(button);
    }
}

QAction* Toolbar::ButtonAt(int index) const {
    const QList<QAction*> items = actions();
    // An index outside 0 to Count()-1 throws OutOfBoundsException and never yields a null action.
    if (index < 0 || index >= items.size())
        throw OutOfBoundsException(QStringLiteral("The toolbar has no item %1.").arg(index));
    return items[index];
}

void Toolbar::AddButton(QAction* button) {
    addAction(button);
    // A toolbar bound before its buttons were added registers them now, so that its connection drives them.
    if (Connector) Connector->BindToolbar(this);
}

QAction* Toolbar::commandButton(const QString& command) const {
    QAction* found = nullptr;
    // Matching goes by class, not caption, so a caption changed by Localize or SetCommandCaption
    // does not affect lookup. A command name other than the five listed matches no item.
    for (int i = 0; i < Count(); ++i) {
        QAction* item = ButtonAt(i);
        const bool stands = command == QLatin1String("Back")     ? bool(qobject_cast<BackToolbarButton*>(item))
                            : command == QLatin1String("Delete") ? bool(qobject_cast<DeleteToolbarButton*>(item))
                            : command == QLatin1String("Edit")   ? bool(qobject_cast<EditToolbarButton*>(item))
                            : command == QLatin1String("New")    ? bool(qobject_cast<NewToolbarButton*>(item))
                            : command == QLatin1String("Undo")   ? bool(qobject_cast<UndoToolbarButton*>(item))
                                                                 : false;
        if (stands) found = item;
    }
    return found;
}

bool Toolbar::OffersCommand(const QString& command) const { return commandButton(command) != nullptr; }

void Toolbar::SetCommandEnabled(const QString& command, bool enabled) {
    // A command the toolbar lacks is ignored, and so it is in the two setters below.
    if (QAction* button = commandButton(command)) button->setEnabled(enabled);
}

void Toolbar::SetCommandCaption(const QString& command, const QString& caption) {
    if (QAction* button = commandButton(command)) button->setText(caption);
}

void Toolbar::SetCommandIcon(const QString& command, const Picture& icon) {
    // A null picture leaves the button's current icon in place.
    if (QAction* button = commandButton(command); button && icon) button->setIcon(QIcon(QPixmap::fromImage(*icon)));
}

void Toolbar::Bind(const TableConnections& connections) {
    // A toolbar that is already bound keeps its connection, and later calls are ignored.
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    Connector = connection;
    // Registering here covers the buttons added so far; buttons added later register through
    // AddButton.
    connection->BindToolbar(this);
}

void Toolbar::Event_Pressed(QAction* item) {
    try {
        // Back needs no connection, because it only asks the window to close.
        if (qobject_cast<BackToolbarButton*>(item)) {
            window()->close();
        } else if (Connector) {
            if (qobject_cast<DeleteToolbarButton*>(item)) {
                Connector->ConfirmDeleteRow(window());
            } else if (qobject_cast<UndoToolbarButton*>(item)) {
                Connector->UndoRowChanges();
            } else if (qobject_cast<EditToolbarButton*>(item)) {
                Connector->EditRow();
                if (Connector->CreateNewRow) close();
            }
        }
        // Emitted for every pressed item, including those handled without a connection, unless a
        // DatabaseException was thrown first.
        emit Pressed(item);
    } catch (const DatabaseException&) {
        // Only ToolbarButton items carry an ErrorMessage. A plain QAction added by the owner fails
        // without a message, and other exception types pass on.
        auto* button = qobject_cast<ToolbarButton*>(item);
        if (button) ShowError(button->ErrorMessage);
    }
}

void Toolbar::Event_Closing() {
    if (Connector) Connector->Close();
}

void Toolbar::showEvent(QShowEvent* event) {
    // The filter goes on the toolbar's top-level window, so the window's close events pass through
    // eventFilter.
    window()->installEventFilter(this);
    QToolBar::showEvent(event);
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    // The toolbar closes with its window, once the window has accepted the close: an open edit is
    // rolled back, never saved.
    if (windowClose_.filter(watched, event, window())) return true;
    return QToolBar::eventFilter(watched, event);
}

}  // namespace FormBind
