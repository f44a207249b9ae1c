#pragma once

#include "formbind/connection/RowStore.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace FormBind {

// What a table connection knows of its table: its name as the database spells it, the key's
// columns, the columns' types and which of them the database makes, read from the database once
// and kept, and the statements that reach one row by its key. Every statement names the table as
// read here, qualified with the schema written and quoted; none changes the connection's state
// (its search path), which other forms on the same connection rely on.
class TableSchema {
public:
    // The connection's database and table name, read each time they are used: the owner
    // sets them after the connection is made. The name is the table's as written: "schema.table",
    // or the table alone. `changesRefused` runs once it is found that the
    // table's rows cannot be changed.
    TableSchema(const std::shared_ptr<Database>& connection, QString& table, std::function<void()> changesRefused = {});

    // The columns of the table's key, which name a row together: found once; when they cannot be,
    // that is told and there are none. A table without a key (a view too) is named by all its
    // columns, and its rows can be looked at but not changed: that is told once. A fault of the
    // data file (gone, or standing in the way) is the asking action's DatabaseFileFault.
    QStringList PrimaryKeyColumns();
    // The first of them, or an empty text.
    QString PrimaryKeyColumn();
    // The key of a row of the table (RowKey), read from its key columns.
    QVariant keyOf(const ColumnValues& row);
    // The column's type code, 0 for a column the table lacks; a failed look-up is a DatabaseException.
    int TableColumnType(const QString& column);
    // The column as the table spells it, which a statement names it by; the name as given for a
    // column the table lacks. Found as spelled, else by case where that names one column (NameMatch),
    // and without its blanks, as a search names it.
    QString spelledColumn(const QString& column);
    // A DatabaseException naming the column when the table's columns are known and none of them is
    // `column`, found as spelledColumn finds it: a statement would not always say so (SQLite reads a
    // quoted name it does not know as a text). A table whose columns cannot be read lacks none: the
    // statement that names it says what is wrong.
    void requireColumn(const QString& column);
    // Whether the table's columns are known and none of them is `column`, found as spelledColumn finds it.
    bool lacksColumn(const QString& column);
    // Whether the database computes the column from others (a generated column): it is never written.
    bool isGenerated(const QString& column);
    // Whether the database gives a new row the column's value when the row names none (a sequence,
    // identity or AUTO_INCREMENT).
    bool isCounted(const QString& column);

    // The table as the database spells it (Database::SpelledTable), read once for the name written.
    const TableName& tableName();
    // The table as a statement names it: qualified with its schema where one was written, and quoted.
    QString quotedTable();

    // The database work on one row of the table, reached by its key.
    RowStore rowStore();
    // Why the table's rows cannot be changed, when they cannot.
    QString readOnlyReason() const;
    // The row with that key, copied into memory; no row when none has it. A row of a table whose
    // rows cannot be changed is the row as listed, its key holding every value.
    std::unique_ptr<RowSet> selectByKey(const QVariant& key);

private:
    void CacheTableColumnInfo();
    struct ColumnInfo;
    // The table's column of that name, or none.
    const ColumnInfo* findColumn(const QString& column);
    QVector<RowStore::TableColumn> storedColumns();
    // Whether the column is among the database's made columns of that kind; not when that cannot be told.
    bool isMade(QStringList Database::MadeColumns::*kind, const QString& column);

    const std::shared_ptr<Database>& connection_;
    QString& table_;
    std::function<void()> changesRefused_;
    // The table's rows can be looked at but not changed, since no key names one alone: a store of
    // them refuses every write, and a row is shown as listed.
    bool rowsReadOnly_ = false;

    // The table's name, and the name written that it was read for.
    std::optional<TableName> tableName_;
    QString tableNameWritten_;
    // The columns the database makes, asked with the columns.
    Database::MadeColumns madeColumns_;

    QStringList PrimaryKeyColumnNames;
    struct ColumnInfo {
        QString ColumnName;
        int FieldType = 0;
        bool IsPrimary = false;
        bool NotNull = false;
        int Length = 0;
        QString cid;
    };
    QVector<ColumnInfo> TableColumns;
};

}  // namespace FormBind
