/*
 * Runs a Database over one ODBC connection that is opened lazily: handle() connects on first use.
 * Each statement gets its own statement handle and is prepared, bound and executed through
 * ODBCHandles. Writes free their statement at once. SelectSQL instead hands the statement, its
 * bound parameters and a share of the connection to an ODBCRowSet, so the rows can still be read
 * after Close. Transactions are the driver's automatic-commit switch, and table columns come from
 * the driver's catalog functions.
 */
#include "platform/db/ODBCDatabase.h"

#include "platform/db/ODBCHandles.h"
#include "platform/db/ODBCPreparedStatement.h"
#include "platform/db/ODBCRowSet.h"
#include "platform/db/ODBCTypes.h"
#include "platform/db/ColumnTypes.h"

#include <QSet>

// The header spells the bind codes as plain numbers; this stops the build if they ever differ from
// the ODBC header's SQL types.
static_assert(ODBCPreparedStatement::ODBC_TEXT_BIND == SQL_CHAR && ODBCPreparedStatement::ODBC_SMALLINT_BIND == SQL_SMALLINT &&
              ODBCPreparedStatement::ODBC_INTEGER_BIND == SQL_INTEGER && ODBCPreparedStatement::ODBC_INT64_BIND == SQL_BIGINT &&
              ODBCPreparedStatement::ODBC_FLOAT_BIND == SQL_FLOAT && ODBCPreparedStatement::ODBC_DOUBLE_BIND == SQL_DOUBLE);

namespace {

SQLCHAR* catalogArgument(QByteArray& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

}  // namespace

void ODBCDatabase::Connect() {
    Close();
    // Close comes first, so a failed connect leaves no old connection behind.
    ODBCConnection connection = ODBCHandles::connect(connectionString_);
    // " " is a driver's way of saying that identifiers cannot be quoted.
    quote_ = ODBCHandles::info(connection.get(), SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
    // Stored only after the quote character was read, so a failure there drops the new connection
    // and IsConnected stays false.
    connection_ = std::move(connection);
}

void* ODBCDatabase::handle() {
    if (!connection_) Connect();
    return connection_.get();
}

void ODBCDatabase::ExecuteSQL(const QString& sql, const QVariantList& values) { ExecuteWrite(sql, values); }

std::optional<qint64> ODBCDatabase::ExecuteWrite(const QString& sql, const QVariantList& values) {
    ODBCHandles::Parameters parameters(values);
    ODBCStatement statement = ODBCHandles::allocate(handle());
    ODBCHandles::execute(statement.get(), sql, parameters);
    SQLLEN count = -1;
    // A driver that cannot count answers -1 or fails the call; both give nullopt rather than a
    // count.
    if (!SQL_SUCCEEDED(SQLRowCount(statement.get(), &count)) || count < 0) return std::nullopt;
    return qint64(count);
}

std::unique_ptr<RowSet> ODBCDatabase::SelectSQL(const QString& sql, const QVariantList& values) {
    // The parameters live on the heap and move into the row set with the statement, because the
    // driver may read the bound buffers until the statement is freed.
    auto parameters = std::make_unique<ODBCHandles::Parameters>(values);
    ODBCStatement statement = ODBCHandles::allocate(handle());
    ODBCHandles::execute(statement.get(), sql, *parameters);
    // The row set gets a share of connection_, so a Close here does not disconnect it while it
    // still reads.
    return std::make_unique<ODBCRowSet>(this, connection_, std::move(statement), std::move(parameters), sql, values);
}

std::unique_ptr<PreparedStatement> ODBCDatabase::Prepare(const QString& sql) {
    // Only checks that the SQL prepares. That statement handle is freed at once, and each run
    // prepares the SQL again.
    ODBCHandles::prepare(handle(), sql);
    return std::make_unique<ODBCPreparedStatement>(*this, sql);
}

void ODBCDatabase::BeginTransaction() {
    SQLHDBC connection = handle();
    ODBCHandles::check(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, SQLPOINTER(SQL_AUTOCOMMIT_OFF), 0),
                       SQL_HANDLE_DBC, connection);
}

bool ODBCDatabase::InTransaction() {
    if (!connection_) return false;
    SQLULEN automatic = SQL_AUTOCOMMIT_ON;
    // If reading the attribute fails, automatic stays ON and no transaction is reported.
    SQLGetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT, &automatic, 0, nullptr);
    return automatic == SQL_AUTOCOMMIT_OFF;
}

void ODBCDatabase::CommitTransaction() { endTransaction(true); }
void ODBCDatabase::RollbackTransaction() { endTransaction(false); }

void ODBCDatabase::endTransaction(bool commit) {
    SQLHDBC connection = handle();
    // A transaction that could not end stays open (turning automatic commits on
    // again would commit it), so a failed commit can still be rolled back.
    ODBCHandles::check(SQLEndTran(SQL_HANDLE_DBC, connection, commit ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC, connection);
    // Reached only after SQLEndTran succeeded, because check throws otherwise.
    ODBCHandles::check(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, SQLPOINTER(SQL_AUTOCOMMIT_ON), 0),
                       SQL_HANDLE_DBC, connection);
}

std::unique_ptr<RowSet> ODBCDatabase::TableColumns(const QString& table) {
    const TableName split = TableName::of(table);
    QByteArray schema = split.schema.toUtf8();
    const QString& name = split.name;
    QByteArray nameText = name.toUtf8();
    // An empty schema is passed as a null pointer rather than as an empty string.
    SQLCHAR* schemaArgument = split.schema.isEmpty() ? nullptr : catalogArgument(schema);
    const auto schemaLength = SQLSMALLINT(schema.size());
    const auto nameLength = SQLSMALLINT(nameText.size());
    SQLHDBC connection = handle();

    QSet<QString> primary;
    {
        ODBCStatement keys = ODBCHandles::allocate(connection);
        // Columns are numbered from zero here and from one in ODBC, so index 3 is the fourth
        // result column, COLUMN_NAME of SQLPrimaryKeys.
        ODBCHandles::check(SQLPrimaryKeys(keys.get(), nullptr, 0, schemaArgument, schemaLength,
                                          catalogArgument(nameText), nameLength),
                           SQL_HANDLE_STMT, keys.get());
        while (SQLFetch(keys.get()) == SQL_SUCCESS) primary << ODBCHandles::readText(keys.get(), 3);
    }

    ODBCStatement columns = ODBCHandles::allocate(connection);
    // "%" matches every column name; its length of 1 is passed below.
    QByteArray everyColumn("%");
    ODBCHandles::check(SQLColumns(columns.get(), nullptr, 0, schemaArgument, schemaLength, catalogArgument(nameText),
                                  nameLength, catalogArgument(everyColumn), 1),
                       SQL_HANDLE_STMT, columns.get());
    QVector<QVariantList> rows;
    // Reading stops at the first fetch that does not succeed, whether at the end of data or on an
    // error.
    for (SQLRETURN code; SQL_SUCCEEDED(code = SQLFetch(columns.get()));) {
        SQLHSTMT statement = columns.get();
        // The table name is a search pattern ("_" matches any character): only the table itself counts.
        if (ODBCHandles::readText(statement, 2).compare(name, Qt::CaseInsensitive) != 0) continue;
        // Zero-based indexes 2, 3, 4, 6 and 10 are the SQLColumns result columns TABLE_NAME,
        // COLUMN_NAME, DATA_TYPE, COLUMN_SIZE and NULLABLE.
        const QString column = ODBCHandles::readText(statement, 3);
        bool isNull = false;
        const auto sqlType = SQLSMALLINT(ODBCHandles::readInteger(statement, 4, &isNull));
        const qint64 size = ODBCHandles::readInteger(statement, 6, &isNull);
        const qint64 nullable = ODBCHandles::readInteger(statement, 10, &isNull);
        const int type = ODBCTypes::columnType(sqlType);
        // A declared length belongs to the bounded character types only.
        const bool bounded = sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR;
        // Each row holds the name, type code, primary-key flag, not-null flag and length; a
        // VARCHAR(40) gives length 40, an INTEGER gives 0.
        rows.append({column, type, primary.contains(column), nullable == SQL_NO_NULLS, bounded ? int(size) : 0});
    }
    return tableColumnsResult(std::move(rows), false);
}

QString ODBCDatabase::QuoteColumn(const QString& name) const {
    // Empty when the driver reported a blank quote, so names then go unquoted.
    if (quote_.isEmpty()) return name;
    // A quote inside the name is doubled: with '"', the name a"b becomes "a""b".
    return quote_ + QString(name).replace(quote_, quote_ + quote_) + quote_;
}

std::optional<QVariantList> ODBCDatabase::AddRowReturning(const QString& table, DatabaseRow& row, const QStringList&) {
    // keyColumns goes unused; the row is added as usual and no key comes back.
    AddRow(table, row);
    return std::nullopt;
}

std::optional<QVariantList> ODBCDatabase::UpdateRowReturning(const QString& table, const QStringList& columns,
                                                             const QVariantList& values, const QStringList& keyColumns,
                                                             const QVariantList& key) {
    return updateCounted(table, columns, values, keyColumns, key);
}

std::optional<Database::BindCodes> ODBCDatabase::StatementBindCodes() const {
    using Statement = ODBCPreparedStatement;
    return BindCodes{Statement::ODBC_TEXT_BIND,  Statement::ODBC_SMALLINT_BIND, Statement::ODBC_INTEGER_BIND,
                     Statement::ODBC_FLOAT_BIND, Statement::ODBC_DOUBLE_BIND,   Statement::ODBC_INT64_BIND};
}
