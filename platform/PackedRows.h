#pragma once

#include "platform/PackedText.h"
#include "platform/PageArray.h"
#include "platform/TextBlock.h"

#include <QByteArrayView>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BatchRowPages;

// Rows of UTF-8 cell texts packed as a CompactTableModel keeps them, each row
// with its tag. Built apart from any model (on any thread), then handed to one
// in a single step, its text as the model's block. The rows, which the model
// copies, live in pages of their own, a read's batches in pages the reads pass
// on (BatchRowPages): freed by another thread than the one that packed them, an
// allocator would keep them for the packing thread after the read.
class PackedRows {
public:
    // A row as the model keeps it, in eight bytes: an integer key past 32 bits (none in practice)
    // is kept as another tag.
    struct Row {
        quint32 place : 31;  // where the row's cells begin: in this text, then among the model's places
        quint32 hasIntTag : 1;
        qint32 intTag;  // the tag when it is an integer of 32 bits

        // A row made whole before it is stored, in one write. Set field by field where it is
        // stored, the compiler reads the row's memory first; on a page never written before, that
        // read maps the system's page of zeros, and the write after it makes the system replace
        // that page and stop each processor that runs this program until it has forgotten it.
        static Row of(quint32 place, bool hasIntTag, qint32 intTag) {
            const quint64 bits = (place & 0x7fffffffu) | quint64(hasIntTag) << 31 | quint64(quint32(intTag)) << 32;
            Row row;
            std::memcpy(&row, &bits, sizeof row);
            return row;
        }
    };
    static bool fitsIntTag(qint64 key) { return key == qint32(key); }
    // Places run below this: the text of a list's rows stays under 2 GiB.
    static constexpr quint64 kPlaces = quint64(1) << 31;

    // The rows go into `pages` when given: those of the reads, for a read's batch.
    explicit PackedRows(int columns, size_t reservedBytes = 0, std::shared_ptr<BatchRowPages> pages = {});

    // Cells past the column count are dropped; a row ended early gets empty cells.
    // Each cell is written where it stays, with one look at the room left (a long read's hot path).
    void addCell(QByteArrayView utf8) {
        if (cellsInRow_++ >= columns_) return;
        const size_t size = size_t(utf8.size());
        if (text_.room() < size + PackedText::kMostLengthBytes) text_.makeRoom(size + PackedText::kMostLengthBytes);
        char* out = PackedText::putLength(text_.end(), size);
        if (size) std::memcpy(out, utf8.data(), size);
        text_.grownTo(out + size);
    }
    void endRow(qint64 key) {
        closeRow();
        if (fitsIntTag(key))
            rows_.push_back(Row::of(rowStart_, true, qint32(key)));
        else
            addRow(QVariant(key));
        rowStart_ = quint32(text_.size());
    }
    void endRow(const QVariant& tag);
    // Adds a whole row, one cell for each column and its key (none: no tag), after the rows ended
    // before it, with one look at the room for all its cells (a long read's hot path).
    Q_ALWAYS_INLINE void addRow(const QByteArrayView* cells, const std::optional<qint64>& key) {
        // Held apart from the members: the bytes written could otherwise be any of them.
        const int columns = columns_;
        size_t most = 0;
        for (int column = 0; column < columns; ++column) most += size_t(cells[column].size());
        most += size_t(columns) * PackedText::kMostLengthBytes;
        if (text_.room() < most) text_.makeRoom(most);
        char* out = text_.end();
        for (int column = 0; column < columns; ++column) {
            const QByteArrayView cell = cells[column];
            out = PackedText::putLength(out, quint64(cell.size()));
            if (!cell.isEmpty()) std::memcpy(out, cell.data(), size_t(cell.size()));
            out += cell.size();
        }
        text_.grownTo(out);
        // The common row: a key that fits its tag.
        if (key && fitsIntTag(*key) && rowStart_ < kPlaces) {
            keysRun_ = keysRun_ && (rows_.empty() || *key == qint64(rows_.back().intTag) + 1);
            rows_.push_back(Row::of(rowStart_, true, qint32(*key)));
            rowStart_ = quint32(text_.size());
            return;
        }
        cellsInRow_ = columns;
        if (key)
            endRow(*key);
        else
            endRow(QVariant());
    }

    // Ends a row begun but not ended (with no tag).
    void endOpenRow();

    int columnCount() const { return columns_; }
    int rowCount() const { return int(rows_.size()); }
    // The first and the last key when the rows were added whole (addRow()), each with an integer
    // key one more than the one before: then those two tell every key.
    std::optional<std::pair<qint64, qint64>> keyRun() const {
        if (!keysRun_ || rows_.empty()) return std::nullopt;
        return std::pair<qint64, qint64>(rows_.front().intTag, rows_.back().intTag);
    }
    // Hands `take` the key of each row from `first` on, in order: its tag when that is an integer,
    // else none.
    template <typename Take>
    void forEachKey(int first, Take take) const;
    size_t textBytes() const { return text_.size(); }
    bool isEmpty() const { return rows_.empty(); }
    // Gives back the text's room reserved and left unused: a model keeps the text as it is.
    void shrinkToFit();

    // Lets `batches` go: their rows back to the reads' pages, whatever else holds pages of its own
    // (a batch not listed, rows of no read) on a job thread (JobThreads::letGo), since the window's
    // thread would wait for every processor, a reading thread's too, to forget them.
    static void letGo(std::deque<PackedRows>&& batches);

private:
    friend class CompactTableModel;

    void closeRow() {
        keysRun_ = false;
        if (cellsInRow_ < columns_) addEmptyCells();
        cellsInRow_ = 0;
        if (rowStart_ >= kPlaces) tooMuchText();
    }
    [[noreturn]] static void tooMuchText();
    void addEmptyCells();
    // Adds the closed row with a tag kept apart (none when invalid).
    void addRow(const QVariant& otherTag);

    int columns_;
    int cellsInRow_ = 0;
    quint32 rowStart_ = 0;  // where the row being written begins
    bool keysRun_ = true;   // every row added whole, its key one more than the one before
    TextBlock text_;        // per row: for each column a length (varint) and UTF-8 bytes
    PageArray<Row> rows_;
    std::shared_ptr<BatchRowPages> pages_;  // where the rows go back to, for a read's batch
    std::vector<std::pair<int, QVariant>> otherTags_;  // tags that are not integers, by row
};

template <typename Take>
void PackedRows::forEachKey(int first, Take take) const {
    // Tags kept apart stand in the order of their rows.
    auto other = std::lower_bound(otherTags_.begin(), otherTags_.end(), first,
                                  [](const std::pair<int, QVariant>& tag, int row) { return tag.first < row; });
    for (int row = first; row < rowCount(); ++row) {
        const Row& entry = rows_[size_t(row)];
        if (entry.hasIntTag) {
            take(std::optional<qint64>(entry.intTag));
        } else if (other != otherTags_.end() && other->first == row) {
            take(PackedText::isIntegerTag(other->second) ? std::optional<qint64>(other->second.toLongLong()) : std::nullopt);
            ++other;
        } else {
            take(std::optional<qint64>());
        }
    }
}
