// A long result reaches the list in steps from the event loop; the list never
// mixes two results and never refills after it was emptied.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/CountedBatches.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/Wait.h"

#include "formbind/connection/ListRowPacker.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "platform/db/SQLiteFileRead.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/Exceptions.h"
#include "platform/ui/ColumnSort.h"
#include "platform/ui/CompactTableModel.h"

#include <QHeaderView>
#include <QPointer>
#include <atomic>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// A read whose batches and end the test hands over, on the window's thread.
class HandedRead : public RowRead {
public:
    // Hands over a batch of `rows` rows, keyed on from the last.
    void handOver(int rows) {
        pack(rows);
        emit progressed();
    }
    // Packs a batch of `rows` rows and tells nothing yet, as a read's thread whose signal still
    // waits in the event loop.
    void pack(int rows) {
        PackedRows batch(3);
        for (int row = 0; row < rows; ++row) {
            for (const char* cell : {"2030-01-01 08:00:00", "1", "Steps"}) batch.addCell(cell);
            batch.endRow(++lastKey_);
        }
        batches_.push_back(std::move(batch));
    }
    void end() {
        ended_ = true;
        emit progressed();
    }

    std::deque<PackedRows> takeBatches(size_t most) override { return takeFront(batches_, most); }
    bool hasBatches() const override { return !batches_.empty(); }
    bool ended() const override { return ended_; }
    std::exception_ptr failure() const override { return {}; }
    void pause() override { paused = true; }
    void resume() override { paused = false; }

    bool paused = false;

private:
    std::deque<PackedRows> batches_;
    qint64 lastKey_ = 0;
    bool ended_ = false;
};

class LongFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.database->ExecuteSQL(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO tracking (datetime, amount, measuretype, activity, intensity, comment) "
            "SELECT printf('2025-%02d-%02d 08:00:00', i % 12 + 1, i % 28 + 1), i % 500, 'Steps', 'Walking', "
            "'Low', 'reading ' || i FROM n");
        QObject::connect(window.list, &FormBind::QueryRowsListBox::FillFinished, [this] { ++finished; });
        ASSERT_TRUE(window.waitForOpening());
        ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    }

    // Packs rows as the connection has its list's rows packed.
    std::unique_ptr<RowPacker> listPacker() {
        FormBind::ListLayout layout = window.list->layout();
        layout.keyColumns = window.connection->PrimaryKeyColumns();
        return std::make_unique<FormBind::ListRowPacker>(layout);
    }

    // Has the connection fill its emptied list from a read the test hands batches over to.
    HandedRead* handedRead() {
        window.list->RemoveAllRows();
        auto started = std::make_unique<HandedRead>();
        HandedRead* running = started.get();
        window.connection->listRows().start(std::move(started), *window.list, [](const std::exception_ptr&) {});
        return running;
    }

    // Has the connection read `sql` into its list on a connection of its own, as it reads a large file.
    SQLiteFileRead* read(const QString& sql, FormBind::ListRowFeed::Failed failed = [](const std::exception_ptr&) {},
                         MakeRowPacker makePacker = {}) {
        if (!makePacker) makePacker = [this] { return listPacker(); };
        auto started = std::make_unique<SQLiteFileRead>(db.file, sql, QVariantList(), std::move(makePacker));
        SQLiteFileRead* running = started.get();
        window.connection->listRows().start(std::move(started), *window.list, std::move(failed));
        return running;
    }

    TrackingDatabase db{TrackingDatabase::SQLite, {}};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
    int finished = 0;
    int sorted = 0;
};

TEST_F(LongFillTest, EveryRowArrivesOnceAndTheFirstIsShownAtOnce) {
    EXPECT_EQ(window.list->RowCount(), 60000);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window.list->RowTagAt(59999).toLongLong(), 60000);
    EXPECT_EQ(window.txtComments->text(), "reading 1");
    EXPECT_TRUE(ui->messages.isEmpty());
}

// The rows of the batches listed go back and the next batches, of the same read or of the read
// that replaces it, write theirs into the same pages: every row listed keeps its own key and text.
TEST_F(LongFillTest, EveryRowKeepsItsKeyAndTextWhileTheBatchesPagesAreWrittenAgain) {
    window.connection->listRows().setListingPace(std::chrono::milliseconds(0));
    window.search->setText("2025-1");  // replaced while its batches are still listed
    window.search->setText("2025");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    ASSERT_EQ(window.list->RowCount(), 60000);
    for (int row = 0; row < window.list->RowCount(); ++row) {
        const int key = row + 1;
        ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), key);
        ASSERT_EQ(window.list->CellTextAt(row, 0),
                  QString::asprintf("2025-%02d-%02d 08:00:00", key % 12 + 1, key % 28 + 1));
    }
}

TEST_F(LongFillTest, ANewSearchReplacesAFillStillUnderWay) {
    window.search->setText("2025-01");  // a long result, filling in steps
    window.search->setText("2025-02-15");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    const qint64 expected = db.database
                                ->SelectSQL("SELECT COUNT(*) FROM tracking WHERE datetime LIKE '2025-02-15%'")
                                ->ColumnAt(0)
                                .IntegerValue();
    EXPECT_EQ(window.list->RowCount(), expected);
    for (int row = 0; row < window.list->RowCount(); ++row)
        ASSERT_TRUE(window.list->CellTextAt(row, 0).startsWith("2025-02-15"));
}

TEST_F(LongFillTest, EmptyingTheListDropsTheRowsStillToCome) {
    window.search->setText("2");
    window.list->RemoveAllRows();
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.list->RowCount(), 0);
    EXPECT_FALSE(window.list->IsFilling());
}

// Every reading, found slowly: each row counts the rows before it, so the read runs
// for minutes and its rows trickle in (the list shows rows of the whole table).
const char* const slowRead =
    "SELECT * FROM tracking WHERE (SELECT COUNT(*) FROM tracking t WHERE t.id <= tracking.id) > 0";

// Whether a connection of its own can take the file for writing at once.
bool fileIsFree(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int code = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return code == SQLITE_OK;
}

TEST_F(LongFillTest, ASupersededSearchNeverListsItsRowsAndIsAbandonedAtOnce) {
    window.list->RemoveAllRows();
    QPointer<SQLiteFileRead> slow = read(slowRead);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() > 0; }, 10000));
    EXPECT_TRUE(window.list->IsFilling());

    // From the new search on, every row listed is one it found.
    QStringList strayRows;
    QObject::connect(window.list->rowsModel(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            if (!window.list->CellTextAt(row, 0).startsWith("2025-02-14")) strayRows << window.list->CellTextAt(row, 0);
    });
    window.search->setText("2025-02-14");
    EXPECT_TRUE(slow.isNull());  // the slow read gave way at once: interrupted, its thread ended
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(strayRows.isEmpty()) << strayRows.join(", ").toStdString();
    EXPECT_EQ(window.list->RowCount(),
              db.database->SelectSQL("SELECT COUNT(*) FROM tracking WHERE datetime LIKE '2025-02-14%'")->ColumnAt(0).IntegerValue());
    EXPECT_GT(window.list->RowCount(), 0);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(LongFillTest, ARowFoundIsListedWhileTheReadStillLooksForTheNext) {
    window.list->RemoveAllRows();
    // The first reading matches at once; the next one only after a count that runs for minutes.
    read("SELECT * FROM tracking WHERE id = 1 OR (id = 2 AND (SELECT COUNT(*) FROM tracking a, tracking b) > 0)");
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() == 1; }, 10000));
    EXPECT_TRUE(window.list->IsFilling());
    EXPECT_EQ(window.list->RowTagAt(0).toLongLong(), 1);
    window.list->RemoveAllRows();
    EXPECT_TRUE(fileIsFree(db.file));
}

TEST_F(LongFillTest, EmptyingTheListLetsTheFileGoAtOnce) {
    window.list->RemoveAllRows();
    read(slowRead);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() > 0; }, 10000));
    EXPECT_FALSE(fileIsFree(db.file));  // the running read holds it
    window.list->RemoveAllRows();
    EXPECT_TRUE(fileIsFree(db.file));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.list->RowCount(), 0);
}

TEST_F(LongFillTest, ASaveDuringARunningReadIsNotHeldBackAndTheReadGoesOnWhereItWas) {
    window.list->RemoveAllRows();
    read(slowRead);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() > 0; }, 10000));
    window.press("Edit");
    window.txtComments->setText("Changed while listing");
    window.press("Edit");
    EXPECT_TRUE(window.list->IsFilling());  // not held until the read ends: that takes minutes
    EXPECT_EQ(db.stored(1, "comment").toString(), "Changed while listing");
    const int listed = window.list->RowCount();
    ASSERT_TRUE(waitUntil([&] { return window.list->RowCount() > listed + 100; }, 10000));
    EXPECT_TRUE(window.list->IsFilling());
    // Every row once, in key order.
    for (int row = 0; row < window.list->RowCount(); ++row)
        ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), row + 1);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A read in steps on the connection itself, as a small file or a server is read, takes no step
// while a save's work uses the connection from its job, though the window's event loop turns.
TEST_F(LongFillTest, AReadInStepsListsNothingWhileASavesWorkRunsAndGoesOnAfterIt) {
    window.list->RemoveAllRows();
    int readDuringTheSave = 0;
    const auto watchedPacker = [&] {
        return std::make_unique<WatchedPacker>(listPacker(), [&](const PackedRows&) {
            if (window.connection->IsDatabaseWorkRunning()) ++readDuringTheSave;
        });
    };
    window.connection->listRows().start(std::make_unique<SteppedRowRead>(db.database->SelectSQL(slowRead), watchedPacker),
                                        *window.list, [](const std::exception_ptr&) {});
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() > 0; }, 10000));
    window.press("Edit");
    window.txtComments->setText("Saved during the fill");
    int listedDuringTheSave = 0;
    QObject::connect(window.list->rowsModel(), &QAbstractItemModel::rowsInserted, [&] {
        if (window.connection->IsDatabaseWorkRunning()) ++listedDuringTheSave;
    });
    window.press("Edit");
    EXPECT_EQ(readDuringTheSave, 0);
    EXPECT_EQ(listedDuringTheSave, 0);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Saved during the fill");
    const int listed = window.list->RowCount();
    ASSERT_TRUE(waitUntil([&] { return window.list->RowCount() > listed; }, 10000));
    for (int row = 0; row < window.list->RowCount(); ++row)
        ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), row + 1);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A save refused for another program's change tells so once the list's read goes on again and
// the form shows the edit kept against the reading as stored.
TEST_F(LongFillTest, ASavesMessageComesAfterTheListsReadWentOnAgain) {
    HandedRead* running = handedRead();
    running->handOver(10);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() == 10; }));
    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.txtComments->setText("Mine");
    db.secondConnection()->ExecuteSQL("UPDATE tracking SET comment = 'Theirs' WHERE id = 1");
    bool pausedWhenTold = true;
    bool editableWhenTold = false;
    ui->whenShown = [&](const QString&) {
        pausedWhenTold = running->paused;
        editableWhenTold = !window.txtComments->isReadOnly() && window.editCaption() == "Done";
    };
    window.press("Edit");
    ui->whenShown = nullptr;
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_FALSE(pausedWhenTold);
    EXPECT_TRUE(editableWhenTold);
    EXPECT_EQ(window.txtComments->text(), "Mine");
    running->handOver(5);
    EXPECT_TRUE(waitUntil([this] { return window.list->RowCount() == 15; }));
}

// The first rows of a search that arrive while a reading is edited or a new one is typed select
// and load nothing, and ask nothing: the form stays with what the user does.
TEST_F(LongFillTest, RowsThatArriveDuringAnEditOrANewReadingSelectAndLoadNothing) {
    const struct {
        const char* what;
        std::function<void()> enter;
    } cases[] = {
        {"a new reading being typed",
         [&] {
             window.press("New");
             window.txtComments->setText("Typed");
         }},
        {"an edit with a change",
         [&] {
             window.list->setSelectedRowIndex(0);
             window.press("Edit");
             window.txtComments->setText("Typed");
         }},
        {"an edit without a change",
         [&] {
             window.list->setSelectedRowIndex(0);
             window.press("Edit");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter();
        const QString typed = window.txtComments->text();
        HandedRead* running = handedRead();
        running->handOver(10);
        ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() == 10; }));
        ASSERT_TRUE(handlePostedEvents());
        EXPECT_TRUE(ui->questions.isEmpty());
        EXPECT_EQ(window.list->SelectedRowCount(), 0);
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_EQ(window.txtComments->text(), typed);
        window.press("Undo");
    }
    // The new reading typed while rows arrive is stored as typed.
    window.press("New");
    window.numAmount->setText("7");
    window.cmbMeasureType->setText("Steps");
    handedRead()->handOver(10);
    window.txtComments->setText("Stored while listing");
    window.press("Edit");
    EXPECT_EQ(db.stored(60001, "comment").toString(), "Stored while listing");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// Rows that arrive while the delete question waits leave the reading it asks about shown: that one
// is deleted, not the first row listed meanwhile.
TEST_F(LongFillTest, RowsThatArriveWhileADeleteIsAskedLeaveTheReadingAskedAbout) {
    window.list->setSelectedRowIndex(5);
    ASSERT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 6);
    HandedRead* running = handedRead();
    ui->whenShown = [&](const QString&) { running->handOver(10); };
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    ui->whenShown = nullptr;
    // Listed among the rows that came, it is gone from the list as well.
    EXPECT_EQ(window.list->RowCount(), 9);
    EXPECT_EQ(window.list->RowWithTag(qint64(6)), -1);
    EXPECT_EQ(db.stored(6, "comment").toString(), "<no row>");
    EXPECT_EQ(db.stored(1, "comment").toString(), "reading 1");
    EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// The first rows of a fill that the delete's write lists as it begins (read, but not listed yet)
// select nothing: the write's own selection is the deleted row's, and afterwards the list selects
// no row while the form shows none.
TEST_F(LongFillTest, RowsListedAsADeleteBeginsSelectNothing) {
    window.list->setSelectedRowIndex(5);
    ASSERT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 6);
    HandedRead* running = handedRead();
    ui->whenShown = [&](const QString&) { running->pack(10); };
    ui->answers.enqueue(ui::Answer::Action);
    int selectionsTold = 0;
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SelectionChanged, [&] { ++selectionsTold; });
    window.press("Delete");
    ui->whenShown = nullptr;
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(db.stored(6, "comment").toString(), "<no row>");
    EXPECT_EQ(window.list->RowCount(), 9);
    EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
    EXPECT_EQ(window.list->SelectedRowCount(), 0);
    EXPECT_EQ(selectionsTold, 0);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A delete that empties the list of the fill's rows listed so far leaves the fill without first
// rows: the rows that come afterwards select and show nothing.
TEST_F(LongFillTest, RowsListedIntoAListADeleteEmptiedSelectNothing) {
    HandedRead* running = handedRead();
    running->handOver(1);
    ASSERT_TRUE(waitUntil([this] { return window.connection->CurrentPrimaryKeyValue().toLongLong() == 1; }));
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    ASSERT_EQ(db.stored(1, "comment").toString(), "<no row>");
    ASSERT_EQ(window.list->RowCount(), 0);
    running->handOver(10);
    running->end();
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.list->RowCount(), 10);
    EXPECT_EQ(window.list->SelectedRowCount(), 0);
    EXPECT_EQ(window.connection->EditState(), FormBind::EditSession::State::NothingShown);
    EXPECT_EQ(window.txtComments->text(), "");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(LongFillTest, AWriteAfterTheListWentLetsTheFileGo) {
    window.list->RemoveAllRows();
    read(slowRead);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() > 0; }, 10000));
    // The feed learns that its list is gone only from the event loop, which does not run before the write.
    delete window.list;
    window.list = nullptr;
    const FormBind::ListRowFeed::Pause pause(window.connection->listRows());
    EXPECT_TRUE(fileIsFree(db.file));
}

TEST_F(LongFillTest, AListThatFellBehindCatchesUpAFewBatchesATurnAndListsEveryRowOnce) {
    // More readings than the reader keeps waiting: it waits for the list, the read unfinished.
    db.database->ExecuteSQL(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240000) "
        "INSERT INTO tracking (datetime, amount, measuretype, activity, intensity, comment) "
        "SELECT '2026-01-01 08:00:00', 12.5, 'Steps', 'Walking', 'Low', 'more' FROM n");
    window.list->RemoveAllRows();
    // The window is busy until the read has packed a batch more than it keeps waiting (32): then
    // every batch it keeps waits for the list.
    BatchCounter counted;
    read("SELECT * FROM tracking", [](const std::exception_ptr&) {},
         [&] { return std::make_unique<CountedPacker>(listPacker(), counted); });
    counted.waitFor(33);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);  // one turn
    EXPECT_GT(window.list->RowCount(), 0);
    EXPECT_LT(window.list->RowCount(), 100000);
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 20000));
    ASSERT_EQ(window.list->RowCount(), 300000);
    for (int row = 0; row < window.list->RowCount(); ++row) ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), row + 1);
    EXPECT_EQ(finished, 2);  // the opening's fill and this one
}

// Each listing lays the list out and paints it again: once a fill shows rows, the rows that come
// are listed at the pace, not batch by batch. The read never waits for the pace, and its end and a
// write's pause list what came at once.
TEST_F(LongFillTest, OnceRowsShowTheRowsThatComeAreListedAtThePace) {
    FormBind::ListRowFeed& feed = window.connection->listRows();
    feed.setListingPace(std::chrono::hours(1));
    HandedRead* read = handedRead();
    read->handOver(10);
    EXPECT_EQ(window.list->RowCount(), 10);  // the first rows at once
    read->handOver(10);
    read->handOver(10);
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.list->RowCount(), 10);
    EXPECT_FALSE(read->hasBatches());
    {
        const FormBind::ListRowFeed::Pause write(feed);
        EXPECT_EQ(window.list->RowCount(), 30);
    }
    read->handOver(10);
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(window.list->RowCount(), 30);
    read->end();
    EXPECT_EQ(window.list->RowCount(), 40);
    EXPECT_FALSE(window.list->IsFilling());
    EXPECT_EQ(finished, 2);  // the opening's fill and this one

    // The pace lists what came meanwhile while the read goes on.
    feed.setListingPace(std::chrono::milliseconds(0));
    read = handedRead();
    read->handOver(10);
    read->handOver(10);
    ASSERT_TRUE(waitUntil([this] { return window.list->RowCount() == 20; }));
    EXPECT_TRUE(window.list->IsFilling());
    for (int row = 0; row < window.list->RowCount(); ++row) ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), row + 1);
}

TEST_F(LongFillTest, AFailedReadIsToldAndListsWhatCameBeforeIt) {
    QStringList failures;
    read("SELECT datetime FROM tracking", [&](const std::exception_ptr& failure) { failures << failureMessage(failure); });
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("amount", Qt::CaseInsensitive)) << failures[0].toStdString();
}

TEST_F(LongFillTest, ALongListSortsWithoutHoldingTheWindowAndKeepsKeysAndSelection) {
    window.list->setSelectedRowIndex(5);
    const QVariant selectedKey = window.list->RowTagAt(5);
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SortFinished, [this] { ++sorted; });
    emit window.list->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(window.list->IsSorting());
    ASSERT_TRUE(waitUntil([this] { return sorted == 1; }, 20000));
    EXPECT_FALSE(window.list->IsSorting());
    EXPECT_EQ(window.list->RowTagAt(window.list->SelectedRowIndex()), selectedKey);
    for (int row = 1; row < window.list->RowCount(); ++row)
        ASSERT_LE(QString::compare(window.list->CellTextAt(row - 1, 0), window.list->CellTextAt(row, 0), Qt::CaseInsensitive), 0) << row;
    // Each row still finds its key.
    for (const int row : {0, 777, 59999})
        EXPECT_EQ(window.list->RowWithTag(window.list->RowTagAt(row)), row);
    // A new reading's row, added to the sorted list, is found by its key too; it stands last, in no
    // order: the header shows none.
    window.list->AddRow({"2030-01-01 00:00:00", "1", "Steps"});
    EXPECT_FALSE(window.list->horizontalHeader()->isSortIndicatorShown());
    window.list->setRowTagAt(window.list->LastAddedRowIndex(), qint64(70000));
    EXPECT_EQ(window.list->RowWithTag(qint64(70000)), 60000);
    EXPECT_EQ(window.list->RowTagAt(window.list->RowWithTag(qint64(5))).toLongLong(), 5);
}

// A sort moves the rows under the view: the selected one is kept in view, as after a search,
// whether a job sorts the list or it is short enough to be sorted at once.
TEST_F(LongFillTest, ASortKeepsTheSelectedRowInView) {
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SortFinished, [this] { ++sorted; });
    FormBind::QueryRowsListBox& list = *window.list;
    const auto rowInView = [&](int row) {
        const QRect shown = list.visualRect(list.model()->index(row, 0));
        return shown.top() >= 0 && shown.bottom() < list.viewport()->height();
    };
    const struct {
        const char* what;
        const char* search;  // nothing: every reading
        int rows;
        int selected;
        int column;
    } cases[] = {
        {"sorted by a job", nullptr, 60000, 30000, 0},
        {"sorted at once", "2025-03", 5000, 2500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.search) window.search->setText(c.search);
        ASSERT_TRUE(waitUntil([&] { return !list.IsFilling(); }, 10000));
        ASSERT_EQ(list.RowCount(), c.rows);
        ASSERT_EQ(list.RowCount() >= ColumnSort::kRowsSortedInPlace, c.search == nullptr);
        list.setSelectedRowIndex(c.selected);
        ASSERT_TRUE(rowInView(c.selected));
        const QVariant key = list.RowTagAt(c.selected);
        const int sortsBefore = sorted;
        emit list.horizontalHeader()->sectionClicked(c.column);
        ASSERT_TRUE(waitUntil([&] { return sorted > sortsBefore; }, 20000));
        const int selected = list.SelectedRowIndex();
        ASSERT_EQ(list.RowTagAt(selected), key);
        ASSERT_GT(std::abs(selected - c.selected), list.viewport()->height() / list.rowHeight(0))
            << "the row moved no further than the view shows";
        EXPECT_TRUE(rowInView(selected)) << "row " << selected;
    }
}

// A click while the list still fills sorts it once its last row is in; rows that change while
// a sort runs are sorted again, with their change.
TEST_F(LongFillTest, ASortWaitsForTheFillAndSortsAgainWhatChangedMeanwhile) {
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SortFinished, [this] { ++sorted; });
    const auto amountsInOrder = [this](bool ascending) {
        for (int row = 1; row < window.list->RowCount(); ++row) {
            const double before = window.list->CellTextAt(row - 1, 1).toDouble();
            const double amount = window.list->CellTextAt(row, 1).toDouble();
            if (ascending ? before > amount : before < amount) return false;
        }
        return true;
    };
    window.search->Search();
    ASSERT_TRUE(window.list->IsFilling());
    emit window.list->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(window.list->IsSorting());
    ASSERT_TRUE(waitUntil([this] { return sorted == 1; }, 20000));
    EXPECT_EQ(window.list->RowCount(), 60000);
    EXPECT_TRUE(amountsInOrder(true));

    emit window.list->horizontalHeader()->sectionClicked(1);
    ASSERT_TRUE(window.list->IsSorting());
    const QVariant changed = window.list->RowTagAt(0);
    window.list->setCellTextAt(0, 1, "100000");
    ASSERT_TRUE(waitUntil([this] { return sorted == 2; }, 20000));
    EXPECT_FALSE(window.list->IsSorting());
    EXPECT_EQ(window.list->RowWithTag(changed), 0);
    EXPECT_TRUE(amountsInOrder(false));
    EXPECT_EQ(window.list->RowTagAt(window.list->RowWithTag(qint64(777))).toLongLong(), 777);
}

// The arrow shows an order once the rows stand in it: a header clicked while the list fills, then
// a search, shows none and sorts nothing; a click on the whole long list shows its arrow once the
// job has sorted the rows.
TEST_F(LongFillTest, TheArrowShowsOnlyAnOrderTheRowsStandIn) {
    QHeaderView* header = window.list->horizontalHeader();
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SortFinished, [this] { ++sorted; });
    window.search->Search();
    ASSERT_TRUE(window.list->IsFilling());
    emit header->sectionClicked(1);
    EXPECT_TRUE(window.list->IsSorting());
    EXPECT_FALSE(header->isSortIndicatorShown());
    window.search->setText("2025-02");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling() && !window.list->IsSorting(); }, 10000));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_EQ(sorted, 0);
    for (int row = 1; row < window.list->RowCount(); ++row)
        ASSERT_LT(window.list->RowTagAt(row - 1).toLongLong(), window.list->RowTagAt(row).toLongLong());

    window.search->setText("");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    ASSERT_GE(window.list->RowCount(), ColumnSort::kRowsSortedInPlace);
    emit header->sectionClicked(1);
    ASSERT_TRUE(window.list->IsSorting());
    EXPECT_FALSE(header->isSortIndicatorShown());
    ASSERT_TRUE(waitUntil([this] { return sorted == 1; }, 20000));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
}

// Memory that runs out on a read's or a sort's thread is shown once, as a handler's failure is;
// the list keeps what it had, and the next search or sort works.
TEST_F(LongFillTest, ASearchWhoseReadRunsOutOfMemoryIsShownOnce) {
    if (!FailingAllocation::available()) GTEST_SKIP() << "memory cannot be made to run out in this build";
    FailingAllocation::armForNextJobAllocation();
    window.search->setText("2025-03");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 20000));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_FALSE(FailingAllocation::armed());
    EXPECT_EQ(ui->messages, QStringList({"Error: std::bad_alloc"}));
    window.search->setText("2025-03-1");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 20000));
    EXPECT_GT(window.list->RowCount(), 0);
    EXPECT_EQ(ui->messages.size(), 1);
}

TEST_F(LongFillTest, ASortThatRunsOutOfMemoryIsShownOnceAndLeavesTheRows) {
    QObject::connect(window.list, &FormBind::QueryRowsListBox::SortFinished, [this] { ++sorted; });
    if (!FailingAllocation::available()) GTEST_SKIP() << "memory cannot be made to run out in this build";
    FailingAllocation::armForNextJobAllocation();
    // The dates: a column of few distinct words would be counted into order at once, without a job.
    emit window.list->horizontalHeader()->sectionClicked(0);
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsSorting(); }, 20000));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_FALSE(FailingAllocation::armed());
    EXPECT_EQ(ui->messages, QStringList({"Error: std::bad_alloc"}));
    EXPECT_EQ(sorted, 0);
    for (int row = 0; row < window.list->RowCount(); ++row) ASSERT_EQ(window.list->RowTagAt(row).toLongLong(), row + 1);
    emit window.list->horizontalHeader()->sectionClicked(1);
    ASSERT_TRUE(waitUntil([this] { return sorted == 1; }, 20000));
    EXPECT_EQ(ui->messages.size(), 1);
}

}  // namespace
