#include "formbind/controls/AutoPopulatedChoices.h"

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/ErrorRule.h"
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
        // The column is a design-time setting and goes in as it is written; the table is named as
        // every statement of the connection names one: as the database spells it, qualified and quoted.
        Database& database = *connection->Connection;
        const QString sql = QStringLiteral("SELECT DISTINCT ") + AutoPopulateColumn + QStringLiteral(" FROM ") +
                            database.QuoteTable(database.SpelledTable(AutoPopulateTable)) +
                            QStringLiteral(" ORDER BY ") + AutoPopulateColumn;
        const std::unique_ptr<RowSet> rows = database.SelectSQL(sql);
        while (!rows->AfterLastRow()) {
            add(rows->Column(AutoPopulateColumn).StringValue());
            rows->MoveToNextRow();
        }
    } catch (const DatabaseException&) {
        ReportError(Error, QStringLiteral("An error occurred attempted to populate the ") + control.DisplayNameValue() +
                               QStringLiteral(" menu."));
    }
}

}  // namespace FormBind
