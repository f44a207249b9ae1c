/*
 * Moves its table connection's current row when a segment is pressed. Segment positions map to the
 * flagged moves in the order First, Previous, Next, Last, and a move whose position has no segment
 * is not offered.
 */
#include "formbind/controls/NavigationButton.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/ConnectionChoice.h"
#include "platform/Exceptions.h"

namespace FormBind {

NavigationButton::NavigationButton(QWidget* parent) : SegmentedButton(parent) {
    connect(this, &SegmentedButton::Pressed, this, ui::guarded(this, &NavigationButton::Event_Pressed));
}

QStringList NavigationButton::moveNames() const {
    QStringList names;
    if (FirstRow) names << QStringLiteral("First");
    if (PreviousRow) names << QStringLiteral("Previous");
    if (NextRow) names << QStringLiteral("Next");
    if (LastRow) names << QStringLiteral("Last");
    return names;
}

int NavigationButton::ButtonIndex(const QString& move) const {
    const int index = int(moveNames().indexOf(move));
    // Names match exactly, with case. An index past the segments counts as absent: all four flags
    // with three segments make Last -1, and a missing name stays -1.
    return index < SegmentCount() ? index : -1;
}

bool NavigationButton::OffersCommand(const QString& command) const { return ButtonIndex(command) >= 0; }

void NavigationButton::SetCommandEnabled(const QString& command, bool enabled) {
    const int index = ButtonIndex(command);
    if (index >= 0) setSegmentEnabled(index, enabled);
}

// The segments keep the captions the owner laid out, and show no icon.
void NavigationButton::SetCommandCaption(const QString&, const QString&) {}
void NavigationButton::SetCommandIcon(const QString&, const Picture&) {}

void NavigationButton::Bind(const TableConnections& connections) {
    // A button already bound keeps its connection.
    if (Connector) return;
    TableConnection* connection = ChooseConnection(Table, connections);
    Connector = connection;
    connection->BindNavigationButton(this);
}

void NavigationButton::Event_Opening() {
    setSelectionStyle(SelectNone);
    emit Opening();
}

void NavigationButton::Event_Pressed(int segmentIndex) {
    const QStringList names = moveNames();
    if (segmentIndex >= 0 && segmentIndex < names.size()) {
        // A valid press with no connection throws, where the editing button ignores it;
        // ActionPressed is then not emitted.
        if (!Connector) throw NilObjectException(QStringLiteral("The navigation button is bound to no table connection."));
        const QString move = names[segmentIndex];
        // Any name other than First, Previous and Next can only be Last.
        if (move == QLatin1String("First"))
            Connector->MoveToFirstRow();
        else if (move == QLatin1String("Previous"))
            Connector->MoveToPreviousRow();
        else if (move == QLatin1String("Next"))
            Connector->MoveToNextRow();
        else
            Connector->MoveToLastRow();
    }
    emit ActionPressed();
}

}  // namespace FormBind
