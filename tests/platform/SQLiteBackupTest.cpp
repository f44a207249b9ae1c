/*
 * Tests an incremental SQLite backup from a source file into a copy file. SetUp fills the source
 * with 40 rows of 16000-byte random blobs, so the copy needs several steps. Each test opens a
 * backup with backupTo and drives it with copySome until it reports Done or Busy, or until it
 * throws. After Done, the copy's check runs through a BackgroundJob, the backup is destroyed, and
 * the copy file is reopened to count its rows. The cases are: a write made on the source
 * connection during the copy, a lock that another connection releases, a lock it keeps, and a
 * source file deleted before the backup starts.
 */
#include "platform/BackgroundJob.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SQLiteBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.setDatabaseFile(file("source.sqlite"));
        source.ExecuteSQL("CREATE TABLE Pages (Id INTEGER PRIMARY KEY, Bytes BLOB)");
        // 40 rows of 16000 bytes need many pages, so copying 20 pages per step takes several
        // steps; the first test expects at least five.
        for (int i = 0; i < 40; ++i) source.ExecuteSQL("INSERT INTO Pages (Bytes) VALUES (randomblob(16000))");
        copyFile = file("copy.sqlite");
    }
    // An existing empty file: neither side creates a database file.
    QString file(const char* name) const {
        const QString path = QDir(folder.path()).filePath(name);
        QFile created(path);
        // Opening for writing creates a zero-length file, which is closed when created goes out of
        // scope.
        created.open(QIODevice::WriteOnly);
        return path;
    }
    // Runs the copy's check as the backup runs it, by a job; throws what the check threw.
    static void check(SQLiteBackup& backup) {
        BackgroundJob job;
        std::optional<JobEnd<void>> checked;
        job.start([&backup](const JobContext& context) { backup.check(context); },
                  [&](const JobEnd<void>& end) { checked = end; });
        // ASSERT_TRUE returns from check when the wait runs out, so take is only reached once the
        // end callback has stored a JobEnd.
        ASSERT_TRUE(waitUntil([&] { return checked.has_value(); }, 60000));
        checked->take();
    }
    static qint64 count(const QString& file) {
        SQLiteDatabase db(file);
        return db.SelectSQL("SELECT COUNT(*) FROM Pages")->ColumnAt(0).IntegerValue();
    }

    QTemporaryDir folder;
    SQLiteDatabase source;
    QString copyFile;
};

TEST_F(SQLiteBackupTest, CopiesInStepsAndTakesWritesOfTheSourceConnectionMadeMeanwhile) {
    std::unique_ptr<SQLiteBackup> backup = source.backupTo(copyFile);
    int steps = 0;
    SQLiteBackup::Step step;
    // Any Step other than Copying ends the loop; the EXPECT_EQ below then requires that it ended
    // on Done rather than Busy.
    while ((step = backup->copySome(20)) == SQLiteBackup::Step::Copying) {
        // On the second step the source connection inserts a 41st row, which the finished copy
        // must contain.
        if (++steps == 2) source.ExecuteSQL("INSERT INTO Pages (Bytes) VALUES (randomblob(100))");
    }
    EXPECT_EQ(step, SQLiteBackup::Step::Done);
    EXPECT_GE(steps, 5);
    check(*backup);
    // The backup is destroyed before the copy is reopened, and afterwards no journal may be left
    // beside the copy.
    backup.reset();
    EXPECT_EQ(count(copyFile), 41);
    EXPECT_FALSE(QFile::exists(copyFile + "-journal"));
}

TEST_F(SQLiteBackupTest, ASourceLockedByAnotherConnectionIsWaitedForThenCopied) {
    std::unique_ptr<SQLiteBackup> backup = source.backupTo(copyFile);
    {
        SQLiteDatabase writer(source.DatabaseFile());
        writer.ExecuteSQL("BEGIN EXCLUSIVE");
        // While another connection holds an exclusive lock, copySome returns Busy instead of
        // throwing, and it does so twice in a row.
        EXPECT_EQ(backup->copySome(20), SQLiteBackup::Step::Busy);
        EXPECT_EQ(backup->copySome(20), SQLiteBackup::Step::Busy);
        // The insert adds row 41 and the commit releases the lock, so the copy made after the lock
        // is released has 41 rows.
        writer.ExecuteSQL("INSERT INTO Pages (Bytes) VALUES (randomblob(100))");
        writer.ExecuteSQL("COMMIT");
    }
    while (backup->copySome(20) != SQLiteBackup::Step::Done) {
    }
    check(*backup);
    backup.reset();
    EXPECT_EQ(count(copyFile), 41);
}

TEST_F(SQLiteBackupTest, ASourceThatStaysLockedFailsTheCopyAfterItsBusySteps) {
    std::unique_ptr<SQLiteBackup> backup = source.backupTo(copyFile);
    SQLiteDatabase writer(source.DatabaseFile());
    writer.ExecuteSQL("BEGIN EXCLUSIVE");
    try {
        // The lock is never released, so the loop can only end by throwing; reaching Done records
        // a failure.
        while (backup->copySome(20) != SQLiteBackup::Step::Done) {
        }
        ADD_FAILURE() << "the copy was made";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.Message(), "The data file " + source.DatabaseFile() + " is in use: another program is writing it.");
    }
    writer.ExecuteSQL("ROLLBACK");
}

TEST_F(SQLiteBackupTest, AMissingSourceFileIsNotCopied) {
    source.Connect();
    // The file is removed after Connect has opened it, and backupTo must still throw instead of
    // copying.
    QFile::remove(source.DatabaseFile());
    EXPECT_THROW(source.backupTo(copyFile), DatabaseException);
}

}  // namespace
