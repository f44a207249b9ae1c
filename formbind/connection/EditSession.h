#pragma once

#include "platform/db/Database.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace FormBind {

// The row a form shows and the edit of it: the shown row and its key, the new row being
// created, whether a row is being edited, and the transaction an edit of a stored row runs in.
class EditSession {
public:
    // The connection's database, read each time it is used: the owner sets it after the connection is made.
    explicit EditSession(const std::shared_ptr<Database>& connection);

    RowSet* currentRow() const { return CurrentRow.get(); }
    void setCurrentRow(std::unique_ptr<RowSet> row) { CurrentRow = std::move(row); }
    const QVariant& primaryKeyValue() const { return PrimaryKeyValue; }
    void setPrimaryKeyValue(const QVariant& key) { PrimaryKeyValue = key; }
    DatabaseRow* newRow() const { return NewRow.get(); }
    void dropNewRow() { NewRow.reset(); }
    bool editingRow() const { return EditingRow; }
    bool transactionActive() const { return TransactionActive; }

    // A new row replaces the shown one; an edit in progress must have ended.
    void beginNewRow();
    // The shown row is being edited; its transaction begins once the row is in edit mode.
    void beginEdit() { EditingRow = true; }
    void TransactionBegin();
    void TransactionEnd(bool commit);
    // Stores the new row in one transaction of its own.
    void insertNewRow(const QString& table);
    // Saved, undone or refused: the form browses again.
    void endEdit() { EditingRow = false; }
    // An edit that is left is rolled back, so that no later save nests in its transaction.
    void endEditInProgress();
    // After a failure nothing of the edit is stored: its transaction goes, and a rollback that
    // fails too leaves none marked open.
    void rollBackAfterFailure();

private:
    const std::shared_ptr<Database>& connection_;

    std::unique_ptr<RowSet> CurrentRow;
    std::unique_ptr<DatabaseRow> NewRow;
    QVariant PrimaryKeyValue;
    bool EditingRow = false;
    bool TransactionActive = false;
};

}  // namespace FormBind
