// The data file standing in the way of a write, for real: another program writing it, its disk
// full, or its folder read-only. Done and Delete name the file and say what is wrong with it;
// Done says that the edit is kept, and it is, for another try once the file takes writes again.
#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/support/DataFileWriteLock.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/UnwritableFolder.h"

#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kDeleteQuestion = "question: Are you sure you want to delete this record?";

class MainWindowBlockedDataFileTest : public MainWindowFixture {
protected:
    // The data folder on a small file system of its own, holding the data file with the readings.
    std::unique_ptr<SmallFileSystem> dataFolderOnSmallDisk() {
        addReadings(sampleReadings());
        const QString aside = home.home() + "/Vantrel.sqlite";
        EXPECT_TRUE(QFile::copy(home.dataFile(), aside));
        auto disk = std::make_unique<SmallFileSystem>(SmallFileSystem::pagesOf(QFileInfo(aside).size()) + 16,
                                                      home.dataFolder());
        if (disk->mounted()) {
            EXPECT_TRUE(QFile::copy(aside, home.dataFile()));
        }
        return disk;
    }

    QString storedComment() const { return storedText("Comment", "2026-03-01 07:15:00"); }

    // Done on an edited reading, Done on a new one, and Delete, while the data file stands in the
    // way for `why`: each names the file and says why; Done says that the edit is kept, and the
    // edit stays for another Done. Nothing is stored or deleted.
    void expectEveryWriteBlocked(const QString& why, const QString& kept) {
        const QString blocked = "The data file " + home.dataFile() + why;

        press(window, "Edit");
        window->txtComments()->setText("Typed while blocked");
        press(window, "Done");
        EXPECT_EQ(ui->events, QStringList{"message: Error: " + blocked + " " + kept});
        EXPECT_TRUE(window->TrackingConnection()->IsEditingRow());
        EXPECT_EQ(window->txtComments()->text(), "Typed while blocked");
        EXPECT_EQ(storedComment(), "Park loop");
        press(window, "Undo");

        ui->events.clear();
        enterNewReading(window);
        press(window, "Done");
        EXPECT_EQ(ui->events, QStringList{"message: Error: " + blocked + " " + kept});
        EXPECT_TRUE(window->TrackingConnection()->IsNewRowPending());
        EXPECT_EQ(window->numAmount()->text(), "42");
        EXPECT_EQ(storedCount(home.dataFile()), 4);
        press(window, "Undo");

        ui->events.clear();
        window->SearchResults()->setSelectedRowIndex(0);
        ui->answers.enqueue(ui::Answer::Action);
        press(window, "Delete");
        EXPECT_EQ(ui->events,
                  (QStringList{"beep", kDeleteQuestion, "beep",
                               "message: Error: The selected row could not be removed. Table: Tracking. " + blocked}));
        EXPECT_EQ(storedCount(home.dataFile()), 4);
        EXPECT_EQ(listRows(window).size(), 4);
        ui->events.clear();
    }

    // Once the file takes writes again, a Done stores the edit.
    void expectTheEditStoredOnceUnblocked() {
        press(window, "Edit");
        window->txtComments()->setText("Stored at last");
        press(window, "Done");
        EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join("; ").toStdString();
        EXPECT_EQ(storedComment(), "Stored at last");
    }

    Window1* window = nullptr;
};

TEST_F(MainWindowBlockedDataFileTest, AnotherProgramWritingTheFile) {
    window = open();
    // The engine waits five seconds for the lock; here it gives up at once.
    sqlite3_busy_timeout(dynamic_cast<SQLiteDatabase&>(*window->TrackingConnection()->Connection).handle(), 0);
    auto lock = std::make_unique<DataFileWriteLock>(home.dataFile(), DataFileWriteLock::Stage::Writing);
    expectEveryWriteBlocked(" is in use: another program is writing it.",
                            "Your edit is kept; save it again once the other program is done.");
    lock.reset();
    expectTheEditStoredOnceUnblocked();
}

TEST_F(MainWindowBlockedDataFileTest, ItsDiskFull) {
    const std::unique_ptr<SmallFileSystem> disk = dataFolderOnSmallDisk();
    SKIP_UNLESS_MOUNTED(*disk);
    window = open({});
    ASSERT_TRUE(disk->fill());
    expectEveryWriteBlocked(" cannot be written: its disk is full.",
                            "Your edit is kept; save it again once the disk has room.");
    ASSERT_TRUE(QFile::remove(disk->filePath(".filler")));
    expectTheEditStoredOnceUnblocked();
}

TEST_F(MainWindowBlockedDataFileTest, ItsFolderReadOnly) {
    const std::unique_ptr<SmallFileSystem> disk = dataFolderOnSmallDisk();
    SKIP_UNLESS_MOUNTED(*disk);
    ASSERT_TRUE(disk->makeReadOnly());
    window = open({});
    expectEveryWriteBlocked(" cannot be written: it or its folder is read-only.",
                            "Your edit is kept; save it again once the file and its folder can be written.");
}

// The data folder on a read-only bind mount, or marked immutable, before the window opens or while
// it is open: the file opens for writing where it may, and a write meets the folder that takes no
// journal.
struct Unwritable {
    const char* what;
    UnwritableFolder::Way way;
    bool beforeOpening;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) { *out << unwritable.what; }

class MainWindowUnwritableFolderTest : public MainWindowBlockedDataFileTest,
                                       public ::testing::WithParamInterface<Unwritable> {};

TEST_P(MainWindowUnwritableFolderTest, EveryWriteNamesTheFileAndItsFolder) {
    const Unwritable unwritable = GetParam();
    addReadings(sampleReadings());
    std::unique_ptr<UnwritableFolder> folder;
    if (unwritable.beforeOpening) folder = std::make_unique<UnwritableFolder>(home.dataFolder(), unwritable.way);
    window = open({});
    if (!unwritable.beforeOpening) folder = std::make_unique<UnwritableFolder>(home.dataFolder(), unwritable.way);
    SKIP_UNLESS_UNWRITABLE(*folder);
    expectEveryWriteBlocked(" cannot be written: it or its folder is read-only.",
                            "Your edit is kept; save it again once the file and its folder can be written.");
    folder.reset();
    expectTheEditStoredOnceUnblocked();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MainWindowUnwritableFolderTest,
    ::testing::Values(Unwritable{"OnAReadOnlyBindMount", UnwritableFolder::Way::ReadOnlyBindMount, true},
                      Unwritable{"OnAReadOnlyBindMountWhileOpen", UnwritableFolder::Way::ReadOnlyBindMount, false},
                      Unwritable{"MarkedImmutable", UnwritableFolder::Way::Immutable, true},
                      Unwritable{"MarkedImmutableWhileOpen", UnwritableFolder::Way::Immutable, false}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.what); });

}  // namespace
