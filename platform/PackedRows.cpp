/*
 * Finishes the rows that the header's inline paths leave out: rows whose tags are not 32-bit
 * integers, rows ended short of their columns, and letting go of whole batches. Tags of integer
 * types go to endRow(qint64); any other tag is kept in otherTags_ beside a row with no integer
 * tag.
 */
#include "platform/PackedRows.h"

#include "platform/BatchRowPages.h"
#include "platform/Exceptions.h"
#include "platform/JobThreads.h"

PackedRows::PackedRows(int columns, size_t reservedBytes, std::shared_ptr<BatchRowPages> pages)
    : columns_(columns), text_(reservedBytes), rows_(pages ? pages->take() : PageArray<Row>()), pages_(std::move(pages)) {}

void PackedRows::addEmptyCells() {
    while (cellsInRow_ < columns_) addCell({});
}

void PackedRows::endRow(const QVariant& tag) {
    // An int, uint or qint64 tag takes the integer path; a bool or quint64 stays a QVariant.
    if (PackedText::isIntegerTag(tag)) return endRow(tag.toLongLong());
    closeRow();
    addRow(tag);
    rowStart_ = quint32(text_.size());
}

void PackedRows::addRow(const QVariant& otherTag) {
    if (otherTag.isValid()) otherTags_.emplace_back(rowCount(), otherTag);
    rows_.push_back(Row::of(rowStart_, false, 0));
}

void PackedRows::tooMuchText() { throw OutOfBoundsException(QStringLiteral("The list cannot hold more text.")); }

void PackedRows::endOpenRow() {
    if (cellsInRow_ > 0) endRow(QVariant());
}

void PackedRows::shrinkToFit() { text_.shrinkToFit(); }

void PackedRows::letGo(std::deque<PackedRows>&& batches) {
    bool holdsPages = false;
    for (PackedRows& batch : batches) {
        if (batch.pages_) std::exchange(batch.pages_, {})->giveBack(std::move(batch.rows_));
        // Rows given back leave no capacity, so only text, or rows of no read, still count.
        holdsPages = holdsPages || batch.rows_.capacity() > 0 || batch.text_.capacity() > 0;
    }
    if (holdsPages) JobThreads::letGo(std::make_shared<const std::deque<PackedRows>>(std::move(batches)));
}
