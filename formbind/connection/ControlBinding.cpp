// Binding an entry control to its table connection: the module function the
// controls call, implemented beside the connection it hands them to.
#include "formbind/ControlBinding.h"

#include "formbind/BindableWithData.h"
#include "formbind/ConnectionChoice.h"
#include "formbind/connection/TableConnection.h"
#include "platform/db/TableName.h"
#include "platform/Exceptions.h"

#include <QWidget>

namespace FormBind {

// Resolves a control's column and connection, then hands it to that connection; a control that is
// not bindable, or already has a connection, is left alone, so binding twice does nothing.
void BindControl(QWidget* control, const TableConnections& connections) {
    auto* bindable = dynamic_cast<BindableWithData*>(control);
    if (!bindable || bindable->TableConnectionInstance()) return;
    // With no column named, the control binds the column spelled like its object name.
    if (bindable->ColumnName().isEmpty()) bindable->AssignColumnName(control->objectName());
    if (bindable->TableName().isEmpty()) {
        if (connections.isEmpty()) throw NilObjectException(QStringLiteral("There is no table connection to bind to."));
        // With no table named, the control takes the first connection and records that
        // connection's table as its own.
        bindable->AssignTableConnectionInstance(connections.constFirst());
        bindable->AssignTableName(connections.constFirst()->Table);
    } else {
        // A named table is cut to its bare name and matched with bareName set, so a connection
        // whose table is written with a schema still serves it.
        bindable->AssignTableName(TableName::of(bindable->TableName()).name);
        bindable->AssignTableConnectionInstance(ConnectionServing(bindable->TableName(), connections, true));
    }
    TableConnection* connection = bindable->TableConnectionInstance();
    // ConnectionServing gives null when nothing matches; the message then names both the table and
    // the control.
    if (!connection)
        throw NilObjectException(QStringLiteral("No table connection serves the table ") + bindable->TableName() +
                                 QStringLiteral(" of ") + control->objectName() + QLatin1Char('.'));
    connection->BindEntryControl(control, bindable->ColumnName());
}

}  // namespace FormBind
