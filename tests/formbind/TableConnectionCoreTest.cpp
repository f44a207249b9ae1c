// Opening, binding, metadata and showing rows, on SQLite, PostgreSQL and MariaDB.
#include "formbind/FormBind.h"
#include "formbind/controls/TextField.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class TableConnectionCoreTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
};

// The window is checked before its deferred opening has run, so the list starts empty and no
// opening has been counted; the opening count is read only after the timer has fired and the
// posted events have been handled.
TEST_P(TableConnectionCoreTest, TheDeferredOpeningFillsTheListAndShowsTheFirstRowReadOnly) {
    BoundTestWindow window(db.database);
    EXPECT_EQ(window.list->RowCount(), 0);
    EXPECT_EQ(window.openings, 0);
    // The opening waits 100 ms on a timer of its own, which runs it once.
    auto* opening = window.connection->findChild<QTimer*>();
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(opening->isActive());
    EXPECT_TRUE(opening->isSingleShot());
    EXPECT_EQ(opening->interval(), 100);
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_FALSE(opening->isActive());
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.openings, 1);

    // The list shows datetime, amount and measure type for each sample reading, while its row tags
    // hold the primary keys, so row 2 is tagged 3.
    EXPECT_EQ(window.listRows(), (QStringList{"2026-01-05 07:30:00 | 5.5 | Distance",
                                              "2026-01-06 18:00:00 | 45 | Duration",
                                              "2026-01-07 12:15:00 | 320 | Calories Burned"}));
    EXPECT_EQ(window.list->RowTagAt(2).toLongLong(), 3);
    EXPECT_EQ(window.list->ColumnTagAt(0).toString(), "datetime");
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
    EXPECT_EQ(window.search->placeholderText(), "Search: DateTime, Amount");

    // Text controls show the row read-only and stay enabled; the others are disabled.
    EXPECT_EQ(window.numAmount->text(), "5.5");
    EXPECT_TRUE(window.numAmount->isReadOnly() && window.numAmount->isEnabled());
    EXPECT_EQ(window.txtComments->text(), "Morning run");
    EXPECT_TRUE(window.txtComments->isReadOnly() && window.txtComments->isEnabled());
    EXPECT_EQ(window.cmbMeasureType->Text(), "Distance");
    EXPECT_FALSE(window.cmbMeasureType->isEnabled());
    // The stored wall-clock text "2026-01-05 07:30:00" comes back as a UTC date and time with the
    // same fields.
    EXPECT_EQ(window.dtpDate->SelectedDate(), QDateTime(QDate(2026, 1, 5), QTime(7, 30), Qt::UTC));
    EXPECT_FALSE(window.dtpDate->isEnabled());

    EXPECT_TRUE(window.segmentEnabled("Delete"));
    EXPECT_TRUE(window.segmentEnabled("Edit"));
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_P(TableConnectionCoreTest, SelectingAListRowShowsItsReading) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.list->setSelectedRowIndex(2);
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 3);
    EXPECT_EQ(window.numAmount->text(), "320");
    EXPECT_EQ(window.cmbActivity->Text(), "Swimming");
    EXPECT_EQ(window.txtComments->text(), "Pool");
}

// Index -1 leaves no row set, so every bound control is cleared; a number field shows "0" rather
// than empty text.
TEST_P(TableConnectionCoreTest, NoRowSelectedClearsAndDisablesEveryControl) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.list->setSelectedRowIndex(-1);
    EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
    EXPECT_EQ(window.numAmount->text(), "0");
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_EQ(window.cmbMeasureType->Text(), "");
    for (const auto& entry : window.connection->BoundEntryControls()) EXPECT_FALSE(entry.control->isEnabled());
    EXPECT_FALSE(window.segmentEnabled("Delete"));
    EXPECT_FALSE(window.segmentEnabled("Edit"));
    EXPECT_FALSE(window.segmentEnabled("Undo"));
}

// Column names are matched whatever their case ("DATETIME", "Amount"), and a name the table does
// not have gives type 0 without any message.
TEST_P(TableConnectionCoreTest, MetadataFindsTheKeyAndColumnTypes) {
    BoundTestWindow window(db.database);
    TableConnection& connection = *window.connection;
    EXPECT_EQ(connection.PrimaryKeyColumn(), "id");
    EXPECT_TRUE(ColumnTypes::isText(connection.TableColumnType("DATETIME")));
    EXPECT_TRUE(ColumnTypes::isNumeric(connection.TableColumnType("Amount")));
    EXPECT_EQ(connection.TableColumnType("Reading"), 0);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Three tables cover the key look-up: composite, keyless and missing. For a composite key,
// PrimaryKeyColumn returns only the first key column, "a".
TEST_P(TableConnectionCoreTest, KeysAreFoundOrReported) {
    db.database->ExecuteSQL("DROP TABLE IF EXISTS pairs");
    db.database->ExecuteSQL("DROP TABLE IF EXISTS loose");
    db.database->ExecuteSQL("CREATE TABLE pairs (a INTEGER, b INTEGER, PRIMARY KEY (a, b))");
    db.database->ExecuteSQL("CREATE TABLE loose (a TEXT)");
    TableConnection composite;
    composite.Connection = db.database;
    composite.Table = "pairs";
    EXPECT_EQ(composite.PrimaryKeyColumn(), "a");

    // A table without a key is named by its whole row, and said once to be only for looking at.
    TableConnection keyless;
    keyless.Connection = db.database;
    keyless.Table = "loose";
    // The second call gives the same columns but adds no second message, so the read-only notice
    // is told once per connection.
    EXPECT_EQ(keyless.PrimaryKeyColumns(), QStringList{"a"});
    EXPECT_EQ(keyless.PrimaryKeyColumns(), QStringList{"a"});
    EXPECT_EQ(ui->messages,
              QStringList{"The records of loose can be looked at but not changed, because it has no primary key."});
    ui->messages.clear();

    TableConnection missing;
    missing.Connection = db.database;
    missing.Table = "nosuch";
    // Unlike the keyless notice, a table that cannot be found is reported on every call, which
    // gives two identical messages.
    EXPECT_EQ(missing.PrimaryKeyColumn(), "");
    EXPECT_EQ(missing.PrimaryKeyColumn(), "");
    EXPECT_EQ(ui->messages, (QStringList{"Error: The primary key for nosuch could not be determined.",
                                         "Error: The primary key for nosuch could not be determined."}));

    TableConnection tableless;
    tableless.Connection = db.database;
    // With no Table set, the look-up throws rather than reporting through the recorded UI.
    EXPECT_THROW(tableless.PrimaryKeyColumn(), DatabaseException);
}

// Created as "CREATE TABLE Tracking", which PostgreSQL keeps as tracking.
TEST_P(TableConnectionCoreTest, AMixedCaseTableNameMeansTheTableItNamesUnquoted) {
    // The table is created under a mixed-case name; the key column name is compared in lower case
    // because engines may report it in a different case.
    TrackingDatabase mixed(GetParam(), TrackingDatabase::sampleReadings(), "Tracking");
    BoundTestWindow window(mixed.database, "Tracking", "Tracking");
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(window.connection->PrimaryKeyColumn().toLower(), "id");
    EXPECT_EQ(window.list->RowCount(), 3);
    EXPECT_EQ(window.numAmount->text(), "5.5");
    // Searching narrows the list to the one matching reading and shows it, so the edit that
    // follows changes the row with key 3.
    window.search->setText("2026-01-07");
    EXPECT_EQ(window.listRows(), QStringList{"2026-01-07 12:15:00 | 320 | Calories Burned"});
    EXPECT_EQ(window.txtComments->text(), "Pool");
    window.press("Edit");
    window.txtComments->setText("Pool, changed");
    window.press("Edit");
    EXPECT_EQ(mixed.stored(3, "comment").toString(), "Pool, changed");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// Instantiates the parameterised tests above once for each engine kind.
RUN_ON_EVERY_ENGINE(TableConnectionCoreTest);

// --- Behaviour that does not depend on the database ---------------------------------

class TableConnectionTest : public ::testing::Test {
protected:
    // These tests need only one engine, so they always run on a SQLite database with the sample
    // readings.
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
};

// A connection built without arguments has no table or database, is not editing and has no
// transaction; its default captions and confirmation texts are checked word for word.
TEST_F(TableConnectionTest, ANewConnectionHasItsDefaults) {
    TableConnection connection;
    EXPECT_EQ(connection.Table, "");
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_FALSE(connection.CreateNewRow);
    EXPECT_EQ(connection.EditState(), EditSession::State::NothingShown);
    EXPECT_FALSE(connection.IsEditingRow() || connection.IsTransactionActive());
    EXPECT_EQ(connection.ConfirmCancel, "Cancel");
    EXPECT_EQ(connection.ConfirmContinue, "Continue");
    EXPECT_EQ(connection.ConfirmExplanation, "If you continue, your changes will not be saved.");
    EXPECT_EQ(connection.ConfirmMessage, "You have unsaved changes.");
    EXPECT_EQ(connection.ConfirmTitle, "Unsaved Changes");
    EXPECT_EQ(connection.DeleteConfirmContinue, "Delete");
    EXPECT_EQ(connection.DeleteConfirmExplanation, "This action cannot be undone.");
    EXPECT_EQ(connection.DeleteConfirmMessage, "Are you sure you want to delete this record?");
    EXPECT_EQ(connection.DeleteConfirmTitle, "Delete Record");
    EXPECT_EQ(connection.EditButtonDoneCaption, "Done");
    EXPECT_EQ(connection.EditButtonEditCaption, "Edit");
}

// Rebinding leaves the count at six bound controls. The first text control in tab order is worked
// out again on each BindAllControls call, so the TabIndex change counts only after the rebind.
TEST_F(TableConnectionTest, BindingTwiceRegistersEachControlOnceAndFindsTheFirstTextControl) {
    BoundTestWindow window(db.database);
    const int bound = window.connection->BoundEntryControls().size();
    EXPECT_EQ(bound, 6);
    window.connection->BindAllControls(&window);
    EXPECT_EQ(window.connection->BoundEntryControls().size(), bound);
    EXPECT_EQ(window.connection->BoundEntryControls()[1].Column, "amount");
    EXPECT_EQ(window.connection->FirstControlInTabOrder(), window.numAmount);
    window.txtComments->TabIndex = 2;
    window.connection->BindAllControls(&window);
    EXPECT_EQ(window.connection->FirstControlInTabOrder(), window.txtComments);
}

TEST_F(TableConnectionTest, BindingFailuresReachTheCaller) {
    BoundTestWindow window(db.database);
    // With Table cleared, binding throws a DatabaseException whose message names the empty
    // property; Table is restored before the next case.
    window.connection->Table.clear();
    try {
        window.connection->BindAllControls(&window);
        FAIL();
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.Message(), "The Table property for an instance of FormBind.Connector cannot be nil.");
    }
    window.connection->Table = "tracking";

    auto* stranger = new TextField(&window);
    stranger->setObjectName("txtStranger");
    stranger->Table = "other.Readings";
    // The stray field's table has its schema prefix removed and, having no column, takes its
    // object name as column before binding throws NilObjectException.
    EXPECT_THROW(window.connection->BindAllControls(&window), NilObjectException);
    EXPECT_EQ(stranger->Table, "Readings");
    EXPECT_EQ(stranger->Column, "txtStranger");
}

TEST_F(TableConnectionTest, AnEntryControlBindsByItsTableWithoutSchemaAndCase) {
    BoundTestWindow window(db.database);
    auto* field = new TextField(&window);
    field->setObjectName("txtActivity");
    // The schema prefix and the letter case of the table name do not stop the match: the field is
    // bound to this connection, and its entry records the column as the lower-cased object name.
    field->Table = "main.TRACKING";
    window.connection->BindAllControls(&window);
    EXPECT_EQ(field->Connector, window.connection);
    EXPECT_EQ(field->Table, "TRACKING");
    EXPECT_EQ(window.connection->BoundEntryControls().constLast().Column, "txtactivity");
}

TEST_F(TableConnectionTest, TheModuleHelpers) {
    // Each <$n> is replaced by argument n.
    EXPECT_EQ(LocalizedMessage("To continue <$1> must have a value.", {"Amount"}),
              "To continue Amount must have a value.");
    // Inserted text is expanded too: "a <$2>" becomes "a b".
    EXPECT_EQ(LocalizedMessage("<$1> and <$1>, <$2>", {"a <$2>", "b"}), "a b and a b, b");
    // Placeholders with no matching argument are left as written.
    EXPECT_EQ(LocalizedMessage("<$1> <$3>"), "<$1> <$3>");
    QStringList ten;
    for (int i = 1; i <= 10; ++i) ten << QString::number(i);
    // <$10> is read as argument 10, not as <$1> followed by "0".
    EXPECT_EQ(LocalizedMessage("<$1>-<$10>", ten), "1-10");

    auto rows = db.database->SelectSQL("SELECT id, amount FROM tracking");
    // IndexOf ignores case, and an unknown name gives 0, the same as the first column.
    EXPECT_EQ(IndexOf(*rows, "AMOUNT"), 1);
    EXPECT_EQ(IndexOf(*rows, "id"), 0);
    EXPECT_EQ(IndexOf(*rows, "nothing"), 0);
}

// A trigger aborts every delete, and each case varies the Error handler. With none, the default
// message is shown with a beep. A handler that returns empty text for code 5 silences the report.
// A handler that returns text has that text shown with a beep.
TEST_F(TableConnectionTest, AFailedDeleteFollowsTheErrorRule) {
    struct Case {
        std::function<QString(int)> handler;
        QStringList messages;
        int beeps;
    };
    const Case cases[] = {
        {nullptr, {"Error: The selected row could not be removed. Table: tracking"}, 1},
        {[](int code) { return code == 5 ? QString() : QString("wrong code"); }, {}, 0},
        {[](int code) { return QString("Owner says %1").arg(code); }, {"Owner says 5"}, 1},
    };
    for (const Case& c : cases) {
        TrackingDatabase fresh(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
        // Every delete on the table is aborted by this trigger, so the row count stays at 3
        // whatever the handler does.
        fresh.database->ExecuteSQL("CREATE TRIGGER keep BEFORE DELETE ON tracking "
                                   "BEGIN SELECT RAISE(ABORT, 'readings are kept'); END");
        BoundTestWindow window(fresh.database);
        ASSERT_TRUE(window.waitForOpening());
        window.connection->Error = c.handler;
        ui->messages.clear();
        ui->beeps = 0;
        // Answers the delete confirmation with its action, so the delete is really attempted; the
        // question beeps once on its own.
        ui->answers.enqueue(ui::Answer::Action);
        window.press("Delete");
        EXPECT_EQ(ui->messages, c.messages);
        EXPECT_EQ(ui->beeps, 1 + c.beeps);  // the question's own beep, then the report's
        EXPECT_EQ(fresh.storedCount(), 3);
        EXPECT_EQ(window.list->RowCount(), 3);
    }
}

// Each search asks the type of every searched column: on a file that is no database each
// look-up once told its own failure, and a key typed into the search gave four messages.
TEST(TableConnectionMetadata, AFailedLookUpOfTheColumnsIsToldOnceByTheSearchThatAsked) {
    ScopedRecordingUi ui;
    QTemporaryDir folder;
    const QString file = folder.filePath("garbage.sqlite");
    // The file is 4096 copies of a single byte, so SQLite cannot read it as a database.
    const QByteArray garbage(4096, '\x5a');
    QFile write(file);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly) && write.write(garbage) == garbage.size());
    write.close();
    BoundTestWindow window(std::make_shared<SQLiteDatabase>(file));
    ASSERT_TRUE(window.waitForOpening());
    // Events from the opening are cleared so that only those of the two searches are counted: each
    // search gives one beep and one message, not one for each column look-up.
    ui->events.clear();
    for (const char* text : {"2", "20"}) {
        window.search->setText(text);
        ASSERT_TRUE(handlePostedEvents());
    }
    const QStringList once{"beep", "message: Database Error: The data file " + file +
                                       " cannot be read as a database: file is not a database."};
    EXPECT_EQ(ui->events, once + once);
    // Asked directly, outside a search, the column look-up throws instead of reporting.
    EXPECT_THROW(window.connection->TableColumnType("Amount"), DatabaseException);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The file is read back to show that the failed opening and searches left its bytes unchanged.
    EXPECT_EQ(read.readAll(), garbage);
}

TEST_F(TableConnectionTest, ConnectedOnAFileConnectsOnceAndAFailureLeavesNothingHalfMade) {
    TableConnection connection;
    // An empty path and a missing file both return false, leave Connection null and show no
    // message.
    EXPECT_FALSE(connection.Connected(QString()));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_FALSE(connection.Connected(db.folder.filePath("missing.sqlite")));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(connection.Connected(db.file));
    auto first = connection.Connection;
    // Once connected, a later call with another path still returns true but keeps the first
    // database, which still holds the three sample readings.
    EXPECT_TRUE(connection.Connected(db.folder.filePath("other.sqlite")));
    EXPECT_EQ(connection.Connection, first);
    EXPECT_EQ(connection.Connection->SelectSQL("SELECT COUNT(*) FROM tracking")->ColumnAt(0).IntegerValue(), 3);
}

}  // namespace
