#include "platform/PackedRows.h"

#include "platform/PackedText.h"

PackedRows::PackedRows(int columns, size_t reservedBytes) : columns_(columns) { text_.reserve(reservedBytes); }

void PackedRows::addCell(QByteArrayView utf8) {
    if (cellsInRow_ == 0) rowStarts_.push_back(quint32(text_.size()));
    if (cellsInRow_++ >= columns_) return;
    PackedText::put(text_, utf8);
}

void PackedRows::closeRow() {
    if (cellsInRow_ == 0) rowStarts_.push_back(quint32(text_.size()));
    for (; cellsInRow_ < columns_; ++cellsInRow_) PackedText::put(text_, {});
    cellsInRow_ = 0;
}

void PackedRows::endRow(qint64 key) {
    closeRow();
    keys_.push_back(key);
    hasKey_.push_back(true);
}

void PackedRows::endRow(const QVariant& tag) {
    if (PackedText::isIntegerTag(tag)) return endRow(tag.toLongLong());
    closeRow();
    keys_.push_back(0);
    hasKey_.push_back(false);
    if (tag.isValid()) otherTags_.emplace_back(int(keys_.size()) - 1, tag);
}

void PackedRows::endOpenRow() {
    if (cellsInRow_ > 0) endRow(QVariant());
}

void PackedRows::shrinkToFit() {
    text_.shrink_to_fit();
    rowStarts_.shrink_to_fit();
    keys_.shrink_to_fit();
}
