#pragma once

#include "formbind/Bindable.h"

class QWidget;

namespace FormBind {

// Binds an entry control to the connection that serves its table, once: a
// control that is bound already is left alone. A control no connection serves
// is a NilObjectException.
void BindControl(QWidget* control, const TableConnections& connections);

}  // namespace FormBind
