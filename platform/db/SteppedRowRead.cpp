#include "platform/db/SteppedRowRead.h"

#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// The first screenfuls come at once, so that the first row is shown right away; later
// steps are short enough that the window answers between them.
constexpr qint64 kFirstStepMs = 30;
constexpr qint64 kStepMs = 15;
constexpr int kRowsPerBatch = 4096;
// Rows packed between two looks at the clock.
constexpr int kRowsBetweenChecks = 256;

}  // namespace

SteppedRowRead::SteppedRowRead(std::unique_ptr<RowSet> rows, const MakePacker& makePacker) : rows_(std::move(rows)) {
    if (rows_->AfterLastRow()) {
        ended_ = true;
        return;
    }
    packer_ = makePacker();
    step(kFirstStepMs);
    if (!ended_) QTimer::singleShot(0, this, &SteppedRowRead::continueSteps);
}

SteppedRowRead::~SteppedRowRead() = default;

void SteppedRowRead::continueSteps() {
    step(kStepMs);
    if (!ended_) QTimer::singleShot(0, this, &SteppedRowRead::continueSteps);
    emit progressed();
}

void SteppedRowRead::step(qint64 budgetMs) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<RowBatch> batch = packer_->newBatch(0);
    const auto handOver = [&] {
        if (batch->rowCount() > 0) batches_.push_back(std::move(batch));
        batch = packer_->newBatch(0);
    };
    try {
        // The first step finds the columns it packs; a later one goes on where the last stopped.
        if (!begun_) {
            packer_->begin(*rows_);
            begun_ = true;
        }
        int sinceClock = 0;
        for (; !rows_->AfterLastRow(); rows_->MoveToNextRow()) {
            packer_->packRow(*batch);
            if (batch->rowCount() >= kRowsPerBatch) handOver();
            if (++sinceClock == kRowsBetweenChecks) {
                sinceClock = 0;
                if (clock.elapsed() >= budgetMs) {
                    rows_->MoveToNextRow();
                    handOver();
                    if (!rows_->AfterLastRow()) return;
                    break;  // the result ended with the budget: it ends as any other
                }
            }
        }
    } catch (const DatabaseException& e) {
        failure_ = e.Message();
    } catch (const NilObjectException& e) {
        failure_ = e.Message();
    }
    // The rows read so far are handed over; after a failure the batch goes even with no whole
    // row, since the row that failed keeps its cells but no key.
    if (failure_ || batch->rowCount() > 0) batches_.push_back(std::move(batch));
    // The statement is closed as soon as the result has ended.
    ended_ = true;
    rows_.reset();
}

std::deque<std::unique_ptr<RowBatch>> SteppedRowRead::takeBatches(size_t most) { return takeFront(batches_, most); }
