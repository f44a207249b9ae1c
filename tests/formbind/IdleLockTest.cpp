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

TEST(IdleLockTest, TwoWindowsOnOneFileEachSaveInTurn) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow first(std::make_shared<SQLiteDatabase>(db.file));
    BoundTestWindow second(std::make_shared<SQLiteDatabase>(db.file));
    ASSERT_TRUE(first.waitForOpening());
    ASSERT_TRUE(second.waitForOpening());
    for (const QString& comment : QStringList{"First window", "Second window", "First again"}) {
        BoundTestWindow& window = comment.startsWith("Second") ? second : first;
        window.press("Edit");
        window.txtComments->setText(comment);
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "comment").toString(), comment);
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

}  // namespace
