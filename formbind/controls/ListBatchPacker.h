#pragma once

#include "formbind/controls/ListRowPacker.h"
#include "platform/db/RowBatchPacker.h"
#include "platform/ui/PackedRows.h"

#include <deque>

namespace FormBind {

// Packs a read's rows as the results list shows them, on the read's thread, into
// batches the list takes in a single step.
class ListBatchPacker : public RowBatchPacker {
public:
    ListBatchPacker(ListLayout layout, int columns) : layout_(std::move(layout)), columns_(columns) {}

    void begin(RowSet& rows) override { packer_.emplace(layout_, rows); }
    std::unique_ptr<RowBatch> newBatch(size_t reservedBytes) override;
    std::optional<qint64> packRow(RowBatch& batch) override;
    std::optional<qint64> rowKey() override { return packer_->integerKey(); }

    // The packed rows of batches this packer made.
    static std::deque<PackedRows> rowsOf(std::deque<std::unique_ptr<RowBatch>>&& batches);

private:
    ListLayout layout_;
    int columns_;
    std::optional<ListRowPacker> packer_;
};

}  // namespace FormBind
