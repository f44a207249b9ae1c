/*
 * Tests the main window's backup command through the recording UI services. Each backup queues the
 * path the save dialog will answer with, clicks Backup Data and waits for the single message that
 * ends every backup. The checks cover the copy itself (its readings and integrity), the dialog's
 * request, permissions and open descriptors, replacing an old file, and refusing the data file
 * even through a link. They also cover failures whose messages name the reason while the target
 * stays as it was, and a cancelled dialog that writes nothing.
 */
#include "tests/windows/MainWindowFixture.h"

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

namespace {

class MainWindowBackupTest : public MainWindowFixture {
protected:
    // The window is opened only if the test has not opened it already, so a test can change the
    // data file's permissions first.
    void backUpTo(const QString& target) {
        if (!window) window = open();
        // Clearing the messages first makes the wait below, and the size checks after it, see only
        // this backup's message.
        ui->messages.clear();
        ui->savePaths.enqueue(target);
        window->btnBackupData()->click();
        // The copy is made from the event loop; every backup ends with a message.
        ASSERT_TRUE(waitUntil([&] { return !ui->messages.isEmpty(); }, 60000));
    }

    // Descriptors this process holds open on a file.
    static int openHandlesOn(const QString& file) {
        // The data file is compared by its canonical path because each `/proc/self/fd` entry is a
        // link whose target is the resolved path of what the descriptor holds open. Counting
        // matching links gives the descriptors on that file.
        const QString wanted = QFileInfo(file).canonicalFilePath();
        int count = 0;
        for (QDirIterator fds("/proc/self/fd", QDir::System | QDir::Files); fds.hasNext();)
            if (QFileInfo(fds.next()).symLinkTarget() == wanted) ++count;
        return count;
    }

    Window1* window = nullptr;
};

TEST_F(MainWindowBackupTest, ABackupToANewFileIsACheckedCopyOfTheReadings) {
    const QString target = QDir(home.documents()).filePath("Backup.sqlite");
    backUpTo(target);
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
    // Four is the same count the full-disk test finds in the data file, so the copy holds every
    // reading.
    EXPECT_EQ(storedCount(target), 4);
    SQLiteDatabase copy(target);
    EXPECT_EQ(copy.SelectSQL("PRAGMA integrity_check")->ColumnAt(0).StringValue(), "ok");
    // No part file is left beside the target after a successful backup.
    EXPECT_TRUE(leftovers(home.documents()).isEmpty());

    ASSERT_EQ(ui->saveRequests.size(), 1);
    const ui::SaveFileRequest& request = ui->saveRequests[0];
    EXPECT_EQ(request.title, "Save Backup Data");
    EXPECT_EQ(request.suggestedName, "Vantrel.sqlite");
    EXPECT_EQ(request.filter, "SQLite (*.sqlite)");
    EXPECT_EQ(request.actionCaption, "Save");
    EXPECT_EQ(request.cancelCaption, "Cancel");
    EXPECT_EQ(request.initialFolder, home.documents());
}

TEST_F(MainWindowBackupTest, ABackupKeepsTheDataFilesPermissionsAndClosesWhatItOpened) {
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                    QFile::ReadGroup | QFile::ReadOther;  // 0644
    ASSERT_TRUE(QFile::setPermissions(home.dataFile(), mode));
    window = open();
    const int handlesBefore = openHandlesOn(home.dataFile());
    ASSERT_GT(handlesBefore, 0);  // the table connection's own
    // Both rounds must keep mode 0644 on the target and bring the data file back to the handles
    // counted before, with none left on the target.
    for (const char* name : {"Backup.sqlite", "Backup.sqlite"}) {  // a new file, then one replaced
        const QString target = QDir(home.documents()).filePath(name);
        backUpTo(target);
        EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
        EXPECT_EQ(QFileInfo(target).permissions(), mode);
        EXPECT_EQ(openHandlesOn(home.dataFile()), handlesBefore);
        EXPECT_EQ(openHandlesOn(target), 0);
    }
}

TEST_F(MainWindowBackupTest, ABackupReplacesAnOldFileWhole) {
    const QString target = QDir(home.home()).filePath("old.sqlite");
    // The old target is 100000 bytes that are no database. Reading four rows from it afterwards
    // shows the copy took its place whole.
    ASSERT_TRUE(TempHome::writeFile(target, QByteArray(100000, 'x')));
    backUpTo(target);
    EXPECT_EQ(ui->messages, QStringList({"Data is backed up."}));
    EXPECT_EQ(storedCount(target), 4);
    EXPECT_TRUE(leftovers(home.home()).isEmpty());
}

TEST_F(MainWindowBackupTest, TheDataFileItselfIsRefusedAndKept) {
    window = open();
    const QByteArray before = TempHome::readFile(home.dataFile());
    // A backup onto the data file itself gives one message and leaves the data file's bytes
    // unchanged.
    backUpTo(home.dataFile());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0], "The backup can not be saved over the data file itself. Please choose another file.");
    EXPECT_EQ(TempHome::readFile(home.dataFile()), before);
    // The same file through another name is the same file.
    const QString link = QDir(home.home()).filePath("link.sqlite");
    // Through a symlink the refusal is the same: one message (the messages were cleared in
    // `backUpTo`), and the data file still holds four readings.
    ASSERT_TRUE(QFile::link(home.dataFile(), link));
    backUpTo(link);
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(storedCount(home.dataFile()), 4);
}

TEST_F(MainWindowBackupTest, FailuresNameTheReasonAndLeaveTheTargetAsItWas) {
    // A folder that cannot be written: its "parent" is a regular file.
    const QString notAFolder = QDir(home.home()).filePath("plain-file");
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Creating a file under a regular file fails, so the backup fails at creation and the plain
    // file stays at 0 bytes.
    backUpTo(notAFolder + "/Backup.sqlite");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: The data could not be backed up. The backup file cannot be created"))
        << ui->messages[0].toStdString();
    EXPECT_EQ(QFileInfo(notAFolder).size(), 0);

    // A target the copy cannot replace: a folder with a file in it.
    const QString folder = QDir(home.home()).filePath("taken.sqlite");
    // A folder that is not empty cannot be replaced by the copy, so its contents must survive.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    backUpTo(folder);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: The data could not be backed up. The backup file cannot replace"))
        << ui->messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
    EXPECT_TRUE(leftovers(home.home()).isEmpty());

    // A missing data file: the old backup stays.
    const QString target = QDir(home.home()).filePath("kept.sqlite");
    ASSERT_TRUE(TempHome::writeFile(target, "the old backup"));
    // The window from the earlier backups stays open while its data file is removed. The message
    // names that path.
    QFile::remove(home.dataFile());
    backUpTo(target);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0], "Error: The data could not be backed up. The data file " + home.dataFile() +
                                   " is gone: it was deleted or moved away.");
    EXPECT_EQ(TempHome::readFile(target), "the old backup");
    EXPECT_TRUE(leftovers(home.home()).isEmpty());
}

TEST_F(MainWindowBackupTest, AFullDiskNamesTheBackupAndTheCauseAndKeepsTheOldBackup) {
    // Room for the old backup and all but the last page of the copy.
    const qint64 dataPages = SmallFileSystem::pagesOf(QFileInfo(home.dataFile()).size());
    // More than one page is needed so that the copy can write some pages before the disk runs out.
    ASSERT_GT(dataPages, 1);
    SmallFileSystem disk(dataPages);
    // The test is skipped when the small file system cannot be mounted.
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("Backup.sqlite");
    ASSERT_TRUE(TempHome::writeFile(target, "the old backup"));

    backUpTo(target);
    // The message shows the target with native separators and the system's reason.
    EXPECT_EQ(ui->messages, QStringList({"Error: The data could not be backed up. The backup file " +
                                         QDir::toNativeSeparators(target) +
                                         " could not be written: No space left on device."}));
    EXPECT_EQ(TempHome::readFile(target), "the old backup");
    EXPECT_TRUE(leftovers(QFileInfo(target).path()).isEmpty());
    EXPECT_EQ(storedCount(home.dataFile()), 4);
}

TEST_F(MainWindowBackupTest, CancellingTheDialogShowsAndWritesNothing) {
    window = open();
    // Nothing is queued in `savePaths`, so the dialog gets no path: one request, no message.
    window->btnBackupData()->click();
    EXPECT_EQ(ui->saveRequests.size(), 1);
    EXPECT_TRUE(ui->messages.isEmpty());
    // Hidden files are listed too, so a hidden part file would also fail this check.
    EXPECT_EQ(QDir(home.documents()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
