#include "formbind/connection/TableSchema.h"

#include "formbind/ErrorRule.h"
#include "formbind/connection/RowKey.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/db/NameMatch.h"
#include "platform/Exceptions.h"

namespace FormBind {

TableSchema::TableSchema(const std::shared_ptr<Database>& connection, QString& table,
                         std::function<void()> changesRefused)
    : connection_(connection), table_(table), changesRefused_(std::move(changesRefused)) {}

QStringList TableSchema::PrimaryKeyColumns() {
    if (!PrimaryKeyColumnNames.isEmpty()) return PrimaryKeyColumnNames;
    if (table_.isEmpty()) throw DatabaseException(0, QStringLiteral("The primary key cannot be found without a Table."));
    if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
    try {
        PrimaryKeyColumnNames = connection_->PrimaryKeyOf(tableName().written());
        if (!PrimaryKeyColumnNames.isEmpty()) return PrimaryKeyColumnNames;
        // No key: the whole row names a row, which no write can then reach alone.
        for (const RowStore::TableColumn& column : storedColumns()) PrimaryKeyColumnNames << column.name;
        if (!PrimaryKeyColumnNames.isEmpty()) {
            rowsReadOnly_ = true;
            ShowError(readOnlyReason());
            if (changesRefused_) changesRefused_();
            return PrimaryKeyColumnNames;
        }
    } catch (const DatabaseFileFault&) {
        // Not a fault of the table: the action that asked tells what happened.
        throw;
    } catch (const DatabaseException&) {
    }
    ShowError(QStringLiteral("Error: The primary key for ") + table_ + QStringLiteral(" could not be determined."));
    return {};
}

QString TableSchema::PrimaryKeyColumn() {
    const QStringList columns = PrimaryKeyColumns();
    return columns.isEmpty() ? QString() : columns.constFirst();
}

QVariant TableSchema::keyOf(const ColumnValues& row) {
    QVector<int> indexes;
    for (const QString& column : PrimaryKeyColumns()) indexes << row.ColumnIndex(column);
    return RowKey::of(row, indexes);
}

void TableSchema::CacheTableColumnInfo() {
    if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
    // A failure reaches the action that asked, which tells it once: a search asks for several
    // columns, and a message for each would tell the same failure again and again.
    auto columns = connection_->TableColumns(tableName().written());
    // Only SQLite numbers the columns.
    const bool numbered = columns->IndexOfColumn(QStringLiteral("cid")) >= 0;
    for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
        ColumnInfo info;
        info.ColumnName = columns->Column(QStringLiteral("ColumnName")).StringValue();
        info.FieldType = int(columns->Column(QStringLiteral("FieldType")).IntegerValue());
        info.IsPrimary = columns->Column(QStringLiteral("IsPrimary")).IntegerValue() != 0;
        info.NotNull = columns->Column(QStringLiteral("NotNull")).IntegerValue() != 0;
        info.Length = int(columns->Column(QStringLiteral("Length")).IntegerValue());
        if (numbered) info.cid = columns->Column(QStringLiteral("cid")).StringValue();
        TableColumns << info;
    }
    // Asked with the columns, so that no later step of an edit waits for the database to tell them.
    try {
        madeColumns_ = connection_->ColumnsMadeByDatabase(tableName().written());
    } catch (const DatabaseException&) {
        // Not known: each column is written as any other, and the database says what it refuses.
        madeColumns_ = Database::MadeColumns();
    }
}

const TableSchema::ColumnInfo* TableSchema::findColumn(const QString& column) {
    if (TableColumns.isEmpty()) CacheTableColumnInfo();
    const int count = int(TableColumns.size());
    int found = indexOfName(count, column, [&](int i) { return TableColumns[i].ColumnName; });
    // A search's column list loses its blanks.
    const auto withoutBlanks = [&](int i) { return QString(TableColumns[i].ColumnName).remove(QLatin1Char(' ')); };
    if (found < 0) found = indexOfName(count, column, withoutBlanks);
    return found < 0 ? nullptr : &TableColumns[found];
}

int TableSchema::TableColumnType(const QString& column) {
    const ColumnInfo* info = findColumn(column);
    return info ? info->FieldType : 0;
}

QString TableSchema::spelledColumn(const QString& column) {
    const ColumnInfo* info = findColumn(column);
    return info ? info->ColumnName : column;
}

bool TableSchema::lacksColumn(const QString& column) {
    return !findColumn(column) && !TableColumns.isEmpty();
}

void TableSchema::requireColumn(const QString& column) {
    if (lacksColumn(column))
        throw DatabaseException(
            0, QStringLiteral("The table %1 has no column \"%2\".").arg(tableName().written(), column));
}

QVector<RowStore::TableColumn> TableSchema::storedColumns() {
    if (TableColumns.isEmpty()) CacheTableColumnInfo();
    QVector<RowStore::TableColumn> columns;
    for (const ColumnInfo& info : std::as_const(TableColumns)) columns.append({info.ColumnName, info.FieldType});
    return columns;
}

bool TableSchema::isMade(QStringList Database::MadeColumns::*kind, const QString& column) {
    try {
        const QString spelled = spelledColumn(column);  // which asks for the made columns too
        const QStringList& made = madeColumns_.*kind;
        return indexOfName(int(made.size()), spelled, [&](int i) { return made[i]; }) >= 0;
    } catch (const DatabaseException&) {
        // The table's columns are not known: the column is written as any other.
        return false;
    }
}

bool TableSchema::isGenerated(const QString& column) { return isMade(&Database::MadeColumns::generated, column); }

bool TableSchema::isCounted(const QString& column) { return isMade(&Database::MadeColumns::counted, column); }

const TableName& TableSchema::tableName() {
    if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
    if (!tableName_ || tableNameWritten_ != table_) {
        tableName_ = connection_->SpelledTable(table_);
        tableNameWritten_ = table_;
    }
    return *tableName_;
}

QString TableSchema::quotedTable() { return connection_->QuoteTable(tableName()); }

QString TableSchema::readOnlyReason() const {
    return QStringLiteral("The records of %1 can be looked at but not changed, because it has no primary key.")
        .arg(table_);
}

std::unique_ptr<RowSet> TableSchema::selectByKey(const QVariant& key) {
    RowStore store = rowStore();  // which looks the key up: only then is it known whether rows are read-only
    if (!rowsReadOnly_) return store.select(key);
    // No statement can name the row alone: it is shown as the list read it.
    QVector<int> types;
    for (const QString& column : std::as_const(PrimaryKeyColumnNames)) types << TableColumnType(column);
    return std::make_unique<MemoryRowSet>(PrimaryKeyColumnNames, types,
                                          QVector<QVariantList>{RowKey::values(key, PrimaryKeyColumnNames.size())});
}

RowStore TableSchema::rowStore() {
    if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
    try {
        // Looked up first: a table without a key is known as read-only only then.
        const QStringList keys = PrimaryKeyColumns();
        if (rowsReadOnly_)
            return RowStore::failing(*connection_, table_,
                                     std::make_exception_ptr(DatabaseException(0, readOnlyReason())));
        QVector<RowStore::TableColumn> columns;
        try {
            columns = storedColumns();
        } catch (const DatabaseFileFault&) {
            throw;
        } catch (const DatabaseException&) {
            // The columns are then written as named: a failing write tells what is wrong.
        }
        return RowStore(*connection_, tableName().written(), keys, columns);
    } catch (const DatabaseFileFault&) {
        // Told where the store's work is told, as the failure of any of its statements would be.
        return RowStore::failing(*connection_, table_, std::current_exception());
    }
}

}  // namespace FormBind
