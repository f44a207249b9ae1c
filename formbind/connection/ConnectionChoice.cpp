#include "formbind/ConnectionChoice.h"

#include "formbind/connection/TableConnection.h"
#include "platform/Exceptions.h"

namespace FormBind {

TableConnection* ChooseConnection(const QString& table, const TableConnections& connections) {
    for (TableConnection* connection : connections)
        if (table.isEmpty() || connection->Table.compare(table, Qt::CaseInsensitive) == 0) return connection;
    throw NilObjectException(QStringLiteral("No table connection serves the table \"%1\".").arg(table));
}

}  // namespace FormBind
