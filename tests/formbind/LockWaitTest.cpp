// Done and Delete that wait for another connection's lock on the reading: the wait holds no
// event loop, so the connection tells its owner that it waits (a timer of the window's thread
// tells it), and once the lock is gone the reading is stored or deleted as at once.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class LockWaitTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        // A bound on a test that fails: a server waits for a row's lock without end.
        if (db.kind == TrackingDatabase::PostgreSQL) window.database()->ExecuteSQL("SET lock_timeout = '60s'");
    }

    // Presses `action` while another connection holds what a write of reading 1 waits for: the
    // file's write lock on SQLite, the row's lock on a server. The lock goes once the connection
    // tells that its work waits. Gives what it told, in order.
    QList<bool> pressWhileLocked(const QString& action) {
        const std::shared_ptr<Database> other = db.secondConnection();
        other->BeginWriteTransaction();
        other->ExecuteSQL("UPDATE tracking SET comment = comment WHERE id = 1");
        QList<bool> told;
        QObject guard;
        QObject::connect(window.connection, &TableConnection::DatabaseWaitChanged, &guard, [&](bool waiting) {
            told << waiting;
            if (!waiting) return;
            workRunningWhenTold = window.connection->IsDatabaseWorkRunning();
            other->RollbackTransaction();
        });
        window.press(action);
        return told;
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
    bool workRunningWhenTold = false;
};

TEST_P(LockWaitTest, DoneTellsItsWaitAndStoresOnceTheLockIsGone) {
    window.press("Edit");
    window.txtComments->setText("After the wait");
    EXPECT_EQ(pressWhileLocked("Edit"), (QList<bool>{true, false}));
    EXPECT_TRUE(workRunningWhenTold);
    EXPECT_FALSE(window.connection->IsDatabaseWorkRunning());
    EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join("; ").toStdString();
    EXPECT_EQ(db.stored(1, "comment").toString(), "After the wait");
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_EQ(window.listRows()[0], "2026-01-05 07:30:00 | 5.5 | Distance");
}

TEST_P(LockWaitTest, DeleteTellsItsWaitAndDeletesOnceTheLockIsGone) {
    ui->answers.enqueue(ui::Answer::Action);
    EXPECT_EQ(pressWhileLocked("Delete"), (QList<bool>{true, false}));
    EXPECT_TRUE(workRunningWhenTold);
    EXPECT_EQ(ui->events, (QStringList{"beep", "question: Are you sure you want to delete this record?"}));
    EXPECT_EQ(db.stored(1, "comment").toString(), "<no row>");
    EXPECT_EQ(window.listRows().size(), 2);
    EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
}

// The opening's first search, due while a save of a new reading waits, reads only once the save's
// work is over: a search meanwhile would read through the database the work uses.
TEST(LockWaitOpeningTest, AnOpeningDueWhileASaveWaitsComesAfterIt) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    ScopedRecordingUi ui;
    BoundTestWindow window(db.database);
    window.press("New");
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    const std::shared_ptr<Database> other = db.secondConnection();
    other->ExecuteSQL("BEGIN IMMEDIATE");
    int openingsWhenTold = -1;
    QObject::connect(window.connection, &TableConnection::DatabaseWaitChanged, [&](bool waiting) {
        if (!waiting) return;
        openingsWhenTold = window.openings;
        other->ExecuteSQL("ROLLBACK");
    });
    window.press("Edit");
    EXPECT_EQ(openingsWhenTold, 0);
    EXPECT_EQ(db.storedCount(), 4);
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(window.list->RowCount(), 4);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

RUN_ON_EVERY_ENGINE(LockWaitTest);

}  // namespace
