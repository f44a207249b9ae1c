// A save is read back by the key the database stored, which may differ from the key typed (a number
// rounded into its column) or be moved by a trigger: the form shows the row saved, and where the
// database does not tell the key it stored, the message says that the row was saved and why it is
// not shown. What is stored is read back on a second connection.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// The rows `select` reads on a second connection, each as its columns' texts joined by "|".
QStringList storedRows(TrackingDatabase::Kind kind, const QString& select) {
    QStringList rows;
    for (auto row = TrackingDatabase::server(kind)->SelectSQL(select); !row->AfterLastRow(); row->MoveToNextRow()) {
        QStringList values;
        for (int i = 0; i < row->ColumnCount(); ++i) values << row->ColumnAt(i).StringValue();
        rows << values.join('|');
    }
    return rows;
}

TEST(SavedKeyTest, AKeyPartStoredOtherwiseThanTypedIsReadBackAsStored) {
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    database->ExecuteSQL("DROP TABLE IF EXISTS pairs");
    database->ExecuteSQL("CREATE TABLE pairs (a INT, b INT, note TEXT, PRIMARY KEY (a, b))");
    database->ExecuteSQL("INSERT INTO pairs VALUES (1, 1, 'one'), (2, 1, 'two')");
    ValueControlWindow window(database, "pairs", "note");
    auto* a = window.add<NumberField>("numA", "a");
    auto* note = window.add<TextField>("txtNote", "note");
    ASSERT_TRUE(window.open());

    window.press("Edit");
    a->setText("3.6");
    note->setText("one, moved");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(a->text(), "4");
    EXPECT_EQ(note->text(), "one, moved");
    EXPECT_EQ(window.list->CellTextAt(0, 0), "one, moved");
    EXPECT_EQ(window.list->RowWithTag(QVariantList{4, 1}), 0);

    // The next edit reaches the row by its key as stored.
    window.press("Edit");
    note->setText("one, again");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(storedRows(TrackingDatabase::MySQL, "SELECT a, b, note FROM pairs ORDER BY a"),
              (QStringList{"2|1|two", "4|1|one, again"}));
}

class TriggerMovedKeyTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {};

// PostgreSQL tells the key its update stored; MariaDB cannot, and the form says that the row was saved.
TEST_P(TriggerMovedKeyTest, ASaveWhoseKeyATriggerMovedIsNeverToldAsADeletion) {
    const bool postgreSQL = GetParam() == TrackingDatabase::PostgreSQL;
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TrackingDatabase::server(GetParam());
    database->ExecuteSQL("DROP TABLE IF EXISTS moved");
    database->ExecuteSQL("CREATE TABLE moved (id INT PRIMARY KEY, note TEXT)");
    database->ExecuteSQL("INSERT INTO moved VALUES (1, 'one'), (2, 'two')");
    if (postgreSQL) {
        database->ExecuteSQL("CREATE OR REPLACE FUNCTION vantrel_move_key() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN NEW.id := NEW.id + 100; RETURN NEW; END $$");
        database->ExecuteSQL("CREATE TRIGGER vantrel_move_key BEFORE UPDATE ON moved FOR EACH ROW "
                             "EXECUTE FUNCTION vantrel_move_key()");
    } else {
        database->ExecuteSQL("CREATE TRIGGER vantrel_move_key BEFORE UPDATE ON moved FOR EACH ROW "
                             "SET NEW.id = NEW.id + 100");
    }
    ValueControlWindow window(database, "moved", "note");
    auto* id = window.add<NumberField>("numId", "id");
    auto* note = window.add<TextField>("txtNote", "note");
    ASSERT_TRUE(window.open());

    window.press("Edit");
    note->setText("one, saved");
    window.press("Edit");
    EXPECT_EQ(storedRows(GetParam(), "SELECT id, note FROM moved ORDER BY id"),
              (QStringList{"2|two", "101|one, saved"}));
    EXPECT_FALSE(window.connection->IsEditingRow());
    if (postgreSQL) {
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
        EXPECT_EQ(id->text(), "101");
        EXPECT_EQ(note->text(), "one, saved");
        EXPECT_EQ(window.list->RowWithTag(101), 0);
        EXPECT_EQ(window.list->CellTextAt(0, 0), "one, saved");
    } else {
        EXPECT_EQ(ui->messages.join("; ").toStdString(),
                  "The record was saved, but it could not be read back to be shown; refreshing the list shows it. No "
                  "record has its key now: a trigger or another program may have changed its key, or deleted it.");
        EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
        EXPECT_EQ(note->text(), "");
        // The list no longer shows the row under the key it had: clicked, it would be told as deleted.
        EXPECT_EQ(window.list->RowWithTag(1), -1);
        EXPECT_EQ(window.list->RowCount(), 1);
        window.list->setSelectedRowIndex(0);
        EXPECT_EQ(note->text(), "two");
        EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, TriggerMovedKeyTest,
                         ::testing::Values(TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),
                         [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); });

}  // namespace
