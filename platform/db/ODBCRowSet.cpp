/*
 * Reads the rows of an executed ODBC statement one at a time, fetching each row whole into row_ as
 * QVariants. describe reads the column names, type codes, fetch kinds and source tables from the
 * statement before the base RowSet is built. The constructor then fetches the first row at once.
 * The row set holds the statement, its bound parameters and a share of the connection. Close frees
 * the statement and parameters when the rows run out, when a fetch fails, or when the caller
 * closes it.
 */
#include "platform/db/ODBCRowSet.h"

#include "platform/db/Database.h"
#include "platform/Exceptions.h"


namespace {

// A text the driver describes a result column with; empty when it cannot tell.
QString columnAttribute(SQLHSTMT statement, int column, SQLUSMALLINT field) {
    char buffer[512] = {};
    SQLSMALLINT length = 0;
    // A failure is no error here; the column then simply has no table.
    if (!SQL_SUCCEEDED(SQLColAttribute(statement, SQLUSMALLINT(column + 1), field, buffer, SQLSMALLINT(sizeof buffer),
                                       &length, nullptr)))
        return {};
    return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
}

}  // namespace

ODBCRowSet::Description ODBCRowSet::describe(SQLHSTMT statement) {
    Description description;
    SQLSMALLINT count = 0;
    ODBCHandles::check(SQLNumResultCols(statement, &count), SQL_HANDLE_STMT, statement);
    for (int i = 0; i < count; ++i) {
        QByteArray name(256, '\0');
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        // Retried with a larger buffer when the name did not fit. A 300-byte name reports
        // nameLength 300 against 256 bytes, so the buffer grows to 301 and the column is described
        // again.
        for (;;) {
            ODBCHandles::check(SQLDescribeCol(statement, SQLUSMALLINT(i + 1), reinterpret_cast<SQLCHAR*>(name.data()),
                                              SQLSMALLINT(name.size()), &nameLength, &type, &size, &digits, &nullable),
                               SQL_HANDLE_STMT, statement);
            if (nameLength < name.size()) break;
            name.resize(nameLength + 1);
        }
        name.truncate(nameLength);
        description.names << QString::fromUtf8(name);
        description.types << ODBCTypes::columnType(type);
        description.kinds.push_back(ODBCTypes::fetchKind(type));
        // A computed column has no table, so a row holding one cannot be saved.
        QString table = columnAttribute(statement, i, SQL_DESC_BASE_TABLE_NAME);
        if (table.isEmpty()) table = columnAttribute(statement, i, SQL_DESC_TABLE_NAME);
        const QString schema = table.isEmpty() ? QString() : columnAttribute(statement, i, SQL_DESC_SCHEMA_NAME);
        // Qualified as schema.table when the driver names a schema, the form TableColumns accepts.
        description.tables << (schema.isEmpty() ? table : schema + QLatin1Char('.') + table);
    }
    return description;
}

// Delegates so that describe reads the statement before it is moved into the members.
ODBCRowSet::ODBCRowSet(Database* database, ODBCConnection connection, ODBCStatement statement,
                       std::unique_ptr<ODBCHandles::Parameters> parameters, QString sql, QVariantList values)
    : ODBCRowSet(describe(statement.get()), database, std::move(connection), std::move(statement),
                 std::move(parameters), std::move(sql), std::move(values)) {}

ODBCRowSet::ODBCRowSet(Description description, Database* database, ODBCConnection connection,
                       ODBCStatement&& statement, std::unique_ptr<ODBCHandles::Parameters> parameters, QString sql,
                       QVariantList values)
    : RowSet(database, std::move(description.names), std::move(description.types)), database_(database),
      connection_(std::move(connection)), parameters_(std::move(parameters)), statement_(std::move(statement)),
      sql_(std::move(sql)), values_(std::move(values)), tables_(std::move(description.tables)),
      kinds_(std::move(description.kinds)) {
    // The first row is read now, so AfterLastRow is true at once for an empty result.
    advance();
}

void ODBCRowSet::advance() {
    // Cleared first, so no earlier row survives a failed or final fetch.
    row_.clear();
    // A closed row set stays after its last row.
    if (!statement_) {
        done_ = true;
        return;
    }
    try {
        const SQLRETURN code = SQLFetch(statement_.get());
        if (code == SQL_NO_DATA) {
            // Nothing more to read: the driver's cursor and its locks go now.
            Close();
            return;
        }
        ODBCHandles::check(code, SQL_HANDLE_STMT, statement_.get());
        // Every column is read now, in order, because values come from SQLGetData while the cursor
        // rests on this row.
        for (int i = 0; i < ColumnCount(); ++i) row_ << read(i);
    } catch (const DatabaseException&) {
        // The statement is freed before the error is rethrown, so a failed row set ends after its
        // last row.
        Close();
        throw;
    }
}

QVariant ODBCRowSet::read(int index) const {
    SQLHSTMT statement = statement_.get();
    bool isNull = false;
    QVariant value;
    switch (kinds_[index]) {
    case ODBCTypes::Fetch::Integer:
        value = ODBCHandles::readInteger(statement, index, &isNull);
        break;
    case ODBCTypes::Fetch::Boolean:
        // Any nonzero number reads as true.
        value = ODBCHandles::readInteger(statement, index, &isNull) != 0;
        break;
    case ODBCTypes::Fetch::Real:
        value = ODBCHandles::readDouble(statement, index, &isNull);
        break;
    case ODBCTypes::Fetch::Decimal: {
        const QByteArray text = ODBCHandles::readBytes(statement, index, SQL_C_CHAR, &isNull);
        bool ok = false;
        const double number = text.toDouble(&ok);
        // A decimal that parses becomes a double ("12.50" gives 12.5); other text stays text.
        value = ok ? QVariant(number) : QVariant(QString::fromLatin1(text));
        break;
    }
    case ODBCTypes::Fetch::Bytes:
        value = ODBCHandles::readBytes(statement, index, SQL_C_BINARY, &isNull);
        break;
    case ODBCTypes::Fetch::Text:
        value = QString::fromUtf8(ODBCHandles::readBytes(statement, index, SQL_C_CHAR, &isNull));
        break;
    }
    // A NULL of any kind becomes an invalid QVariant.
    return isNull ? QVariant() : value;
}

QVariant ODBCRowSet::storedValue(int index) const {
    // Past the last row there is no value to give, so this throws.
    if (done_) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return row_.value(index);
}

qint64 ODBCRowSet::RowCount() {
    // The rows still wait on the server, so the server counts them.
    return database_->CountRows(sql_, values_);
}

void ODBCRowSet::Close() {
    done_ = true;
    row_.clear();
    // The statement is freed before the parameters, because the driver may read the bound buffers
    // until then.
    statement_.reset();
    parameters_.reset();
}
