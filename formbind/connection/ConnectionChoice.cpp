/*
 * Picks the table connection that serves a table name, matching the full name written in each
 * connection first and, for controls that name a bare table, the name without its schema second.
 */
#include "formbind/ConnectionChoice.h"

#include "formbind/connection/TableConnection.h"
#include "platform/db/NameMatch.h"
#include "platform/db/TableName.h"
#include "platform/Exceptions.h"

namespace FormBind {

TableConnection* ConnectionServing(const QString& table, const TableConnections& connections, bool bareName) {
    const int count = int(connections.size());
    int found = indexOfName(count, table, [&](int i) { return connections[i]->Table; });
    // A connection keeps the schema written in its table, which such a control's name has lost.
    if (found < 0 && bareName)
        found = indexOfName(count, table, [&](int i) { return TableName::of(connections[i]->Table).name; });
    // A negative index from indexOfName means no match, which gives null here and leaves the
    // throwing to ChooseConnection.
    return found < 0 ? nullptr : connections[found];
}

TableConnection* ChooseConnection(const QString& table, const TableConnections& connections) {
    // An empty name takes the first connection; with no connections it is looked up like any name
    // and, unmatched, throws.
    if (table.isEmpty() && !connections.isEmpty()) return connections.constFirst();
    if (TableConnection* connection = ConnectionServing(table, connections, false)) return connection;
    throw NilObjectException(QStringLiteral("No table connection serves the table \"%1\".").arg(table));
}

}  // namespace FormBind
