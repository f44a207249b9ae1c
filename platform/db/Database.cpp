#include "platform/db/Database.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

bool Database::TryConnect() {
    try {
        Connect();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}

void Database::BeginTransaction() { ExecuteSQL(QStringLiteral("BEGIN")); }
void Database::CommitTransaction() { ExecuteSQL(QStringLiteral("COMMIT")); }
void Database::RollbackTransaction() { ExecuteSQL(QStringLiteral("ROLLBACK")); }
void Database::BeginWriteTransaction() { BeginTransaction(); }
QString Database::RowLockClause() const { return {}; }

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
    return std::make_unique<SteppedRowRead>(SelectSQL(sql, values), makePacker);
}

qint64 Database::CountRows(const QString& sql, const QVariantList& values) {
    return SelectSQL(QStringLiteral("SELECT COUNT(*) FROM (%1) AS counted").arg(Nestable(sql)), values)
        ->ColumnAt(0)
        .IntegerValue();
}

QString Database::Nestable(const QString& sql) {
    static const QRegularExpression trailing(QStringLiteral("[\\s;]+$"));
    return QString(sql).remove(trailing);
}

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

QString Database::insertOfDefaults(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
}

void Database::AddRow(const QString& table, DatabaseRow& row) {
    QVariantList values;
    const QString sql = insertStatement(table, row, values);
    ExecuteSQL(sql, values);
}

std::optional<QVariantList> Database::AddRowReturning(const QString& table, DatabaseRow& row,
                                                      const QStringList& keyColumns) {
    if (keyColumns.isEmpty()) {
        AddRow(table, row);
        return std::nullopt;
    }
    QVariantList values;
    QStringList returned;
    for (const QString& column : keyColumns) returned << QuoteColumn(column);
    const QString sql = insertStatement(table, row, values) + QStringLiteral(" RETURNING ") +
                        returned.join(QStringLiteral(", "));
    // Read whole, so that the statement has ended before anything else runs on the connection.
    const std::unique_ptr<RowSet> inserted = readIntoMemory(*SelectWritten(sql, values));
    // A rule or trigger may have stored the row elsewhere, or not at all.
    if (inserted->AfterLastRow()) return std::nullopt;
    QVariantList key;
    for (int i = 0; i < inserted->ColumnCount(); ++i) key << inserted->value(i);
    return key;
}

void Database::UpdateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                         const QStringList& keyColumns, const QVariantList& key) {
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << QuoteColumn(columns[i]) + QStringLiteral(" = ") + Placeholder(i + 1);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(QuoteIdentifier(table), assignments.join(QStringLiteral(", ")),
                                 KeyCondition(keyColumns, int(columns.size()) + 1));
    ExecuteSQL(sql, QVariantList(values) << key);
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

QVariant Database::BoundKeyValue(const QVariant& value, int) const { return value; }

QString Database::KeyEquals() const { return QStringLiteral("="); }

std::unique_ptr<RowSet> Database::SelectWritten(const QString& sql, const QVariantList& values) {
    return SelectSQL(sql, values);
}

QString Database::QuoteIdentifier(const QString& name) const { return QuoteTable(TableName::of(name)); }

QString Database::QuoteTable(const TableName& table) const {
    return table.schema.isEmpty() ? QuoteColumn(table.name)
                                  : QuoteColumn(table.schema) + QLatin1Char('.') + QuoteColumn(table.name);
}

TableName Database::SpelledTable(const QString& written) { return TableName::of(written); }

Database::MadeColumns Database::ColumnsMadeByDatabase(const QString&) { return {}; }

QString Database::QuoteColumn(const QString& name) const {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Database::Placeholder(int) const { return QStringLiteral("?"); }

std::optional<Database::BindCodes> Database::StatementBindCodes() const { return std::nullopt; }

QString Database::TextOfColumn(const QString& quotedColumn) const { return quotedColumn; }

bool Database::LikeEscapesByDefault() const { return true; }

bool Database::BindsNumbersAsText() const {
    const std::optional<BindCodes> codes = StatementBindCodes();
    return codes && codes->integer == codes->text;
}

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
