// Row navigation: stepping through a row set the owner hands over, showing
// each row in the bound controls.
#include "formbind/connection/TableConnection.h"


#include <algorithm>

namespace FormBind {

void TableConnection::setQueryRows(RowSet* rows) {
    Rows.clear();
    // Only the keys are kept: each move selects its row afresh, so a forward cursor serves.
    if (rows) {
        const QString key = PrimaryKeyColumn();
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) Rows << rows->Column(key).Value();
    }
    LastRowIndex = std::max(int(Rows.size()) - 1, 0);
    CurrentRowIndex = 0;
    if (Rows.isEmpty()) {
        // Nothing to navigate: no row is shown rather than the one shown before.
        if (EditingRow) endEditInProgress();
        PrimaryKeyValue = QVariant();
        NoRowSelected();
    } else {
        LoadCurrentRow();
    }
    SetMoveButtonStates();
}

void TableConnection::MoveToFirstRow() { moveTo(First); }
void TableConnection::MoveToPreviousRow() { moveTo(Previous); }
void TableConnection::MoveToNextRow() { moveTo(Next); }
void TableConnection::MoveToLastRow() { moveTo(Last); }

void TableConnection::moveTo(MoveLocations location) {
    MoveLocation = location;
    if (AllowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges(&TableConnection::MoveToRow, nullptr);
    else
        MoveToRow();
}

void TableConnection::MoveToRow() {
    // Without rows to move within there is nothing to show.
    if (!Rows.isEmpty()) {
        switch (MoveLocation) {
        case First:
            CurrentRowIndex = 0;
            LoadCurrentRow();
            break;
        case Previous:
            if (CurrentRowIndex != 0) {
                --CurrentRowIndex;
                LoadCurrentRow();
            }
            break;
        case Next:
            if (CurrentRowIndex != LastRowIndex) {
                ++CurrentRowIndex;
                LoadCurrentRow();
            }
            break;
        case Last:
            CurrentRowIndex = LastRowIndex;
            LoadCurrentRow();
            break;
        default:
            break;
        }
    }
    SetMoveButtonStates();
}

void TableConnection::LoadCurrentRow() {
    // Moving on ends an edit in progress, as choosing a row from the list does.
    if (EditingRow) endEditInProgress();
    const QVariant key = Rows[CurrentRowIndex];
    CurrentRow = schema_.selectByKey(key);
    if (CurrentRow->AfterLastRow()) {
        // The row was deleted since the row set was read.
        PrimaryKeyValue = QVariant();
        NoRowSelected();
        return;
    }
    PrimaryKeyValue = CurrentRow->Column(PrimaryKeyColumn()).Value();
    LoadRow();
    SetButtonEnabledState(DeleteButton, true);
    SetButtonEnabledState(EditButton, true);
}

void TableConnection::SetMoveButtonStates() {
    // An empty row set offers no move at all.
    const bool notFirst = !Rows.isEmpty() && CurrentRowIndex != 0;
    const bool notLast = !Rows.isEmpty() && CurrentRowIndex != LastRowIndex;
    SetButtonEnabledState(MoveToFirstRowButton, notFirst);
    SetButtonEnabledState(MoveToNextRowButton, notLast);
    SetButtonEnabledState(MoveToPreviousRowButton, notFirst);
    SetButtonEnabledState(MoveToLastRowButton, notLast);
    CommandControl* navigation = NavigationButton.get();
    if (!navigation) return;
    const std::pair<const char*, bool> segments[] = {
        {"First", notFirst}, {"Previous", notFirst}, {"Next", notLast}, {"Last", notLast}};
    for (const auto& [move, enabled] : segments) navigation->SetCommandEnabled(QString::fromLatin1(move), enabled);
}

void TableConnection::BindMoveToFirstRowButton(QWidget* button) { MoveToFirstRowButton = QPointer<QWidget>(button); }
void TableConnection::BindMoveToFirstRowButton(QAction* button) { MoveToFirstRowButton = QPointer<QAction>(button); }
void TableConnection::BindMoveToPreviousRowButton(QWidget* button) {
    MoveToPreviousRowButton = QPointer<QWidget>(button);
}
void TableConnection::BindMoveToPreviousRowButton(QAction* button) {
    MoveToPreviousRowButton = QPointer<QAction>(button);
}
void TableConnection::BindMoveToNextRowButton(QWidget* button) { MoveToNextRowButton = QPointer<QWidget>(button); }
void TableConnection::BindMoveToNextRowButton(QAction* button) { MoveToNextRowButton = QPointer<QAction>(button); }
void TableConnection::BindMoveToLastRowButton(QWidget* button) { MoveToLastRowButton = QPointer<QWidget>(button); }
void TableConnection::BindMoveToLastRowButton(QAction* button) { MoveToLastRowButton = QPointer<QAction>(button); }
void TableConnection::BindNavigationButton(CommandControl* button) { NavigationButton = CommandRef(button); }

}  // namespace FormBind
