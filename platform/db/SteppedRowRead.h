#pragma once

#include "platform/BatchRowPages.h"
#include "platform/db/RowPacker.h"
#include "platform/db/RowRead.h"

#include <memory>

class RowSet;

// Reads a result on the thread that asked for it, in short steps from the event loop, so
// that a long result never freezes the window: the first rows are packed at once, the
// rest in later turns. A pause stops its steps until resume(): the caller's write may run
// on the same connection meanwhile, from another thread.
class SteppedRowRead : public RowRead {
public:
    // What a pause does with the rows not read yet: they wait in the open result, or, where an
    // open result would hold the caller's write back, they are read at once (a small result only).
    enum class OnPause { KeepsItsPlace, ReadsToTheEnd };

    SteppedRowRead(std::unique_ptr<RowSet> rows, const MakeRowPacker& makePacker,
                   OnPause onPause = OnPause::KeepsItsPlace);
    ~SteppedRowRead() override;

    std::deque<PackedRows> takeBatches(size_t most = SIZE_MAX) override;
    bool hasBatches() const override { return !batches_.empty(); }
    bool ended() const override { return ended_; }
    std::exception_ptr failure() const override { return failure_; }
    void pause() override;
    void resume() override;

private:
    // Packs rows until the result ends or `budgetMs` passes.
    void step(qint64 budgetMs);
    void continueSteps();
    void queueStep();

    std::unique_ptr<RowSet> rows_;
    std::unique_ptr<RowPacker> packer_;
    OnPause onPause_;
    std::deque<PackedRows> batches_;
    // Where the batches' rows go once listed, for the next batches.
    const std::shared_ptr<BatchRowPages> rowPages_ = BatchRowPages::ofReads();
    bool begun_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool stepQueued_ = false;
    std::exception_ptr failure_;
};
