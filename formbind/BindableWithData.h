#pragma once

#include "formbind/Bindable.h"
#include "formbind/ControlValue.h"

#include <QString>
#include <functional>
#include <optional>

class DatabaseColumn;

namespace FormBind {

// A bound entry control: it shows one column of its table connection's current
// row, reads its value back for saving, and is editable or not as the form is.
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

    // Shows a column's value of the current row; nullptr clears the control to its empty state.
    virtual void ShowColumnValue(const DatabaseColumn* value) = 0;
    // The value as saving writes it into the column; `columnType` gives the column's
    // type code, asked only by a control whose value depends on it.
    virtual ControlValue ReadValue(const std::function<int()>& columnType) const = 0;
    // Why the value the control holds cannot be stored, naming the control; empty when it can.
    virtual QString UnstorableValueMessage() const { return {}; }
    // The stored text of a value the control was given but cannot show; empty while it shows
    // its value. Such a control shows that it holds none, and reads as no value, so that saving
    // leaves its column as stored until the user sets a new value.
    virtual QString UnshownStoredText() const { return {}; }
    // Whether the control shows its column's value as a text, as every control but a picture does:
    // stored bytes that are not UTF-8 text show as replacement characters then.
    virtual bool ShowsValueAsText() const { return true; }
    // Editable while a row is edited; otherwise shown without accepting changes.
    virtual void SetEditable(bool editable) = 0;
    // The place in the tab order of a control that may take the focus when editing
    // starts (the text controls); none for the others.
    virtual std::optional<int> FirstFocusTabIndex() const { return std::nullopt; }
};

}  // namespace FormBind
