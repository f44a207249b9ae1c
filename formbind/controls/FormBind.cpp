/*
 * Holds free helpers shared by the bound controls. They bind an entry control to the connection
 * serving its table, fill numbered placeholders in messages, find a radio item or row set column
 * by name, and raise Event_Opening on a window's controls.
 */
#include "formbind/controls/FormBind.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/BindableWithData.h"
#include "formbind/controls/OpeningHandler.h"
#include "formbind/controls/RadioGroup.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <QRadioButton>
#include <QWidget>

namespace FormBind {

void BindControl(QWidget* control, const TableConnections& connections) {
    auto* bindable = dynamic_cast<BindableWithData*>(control);
    // Only controls that carry data and are not yet bound are bound; all others are left alone.
    if (!bindable || bindable->TableConnectionInstance()) return;
    if (bindable->ColumnName().isEmpty()) bindable->AssignColumnName(control->objectName());
    if (bindable->TableName().isEmpty()) {
        if (connections.isEmpty()) throw NilObjectException(QStringLiteral("There is no table connection to bind to."));
        // With no table named, the first connection serves the control.
        bindable->AssignTableConnectionInstance(connections.constFirst());
        bindable->AssignTableName(connections.constFirst()->Table);
    } else {
        const QString table = bindable->TableName();
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        // Only the part after the first dot names the table: "sales.orders" is matched as
        // "orders".
        bindable->AssignTableName(dot < 0 ? table : table.mid(dot + 1));
        for (TableConnection* connection : connections) {
            // Matching ignores case, and the first connection that matches wins.
            if (connection->Table.compare(bindable->TableName(), Qt::CaseInsensitive) == 0) {
                bindable->AssignTableConnectionInstance(connection);
                break;
            }
        }
    }
    TableConnection* connection = bindable->TableConnectionInstance();
    if (!connection)
        throw NilObjectException(QStringLiteral("No table connection serves the table ") + bindable->TableName() +
                                 QStringLiteral(" of ") + control->objectName() + QLatin1Char('.'));
    connection->BindEntryControl(control, bindable->ColumnName());
}

QString LocalizedMessage(const QString& messageTemplate, const QStringList& values) {
    QString message = messageTemplate;
    for (int k = 1; k <= values.size(); ++k)
        message.replace(QStringLiteral("<$") + QString::number(k) + QLatin1Char('>'), values[k - 1]);
    return message;
}

QString EncodeUTF8(const QString& text) { return text; }

int IndexOf(const RadioGroup& group, const QString& caption) {
    // The first caption equal to the given one, ignoring case, wins; none gives -1.
    for (int i = 0; i <= group.Count() - 1; ++i)
        if (group.ItemAt(i)->text().compare(caption, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int IndexOf(RowSet& rows, const QString& name) {
    try {
        for (int i = 0; i <= rows.LastColumnIndex(); ++i)
            if (rows.ColumnAt(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    } catch (const DatabaseException&) {
        ui::services().messageBox(QStringLiteral("Error: This column not be found in the database: ") + name);
    }
    // When no column matches, or reading the columns fails after a message box, the answer is 0,
    // the same as the first column's index.
    return 0;
}

void OpenControls(QWidget* window) {
    // findChildren reaches every descendant widget, not only direct children, but the window
    // itself is not among them.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (auto* opening = dynamic_cast<OpeningHandler*>(control)) opening->Event_Opening();
}

}  // namespace FormBind
