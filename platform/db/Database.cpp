/*
 * Supplies Database's default behaviour for an engine that takes "?" marks, double-quoted
 * identifiers and plain BEGIN, COMMIT and ROLLBACK; engines override these hooks. Writes are built
 * as SQL text with a value list that grows in step with the marks, and each mark is asked for by
 * the 1-based position of its value. The returning variants append a RETURNING clause and read the
 * written row back whole. updateCounted instead rebuilds the key from the values it set.
 */
#include "platform/db/Database.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

// Only a DatabaseException from Connect becomes false; any other exception still passes out.
bool Database::TryConnect() {
    try {
        Connect();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}

// By default no count of written rows is known; updateCounted takes nullopt as "written", not as
// zero.
std::optional<qint64> Database::ExecuteWrite(const QString& sql, const QVariantList& values) {
    ExecuteSQL(sql, values);
    return std::nullopt;
}

void Database::BeginTransaction() { ExecuteSQL(QStringLiteral("BEGIN")); }
void Database::CommitTransaction() { ExecuteSQL(QStringLiteral("COMMIT")); }
void Database::RollbackTransaction() { ExecuteSQL(QStringLiteral("ROLLBACK")); }
// Without an engine's own form, a write transaction is an ordinary BEGIN.
void Database::BeginWriteTransaction() { BeginTransaction(); }
QString Database::RowLockClause() const { return {}; }

// Collects the ColumnName of each row of TableColumns whose IsPrimary is not 0, in the order the
// rows come.
QStringList Database::PrimaryKeyOf(const QString& table) {
    QStringList keys;
    auto columns = TableColumns(table);
    for (; !columns->AfterLastRow(); columns->MoveToNextRow())
        if (columns->Column(QStringLiteral("IsPrimary")).IntegerValue() != 0)
            keys << columns->Column(QStringLiteral("ColumnName")).StringValue();
    return keys;
}

std::unique_ptr<RowRead> Database::readRows(const QString& sql, const QVariantList& values,
                                            const MakeRowPacker& makePacker) {
    // Passes the result of SelectSQL, with makePacker, to SteppedRowRead.
    return std::make_unique<SteppedRowRead>(SelectSQL(sql, values), makePacker);
}

qint64 Database::CountRows(const QString& sql, const QVariantList& values) {
    // Wraps the query as a derived table, so "SELECT a FROM t;" is counted as "SELECT COUNT(*)
    // FROM (SELECT a FROM t) AS counted"; Nestable drops the semicolon, which would otherwise end
    // the statement inside the parentheses.
    return SelectSQL(QStringLiteral("SELECT COUNT(*) FROM (%1) AS counted").arg(Nestable(sql)), values)
        ->ColumnAt(0)
        .IntegerValue();
}

QString Database::Nestable(const QString& sql) {
    // Strips only trailing whitespace and semicolons; a semicolon inside the text stays.
    static const QRegularExpression trailing(QStringLiteral("[\\s;]+$"));
    return QString(sql).remove(trailing);
}

// Appends each column's value to `values` and numbers its mark by that value's place in the list.
// With two values already bound, the first column gets Placeholder(3). A row with no columns
// becomes insertOfDefaults.
QString Database::insertStatement(const QString& table, DatabaseRow& row, QVariantList& values) const {
    QStringList names, marks;
    for (int i = 0; i < row.ColumnCount(); ++i) {
        names << QuoteColumn(row.ColumnName(i));
        marks << Placeholder(int(values.size()) + 1);
        values << row.value(i);
    }
    return names.isEmpty() ? insertOfDefaults(QuoteIdentifier(table))
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QuoteIdentifier(table), names.join(QStringLiteral(", ")),
                                      marks.join(QStringLiteral(", ")));
}

// Used when the row sets no column, so the table's defaults fill every column.
QString Database::insertOfDefaults(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
}

void Database::AddRow(const QString& table, DatabaseRow& row) {
    QVariantList values;
    const QString sql = insertStatement(table, row, values);
    ExecuteSQL(sql, values);
}

namespace {

// " RETURNING " and the quoted columns.
QString returning(const Database& database, const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns) quoted << database.QuoteColumn(column);
    return QStringLiteral(" RETURNING ") + quoted.join(QStringLiteral(", "));
}

}  // namespace

std::optional<QVariantList> Database::writtenRow(const QString& sql, const QVariantList& values) {
    // Read whole, so that the statement has ended before anything else runs on the connection.
    const std::unique_ptr<RowSet> written = readIntoMemory(*SelectWritten(sql, values));
    // A rule or trigger may have stored the row elsewhere, or not at all.
    if (written->AfterLastRow()) return std::nullopt;
    // Takes the values of the row the set stands on, one for each column of the RETURNING clause,
    // in its order.
    QVariantList row;
    for (int i = 0; i < written->ColumnCount(); ++i) row << written->value(i);
    return row;
}

std::optional<QVariantList> Database::AddRowReturning(const QString& table, DatabaseRow& row,
                                                      const QStringList& keyColumns) {
    // With no key columns there is nothing to return, so a plain insert runs and nullopt follows,
    // just as for a row that was not found.
    if (keyColumns.isEmpty()) {
        AddRow(table, row);
        return std::nullopt;
    }
    QVariantList values;
    // The RETURNING clause follows the insert's own text, so the marks and values stay as
    // insertStatement numbered them.
    const QString sql = insertStatement(table, row, values) + returning(*this, keyColumns);
    return writtenRow(sql, values);
}

namespace {

// Numbers the SET marks from 1 and the key's marks on from there. For two columns and a one-column
// key, the marks are Placeholder(1), Placeholder(2) and, in the WHERE clause, Placeholder(3). This
// matches the callers' binding of the values followed by the key.
QString updateStatement(const Database& database, const QString& table, const QStringList& columns,
                        const QStringList& keyColumns) {
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << database.QuoteColumn(columns[i]) + QStringLiteral(" = ") + database.Placeholder(i + 1);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(database.QuoteIdentifier(table), assignments.join(QStringLiteral(", ")),
             database.KeyCondition(keyColumns, int(columns.size()) + 1));
}

}  // namespace

void Database::UpdateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                         const QStringList& keyColumns, const QVariantList& key) {
    // The key goes after the values, the same order updateStatement numbered the marks in.
    ExecuteSQL(updateStatement(*this, table, columns, keyColumns), QVariantList(values) << key);
}

std::optional<QVariantList> Database::UpdateRowReturning(const QString& table, const QStringList& columns,
                                                         const QVariantList& values, const QStringList& keyColumns,
                                                         const QVariantList& key) {
    return writtenRow(updateStatement(*this, table, columns, keyColumns) + returning(*this, keyColumns),
                      QVariantList(values) << key);
}

std::optional<QVariantList> Database::updateCounted(const QString& table, const QStringList& columns,
                                                    const QVariantList& values, const QStringList& keyColumns,
                                                    const QVariantList& key) {
    const std::optional<qint64> written =
        ExecuteWrite(updateStatement(*this, table, columns, keyColumns), QVariantList(values) << key);
    // Only a count of 0 means no row matched; nullopt, from an engine that gives no count, goes on
    // as written.
    if (written == 0) return std::nullopt;
    return keyWritten(keyColumns, key, columns, values);
}

// Answers the key as it stands after the update: a key column that was itself set takes its new
// value, found by indexOfName. For example, key [5] on column id, with columns (id, name) and
// values (7, "x"), gives [7].
QVariantList Database::keyWritten(const QStringList& keyColumns, const QVariantList& key, const QStringList& columns,
                                  const QVariantList& values) {
    QVariantList written = key;
    // Stops at the shorter of keyColumns and key, so a surplus on either side is left as it is.
    for (qsizetype column = 0; column < keyColumns.size() && column < written.size(); ++column) {
        const int given = indexOfName(int(columns.size()), keyColumns[column], [&](int i) { return columns[i]; });
        if (given >= 0) written[column] = values[given];
    }
    return written;
}

QString Database::KeyCondition(const QStringList& keyColumns, int firstPlaceholder) const {
    // An empty condition would name every row.
    if (keyColumns.isEmpty()) throw DatabaseException(0, QStringLiteral("A row cannot be named without a key."));
    QStringList terms;
    for (const QString& column : keyColumns)
        terms << QStringLiteral("%1 %2 %3").arg(QuoteColumn(column), KeyEquals(),
                                                Placeholder(firstPlaceholder + int(terms.size())));
    return terms.join(QStringLiteral(" AND "));
}

// By default a key value binds unchanged, whatever its position.
QVariant Database::BoundKeyValue(const QVariant& value, int) const { return value; }

QString Database::KeyEquals() const { return QStringLiteral("="); }

// By default a statement with RETURNING is read like any select.
std::unique_ptr<RowSet> Database::SelectWritten(const QString& sql, const QVariantList& values) {
    return SelectSQL(sql, values);
}

// Splits a written name into schema and name through TableName::of, then quotes each part.
QString Database::QuoteIdentifier(const QString& name) const { return QuoteTable(TableName::of(name)); }

QString Database::QuoteTable(const TableName& table) const {
    return table.schema.isEmpty() ? QuoteColumn(table.name)
                                  : QuoteColumn(table.schema) + QLatin1Char('.') + QuoteColumn(table.name);
}

TableName Database::SpelledTable(const QString& written) { return TableName::of(written); }

Database::MadeColumns Database::ColumnsMadeByDatabase(const QString&) { return {}; }

// Doubles each quote inside the name, so a"b becomes "a""b".
QString Database::QuoteColumn(const QString& name) const {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Every mark is "?" here; the number is ignored.
QString Database::Placeholder(int) const { return QStringLiteral("?"); }

// No bind codes by default, so BindTypeCode answers nothing and BoundValue passes each value on as
// it is.
std::optional<Database::BindCodes> Database::StatementBindCodes() const { return std::nullopt; }

QString Database::TextOfColumn(const QString& quotedColumn) const { return quotedColumn; }

bool Database::LikeEscapesByDefault() const { return true; }

// An engine whose integer code equals its text code binds numbers as text.
bool Database::BindsNumbersAsText() const {
    const std::optional<BindCodes> codes = StatementBindCodes();
    return codes && codes->integer == codes->text;
}

// Maps a column type code to the engine's bind code; dates, times, booleans and binary kinds
// answer nothing.
std::optional<int> Database::BindTypeCode(int columnType) const {
    const std::optional<BindCodes> codes = StatementBindCodes();
    if (!codes) return std::nullopt;
    switch (columnType) {
    case ColumnTypes::FixedText:
    case ColumnTypes::Text:
    case ColumnTypes::String:
        return codes->text;
    case ColumnTypes::SmallInteger:
        return codes->smallInteger;
    case ColumnTypes::Integer:
        return codes->integer;
    case ColumnTypes::Float:
        return codes->single;
    case ColumnTypes::Double:
    case ColumnTypes::Decimal:
    case ColumnTypes::Currency:  // binds as a double on every engine
        return codes->dbl;
    case ColumnTypes::Int64:
        return codes->int64;
    default:
        return std::nullopt;
    }
}

// NULL in either form becomes an invalid QVariant. Otherwise the value is converted to text,
// integer or double to suit the bind code; an unmatched code leaves it unchanged.
QVariant Database::BoundValue(const QVariant& value, int typeCode) const {
    if (value.isNull() || !value.isValid()) return QVariant();
    const std::optional<BindCodes> codes = StatementBindCodes();
    if (!codes) return value;
    // The text code first: an engine that binds every value as text gives all kinds that code.
    if (typeCode == codes->text) return ValueText::toText(value);
    if (typeCode == codes->smallInteger || typeCode == codes->integer || typeCode == codes->int64)
        return ValueText::toInteger(value);
    if (typeCode == codes->single || typeCode == codes->dbl) return ValueText::toDouble(value);
    return value;
}

// Builds the answer to TableColumns in memory, with columns ColumnName, FieldType, IsPrimary,
// NotNull and Length, plus cid when asked. Each row's values must follow that order.
std::unique_ptr<RowSet> Database::tableColumnsResult(QVector<QVariantList> rows, bool withCid) {
    QStringList names{"ColumnName", "FieldType", "IsPrimary", "NotNull", "Length"};
    QVector<int> types{ColumnTypes::Text, ColumnTypes::Integer, ColumnTypes::Boolean, ColumnTypes::Boolean,
                       ColumnTypes::Integer};
    if (withCid) {
        names << QStringLiteral("cid");
        types << ColumnTypes::Integer;
    }
    return std::make_unique<MemoryRowSet>(names, types, std::move(rows));
}
