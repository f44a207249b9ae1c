#include "platform/PackedRows.h"

#include "platform/Exceptions.h"

PackedRows::PackedRows(int columns, size_t reservedBytes) : columns_(columns), text_(reservedBytes) {}

void PackedRows::addEmptyCells() {
    while (cellsInRow_ < columns_) addCell({});
}

void PackedRows::endRow(const QVariant& tag) {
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

void PackedRows::shrinkToFit() {
    text_.shrinkToFit();
    rows_.shrink_to_fit();
}
