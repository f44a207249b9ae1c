#pragma once

#include "platform/db/RowRead.h"

class RowSet;

// Reads a result on the thread that asked for it, in short steps from the event loop, so
// that a long result never freezes the window: the first rows are packed at once, the
// rest in later turns. Its steps run between the caller's own writes on the same
// connection, so a pause has nothing to let go.
class SteppedRowRead : public RowRead {
public:
    SteppedRowRead(std::unique_ptr<RowSet> rows, const MakePacker& makePacker);
    ~SteppedRowRead() override;

    std::deque<std::unique_ptr<RowBatch>> takeBatches(size_t most = SIZE_MAX) override;
    bool hasBatches() const override { return !batches_.empty(); }
    bool ended() const override { return ended_; }
    std::optional<QString> failure() const override { return failure_; }
    void pause() override {}
    void resume() override {}

private:
    // Packs rows until the result ends or `budgetMs` passes.
    void step(qint64 budgetMs);
    void continueSteps();

    std::unique_ptr<RowSet> rows_;
    std::unique_ptr<RowBatchPacker> packer_;
    std::deque<std::unique_ptr<RowBatch>> batches_;
    bool begun_ = false;
    bool ended_ = false;
    std::optional<QString> failure_;
};
