#pragma once

#include "formbind/connection/ShownRow.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>

namespace FormBind {

// The database work on one row of a table, reached by its key (RowKey: every column of the
// table's key): reading it, adding a row, and saving or deleting a row a form shows. It has no
// widget and asks nothing of a window: it gets every value it needs and returns what happened,
// or throws DatabaseException. Each write runs in a transaction of its own; a write of a shown
// row first checks, in that transaction, that its key names that one row and that the row is
// still stored as the form showed it. A save into a data file that is gone (DatabaseFileGone)
// or that stands in the way of the write (DatabaseFileBlocked) also says that the form keeps the edit.
class RowStore {
public:
    // NotOneRow: the key names more than one row (a key column holding NULL), which nothing may write.
    // NotWritten: the row is there, but the database left it as it was, without a failure: a rule or
    // trigger set the write aside, or row security hides the row from writers while letting it be read.
    enum class Outcome { Written, ChangedMeanwhile, Vanished, NotOneRow, NotWritten };
    struct Result {
        Outcome outcome = Outcome::Written;
        // The row as it is stored now, in place of the write (ChangedMeanwhile).
        std::unique_ptr<RowSet> storedNow;
        // The key the written row holds now, as the database stored it (Written): an edit may set a
        // key column, which the database may store otherwise than written, or a trigger move.
        QVariant keyNow;
    };

    // A column of the table as the table spells it, and its type code.
    struct TableColumn {
        QString name;
        int type = 0;
    };

    // `table` ("schema.table", TableName), `keyColumns` and `tableColumns` (every column of the table)
    // as the database spells them; they are quoted here. A row's or an edit's column is written as the
    // table spells it, found among `tableColumns` (NameMatch), and a key is bound back by its columns'
    // types. A row is read by naming every one of `tableColumns`, which a SELECT * may leave out (a
    // MariaDB INVISIBLE column); by * where they are not known.
    RowStore(Database& database, QString table, QStringList keyColumns, QVector<TableColumn> tableColumns = {});
    // A store each of whose operations fails with `failure`: the table's key could not be looked up
    // because of the data file (a DatabaseFileFault, which says what is wrong with the file), or the
    // table's rows cannot be changed.
    static RowStore failing(Database& database, QString table, std::exception_ptr failure);

    // The row with that key, copied into memory; no row when none has it.
    std::unique_ptr<RowSet> select(const QVariant& key) const;
    // Adds the row in a transaction of its own and gives its new key, read by the insert itself;
    // nullopt where the engine cannot tell it.
    std::optional<QVariant> insert(DatabaseRow& row);
    // Writes the values into the columns of the row with that key, if it still holds what was
    // shown. Reading it back is the caller's, by the result's keyNow: the write has committed
    // whether or not that read fails.
    Result update(const QVariant& key, const ShownRow& shown, const RowSet::Edits& edits);
    // Deletes the row with that key, if it still holds what was shown.
    Result remove(const QVariant& key, const ShownRow& shown);

private:
    // Throws the failure of a failing store.
    void requireFile() const;
    std::unique_ptr<RowSet> select(const QVariant& key, const QString& lock) const;
    // Runs `write` in a write transaction when the row is still stored as shown, and commits when it
    // answers that the database wrote the row; rolls back otherwise.
    Result writeIfUnchanged(const QVariant& key, const ShownRow& shown, const std::function<bool()>& write);
    // Runs `work` in a write transaction, committed when it returns true and rolled back when it
    // returns false or throws.
    void inWriteTransaction(const std::function<bool()>& work);
    // The table's column that name names (NameMatch); none when the table lacks it.
    const TableColumn* find(const QString& column) const;
    // The column as the table spells it.
    QString spelled(const QString& column) const;
    // The values that name the row with that key in a statement, in the key's order.
    QVariantList boundKey(const QVariant& key) const;

    Database& database_;
    QString table_;
    QStringList keyColumns_;
    QVector<TableColumn> tableColumns_;
    std::exception_ptr fault_;
};

}  // namespace FormBind
