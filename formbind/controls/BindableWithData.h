#pragma once

#include "formbind/controls/Bindable.h"

#include <QString>

namespace FormBind {

// A bound entry control: it shows one column of its table connection's current row.
class BindableWithData {
public:
    virtual ~BindableWithData() = default;

    virtual void Bind(const TableConnections& connections) = 0;
    virtual void AssignColumnName(const QString& name) = 0;
    virtual QString ColumnName() const = 0;
    virtual QString TableName() const = 0;
    virtual void AssignTableName(const QString& name) = 0;
    virtual TableConnection* TableConnectionInstance() const = 0;
    virtual void AssignTableConnectionInstance(TableConnection* connection) = 0;
    virtual bool IsMandatory() const = 0;
    virtual bool HasValue() const = 0;
    virtual QString DisplayNameValue() const = 0;
};

}  // namespace FormBind
