/*
 * Turns presses on the editing button's segments into calls on its table connection. Each segment
 * position is matched against the names of the actions whose flags are set, in the order Delete,
 * New, Undo, Edit, so the flags and the owner's segments must agree. Bind attaches the button
 * once. Event_Opening then watches the window so that closing it calls Close on the connection. A
 * database failure in an action is reported through the Error rule instead of leaving the press.
 */
#include "formbind/controls/EditingButton.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/ErrorRule.h"
#include "platform/Exceptions.h"

#include <QEvent>

namespace FormBind {

EditingButton::EditingButton(QWidget* parent) : SegmentedButton(parent) {
    connect(this, &SegmentedButton::Pressed, this, ui::guarded(this, &EditingButton::Event_Pressed));
}

bool EditingButton::eventFilter(QObject* watched, QEvent* event) {
    // The button closes with its window, once the window has accepted the close: an open edit is
    // rolled back, never left to the database.
    if (windowClose_.filter(watched, event, window())) return true;
    return SegmentedButton::eventFilter(watched, event);
}

QStringList EditingButton::actionNames(const QString& editName) const {
    QStringList names;
    if (DeleteRow) names << QStringLiteral("Delete");
    if (NewRow) names << QStringLiteral("New");
    if (UndoRowChanges) names << QStringLiteral("Undo");
    if (EditRow) names << editName;
    return names;
}

int EditingButton::ButtonIndex(const QString& name) const {
    // The lower-case edit still matches "Edit" because the comparison ignores case: with DeleteRow
    // and EditRow set the names are Delete, edit, so ButtonIndex("Edit") is 1. The index is not
    // checked against SegmentCount here; callers do that.
    const QStringList names = actionNames(QStringLiteral("edit"));
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void EditingButton::SetEditButtonCaption(const QString& caption) {
    const int index = ButtonIndex(QStringLiteral("Edit"));
    // Without an Edit segment there is nothing to caption.
    if (index >= 0 && index < SegmentCount()) setSegmentCaption(index, caption);
}

bool EditingButton::OffersCommand(const QString& command) const {
    // The flag is chosen by exact, case-sensitive name, so "delete" is offered by no flag even
    // though ButtonIndex would find its segment.
    const bool flag = command == QLatin1String("Delete") ? DeleteRow
                      : command == QLatin1String("New")  ? NewRow
                      : command == QLatin1String("Undo") ? UndoRowChanges
                      : command == QLatin1String("Edit") ? EditRow
                                                         : false;
    const int index = ButtonIndex(command);
    // A flag without its segment offers nothing rather than a segment that is not there.
    return flag && index >= 0 && index < SegmentCount();
}

void EditingButton::SetCommandEnabled(const QString& command, bool enabled) {
    const int index = ButtonIndex(command);
    if (index >= 0 && index < SegmentCount()) setSegmentEnabled(index, enabled);
}

void EditingButton::SetCommandCaption(const QString& command, const QString& caption) {
    // Only the Edit segment can be recaptioned; any other command is ignored.
    if (command == QLatin1String("Edit")) SetEditButtonCaption(caption);
}

// The segments show captions only.
void EditingButton::SetCommandIcon(const QString&, const Picture&) {}

void EditingButton::Bind(const TableConnections& connections) {
    // A button already bound keeps its connection, so binding twice changes nothing.
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    Connector = connection;
    connection->BindEditingButton(this);
}

void EditingButton::Event_Opening() {
    // The close watch sees the window's events only through this filter; a button that is its own
    // window is not filtered on itself.
    if (window() != this) window()->installEventFilter(this);
    setSelectionStyle(SelectNone);
    const int undo = ButtonIndex(QStringLiteral("Undo"));
    // Undo starts disabled when the window opens.
    if (UndoRowChanges && undo >= 0 && undo < SegmentCount()) setSegmentEnabled(undo, false);
    emit Opening();
}

void EditingButton::Event_Pressed(int segmentIndex) {
    // The names are built with a capital Edit so that the comparisons below match; the last branch
    // can only be reached by Undo.
    const QStringList names = actionNames(QStringLiteral("Edit"));
    // A segment past the flagged actions, or a button with no connection, does nothing, but
    // ActionPressed is still emitted.
    if (segmentIndex >= 0 && segmentIndex < names.size() && Connector) {
        const QString action = names[segmentIndex];
        try {
            if (action == QLatin1String("Delete"))
                Connector->ConfirmDeleteRow(nullptr);
            else if (action == QLatin1String("Edit"))
                Connector->EditRow();
            else if (action == QLatin1String("New"))
                Connector->NewRow();
            else
                Connector->UndoRowChanges();
        } catch (const DatabaseException&) {
            static const QHash<QString, QString> messages = {
                {"Delete", "An error occurred while attempting delete the row."},
                {"Edit", "An error occurred while attempting to edit or save the row."},
                {"New", "An error occurred while attempting create a row."},
                {"Undo", "An error occurred while attempting undo the changes you made."},
            };
            // Only database failures are caught; the message is looked up by the action's name and
            // passed with it to ReportError.
            ReportError(Error, action, messages.value(action));
        }
    }
    emit ActionPressed();
}

void EditingButton::Event_Closing() {
    if (Connector) Connector->Close();
}

}  // namespace FormBind
