// Showing a row, clearing the form, saving a row and checking it for changes: the
// steps that lead the entry controls, the edit session and the buttons together.
#include "formbind/connection/TableConnection.h"

#include "formbind/ErrorRule.h"
#include "platform/Exceptions.h"

namespace FormBind {

// --- Showing a row ---------------------------------------------------------------

void TableConnection::LoadRow() {
    AllowCheckForRowChange = false;
    bindParentWindow();
    const QVector<EntryControls::UnshownValue> unshown = controls_.show(session_.currentRow(), false);
    buttons_.SetEditButtonCaption(EditButtonEditCaption);
    emit ControlsStateChanged(false);
    AllowCheckForRowChange = true;
    tellUnshownValues(unshown);
}

void TableConnection::tellUnshownValues(const QVector<EntryControls::UnshownValue>& unshown) {
    if (unshown.isEmpty()) return;
    QStringList values;
    for (const EntryControls::UnshownValue& value : unshown)
        values << value.column + QStringLiteral(" \"") + value.storedText + QLatin1Char('"');
    // Once a reading: each keystroke of a search may show the same reading again.
    const QString told = session_.primaryKeyValue().toString() + QLatin1Char('\n') + values.join(QLatin1Char('\n'));
    if (toldUnshownValues_.contains(told)) return;
    toldUnshownValues_.insert(told);
    ShowError(unshown.size() == 1
                  ? QStringLiteral("This record holds a value that cannot be shown: %1. It is kept as stored unless "
                                   "you set a new one.")
                        .arg(values.constFirst())
                  : QStringLiteral("This record holds values that cannot be shown: %1. They are kept as stored unless "
                                   "you set new ones.")
                        .arg(values.join(QStringLiteral(", "))));
}

void TableConnection::showStoredNow(std::unique_ptr<RowSet> row) {
    session_.setCurrentRow(std::move(row));
    LoadRow();
    refreshListRow(*session_.currentRow());
    buttons_.SetButtonEnabledState(CommandButtons::New, true);
    buttons_.SetButtonEnabledState(CommandButtons::Edit, true);
    buttons_.SetButtonEnabledState(CommandButtons::Delete, true);
    buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
}

void TableConnection::NoRowSelected() {
    AllowCheckForRowChange = false;
    controls_.clear();
    emit ControlsStateChanged(false);
    session_.setCurrentRow(nullptr);
    buttons_.SetButtonEnabledState(CommandButtons::Edit, false);
    buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
    buttons_.SetButtonEnabledState(CommandButtons::Delete, false);
}

// --- Saving a row ----------------------------------------------------------------

void TableConnection::SaveRow() {
    const bool isNew = bool(session_.newRow());
    if (!isNew && !session_.currentRow()) return;
    bindParentWindow();
    if (!controls_.mandatoryValuesPresent()) return;
    if (!controls_.valuesStorable()) return;
    controls_.writeInto(isNew ? static_cast<ColumnValues&>(*session_.newRow()) : *session_.currentRow(), schema_);

    if (SavingRow && !SavingRow(session_.currentRow())) {
        // A refused new row is kept as after a failed insert: its values stay editable for another Done or Undo.
        if (isNew) {
            returnToEditingAfterFailure();
            return;
        }
        // A refused edit stores nothing: the stored row is shown again.
        session_.setCurrentRow(schema_.selectByKey(session_.primaryKeyValue()));
        LoadRow();
        session_.endEdit();
        return;
    }

    // Set once the database took the row, or refused it for what another program did: the edit is over then.
    bool stored = false;
    QString refused;
    const ListRowFeed::Pause pause(listRows_);
    try {
        RowStore store = schema_.rowStore();
        if (isNew) {
            DatabaseRow& row = *session_.newRow();
            auto [key, saved] = databaseWork_.run([store, &row]() mutable {
                const qint64 key = store.insert(row);
                return std::pair(key, store.select(key));
            });
            stored = true;
            session_.setPrimaryKeyValue(key);
            session_.dropNewRow();
            session_.setCurrentRow(std::move(saved));
        } else {
            const QVariant key = session_.primaryKeyValue();
            RowStore::Result result = databaseWork_.run(
                [store, key, shown = session_.shownRow(), edits = session_.currentRow()->PendingEdits()]() mutable {
                    return store.update(key, shown, edits);
                });
            stored = true;
            refused = showSavedRow(key, std::move(result));
        }
        buttons_.SetEditButtonCaption(EditButtonEditCaption);
        buttons_.showEditIcon();
        buttons_.SetButtonEnabledState(CommandButtons::Undo, false);
    } catch (const DatabaseException& e) {
        ShowError(QStringLiteral("Error: ") + e.Message());
        if (!stored) {
            returnToEditingAfterFailure();
            return;
        }
    }
    session_.endEdit();
    ShowError(refused);
}

QString TableConnection::showSavedRow(const QVariant& key, RowStore::Result result) {
    switch (result.outcome) {
    case RowStore::Outcome::Vanished:
        dropVanishedRow(key);
        return {};
    case RowStore::Outcome::ChangedMeanwhile:
        showStoredNow(std::move(result.storedNow));
        return QStringLiteral("Error: Another program changed this record since it was shown; your changes were not "
                              "saved. The record is shown as it is stored now.");
    case RowStore::Outcome::Written:
        break;
    }
    session_.setCurrentRow(std::move(result.storedNow));
    // Deleted by another program right after the save: there is nothing left to show.
    if (session_.currentRow()->AfterLastRow()) {
        dropVanishedRow(key);
        return {};
    }
    refreshListRow(*session_.currentRow());
    return {};
}

void TableConnection::refreshListRow(RowSet& row) {
    if (!BoundListBoxControl) return;
    const int listRow = RowWithPrimaryKey();
    // A row the list does not show (added after the list was filled) has no cells to rewrite.
    if (listRow < 0) return;
    for (int column = 0; column < BoundListBoxControl->ColumnCount(); ++column) {
        const QString tag = BoundListBoxControl->ColumnTagAt(column).toString();
        if (!tag.isEmpty()) BoundListBoxControl->setCellTextAt(listRow, column, BoundListBoxControl->ColumnValue(tag, row));
    }
}

void TableConnection::returnToEditingAfterFailure() {
    // Nothing was stored: the user's values stay editable for another try.
    controls_.setEditable(true);
}

// --- Change detection --------------------------------------------------------------

void TableConnection::CheckForRowChange() {
    if (!AllowCheckForRowChange) return;
    if (!buttons_.isBound(CommandButtons::Undo)) return;
    if (session_.newRow()) return;
    buttons_.SetButtonEnabledState(CommandButtons::Undo, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged() {
    if (session_.newRow()) return true;
    if (controls_.differFrom(session_)) return true;
    emit ControlsStateChanged(false);
    return false;
}

}  // namespace FormBind
