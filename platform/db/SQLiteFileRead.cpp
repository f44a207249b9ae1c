#include "platform/db/SQLiteFileRead.h"

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteCancel.h"
#include "platform/db/SQLiteDatabase.h"

#include <QElapsedTimer>

namespace {

// A batch is handed over when it holds this much text, or when it has waited this long:
// the first rows soon after they are found, the rest in batches the consumer takes cheaply.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr qint64 kFirstBatchMs = 2;
constexpr qint64 kBatchMs = 20;
// Batches waiting for the consumer at most: a read never runs far ahead of the consumer's memory.
constexpr size_t kWaitingBatches = 32;
// How many virtual machine steps of a statement pass between two looks at the cancel flag and the
// batch's clock (some 0.1 ms; a look per row would cost as much as packing the row).
constexpr int kStepsBetweenLooks = 10000;

// The statement asking only for `columns` of the rows of `sql`, as the rows name them, when they
// have each of them: SQLite flattens it into the statement's own scan, which then steps no other
// column. Else `sql` itself, whose rows' packer tells what they lack.
QString statementOfColumns(SQLiteDatabase& database, const QString& sql, const QStringList& columns) {
    if (columns.isEmpty()) return sql;
    const SQLiteStatement statement = SQLiteHandles::prepare(database.handle(), sql);
    const int count = sqlite3_column_count(statement.get());
    const auto nameAt = [&](int index) { return QString::fromUtf8(sqlite3_column_name(statement.get(), index)); };
    QStringList named;
    for (const QString& column : columns) {
        // The first column of the name, as the rows find a column by its name.
        int index = 0;
        while (index < count && nameAt(index).compare(column, Qt::CaseInsensitive) != 0) ++index;
        if (index == count) return sql;
        named << database.QuoteColumn(nameAt(index));
    }
    return QStringLiteral("SELECT %1 FROM (%2)").arg(named.join(QStringLiteral(", ")), Database::Nestable(sql));
}

}  // namespace

SQLiteFileRead::SQLiteFileRead(QString file, QString sql, QVariantList values, const MakeRowPacker& makePacker,
                               QVector<Attached> attached)
    : query_{std::move(file), std::move(sql), std::move(values), std::move(attached)}, packer_(makePacker()) {
    connect(&job_, &BackgroundJob::progressed, this, &RowRead::progressed);
    start();
}

SQLiteFileRead::~SQLiteFileRead() {
    // The batches not taken go, once the read has stopped adding to them.
    job_.stop();
    PackedRows::letGo(std::move(shared_.batches));
}

void SQLiteFileRead::start() {
    job_.start([this](const JobContext& job) { read(shared_, job, query_, *packer_); },
               [this](const JobEnd<void>& end) {
                   ended_ = true;
                   failure_ = end.failure();
                   emit progressed();
               });
}

void SQLiteFileRead::pause() {
    if (paused_ || ended_) return;
    // A read that ended meanwhile goes on, after the rows it handed over, to an end at once.
    job_.stop();
    paused_ = true;
}

void SQLiteFileRead::resume() {
    if (!paused_) return;
    paused_ = false;
    start();
}

void SQLiteFileRead::read(Shared& shared, const JobContext& job, const Query& query, RowPacker& packer) {
    HandedOverRows& handed = shared.handedOver;
    handed.startPassing();
    // The keys of the rows the packer packed one by one into the batch under way, its first rows:
    // they count as handed over once the batch is, and so do the keys of the rest, packed straight.
    std::vector<std::optional<qint64>> batchKeys;
    // A cancel wakes a wait for the consumer.
    const JobContext::Interrupt wake = job.onCancel([&shared] {
        const std::lock_guard lock(shared.mutex);
        shared.changed.notify_all();
    });
    // Hands a batch over; false when the read was cancelled meanwhile.
    const auto handOver = [&](PackedRows&& batch) {
        if (batch.textBytes() < kBatchBytes / 2) batch.shrinkToFit();
        std::unique_lock lock(shared.mutex);
        shared.changed.wait(lock, [&] { return job.cancelled() || shared.batches.size() < kWaitingBatches; });
        if (job.cancelled()) return false;
        for (const std::optional<qint64>& key : batchKeys) handed.add(key);
        // Rows packed straight in key order, none by the packer, are told by their first and last keys.
        if (const auto run = batch.keyRun())
            handed.addRun(run->first, run->second);
        else
            batch.forEachKey(int(batchKeys.size()), [&](const std::optional<qint64>& key) { handed.add(key); });
        batchKeys.clear();
        const bool wasEmpty = shared.batches.empty();
        shared.batches.push_back(std::move(batch));
        if (wasEmpty) job.announce();
        return true;
    };

    SQLiteDatabase database(query.file);
    database.setReadOnly(true);
    for (const Attached& other : query.attached)
        database.ExecuteSQL(QStringLiteral("ATTACH DATABASE ? AS ") + database.QuoteColumn(other.name), {other.file});
    // The read passes through the table once: a page cache would hold pages it never reads again,
    // and what it held stays with the allocator of this thread once the read is over.
    database.ExecuteSQL(QStringLiteral("PRAGMA cache_size = -256"));
    const auto newBatch = [&] { return PackedRows(packer.columnCount(), kBatchBytes, shared.rowPages); };
    PackedRows batch = newBatch();
    QElapsedTimer clock;
    clock.start();
    qint64 wait = kFirstBatchMs;
    bool handedOver = true;
    // Hands the batch over once it is full or has waited long enough; false once cancelled.
    const auto handOverIfDue = [&](bool full) {
        if (batch.isEmpty() || (!full && clock.elapsed() < wait)) return true;
        handedOver = handOver(std::exchange(batch, newBatch()));
        clock.restart();
        wait = kBatchMs;
        return handedOver;
    };
    // The batch's clock is looked at from within the steps too: a selective search may step a
    // long time between two rows it finds, and the rows already found go over on time.
    const SQLiteCancel cancel(database.handle(), job, kStepsBetweenLooks, [&] { return handOverIfDue(false); });
    try {
        job.checkCancelled();
        std::unique_ptr<RowSet> rows =
            database.SelectSQL(statementOfColumns(database, query.sql, packer.columnsRead()), query.values);
        packer.begin(*rows);
        const ColumnPacking* const packing = packer.columnPacking();
        // A batch is full when a row more might not fit its room.
        constexpr size_t kFullBytes = kBatchBytes - 4096;
        // While rows handed over before a pause may still come, each row is looked at before it is packed.
        const auto goOn = [&](const std::optional<qint64>& key) {
            batchKeys.push_back(key);
            return (batch.textBytes() < kFullBytes || handOverIfDue(true)) && !handed.passing();
        };
        for (bool ended = false; !ended && handedOver;) {
            while (handed.passing() && !rows->AfterLastRow() && handed.passBy(packer.rowKey()))
                rows->MoveToNextRow();
            if (packing && !handed.passing()) {
                ended = rows->packRows(*packing, batch, kFullBytes);
                if (!ended) handOverIfDue(true);
            } else {
                ended = packRows(*rows, packer, batch, goOn);
            }
        }
    } catch (...) {
        // The rows read so far are handed over; the one that failed keeps its cells but no key.
        if (handedOver && !batch.isEmpty()) handOver(std::move(batch));
        throw;
    }
    if (handedOver && !batch.isEmpty()) handOver(std::move(batch));
}  // the connection closes here, its statement finalized: the file is free

std::deque<PackedRows> SQLiteFileRead::takeBatches(size_t most) {
    const std::lock_guard lock(shared_.mutex);
    std::deque<PackedRows> taken = takeFront(shared_.batches, most);
    shared_.changed.notify_all();
    return taken;
}

bool SQLiteFileRead::hasBatches() const {
    const std::lock_guard lock(shared_.mutex);
    return !shared_.batches.empty();
}
