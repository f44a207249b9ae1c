// A new reading's key is the one its own insert stored, whatever gave it (a default of any kind,
// a trigger drawing from another sequence, an earlier insert of the connection): after Done the
// form shows the new reading, its edit reaches it alone, and nothing is stored twice (read back on
// a second connection).
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

struct Case {
    const char* name;
    TrackingDatabase::Kind kind;
    // Run after the readings are stored, on the connection that stored them.
    QStringList setUp;
    // Whether the window has a connection of its own, on which nothing was inserted yet.
    bool freshConnection;
};

const Case cases[] = {
    {"SQLiteTextKeyByDefault",
     TrackingDatabase::SQLite,
     {"ALTER TABLE tracking RENAME TO counted",
      "CREATE TABLE tracking (id TEXT PRIMARY KEY DEFAULT (lower(hex(randomblob(8)))), datetime TEXT, amount REAL, "
      "measuretype TEXT, activity TEXT, intensity TEXT, comment TEXT)",
      "INSERT INTO tracking SELECT 'r' || id, datetime, amount, measuretype, activity, intensity, comment FROM counted",
      "DROP TABLE counted"},
     false},
    {"PostgreSQLKeyByAFunction",
     TrackingDatabase::PostgreSQL,
     {"CREATE OR REPLACE FUNCTION vantrel_next_reading() RETURNS integer LANGUAGE plpgsql AS "
      "$$ BEGIN RETURN (SELECT COALESCE(MAX(id), 0) + 100 FROM tracking); END $$",
      "ALTER TABLE tracking ALTER COLUMN id SET DEFAULT vantrel_next_reading()"},
     true},
    {"PostgreSQLTriggerDrawingFromAnotherSequence",
     TrackingDatabase::PostgreSQL,
     {"DROP SEQUENCE IF EXISTS vantrel_other", "CREATE SEQUENCE vantrel_other START 2",
      "CREATE OR REPLACE FUNCTION vantrel_draw_other() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN PERFORM nextval('vantrel_other'); RETURN NEW; END $$",
      "CREATE TRIGGER vantrel_draw_other AFTER INSERT ON tracking FOR EACH ROW EXECUTE FUNCTION vantrel_draw_other()"},
     false},
    {"MariaDBKeyFromASequenceAfterOtherInserts",
     TrackingDatabase::MySQL,
     {"CREATE OR REPLACE SEQUENCE vantrel_reading START WITH 100",
      "ALTER TABLE tracking MODIFY id INT NOT NULL DEFAULT (NEXT VALUE FOR vantrel_reading)"},
     false},
    {"MariaDBKeyFromASequenceOnAFreshConnection",
     TrackingDatabase::MySQL,
     {"CREATE OR REPLACE SEQUENCE vantrel_reading START WITH 100",
      "ALTER TABLE tracking MODIFY id INT NOT NULL DEFAULT (NEXT VALUE FOR vantrel_reading)"},
     true},
};

class NewRowKeyTest : public ::testing::TestWithParam<Case> {
protected:
    static std::shared_ptr<Database> preparedDatabase(TrackingDatabase& db) {
        for (const QString& statement : GetParam().setUp) db.database->ExecuteSQL(statement);
        return GetParam().freshConnection ? db.secondConnection() : db.database;
    }

    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    // Every stored reading's comment, read on a second connection.
    QStringList storedComments() const {
        QStringList comments;
        auto rows = db.secondConnection()->SelectSQL("SELECT comment FROM tracking ORDER BY comment");
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) comments << rows->ColumnAt(0).StringValue();
        return comments;
    }
    // The stored key of the reading with that comment, read on a second connection.
    QString storedKey(const QString& comment) const {
        auto second = db.secondConnection();
        return second->SelectSQL("SELECT id FROM tracking WHERE comment = " + second->Placeholder(1), {comment})
            ->ColumnAt(0)
            .StringValue();
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }

    TrackingDatabase db{GetParam().kind, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{preparedDatabase(db)};
};

TEST_P(NewRowKeyTest, TheNewReadingIsShownAndItsEditReachesItAlone) {
    window.press("New");
    window.fillNewReading();
    window.press("Edit");
    expectNoMessage();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Evening walk");
    EXPECT_EQ(window.cmbMeasureType->Text(), "Steps");
    EXPECT_EQ(storedComments(), (QStringList{"", "Evening walk", "Morning run", "Pool"}));
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toString(), storedKey("Evening walk"));

    window.press("Edit");
    window.txtComments->setText("Evening walk, edited");
    window.press("Edit");
    expectNoMessage();
    EXPECT_EQ(storedComments(), (QStringList{"", "Evening walk, edited", "Morning run", "Pool"}));
    EXPECT_EQ(window.txtComments->text(), "Evening walk, edited");
}

INSTANTIATE_TEST_SUITE_P(Keys, NewRowKeyTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
