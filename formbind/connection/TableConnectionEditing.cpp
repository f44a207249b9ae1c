// The editing life cycle of a table connection: new, edit, save, undo and
// delete with their questions, selecting a row from the results list, and the
// gate that whatever arrives on its own passes.
#include "formbind/connection/TableConnection.h"

#include "formbind/ErrorRule.h"
#include "platform/Exceptions.h"
#include "platform/ui/FocusReturn.h"
#include "platform/ui/UiServices.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

namespace FormBind {

using State = EditSession::State;

// --- Questions -----------------------------------------------------------------

ui::Answer TableConnection::ask(const ui::Question& question) {
    ui::services().beep();
    return ui::services().ask(question);
}

void TableConnection::tell(const Telling& told) {
    if (told) told();
}

bool TableConnection::continueDespiteUnsavedChanges() {
    const ui::Answer answer =
        ask({ConfirmTitle, ConfirmMessage, ConfirmExplanation, ConfirmContinue, ConfirmCancel, /*actionIsDefault=*/false});
    // Equal captions cannot tell the answers apart; continuing wins then.
    return answer == ui::Answer::Action || ConfirmContinue.compare(ConfirmCancel, Qt::CaseInsensitive) == 0;
}

void TableConnection::ConfirmUnsavedChanges(NoParameters continueAction, NoParameters cancelAction) {
    if (continueDespiteUnsavedChanges())
        (this->*continueAction)();
    else if (cancelAction)
        (this->*cancelAction)();
}

bool TableConnection::ConfirmClose() {
    // A save or delete under way ends first, and so does any question or message waiting for its answer.
    if (IsDatabaseWorkRunning() || ui::waitingForAnswer()) return false;
    return !unsavedChanges() || continueDespiteUnsavedChanges();
}

bool TableConnection::changesTyped() {
    // A new reading holds changes only once the user set a value in it.
    if (session_.state() == State::NewRow) return controls_.anySet();
    return unsavedChanges();
}

bool TableConnection::unsavedChanges() {
    switch (session_.state()) {
    case State::NewRow:
        // What was typed into a new row is lost as well, whatever it is.
        return true;
    case State::Editing:
        return CurrentRowChanged();
    case State::NothingShown:
    case State::Browsing:
        break;
    }
    return false;
}

void TableConnection::ConfirmDeleteRow(QWidget* window) {
    // Nothing is shown: there is nothing to delete.
    if (session_.state() == State::NothingShown) return;
    const ui::Answer answer = ask({DeleteConfirmTitle, DeleteConfirmMessage, DeleteConfirmExplanation,
                                   DeleteConfirmContinue, ConfirmCancel, /*actionIsDefault=*/false});
    if (answer != ui::Answer::Action && DeleteConfirmContinue.compare(ConfirmCancel, Qt::CaseInsensitive) != 0) return;
    RemoveSelectedRow();
    if (window) window->close();
}

// --- New, edit, undo, delete -----------------------------------------------------

bool TableConnection::rowsReadOnly() {
    if (session_.rowsReadOnly() || !Connection || Table.isEmpty()) return session_.rowsReadOnly();
    try {
        // Looking the key up is what tells that no key names a row alone.
        schema_.PrimaryKeyColumns();
    } catch (const DatabaseException&) {
        // The data file in the way: a save tells it, as for any save.
    }
    return session_.rowsReadOnly();
}

void TableConnection::refuseChange() { ShowError(QStringLiteral("Error: ") + schema_.readOnlyReason()); }

void TableConnection::NewRow() {
    if (rowsReadOnly()) return refuseChange();
    if (unsavedChanges())
        ConfirmUnsavedChanges(&TableConnection::NewRowContinue, nullptr);
    else
        NewRowContinue();
}

void TableConnection::NewRowContinue() {
    if (session_.editingRow()) session_.dropEdit();
    if (!session_.beginNewRow()) return refuseChange();
    // The list highlights no reading while the form holds one that is not stored yet; a click on
    // any row then shows that row.
    if (BoundListBoxControl) BoundListBoxControl->setSelectedRowIndex(-1);
    controls_.show(nullptr);
    controls_.SetFocusToFirstControl();
    emit ControlsStateChanged(true);
}

void TableConnection::EditRow() {
    if (session_.editingRow())
        saveEdit();
    else if (session_.state() == State::Browsing)
        startEdit();
    else
        return;  // with no row shown there is nothing to edit
    // The owner hears at the end of every opening or save, however it went.
    emit ControlsStateChanged(true);
}

void TableConnection::startEdit() {
    if (session_.rowsReadOnly()) return refuseChange();
    try {
        // No transaction yet: the save opens its own, after checking the row is still stored as shown.
        bindParentWindow();
        session_.beginEdit();
    } catch (const DatabaseException&) {
        // The form goes on browsing the row.
        reportError(4, QStringLiteral("The row cannot be edited due to an error."));
        return;
    }
    controls_.SetFocusToFirstControl();
}

void TableConnection::saveEdit() {
    // The save makes the controls read-only while it reads and writes them, which passes the focus
    // on along the tab chain: the keys go back where the user was once the write is over, or to
    // the list when that control stays off.
    QWidget* list = BoundListBoxControl ? qobject_cast<QWidget*>(BoundListBoxControl->listObject()) : nullptr;
    std::optional<FocusReturn> keys(std::in_place, ParentWindow(), list);
    const Telling told = asOneWrite([this] { return SaveRow(); });
    keys.reset();
    tell(told);
}

TableConnection::Telling TableConnection::asOneWrite(const std::function<Telling()>& steps) {
    session_.beginWrite();
    Telling told;
    std::exception_ptr failure;
    try {
        told = steps();
    } catch (...) {
        failure = std::current_exception();
    }
    // However the steps ended, the write is over before anything is told: the look shows what they
    // left, the row browsed or the edit as typed, editable again.
    session_.endWrite();
    if (failure) std::rethrow_exception(failure);
    return told;
}

void TableConnection::UndoRowChanges() {
    try {
        switch (session_.state()) {
        case State::NewRow:
        case State::NothingShown:
            if (session_.editingRow()) session_.dropEdit();
            NoRowSelected();
            if (BoundListBoxControl) BoundListBoxControl->setSelectedRowIndex(-1);
            return;
        case State::Editing:
        case State::Browsing:
            break;
        }
        // The row as stored now, read again.
        const QVariant key = session_.primaryKeyValue();
        std::unique_ptr<RowSet> row = schema_.selectByKey(key);
        if (row->AfterLastRow()) return dropVanishedRow(key);
        if (session_.editingRow()) session_.dropEdit();
        session_.show(std::move(row), key);
        LoadRow();
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: The row changes could not be undone. Message: ") + e.Message());
    }
}

void TableConnection::leaveEdit() {
    session_.dropEdit();
    if (session_.currentRow())
        LoadRow();
    else
        NoRowSelected();
}

void TableConnection::RemoveSelectedRow() {
    // A row that was never stored is dropped, not deleted.
    if (session_.state() == State::NewRow) return leaveEdit();
    // Nothing shown, nothing to delete.
    if (!session_.currentRow()) return;
    bindParentWindow();
    // A delete during an edit ends the edit: what was typed is not saved, and the form shows the row
    // it deletes as it was shown.
    if (session_.state() == State::Editing) leaveEdit();
    tell(asOneWrite([this] { return deleteShownRow(); }));
}

TableConnection::Telling TableConnection::deleteShownRow() {
    const ListRowFeed::Pause pause(listRows_);
    const QVariant key = session_.primaryKeyValue();
    RowStore::Result result;
    try {
        result = databaseWork_.run(
            [store = schema_.rowStore(), key, shown = session_.shownRow()]() mutable { return store.remove(key, shown); });
    } catch (const CommitOutcomeUnknown& e) {
        // Nothing sends the delete again.
        const QString text = QStringLiteral("Error: ") + e.Message() +
                             QStringLiteral(" Refresh the list to see whether the record is still stored.");
        return [text] { ShowError(text); };
    } catch (const DatabaseException& e) {
        QString text = QStringLiteral("Error: The selected row could not be removed. Table: ") + Table;
        // The user can do something about the file (put it back, wait for the other program, make
        // room or allow writing) or the server (delete again on a new connection): so the text says
        // what is wrong with it.
        if (dynamic_cast<const DatabaseFileFault*>(&e) || dynamic_cast<const ServerConnectionLost*>(&e))
            text += QStringLiteral(". ") + e.Message();
        return [this, text] { reportError(5, text); };
    }
    switch (result.outcome) {
    case RowStore::Outcome::Vanished: {
        const QString message = forgetVanishedRow(key);
        return [message] { ShowError(message); };
    }
    case RowStore::Outcome::ChangedMeanwhile:
        showStoredNow(std::move(result.storedNow), key);
        return [] {
            ShowError(QStringLiteral("Error: Another program changed this record since it was shown; it was not "
                                     "deleted. The record is shown as it is stored now."));
        };
    case RowStore::Outcome::NotOneRow:
        return [] { ShowError(kNotOneRow); };
    case RowStore::Outcome::NotWritten:
        // Still stored as shown: the form and the list go on showing it.
        return [] {
            ShowError(QStringLiteral("Error: The database did not delete this record; a rule, trigger or security "
                                     "policy of the table may keep it. The record stays."));
        };
    case RowStore::Outcome::Written:
        break;
    }
    const int listRow = RowWithPrimaryKey();
    // The deleted row's key goes with it: nothing names it any more.
    NoRowSelected();
    if (listRow >= 0) BoundListBoxControl->RemoveRowAt(listRow);
    return {};
}

void TableConnection::Close() {
    // A close tried while a save or delete waits is refused by its window; the edit stays for the save.
    if (IsDatabaseWorkRunning()) return;
    // The user let the form go: nothing held for it asks or searches any more, and what was typed
    // is dropped without reading the database again, which could only tell of a fault.
    heldSearch_->stop();
    heldSearchField_ = {};
    if (!session_.editingRow()) return;
    session_.dropEdit();
    controls_.show(session_.currentRow());
    emit ControlsStateChanged(false);
}

// --- Selecting a row from the results list ----------------------------------------

void TableConnection::LoadSelectedRow() {
    // A save or delete that changes the list's selection itself sets the form itself.
    if (!BoundListBoxControl || session_.writing()) return;
    if (!unsavedChanges()) {
        LoadSelectedRowContinue();
        return;
    }
    if (BoundListBoxControl->SelectedRowIndex() == RowWithPrimaryKey()) return;
    ConfirmUnsavedChanges(&TableConnection::LoadSelectedRowContinue, &TableConnection::LoadSelectedRowCancel);
}

void TableConnection::LoadSelectedRowContinue() {
    // Leaving the row ends its edit, whatever is selected instead.
    if (session_.editingRow()) session_.dropEdit();
    if (BoundListBoxControl->SelectedRowCount() != 1) {
        NoRowSelected();
        return;
    }
    try {
        const QVariant key = BoundListBoxControl->RowTagAt(BoundListBoxControl->SelectedRowIndex());
        std::unique_ptr<RowSet> row = schema_.selectByKey(key);
        if (row->AfterLastRow()) return dropVanishedRow(key);
        if (LoadingRow && !LoadingRow(row.get())) {
            // A refused row is not shown, and no other row stands in for it: the form is cleared.
            NoRowSelected();
            return;
        }
        session_.show(std::move(row), key);
        LoadRow();
    } catch (const DatabaseException& e) {
        ShowError(e.Message());
    }
}

void TableConnection::LoadSelectedRowCancel() {
    const int row = RowWithPrimaryKey();
    BoundListBoxControl->setSelectedRowIndex(row);
}

void TableConnection::dropVanishedRow(QVariant key) { ShowError(forgetVanishedRow(std::move(key))); }

QString TableConnection::forgetVanishedRow(QVariant key) {
    // Another program deleted the row while it was listed: there is nothing left to show or store.
    if (session_.editingRow()) session_.dropEdit();
    NoRowSelected();
    removeListRow(key);
    return kRecordGone;
}

// --- What arrives on its own --------------------------------------------------------

TableConnection::Admission TableConnection::admit(Arrival arrival) {
    switch (arrival) {
    case Arrival::ListRows:
        // Rows that come during an edit or a new row, while a question or message waits for the user,
        // or as a write begins (which lists the rows read so far, then pauses the fill) select and
        // load nothing: the form stays with what the user does and is asked about.
        return session_.editingRow() || ui::waitingForAnswer() || session_.writing() ? Admission::Drop
                                                                                      : Admission::Act;
    case Arrival::HeldSearch:
        // A write, or a question or message waiting for the user, ends first.
        if (IsDatabaseWorkRunning() || ui::waitingForAnswer()) return Admission::Wait;
        // The edit it was held for is still open with its changes: the user is asked first. Left
        // another way meanwhile, the search runs once, as typed.
        return session_.editNumber() == heldForEdit_ && changesTyped() ? Admission::Ask : Admission::Act;
    case Arrival::Opening:
        // Its search would read through the database while a write's work uses it.
        return IsDatabaseWorkRunning() ? Admission::Wait : Admission::Act;
    }
    return Admission::Drop;
}

void TableConnection::ListRowsArrived() {
    if (!BoundListBoxControl || admit(Arrival::ListRows) != Admission::Act) return;
    // The first row is selected, which has it shown; selected already, it is shown again.
    if (BoundListBoxControl->SelectedRowCount() == 1 && BoundListBoxControl->SelectedRowIndex() == 0)
        LoadSelectedRow();
    else
        BoundListBoxControl->setSelectedRowIndex(0);
}

void TableConnection::SearchTextChanged(SearchControl& field) {
    if (!changesTyped()) {
        // A search held before is this one now.
        heldSearch_->stop();
        field.Search();
        return;
    }
    heldSearchField_ = GuardedRef<SearchControl>(&field, field.searchObject());
    heldForEdit_ = session_.editNumber();
    // A question asked at the first letter would take the letters typed after it: the question
    // waits until the typing has paused, and each letter makes it wait again.
    heldSearch_->start(QGuiApplication::styleHints()->keyboardInputInterval());
}

void TableConnection::searchAfterTyping() {
    if (!heldSearchField_) return;
    switch (admit(Arrival::HeldSearch)) {
    case Admission::Wait:
        heldSearch_->start();
        return;
    case Admission::Drop:
        return;
    case Admission::Ask:
        // Continue drops the edit, Cancel keeps it; the list shows what the text finds either way,
        // and its rows select nothing while the edit goes on.
        if (continueDespiteUnsavedChanges()) UndoRowChanges();
        break;
    case Admission::Act:
        break;
    }
    heldSearchField_->Search();
}

}  // namespace FormBind
