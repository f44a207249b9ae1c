#include "formbind/controls/BackgroundRowReader.h"

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace FormBind {

namespace {

// A batch is handed over when it holds this much text, or when it has waited this long:
// the first rows soon after they are found, the rest in batches the list takes cheaply.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr qint64 kFirstBatchMs = 2;
constexpr qint64 kBatchMs = 20;
// Batches waiting for the list at most: a reader never runs far ahead of the list's memory.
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

struct BackgroundRowReader::Shared {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<PackedRows> batches;
    bool abandoned = false;
    bool ended = false;
    std::optional<QString> failure;
    sqlite3* connection = nullptr;  // while the read runs, for an interrupt
};

BackgroundRowReader::BackgroundRowReader(Query query, ListLayout layout, int columns)
    : shared_(std::make_shared<Shared>()) {
    thread_ = std::thread([shared = shared_, this, query = std::move(query), layout = std::move(layout), columns] {
        read(shared, this, query, layout, columns);
    });
}

BackgroundRowReader::~BackgroundRowReader() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        if (shared_->connection) sqlite3_interrupt(shared_->connection);
        shared_->changed.notify_all();
    }
    thread_.join();
}

void BackgroundRowReader::read(const std::shared_ptr<Shared>& shared, BackgroundRowReader* reader,
                               const Query& query, const ListLayout& layout, int columns) {
    const auto announce = [&] {
        QMetaObject::invokeMethod(reader, &BackgroundRowReader::progressed, Qt::QueuedConnection);
    };
    // Hands a batch over; false when the read was abandoned meanwhile.
    const auto handOver = [&](PackedRows&& batch) {
        if (batch.textBytes() < kBatchBytes / 2) batch.shrinkToFit();
        std::unique_lock lock(shared->mutex);
        shared->changed.wait(lock, [&] { return shared->abandoned || shared->batches.size() < kWaitingBatches; });
        if (shared->abandoned) return false;
        const bool wasEmpty = shared->batches.empty();
        shared->batches.push_back(std::move(batch));
        shared->changed.notify_all();
        if (wasEmpty) announce();
        return true;
    };
    std::optional<QString> failure;
    {
        SQLiteDatabase database(query.file);
        database.setReadOnly(true);
        try {
            sqlite3* connection = database.handle();
            {
                std::lock_guard lock(shared->mutex);
                // Abandoned before it could be interrupted: it never starts.
                if (shared->abandoned) throw DatabaseException(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
                shared->connection = connection;
            }
            PackedRows batch(columns, kBatchBytes);
            QElapsedTimer clock;
            clock.start();
            qint64 wait = kFirstBatchMs;
            bool handedOver = true;
            // Hands the batch over once it is full or has waited long enough; false once abandoned.
            const auto handOverIfDue = [&](bool full) {
                if (batch.rowCount() == 0 || (!full && clock.elapsed() < wait)) return true;
                handedOver = handOver(std::move(batch));
                batch = PackedRows(columns, kBatchBytes);
                clock.restart();
                wait = kBatchMs;
                return handedOver;
            };
            // The batch's clock is looked at from within the steps: a selective search may step a
            // long time between two rows it finds, and the rows already found go over on time.
            const ProgressCheck check(connection, [&] { return handOverIfDue(false); });
            std::unique_ptr<RowSet> rows = database.SelectSQL(query.sql, query.values);
            try {
                ListRowPacker packer(layout, *rows);
                qint64 skipped = 0;
                for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
                    if (query.afterKey ? packer.integerKey() <= query.afterKey : skipped < query.skipRows) {
                        ++skipped;
                        continue;
                    }
                    packer.pack(batch);
                    if (batch.textBytes() + 4096 >= kBatchBytes && !handOverIfDue(true)) break;
                }
            } catch (...) {
                // The rows read so far are listed; the one that failed keeps its cells but no tag.
                if (handedOver) handOver(std::move(batch));
                throw;
            }
            if (handedOver) handOver(std::move(batch));
        } catch (const DatabaseException& e) {
            failure = e.Message();
        } catch (const NilObjectException& e) {
            failure = e.Message();
        }
        std::lock_guard lock(shared->mutex);
        shared->connection = nullptr;
    }  // the connection closes here, its statement finalized: the file is free
    std::lock_guard lock(shared->mutex);
    if (!shared->abandoned) shared->failure = failure;
    shared->ended = true;
    shared->changed.notify_all();
    announce();
}

std::deque<PackedRows> BackgroundRowReader::takeBatches(size_t most) {
    std::lock_guard lock(shared_->mutex);
    std::deque<PackedRows> taken;
    if (most >= shared_->batches.size()) {
        taken = std::move(shared_->batches);
        shared_->batches.clear();
    } else {
        for (; most > 0; --most) {
            taken.push_back(std::move(shared_->batches.front()));
            shared_->batches.pop_front();
        }
    }
    shared_->changed.notify_all();
    return taken;
}

bool BackgroundRowReader::hasBatches() const {
    std::lock_guard lock(shared_->mutex);
    return !shared_->batches.empty();
}

bool BackgroundRowReader::ended() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

std::optional<QString> BackgroundRowReader::failure() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->failure;
}

}  // namespace FormBind
