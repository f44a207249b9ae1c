// Values a new row takes from the database: a key that a sequence, identity or AUTO_INCREMENT
// counts, left empty in the form, and a column the database computes, which the form never
// writes. The form then shows them as stored; what is stored is read back on a second connection.
// And a new row the server refuses says the server's reason.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// Run once per engine kind; the database starts with no sample readings, and each test builds its
// own table.
class NewRowValuesTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    // The stored rows as "id|a|twice|note", read on a second connection in key order.
    QStringList storedRows() const {
        // Read on a second connection, so the result is what the database holds, not what the
        // window's connection shows.
        QStringList rows;
        auto second = db.secondConnection();
        // The loop stops at AfterLastRow; ORDER BY id makes the list order match the expected
        // "1|…", "2|…", "3|…".
        for (auto row = second->SelectSQL("SELECT id, a, twice, note FROM made ORDER BY id"); !row->AfterLastRow();
             row->MoveToNextRow()) {
            QStringList values;
            for (int i = 0; i < 4; ++i) values << row->ColumnAt(i).StringValue();
            rows << values.join('|');
        }
        return rows;
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }

    ScopedRecordingUi ui;
    TrackingDatabase db{GetParam(), {}};
};

TEST_P(NewRowValuesTest, ACountedKeyLeftEmptyAndAGeneratedColumnAreTheDatabasesToFill) {
    QStringList declarations;
    // PostgreSQL tries a SERIAL key and an identity key, MariaDB a VIRTUAL and a PERSISTENT
    // generated column, and the default case one SQLite table whose INTEGER PRIMARY KEY counts its
    // own keys.
    switch (GetParam()) {
    case TrackingDatabase::PostgreSQL:
        declarations = {"id SERIAL PRIMARY KEY, a INT, twice INT GENERATED ALWAYS AS (a * 2) STORED, note TEXT",
                        "id INT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, a INT, "
                        "twice INT GENERATED ALWAYS AS (a * 2) STORED, note TEXT"};
        break;
    case TrackingDatabase::MySQL:
        declarations = {"id INT AUTO_INCREMENT PRIMARY KEY, a INT, twice INT AS (a * 2) VIRTUAL, note TEXT",
                        "id INT AUTO_INCREMENT PRIMARY KEY, a INT, twice INT AS (a * 2) PERSISTENT, note TEXT"};
        break;
    default:
        declarations = {"id INTEGER PRIMARY KEY, a INT, twice INT GENERATED ALWAYS AS (a * 2) VIRTUAL, note TEXT"};
    }
    // Each declaration gets a fresh table and a fresh window; messages are cleared so a message
    // from one declaration is not charged to the next.
    for (const QString& declaration : declarations) {
        SCOPED_TRACE(declaration.toStdString());
        ui->messages.clear();
        db.database->ExecuteSQL("DROP TABLE IF EXISTS made");
        db.database->ExecuteSQL("CREATE TABLE made (" + declaration + ")");
        // The seeded row has a = 1, so the computed column shows 2 as soon as the window opens.
        db.database->ExecuteSQL("INSERT INTO made (a, note) VALUES (1, 'first')");
        ValueControlWindow window(db.database, "made", "note");
        auto* id = window.add<NumberField>("numId", "id");
        auto* a = window.add<NumberField>("numA", "a");
        auto* twice = window.add<NumberField>("numTwice", "twice");
        auto* note = window.add<TextField>("txtNote", "note");
        ASSERT_TRUE(window.open());
        EXPECT_EQ(twice->text(), "2");

        // The key field is left empty and writable; "second" stores a = 3 and gets id 2 and twice
        // 6, "third" stores a = 4 and gets id 3 and twice 8.
        for (const char* added : {"second", "third"}) {
            window.press("New");
            EXPECT_FALSE(id->isReadOnly());
            EXPECT_TRUE(twice->isReadOnly());  // the database computes it
            a->setText(added == QString("second") ? "3" : "4");
            note->setText(added);
            window.press("Edit");
            expectNoMessage();
            EXPECT_FALSE(window.connection->IsEditingRow());
        }
        EXPECT_EQ(storedRows(), (QStringList{"1|1|2|first", "2|3|6|second", "3|4|8|third"}));
        // After the save the form shows the key and computed value the database gave the last new
        // row.
        EXPECT_EQ(id->text(), "3");
        EXPECT_EQ(twice->text(), "8");

        // Editing the stored row changes a to 5; the form then shows twice as 10, which only the
        // database computed.
        window.press("Edit");
        EXPECT_TRUE(twice->isReadOnly());
        a->setText("5");
        window.press("Edit");
        expectNoMessage();
        EXPECT_EQ(twice->text(), "10");
        EXPECT_EQ(storedRows().constLast(), "3|5|10|third");
    }
}

RUN_ON_EVERY_ENGINE(NewRowValuesTest);

// Each refusal of a new row by MariaDB says the server's reason, and the new row stays to be mended.
TEST(RefusedNewRowTest, EachRefusalOfANewRowSaysTheServersReason) {
    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TestServers::mySQL();
    database->ExecuteSQL("DROP TABLE IF EXISTS refusing");
    database->ExecuteSQL("CREATE TABLE refusing (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(3) NOT NULL UNIQUE, "
                         "n INT CHECK (n > 0))");
    database->ExecuteSQL("INSERT INTO refusing (code, n) VALUES ('a', 1)");
    ValueControlWindow window(database, "refusing", "code");
    auto* code = window.add<TextField>("txtCode", "code");
    auto* n = window.add<NumberField>("numN", "n");
    ASSERT_TRUE(window.open());
    const struct {
        const char* code;
        const char* n;
        const char* message;
    } cases[] = {
        {"a", "2", "Error: Duplicate entry 'a' for key 'code'"},
        {"b", "-1", "Error: CONSTRAINT `refusing.n` failed for `vantrel_test`.`refusing`"},
        {"abcd", "2", "Error: Data too long for column 'code' at row 1"},
    };
    // New is pressed once; each case retypes the same pending new row, so every refusal must leave
    // it pending.
    window.press("New");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui->messages.clear();
        code->setText(c.code);
        n->setText(c.n);
        window.press("Edit");
        // The joined messages must equal the expected text exactly, so one refusal gives one
        // message.
        EXPECT_EQ(ui->messages.join("; ").toStdString(), c.message);
        EXPECT_TRUE(window.connection->IsNewRowPending());
    }
    // A new connection counts rows: only the seeded one, so none of the refused inserts was
    // stored.
    auto second = TestServers::mySQL();
    EXPECT_EQ(second->SelectSQL("SELECT COUNT(*) FROM refusing")->ColumnAt(0).IntegerValue(), 1);
}

}  // namespace
