#pragma once

#include "formbind/Bindable.h"

#include <QString>

namespace FormBind {

// The connection a search field, results list or command control binds to: the
// first one when its table is empty, else the first whose table equals it
// without regard to case. None is a NilObjectException.
TableConnection* ChooseConnection(const QString& table, const TableConnections& connections);

}  // namespace FormBind
