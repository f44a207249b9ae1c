#include "platform/db/SteppedRowRead.h"

#include "platform/db/RowSet.h"

#include <QElapsedTimer>
#include <QTimer>

#include <limits>

namespace {

// The first screenfuls come at once, so that the first row is shown right away; later
// steps are short enough that the window answers between them.
constexpr qint64 kFirstStepMs = 30;
constexpr qint64 kStepMs = 15;
constexpr int kRowsPerBatch = 4096;
// Rows packed between two looks at the clock.
constexpr int kRowsBetweenChecks = 256;

}  // namespace

SteppedRowRead::SteppedRowRead(std::unique_ptr<RowSet> rows, const MakeRowPacker& makePacker, OnPause onPause)
    : rows_(std::move(rows)), onPause_(onPause) {
    if (rows_->AfterLastRow()) {
        ended_ = true;
        return;
    }
    packer_ = makePacker();
    step(kFirstStepMs);
    if (!ended_) queueStep();
}

SteppedRowRead::~SteppedRowRead() { PackedRows::letGo(std::move(batches_)); }

void SteppedRowRead::queueStep() {
    if (paused_ || stepQueued_) return;
    stepQueued_ = true;
    QTimer::singleShot(0, this, &SteppedRowRead::continueSteps);
}

void SteppedRowRead::continueSteps() {
    stepQueued_ = false;
    // A step queued before the pause leaves the connection alone.
    if (paused_) return;
    // A read that ended during its pause has only its end left to tell.
    if (!ended_) step(kStepMs);
    if (!ended_) queueStep();
    emit progressed();
}

void SteppedRowRead::pause() {
    paused_ = true;
    if (onPause_ == OnPause::ReadsToTheEnd && !ended_) step(std::numeric_limits<qint64>::max());
}

void SteppedRowRead::resume() {
    paused_ = false;
    queueStep();
}

void SteppedRowRead::step(qint64 budgetMs) {
    QElapsedTimer clock;
    clock.start();
    PackedRows batch(packer_->columnCount(), 0, rowPages_);
    int sinceClock = 0;
    try {
        // The first step finds the columns it packs; a later one goes on where the last stopped.
        if (!begun_) {
            packer_->begin(*rows_);
            begun_ = true;
        }
        const bool done = packRows(*rows_, *packer_, batch, [&](const std::optional<qint64>&) {
            if (batch.rowCount() >= kRowsPerBatch)
                batches_.push_back(std::exchange(batch, PackedRows(packer_->columnCount(), 0, rowPages_)));
            if (++sinceClock < kRowsBetweenChecks) return true;
            sinceClock = 0;
            return clock.elapsed() < budgetMs;
        });
        if (!batch.isEmpty()) batches_.push_back(std::move(batch));
        if (!done) return;
    } catch (...) {
        // Whatever the failure, the read ends with it; the rows read so far are handed over, the
        // one that failed with its cells and no key.
        failure_ = std::current_exception();
        batches_.push_back(std::move(batch));
    }
    // The statement is closed as soon as the result has ended.
    ended_ = true;
    rows_.reset();
}

std::deque<PackedRows> SteppedRowRead::takeBatches(size_t most) { return takeFront(batches_, most); }
