#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/Canvas.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/CustomButton.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/Wait.h"
#include "windows/main/DataBackup.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A data file of many copy steps: the readings and a table of filler pages.
class MainWindowBackupStepsTest : public MainWindowFixture {
protected:
    static constexpr int kFillerBytes = 12 * 1024 * 1024;

    void SetUp() override {
        MainWindowFixture::SetUp();
        SQLiteDatabase db(home.dataFile());
        db.ExecuteSQL("CREATE TABLE Filler (Bytes BLOB)");
        for (int i = 0; i < 12; ++i) db.ExecuteSQL("INSERT INTO Filler VALUES (randomblob(1048576))");
        ASSERT_GT(QFileInfo(home.dataFile()).size(), qint64(kFillerBytes));
        window = open();
        target = QDir(home.documents()).filePath("Backup.sqlite");
    }

    static qint64 fillerBytes(const QString& file) {
        SQLiteDatabase db(file);
        return db.SelectSQL("SELECT SUM(LENGTH(Bytes)) FROM Filler")->ColumnAt(0).IntegerValue();
    }
    // Runs the event loop, a copy step at a time, until the copy in the making holds some megabytes.
    bool copyUnderWay() const {
        return waitPassByPass([&] {
            const QStringList parts = leftovers(home.documents());
            return parts.size() == 1 && QFileInfo(QDir(home.documents()).filePath(parts[0])).size() >= 1048576;
        }, 60000);
    }

    Window1* window = nullptr;
    QString target;
};

TEST_F(MainWindowBackupStepsTest, TheWindowAnswersAndShowsItIsBusyWhileTheCopyIsMade) {
    PaintCounter overlayPaints(window->CanvasWorking());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);

    ui->savePaths.enqueue(target);
    window->btnBackupData()->click();
    // The click returns before the copy is made, with the overlay shown and no second backup possible.
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(window->CanvasWorking()->isVisible());
    EXPECT_FALSE(window->btnBackupData()->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(target));
    // A click on another command meanwhile goes nowhere, then or later.
    click(window->btnReportToPDF(), window->btnReportToPDF()->rect().center());

    ASSERT_TRUE(waitUntil([&] { return !ui->messages.isEmpty(); }, 60000));
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui->saveRequests.size(), 1);
    EXPECT_EQ(ui->messages.size(), 1);
    // More turns of the event loop than the copy had steps, and the overlay painted meanwhile.
    const int steps = int(QFileInfo(home.dataFile()).size() / (DataBackup::kPagesPerStep * 4096));
    EXPECT_GE(steps, 5);
    EXPECT_GT(ticks, steps);
    EXPECT_GT(overlayPaints.paints, 0);
    EXPECT_TRUE(window->CanvasWorking()->isHidden());
    EXPECT_TRUE(window->btnBackupData()->isEnabled());

    EXPECT_EQ(storedCount(target), 4);
    EXPECT_EQ(fillerBytes(target), kFillerBytes);
    EXPECT_TRUE(leftovers(home.documents()).isEmpty());
}

TEST_F(MainWindowBackupStepsTest, AReadingSavedDuringTheCopyIsInIt) {
    ui->savePaths.enqueue(target);
    window->btnBackupData()->click();
    ASSERT_TRUE(copyUnderWay());
    ASSERT_TRUE(ui->messages.isEmpty());
    SQLiteDatabase& data = dynamic_cast<SQLiteDatabase&>(*window->TrackingConnection()->Connection);
    data.ExecuteSQL("INSERT INTO Tracking (DateTime, Amount, MeasureType) VALUES ('2026-03-06 08:00:00', 7, 'Steps')");
    ASSERT_TRUE(waitUntil([&] { return !ui->messages.isEmpty(); }, 60000));
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
    EXPECT_EQ(storedCount(target), 5);
}

TEST_F(MainWindowBackupStepsTest, AWindowClosedDuringTheCopyLeavesTheOldTargetAndNoPartFile) {
    ASSERT_TRUE(TempHome::writeFile(target, "the old backup"));
    ui->savePaths.enqueue(target);
    window->btnBackupData()->click();
    ASSERT_TRUE(copyUnderWay());
    delete window;
    window = nullptr;
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(TempHome::readFile(target), "the old backup");
    EXPECT_TRUE(leftovers(home.documents()).isEmpty());
}

// However the close comes, the window's button or the quit command, it is refused while the
// copy's steps or its check run, and the backup ends with its message.
TEST_F(MainWindowBackupStepsTest, EveryCloseTriedWhileTheBackupRunsIsRefusedAndItEndsWithItsMessage) {
    QPointer<Window1> shown = window;
    ui->savePaths.enqueue(target);
    window->btnBackupData()->click();
    // The quit command closes every window when the event loop next turns.
    window->menuBar()->findChild<QAction*>("FileQuit")->trigger();
    int refused = 0;
    ASSERT_TRUE(waitPassByPass(
        [&] {
            if (!shown || !ui->messages.isEmpty()) return true;
            EXPECT_FALSE(shown->close()) << "the window closed while the backup ran";
            ++refused;
            return false;
        },
        60000));
    ASSERT_TRUE(shown) << "the window closed while the backup ran";
    EXPECT_GE(refused, 5);
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
    EXPECT_EQ(storedCount(target), 4);
    EXPECT_EQ(fillerBytes(target), kFillerBytes);
    EXPECT_TRUE(shown->isVisible());
    // Once the backup is over the window closes.
    EXPECT_TRUE(shown->close());
}

// Memory that runs out while the copy is checked ends the backup as any failure does: the copy
// goes, the input, the overlay and the button come back, and then the reason is told.
TEST_F(MainWindowBackupStepsTest, ACheckThatRunsOutOfMemoryEndsTheBackupAsAnyFailureDoes) {
    ASSERT_TRUE(waitUntil([&] { return !window->SearchResults()->IsFilling(); }, 60000));
    ASSERT_TRUE(TempHome::writeFile(target, "the old backup"));
    ui->savePaths.enqueue(target);
    if (!FailingAllocation::available()) GTEST_SKIP() << "memory cannot be made to run out in this build";
    bool overlayWhenTold = true, buttonWhenTold = false;
    ui->whenShown = [&](const QString&) {
        overlayWhenTold = window->CanvasWorking()->isVisible();
        buttonWhenTold = window->btnBackupData()->isEnabled();
    };
    FailingAllocation::armForNextJobAllocation();
    window->btnBackupData()->click();
    ASSERT_TRUE(waitUntil([&] { return !ui->messages.isEmpty(); }, 60000));
    EXPECT_FALSE(FailingAllocation::armed());
    EXPECT_EQ(ui->messages, QStringList({"Error: The data could not be backed up. std::bad_alloc"}));
    EXPECT_TRUE(ui->shownWhileInputBlocked.isEmpty());
    EXPECT_FALSE(overlayWhenTold);
    EXPECT_TRUE(buttonWhenTold);
    EXPECT_EQ(TempHome::readFile(target), "the old backup");
    EXPECT_TRUE(leftovers(home.documents()).isEmpty());
    // The next backup is made.
    ui->messages.clear();
    ui->savePaths.enqueue(target);
    window->btnBackupData()->click();
    ASSERT_TRUE(waitUntil([&] { return !ui->messages.isEmpty(); }, 60000));
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
}

}  // namespace
