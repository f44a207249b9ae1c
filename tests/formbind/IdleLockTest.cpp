// A bound window over an SQLite file holds no lock on it while it waits for
// the user: another program, or a second copy of this one, can write the file.
#include "platform/db/SQLiteDatabase.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Whether a connection of its own, waiting at most a second for locks, can add a reading.
bool anotherConnectionCanInsert(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 1000);
    const int code =
        sqlite3_exec(db, "INSERT INTO tracking (measuretype, amount) VALUES ('Other program', 1)", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return code == SQLITE_OK;
}

TEST(IdleLockTest, AnIdleWindowLeavesTheFileFreeInEveryState) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    struct State {
        const char* name;
        std::function<void()> reach;
    };
    const State states[] = {
        {"right after opening", [] {}},
        {"a row shown", [&] { window.list->setSelectedRowIndex(1); }},
        {"after a search that finds nothing", [&] { window.search->setText("no such reading"); }},
        {"after Refresh", [&] {
             window.search->setText("");
             window.search->Search();
         }},
        {"after a saved edit", [&] {
             window.press("Edit");
             window.txtComments->setText("Changed");
             window.press("Edit");
         }},
        {"after a saved new reading", [&] {
             window.press("New");
             window.numAmount->setText("3");
             window.cmbMeasureType->setText("Steps");
             window.press("Edit");
         }},
    };
    for (const State& state : states) {
        state.reach();
        EXPECT_TRUE(anotherConnectionCanInsert(db.file)) << state.name;
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// Two copies of the program on one file: each saves in turn, and a save over what the other
// saved since it was shown stores nothing and keeps its edit until the next Done.
TEST(IdleLockTest, TwoWindowsOnOneFileEachSaveInTurn) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow first(std::make_shared<SQLiteDatabase>(db.file));
    BoundTestWindow second(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(first.waitForOpening());
    ASSERT_TRUE(second.waitForOpening());
    const auto save = [](BoundTestWindow& window, const QString& comment) {
        window.press("Edit");
        window.txtComments->setText(comment);
        window.press("Edit");
    };
    save(first, "First window");
    save(second, "Second window");
    EXPECT_EQ(db.stored(1, "comment").toString(), "First window");
    EXPECT_EQ(second.txtComments->text(), "Second window");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().startsWith(
        "Error: Another program changed this record's comment since it was shown, so your changes were not saved yet."))
        << ui->messages.first().toStdString();

    // The second window's edit is kept: its next Done stores it.
    second.press("Edit");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Second window");
    first.list->setSelectedRowIndex(1);
    first.list->setSelectedRowIndex(0);
    save(first, "First again");
    EXPECT_EQ(db.stored(1, "comment").toString(), "First again");
    EXPECT_EQ(ui->messages.size(), 1);
}

}  // namespace
