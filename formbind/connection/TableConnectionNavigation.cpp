// Row navigation: stepping through a row set the owner hands over, showing
// each row in the bound controls.
#include "formbind/connection/TableConnection.h"


#include <algorithm>

namespace FormBind {

void TableConnection::setQueryRows(RowSet* rows) {
    Rows.clear();
    // Only the keys are kept: each move selects its row afresh, so a forward cursor serves.
    if (rows)
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) Rows << schema_.keyOf(*rows);
    LastRowIndex = std::max(int(Rows.size()) - 1, 0);
    CurrentRowIndex = 0;
    if (Rows.isEmpty()) {
        // Nothing to navigate: no row is shown rather than the one shown before.
        if (session_.editingRow()) session_.dropEdit();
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
    if (unsavedChanges())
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
    if (session_.editingRow()) session_.dropEdit();
    std::unique_ptr<RowSet> row = schema_.selectByKey(Rows[CurrentRowIndex]);
    if (row->AfterLastRow()) {
        // The row was deleted since the row set was read.
        NoRowSelected();
        return;
    }
    const QVariant key = schema_.keyOf(*row);
    session_.show(std::move(row), key);
    LoadRow();
}

void TableConnection::SetMoveButtonStates() {
    // An empty row set offers no move at all.
    const bool notFirst = !Rows.isEmpty() && CurrentRowIndex != 0;
    const bool notLast = !Rows.isEmpty() && CurrentRowIndex != LastRowIndex;
    buttons_.SetMoveButtonStates(notFirst, notLast);
}

void TableConnection::BindMoveToFirstRowButton(QWidget* button) {
    buttons_.bind(CommandButtons::MoveToFirstRow, button);
}
void TableConnection::BindMoveToFirstRowButton(QAction* button) {
    buttons_.bind(CommandButtons::MoveToFirstRow, button);
}
void TableConnection::BindMoveToPreviousRowButton(QWidget* button) {
    buttons_.bind(CommandButtons::MoveToPreviousRow, button);
}
void TableConnection::BindMoveToPreviousRowButton(QAction* button) {
    buttons_.bind(CommandButtons::MoveToPreviousRow, button);
}
void TableConnection::BindMoveToNextRowButton(QWidget* button) { buttons_.bind(CommandButtons::MoveToNextRow, button); }
void TableConnection::BindMoveToNextRowButton(QAction* button) { buttons_.bind(CommandButtons::MoveToNextRow, button); }
void TableConnection::BindMoveToLastRowButton(QWidget* button) { buttons_.bind(CommandButtons::MoveToLastRow, button); }
void TableConnection::BindMoveToLastRowButton(QAction* button) { buttons_.bind(CommandButtons::MoveToLastRow, button); }
void TableConnection::BindNavigationButton(CommandControl* button) { buttons_.BindNavigationButton(button); }

}  // namespace FormBind
