/*
 * Carries out the binding shared by every bound entry control through the control's widget.
 * Binding registers the widget, its object name stands in for an empty display name, and user
 * edits are passed on to the table connection.
 */
#include "formbind/controls/BoundEntryControl.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/ControlBinding.h"
#include "formbind/FormBind.h"
#include "platform/db/DatabaseColumn.h"

#include <QWidget>

namespace FormBind {

void BoundEntryControl::Bind(const TableConnections& connections) { BindControl(widget(), connections); }

QString BoundEntryControl::DisplayNameValue() const {
    return DisplayName.isEmpty() ? widget()->objectName() : DisplayName;
}

void BoundEntryControl::SetEditable(bool editable) { widget()->setEnabled(editable); }

QString BoundEntryControl::ShownText(const DatabaseColumn* value) {
    return value ? EncodeUTF8(value->StringValue()) : QString();
}

void BoundEntryControl::notifyRowChange() {
    // Connector is a QPointer, so this check also skips a table connection that has been destroyed
    // since binding.
    if (Connector) Connector->CheckForRowChange();
}

}  // namespace FormBind
