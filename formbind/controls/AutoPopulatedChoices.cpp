#include "formbind/controls/AutoPopulatedChoices.h"

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/ErrorRule.h"
#include "formbind/connection/TableSchema.h"
#include "platform/Exceptions.h"

#include <QWidget>

namespace FormBind {

void AutoPopulatedChoices::PopulateFrom(const BoundEntryControl& control, const std::function<void()>& clear,
                                        const std::function<void(const QString& value)>& add) {
    if (AutoPopulateTable.isEmpty()) AutoPopulateTable = control.Table;
    if (AutoPopulateColumn.isEmpty()) AutoPopulateColumn = control.Column;
    const TableConnection* connection = control.Connector.data();
    if (!connection || !connection->Connection)
        throw NilObjectException(control.widget()->objectName() +
                                 QStringLiteral(" has no database to fill its choices from."));
    if (clear) clear();
    try {
        // The column and table are named as every statement of the connection names them: as the
        // table spells them, quoted for the engine.
        QString table = AutoPopulateTable;
        TableSchema schema(connection->Connection, table);
        schema.requireColumn(AutoPopulateColumn);
        const QString column = connection->Connection->QuoteColumn(schema.spelledColumn(AutoPopulateColumn));
        const QString sql = QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") +
                            schema.quotedTable() + QStringLiteral(" ORDER BY ") + column;
        const std::unique_ptr<RowSet> rows = connection->Connection->SelectSQL(sql);
        toldFailure_.clear();
        while (!rows->AfterLastRow()) {
            add(rows->ColumnAt(0).StringValue());
            rows->MoveToNextRow();
        }
    } catch (const DatabaseException& e) {
        // Every binding of the window tries again; the same failure is told only the first time.
        if (e.Message() == toldFailure_) return;
        toldFailure_ = e.Message();
        ReportError(Error, QStringLiteral("An error occurred attempted to populate the ") + control.DisplayNameValue() +
                               QStringLiteral(" menu."));
    }
}

}  // namespace FormBind
