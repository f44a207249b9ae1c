#pragma once

#include "formbind/connection/TableConnection.h"
#include "formbind/BindableWithData.h"

#include <QPointer>

class QWidget;

namespace FormBind {

// The binding state that every bound entry control keeps: its table, column,
// table connection, whether it is mandatory and the name messages use for it.
// A control class derives from its Qt widget and from this.
class BoundEntryControl : public BindableWithData {
public:
    QString Table;
    QString Column;
    QPointer<TableConnection> Connector;
    bool Mandatory = false;
    QString DisplayName;
    // The control's place in the window's tab order; the bound text control with the
    // lowest one takes the focus when editing starts.
    int TabIndex = 0;

    void Bind(const TableConnections& connections) override;
    void AssignColumnName(const QString& name) override { Column = name; }
    QString ColumnName() const override { return Column; }
    QString TableName() const override { return Table; }
    void AssignTableName(const QString& name) override { Table = name; }
    TableConnection* TableConnectionInstance() const override { return Connector; }
    void AssignTableConnectionInstance(TableConnection* connection) override { Connector = connection; }
    bool IsMandatory() const override { return Mandatory; }
    QString DisplayNameValue() const override;
    // Enabled while editable; the text controls stay enabled and turn read-only instead.
    void SetEditable(bool editable) override;

    // Tells the table connection that the user changed the value; nothing while unbound.
    void notifyRowChange();

    virtual QWidget* widget() = 0;
    const QWidget* widget() const { return const_cast<BoundEntryControl*>(this)->widget(); }

protected:
    // The text a control shows for a column's value; empty for none.
    static QString ShownText(const DatabaseColumn* value);
};

}  // namespace FormBind
