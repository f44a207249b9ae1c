#pragma once

#include "formbind/connection/ShownRow.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"

#include <QVariant>
#include <memory>
#include <utility>

namespace FormBind {

// The row a form shows and the edit of it, as one state of the edit's life cycle: the shown row
// and its key, the values it was shown with, the new row being created, and what the connection
// does meanwhile. Every change of the state is one of the transitions below; whether a row is
// being edited, the new row, the shown row and whether a change of row is checked are read from
// it. An edit holds no transaction: its save opens one of its own, so the data file stays free for
// other programs while the user types.
class EditSession {
public:
    // What the form is: no row shown, a row shown read-only, the shown row being edited, or a
    // new row being entered.
    enum class State { NothingShown, Browsing, Editing, NewRow };

    RowSet* currentRow() const { return CurrentRow.get(); }
    const ShownRow& shownRow() const { return shown_; }
    const QVariant& primaryKeyValue() const { return PrimaryKeyValue; }
    void setPrimaryKeyValue(const QVariant& key) { PrimaryKeyValue = key; }
    DatabaseRow* newRow() const { return NewRow.get(); }
    // Whether a row is being edited or created: the controls are editable then.
    bool editingRow() const { return state_ == State::Editing || state_ == State::NewRow; }
    // Whether a change of a control is checked, and leaving unsaved changes asked about: a row is
    // shown or entered, and the connection is not putting values into the controls itself.
    bool checksRowChanges() const { return state_ != State::NothingShown && !fillingControls_; }
    // Whether a question waits for the user's answer.
    bool asking() const { return asking_; }
    // Whether a save or delete runs, from its start to the end of its message.
    bool writing() const { return writing_; }

    // --- Transitions ---
    // The row is shown, or none: the form browses it, or shows nothing. An edit of the row shown
    // before goes on against this one: another program changed it, or its save read it back.
    void setCurrentRow(std::unique_ptr<RowSet> row);
    // A new row replaces the shown one; an edit in progress must have ended.
    void beginNewRow();
    // The shown row is being edited.
    void beginEdit() { state_ = State::Editing; }
    // Saved, undone or refused: the form browses the shown row again, or shows nothing.
    void endEdit() { state_ = CurrentRow ? State::Browsing : State::NothingShown; }
    // An edit that is left is dropped, with the new row it was creating.
    void endEditInProgress();
    // The new row is dropped: stored, or given up.
    void dropNewRow();

    // --- What the connection does meanwhile, for the life of the value each gives ---
    class Under {
    public:
        explicit Under(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
        Under(const Under&) = delete;
        Under& operator=(const Under&) = delete;
        ~Under() { flag_ = was_; }

    private:
        bool& flag_;
        bool was_;
    };
    // The connection puts values into the controls, or reads them for a save: their change events check nothing.
    [[nodiscard]] Under fillingControls() { return Under(fillingControls_); }
    [[nodiscard]] Under askingQuestion() { return Under(asking_); }
    [[nodiscard]] Under writingRow() { return Under(writing_); }

private:
    State state_ = State::NothingShown;
    std::unique_ptr<RowSet> CurrentRow;
    ShownRow shown_;
    std::unique_ptr<DatabaseRow> NewRow;
    QVariant PrimaryKeyValue;
    bool fillingControls_ = false;
    bool asking_ = false;
    bool writing_ = false;
};

}  // namespace FormBind
