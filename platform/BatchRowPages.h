#pragma once

#include "platform/PackedRows.h"
#include "platform/PageArray.h"

#include <memory>
#include <mutex>
#include <vector>

// The pages that hold the rows of the reads' batches (PackedRows). A batch's rows come back here
// once a list has copied them, and the next batch writes its rows into them: giving pages back to
// the system while a read runs, on any thread, holds up every thread of the program that maps
// pages meanwhile (the reading thread making its next batch, the window growing its list) until
// each processor has forgotten them. Shared by the reads under way and their batches, which may
// live on other threads; a read that starts while others are under way (the next key typed)
// takes their pages over. The pages go back to the system with the last of them, when no read
// runs any more: no reading thread waits for them then, nor does the read that follows.
class BatchRowPages {
public:
    using Rows = PageArray<PackedRows::Row>;

    // The pages of the reads under way, for a read that starts.
    static std::shared_ptr<BatchRowPages> ofReads();

    BatchRowPages() = default;
    BatchRowPages(const BatchRowPages&) = delete;
    BatchRowPages& operator=(const BatchRowPages&) = delete;

    // Pages given back, emptied, else none: a new batch's rows.
    Rows take();
    // The rows of a batch that is done with them.
    void giveBack(Rows&& rows);

private:
    std::mutex mutex_;
    std::vector<Rows> spare_;
};
