// A read hands rows over in batches; on a connection of its own it gives way to a write and
// goes on after the rows it handed over, and lets the file go when abandoned. A failure of
// any type ends the read with the rows before it.
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/SQLiteFileRead.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/Exceptions.h"
#include "platform/ui/CompactTableModel.h"
#include "tests/support/CountedBatches.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each row weighs so much that a batch holds a few dozen: the read soon waits for its consumer.
constexpr size_t kRowBytes = 8 * 1024;
// The batches a read keeps waiting for its consumer at most.
constexpr int kWaitingBatches = 32;

// Packs each row's first column, its key, as its tag, beside a heavy cell.
class KeyPacker : public RowPacker {
public:
    int columnCount() const override { return 1; }
    void begin(RowSet& rows) override { rows_ = &rows; }
    std::optional<qint64> packRow(PackedRows& out) override {
        static const QByteArray weight(kRowBytes, 'x');
        out.addCell(weight);
        const std::optional<qint64> key = rowKey();
        if (key) out.endRow(*key);
        else out.endRow(QVariant());
        return key;
    }
    std::optional<qint64> rowKey() override {
        if (rows_->ColumnAt(0).IsNull()) return std::nullopt;
        return rows_->ColumnAt(0).IntegerValue();
    }

private:
    RowSet* rows_ = nullptr;
};

// Packs as KeyPacker does, but has a read pack its rows straight: each row's heavy cell is its
// second column, its key the first.
class StraightKeyPacker : public KeyPacker {
public:
    StraightKeyPacker() {
        packing_.cells = {1};
        packing_.key = 0;
    }
    const ColumnPacking* columnPacking() const override { return &packing_; }

private:
    ColumnPacking packing_;
};

// Packs as KeyPacker does, and says that it reads the key alone.
class KeyAlonePacker : public KeyPacker {
public:
    QStringList columnsRead() const override { return {QStringLiteral("ID")}; }
};

// Packs as KeyPacker does until its row `failing`, where it fails after the row's first cell.
class FailingPacker : public KeyPacker {
public:
    explicit FailingPacker(int failing) : failing_(failing) {}
    std::optional<qint64> packRow(PackedRows& out) override {
        if (++packed_ < failing_) return KeyPacker::packRow(out);
        out.addCell("half a row");
        throw std::runtime_error("a library failed");
    }

private:
    int failing_;
    int packed_ = 0;
};

// Rows 0, 1, 2… of one column without end, until told to end: a step that reads them ends by its time.
class EndlessRows : public RowSet {
public:
    EndlessRows() : RowSet(nullptr, {"id"}, {ColumnTypes::Integer}) {}
    bool AfterLastRow() const override { return ended_; }
    qint64 RowCount() override { return -1; }
    void Close() override {}
    // Rows read so far.
    qint64 read() const { return current_; }
    void end() { ended_ = true; }

protected:
    void advance() override { ++current_; }
    QString sourceTable(int) const override { return {}; }
    QVariant storedValue(int) const override { return current_; }

private:
    qint64 current_ = 0;
    bool ended_ = false;
};

// Packs the key and nothing else.
class LightKeyPacker : public KeyPacker {
public:
    std::optional<qint64> packRow(PackedRows& out) override {
        out.addCell("");
        const std::optional<qint64> key = rowKey();
        out.endRow(*key);
        return key;
    }
};

// Packs as KeyPacker does, taking a millisecond at least for each of its first rows: a read in
// steps ends its first step by its time after them, however fast the machine.
class SlowFirstRowsPacker : public KeyPacker {
public:
    std::optional<qint64> packRow(PackedRows& out) override {
        if (packed_++ < 300) {
            QElapsedTimer spent;
            spent.start();
            while (spent.elapsed() < 1) {
            }
        }
        return KeyPacker::packRow(out);
    }

private:
    int packed_ = 0;
};

// The tags of the rows of the batches, -1 for a row without one.
std::vector<qint64> keysOf(std::deque<PackedRows> batches) {
    CompactTableModel model;
    model.setColumnCount(1);
    model.appendRows(std::move(batches));
    std::vector<qint64> keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.push_back(model.rowTag(row).isValid() ? model.rowTag(row).toLongLong() : -1);
    return keys;
}

class RowReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = emptyDatabaseFile(folder, "rows.sqlite");
        db = std::make_unique<SQLiteDatabase>(file);
        db->ExecuteSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
        db->ExecuteSQL("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                       "INSERT INTO t (id, n) SELECT i, i FROM k");
    }

    std::unique_ptr<RowPacker> countedKeyPacker() {
        return std::make_unique<CountedPacker>(std::make_unique<KeyPacker>(), count);
    }

    // Starts a read of `sql` that soon waits with every batch it keeps for its consumer.
    std::unique_ptr<SQLiteFileRead> startWaitingRead(const QString& sql) {
        auto read = std::make_unique<SQLiteFileRead>(file, sql, QVariantList(),
                                                     [this] { return countedKeyPacker(); });
        count.waitFor(kWaitingBatches + 1);
        return read;
    }

    // The ways a read packs its rows: by the packer row by row, or straight by the row set. The
    // statements of the reads select a heavy second column for the rows packed straight.
    struct Packing {
        const char* what;
        bool straight;
    };
    static constexpr Packing kPackings[] = {{"packed row by row", false}, {"packed straight", true}};
    // The heavy column the rows packed straight take their cell from.
    static QString heavyColumn() { return QStringLiteral(", hex(zeroblob(%1))").arg(kRowBytes / 2); }

    // Starts a read of `sql`, its rows packed as `packing` says, whose batches soon wait for their consumer.
    std::unique_ptr<SQLiteFileRead> startRead(const QString& sql, const Packing& packing) {
        if (!packing.straight) return startWaitingRead(sql);
        auto read = std::make_unique<SQLiteFileRead>(file, sql, QVariantList(),
                                                     [] { return std::make_unique<StraightKeyPacker>(); });
        // Its statement is under way, and it stops with every batch it keeps long before its end.
        EXPECT_TRUE(waitUntil([&] { return read->hasBatches(); }, 60000));
        return read;
    }

    // Whether another connection can take the file for writing at once.
    bool fileIsFree() const {
        sqlite3* other = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        const int code = sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        return code == SQLITE_OK;
    }

    static void takeInto(std::vector<qint64>& keys, RowRead& read) {
        const std::vector<qint64> taken = keysOf(read.takeBatches());
        keys.insert(keys.end(), taken.begin(), taken.end());
    }
    // Takes what a read hands over until its end.
    static void takeToTheEnd(RowRead& read, std::vector<qint64>& keys) {
        ASSERT_TRUE(waitUntil(
            [&] {
                const bool ended = read.ended();
                takeInto(keys, read);
                return ended && !read.hasBatches();
            },
            60000));
    }
    // Lets a paused read go on and takes what it hands over until its end.
    static void resumeToTheEnd(RowRead& read, std::vector<qint64>& keys) {
        read.resume();
        takeToTheEnd(read, keys);
        EXPECT_FALSE(read.failure());
    }
    // The first column of the statement's rows, -1 for a NULL.
    std::vector<qint64> keysSelectedBy(const QString& sql) const {
        std::vector<qint64> keys;
        for (auto rows = db->SelectSQL(sql); !rows->AfterLastRow(); rows->MoveToNextRow())
            keys.push_back(rows->ColumnAt(0).IsNull() ? -1 : rows->ColumnAt(0).IntegerValue());
        return keys;
    }

    QTemporaryDir folder;
    QString file;
    std::unique_ptr<SQLiteDatabase> db;
    BatchCounter count;
};

TEST_F(RowReadTest, APausedReadLetsTheFileGoAndGoesOnAfterTheRowsItHandedOver) {
    const struct {
        const char* what;
        const char* columns;
        const char* from;
    } orders[] = {
        {"rising keys: goes on after the last key", "SELECT id", " FROM t ORDER BY id"},
        {"falling keys: goes on by the rows' count", "SELECT id", " FROM t ORDER BY id DESC"},
        {"no keys: goes on by the rows' count", "SELECT NULL", " FROM t"},
    };
    for (const Packing& packing : kPackings) {
        for (const auto& order : orders) {
            SCOPED_TRACE(std::string(packing.what) + ", " + order.what);
            count.reset();
            const QString sql = order.columns + (packing.straight ? heavyColumn() : QString()) + order.from;
            const std::vector<qint64> expected = keysSelectedBy(sql);
            std::unique_ptr<SQLiteFileRead> read = startRead(sql, packing);
            EXPECT_FALSE(fileIsFree());
            read->pause();
            EXPECT_TRUE(fileIsFree());
            std::vector<qint64> keys;
            takeInto(keys, *read);
            EXPECT_GE(keys.size(), packing.straight ? size_t(1) : size_t(kWaitingBatches));
            EXPECT_FALSE(read->ended());

            resumeToTheEnd(*read, keys);
            EXPECT_EQ(keys, expected);  // every row once, in the statement's order
        }
    }
}

// A statement may return its rows in an index's order, which a write during the pause changes:
// the read goes on with every row it has not handed over yet, wherever it now comes, and none twice.
TEST_F(RowReadTest, APausedReadHandsEveryRowOverOnceWhateverTheOrderAndTheWriteDuringThePause) {
    const struct {
        const char* what;
        const char* from;
        const char* write;
    } cases[] = {
        {"keys rising so far, the last row edited to come first", " FROM t ORDER BY up",
         "UPDATE t SET up = '' WHERE id = 5000"},
        {"keys falling, a row inserted that comes first", " FROM t ORDER BY down",
         "INSERT INTO t (id, up, down) VALUES (6000, 'z', '')"},
        {"keys falling, a row handed over deleted", " FROM t ORDER BY down", "DELETE FROM t WHERE id = 5000"},
    };
    for (const Packing& packing : kPackings) {
        for (const auto& change : cases) {
            SCOPED_TRACE(std::string(packing.what) + ", " + change.what);
            // Rows in one order by `up`, in the other by `down`, each through an index.
            db->ExecuteSQL("DROP TABLE IF EXISTS t");
            db->ExecuteSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, up TEXT, down TEXT)");
            db->ExecuteSQL("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                           "INSERT INTO t SELECT i, printf('%05d', i), printf('%05d', 10000 - i) FROM k");
            db->ExecuteSQL("CREATE INDEX t_up ON t (up)");
            db->ExecuteSQL("CREATE INDEX t_down ON t (down)");
            count.reset();
            std::unique_ptr<SQLiteFileRead> read =
                startRead(QStringLiteral("SELECT id") + (packing.straight ? heavyColumn() : QString()) + change.from, packing);
            read->pause();
            std::vector<qint64> keys;
            takeInto(keys, *read);
            const std::vector<qint64> handedBefore = keys;
            db->ExecuteSQL(change.write);
            resumeToTheEnd(*read, keys);
            // The rows handed over before the write, and every row stored after it that was not; each once.
            std::vector<qint64> expected = keysSelectedBy("SELECT id FROM t");
            expected.insert(expected.end(), handedBefore.begin(), handedBefore.end());
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            std::sort(keys.begin(), keys.end());
            const auto repeated = std::unique(keys.begin(), keys.end());
            EXPECT_EQ(keys.end() - repeated, 0) << "rows handed over twice";
            keys.erase(repeated, keys.end());
            EXPECT_EQ(keys, expected);
        }
    }
}

// Paused, a read in steps on the caller's connection leaves it alone: the caller writes
// through it meanwhile, from another thread.
TEST_F(RowReadTest, APausedReadInStepsTakesNoStepUntilItGoesOn) {
    auto endless = std::make_unique<EndlessRows>();
    EndlessRows& rows = *endless;
    SteppedRowRead read(std::move(endless), [] { return std::make_unique<LightKeyPacker>(); });
    read.pause();
    int progressed = 0;
    QObject::connect(&read, &RowRead::progressed, [&] { ++progressed; });
    const qint64 before = rows.read();
    ASSERT_TRUE(handlePostedEvents());
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(rows.read(), before);
    EXPECT_EQ(progressed, 0);

    read.resume();
    ASSERT_TRUE(waitUntil([&] { return rows.read() > before; }));
    rows.end();
    const qint64 readInAll = rows.read();  // the rows go with the read's end
    ASSERT_TRUE(waitUntil([&] { return read.ended(); }));
    // Every row read was handed over once.
    qint64 handedOver = 0;
    for (const PackedRows& batch : read.takeBatches()) handedOver += batch.rowCount();
    EXPECT_EQ(handedOver, readInAll);
}

// A small file is read in steps on the caller's connection. While its statement is open it holds
// the file, and SQLite then fails the caller's write at once when another program holds a lock,
// without waiting for it: a pause reads the rest at once and lets the file go.
TEST_F(RowReadTest, APausedReadOfASmallFileReadsItsRestAndLetsTheFileGo) {
    std::unique_ptr<RowRead> read = db->readRows("SELECT id FROM t", {}, [] { return std::make_unique<SlowFirstRowsPacker>(); });
    ASSERT_FALSE(read->ended());
    EXPECT_FALSE(fileIsFree());
    read->pause();
    EXPECT_TRUE(fileIsFree());
    EXPECT_TRUE(read->ended());
    std::vector<qint64> keys;
    takeInto(keys, *read);
    ASSERT_EQ(keys.size(), size_t(5000));
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], qint64(i) + 1);
    // The end that came during the pause is told once the read goes on, also when the step queued
    // before the pause has come and gone during it.
    int progressed = 0;
    QObject::connect(read.get(), &RowRead::progressed, [&] { ++progressed; });
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(progressed, 0);
    read->resume();
    ASSERT_TRUE(waitUntil([&] { return progressed > 0; }));
    EXPECT_FALSE(read->hasBatches());
}

TEST_F(RowReadTest, AnAbandonedReadLetsTheFileGoBeforeItIsGone) {
    std::unique_ptr<SQLiteFileRead> read = startWaitingRead("SELECT id FROM t");
    EXPECT_FALSE(fileIsFree());
    read.reset();
    EXPECT_TRUE(fileIsFree());
}

// A read asks its statement only for the columns its packer reads: a column that cannot be worked
// out (an overflow) is never worked out, and the key comes first.
TEST_F(RowReadTest, AReadAsksItsStatementOnlyForTheColumnsItsPackerReads) {
    SQLiteFileRead read(file, "SELECT n, abs(-9223372036854775807 - 1) AS overflowing, id FROM t;", {},
                        [] { return std::make_unique<KeyAlonePacker>(); });
    std::vector<qint64> keys;
    takeToTheEnd(read, keys);
    ASSERT_FALSE(read.failure()) << failureMessage(read.failure()).toStdString();
    EXPECT_EQ(keys, keysSelectedBy("SELECT id FROM t"));
}

TEST_F(RowReadTest, AFailedStatementIsTheReadsFailure) {
    SQLiteFileRead read(file, "SELECT id FROM nosuch", {}, [this] { return countedKeyPacker(); });
    ASSERT_TRUE(waitUntil([&] { return read.ended(); }, 60000));
    ASSERT_TRUE(read.failure());
    EXPECT_TRUE(failureMessage(read.failure()).contains("nosuch")) << failureMessage(read.failure()).toStdString();
    EXPECT_FALSE(read.hasBatches());
}

// A failure that is none of ours, here a library's, ends the read like any other: it is carried
// to the caller's thread, and the rows before it are handed over, the failed one without its key.
TEST_F(RowReadTest, AFailureOfAnyTypeEndsTheReadWithTheRowsBeforeIt) {
    const MakeRowPacker failingAtRow100 = [] { return std::make_unique<FailingPacker>(100); };
    const struct {
        const char* what;
        std::function<std::unique_ptr<RowRead>()> start;
    } reads[] = {
        {"on a connection of its own", [&] { return std::make_unique<SQLiteFileRead>(file, "SELECT id FROM t", QVariantList(), failingAtRow100); }},
        {"in steps on the caller's connection", [&] { return std::make_unique<SteppedRowRead>(db->SelectSQL("SELECT id FROM t"), failingAtRow100); }},
    };
    for (const auto& way : reads) {
        SCOPED_TRACE(way.what);
        std::unique_ptr<RowRead> read = way.start();
        ASSERT_TRUE(waitUntil([&] { return read->ended(); }, 60000));
        ASSERT_TRUE(read->failure());
        EXPECT_EQ(failureMessage(read->failure()), "a library failed");
        std::vector<qint64> keys = keysOf(read->takeBatches());
        ASSERT_EQ(keys.size(), 100u);
        EXPECT_EQ(keys[98], 99);
        EXPECT_EQ(keys[99], -1);
    }
}

}  // namespace
