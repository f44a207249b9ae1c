#include "formbind/connection/EditSession.h"

namespace FormBind {

void EditSession::setCurrentRow(std::unique_ptr<RowSet> row) {
    CurrentRow = std::move(row);
    shown_ = CurrentRow ? ShownRow(*CurrentRow) : ShownRow();
    // A new row stays what the form holds; an edit goes on against the row now shown, and with
    // no row there is nothing left to edit.
    if (state_ == State::NewRow || (state_ == State::Editing && CurrentRow)) return;
    state_ = CurrentRow ? State::Browsing : State::NothingShown;
}

void EditSession::beginNewRow() {
    NewRow = std::make_unique<DatabaseRow>();
    CurrentRow.reset();
    shown_ = ShownRow();
    state_ = State::NewRow;
}

void EditSession::endEditInProgress() {
    NewRow.reset();
    endEdit();
}

void EditSession::dropNewRow() {
    NewRow.reset();
    if (state_ == State::NewRow) endEdit();
}

}  // namespace FormBind
