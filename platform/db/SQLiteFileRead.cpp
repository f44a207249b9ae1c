#include "platform/db/SQLiteFileRead.h"

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/CpuState.h"
#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>

namespace {

// A batch is handed over when it holds this much text, or when it has waited this long:
// the first rows soon after they are found, the rest in batches the consumer takes cheaply.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr qint64 kFirstBatchMs = 2;
constexpr qint64 kBatchMs = 20;
// Batches waiting for the consumer at most: a read never runs far ahead of the consumer's memory.
constexpr size_t kWaitingBatches = 32;
// How many virtual machine steps of a statement pass between two looks at the batch's clock
// (some 0.1 ms; a look per row would cost as much as packing the row).
constexpr int kStepsBetweenChecks = 10000;

// Calls `goOn` every so many steps of the connection's statements while it lives; a
// false result abandons the running step.
class ProgressCheck {
public:
    ProgressCheck(sqlite3* connection, std::function<bool()> goOn) : connection_(connection), goOn_(std::move(goOn)) {
        sqlite3_progress_handler(connection_, kStepsBetweenChecks, &ProgressCheck::call, this);
    }
    ~ProgressCheck() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }
    ProgressCheck(const ProgressCheck&) = delete;
    ProgressCheck& operator=(const ProgressCheck&) = delete;

private:
    static int call(void* self) { return static_cast<ProgressCheck*>(self)->goOn_() ? 0 : 1; }

    sqlite3* connection_;
    std::function<bool()> goOn_;
};

}  // namespace

struct SQLiteFileRead::Shared {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<RowBatch>> batches;
    bool abandoned = false;
    bool ended = false;
    std::optional<QString> failure;
    sqlite3* connection = nullptr;  // while the read runs, for an interrupt
    // Where a read that gave way goes on: after the last key handed over, when every key
    // so far came in rising order; else after as many rows as were handed over.
    qint64 rowsHandedOver = 0;
    std::optional<qint64> lastKey;
    bool keysRising = true;
};

SQLiteFileRead::SQLiteFileRead(QString file, QString sql, QVariantList values, MakePacker makePacker)
    : query_{std::move(file), std::move(sql), std::move(values)},
      packer_(makePacker()),
      shared_(std::make_unique<Shared>()) {
    startThread();
}

SQLiteFileRead::~SQLiteFileRead() { stopThread(); }

void SQLiteFileRead::startThread() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = false;
    }
    thread_ = std::thread([this] { read(*shared_, this, query_, *packer_); });
}

void SQLiteFileRead::stopThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        if (shared_->connection) sqlite3_interrupt(shared_->connection);
        shared_->changed.notify_all();
    }
    thread_.join();
}

void SQLiteFileRead::pause() {
    if (paused_ || ended()) return;
    stopThread();
    paused_ = !ended();
}

void SQLiteFileRead::resume() {
    if (!paused_) return;
    paused_ = false;
    startThread();
}

void SQLiteFileRead::read(Shared& shared, SQLiteFileRead* announcer, const Query& query, RowBatchPacker& packer) {
    const auto announce = [&] { QMetaObject::invokeMethod(announcer, &RowRead::progressed, Qt::QueuedConnection); };
    // Where this run goes on, and the order of the keys it hands over.
    std::optional<qint64> afterKey;
    qint64 skipRows = 0;
    std::optional<qint64> lastKey;
    bool keysRising = true;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.rowsHandedOver > 0 && shared.keysRising) afterKey = shared.lastKey;
        else skipRows = shared.rowsHandedOver;
        lastKey = shared.lastKey;
        keysRising = shared.keysRising;
    }
    // Hands a batch over; false when the read was abandoned meanwhile.
    const auto handOver = [&](std::unique_ptr<RowBatch>&& batch) {
        if (batch->byteSize() < kBatchBytes / 2) batch->shrinkToFit();
        std::unique_lock lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.abandoned || shared.batches.size() < kWaitingBatches; });
        if (shared.abandoned) return false;
        const bool wasEmpty = shared.batches.empty();
        shared.rowsHandedOver += batch->rowCount();
        shared.lastKey = lastKey;
        shared.keysRising = keysRising;
        shared.batches.push_back(std::move(batch));
        shared.changed.notify_all();
        if (wasEmpty) announce();
        return true;
    };
    std::optional<QString> failure;
    {
        SQLiteDatabase database(query.file);
        database.setReadOnly(true);
        try {
            sqlite3* connection = database.handle();
            bool abandoned = false;
            {
                std::lock_guard lock(shared.mutex);
                abandoned = shared.abandoned;
                if (!abandoned) shared.connection = connection;
            }
            // Abandoned before it could be interrupted: it never starts.
            if (!abandoned) {
                std::unique_ptr<RowBatch> batch = packer.newBatch(kBatchBytes);
                QElapsedTimer clock;
                clock.start();
                qint64 wait = kFirstBatchMs;
                bool handedOver = true;
                // Hands the batch over once it is full or has waited long enough; false once abandoned.
                const auto handOverIfDue = [&](bool full) {
                    if (batch->rowCount() == 0 || (!full && clock.elapsed() < wait)) return true;
                    handedOver = handOver(std::move(batch));
                    batch = packer.newBatch(kBatchBytes);
                    clock.restart();
                    wait = kBatchMs;
                    return handedOver;
                };
                // The batch's clock is looked at from within the steps: a selective search may step a
                // long time between two rows it finds, and the rows already found go over on time.
                const ProgressCheck check(connection, [&] { return handOverIfDue(false); });
                std::unique_ptr<RowSet> rows = database.SelectSQL(query.sql, query.values);
                // Preparing the statement and describing its columns runs library code that can leave
                // the upper vector registers in use (platform/CpuState.h): stepping the rows after it
                // spent a fifth of its time converting stored numbers to doubles.
                CpuState::clearUpperVectorState();
                try {
                    packer.begin(*rows);
                    qint64 skipped = 0;
                    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
                        if (afterKey ? packer.rowKey() <= afterKey : skipped < skipRows) {
                            ++skipped;
                            continue;
                        }
                        const std::optional<qint64> key = packer.packRow(*batch);
                        if (!key || (lastKey && *key <= *lastKey)) keysRising = false;
                        lastKey = key;
                        if (batch->byteSize() + 4096 >= kBatchBytes && !handOverIfDue(true)) break;
                    }
                } catch (...) {
                    // The rows read so far are handed over; the one that failed keeps its cells but no key.
                    if (handedOver) handOver(std::move(batch));
                    throw;
                }
                if (handedOver) handOver(std::move(batch));
            }
        } catch (const DatabaseException& e) {
            failure = e.Message();
        } catch (const NilObjectException& e) {
            failure = e.Message();
        }
        std::lock_guard lock(shared.mutex);
        shared.connection = nullptr;
    }  // the connection closes here, its statement finalized: the file is free
    std::lock_guard lock(shared.mutex);
    if (shared.abandoned) return;  // abandoned or paused: no failure of an interrupted statement is told
    shared.failure = failure;
    shared.ended = true;
    shared.changed.notify_all();
    announce();
}

std::deque<std::unique_ptr<RowBatch>> SQLiteFileRead::takeBatches(size_t most) {
    std::lock_guard lock(shared_->mutex);
    std::deque<std::unique_ptr<RowBatch>> taken = takeFront(shared_->batches, most);
    shared_->changed.notify_all();
    return taken;
}

bool SQLiteFileRead::hasBatches() const {
    std::lock_guard lock(shared_->mutex);
    return !shared_->batches.empty();
}

bool SQLiteFileRead::ended() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

std::optional<QString> SQLiteFileRead::failure() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->failure;
}
