#include "formbind/controls/BoundEntryControl.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/FormBind.h"

#include <QWidget>

namespace FormBind {

void BoundEntryControl::Bind(const TableConnections& connections) { BindControl(widget(), connections); }

QString BoundEntryControl::DisplayNameValue() const {
    return DisplayName.isEmpty() ? widget()->objectName() : DisplayName;
}

void BoundEntryControl::notifyRowChange() {
    if (Connector) Connector->CheckForRowChange();
}

}  // namespace FormBind
