// A read on a connection of its own hands rows over in batches, gives way to a
// write and goes on after the rows it handed over, and lets the file go when abandoned.
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/SQLiteFileRead.h"
#include "platform/Exceptions.h"
#include "tests/support/CountedBatches.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each row weighs so much that a batch holds a few dozen: the read soon waits for its consumer.
constexpr size_t kRowBytes = 8 * 1024;
// The batches a read keeps waiting for its consumer at most.
constexpr int kWaitingBatches = 32;

struct KeyBatch : RowBatch {
    int rowCount() const override { return int(keys.size()); }
    size_t byteSize() const override { return keys.size() * kRowBytes; }
    std::vector<qint64> keys;
};

// Packs each row's first column, its key.
class KeyPacker : public RowBatchPacker {
public:
    void begin(RowSet& rows) override { rows_ = &rows; }
    std::unique_ptr<RowBatch> newBatch(size_t) override { return std::make_unique<KeyBatch>(); }
    std::optional<qint64> packRow(RowBatch& batch) override {
        const std::optional<qint64> key = rowKey();
        static_cast<KeyBatch&>(batch).keys.push_back(key.value_or(-1));
        return key;
    }
    std::optional<qint64> rowKey() override {
        if (rows_->ColumnAt(0).IsNull()) return std::nullopt;
        return rows_->ColumnAt(0).IntegerValue();
    }

private:
    RowSet* rows_ = nullptr;
};

class RowReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = QDir(folder.path()).filePath("rows.sqlite");
        QFile(file).open(QIODevice::WriteOnly);
        db = std::make_unique<SQLiteDatabase>(file);
        db->ExecuteSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
        db->ExecuteSQL("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                       "INSERT INTO t (id, n) SELECT i, i FROM k");
    }

    std::unique_ptr<RowBatchPacker> countedKeyPacker() {
        return std::make_unique<CountedPacker>(std::make_unique<KeyPacker>(), count);
    }

    // Starts a read of `sql` that soon waits with every batch it keeps for its consumer.
    std::unique_ptr<SQLiteFileRead> startWaitingRead(const QString& sql) {
        auto read = std::make_unique<SQLiteFileRead>(file, sql, QVariantList(),
                                                     [this] { return countedKeyPacker(); });
        count.waitFor(kWaitingBatches + 1);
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
        for (std::unique_ptr<RowBatch>& batch : read.takeBatches()) {
            const std::vector<qint64>& taken = static_cast<KeyBatch&>(*batch).keys;
            keys.insert(keys.end(), taken.begin(), taken.end());
        }
    }

    QTemporaryDir folder;
    QString file;
    std::unique_ptr<SQLiteDatabase> db;
    BatchCounter count;
};

TEST_F(RowReadTest, APausedReadLetsTheFileGoAndGoesOnAfterTheRowsItHandedOver) {
    const struct {
        const char* what;
        const char* sql;
    } orders[] = {
        {"rising keys: goes on after the last key", "SELECT id FROM t ORDER BY id"},
        {"falling keys: goes on by the rows' count", "SELECT id FROM t ORDER BY id DESC"},
        {"no keys: goes on by the rows' count", "SELECT NULL FROM t"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        count.reset();
        std::vector<qint64> expected;
        for (auto rows = db->SelectSQL(order.sql); !rows->AfterLastRow(); rows->MoveToNextRow())
            expected.push_back(rows->ColumnAt(0).IsNull() ? -1 : rows->ColumnAt(0).IntegerValue());

        std::unique_ptr<SQLiteFileRead> read = startWaitingRead(order.sql);
        EXPECT_FALSE(fileIsFree());
        read->pause();
        EXPECT_TRUE(fileIsFree());
        std::vector<qint64> keys;
        takeInto(keys, *read);
        EXPECT_GE(keys.size(), size_t(kWaitingBatches));
        EXPECT_FALSE(read->ended());

        read->resume();
        ASSERT_TRUE(waitUntil(
            [&] {
                const bool ended = read->ended();
                takeInto(keys, *read);
                return ended && !read->hasBatches();
            },
            60000));
        EXPECT_FALSE(read->failure());
        EXPECT_EQ(keys, expected);  // every row once, in the statement's order
    }
}

TEST_F(RowReadTest, AnAbandonedReadLetsTheFileGoBeforeItIsGone) {
    std::unique_ptr<SQLiteFileRead> read = startWaitingRead("SELECT id FROM t");
    EXPECT_FALSE(fileIsFree());
    read.reset();
    EXPECT_TRUE(fileIsFree());
}

TEST_F(RowReadTest, AFailedStatementIsTheReadsFailure) {
    SQLiteFileRead read(file, "SELECT id FROM nosuch", {}, [this] { return countedKeyPacker(); });
    ASSERT_TRUE(waitUntil([&] { return read.ended(); }, 60000));
    ASSERT_TRUE(read.failure());
    EXPECT_TRUE(read.failure()->contains("nosuch")) << read.failure()->toStdString();
    EXPECT_FALSE(read.hasBatches());
}

}  // namespace
