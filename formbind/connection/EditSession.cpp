#include "formbind/connection/EditSession.h"

#include "platform/Exceptions.h"

namespace FormBind {

EditSession::EditSession(const std::shared_ptr<Database>& connection) : connection_(connection) {}

void EditSession::beginNewRow() {
    EditingRow = true;
    NewRow = std::make_unique<DatabaseRow>();
    CurrentRow.reset();
}

void EditSession::TransactionBegin() {
    if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
    connection_->BeginTransaction();
    TransactionActive = true;
}

void EditSession::TransactionEnd(bool commit) {
    if (TransactionActive) {
        if (!connection_) throw NilObjectException(QStringLiteral("The table connection has no database."));
        if (commit)
            connection_->CommitTransaction();
        else
            connection_->RollbackTransaction();
    }
    TransactionActive = false;
}

void EditSession::insertNewRow(const QString& table) {
    TransactionBegin();
    connection_->AddRow(table, *NewRow);
    TransactionEnd(true);
}

void EditSession::endEditInProgress() {
    EditingRow = false;
    NewRow.reset();
    TransactionEnd(false);
}

void EditSession::rollBackAfterFailure() {
    try {
        TransactionEnd(false);
    } catch (const DatabaseException&) {
        TransactionActive = false;
    }
}

}  // namespace FormBind
