#include "formbind/connection/RowStore.h"

#include "formbind/connection/RowKey.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/db/NameMatch.h"
#include "platform/db/ReadAgain.h"

namespace FormBind {

namespace {

// Until what the form keeps a save it could not write because of its file.
QString editKeptUntil(DatabaseFileBlocked::Cause cause) {
    switch (cause) {
    case DatabaseFileBlocked::Cause::InUse:
        return QStringLiteral("Your edit is kept; save it again once the other program is done.");
    case DatabaseFileBlocked::Cause::DiskFull:
        return QStringLiteral("Your edit is kept; save it again once the disk has room.");
    case DatabaseFileBlocked::Cause::ReadOnly:
        break;
    }
    return QStringLiteral("Your edit is kept; save it again once the file and its folder can be written.");
}

// Runs a save's write. Into a data file that is gone, or that stands in the way of the write, it
// writes nothing, and the form keeps what it was to save: the user hears both.
template <typename Write>
auto keepingTheEdit(Write&& write) {
    try {
        return write();
    } catch (const DatabaseFileGone& e) {
        throw DatabaseFileGone(e.ErrorNumber(), e.file(), QStringLiteral("Your edit is kept until the file is back."));
    } catch (const DatabaseFileBlocked& e) {
        throw DatabaseFileBlocked(e.ErrorNumber(), e.cause(), e.file(), editKeptUntil(e.cause()));
    } catch (const CommitOutcomeUnknown&) {
        // What the form keeps then is the caller's to say, once it has asked the server.
        throw;
    } catch (const ServerConnectionLost& e) {
        // The server rolled the write back with the session: nothing of it was stored.
        throw ServerConnectionLost(e.ErrorNumber(), e.server(), e.cause(),
                                   QStringLiteral("Your changes were not saved; the form keeps them, and Done saves "
                                                  "them."));
    }
}

}  // namespace

RowStore::RowStore(Database& database, QString table, QStringList keyColumns, QVector<TableColumn> tableColumns)
    : database_(database), table_(std::move(table)), keyColumns_(std::move(keyColumns)),
      tableColumns_(std::move(tableColumns)) {}

const RowStore::TableColumn* RowStore::find(const QString& column) const {
    const int found = indexOfName(int(tableColumns_.size()), column, [this](int i) { return tableColumns_[i].name; });
    return found < 0 ? nullptr : &tableColumns_[found];
}

QString RowStore::spelled(const QString& column) const {
    const TableColumn* stored = find(column);
    return stored ? stored->name : column;
}

QVariantList RowStore::boundKey(const QVariant& key) const {
    QVariantList values = RowKey::values(key, keyColumns_.size());
    for (qsizetype i = 0; i < keyColumns_.size() && i < values.size(); ++i)
        if (const TableColumn* stored = find(keyColumns_[i])) values[i] = database_.BoundKeyValue(values[i], stored->type);
    return values;
}

RowStore RowStore::failing(Database& database, QString table, std::exception_ptr failure) {
    RowStore store(database, std::move(table), QStringList());
    store.fault_ = std::move(failure);
    return store;
}

void RowStore::requireFile() const {
    if (fault_) std::rethrow_exception(fault_);
}

std::unique_ptr<RowSet> RowStore::select(const QVariant& key) const {
    return readAgainAfterLoss(database_, [&] { return select(key, QString()); });
}

std::unique_ptr<RowSet> RowStore::select(const QVariant& key, const QString& lock) const {
    requireFile();
    // Each column by name: * may leave some out. The key is always bound values, never text in the statement.
    QStringList columns;
    for (const TableColumn& column : tableColumns_) columns << database_.QuoteColumn(column.name);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                            .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")),
                                 database_.QuoteIdentifier(table_), database_.KeyCondition(keyColumns_, 1), lock);
    // A copy in memory: a live cursor would hold the data file, or its statement would outlive the transaction.
    return readIntoMemory(*database_.SelectSQL(sql, boundKey(key)));
}

void RowStore::inWriteTransaction(const std::function<bool()>& work) {
    requireFile();
    database_.BeginWriteTransaction();
    try {
        if (work()) {
            database_.CommitTransaction();
            return;
        }
    } catch (...) {
        // Nothing of a failed write stays, and no transaction stays open. The failure is what the
        // caller hears of: a rollback that fails as well adds nothing to it.
        try {
            database_.RollbackTransaction();
        } catch (...) {
        }
        throw;
    }
    database_.RollbackTransaction();
}

std::optional<QVariant> RowStore::insert(DatabaseRow& row) {
    // The controls name their columns in lower case; a server that keeps a name's case needs it as spelled.
    DatabaseRow written;
    for (int i = 0; i < row.ColumnCount(); ++i) written.Column(spelled(row.ColumnName(i))).setValue(row.value(i));
    std::optional<QVariantList> key;
    keepingTheEdit([&] {
        inWriteTransaction([&] {
            key = database_.AddRowReturning(table_, written, keyColumns_);
            return true;
        });
    });
    if (!key) return std::nullopt;
    return RowKey::of(*key);
}

RowStore::Result RowStore::writeIfUnchanged(const QVariant& key, const ShownRow& shown,
                                            const std::function<bool()>& write) {
    Result result;
    inWriteTransaction([&] {
        // Read under the transaction's lock: no other writer can change the row between this check and the write.
        const QString lock = database_.RowLockClause();
        std::unique_ptr<RowSet> stored = select(key, lock);
        if (stored->AfterLastRow()) {
            // Row security may hide from a read that locks a row the user may read but not change:
            // it is there all the same.
            const bool hidden = !lock.isEmpty() && !select(key)->AfterLastRow();
            result.outcome = hidden ? Outcome::NotWritten : Outcome::Vanished;
            return false;
        }
        if (stored->RowCount() > 1) {
            result.outcome = Outcome::NotOneRow;
            return false;
        }
        if (!shown.sameAs(*stored)) {
            result.outcome = Outcome::ChangedMeanwhile;
            result.storedNow = std::move(stored);
            return false;
        }
        if (write()) return true;
        // Nothing of what a rule or trigger did instead stays either.
        result.outcome = Outcome::NotWritten;
        return false;
    });
    return result;
}

RowStore::Result RowStore::update(const QVariant& key, const ShownRow& shown, const RowSet::Edits& edits) {
    std::optional<QVariantList> keyNow;
    Result result = keepingTheEdit([&] {
        return writeIfUnchanged(key, shown, [&] {
            QStringList columns;
            for (const QString& column : edits.columns) columns << spelled(column);
            keyNow = database_.UpdateRowReturning(table_, columns, edits.values, keyColumns_, boundKey(key));
            return keyNow.has_value();
        });
    });
    if (result.outcome == Outcome::Written) result.keyNow = RowKey::of(*keyNow);
    return result;
}

RowStore::Result RowStore::remove(const QVariant& key, const ShownRow& shown) {
    return writeIfUnchanged(key, shown, [&] {
        // An engine that cannot count the rows deleted is taken at its word.
        return database_.ExecuteWrite(QStringLiteral("DELETE FROM %1 WHERE %2")
                                          .arg(database_.QuoteIdentifier(table_), database_.KeyCondition(keyColumns_, 1)),
                                      boundKey(key)) != 0;
    });
}

}  // namespace FormBind
