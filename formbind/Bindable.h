#pragma once

#include <QList>

namespace FormBind {

class TableConnection;
using TableConnections = QList<TableConnection*>;

// A bound control that shows or drives rows but holds no column value: the
// search field, the results list and the command controls.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void Bind(const TableConnections& connections) = 0;
};

}  // namespace FormBind
