// New, edit, save, undo and delete with their questions, on SQLite, PostgreSQL
// and MariaDB; no path may lose, duplicate or silently alter a reading.
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/DataFileWriteLock.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QLocale>
#include <sqlite3.h>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// Runs each test once per engine kind. Members are built in declaration order: the database with
// its sample readings first, then the recording UI, and only then the window bound to that
// database.
class EditingLifeCycleTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    // A test starts only once the window has finished opening. If opening fails, the test stops
    // before any button is pressed.
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    // The form counts as editable only when the measure-type combo is enabled and the amount field
    // is writable. Checking two controls catches a state where only some of them were switched.
    bool formEditable() const { return window.cmbMeasureType->isEnabled() && !window.numAmount->isReadOnly(); }
    TableConnection& connection() { return *window.connection; }

    // The sample readings are the three stored rows the tests count on. storedCount() starts at 3,
    // so a new reading gets key 4.
    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

// Pressing New and then Done stores every typed field exactly, under the new key 4.
TEST_P(EditingLifeCycleTest, ANewReadingIsStoredExactlyAsTyped) {
    window.press("New");
    EXPECT_TRUE(formEditable());
    // The new reading has no key yet: nothing names the reading shown before.
    EXPECT_FALSE(connection().CurrentPrimaryKeyValue().isValid());
    // A new row starts with amount "0" and an empty comment.
    EXPECT_EQ(window.numAmount->text(), "0");
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_EQ(window.editCaption(), "Done");
    // During a new row, New and Delete are off and Undo is on. The Edit segment reads Done, and
    // pressing it saves.
    EXPECT_FALSE(window.segmentEnabled("New"));
    EXPECT_FALSE(window.segmentEnabled("Delete"));
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    EXPECT_TRUE(window.segmentEnabled("Edit"));

    window.fillNewReading();
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    ASSERT_EQ(db.storedCount(), 4);
    EXPECT_EQ(db.stored(4, "datetime").toString(), "2026-02-01 09:10:11");
    EXPECT_DOUBLE_EQ(db.stored(4, "amount").toDouble(), 12.5);
    EXPECT_EQ(db.stored(4, "measuretype").toString(), "Steps");
    EXPECT_EQ(db.stored(4, "activity").toString(), "Walking");
    EXPECT_EQ(db.stored(4, "intensity").toString(), "Low");
    EXPECT_EQ(db.stored(4, "comment").toString(), "Evening walk");

    // The list shows the new reading only when it is filled again.
    EXPECT_EQ(window.list->RowCount(), 3);
    // After the save the form shows the stored reading by its key 4. It is out of editing, with no
    // transaction left open.
    EXPECT_EQ(connection().CurrentPrimaryKeyValue().toLongLong(), 4);
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_FALSE(formEditable());
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_TRUE(window.segmentEnabled("New"));
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    // The stored reading is shown: it can be edited and deleted.
    EXPECT_TRUE(window.segmentEnabled("Edit"));
    EXPECT_TRUE(window.segmentEnabled("Delete"));

    // Searching refills the list, and it then holds 3 + 1 = 4 rows.
    window.search->Search();
    EXPECT_EQ(window.list->RowCount(), 4);
}

// With the amount cleared, the mandatory check refuses the save. It gives one beep and one message
// naming the field, stores nothing, and leaves the edit open and editable.
TEST_P(EditingLifeCycleTest, AMissingMandatoryValueRefusesTheSaveWithOneBeep) {
    window.press("New");
    window.fillNewReading();
    window.numAmount->clear();
    // The count is reset so that only the beep from the refused save is counted.
    ui->beeps = 0;
    window.press("Edit");
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_EQ(ui->messages, QStringList{"To continue numAmount must have a value."});
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_TRUE(connection().IsEditingRow());
    EXPECT_TRUE(formEditable());
    EXPECT_EQ(window.editCaption(), "Done");

    // Once DisplayName is set, the message names the field by it instead of by the control's
    // object name.
    window.numAmount->DisplayName = "Amount";
    window.press("Edit");
    EXPECT_EQ(ui->messages.last(), "To continue Amount must have a value.");

    // With a value entered, the same edit saves, and the stored count goes from 3 to 4.
    window.numAmount->setText("3");
    window.press("Edit");
    EXPECT_EQ(db.storedCount(), 4);
}

// Undo is on only while the form differs from the reading as loaded. Typing a change turns it on,
// and typing the stored text back turns it off again.
TEST_P(EditingLifeCycleTest, UndoFollowsTheDifferenceAndASaveIsCommittedAndShownInTheList) {
    window.press("Edit");
    // The edit holds no transaction while the user types: its save opens one of its own.
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(window.editCaption(), "Done");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    window.txtComments->setText("Morning run!");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.txtComments->setText("Morning run");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    // A change to the amount counts as well. Done then stores amount 6 for key 1.
    window.numAmount->setText("6");
    EXPECT_TRUE(window.segmentEnabled("Undo"));

    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_DOUBLE_EQ(db.stored(1, "amount").toDouble(), 6);
    EXPECT_EQ(db.storedCount(), 3);
    // The first list row shows the new amount right after the save, with no search.
    EXPECT_EQ(window.listRows().first(), "2026-01-05 07:30:00 | 6 | Distance");
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
}

// Undo during an edit puts back the stored comment and leaves editing. Undo during a new row
// clears the form. With no selection (index -1), nothing is shown, so Edit is off.
TEST_P(EditingLifeCycleTest, UndoDiscardsAnEditAndANewRow) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    window.press("Undo");
    EXPECT_EQ(window.txtComments->text(), "Morning run");
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_FALSE(formEditable());
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");

    window.press("New");
    window.fillNewReading();
    window.press("Undo");
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_EQ(window.list->SelectedRowIndex(), -1);
    EXPECT_FALSE(connection().IsNewRowPending());
    EXPECT_TRUE(window.segmentEnabled("New"));
    EXPECT_FALSE(window.segmentEnabled("Edit"));
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_EQ(db.storedCount(), 3);
}

// Selecting another row during a changed edit asks once and beeps once. No answer is queued, and
// the test expects that to act as Cancel: the selection goes back to row 0 and the typed text
// stays.
TEST_P(EditingLifeCycleTest, UnsavedChangesAreAskedAboutAndCancelKeepsTheEdit) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    window.list->setSelectedRowIndex(1);
    ASSERT_EQ(ui->questions.size(), 1);
    const ui::Question& question = ui->questions.first();
    EXPECT_EQ(question.title, "Unsaved Changes");
    EXPECT_EQ(question.message, "You have unsaved changes.");
    EXPECT_EQ(question.explanation, "If you continue, your changes will not be saved.");
    EXPECT_EQ(question.actionCaption, "Continue");
    EXPECT_EQ(question.cancelCaption, "Cancel");
    EXPECT_FALSE(question.actionIsDefault);
    EXPECT_EQ(ui->beeps, 1);
    // Cancel puts the selection back on the edited reading, which is not asked about again.
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
    // Putting the selection back on the edited row does not raise a second question.
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(window.txtComments->text(), "Changed");
    EXPECT_TRUE(connection().IsEditingRow());

    // With Continue queued, the second selection goes through. Row 1 (amount 45) is shown, the
    // edit is dropped, and the stored comment of key 1 is untouched.
    ui->answers.enqueue(ui::Answer::Action);
    window.list->setSelectedRowIndex(1);
    EXPECT_EQ(ui->questions.size(), 2);
    EXPECT_EQ(window.numAmount->text(), "45");
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
}

// An unchanged edit is left without any question, and no transaction stays behind. A pending new
// row always counts as a change: selecting asks, Cancel keeps the selection at -1 with the row
// pending, and the row can still be saved.
TEST_P(EditingLifeCycleTest, SelectingAnotherRowAsksDuringANewRowButNotDuringAnUnchangedEdit) {
    window.press("Edit");
    window.list->setSelectedRowIndex(2);
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(window.numAmount->text(), "320");
    EXPECT_FALSE(connection().IsTransactionActive());

    window.press("New");
    window.list->setSelectedRowIndex(0);
    EXPECT_EQ(ui->questions.size(), 1);  // a pending new row always counts as a change
    EXPECT_EQ(window.list->SelectedRowIndex(), -1);
    EXPECT_TRUE(connection().IsNewRowPending());
    window.fillNewReading();
    window.press("Edit");
    EXPECT_EQ(db.storedCount(), 4);
}

// The list never highlights a reading other than the one the form shows.
TEST_P(EditingLifeCycleTest, ANewReadingIsHighlightedNowhereAndAClickShowsTheRowClicked) {
    // New clears the list highlight, and the saved reading stays unhighlighted even though the
    // form shows it.
    window.list->setSelectedRowIndex(1);
    window.press("New");
    EXPECT_EQ(window.list->SelectedRowIndex(), -1);
    window.fillNewReading();
    window.press("Edit");
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_EQ(window.txtComments->text(), "Evening walk");
    EXPECT_EQ(window.list->SelectedRowIndex(), -1);

    // The row highlighted before New is shown, and edited, when clicked.
    window.list->setSelectedRowIndex(1);
    // Clicking row 1 again, the one highlighted before New, shows its reading (amount 45, key 2).
    // Its edit is then saved to key 2 alone, while key 4 keeps its own comment.
    EXPECT_EQ(window.numAmount->text(), "45");
    window.press("Edit");
    window.txtComments->setText("Edited");
    window.press("Edit");
    EXPECT_EQ(db.stored(2, "comment").toString(), "Edited");
    EXPECT_EQ(db.stored(4, "comment").toString(), "Evening walk");
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// With no answer queued, the first Delete asks and deletes nothing. The second, answered with the
// Delete action, removes key 2.
TEST_P(EditingLifeCycleTest, DeleteAsksAndDeletesOnlyWhenConfirmed) {
    window.list->setSelectedRowIndex(1);
    window.press("Delete");
    ASSERT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(ui->questions.first().title, "Delete Record");
    EXPECT_EQ(ui->questions.first().message, "Are you sure you want to delete this record?");
    EXPECT_EQ(ui->questions.first().explanation, "This action cannot be undone.");
    EXPECT_EQ(ui->questions.first().actionCaption, "Delete");
    EXPECT_EQ(ui->questions.first().cancelCaption, "Cancel");
    EXPECT_FALSE(ui->questions.first().actionIsDefault);
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_EQ(window.numAmount->text(), "45");

    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(db.storedCount(), 2);
    // Reading key 2 now gives "<no row>", so the row itself is gone and not merely emptied.
    EXPECT_EQ(db.stored(2, "comment").toString(), "<no row>");
    EXPECT_EQ(window.list->RowCount(), 2);
    // After a delete nothing is shown: there is no row set and no key, and Edit and Delete are
    // off.
    EXPECT_EQ(connection().CurrentRowSet(), nullptr);
    EXPECT_FALSE(connection().CurrentPrimaryKeyValue().isValid());
    EXPECT_FALSE(window.segmentEnabled("Delete"));
    EXPECT_FALSE(window.segmentEnabled("Edit"));
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A confirmed Delete during a changed edit ends the edit without leaving a transaction. Undo
// afterwards, on another reading, does not bring the deleted one back, so two rows stay stored.
TEST_P(EditingLifeCycleTest, ADeleteDuringAnEditStaysDeleted) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(db.storedCount(), 2);
    window.list->setSelectedRowIndex(0);
    window.press("Undo");
    EXPECT_EQ(db.storedCount(), 2);
}

// New during a changed edit asks once. Continue drops the change, so key 1 keeps its comment, and
// the new reading then saves as the fourth row.
TEST_P(EditingLifeCycleTest, NewDuringAnEditEndsTheEditAndTheNewReadingSaves) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("New");
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_FALSE(connection().IsTransactionActive());
    window.fillNewReading();
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
}

// A unique index on comment makes inserting a duplicate fail. The failure gives one message
// starting "Error: " and no beep, unlike the mandatory check. The form keeps what was typed and
// stays in editing with no transaction open.
TEST_P(EditingLifeCycleTest, AFailedInsertKeepsWhatWasTypedAndTheNextDoneWorks) {
    window.database()->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    window.press("New");
    window.fillNewReading("Pool");  // a comment the index already holds
    window.press("Edit");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().startsWith("Error: ")) << ui->messages.first().toStdString();
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_EQ(window.txtComments->text(), "Pool");
    EXPECT_EQ(window.numAmount->text(), "12.5");
    EXPECT_TRUE(formEditable());
    EXPECT_TRUE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(window.editCaption(), "Done");

    // With a different comment, the next Done stores the reading as the fourth row and adds no
    // message.
    window.txtComments->setText("Pool, second lap");
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_FALSE(connection().IsEditingRow());
}

// A failed save of an edit leaves the stored row as it was and no transaction open, while the form
// keeps the typed value. Undo then returns the form to the stored comment.
TEST_P(EditingLifeCycleTest, AFailedSaveOfAnEditKeepsTheValuesAndRollsBack) {
    window.database()->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    window.press("Edit");
    window.txtComments->setText("Pool");
    window.press("Edit");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    EXPECT_EQ(window.txtComments->text(), "Pool");
    EXPECT_TRUE(formEditable());
    EXPECT_FALSE(connection().IsTransactionActive());
    window.press("Undo");
    EXPECT_EQ(window.txtComments->text(), "Morning run");
    EXPECT_FALSE(connection().IsEditingRow());
}

TEST_P(EditingLifeCycleTest, ASavingRowVetoOnAnEditStoresNothingAndLeavesNoTransaction) {
    // The handler returns true only for a null row, so the save of any real row is vetoed. The
    // edit then ends with nothing stored, and the form shows the stored comment again.
    connection().SavingRow = [](RowSet* row) { return row == nullptr; };
    window.press("Edit");
    window.txtComments->setText("Vetoed");
    window.press("Edit");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Morning run");
}

TEST_P(EditingLifeCycleTest, ALoadingRowVetoShowsNoRowRatherThanAMismatch) {
    // Refuses to load the reading with id 2. Selecting list row 1 then shows no row at all, with
    // amount "0" and Edit off, rather than a form whose values do not match the current key.
    connection().LoadingRow = [](RowSet* row) { return row->Column("id").IntegerValue() != 2; };
    window.list->setSelectedRowIndex(1);
    EXPECT_EQ(connection().CurrentRowSet(), nullptr);
    EXPECT_FALSE(connection().CurrentPrimaryKeyValue().isValid());
    EXPECT_EQ(window.numAmount->text(), "0");
    EXPECT_FALSE(window.segmentEnabled("Edit"));
    window.press("Edit");
    EXPECT_FALSE(connection().IsEditingRow());
}

// Selecting -1 during a changed edit asks once. Continue ends the edit and clears the form, and
// the stored comment stays as it was.
TEST_P(EditingLifeCycleTest, LeavingTheSelectionWhileEditingEndsTheEdit) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    ui->answers.enqueue(ui::Answer::Action);
    window.list->setSelectedRowIndex(-1);
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_FALSE(connection().IsTransactionActive());
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
}

// Selecting another row and then the first again reloads the first reading under a decimal-comma
// locale, so the amount shows "5,5". An unchanged Edit and Done must read that text back as 5.5.
// The previous default locale is restored right after the save, before the checks.
TEST_P(EditingLifeCycleTest, AnUnchangedEditAndDoneKeepsTheAmountInADecimalCommaLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window.list->setSelectedRowIndex(2);
    window.list->setSelectedRowIndex(0);
    EXPECT_EQ(window.numAmount->text(), "5,5");
    window.press("Edit");
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    window.press("Edit");
    QLocale::setDefault(previous);
    EXPECT_DOUBLE_EQ(db.stored(1, "amount").toDouble(), 5.5);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_P(EditingLifeCycleTest, AVetoedNewReadingStaysEditableUntilItIsStoredOrUndone) {
    // The handler reads veto by reference, so one handler can first refuse and later allow a save.
    bool veto = true;
    connection().SavingRow = [&](RowSet*) { return !veto; };
    window.press("New");
    window.fillNewReading();
    // A vetoed new reading is not stored: it stays in editing with its values and the Done
    // caption.
    window.press("Edit");
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_TRUE(connection().IsEditingRow());
    EXPECT_TRUE(formEditable());
    EXPECT_EQ(window.txtComments->text(), "Evening walk");
    EXPECT_EQ(window.editCaption(), "Done");

    // With the veto lifted, the same Done stores the reading as key 4 and leaves editing.
    veto = false;
    window.press("Edit");
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_EQ(db.stored(4, "comment").toString(), "Evening walk");
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_EQ(window.editCaption(), "Edit");

    // A vetoed new reading that is then undone leaves nothing pending, clears the form, and stores
    // nothing more.
    veto = true;
    window.press("New");
    window.fillNewReading("Vetoed, then undone");
    window.press("Edit");
    window.press("Undo");
    EXPECT_FALSE(connection().IsNewRowPending());
    EXPECT_FALSE(connection().IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// After a failed save, the buttons look as they did during editing. For a new reading, New stays
// off. For an edited reading, New is offered, which leaves the edit after asking. Each of the two
// failures adds one message.
TEST_P(EditingLifeCycleTest, AfterAFailedSaveEveryButtonShowsTheEditingState) {
    window.database()->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    // As before the save: New is a new reading already, and leaves an edited one (asking first).
    const auto expectEditingButtons = [&](const char* path, bool newOffered) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(connection().IsEditingRow());
        EXPECT_EQ(window.segmentEnabled("New"), newOffered);
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        EXPECT_TRUE(window.segmentEnabled("Edit"));
        EXPECT_EQ(window.editCaption(), "Done");
    };
    window.press("New");
    window.fillNewReading("Pool");  // a comment the index already holds
    window.press("Edit");
    expectEditingButtons("a new reading", false);
    window.press("Undo");

    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.txtComments->setText("Pool");
    window.press("Edit");
    expectEditingButtons("an edited reading", true);
    EXPECT_EQ(ui->messages.size(), 2);
}

RUN_ON_EVERY_ENGINE(EditingLifeCycleTest);

// --- Cases that need one engine's behaviour -----------------------------------------

class EditingOnSQLiteTest : public ::testing::Test {
protected:
    // Holds only the recording UI; each test builds its own SQLite data file.
    ScopedRecordingUi ui;
};

TEST_F(EditingOnSQLiteTest, AMissingValueBeepsOnceWhateverTheOwnerAnswers) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    struct Case {
        QString answer;
        QStringList messages;
    };
    // Code 2 is mapped to the case's answer. An empty answer leads to no message, and a non-empty
    // one is shown as the message. Any other code would yield "wrong code" in the messages and
    // fail the comparison. Either way, exactly one beep is expected.
    for (const Case& c : {Case{"", {}}, Case{"Amount, please", {"Amount, please"}}}) {
        window.connection->Error = [&](int code) { return code == 2 ? c.answer : QString("wrong code"); };
        ui->beeps = 0;
        ui->messages.clear();
        window.press("New");
        window.cmbMeasureType->setText("Steps");
        // A new row shows "0", which counts as a value, so the amount is cleared to make it
        // missing.
        window.numAmount->clear();  // a new row shows "0", which is a value
        window.press("Edit");
        EXPECT_EQ(ui->beeps, 1);
        EXPECT_EQ(ui->messages, c.messages);
        window.press("Undo");
    }
    EXPECT_EQ(db.storedCount(), 3);
}

// The file is made read-only by its mode, which the data file's connection
// honours for every user, root included, so the test needs no other account.
TEST_F(EditingOnSQLiteTest, AReadingRefusedByAReadOnlyFileSavesOnceTheFileIsWritable) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    // The original permissions are kept so the file can be made writable again before the second
    // Done.
    const QFile::Permissions writable = QFile::permissions(db.file);
    ASSERT_TRUE(QFile::setPermissions(db.file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The window binds to a connection opened on the file after its mode was changed.
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(window.waitForOpening());
    window.press("New");
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    // The refused save keeps the edit and the typed amount, and the message says the edit is kept.
    window.press("Edit");
    EXPECT_EQ(ui->messages, QStringList{"Error: The data file " + db.file +
                                        " cannot be written: it or its folder is read-only. Your edit is kept; save "
                                        "it again once the file and its folder can be written."});
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.numAmount->text(), "3");

    // Once the file is writable again, the same Done stores the reading as the fourth row and adds
    // no message.
    ASSERT_TRUE(QFile::setPermissions(db.file, writable));
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_FALSE(window.connection->IsEditingRow());
}

// The data file deleted while the form is open: a save writes nothing, into the deleted file
// or at its path, says that the file is gone and keeps the edit; once the file is back at its
// path, another Done stores the edit in the file that is there now.
TEST_F(EditingOnSQLiteTest, ASaveIntoADeletedDataFileKeepsTheEditUntilTheFileIsBack) {
    // Runs two kinds of pending edit in turn, an edited reading and a new one. For each, the data
    // file is deleted while the window holds it open.
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(window.waitForOpening());
    const QString gone = "The data file " + db.file + " is gone: it was deleted or moved away.";
    const struct {
        const char* what;
        std::function<void()> edit;
        qint64 key;
    } edits[] = {
        {"an edited reading",
         [&] {
             window.list->setSelectedRowIndex(0);
             window.press("Edit");
             window.txtComments->setText("Kept");
         },
         1},
        {"a new reading",
         [&] {
             window.press("New");
             window.numAmount->setText("3");
             window.cmbMeasureType->setText("Steps");
             window.txtComments->setText("Kept");
         },
         4},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        ui->messages.clear();
        edit.edit();
        // Copies the file so it can be put back at its path after the failed save.
        const QString copy = db.file + ".copy";
        ASSERT_TRUE(QFile::copy(db.file, copy));
        // Held open, the deleted file can still be read.
        QFile deleted(db.file);
        ASSERT_TRUE(deleted.open(QIODevice::ReadOnly));
        const QByteArray before = deleted.readAll();
        ASSERT_TRUE(QFile::remove(db.file));

        window.press("Edit");
        EXPECT_EQ(ui->messages, QStringList{"Error: " + gone + " Your edit is kept until the file is back."});
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_FALSE(window.txtComments->isReadOnly());
        EXPECT_EQ(window.txtComments->text(), "Kept");
        EXPECT_EQ(window.editCaption(), "Done");
        ASSERT_TRUE(deleted.seek(0));
        EXPECT_EQ(deleted.readAll(), before);
        // The failed save also created no new file at the old path.
        EXPECT_FALSE(QFile::exists(db.file));

        // With the copy back at the path, Done stores the edit there, under key 1 for the edited
        // reading and key 4 for the new one.
        ASSERT_TRUE(QFile::rename(copy, db.file));
        window.press("Edit");
        EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
        EXPECT_FALSE(window.connection->IsEditingRow());
        EXPECT_EQ(db.stored(edit.key, "comment").toString(), "Kept");
    }

    // A search says the same.
    ASSERT_TRUE(QFile::remove(db.file));
    ui->messages.clear();
    // A search on the missing file reports the same gone text, under a "Database Error: " prefix.
    window.search->Search();
    EXPECT_EQ(ui->messages, QStringList{"Database Error: " + gone});
}

// A delete from a data file that is gone names the cause, deletes nothing, and keeps the reading
// listed and shown; once the file is back the delete goes through.
TEST_F(EditingOnSQLiteTest, ADeleteFromADeletedDataFileSaysTheFileIsGone) {
    // The file is moved away after a reading is shown. A confirmed delete then reports that the
    // file is gone, and the reading stays listed and selected.
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(window.waitForOpening());
    window.list->setSelectedRowIndex(0);
    const QString away = db.file + ".away";
    ASSERT_TRUE(QFile::rename(db.file, away));
    ui->messages.clear();
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(ui->messages, QStringList{"Error: The selected row could not be removed. Table: tracking. The data file " +
                                        db.file + " is gone: it was deleted or moved away."});
    EXPECT_FALSE(QFile::exists(db.file));
    EXPECT_EQ(window.list->RowCount(), 3);
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);

    // With the file back, a second confirmed delete removes the row from both the file and the
    // list, without a new message.
    ASSERT_TRUE(QFile::rename(away, db.file));
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.storedCount(), 2);
    EXPECT_EQ(window.list->RowCount(), 2);
}

// An empty table is never read for its key until a save: a file gone by then is told as for
// any save, once, not as a table without a key.
TEST_F(EditingOnSQLiteTest, ADataFileGoneBeforeTheKeyWasLookedUpIsToldAsForAnySave) {
    // The table starts empty, so the new row's key is first looked up at the save. The missing
    // file must give the same message as any save.
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(window.waitForOpening());
    window.press("New");
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    const QString away = db.file + ".away";
    ASSERT_TRUE(QFile::rename(db.file, away));
    window.press("Edit");
    EXPECT_EQ(ui->messages, QStringList{"Error: The data file " + db.file +
                                        " is gone: it was deleted or moved away. Your edit is kept until the file is back."});
    EXPECT_TRUE(window.connection->IsEditingRow());

    ASSERT_TRUE(QFile::rename(away, db.file));
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.storedCount(), 1);
}

// So is a data file that another program holds, also for its reads, when the key is looked up.
TEST_F(EditingOnSQLiteTest, ADataFileInUseBeforeTheKeyWasLookedUpIsToldAsForAnySave) {
    // A data file locked by another writer at the key lookup must be reported as in use, like any
    // save, and not as a table without a key.
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    auto database = std::make_shared<SQLiteDatabase>(db.file);
    BoundTestWindow window(database);
    ASSERT_TRUE(window.waitForOpening());
    window.press("New");
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    // With a zero busy timeout, the lock is reported at once instead of after the engine's wait.
    sqlite3_busy_timeout(database->handle(), 0);  // the engine would wait five seconds first
    // The lock is held until reset, which happens before the second Done.
    auto lock = std::make_unique<DataFileWriteLock>(db.file, DataFileWriteLock::Stage::Committing);
    window.press("Edit");
    EXPECT_EQ(ui->messages, QStringList{"Error: The data file " + db.file +
                                        " is in use: another program is writing it. Your edit is kept; save it again "
                                        "once the other program is done."});
    EXPECT_TRUE(window.connection->IsEditingRow());

    lock.reset();
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.storedCount(), 1);
}

// A close tried while the unsaved-changes question waits for its answer is refused, and asks nothing.
TEST_F(EditingOnSQLiteTest, ACloseWhileTheQuestionWaitsIsRefusedWithoutAskingAgain) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.press("Edit");
    window.txtComments->setText("Changed");
    QList<bool> closeAllowed;
    bool triedToClose = false;
    // whenShown runs when the question is shown. std::exchange makes it try a close only the first
    // time, and ConfirmClose must refuse without asking a second question.
    ui->whenShown = [&](const QString&) {
        if (std::exchange(triedToClose, true)) return;
        closeAllowed << window.connection->ConfirmClose();
    };
    window.list->setSelectedRowIndex(1);
    EXPECT_EQ(closeAllowed, QList<bool>{false});
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Changed");
}

// The owner hears true when a new reading starts and at the end of each Edit and Done, and false
// when a reading is shown or the form cleared, and when a check finds nothing changed.
TEST_F(EditingOnSQLiteTest, ControlsStateChangedIsToldAtEachStepThatRaisesIt) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    QList<bool> told;
    // Collects every value the connection reports, in order. Each step clears the list, acts, and
    // compares.
    QObject::connect(window.connection, &TableConnection::ControlsStateChanged, [&](bool raised) { told << raised; });
    const auto step = [&](const char* what, const std::function<void()>& act, const QList<bool>& expected) {
        SCOPED_TRACE(what);
        told.clear();
        act();
        EXPECT_EQ(told, expected);
    };
    step("a reading shown", [&] { window.list->setSelectedRowIndex(1); }, {false});
    step("Edit", [&] { window.press("Edit"); }, {true});
    const QString comment = window.txtComments->text();
    // A change alone reports nothing. Typing the stored text back reports false, because the check
    // finds nothing changed.
    step("a change", [&] { window.txtComments->setText("abc"); }, {});
    step("the change typed back", [&] { window.txtComments->setText(comment); }, {false});
    // Done reports false as the saved reading is shown, and then true at its end.
    step("Done", [&] { window.press("Edit"); }, {false, true});
    step("New", [&] { window.press("New"); }, {true});
    step("Undo of the new reading", [&] { window.press("Undo"); }, {false});
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A close the user accepted drops the edit as it stands, reading nothing: a data file gone
// meanwhile has nothing to tell, and the edit does not stay open behind the closing window.
TEST_F(EditingOnSQLiteTest, AnAcceptedCloseDropsTheEditWithoutReadingTheDatabase) {
    // With the data file removed and Continue queued, ConfirmClose and Close drop the edit without
    // a message. The form shows the stored comment again, and the caption returns to Edit.
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(window.waitForOpening());
    const QString stored = window.txtComments->text();
    window.press("Edit");
    window.txtComments->setText("Dropped");
    ASSERT_TRUE(QFile::remove(db.file));
    ui->answers.enqueue(ui::Answer::Action);
    ASSERT_TRUE(window.connection->ConfirmClose());
    window.connection->Close();
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), stored);
    EXPECT_EQ(window.editCaption(), "Edit");
}

// With an empty table nothing is shown, so Edit and Delete open nothing and ask nothing.
TEST_F(EditingOnSQLiteTest, EditAndDeleteWithNoRowShownDoNothing) {
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.press("Edit");
    window.press("Delete");
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_FALSE(window.connection->IsTransactionActive());
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A transaction the connection did not open makes the save's own fail: the edit stays open,
// and the other transaction is left to its owner.
TEST_F(EditingOnSQLiteTest, ATransactionOpenedByAnotherUserOfTheConnectionFailsTheSaveNotTheEdit) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    // Opens a transaction on the same database outside the connection. Edit itself holds no
    // transaction, so it still starts.
    db.database->ExecuteSQL("BEGIN");
    window.press("Edit");
    EXPECT_TRUE(window.connection->IsEditingRow());
    window.txtComments->setText("Changed");
    // The save's own BEGIN fails with the engine's error text and no beep. The edit stays open
    // with the typed comment.
    window.press("Edit");
    EXPECT_EQ(ui->messages, QStringList{"Error: cannot start a transaction within a transaction"});
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_FALSE(window.numAmount->isReadOnly());
    EXPECT_EQ(window.editCaption(), "Done");
    EXPECT_EQ(window.txtComments->text(), "Changed");
    // Once the other transaction is rolled back, Done stores the comment and adds no message.
    db.database->ExecuteSQL("ROLLBACK");
    window.press("Edit");
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(db.stored(1, "comment").toString(), "Changed");
    EXPECT_EQ(ui->messages.size(), 1);
}

}  // namespace
