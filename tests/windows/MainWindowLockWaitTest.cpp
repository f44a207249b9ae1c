// Done or Delete while another program holds the data file for its write: the window shows
// that it is busy and repaints, drops input and refuses to close until the lock is gone, then
// ends as it would have at once. A wait that gives up says so once, and leaves the edit or
// the reading for another try.
#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/Canvas.h"
#include "tests/support/DataFileWriteLock.h"
#include "tests/support/LockAfterCommit.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <sqlite3.h>

namespace {

using Stage = DataFileWriteLock::Stage;

const QString kDeleteQuestion = "question: Are you sure you want to delete this record?";
const QString kInUse = " is in use: another program is writing it.";
const QString kEditKept = " Your edit is kept; save it again once the other program is done.";

class MainWindowLockWaitTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window = open();
    }

    // What the window was like while a command waited for the lock, seen from its event loop.
    struct Seen {
        bool overlayShown = false;
        bool overlayPaintedAtOnce = false;
        bool repainted = false;
        bool closeRefused = false;
        bool editing = false;
        bool lockReleased = false;
    };

    // Presses the editing button's `caption` while `lock` holds the data file. Once the overlay is
    // up, the name field is repainted; then the window is closed, a key typed into the name field
    // and New clicked, and only then the lock released.
    Seen pressWhileLocked(const QString& caption, DataFileWriteLock& lock) {
        Seen seen;
        PaintCounter overlayPaints(window->CanvasWorking());
        PaintCounter namePaints(window->txtName());
        int namePaintsBefore = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (window->CanvasWorking()->isHidden()) return;
            if (namePaintsBefore < 0) {
                seen.overlayShown = true;
                seen.overlayPaintedAtOnce = overlayPaints.paints > 0;
                namePaintsBefore = namePaints.paints;
                window->txtName()->update();
                return;
            }
            if (namePaints.paints == namePaintsBefore) return;
            watch.stop();
            seen.repainted = true;
            seen.closeRefused = !window->close();
            // A window that closed anyway would go inside the wait, which would then never end: the
            // test fails on the refusal instead.
            if (!seen.closeRefused) QCoreApplication::removePostedEvents(window, QEvent::DeferredDelete);
            seen.editing = window->TrackingConnection()->IsEditingRow();
            typeKey(window->txtName(), Qt::Key_X, "X");
            QWidget* newSegment = window->EditingButton1()->segmentWidget(window->EditingButton1()->ButtonIndex("New"));
            click(newSegment, newSegment->rect().center());
            lock.release();
            seen.lockReleased = true;
        });
        watch.start(0);
        press(window, caption);
        watch.stop();
        return seen;
    }

    static void expectAnsweredWhileWaiting(const Seen& seen) {
        EXPECT_TRUE(seen.overlayShown) << "the window froze: its overlay did not show while it waited";
        EXPECT_TRUE(seen.overlayPaintedAtOnce);
        EXPECT_TRUE(seen.repainted);
        EXPECT_TRUE(seen.closeRefused) << "the window closed while it waited";
        EXPECT_TRUE(seen.lockReleased);
    }

    double storedAmount(const QString& dateTime) const {
        SQLiteDatabase db(home.dataFile());
        return db.SelectSQL("SELECT Amount FROM Tracking WHERE DateTime = ?", {dateTime})->ColumnAt(0).DoubleValue();
    }

    QString editCaption() const { return window->EditingButton1()->SegmentCaption(3); }

    Window1* window = nullptr;
};

const struct {
    const char* what;
    Stage stage;
} kLocks[] = {
    {"a write under way: other writers wait", Stage::Writing},
    // The save reads nothing on the window's thread, or the window would freeze here.
    {"a commit under way: readers wait too", Stage::Committing},
};

TEST_F(MainWindowLockWaitTest, DoneWaitingForTheLockKeepsTheWindowAnsweringThenStores) {
    double amount = 6;
    for (const auto& lockKind : kLocks) {
        SCOPED_TRACE(lockKind.what);
        ++amount;
        press(window, "Edit");
        window->numAmount()->setText(QString::number(amount));
        DataFileWriteLock lock(home.dataFile(), lockKind.stage);
        const Seen seen = pressWhileLocked("Done", lock);

        expectAnsweredWhileWaiting(seen);
        EXPECT_TRUE(seen.editing) << "the close ended the edit while its save waited";
        EXPECT_TRUE(window->CanvasWorking()->isHidden());
        EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join("; ").toStdString();
        EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), amount);
        EXPECT_EQ(listRows(window)[0], QString("2026-03-01 07:15:00 | %1 | Distance Kilometers").arg(amount));
        EXPECT_FALSE(window->TrackingConnection()->IsEditingRow());
        EXPECT_EQ(editCaption(), "Edit");
        EXPECT_EQ(window->txtName()->text(), "");
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(MainWindowLockWaitTest, DeleteWaitingForTheLockKeepsTheWindowAnsweringThenDeletes) {
    int left = 4;
    for (const auto& lockKind : kLocks) {
        SCOPED_TRACE(lockKind.what);
        ui->events.clear();
        window->SearchResults()->setSelectedRowIndex(0);
        ui->answers.enqueue(ui::Answer::Action);
        DataFileWriteLock lock(home.dataFile(), lockKind.stage);
        const Seen seen = pressWhileLocked("Delete", lock);

        expectAnsweredWhileWaiting(seen);
        --left;
        EXPECT_TRUE(window->CanvasWorking()->isHidden());
        EXPECT_EQ(ui->events, (QStringList{"beep", kDeleteQuestion}));
        EXPECT_EQ(storedCount(home.dataFile()), left);
        EXPECT_EQ(listRows(window).size(), left);
        EXPECT_EQ(window->SearchResults()->SelectedRowCount(), 0);
        EXPECT_EQ(window->txtName()->text(), "");
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(MainWindowLockWaitTest, AWaitThatGivesUpSaysSoOnceAndLeavesTheEditOrTheReadingForAnotherTry) {
    // The engine waits five seconds for a lock; here it gives up at once.
    sqlite3_busy_timeout(dynamic_cast<SQLiteDatabase&>(*window->TrackingConnection()->Connection).handle(), 0);
    auto lock = std::make_unique<DataFileWriteLock>(home.dataFile(), Stage::Writing);
    press(window, "Edit");
    window->numAmount()->setText("7");
    press(window, "Done");
    EXPECT_EQ(ui->events, QStringList{"message: Error: The data file " + home.dataFile() + kInUse + kEditKept});
    EXPECT_TRUE(window->CanvasWorking()->isHidden());
    // The edit goes on with what was typed.
    EXPECT_TRUE(window->TrackingConnection()->IsEditingRow());
    EXPECT_TRUE(window->cmbMeasureType()->isEnabled());
    EXPECT_EQ(editCaption(), "Done");
    EXPECT_EQ(window->numAmount()->text(), "7");
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), 5);

    lock->release();
    ui->events.clear();
    press(window, "Done");
    EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join("; ").toStdString();
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), 7);
    EXPECT_EQ(editCaption(), "Edit");

    lock = std::make_unique<DataFileWriteLock>(home.dataFile(), Stage::Writing);
    ui->answers.enqueue(ui::Answer::Action);
    press(window, "Delete");
    EXPECT_EQ(ui->events, (QStringList{"beep", kDeleteQuestion, "beep",
                                       "message: Error: The selected row could not be removed. Table: Tracking. "
                                       "The data file " + home.dataFile() + kInUse}));
    // The reading is still stored, listed and shown.
    EXPECT_EQ(storedCount(home.dataFile()), 4);
    EXPECT_EQ(listRows(window).size(), 4);
    EXPECT_EQ(window->numAmount()->text(), "7");

    lock->release();
    ui->events.clear();
    ui->answers.enqueue(ui::Answer::Action);
    press(window, "Delete");
    EXPECT_EQ(ui->events, (QStringList{"beep", kDeleteQuestion}));
    EXPECT_EQ(storedCount(home.dataFile()), 3);
}

// The session ending, or anything else that closes every window, while a save waits for the
// data file or while its message is shown: the window stays, and so does the edit.
TEST_F(MainWindowLockWaitTest, ClosingEveryWindowDuringASaveOrItsMessageKeepsTheWindowAndTheEdit) {
    QPointer<Window1> alive(window);
    press(window, "Edit");
    window->numAmount()->setText("8");
    {
        DataFileWriteLock lock(home.dataFile(), Stage::Writing);
        bool refusedWhileWaiting = false;
        QTimer::singleShot(0, [&] {
            QApplication::closeAllWindows();
            refusedWhileWaiting = alive && alive->isVisible() && alive->TrackingConnection()->IsEditingRow();
            lock.release();
        });
        press(window, "Done");
        EXPECT_TRUE(refusedWhileWaiting);
    }
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), 8);

    // A save that fails for the lock: its message is up when every window is asked to close.
    sqlite3_busy_timeout(dynamic_cast<SQLiteDatabase&>(*window->TrackingConnection()->Connection).handle(), 0);
    press(window, "Edit");
    window->numAmount()->setText("9");
    DataFileWriteLock lock(home.dataFile(), Stage::Writing);
    bool refusedDuringMessage = false;
    ui->whenShown = [&](const QString&) {
        QApplication::closeAllWindows();
        refusedDuringMessage = alive && alive->isVisible();
    };
    press(window, "Done");
    ui->whenShown = nullptr;
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(refusedDuringMessage);
    // Refused while the message waits, without a question over it.
    EXPECT_TRUE(ui->questions.isEmpty());
    ASSERT_TRUE(alive);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui->messages, QStringList{"Error: The data file " + home.dataFile() + kInUse + kEditKept});
    // The edit goes on for another Done once the lock is gone.
    EXPECT_TRUE(window->TrackingConnection()->IsEditingRow());
    EXPECT_EQ(window->numAmount()->text(), "9");
    lock.release();
    press(window, "Done");
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), 9);
}

// Another program takes the data file between a save's commit and its read of the saved row:
// the reading is stored once, the edit is over, and the message says it was saved.
TEST_F(MainWindowLockWaitTest, ASaveWhoseReadBackFailsAfterItsCommitIsStoredOnceAndItsEditIsOver) {
    sqlite3* connection = dynamic_cast<SQLiteDatabase&>(*window->TrackingConnection()->Connection).handle();
    sqlite3_busy_timeout(connection, 0);
    const struct {
        const char* what;
        std::function<void()> enter;
        qint64 storedAfter;
    } cases[] = {
        {"a new reading", [&] { enterNewReading(window); }, 5},
        {"an edit",
         [&] {
             window->SearchResults()->setSelectedRowIndex(0);
             press(window, "Edit");
             window->numAmount()->setText("43");
         },
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->events.clear();
        c.enter();
        LockAfterCommit lock(connection, home.dataFile());
        press(window, "Done");
        ASSERT_TRUE(lock.taken());
        EXPECT_EQ(ui->events, QStringList{"message: The record was saved, but it could not be read back to be shown; "
                                          "refreshing the list shows it. The data file " +
                                          home.dataFile() + " is in use: another program is writing it."});
        lock.release();
        EXPECT_EQ(storedCount(home.dataFile()), c.storedAfter);
        // The edit is over: no Done is offered that could store it again.
        EXPECT_FALSE(window->TrackingConnection()->IsEditingRow());
        EXPECT_EQ(editCaption(), "Edit");
        EXPECT_FALSE(window->EditingButton1()->SegmentEnabled(window->EditingButton1()->ButtonIndex("Edit")));
        EXPECT_FALSE(window->cmbMeasureType()->isEnabled());
    }
    SQLiteDatabase stored(home.dataFile());
    EXPECT_EQ(stored.SelectSQL("SELECT Amount FROM Tracking WHERE DateTime = '2026-04-01 06:30:00'")->ColumnAt(0).DoubleValue(), 42);
    EXPECT_EQ(storedAmount("2026-03-01 07:15:00"), 43);
}

}  // namespace
