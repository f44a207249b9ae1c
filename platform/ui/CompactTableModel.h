#pragma once

#include "platform/PackedRows.h"
#include "platform/PageArray.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

// A table model for long lists of texts: the rows' cells live, as UTF-8, in
// blocks of packed text, and each row costs eight bytes beside its text, its
// place among the blocks and its tag, held in pages of their own (PageArray):
// rows a sort replaces go back to the system at once. Rows carry a tag (an
// integer key in practice), found again by halves while the rows stand in tag
// order; columns carry a tag and a header. Blocks are only ever appended to, never
// moved: an edited row is written anew at the end, so an edit costs its own row,
// and a block read elsewhere stays valid while it is held.
class CompactTableModel : public QAbstractTableModel {
    Q_OBJECT
    // As the rows come packed.
    using RowEntry = PackedRows::Row;
    using Block = TextBlock;
    using Rows = PageArray<RowEntry>;
    // The blocks of text, each at places of its own: a row's place finds its block.
    struct Texts {
        std::vector<std::shared_ptr<Block>> blocks;
        std::vector<quint32> places;       // where each block begins
        std::vector<const char*> bytes;    // each block's bytes, which never move
        // For each page of places, the block its first place is in: a place finds its block in a
        // step or two, however many blocks there are.
        std::vector<quint32> blockOfPage;
        static constexpr quint32 kPlacesAPage = 4096;
        // Takes a block at the places after the last one's; where it begins.
        quint32 add(std::shared_ptr<Block> block);
        const char* at(quint32 place) const {
            size_t block = blockOfPage[place / kPlacesAPage];
            while (block + 1 < places.size() && places[block + 1] <= place) ++block;
            return bytes[block] + (place - places[block]);
        }
    };

public:
    explicit CompactTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setColumnCount(int count);
    QString header(int column) const;
    void setHeader(int column, const QString& text);
    QVariant columnTag(int column) const;
    void setColumnTag(int column, const QVariant& tag);

    // Appends rows packed for this model's column count, in one step.
    void appendRows(PackedRows&& rows);
    void appendRows(std::deque<PackedRows>&& batches);
    // One text per column (missing ones are empty).
    int appendRow(const QStringList& cells, const QVariant& tag);
    QString cell(int row, int column) const;
    QStringList rowCells(int row) const;
    void setCell(int row, int column, const QString& text);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    // The first row with this tag, or -1: found by halves while the rows stand in the order of
    // their integer tags, else looked through.
    int rowOfTag(const QVariant& tag) const;
    void removeRowAt(int row);
    void removeAllRows();
    // Puts the rows in the order given: order[i] is the old index of the new row i.
    void reorder(const std::vector<int>& order);

    // The rows as they stand, readable on any thread while the snapshot is held.
    class Snapshot {
    public:
        using Rows = CompactTableModel::Rows;
        int rowCount() const { return int(rows_->size()); }
        QByteArrayView cell(int row, int column) const;
        // Where a cell's packed text begins (PackedText::cell(place, 0) reads it), valid while the snapshot is held.
        const char* packedCell(int row, int column) const;
        // Has a row's text fetched ahead of its reading: rows in another order than their texts'
        // (a list once sorted) are read at the pace of memory, not of its wait.
        void fetchAhead(int row) const { __builtin_prefetch(texts_.at((*rows_)[size_t(row)].place)); }
        // The same rows in another order: order[i] is the index of the new row i.
        struct Reordering;
        Reordering reordered(const std::vector<int>& order) const;
        // The same rows in the order of `entries`, each naming its row by `rowOf` once: the
        // entries, each as large as a row, become the new rows in their own pages, so that the
        // rows are held twice at most, never three times.
        template <typename Entry, typename RowOf>
        Reordering reorderedInPlace(PageArray<Entry>&& entries, RowOf rowOf) const;
        // The same rows in another order, each row moved to the index `newIndexOf(row)` gives, which
        // is asked once for each row, from the first on, and must name every index once.
        template <typename NewIndexOf>
        Reordering reorderedTo(NewIndexOf newIndexOf) const;

    private:
        friend class CompactTableModel;
        std::shared_ptr<const Rows> rows_;
        Texts texts_;
        // The rows that kept indexes and tags kept apart followed when the snapshot was taken.
        QList<int> followed_;
    };
    // Rows in a new order, and the new row of each row the snapshot followed: found where the
    // order was made, off the window's thread for a long list, which then looks through the rows
    // only for a row followed since.
    struct Snapshot::Reordering {
        std::shared_ptr<const Rows> rows;
        QHash<int, int> newRowOf;
    };
    Snapshot snapshot() const;
    // Puts the rows in the order a snapshot's rows were put in elsewhere (Snapshot::reordered);
    // false, and nothing changes, when the rows changed since the snapshot.
    bool adoptOrder(const Snapshot& from, Snapshot::Reordering&& reordering);

    // Bytes held for the rows: the text blocks, places and tags.
    qint64 memoryBytes() const;

private:
    // The new index of each of `oldRows` (indexes among `from`) among `to`, the same rows in
    // another order, found by their places, which no two rows share.
    static QHash<int, int> newRowsOf(const QList<int>& oldRows, const Rows& from, const Rows& to);
    // The rows that kept indexes (`indexes`, as persistentIndexList() gives them) and tags kept
    // apart follow, which move with them to their new places.
    QList<int> followedRows(const QModelIndexList& indexes) const;

    // Whether every row has an integer tag, none smaller than the one before it: not known
    // until a row is looked for after a change that may have broken that order.
    enum class TagOrder { Rows, Scattered, Unknown };

    // What the views get of a cell's text to show: as much as a line of a cell can hold.
    static QString shownText(QString text);
    const Rows& rows() const { return *rows_; }
    Rows& editRows();
    void checkRow(int row) const;
    void checkColumn(int column) const;
    const char* rowText(int row) const;
    RowEntry storeCells(const QStringList& cells);
    // Writes a row's cells anew at the end of the blocks; its tag stays.
    void storeCellsOf(int row, const QStringList& cells);
    void storeRow(RowEntry& entry, const char* packed, size_t bytes);
    void compactIfWasteful();
    QVariant tagOf(int row) const;
    void setTagOf(int row, const QVariant& tag);
    // Gives a row its integer tag, in the entry when it fits there.
    void setIntTagOf(int row, RowEntry& entry, qint64 tag);
    void noteAppendedTags(int first);
    void checkTagOrder() const;

    int columns_ = 0;
    QStringList headers_;
    QVariantList columnTags_;
    // Shared with a sort running elsewhere, which reads the rows as they stood; a change copies them first.
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
    Texts texts_;
    quint64 textBytes_ = 0;           // bytes in the blocks
    quint64 waste_ = 0;               // bytes of rewritten or removed rows still in the blocks
    QHash<int, QVariant> otherTags_;  // tags that are not integers, by row
    mutable TagOrder tagOrder_ = TagOrder::Rows;
    // Removed rows, on their way back to the system: on a job thread past this much text.
    static constexpr quint64 kReleasedHereBytes = 8 << 20;
    struct Released {
        std::shared_ptr<Rows> rows;
        std::vector<std::shared_ptr<Block>> blocks;
    };
    std::vector<Released> released_;  // short lists, until the event loop's next turn
};

template <typename Entry, typename RowOf>
CompactTableModel::Snapshot::Reordering CompactTableModel::Snapshot::reorderedInPlace(PageArray<Entry>&& entries,
                                                                                      RowOf rowOf) const {
    static_assert(sizeof(Entry) == sizeof(RowEntry));
    const Rows& old = *rows_;
    Reordering reordering;
    reordering.rows = std::make_shared<const Rows>(
        std::move(entries).template convertedTo<RowEntry>([&](const Entry& entry) { return old[size_t(rowOf(entry))]; }));
    reordering.newRowOf = newRowsOf(followed_, old, *reordering.rows);
    return reordering;
}

template <typename NewIndexOf>
CompactTableModel::Snapshot::Reordering CompactTableModel::Snapshot::reorderedTo(NewIndexOf newIndexOf) const {
    const Rows& old = *rows_;
    auto rows = std::make_shared<Rows>();
    // Every row is written once: the pages are not filled first.
    RowEntry* const to = rows->extendBy(old.size());
    for (size_t row = 0; row < old.size(); ++row) to[newIndexOf(row)] = old[row];
    Reordering reordering;
    reordering.newRowOf = newRowsOf(followed_, old, *rows);
    reordering.rows = std::move(rows);
    return reordering;
}
