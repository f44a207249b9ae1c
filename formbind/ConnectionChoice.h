#pragma once

#include "formbind/Bindable.h"

#include <QString>

namespace FormBind {

// The connection whose `Table` the table name names, by the rule every name is found by
// (NameMatch: as spelled, else by case where that names one); where none does and `bareName` is
// set, the one whose `Table` without its schema it names. nullptr when none serves it.
TableConnection* ConnectionServing(const QString& table, const TableConnections& connections, bool bareName);

// The connection a search field, results list or command control binds to: the
// first one when its table is empty, else the one that serves its whole table name
// (ConnectionServing). None is a NilObjectException.
TableConnection* ChooseConnection(const QString& table, const TableConnections& connections);

}  // namespace FormBind
