/*
 * Runs the Database operations on a MySQL or MariaDB connection through the client library, each
 * call passing the handle through onConnection, which tells a broken connection by its error code.
 * A statement without values goes over the text protocol; one with values is prepared and
 * executed, and a select keeps a read-only server cursor. Metadata (columns, spelling, made
 * columns, key column types) is read from information_schema, with the schema falling back to
 * DATABASE(). An insert that must give back its key uses RETURNING where insertReturns allows,
 * otherwise the client's insert id and the values written; an update gives the key it wrote. After
 * each such write, any warning other than a Note becomes a DatabaseException.
 */
#include "platform/db/MySQLCommunityServer.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/NameMatch.h"
#include "platform/db/MySQLPreparedStatement.h"
#include "platform/Exceptions.h"
#include "platform/db/MySQLRowSet.h"
#include "platform/NumberKind.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <QRegularExpression>

// The bind codes that StatementBindCodes hands out are pinned to these values, checked when
// compiling.
static_assert(MySQLPreparedStatement::MYSQL_SMALLINT_BIND == 2 && MySQLPreparedStatement::MYSQL_INTEGER_BIND == 3 &&
              MySQLPreparedStatement::MYSQL_FLOAT_BIND == 4 && MySQLPreparedStatement::MYSQL_DOUBLE_BIND == 5 &&
              MySQLPreparedStatement::MYSQL_INT64_BIND == 8 && MySQLPreparedStatement::MYSQL_TEXT_BIND == 254);

// Any earlier connection is dropped before a new one is opened from Settings().
void MySQLCommunityServer::openConnection() {
    dropConnection();
    connection_ = MySQLHandles::connect(Settings());
}

MYSQL* MySQLCommunityServer::handle() {
    requireConnection();
    return connection_.get();
}

namespace {

// The words of a failure that tells by its code that the connection is broken: gone between
// statements or lost during one, the session killed, the server shutting down.
std::optional<QString> lostBecause(MYSQL*, const DatabaseException& failure) {
    switch (failure.ErrorNumber()) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
        return failure.Message();
    default:
        return std::nullopt;
    }
}

}  // namespace

template <typename Work>
auto MySQLCommunityServer::onConnection(Work&& work) {
    // Every call on the connection goes through here: the handle is required first, and
    // lostBecause judges each failure.
    return ServerDatabase::onConnection(handle(), std::forward<Work>(work), &lostBecause);
}

// The count is dropped; only a statement run without values is also passed to ran().
void MySQLCommunityServer::ExecuteSQL(const QString& sql, const QVariantList& values) {
    ExecuteWrite(sql, values);
    if (values.isEmpty()) ran(sql);
}

std::optional<qint64> MySQLCommunityServer::ExecuteWrite(const QString& sql, const QVariantList& values) {
    return onConnection([&](MYSQL* connection) -> std::optional<qint64> {
        if (values.isEmpty()) {
            // The text protocol runs every statement, also those the server cannot prepare.
            MySQLHandles::query(connection, sql);
            // mysql_affected_rows gives the count of the statement just run on this connection, so
            // it is read before anything else is sent.
            return qint64(mysql_affected_rows(connection));
        }
        // With values, the statement is prepared and they are bound to its placeholders; the count
        // then comes from the statement handle.
        MySQLStatement statement = MySQLHandles::prepare(connection, sql);
        MySQLHandles::execute(statement.get(), values);
        return qint64(mysql_stmt_affected_rows(statement.get()));
    });
}

void MySQLCommunityServer::refuseWarnings() {
    // Asked whatever the client counted: it counts no warnings of a statement that returned rows
    // (INSERT ... RETURNING). Over the text protocol: preparing a statement would clear them first.
    MySQLResult warnings = onConnection([](MYSQL* connection) {
        static const QByteArray show = QByteArrayLiteral("SHOW WARNINGS");
        // A failure to run SHOW WARNINGS or to store its result goes to MySQLHandles::fail.
        if (mysql_real_query(connection, show.constData(), static_cast<unsigned long>(show.size())))
            MySQLHandles::fail(connection);
        MySQLResult stored(mysql_store_result(connection));
        if (!stored) MySQLHandles::fail(connection);
        return stored;
    });
    QStringList said;
    int code = 0;
    // Level, Code, Message.
    while (MYSQL_ROW row = mysql_fetch_row(warnings.get())) {
        // Notes are passed over; every other level counts. Given rows (Note, A, "x") and (Warning,
        // B, "y"), the exception takes code B and its message ends "as given: y.".
        if (qstrcmp(row[0], "Note") == 0) continue;
        if (said.isEmpty()) code = QByteArray(row[1]).toInt();
        said << QString::fromUtf8(row[2]);
    }
    // The write has already run when this throws.
    if (!said.isEmpty())
        throw DatabaseException(code, QStringLiteral("The server would not store the values as given: %1.")
                                          .arg(said.join(QStringLiteral("; "))));
}

bool MySQLCommunityServer::InTransaction() {
    unsigned int status = 0;
    // Read from the connection's server status flags without sending a statement; with no
    // connection, or when the status cannot be read, the answer is false.
    return connection_ && mariadb_get_infov(connection_.get(), MARIADB_CONNECTION_SERVER_STATUS, &status) == 0 &&
           (status & SERVER_STATUS_IN_TRANS) != 0;
}

std::unique_ptr<RowSet> MySQLCommunityServer::SelectSQL(const QString& sql, const QVariantList& values) {
    return select(sql, values, true);
}

std::unique_ptr<RowSet> MySQLCommunityServer::SelectWritten(const QString& sql, const QVariantList& values) {
    return select(sql, values, false);
}

// SelectSQL opens a read-only server cursor that fetches 64 rows at a time, so rows come from the
// server in batches; SelectWritten asks for no cursor.
std::unique_ptr<RowSet> MySQLCommunityServer::select(const QString& sql, const QVariantList& values, bool cursor) {
    return onConnection([&](MYSQL* connection) -> std::unique_ptr<RowSet> {
        MySQLStatement statement = MySQLHandles::prepare(connection, sql);
        if (cursor) {
            const unsigned long type = CURSOR_TYPE_READ_ONLY, prefetch = 64;
            mysql_stmt_attr_set(statement.get(), STMT_ATTR_CURSOR_TYPE, &type);
            mysql_stmt_attr_set(statement.get(), STMT_ATTR_PREFETCH_ROWS, &prefetch);
        }
        MySQLHandles::execute(statement.get(), values);
        // The row set takes over the statement and its result metadata, together with the sql and
        // values.
        MySQLResult metadata(mysql_stmt_result_metadata(statement.get()));
        return std::make_unique<MySQLRowSet>(this, connection_, std::move(statement), std::move(metadata), sql,
                                             values);
    });
}

std::unique_ptr<PreparedStatement> MySQLCommunityServer::Prepare(const QString& sql) {
    // Prepared once here so that a faulty statement fails where it is prepared.
    onConnection([&](MYSQL* connection) { MySQLHandles::prepare(connection, sql); });
    return std::make_unique<MySQLPreparedStatement>(*this, sql);
}

namespace {

// The schema of "db.table" (NULL: the connection's own) and the table's bare name.
QVariantList schemaAndName(const QString& table) {
    const TableName name = TableName::of(table);
    // An empty schema binds as NULL, so COALESCE(?, DATABASE()) in the queries below falls back to
    // the connection's current database: "shop.items" gives ("shop", "items"), "items" gives
    // (NULL, "items").
    return {name.schema.isEmpty() ? QVariant() : QVariant(name.schema), name.name};
}

}  // namespace

std::unique_ptr<RowSet> MySQLCommunityServer::TableColumns(const QString& table) {
    // COLUMN_KEY is not used: it also says PRI for a unique NOT NULL column of a table without a primary key.
    static const QString query = QStringLiteral(
        "SELECT c.COLUMN_NAME, c.DATA_TYPE, c.COLUMN_TYPE, c.IS_NULLABLE, EXISTS (SELECT 1 "
        "FROM information_schema.STATISTICS s WHERE s.TABLE_SCHEMA = c.TABLE_SCHEMA AND s.TABLE_NAME = c.TABLE_NAME "
        "AND s.COLUMN_NAME = c.COLUMN_NAME AND s.INDEX_NAME = 'PRIMARY') "
        "FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = COALESCE(?, DATABASE()) AND c.TABLE_NAME = ? "
        "ORDER BY c.ORDINAL_POSITION");
    // The length is the first number in parentheses of COLUMN_TYPE: "varchar(40)" gives 40,
    // "decimal(10,2)" gives 10, and "int" with no parentheses gives 0.
    static const QRegularExpression size(QStringLiteral("\\((\\d+)"));
    auto info = SelectSQL(query, schemaAndName(table));
    QVector<QVariantList> rows;
    for (; !info->AfterLastRow(); info->MoveToNextRow()) {
        const auto match = size.match(info->ColumnAt(2).StringValue());
        // Each row is laid out as TableColumns promises: name, type code from DATA_TYPE,
        // membership of the PRIMARY index, NOT NULL from IS_NULLABLE = 'NO', and length; false
        // asks for no cid column.
        rows.append({info->ColumnAt(0).StringValue(), ColumnTypes::fromDeclaredType(info->ColumnAt(1).StringValue()),
                     info->ColumnAt(4).IntegerValue() != 0, info->ColumnAt(3).StringValue() == QLatin1String("NO"),
                     match.hasMatch() ? match.captured(1).toInt() : 0});
    }
    return tableColumnsResult(std::move(rows), false);
}

QString MySQLCommunityServer::QuoteColumn(const QString& name) const {
    // Backticks go around the whole name and any backtick inside is doubled, so a`b gives `a``b`;
    // a point stays inside the quotes.
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

std::optional<Database::BindCodes> MySQLCommunityServer::StatementBindCodes() const {
    using Statement = MySQLPreparedStatement;
    return BindCodes{Statement::MYSQL_TEXT_BIND,  Statement::MYSQL_SMALLINT_BIND, Statement::MYSQL_INTEGER_BIND,
                     Statement::MYSQL_FLOAT_BIND, Statement::MYSQL_DOUBLE_BIND,   Statement::MYSQL_INT64_BIND};
}

QVariant MySQLCommunityServer::BoundKeyValue(const QVariant& value, int columnType) const {
    // A fraction from a FLOAT column is narrowed to float before it is bound, so that it carries
    // the single precision that the column holds.
    if (columnType == ColumnTypes::Float && numberKindOf(value) == NumberKind::Fraction)
        return QVariant(float(value.toDouble()));
    // Bytes from a column of no known kind are a BIT's: the only such column a key can have.
    if (columnType == ColumnTypes::Unknown && value.typeId() == QMetaType::QByteArray) {
        // The bytes are read big-endian into one whole number: the bytes 01 02 give 258.
        quint64 number = 0;
        for (const char byte : value.toByteArray()) number = (number << 8) | quint8(byte);
        return QVariant(number);
    }
    return value;
}

std::optional<QVariantList> MySQLCommunityServer::UpdateRowReturning(const QString& table, const QStringList& columns,
                                                                     const QVariantList& values,
                                                                     const QStringList& keyColumns,
                                                                     const QVariantList& key) {
    // The key is the one written, not read back; refuseWarnings runs even when no row was written,
    // so a value the server could not store as given throws either way.
    std::optional<QVariantList> written = updateCounted(table, columns, values, keyColumns, key);
    refuseWarnings();
    if (!written) return written;
    // Only key parts that the update changed are asked of the server as stored; an unchanged part
    // stays as given. A key 7 updated to 7.6 in an INT column becomes the server's rounding of 7.6
    // for that column.
    for (qsizetype i = 0; i < written->size(); ++i)
        if ((*written)[i] != key.value(i)) (*written)[i] = storedAs(table, keyColumns[i], (*written)[i]);
    return written;
}

QVariant MySQLCommunityServer::storedAs(const QString& table, const QString& column, const QVariant& value) {
    // NULL or an invalid value comes back as it is, with no query sent.
    if (!value.isValid() || value.isNull()) return value;
    auto found = SelectSQL(QStringLiteral("SELECT DATA_TYPE, COALESCE(NUMERIC_SCALE, 0), COLUMN_TYPE LIKE '%unsigned%' "
                                          "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                          "COALESCE(?, DATABASE()) AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                           schemaAndName(table) << column);
    // A column that information_schema does not list leaves the value as it was written.
    if (found->AfterLastRow()) return value;
    const QString type = found->ColumnAt(0).StringValue();
    const qint64 scale = found->ColumnAt(1).IntegerValue();
    const bool unsignedColumn = found->ColumnAt(2).IntegerValue() != 0;
    static const QStringList wholeNumbers{"tinyint", "smallint", "mediumint", "int", "bigint"};
    // Rounded as the column rounds what it is given, by the server itself.
    QString conversion;
    // Whole-number columns cast through DECIMAL(65, 0), which rounds away any fraction, and then
    // to SIGNED or UNSIGNED after the column's sign; decimal columns cast to their own scale, so a
    // scale of 2 rounds to two places. Any other type keeps the value as written.
    if (wholeNumbers.contains(type))
        conversion = QStringLiteral("CAST(CAST(? AS DECIMAL(65, 0)) AS %1)")
                         .arg(unsignedColumn ? QStringLiteral("UNSIGNED") : QStringLiteral("SIGNED"));
    else if (type == QLatin1String("decimal"))
        conversion = QStringLiteral("CAST(? AS DECIMAL(65, %1))").arg(scale);
    else
        return value;
    return SelectSQL(QStringLiteral("SELECT ") + conversion, {value})->ColumnAt(0).Value();
}

qint64 MySQLCommunityServer::LastInsertedRowID() {
    // The session's LAST_INSERT_ID() outlives the COMMIT that follows an insert; the
    // client library's own counter is reset by every statement.
    return SelectSQL(QStringLiteral("SELECT LAST_INSERT_ID()"))->ColumnAt(0).IntegerValue();
}

bool MySQLCommunityServer::insertReturns() {
    MYSQL* connection = handle();
    // Only a MariaDB connection at or above the server version compared here is sent INSERT ...
    // RETURNING; any other connection takes the insert-id path in AddRowReturning.
    return mariadb_connection(connection) && mysql_get_server_version(connection) >= 100500;
}

std::optional<QVariantList> MySQLCommunityServer::AddRowReturning(const QString& table, DatabaseRow& row,
                                                                  const QStringList& keyColumns) {
    if (insertReturns()) {
        std::optional<QVariantList> key = Database::AddRowReturning(table, row, keyColumns);
        // Warnings are checked after the key has been read on both paths, so a value the server
        // changed while storing throws even though the row is in.
        refuseWarnings();
        return key;
    }
    AddRow(table, row);
    // The client's count of this insert alone: no trigger, later statement or other session changes it.
    const my_ulonglong drawn = mysql_insert_id(handle());
    refuseWarnings();
    // Without key columns there is no key to give, but the insert and its warnings have already
    // been handled.
    if (keyColumns.isEmpty()) return std::nullopt;
    // An insert id of zero means no AUTO_INCREMENT value was drawn, so no column is looked up as
    // counted.
    const QString counted = drawn != 0 ? autoIncrementColumn(table) : QString();
    QVariantList key;
    // Each key column takes the drawn id if it is the AUTO_INCREMENT column (matched without
    // regard to case), else the non-NULL value the row gave; one column with neither makes the
    // whole key unknown. Keys (id, site), with id drawn as 41 and site given as "a", give (41,
    // "a"); with site left NULL they give nullopt.
    for (const QString& column : keyColumns) {
        const int given = row.IndexOfColumn(column);
        if (column.compare(counted, Qt::CaseInsensitive) == 0)
            key << QVariant(qint64(drawn));
        else if (given >= 0 && !row.isNull(given))
            key << row.value(given);
        else
            return std::nullopt;
    }
    return key;
}

TableName MySQLCommunityServer::SpelledTable(const QString& written) {
    const TableName asked = TableName::of(written);
    // The candidates are every table equal to the written one but for case, with the schema
    // falling back to the connection's database.
    auto found = SelectSQL(QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE "
                                          "LOWER(TABLE_SCHEMA) = LOWER(COALESCE(?, DATABASE())) AND "
                                          "LOWER(TABLE_NAME) = LOWER(?)"),
                           schemaAndName(written));
    QVector<TableName> tables;
    // The schema is kept only when one was written, so "items" comes back unqualified even though
    // it was found in the current database.
    for (; !found->AfterLastRow(); found->MoveToNextRow())
        tables.append({asked.schema.isEmpty() ? QString() : found->ColumnAt(0).StringValue(),
                       found->ColumnAt(1).StringValue()});
    // An index below zero means no candidate was chosen, and the name comes back as it was asked.
    const int spelled = indexOfName(int(tables.size()), written, [&](int i) { return tables[i].written(); });
    return spelled < 0 ? asked : tables[spelled];
}

Database::MadeColumns MySQLCommunityServer::ColumnsMadeByDatabase(const QString& table) {
    // A column counts as generated when IS_GENERATED is 'ALWAYS', and as counted when it is
    // AUTO_INCREMENT or its default starts with nextval(. Generated is tested first, so no column
    // lands in both lists.
    auto columns = SelectSQL(QStringLiteral("SELECT COLUMN_NAME, IS_GENERATED = 'ALWAYS', EXTRA LIKE "
                                            "'%auto_increment%' OR COALESCE(COLUMN_DEFAULT, '') LIKE 'nextval(%' "
                                            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                            "COALESCE(?, DATABASE()) AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                             schemaAndName(table));
    MadeColumns made;
    for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
        if (columns->ColumnAt(1).IntegerValue() != 0)
            made.generated << columns->ColumnAt(0).StringValue();
        else if (columns->ColumnAt(2).IntegerValue() != 0)
            made.counted << columns->ColumnAt(0).StringValue();
    }
    return made;
}

QString MySQLCommunityServer::autoIncrementColumn(const QString& table) {
    // The first AUTO_INCREMENT column found, or empty text when there is none; AddRowReturning
    // compares key columns to it without regard to case.
    auto found = SelectSQL(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                          "COALESCE(?, DATABASE()) AND TABLE_NAME = ? AND EXTRA LIKE '%auto_increment%'"),
                           schemaAndName(table));
    return found->AfterLastRow() ? QString() : found->ColumnAt(0).StringValue();
}

QString MySQLCommunityServer::insertOfDefaults(const QString& quotedTable) const {
    // Empty lists of columns and of values, so that every column takes its default.
    return QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quotedTable);
}
