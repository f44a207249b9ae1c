// A table keyed by two columns, two of whose readings share the first: a save, a delete and a
// new reading each reach the one reading the user chose, named by both columns of its key, and
// every other reading stays as stored (read back on a second connection).
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kMorning = "2026-01-05 07:30:00", kEvening = "2026-01-06 18:00:00", kNoon = "2026-01-07 12:15:00";

const QList<TrackingDatabase::Reading>& readingsSharingAnId() {
    static const QList<TrackingDatabase::Reading> readings = {
        {kMorning, 5.5, "Distance", "Running", "Moderate", "Morning run", 1},
        {kEvening, 45, "Duration", "Cycling", "High", "Evening ride", 1},
        {kNoon, 320, "Calories Burned", "Swimming", "Low", "Pool", 2},
    };
    return readings;
}

// The id that a new reading takes is 1 too, so that only its date tells it from the others.
TrackingDatabase::Shape keyedByIdAndDateTime(TrackingDatabase::Kind kind) {
    const char* dateTime = kind == TrackingDatabase::SQLite       ? "TEXT"
                           : kind == TrackingDatabase::PostgreSQL ? "TIMESTAMP"
                                                                  : "DATETIME";
    return {"INTEGER NOT NULL DEFAULT 1", dateTime, "PRIMARY KEY (id, datetime)"};
}

class TwoColumnKeyTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    // Every stored reading as "id datetime: comment", read on a second connection in key order.
    QStringList stored() const {
        QStringList readings;
        auto rows = db.secondConnection()->SelectSQL(
            "SELECT id, datetime, comment FROM tracking ORDER BY id, datetime");
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            readings << QString("%1 %2: %3")
                            .arg(rows->ColumnAt(0).StringValue(), rows->ColumnAt(1).StringValue().left(19),
                                 rows->ColumnAt(2).StringValue());
        return readings;
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }
    // The list row that the connection's key names is the one selected.
    void expectListNamesTheShownReading() {
        EXPECT_EQ(window.list->RowWithTag(window.connection->CurrentPrimaryKeyValue()), window.list->SelectedRowIndex());
    }

    TrackingDatabase db{GetParam(), readingsSharingAnId(), "tracking", keyedByIdAndDateTime(GetParam())};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(TwoColumnKeyTest, ADoneChangesOnlyTheChosenReading) {
    window.list->setSelectedRowIndex(1);
    ASSERT_EQ(window.txtComments->text(), "Evening ride");
    window.press("Edit");
    window.txtComments->setText("Evening ride, edited");
    window.press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored(), (QStringList{"1 " + kMorning + ": Morning run", "1 " + kEvening + ": Evening ride, edited",
                                     "2 " + kNoon + ": Pool"}));

    // A changed date changes the key: the reading is found by its new key, in the list as in the database.
    window.press("Edit");
    window.dtpDate->setSelectedDate(QDateTime(QDate(2026, 1, 8), QTime(9, 0)));
    window.press("Edit");
    window.press("Edit");
    window.txtComments->setText("Moved");
    window.press("Edit");
    expectNoMessage();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(stored(), (QStringList{"1 " + kMorning + ": Morning run", "1 2026-01-08 09:00:00: Moved",
                                     "2 " + kNoon + ": Pool"}));
    EXPECT_EQ(window.listRows()[1], "2026-01-08 09:00:00 | 45 | Duration");
    expectListNamesTheShownReading();

    // Undo reads the reading again by its new key.
    window.press("Edit");
    window.txtComments->setText("Not kept");
    window.press("Undo");
    expectNoMessage();
    EXPECT_EQ(window.txtComments->text(), "Moved");
}

TEST_P(TwoColumnKeyTest, ADeleteDeletesOnlyTheChosenReading) {
    window.list->setSelectedRowIndex(0);
    ASSERT_EQ(window.txtComments->text(), "Morning run");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(ui->messages, QStringList());
    EXPECT_EQ(stored(), (QStringList{"1 " + kEvening + ": Evening ride", "2 " + kNoon + ": Pool"}));
    EXPECT_EQ(window.listRows(), (QStringList{kEvening + " | 45 | Duration", kNoon + " | 320 | Calories Burned"}));

    // The reading that shared the id is still there to be shown.
    window.list->setSelectedRowIndex(0);
    EXPECT_EQ(window.txtComments->text(), "Evening ride");
    expectNoMessage();
}

TEST_P(TwoColumnKeyTest, ANewReadingIsShownByItsWholeKeyAndItsEditReachesItAlone) {
    window.list->setSelectedRowIndex(1);
    window.press("New");
    window.fillNewReading();
    window.press("Edit");
    expectNoMessage();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Evening walk");
    EXPECT_EQ(window.dtpDate->SelectedDate(), QDateTime(QDate(2026, 2, 1), QTime(9, 10, 11)));

    window.press("Edit");
    window.txtComments->setText("Evening walk, edited");
    window.press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored(), (QStringList{"1 " + kMorning + ": Morning run", "1 " + kEvening + ": Evening ride",
                                     "1 2026-02-01 09:10:11: Evening walk, edited", "2 " + kNoon + ": Pool"}));
    // The list, which shows the new reading only once refreshed, keeps its rows as they were.
    EXPECT_EQ(window.listRows()[1], kEvening + " | 45 | Duration");
}

RUN_ON_EVERY_ENGINE(TwoColumnKeyTest);

// On SQLite a column of a key of several columns may hold NULL: such a reading is still found by
// its key, and one whose key another reading shares is never written.
TEST(TwoColumnKeyOnSQLiteTest, AKeyHoldingNullNamesItsReadingOrNothingIsWritten) {
    TrackingDatabase db{TrackingDatabase::SQLite,
                        {{kMorning, 1, "Steps", "Walking", "Low", "alone", 1},
                         {kEvening, 2, "Steps", "Walking", "Low", "twin", 2},
                         {kNoon, 3, "Steps", "Walking", "Low", "twin", 2}},
                        "tracking",
                        {"INTEGER", "TEXT", "PRIMARY KEY (id, datetime)"}};
    db.database->ExecuteSQL("UPDATE tracking SET datetime = NULL");
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
    ASSERT_TRUE(window.waitForOpening());
    const auto comments = [&] {
        QStringList stored;
        auto rows = db.secondConnection()->SelectSQL("SELECT comment FROM tracking ORDER BY amount");
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) stored << rows->ColumnAt(0).StringValue();
        return stored;
    };

    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.txtComments->setText("alone, edited");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(comments(), (QStringList{"alone, edited", "twin", "twin"}));

    window.list->setSelectedRowIndex(1);
    window.press("Edit");
    window.txtComments->setText("one twin");
    window.press("Edit");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    const QString notOne = "Error: Another record has the same key as this one, so this one cannot be told apart "
                           "from it; nothing was changed.";
    EXPECT_EQ(ui->messages, (QStringList{notOne, notOne}));
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "twin");
    EXPECT_EQ(comments(), (QStringList{"alone, edited", "twin", "twin"}));
}

}  // namespace
