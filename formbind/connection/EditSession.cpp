#include "formbind/connection/EditSession.h"

namespace FormBind {

void EditSession::setCurrentRow(std::unique_ptr<RowSet> row) {
    CurrentRow = std::move(row);
    shown_ = CurrentRow ? ShownRow(*CurrentRow) : ShownRow();
}

void EditSession::beginNewRow() {
    EditingRow = true;
    NewRow = std::make_unique<DatabaseRow>();
    setCurrentRow(nullptr);
}

void EditSession::endEditInProgress() {
    EditingRow = false;
    NewRow.reset();
}

}  // namespace FormBind
