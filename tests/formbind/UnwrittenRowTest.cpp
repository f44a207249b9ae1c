// An update or a delete that the database leaves undone without a failure: a rule that does
// nothing instead, a trigger that skips the row, a row security policy that hides it from the
// writer. The form tells that nothing was saved or deleted, keeps the edit as typed and the row in
// the list; what is stored is read back on a second connection.
#include "formbind/controls/TextField.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kNotSaved =
    "message: Error: The database did not change this record, so your changes were not saved; a rule, trigger or "
    "security policy of the table may keep it as it is. The form keeps your changes: Done tries again, Undo drops them.";
const QString kNotDeleted =
    "message: Error: The database did not delete this record; a rule, trigger or security policy of the table may "
    "keep it. The record stays.";

struct KeptRowCase {
    const char* name;
    TrackingDatabase::Kind kind;
    QStringList keepingRows;  // run on the table once it holds the sample readings
};
void PrintTo(const KeptRowCase& c, std::ostream* out) { *out << c.name; }

class UnwrittenRowTest : public ::testing::TestWithParam<KeptRowCase> {
protected:
    void SetUp() override {
        for (const QString& statement : GetParam().keepingRows) db.database->ExecuteSQL(statement);
        ASSERT_TRUE(window.waitForOpening());
        ASSERT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 1);
    }

    void expectStoredAsBefore() {
        EXPECT_EQ(db.storedCount(), 3);
        EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
        EXPECT_EQ(window.list->RowWithTag(1), 0);
        EXPECT_EQ(window.list->RowCount(), 3);
    }

    TrackingDatabase db{GetParam().kind, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(UnwrittenRowTest, AnUpdateTheDatabaseLeftUndoneIsToldAndTheEditStaysAsTyped) {
    window.press("Edit");
    window.txtComments->setText("Changed");
    window.press("Edit");

    EXPECT_EQ(ui->events, (QStringList{kNotSaved}));
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.editCaption(), "Done");
    EXPECT_TRUE(window.txtComments->isEnabled());
    EXPECT_EQ(window.txtComments->text(), "Changed");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    EXPECT_FALSE(window.connection->IsTransactionActive());
    expectStoredAsBefore();

    // Undo shows the row as stored; nothing more is told.
    window.press("Undo");
    EXPECT_EQ(ui->events.size(), 1);
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Morning run");
}

TEST_P(UnwrittenRowTest, ADeleteTheDatabaseLeftUndoneIsToldAndTheRowStays) {
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");

    EXPECT_EQ(ui->events, (QStringList{"beep", "question: Are you sure you want to delete this record?", kNotDeleted}));
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 1);
    EXPECT_EQ(window.txtComments->text(), "Morning run");
    EXPECT_TRUE(window.segmentEnabled("Delete"));
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
    EXPECT_FALSE(window.connection->IsTransactionActive());
    expectStoredAsBefore();
}

INSTANTIATE_TEST_SUITE_P(
    KeptRows, UnwrittenRowTest,
    ::testing::Values(
        KeptRowCase{"SQLiteTriggersIgnore",
                    TrackingDatabase::SQLite,
                    {"CREATE TRIGGER keep_updates BEFORE UPDATE ON tracking BEGIN SELECT RAISE(IGNORE); END",
                     "CREATE TRIGGER keep_deletes BEFORE DELETE ON tracking BEGIN SELECT RAISE(IGNORE); END"}},
        KeptRowCase{"PostgreSQLRulesDoNothingInstead",
                    TrackingDatabase::PostgreSQL,
                    {"CREATE RULE keep_updates AS ON UPDATE TO tracking DO INSTEAD NOTHING",
                     "CREATE RULE keep_deletes AS ON DELETE TO tracking DO INSTEAD NOTHING"}},
        KeptRowCase{"PostgreSQLTriggerReturnsNull",
                    TrackingDatabase::PostgreSQL,
                    {"CREATE OR REPLACE FUNCTION vantrel_keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN RETURN NULL; END $$",
                     "CREATE TRIGGER keep_rows BEFORE UPDATE OR DELETE ON tracking FOR EACH ROW "
                     "EXECUTE FUNCTION vantrel_keep_row()"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row security lets the form read every note but change and delete only its own user's: a note of
// another user is still there, and the form says that the database kept it, never that it is gone.
// The form's user owns the table and is held to its policies all the same.
TEST(RowSecurityTest, ARowThePoliciesKeepFromTheUserIsToldAsKeptNeverAsGone) {
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::postgreSQL();
    for (const char* statement :
         {"DROP TABLE IF EXISTS rls_notes",
          "CREATE TABLE rls_notes (id SERIAL PRIMARY KEY, owner TEXT DEFAULT current_user, note TEXT)",
          "INSERT INTO rls_notes (owner, note) VALUES ('someone_else', 'theirs'), (current_user, 'mine')",
          "ALTER TABLE rls_notes ENABLE ROW LEVEL SECURITY", "ALTER TABLE rls_notes FORCE ROW LEVEL SECURITY",
          "CREATE POLICY reading ON rls_notes FOR SELECT USING (true)",
          "CREATE POLICY changing ON rls_notes FOR UPDATE USING (owner = current_user)",
          "CREATE POLICY deleting ON rls_notes FOR DELETE USING (owner = current_user)",
          "CREATE POLICY adding ON rls_notes FOR INSERT WITH CHECK (owner = current_user)"})
        database->ExecuteSQL(statement);
    ValueControlWindow window(database, "rls_notes", "note");
    auto* note = window.add<TextField>("txtNote", "note");
    ASSERT_TRUE(window.open());
    ASSERT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 1);
    const auto stored = [] {
        QStringList rows;
        for (auto row = TestServers::postgreSQL()->SelectSQL("SELECT id, owner, note FROM rls_notes ORDER BY id");
             !row->AfterLastRow(); row->MoveToNextRow())
            rows << row->ColumnAt(0).StringValue() + "|" + row->ColumnAt(1).StringValue() + "|" +
                        row->ColumnAt(2).StringValue();
        return rows;
    };
    const QStringList before = stored();

    window.press("Edit");
    note->setText("theirs, changed");
    window.press("Edit");
    EXPECT_EQ(ui->events, (QStringList{kNotSaved}));
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_FALSE(window.connection->IsNewRowPending());
    EXPECT_EQ(note->text(), "theirs, changed");
    EXPECT_EQ(window.list->RowCount(), 2);
    EXPECT_EQ(window.list->RowWithTag(1), 0);

    // Done again is refused again, and no copy is ever stored.
    window.press("Edit");
    EXPECT_EQ(ui->events, (QStringList{kNotSaved, kNotSaved}));
    EXPECT_EQ(stored(), before);

    window.press("Undo");
    EXPECT_EQ(note->text(), "theirs");
    ui->events.clear();
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(ui->events, (QStringList{"beep", "question: Are you sure you want to delete this record?", kNotDeleted}));
    EXPECT_EQ(window.list->RowWithTag(1), 0);
    EXPECT_EQ(note->text(), "theirs");
    EXPECT_EQ(stored(), before);

    // The user's own note is changed as ever.
    window.list->setSelectedRowIndex(1);
    window.press("Edit");
    note->setText("mine, changed");
    window.press("Edit");
    EXPECT_EQ(ui->events.size(), 3) << ui->events.join("; ").toStdString();
    EXPECT_TRUE(stored().value(1).endsWith("|mine, changed")) << stored().join("; ").toStdString();
}

// MariaDB, unless asked to count the rows found, counts an update that leaves every value as it was
// (here a trigger keeps the note) as changing no row. The update found its row and was carried out:
// it is saved, and shown as stored.
TEST(MariaDBUnchangedUpdateTest, AnUpdateThatLeavesTheValuesAsTheyWereIsSaved) {
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    database->ExecuteSQL("DROP TABLE IF EXISTS kept_notes");
    database->ExecuteSQL("CREATE TABLE kept_notes (id INT PRIMARY KEY, note TEXT)");
    database->ExecuteSQL("INSERT INTO kept_notes VALUES (1, 'one')");
    database->ExecuteSQL("CREATE TRIGGER keep_note BEFORE UPDATE ON kept_notes FOR EACH ROW SET NEW.note = OLD.note");
    ValueControlWindow window(database, "kept_notes", "note");
    auto* note = window.add<TextField>("txtNote", "note");
    ASSERT_TRUE(window.open());

    window.press("Edit");
    note->setText("changed");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(note->text(), "one");
    EXPECT_EQ(TestServers::mySQL()->SelectSQL("SELECT note FROM kept_notes")->ColumnAt(0).StringValue(), "one");
}

}  // namespace
