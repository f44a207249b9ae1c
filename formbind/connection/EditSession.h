#pragma once

#include "formbind/connection/ShownRow.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"

#include <QVariant>
#include <functional>
#include <memory>

namespace FormBind {

// The edit's life cycle as one state value: what the form shows (no row, a stored row browsed or
// edited, or a new row being entered), the shown row with its key and the values it was shown
// with, the new row, and whether the connection writes meanwhile. Every change is one of the
// transitions below. Each checks the state it starts from (any other start is a fault of the
// program, a std::logic_error) and owns what it leaves behind: the shown row and its key go and
// come together, the new row lives exactly as long as the new-row state. After every transition the owner is told, so that the buttons and the controls follow.
// An edit holds no transaction: its save opens one of its own, so the data file stays free for
// other programs while the user types.
class EditSession {
public:
    enum class State { NothingShown, Browsing, Editing, NewRow };

    // `changed` runs after every transition, and when a write begins or ends.
    explicit EditSession(std::function<void()> changed);

    State state() const { return state_; }
    // Whether a row is being edited or created: the edit button saves then.
    bool editingRow() const { return state_ == State::Editing || state_ == State::NewRow; }
    // The shown row, browsed or edited; none otherwise.
    RowSet* currentRow() const { return CurrentRow.get(); }
    const ShownRow& shownRow() const { return shown_; }
    // The key of the shown row; none while no row or a new row is shown.
    const QVariant& primaryKeyValue() const { return PrimaryKeyValue; }
    // The row being entered, in the new-row state only.
    DatabaseRow* newRow() const { return NewRow.get(); }
    // Each edit and each new row begun has a number of its own, so that what was held back for one
    // knows whether it is still under way.
    int editNumber() const { return editNumber_; }
    // The table's rows can be looked at but not changed: no edit and no new row begins.
    bool rowsReadOnly() const { return rowsReadOnly_; }

    // --- Transitions ---
    // No row or a browsed one -> Browsing: `row` is shown, named by `key`.
    void show(std::unique_ptr<RowSet> row, QVariant key);
    // No row or a browsed one -> NothingShown.
    void showNothing();
    // Browsing -> Editing. Refused (false) when the rows are read-only.
    bool beginEdit();
    // No row or a browsed one -> NewRow, with an empty new row. Refused (false) when the rows are read-only.
    bool beginNewRow();
    // Editing -> Editing: another program stored `row` since the edit began; the edit goes on against it.
    void editAgainst(std::unique_ptr<RowSet> row);
    // Editing -> Browsing the row as it was shown, NewRow -> NothingShown: the edit is dropped, and
    // nothing of it stays in the row.
    void dropEdit();
    // Editing or NewRow -> Browsing `row` as read back after its write, named by `key`; or, when it
    // could not be read back, NothingShown. The edit is over either way: no Done can store it again.
    void endSave(std::unique_ptr<RowSet> row, QVariant key);
    // Any state: the table's rows turn out to be read-only.
    void refuseChanges();

    // --- What the connection does meanwhile ---
    // Whether a save or delete reads the controls and writes, until its write has ended.
    bool writing() const { return writing_; }
    void beginWrite();
    void endWrite();
private:
    // Throws std::logic_error unless the state is one of `from`.
    void require(std::initializer_list<State> from, const char* transition) const;
    void setShown(std::unique_ptr<RowSet> row, QVariant key);

    std::function<void()> changed_;
    State state_ = State::NothingShown;
    std::unique_ptr<RowSet> CurrentRow;
    ShownRow shown_;
    QVariant PrimaryKeyValue;
    std::unique_ptr<DatabaseRow> NewRow;
    int editNumber_ = 0;
    bool rowsReadOnly_ = false;
    bool writing_ = false;
};

}  // namespace FormBind
