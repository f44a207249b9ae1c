// Showing a row, clearing the form, saving a row and checking it for changes: the
// steps that lead the entry controls, the edit session and the buttons together.
#include "formbind/connection/TableConnection.h"

#include "formbind/ErrorRule.h"
#include "formbind/connection/RowKey.h"
#include "platform/Exceptions.h"

namespace FormBind {

// --- Showing a row ---------------------------------------------------------------

namespace {

// Names as a sentence lists them: "a", "a and b", "a, b and c".
QString inWords(const QStringList& names) {
    if (names.size() < 2) return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.constLast();
}

}  // namespace

void TableConnection::showLook(std::optional<bool> rowChanged) {
    const bool editing = session_.state() == EditSession::State::Editing;
    const FormLook look = FormLook::of({
        .state = session_.state(),
        .writing = session_.writing(),
        .rowsReadOnly = session_.rowsReadOnly(),
        .rowChanged = editing && rowChanged.value_or(controls_.differFrom(session_, EntryControls::Telling::Quietly)),
    });
    buttons_.show(look, EditButtonEditCaption, EditButtonDoneCaption);
    controls_.setLook(look.controls);
}

void TableConnection::LoadRow() {
    bindParentWindow();
    controls_.show(session_.currentRow());
    emit ControlsStateChanged(false);
    valuesShownOtherwise()();
}

TableConnection::Telling TableConnection::valuesShownOtherwise() {
    RowSet* row = session_.currentRow();
    return [this, unshown = controls_.unshownValues(row), notUtf8 = controls_.notUtf8Texts(row)] {
        tellUnshownValues(unshown);
        tellNotUtf8Texts(notUtf8);
    };
}

bool TableConnection::firstTellingOf(const QString& what) {
    // Once a reading: each keystroke of a search may show the same reading again.
    const QString told = RowKey::text(session_.primaryKeyValue()) + QLatin1Char('\n') + what;
    if (toldOfShownRows_.contains(told)) return false;
    toldOfShownRows_.insert(told);
    return true;
}

void TableConnection::tellUnshownValues(const QVector<EntryControls::UnshownValue>& unshown) {
    if (unshown.isEmpty()) return;
    QStringList values;
    for (const EntryControls::UnshownValue& value : unshown)
        values << value.column + QStringLiteral(" \"") + value.storedText + QLatin1Char('"');
    if (!firstTellingOf(values.join(QLatin1Char('\n')))) return;
    ShowError(unshown.size() == 1
                  ? QStringLiteral("This record holds a value that cannot be shown: %1. It is kept as stored unless "
                                   "you set a new one.")
                        .arg(values.constFirst())
                  : QStringLiteral("This record holds values that cannot be shown: %1. They are kept as stored unless "
                                   "you set new ones.")
                        .arg(values.join(QStringLiteral(", "))));
}

void TableConnection::tellNotUtf8Texts(const QStringList& columns) {
    if (columns.isEmpty() || !firstTellingOf(QStringLiteral("not UTF-8: ") + columns.join(QLatin1Char('\n')))) return;
    // The replacement character a control shows in place of such bytes, and a save of its text writes.
    const QString shown = QStringLiteral("\"\uFFFD\"");
    if (columns.size() == 1) {
        ShowError(QStringLiteral("This record's %1 holds bytes that are not text, shown as %2. They are kept as stored "
                                 "unless you change the %1; saving a change to it stores %2 in their place.")
                      .arg(columns.constFirst(), shown));
        return;
    }
    const QString names = inWords(columns);
    ShowError(QStringLiteral("This record's %1 hold bytes that are not text, shown as %2. They are kept as stored "
                             "unless you change these texts; saving a change to one stores %2 in place of its bytes.")
                  .arg(names, shown));
}

void TableConnection::showStoredNow(std::unique_ptr<RowSet> row, const QVariant& key) {
    session_.show(std::move(row), key);
    LoadRow();
    refreshListRow(key, *session_.currentRow());
}

TableConnection::Telling TableConnection::editStoredNow(std::unique_ptr<RowSet> row) {
    const QStringList changed = session_.shownRow().columnsChangedIn(*row);
    const QStringList setToo = controls_.takeStoredNow(*row, changed);
    session_.editAgainst(std::move(row));
    refreshListRow(session_.primaryKeyValue(), *session_.currentRow());
    QString text = QStringLiteral("Error: Another program changed this record's %1 since it was shown, so your changes were "
                                  "not saved yet. The form shows what is stored now where you changed nothing, and "
                                  "keeps what you changed; Done saves your changes.")
                       .arg(inWords(changed));
    if (!setToo.isEmpty())
        text += QStringLiteral(" You changed its %1 too: Done stores your %2 over the stored %3.")
                    .arg(inWords(setToo), setToo.size() == 1 ? QStringLiteral("value") : QStringLiteral("values"),
                         setToo.size() == 1 ? QStringLiteral("one") : QStringLiteral("ones"));
    // The values the form took from the row are told of as when a row is shown, before the user types
    // over one unknowingly.
    return [text, told = valuesShownOtherwise()] {
        ShowError(text);
        told();
    };
}

void TableConnection::NoRowSelected() {
    session_.showNothing();
    controls_.show(nullptr);
    emit ControlsStateChanged(false);
}

// --- Saving a row ----------------------------------------------------------------

namespace {

TableConnection::Telling tellError(const QString& text) {
    return [text] { ShowError(text); };
}

}  // namespace

const QString TableConnection::kRecordGone =
    QStringLiteral("Error: The selected record no longer exists; another program may have deleted it.");

const QString TableConnection::kNotOneRow = QStringLiteral(
    "Error: Another record has the same key as this one, so this one cannot be told apart from it; nothing was "
    "changed.");

TableConnection::Telling TableConnection::SaveRow() {
    const bool isNew = session_.state() == EditSession::State::NewRow;
    bindParentWindow();
    if (!controls_.mandatoryValuesPresent()) return {};
    if (!controls_.valuesStorable()) return {};
    // Each Done works out afresh what to write, from the controls against the row as it was shown:
    // nothing an attempt before this one copied into the row stays, to be written or read as shown.
    if (isNew)
        *session_.newRow() = DatabaseRow();
    else
        session_.currentRow()->DiscardEdits();
    controls_.writeInto(isNew ? static_cast<ColumnValues&>(*session_.newRow()) : *session_.currentRow(),
                        /*onlySetValues=*/!isNew);

    if (SavingRow && !SavingRow(session_.currentRow())) {
        // A refused new row stays to be stored or undone; a refused edit stores nothing, and the
        // row is shown as stored.
        if (!isNew) UndoRowChanges();
        return {};
    }
    return isNew ? insertNewRow() : updateShownRow();
}

TableConnection::Telling TableConnection::insertNewRow() {
    RowStore store = schema_.rowStore();
    DatabaseRow& row = *session_.newRow();
    const ListRowFeed::Pause pause(listRows_);
    std::optional<QVariant> key;
    try {
        key = databaseWork_.run([store, &row]() mutable { return store.insert(row); });
    } catch (const CommitOutcomeUnknown& e) {
        // Its key went with the connection, so nothing can show what was stored: the form keeps the
        // record, for the user to look before storing it again.
        return tellError(QStringLiteral("Error: ") + e.Message() +
                         QStringLiteral(" The form keeps the record; refresh the list to see whether it was stored "
                                        "before pressing Done again."));
    } catch (const DatabaseException& e) {
        return tellError(QStringLiteral("Error: ") + e.Message());
    }
    if (!key) {
        session_.endSave(nullptr, {});
        return tellError(forgetUnreadRow(QStringLiteral("The database does not tell its key."), QVariant()));
    }
    return endSavedEdit(store, *key, Wrote::NewRow);
}

TableConnection::Telling TableConnection::updateShownRow() {
    RowStore store = schema_.rowStore();
    const QVariant key = session_.primaryKeyValue();
    const RowSet::Edits edits = session_.currentRow()->PendingEdits();
    const ListRowFeed::Pause pause(listRows_);
    // Everything as shown: there is nothing to write, and the edit ends showing the row as stored now.
    if (edits.columns.isEmpty()) return endSavedEdit(store, key, Wrote::Nothing);
    RowStore::Result result;
    try {
        result = databaseWork_.run([store, key, shown = session_.shownRow(), edits]() mutable {
            return store.update(key, shown, edits);
        });
    } catch (const CommitOutcomeUnknown& e) {
        return showAfterUnknownCommit(store, key, e.Message());
    } catch (const DatabaseException& e) {
        return tellError(QStringLiteral("Error: ") + e.Message());
    }
    switch (result.outcome) {
    case RowStore::Outcome::Vanished:
        return keepEditAsNewRow(key);
    case RowStore::Outcome::ChangedMeanwhile:
        // Nothing was written over what another program stored, and nothing the user typed is lost.
        return editStoredNow(std::move(result.storedNow));
    case RowStore::Outcome::NotOneRow:
        // Nothing was written, and another Done could write nothing either: the edit is over, and the
        // row is shown as it was.
        leaveEdit();
        return tellError(kNotOneRow);
    case RowStore::Outcome::NotWritten:
        // The row is still stored as shown, and listed: the edit goes on as typed, for the user to
        // try again or undo.
        return tellError(QStringLiteral(
            "Error: The database did not change this record, so your changes were not saved; a rule, trigger or "
            "security policy of the table may keep it as it is. The form keeps your changes: Done tries again, "
            "Undo drops them."));
    case RowStore::Outcome::Written:
        break;
    }
    return endSavedEdit(store, result.keyNow, Wrote::ShownRow);
}

TableConnection::Telling TableConnection::showAfterUnknownCommit(RowStore& store, const QVariant& key,
                                                                 const QString& lost) {
    std::unique_ptr<RowSet> stored;
    try {
        stored = databaseWork_.run([store, key]() mutable { return store.select(key); });
    } catch (const DatabaseException&) {
        // The server cannot be asked yet: the message says the outcome is not known.
    }
    if (!stored || stored->AfterLastRow())
        return tellError(QStringLiteral("Error: ") + lost +
                         QStringLiteral(" The form keeps your changes; Undo shows the record as it is stored."));
    session_.dropEdit();
    showStoredNow(std::move(stored), key);
    return tellError(QStringLiteral("Error: ") + lost + QStringLiteral(" The form shows the record as it is stored now."));
}

TableConnection::Telling TableConnection::endSavedEdit(RowStore& store, const QVariant& key, Wrote wrote) {
    // The key the list names the row by, if it lists it: a new row it does not.
    const QVariant listedKey = wrote == Wrote::NewRow ? QVariant() : session_.primaryKeyValue();
    std::unique_ptr<RowSet> saved;
    try {
        saved = databaseWork_.run([store, key]() mutable { return store.select(key); });
    } catch (const DatabaseException& e) {
        // The database holds the row now: the edit is over, whatever fails from here on, so that no
        // second Done can store it again.
        session_.endSave(nullptr, {});
        return tellError(forgetUnreadRow(e.Message(), listedKey));
    }
    if (saved->AfterLastRow()) {
        session_.endSave(nullptr, {});
        // Nothing was written, and another program deleted the row meanwhile: there is nothing left
        // to show. The list names it by the key it was shown with.
        if (wrote == Wrote::Nothing) return tellError(forgetVanishedRow(listedKey));
        // Stored all the same: a trigger may have moved its key where the database does not tell the
        // key it stored (an AFTER trigger, or an update on MariaDB), or another program moved it.
        return tellError(forgetUnreadRow(
            QStringLiteral(
                "No record has its key now: a trigger or another program may have changed its key, or deleted it."),
            listedKey));
    }
    // The key as stored names the row from now on: the one the insert gave, or an edited key column's.
    const QVariant savedKey = schema_.keyOf(*saved);
    session_.endSave(std::move(saved), savedKey);
    refreshListRow(listedKey, *session_.currentRow());
    // The controls show the row as read back: the database may store a value otherwise than typed
    // (a number rounded to its column's scale), and another program may have changed the row when
    // nothing was written. The next edit starts from what is stored.
    LoadRow();
    return {};
}

QString TableConnection::forgetUnreadRow(const QString& why, const QVariant& listedKey) {
    controls_.show(nullptr);
    if (BoundListBoxControl) BoundListBoxControl->setSelectedRowIndex(-1);
    // The list row shows the values the row had before the save, under a key that may name no row
    // now: a click would tell a row just saved as deleted. Refreshing the list shows the row as stored.
    if (listedKey.isValid()) removeListRow(listedKey);
    // The cause last: it is a sentence of its own, a data file's fault naming the file.
    return QStringLiteral("The record was saved, but it could not be read back to be shown; refreshing the list "
                          "shows it. ") +
           why;
}

TableConnection::Telling TableConnection::keepEditAsNewRow(const QVariant& key) {
    // Nothing typed is lost and nothing is stored unasked: every value the form shows stays, typed or
    // not, and what the database counts (a key) it gives the new record afresh.
    session_.dropEdit();
    session_.beginNewRow();
    removeListRow(key);
    return tellError(kRecordGone + QStringLiteral(" Your changes were not saved. The form keeps them as a new record: "
                                                  "Done stores it, Undo drops it."));
}

void TableConnection::removeListRow(const QVariant& key) {
    if (!BoundListBoxControl) return;
    const int listRow = BoundListBoxControl->RowWithTag(key);
    if (listRow >= 0) BoundListBoxControl->RemoveRowAt(listRow);
}

void TableConnection::refreshListRow(const QVariant& listedKey, RowSet& row) {
    if (!BoundListBoxControl || !listedKey.isValid()) return;
    const int listRow = BoundListBoxControl->RowWithTag(listedKey);
    // A row the list does not show (added after the list was filled) has no cells to rewrite.
    if (listRow < 0) return;
    const QVariant key = schema_.keyOf(row);
    if (key != listedKey) BoundListBoxControl->setRowTagAt(listRow, key);
    // A cell of the column the list is sorted by moves its row to its place: each cell finds the
    // row by its key.
    for (int column = 0; column < BoundListBoxControl->ColumnCount(); ++column) {
        const QString tag = BoundListBoxControl->ColumnTagAt(column).toString();
        if (!tag.isEmpty())
            BoundListBoxControl->setCellTextAt(BoundListBoxControl->RowWithTag(key), column,
                                               BoundListBoxControl->ColumnValue(tag, row));
    }
}

// --- Change detection --------------------------------------------------------------

void TableConnection::CheckForRowChange() {
    // Only while a stored row is edited is a control's change one of the row.
    if (session_.state() != EditSession::State::Editing) return;
    showLook(CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged() {
    if (session_.newRow()) return true;
    if (controls_.differFrom(session_)) return true;
    // The owner hears of every check that finds the controls as the row was shown.
    emit ControlsStateChanged(false);
    return false;
}

}  // namespace FormBind
