/*
 * Converts a bound value to the type its bind code asks for. It runs its SQL through the
 * MySQLCommunityServer it was made with, handing the text and values to SelectSQL or ExecuteSQL.
 */
#include "platform/db/MySQLPreparedStatement.h"

#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/ValueText.h"

// The codes are the library's enum values; the build stops if those differ from the numbers the
// class documents.
static_assert(MySQLPreparedStatement::MYSQL_SMALLINT_BIND == 2 && MySQLPreparedStatement::MYSQL_INTEGER_BIND == 3 &&
              MySQLPreparedStatement::MYSQL_FLOAT_BIND == 4 && MySQLPreparedStatement::MYSQL_DOUBLE_BIND == 5 &&
              MySQLPreparedStatement::MYSQL_INT64_BIND == 8 && MySQLPreparedStatement::MYSQL_TEXT_BIND == 254);

MySQLPreparedStatement::MySQLPreparedStatement(MySQLCommunityServer& database, const QString& sql)
    : PreparedStatement(sql), database_(database) {}

QVariant MySQLPreparedStatement::convert(const QVariant& value, int typeCode) const {
    if (value.isNull() || !value.isValid()) return QVariant();
    switch (typeCode) {
    case MYSQL_TEXT_BIND:
        return ValueText::toText(value);
    case MYSQL_SMALLINT_BIND:
    case MYSQL_INTEGER_BIND:
    case MYSQL_INT64_BIND:
        return ValueText::toInteger(value);
    case MYSQL_FLOAT_BIND:
    case MYSQL_DOUBLE_BIND:
        return ValueText::toDouble(value);
    default:
        return value;
    }
}

// database_ is a reference, so the server object must outlive this statement.
std::unique_ptr<RowSet> MySQLPreparedStatement::select(const QVariantList& values) {
    return database_.SelectSQL(SQL(), values);
}

void MySQLPreparedStatement::execute(const QVariantList& values) { database_.ExecuteSQL(SQL(), values); }
