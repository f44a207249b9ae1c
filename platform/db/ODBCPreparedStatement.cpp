/*
 * Runs a prepared statement by handing its SQL and values to the ODBCDatabase on each call. Before
 * a value binds, it is turned into the form its ODBC bind code names.
 */
#include "platform/db/ODBCPreparedStatement.h"

#include "platform/db/ODBCDatabase.h"
#include "platform/db/ValueText.h"

#include <sqlext.h>

// Checks the header's literal codes against the ODBC header when the code is built.
static_assert(ODBCPreparedStatement::ODBC_TEXT_BIND == SQL_CHAR && ODBCPreparedStatement::ODBC_SMALLINT_BIND == SQL_SMALLINT &&
              ODBCPreparedStatement::ODBC_INTEGER_BIND == SQL_INTEGER && ODBCPreparedStatement::ODBC_INT64_BIND == SQL_BIGINT &&
              ODBCPreparedStatement::ODBC_FLOAT_BIND == SQL_FLOAT && ODBCPreparedStatement::ODBC_DOUBLE_BIND == SQL_DOUBLE);

ODBCPreparedStatement::ODBCPreparedStatement(ODBCDatabase& database, const QString& sql)
    : PreparedStatement(sql), database_(database) {}

QVariant ODBCPreparedStatement::convert(const QVariant& value, int typeCode) const {
    // Null and invalid values bind as NULL, whatever the code.
    if (value.isNull() || !value.isValid()) return QVariant();
    switch (typeCode) {
    case ODBC_TEXT_BIND:
        return ValueText::toText(value);
    case ODBC_SMALLINT_BIND:
    case ODBC_INTEGER_BIND:
    case ODBC_INT64_BIND:
        return ValueText::toInteger(value);
    case ODBC_FLOAT_BIND:
    case ODBC_DOUBLE_BIND:
        return ValueText::toDouble(value);
    default:
        return value;
    }
}

// No statement handle is kept: each call prepares and runs the SQL anew through the database.
std::unique_ptr<RowSet> ODBCPreparedStatement::select(const QVariantList& values) {
    return database_.SelectSQL(SQL(), values);
}

void ODBCPreparedStatement::execute(const QVariantList& values) { database_.ExecuteSQL(SQL(), values); }
