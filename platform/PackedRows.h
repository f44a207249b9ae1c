#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <utility>
#include <vector>

// Rows of UTF-8 cell texts packed as a CompactTableModel keeps them, each row
// with its tag. Built apart from any model (on any thread), then handed to one
// in a single step.
class PackedRows {
public:
    explicit PackedRows(int columns, size_t reservedBytes = 0);

    // Cells past the column count are dropped; a row ended early gets empty cells.
    void addCell(QByteArrayView utf8);
    void endRow(qint64 key);
    void endRow(const QVariant& tag);
    // Ends a row begun but not ended (with no tag).
    void endOpenRow();

    int rowCount() const { return int(rowStarts_.size()) - (cellsInRow_ > 0 ? 1 : 0); }
    size_t textBytes() const { return text_.size(); }
    bool isEmpty() const { return rowCount() == 0; }
    // Gives back the room reserved and left unused.
    void shrinkToFit();

private:
    friend class CompactTableModel;

    void closeRow();

    int columns_;
    int cellsInRow_ = 0;
    std::vector<char> text_;  // per row: for each column a length (varint) and UTF-8 bytes
    std::vector<quint32> rowStarts_;
    std::vector<qint64> keys_;
    std::vector<bool> hasKey_;
    std::vector<std::pair<int, QVariant>> otherTags_;  // tags that are not integers, by row
};
