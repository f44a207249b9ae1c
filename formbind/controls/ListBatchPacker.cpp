/*
 * Each batch holds one PackedRows with the list's column count. begin must run before packRow or
 * rowKey, since both use the ListRowPacker it makes. rowsOf moves the packed rows out of finished
 * batches.
 */
#include "formbind/controls/ListBatchPacker.h"

namespace FormBind {

namespace {

struct ListRowBatch : RowBatch {
    ListRowBatch(int columns, size_t reservedBytes) : rows(columns, reservedBytes) {}
    int rowCount() const override { return rows.rowCount(); }
    size_t byteSize() const override { return rows.textBytes(); }
    void shrinkToFit() override { rows.shrinkToFit(); }

    PackedRows rows;
};

}  // namespace

std::unique_ptr<RowBatch> ListBatchPacker::newBatch(size_t reservedBytes) {
    return std::make_unique<ListRowBatch>(columns_, reservedBytes);
}

std::optional<qint64> ListBatchPacker::packRow(RowBatch& batch) {
    // Every batch a read hands this packer is one it made.
    return packer_->pack(static_cast<ListRowBatch&>(batch).rows);
}

std::deque<PackedRows> ListBatchPacker::rowsOf(std::deque<std::unique_ptr<RowBatch>>&& batches) {
    std::deque<PackedRows> rows;
    // Each batch's rows are moved out, then the emptied batches are destroyed.
    for (std::unique_ptr<RowBatch>& batch : batches) rows.push_back(std::move(static_cast<ListRowBatch&>(*batch).rows));
    batches.clear();
    return rows;
}

}  // namespace FormBind
