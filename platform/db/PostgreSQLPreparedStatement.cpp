/*
 * Runs a statement prepared on PostgreSQL by handing its text and values back to the database,
 * which runs it anew each time.
 */
#include "platform/db/PostgreSQLPreparedStatement.h"

#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/ValueText.h"

PostgreSQLPreparedStatement::PostgreSQLPreparedStatement(PostgreSQLDatabase& database, const QString& sql)
    : PreparedStatement(sql), database_(database) {}

QVariant PostgreSQLPreparedStatement::convert(const QVariant& value, int typeCode) const {
    // Null and invalid values both become an invalid QVariant, which binds SQL NULL.
    if (value.isNull() || !value.isValid()) return QVariant();
    return typeCode == POSTGRESQL_TEXT_BIND ? QVariant(ValueText::toText(value)) : value;
}

std::unique_ptr<RowSet> PostgreSQLPreparedStatement::select(const QVariantList& values) {
    return database_.SelectSQL(SQL(), values);
}

void PostgreSQLPreparedStatement::execute(const QVariantList& values) { database_.ExecuteSQL(SQL(), values); }
