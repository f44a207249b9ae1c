/*
 * Runs SQL on a PostgreSQL server through libpq and answers catalog questions by querying
 * pg_class, pg_attribute and related tables. Every statement goes through run, which wraps
 * PostgreSQLHandles::execute in onConnection. A failure that leaves the connection bad is passed
 * to ServerDatabase with the reason that lostBecause trims out. Before any work, handle opens the
 * connection if it is not yet open. tableNames_ caches OID-to-name lookups for row sets and is
 * cleared whenever the connection is dropped.
 */
#include "platform/db/PostgreSQLDatabase.h"

#include "platform/db/NameMatch.h"
#include "platform/db/PostgreSQLPreparedStatement.h"
#include "platform/db/PostgreSQLRowSet.h"
#include "platform/db/PostgreSQLTypes.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

// The old connection and its cached names go first, so a connect that throws leaves no connection
// behind, rather than the previous one.
void PostgreSQLDatabase::openConnection() {
    dropConnection();
    connection_ = PostgreSQLHandles::connect(Settings());
}

// A connection object can exist while broken; only CONNECTION_OK counts as connected.
bool PostgreSQLDatabase::IsConnected() const {
    return connection_ && PQstatus(connection_.get()) == CONNECTION_OK;
}

void PostgreSQLDatabase::dropConnection() {
    connection_.reset();
    tableNames_.clear();
}

PGconn* PostgreSQLDatabase::handle() {
    requireConnection();
    return connection_.get();
}

namespace {

// What the server or client said of a broken connection, without its severity or the client's
// guesses on further lines ("This probably means the server terminated abnormally").
std::optional<QString> lostBecause(PGconn* connection, const DatabaseException& failure) {
    // Only a connection that libpq marks bad counts as lost; nullopt means the connection is still
    // usable. A message such as "FATAL:  the reason\nmore lines" becomes "the reason".
    if (PQstatus(connection) != CONNECTION_BAD) return std::nullopt;
    static const QRegularExpression severity(QStringLiteral("^\\s*(FATAL|ERROR):\\s*"));
    return failure.Message().section(QLatin1Char('\n'), 0, 0).remove(severity);
}

}  // namespace

template <typename Work>
auto PostgreSQLDatabase::onConnection(Work&& work) {
    // handle() is evaluated before the work runs, so the connection is opened first.
    return ServerDatabase::onConnection(handle(), std::forward<Work>(work), &lostBecause);
}

PostgreSQLResult PostgreSQLDatabase::run(const QString& sql, const QVariantList& values) {
    return onConnection([&](PGconn* connection) { return PostgreSQLHandles::execute(connection, sql, values); });
}

void PostgreSQLDatabase::ExecuteSQL(const QString& sql, const QVariantList& values) {
    run(sql, values);
    if (values.isEmpty()) ran(sql);
}

// PQcmdTuples gives an empty string for a command that reports no row count, which becomes
// nullopt; otherwise it gives digits, so "3" gives 3.
std::optional<qint64> PostgreSQLDatabase::ExecuteWrite(const QString& sql, const QVariantList& values) {
    const PostgreSQLResult result = run(sql, values);
    const char* count = PQcmdTuples(result.get());
    if (!*count) return std::nullopt;
    return QByteArray(count).toLongLong();
}

std::optional<QVariantList> PostgreSQLDatabase::UpdateRowReturning(const QString& table, const QStringList& columns,
                                                                   const QVariantList& values,
                                                                   const QStringList& keyColumns,
                                                                   const QVariantList& key) {
    // In pg_rewrite, ev_type '2' is an UPDATE rule and is_instead marks a DO INSTEAD rule. An
    // unknown name makes to_regclass NULL, which finds no row and so takes the generic path.
    const PostgreSQLResult rules = run(
        QStringLiteral("SELECT 1 FROM pg_rewrite WHERE ev_class = to_regclass($1) AND ev_type = '2' AND is_instead"),
        {QuoteIdentifier(table)});
    if (PQntuples(rules.get()) > 0) return updateCounted(table, columns, values, keyColumns, key);
    return Database::UpdateRowReturning(table, columns, values, keyColumns, key);
}

std::unique_ptr<RowSet> PostgreSQLDatabase::SelectSQL(const QString& sql, const QVariantList& values) {
    // The row set gets a callback rather than a name list, so each column's source table is looked
    // up, through the cache in TableNameOf, only when asked for.
    return std::make_unique<PostgreSQLRowSet>(this, run(sql, values), [this](Oid table) { return TableNameOf(table); });
}

std::unique_ptr<PreparedStatement> PostgreSQLDatabase::Prepare(const QString& sql) {
    // Preparing makes a faulty statement fail here. The returned statement keeps only the text,
    // which SelectSQL or ExecuteSQL runs anew each time.
    onConnection([&](PGconn* connection) { PostgreSQLHandles::prepare(connection, sql); });
    return std::make_unique<PostgreSQLPreparedStatement>(*this, sql);
}

bool PostgreSQLDatabase::InTransaction() {
    if (!connection_) return false;
    const PGTransactionStatusType status = PQtransactionStatus(connection_.get());
    // A failed transaction (PQTRANS_INERROR) still counts, because it lasts until a COMMIT or
    // ROLLBACK ends it. Idle and unknown states give false.
    return status == PQTRANS_ACTIVE || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void PostgreSQLDatabase::commit() {
    PostgreSQLResult result = run(QStringLiteral("COMMIT"), {});
    // The server answers COMMIT in a failed transaction with the command tag ROLLBACK, not an
    // error; that tag becomes SQLSTATE 25P02.
    if (qstrcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw DatabaseException(PostgreSQLHandles::errorNumber("25P02"),
                                QStringLiteral("The transaction was rolled back because a statement in it failed."));
}

std::unique_ptr<RowSet> PostgreSQLDatabase::TableColumns(const QString& table) {
    // to_regclass resolves the quoted name as SQL would, along the search path when no schema is given.
    static const QString query = QStringLiteral(
        "SELECT a.attname, a.atttypid, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
        "COALESCE(a.attnum = ANY (i.indkey), false) "
        "FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
        "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    static const QRegularExpression size(QStringLiteral("\\((\\d+)"));
    // Each boolean arrives as "t" or "f". The LEFT JOIN leaves the key test NULL for a table
    // without a primary key, and COALESCE turns that into false.
    PostgreSQLResult info = run(query, {QuoteIdentifier(table)});
    QVector<QVariantList> rows;
    for (int row = 0, count = PQntuples(info.get()); row < count; ++row) {
        const auto field = [&](int column) { return QString::fromUtf8(PQgetvalue(info.get(), row, column)); };
        // The size is the first number in the formatted type: "character varying(40)" gives 40,
        // "numeric(10,2)" gives 10, and "integer" gives 0.
        const auto match = size.match(field(2));
        rows.append({field(0), PostgreSQLTypes::columnType(field(1).toUInt()), field(4) == QLatin1String("t"),
                     field(3) == QLatin1String("t"), match.hasMatch() ? match.captured(1).toInt() : 0});
    }
    return tableColumnsResult(std::move(rows), false);
}

QString PostgreSQLDatabase::TextOfColumn(const QString& quotedColumn) const {
    // A no-op for the text types, which keeps an index on LOWER(column) in use.
    return QStringLiteral("CAST(%1 AS TEXT)").arg(quotedColumn);
}

std::optional<Database::BindCodes> PostgreSQLDatabase::StatementBindCodes() const {
    constexpr int text = PostgreSQLPreparedStatement::POSTGRESQL_TEXT_BIND;
    // Each of the six codes is the text code, so PostgreSQLPreparedStatement::convert turns every
    // non-null value into text before binding.
    return BindCodes{text, text, text, text, text, text};
}

TableName PostgreSQLDatabase::SpelledTable(const QString& written) {
    const TableName asked = TableName::of(written);
    static const QString query = QStringLiteral(
        "SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND lower(c.relname) = lower($2) AND "
        "CASE WHEN $1::text IS NULL THEN pg_table_is_visible(c.oid) ELSE lower(n.nspname) = lower($1) END");
    PostgreSQLResult found = run(
        query, {asked.schema.isEmpty() ? QVariant() : QVariant(asked.schema), asked.name});
    QVector<TableName> tables;
    for (int row = 0, count = PQntuples(found.get()); row < count; ++row)
        tables.append({asked.schema.isEmpty() ? QString() : QString::fromUtf8(PQgetvalue(found.get(), row, 0)),
                       QString::fromUtf8(PQgetvalue(found.get(), row, 1))});
    const int spelled = indexOfName(int(tables.size()), written, [&](int i) { return tables[i].written(); });
    return spelled < 0 ? asked : tables[spelled];
}

Database::MadeColumns PostgreSQLDatabase::ColumnsMadeByDatabase(const QString& table) {
    static const QString query = QStringLiteral(
        "SELECT a.attname, a.attgenerated <> '', a.attidentity <> '' OR "
        "COALESCE(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false) "
        "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    PostgreSQLResult columns = run(query, {QuoteIdentifier(table)});
    MadeColumns made;
    for (int row = 0, count = PQntuples(columns.get()); row < count; ++row) {
        const QString name = QString::fromUtf8(PQgetvalue(columns.get(), row, 0));
        // A generated column's expression is a default of the catalog's too.
        if (*PQgetvalue(columns.get(), row, 1) == 't')
            made.generated << name;
        else if (*PQgetvalue(columns.get(), row, 2) == 't')
            made.counted << name;
    }
    return made;
}

qint64 PostgreSQLDatabase::LastValue() {
    // lastval fails on the server when no sequence has drawn a value in this session; run then
    // throws.
    return SelectSQL(QStringLiteral("SELECT lastval()"))->ColumnAt(0).IntegerValue();
}

QString PostgreSQLDatabase::TableNameOf(Oid table) {
    if (auto known = tableNames_.constFind(table); known != tableNames_.cend()) return *known;
    // The result is always schema-qualified: a table orders in schema public gives
    // "public.orders".
    PostgreSQLResult found = run(
        QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_class c "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = $1"),
        {QVariant(qint64(table))});
    const QString name = PQntuples(found.get()) == 1 ? QString::fromUtf8(PQgetvalue(found.get(), 0, 0)) : QString();
    // An OID that is not found caches an empty name too, so it is asked for only once per
    // connection.
    tableNames_.insert(table, name);
    return name;
}

QString PostgreSQLDatabase::Placeholder(int n) const { return QStringLiteral("$%1").arg(n); }
