/*
 * Implements the edit's transitions: each first calls require, then replaces the rows it owns,
 * sets the new state and finally calls the change callback. require throws std::logic_error naming
 * the transition and the state's number when the current state is not one it allows. setShown is
 * the one place the shown row, its ShownRow snapshot and its key are replaced, always together.
 */
#include "formbind/connection/EditSession.h"

#include <stdexcept>

namespace FormBind {

EditSession::EditSession(std::function<void()> changed) : changed_(std::move(changed)) {}

void EditSession::require(std::initializer_list<State> from, const char* transition) const {
    for (const State state : from)
        if (state == state_) return;
    throw std::logic_error(std::string("The edit's life cycle cannot ") + transition + " from its state " +
                           std::to_string(int(state_)) + ".");
}

void EditSession::setShown(std::unique_ptr<RowSet> row, QVariant key) {
    CurrentRow = std::move(row);
    shown_ = CurrentRow ? ShownRow(*CurrentRow) : ShownRow();
    // A key arriving without a row is dropped, so no key outlives its row.
    PrimaryKeyValue = CurrentRow ? std::move(key) : QVariant();
}

void EditSession::show(std::unique_ptr<RowSet> row, QVariant key) {
    require({State::NothingShown, State::Browsing}, "show a row");
    if (!row) throw std::logic_error("No row to show.");
    setShown(std::move(row), std::move(key));
    state_ = State::Browsing;
    changed_();
}

void EditSession::showNothing() {
    require({State::NothingShown, State::Browsing}, "show no row");
    setShown(nullptr, {});
    state_ = State::NothingShown;
    changed_();
}

bool EditSession::beginEdit() {
    require({State::Browsing}, "begin an edit");
    // A refusal leaves the state as it was and calls no callback.
    if (rowsReadOnly_) return false;
    // EditRow runs before the state moves, so if it throws the session stays Browsing.
    CurrentRow->EditRow();
    // The number rises on each edit and new row begun, so work held back for an earlier one can
    // tell it is over.
    ++editNumber_;
    state_ = State::Editing;
    changed_();
    return true;
}

bool EditSession::beginNewRow() {
    require({State::NothingShown, State::Browsing}, "begin a new row");
    if (rowsReadOnly_) return false;
    // The shown row and key go first, so the NewRow state never has a current row and dropping it
    // returns to NothingShown.
    setShown(nullptr, {});
    NewRow = std::make_unique<DatabaseRow>();
    ++editNumber_;
    state_ = State::NewRow;
    changed_();
    return true;
}

void EditSession::editAgainst(std::unique_ptr<RowSet> row) {
    require({State::Editing}, "edit against the row stored now");
    if (!row) throw std::logic_error("No row to edit.");
    // The replacement row is put into editing before it is shown, keeping the Editing state true
    // for it.
    row->EditRow();
    setShown(std::move(row), PrimaryKeyValue);
    changed_();
}

void EditSession::dropEdit() {
    require({State::Editing, State::NewRow}, "drop an edit");
    NewRow.reset();
    if (CurrentRow) CurrentRow->DiscardEdits();
    state_ = CurrentRow ? State::Browsing : State::NothingShown;
    changed_();
}

void EditSession::endSave(std::unique_ptr<RowSet> row, QVariant key) {
    require({State::Editing, State::NewRow}, "end a save");
    NewRow.reset();
    // A row that could not be read back arrives as null and ends in NothingShown.
    setShown(std::move(row), std::move(key));
    state_ = CurrentRow ? State::Browsing : State::NothingShown;
    changed_();
}

// No require: read-only can be learned in any state, and the state itself stays.
void EditSession::refuseChanges() {
    rowsReadOnly_ = true;
    changed_();
}

void EditSession::beginWrite() {
    if (writing_) throw std::logic_error("A write is under way already.");
    writing_ = true;
    changed_();
}

void EditSession::endWrite() {
    writing_ = false;
    changed_();
}

}  // namespace FormBind
