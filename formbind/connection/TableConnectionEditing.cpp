// The editing life cycle of a table connection: new, edit, save, undo and
// delete with their questions, and selecting a row from the results list.
#include "formbind/connection/TableConnection.h"

#include "formbind/ErrorRule.h"
#include "platform/Exceptions.h"
#include "platform/ui/FocusReturn.h"
#include "platform/ui/UiServices.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QStyleHints>

namespace FormBind {

// --- Questions -----------------------------------------------------------------

ui::Answer TableConnection::ask(const ui::Question& question) {
    const auto asking = session_.askingQuestion();
    ui::services().beep();
    return ui::services().ask(question);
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
    // A save or delete under way ends first, and so does a question waiting for its answer.
    if (IsDatabaseWorkRunning() || session_.asking()) return false;
    return !unsavedChanges() || continueDespiteUnsavedChanges();
}

void TableConnection::ConfirmDeleteRow(QWidget* window) {
    // Nothing is shown: there is nothing to delete.
    if (!session_.currentRow() && !session_.newRow()) return;
    const ui::Answer answer = ask({DeleteConfirmTitle, DeleteConfirmMessage, DeleteConfirmExplanation,
                                   DeleteConfirmContinue, ConfirmCancel, /*actionIsDefault=*/false});
    if (answer != ui::Answer::Action && DeleteConfirmContinue.compare(ConfirmCancel, Qt::CaseInsensitive) != 0) return;
    RemoveSelectedRow();
    if (window) window->close();
}

// --- New, edit, undo, delete -----------------------------------------------------

void TableConnection::NewRow() {
    if (unsavedChanges())
        ConfirmUnsavedChanges(&TableConnection::NewRowContinue, nullptr);
    else
        NewRowContinue();
}

void TableConnection::NewRowContinue() {
    if (session_.editingRow()) session_.endEditInProgress();
    // The list highlights no reading while the form holds one that is not stored yet; a click on
    // any row then shows that row.
    if (BoundListBoxControl) BoundListBoxControl->setSelectedRowIndex(-1);
    const auto filling = session_.fillingControls();
    session_.beginNewRow();
    controls_.show(nullptr, true);
    controls_.SetFocusToFirstControl();
    buttons_.SetButtonEnabledState(CommandButtons::New, false);
    buttons_.SetButtonEnabledState(CommandButtons::Edit, true);
    buttons_.SetEditButtonCaption(EditButtonDoneCaption);
    buttons_.SetButtonEnabledState(CommandButtons::Delete, false);
    buttons_.SetButtonEnabledState(CommandButtons::Undo, true);
    emit ControlsStateChanged(true);
}

void TableConnection::EditRow() {
    if (session_.editingRow()) {
        const auto writing = session_.writingRow();
        // The save turns each control off while it reads it, which passes the focus on along the
        // tab chain: the keys go back where the user was, or to the list when that control stays
        // off, before anything is told.
        QWidget* list = BoundListBoxControl ? qobject_cast<QWidget*>(BoundListBoxControl->listObject()) : nullptr;
        Telling told;
        {
            const FocusReturn keys(ParentWindow(), list);
            const auto filling = session_.fillingControls();
            // The buttons say how the save ended before anything is told, also when it threw.
            const auto settle = qScopeGuard([this] {
                if (session_.editingRow()) {
                    // Nothing was saved: the form is still being edited, and every button says so.
                    buttons_.SetButtonEnabledState(CommandButtons::New, false);
                    buttons_.SetButtonEnabledState(CommandButtons::Undo, true);
                    buttons_.SetButtonEnabledState(CommandButtons::Edit, true);
                } else {
                    buttons_.SetEditButtonCaption(EditButtonEditCaption);
                    buttons_.showEditIcon();
                    buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
                    buttons_.SetButtonEnabledState(CommandButtons::New, true);
                }
                emit ControlsStateChanged(true);
            });
            told = SaveRow();
        }
        if (told) told();
        return;
    }
    // With no row shown there is nothing to edit.
    if (!session_.currentRow()) return;
    const auto filling = session_.fillingControls();
    startEdit();
}

void TableConnection::startEdit() {
    session_.beginEdit();
    try {
        // No transaction yet: the save opens its own, after checking the row is still stored as shown.
        session_.currentRow()->EditRow();
        bindParentWindow();
        controls_.setEditable(true);
        buttons_.SetEditButtonCaption(EditButtonDoneCaption);
        buttons_.showDoneIcon();
        controls_.SetFocusToFirstControl();
        emit ControlsStateChanged(true);
    } catch (const DatabaseException&) {
        reportError(4, QStringLiteral("The row cannot be edited due to an error."));
        // A failed start goes back to browsing.
        session_.endEdit();
        controls_.setEditable(false);
        buttons_.SetEditButtonCaption(EditButtonEditCaption);
        buttons_.showEditIcon();
        emit ControlsStateChanged(false);
    }
}

void TableConnection::UndoRowChanges() {
    try {
        if (!session_.currentRow()) {
            NoRowSelected();
            if (BoundListBoxControl) BoundListBoxControl->setSelectedRowIndex(-1);
        } else {
            const QVariant key = schema_.keyOf(*session_.currentRow());
            std::unique_ptr<RowSet> row = schema_.selectByKey(key);
            if (row->AfterLastRow()) {
                dropVanishedRow(key);
            } else {
                session_.setCurrentRow(std::move(row));
                LoadRow();
            }
        }
        session_.endEdit();
        buttons_.disableUndo();
        buttons_.SetButtonEnabledState(CommandButtons::New, true);
        if (buttons_.isBound(CommandButtons::Edit)) buttons_.SetEditButtonCaption(EditButtonEditCaption);
        session_.dropNewRow();
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: The row changes could not be undone. Message: ") + e.Message());
    }
}

void TableConnection::RemoveSelectedRow() {
    if (session_.newRow()) {
        // A row that was never stored is dropped, not deleted.
        session_.endEditInProgress();
        NoRowSelected();
        buttons_.SetButtonEnabledState(CommandButtons::New, true);
        return;
    }
    // Nothing shown, nothing to delete.
    if (!session_.currentRow()) return;
    bindParentWindow();
    const auto writing = session_.writingRow();
    const Telling told = deleteShownRow();
    if (told) told();
}

TableConnection::Telling TableConnection::deleteShownRow() {
    // A delete during an edit ends the edit: what was typed is not saved.
    if (session_.editingRow()) session_.endEditInProgress();
    const ListRowFeed::Pause pause(listRows_);
    const QVariant key = session_.primaryKeyValue();
    RowStore::Result result;
    try {
        result = databaseWork_.run(
            [store = schema_.rowStore(), key, shown = session_.shownRow()]() mutable { return store.remove(key, shown); });
    } catch (const DatabaseException& e) {
        QString text = QStringLiteral("Error: The selected row could not be removed. Table: ") + Table;
        // The user can do something about the file (put it back, wait for the other program, make
        // room or allow writing): so the text says what is wrong with it.
        if (dynamic_cast<const DatabaseFileFault*>(&e)) text += QStringLiteral(". ") + e.Message();
        return [this, text] { reportError(5, text); };
    }
    switch (result.outcome) {
    case RowStore::Outcome::Vanished: {
        const QString message = forgetVanishedRow(key);
        return [message] { ShowError(message); };
    }
    case RowStore::Outcome::ChangedMeanwhile:
        showStoredNow(std::move(result.storedNow));
        return [] {
            ShowError(QStringLiteral("Error: Another program changed this record since it was shown; it was not "
                                     "deleted. The record is shown as it is stored now."));
        };
    case RowStore::Outcome::NotOneRow:
        return [] { ShowError(kNotOneRow); };
    case RowStore::Outcome::Written:
        break;
    }
    const int listRow = RowWithPrimaryKey();
    if (listRow >= 0) BoundListBoxControl->RemoveRowAt(listRow);
    NoRowSelected();
    return {};
}

void TableConnection::Close() {
    // A close tried while a save or delete waits is refused by its window; the edit stays for the save.
    if (IsDatabaseWorkRunning()) return;
    if (session_.editingRow()) UndoRowChanges();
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

bool TableConnection::unsavedChanges() {
    // A pending new row counts too: what was typed into it is lost as well.
    return session_.editingRow() && session_.checksRowChanges() && CurrentRowChanged();
}

void TableConnection::LoadSelectedRowContinue() {
    if (BoundListBoxControl->SelectedRowCount() != 1) {
        // Leaving the row ends its edit too, as choosing another row does.
        if (session_.editingRow()) session_.endEditInProgress();
        NoRowSelected();
        return;
    }
    try {
        if (session_.editingRow()) session_.endEditInProgress();
        const QVariant key = BoundListBoxControl->RowTagAt(BoundListBoxControl->SelectedRowIndex());
        std::unique_ptr<RowSet> row = schema_.selectByKey(key);
        if (row->AfterLastRow()) {
            dropVanishedRow(key);
            return;
        }
        if (LoadingRow && !LoadingRow(row.get())) {
            // A refused row is not shown, and no other row stands in for it: the form is cleared.
            session_.setPrimaryKeyValue(QVariant());
            session_.dropNewRow();
            NoRowSelected();
            return;
        }
        session_.setPrimaryKeyValue(key);
        session_.setCurrentRow(std::move(row));
        session_.dropNewRow();
        LoadRow();
        buttons_.SetButtonEnabledState(CommandButtons::Delete, true);
        buttons_.SetButtonEnabledState(CommandButtons::Edit, true);
        buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
    } catch (const DatabaseException& e) {
        ShowError(e.Message());
    }
}

void TableConnection::dropVanishedRow(QVariant key) { ShowError(forgetVanishedRow(std::move(key))); }

QString TableConnection::forgetVanishedRow(QVariant key) {
    // Another program deleted the row while it was listed: there is nothing left to show or store.
    session_.setPrimaryKeyValue(QVariant());
    session_.dropNewRow();
    NoRowSelected();
    removeListRow(key);
    return kRecordGone;
}

// --- Searching while the form holds unsaved changes --------------------------------

void TableConnection::SearchTextChanged(SearchControl& field) {
    if (!unsavedChanges()) {
        heldSearch_->stop();
        field.Search();
        return;
    }
    heldSearchField_ = GuardedRef<SearchControl>(&field, field.searchObject());
    // A question asked at the first letter would take the letters typed after it: the question
    // waits until the typing has paused, and each letter makes it wait again.
    heldSearch_->start(QGuiApplication::styleHints()->keyboardInputInterval());
}

void TableConnection::searchAfterTyping() {
    if (!heldSearchField_) return;
    // A save or delete, or another question, ends first.
    if (IsDatabaseWorkRunning() || session_.asking()) return heldSearch_->start();
    if (unsavedChanges()) {
        if (!continueDespiteUnsavedChanges()) return;
        UndoRowChanges();
    }
    heldSearchField_->Search();
}

void TableConnection::LoadSelectedRowCancel() {
    const int row = RowWithPrimaryKey();
    BoundListBoxControl->setSelectedRowIndex(row);
}

}  // namespace FormBind
