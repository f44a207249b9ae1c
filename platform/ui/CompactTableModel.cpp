/*
 * A table model that keeps every row's cells as one packed UTF-8 record in append-only blocks. A
 * row entry holds the record's place, an address across all blocks, and an integer tag when one
 * fits; any other tag lives in a hash keyed by row. The rows sit behind a shared pointer, so a
 * snapshot can be read on another thread while edits go to a copy. A reordering computed from a
 * snapshot is adopted only if the rows are still the ones snapshotted. Replaced records count as
 * waste until a compaction rewrites the live ones, and tag lookups use a binary search while the
 * rows are known to stand in tag order.
 */
#include "platform/ui/CompactTableModel.h"

#include "platform/Exceptions.h"
#include "platform/JobThreads.h"
#include "platform/PackedText.h"

#include <QTimer>
#include <algorithm>

namespace {

// Rows written one by one (edits, single rows) go into blocks of this size.
constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

CompactTableModel::CompactTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int CompactTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows().size()); }

int CompactTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant CompactTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows().size()) || index.column() >= columns_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return shownText(cell(index.row(), index.column()));
}

QString CompactTableModel::shownText(QString text) {
    // A cell shows one line as wide as its column; laying out a whole text of a million
    // characters each time it is painted, or in its tool tip, would take seconds.
    constexpr qsizetype Longest = 1000;
    if (text.size() <= Longest) return text;
    // Cutting right after a high surrogate would leave half a pair, so the cut moves back one: a
    // text whose 1000th unit starts a pair keeps 999 units and the ellipsis.
    text.truncate(text[Longest - 1].isHighSurrogate() ? Longest - 1 : Longest);
    return text + QChar(0x2026);
}

QVariant CompactTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_) return {};
    return headers_.value(section);
}

void CompactTableModel::setColumnCount(int count) {
    if (count < 0 || count == columns_) return;
    beginResetModel();
    // Rows are stored with one cell per column, so they are stored again for the new count.
    std::vector<QStringList> cells;
    cells.reserve(rows().size());
    // Every row is read before columns_ changes, because rowCells parses as many cells as columns_
    // says; storing them again drops cells past the new count and stores missing ones empty.
    for (int row = 0; row < int(rows().size()); ++row) cells.push_back(rowCells(row));
    columns_ = count;
    // The old blocks are dropped here; their text lives on in `cells` until each row is stored
    // again.
    texts_ = {};
    textBytes_ = waste_ = 0;
    for (size_t row = 0; row < rows().size(); ++row) storeCellsOf(int(row), cells[row]);
    while (headers_.size() < count) headers_ << QString();
    while (columnTags_.size() < count) columnTags_ << QVariant();
    endResetModel();
}

QString CompactTableModel::header(int column) const {
    checkColumn(column);
    return headers_[column];
}

void CompactTableModel::setHeader(int column, const QString& text) {
    checkColumn(column);
    headers_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant CompactTableModel::columnTag(int column) const {
    checkColumn(column);
    return columnTags_[column];
}

void CompactTableModel::setColumnTag(int column, const QVariant& tag) {
    checkColumn(column);
    columnTags_[column] = tag;
}

// Places form one address space over all blocks: a block starts where the previous block's
// capacity ends. Each new page of kPlacesAPage places is mapped to the block holding its first
// place, and the add throws before the total capacity passes PackedRows::kPlaces.
quint32 CompactTableModel::Texts::add(std::shared_ptr<Block> block) {
    const quint64 first = places.empty() ? 0 : places.back() + blocks.back()->capacity();
    if (first + block->capacity() > PackedRows::kPlaces)
        throw OutOfBoundsException(QStringLiteral("The list cannot hold more text."));
    const quint64 end = first + block->capacity();
    for (quint64 page = blockOfPage.size(); page * kPlacesAPage < end; ++page)
        blockOfPage.push_back(quint32(blocks.size()));
    bytes.push_back(block->data());
    blocks.push_back(std::move(block));
    places.push_back(quint32(first));
    return quint32(first);
}

void CompactTableModel::storeRow(RowEntry& entry, const char* packed, size_t bytes) {
    // The last block takes the row while it has room without growing: blocks never move.
    if (texts_.blocks.empty() || texts_.blocks.back()->room() < bytes)
        texts_.add(std::make_shared<Block>(std::max(kBlockBytes, bytes)));
    Block& block = *texts_.blocks.back();
    // The row's place is its block's start plus the bytes already in that block.
    entry.place = texts_.places.back() + quint32(block.size());
    block.append(packed, bytes);
    // textBytes_ counts every byte written, including records later replaced, so waste_ is
    // measured against it.
    textBytes_ += bytes;
}

CompactTableModel::RowEntry CompactTableModel::storeCells(const QStringList& cells) {
    std::vector<char> packed;
    for (int column = 0; column < columns_; ++column)
        PackedText::put(packed, column < cells.size() ? QByteArrayView(cells[column].toUtf8()) : QByteArrayView());
    // The new entry has no tag; callers set one.
    RowEntry entry{0, 0, 0};
    storeRow(entry, packed.data(), packed.size());
    return entry;
}

void CompactTableModel::storeCellsOf(int row, const QStringList& cells) {
    const RowEntry stored = storeCells(cells);
    // Only the place changes, so the row keeps its tags.
    editRows()[size_t(row)].place = stored.place;
}

void CompactTableModel::appendRows(PackedRows&& packed) {
    std::deque<PackedRows> batches;
    batches.push_back(std::move(packed));
    appendRows(std::move(batches));
}

void CompactTableModel::appendRows(std::deque<PackedRows>&& batches) {
    int count = 0;
    for (PackedRows& packed : batches) {
        // Batches may hold a row still being written, which is closed here before rows are
        // counted.
        packed.endOpenRow();
        // An empty batch may carry any column count.
        if (packed.columns_ != columns_ && !packed.isEmpty())
            throw OutOfBoundsException(QStringLiteral("The rows have another column count."));
        count += packed.rowCount();
    }
    // Nothing to insert: no notice goes out.
    if (count == 0) return;
    const int first = int(rows().size());
    // One notice for all the batches: a view does its work for added rows once.
    beginInsertRows({}, first, first + count - 1);
    Rows& target = editRows();
    for (PackedRows& packed : batches) {
        if (packed.isEmpty()) continue;
        const int firstOfBatch = int(target.size());
        // The packed text becomes a block of its own as it is, without a copy.
        const size_t bytes = packed.text_.size();
        const quint32 place = texts_.add(std::make_shared<Block>(std::move(packed.text_)));
        textBytes_ += bytes;
        RowEntry* out = target.extendBy(packed.rows_.size());
        for (RowEntry entry : packed.rows_) {
            // A batch's places count from the start of its own text, so each one is moved by the
            // place its block received.
            entry.place += place;
            *out++ = entry;
        }
        // Kept-apart tags are keyed by row within the batch and shift by the rows before it.
        for (const auto& [row, tag] : packed.otherTags_) otherTags_.insert(firstOfBatch + row, tag);
    }
    // Only the appended rows are checked, against the row before them, so a known tag order
    // survives an append in order.
    noteAppendedTags(first);
    endInsertRows();
    // The batches' rows, copied, serve the read's next batches.
    PackedRows::letGo(std::move(batches));
}

int CompactTableModel::appendRow(const QStringList& cells, const QVariant& tag) {
    const int row = int(rows().size());
    beginInsertRows({}, row, row);
    editRows().push_back(storeCells(cells));
    setTagOf(row, tag);
    noteAppendedTags(row);
    endInsertRows();
    return row;
}

const char* CompactTableModel::rowText(int row) const { return texts_.at(rows()[size_t(row)].place); }

QStringList CompactTableModel::rowCells(int row) const {
    checkRow(row);
    QStringList cells;
    const char* in = rowText(row);
    for (int column = 0; column < columns_; ++column) {
        const quint64 length = PackedText::getLength(in);
        cells << QString::fromUtf8(in, qsizetype(length));
        in += length;
    }
    return cells;
}

QString CompactTableModel::cell(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return QString::fromUtf8(PackedText::cell(rowText(row), column));
}

void CompactTableModel::setCell(int row, int column, const QString& text) {
    // rowCells checks the row before the column is checked.
    QStringList cells = rowCells(row);
    checkColumn(column);
    cells[column] = text;
    // The whole old record becomes waste, since the row is stored again in full.
    waste_ += PackedText::rowBytes(rowText(row), columns_);
    storeCellsOf(row, cells);
    compactIfWasteful();
    emit dataChanged(index(row, column), index(row, column));
}

QVariant CompactTableModel::rowTag(int row) const {
    checkRow(row);
    return tagOf(row);
}

void CompactTableModel::setRowTag(int row, const QVariant& tag) {
    checkRow(row);
    setTagOf(row, tag);
    // A tag that keeps the rows in tag order (a new row's key at the end) keeps the index;
    // an index of its own takes the row at its place.
    const RowEntry& entry = rows()[size_t(row)];
    const bool inOrder = entry.hasIntTag && (row == 0 || rows()[size_t(row) - 1].intTag <= entry.intTag) &&
                         (row + 1 == int(rows().size()) || entry.intTag <= rows()[size_t(row) + 1].intTag);
    // With tags 1, 5 and 9, setting the middle row to 7 keeps the order, while 10 makes it
    // Unknown. A Scattered list also becomes Unknown, so the next lookup checks again.
    if (tagOrder_ != TagOrder::Rows || !inOrder) tagOrder_ = TagOrder::Unknown;
}

int CompactTableModel::rowOfTag(const QVariant& tag) const {
    if (!PackedText::isIntegerTag(tag)) {
        for (int row = 0; row < int(rows().size()); ++row)
            if (tagOf(row) == tag) return row;
        return -1;
    }
    const qint64 key = tag.toLongLong();
    // Keys beyond 32 bits can only be kept apart, so they are looked for there; the hash has no
    // order, so the smallest row is chosen.
    if (key != qint32(key)) {
        int first = -1;
        for (auto other = otherTags_.cbegin(); other != otherTags_.cend(); ++other)
            if (PackedText::isIntegerTag(other.value()) && other.value().toLongLong() == key &&
                (first < 0 || other.key() < first))
                first = other.key();
        return first;
    }
    if (tagOrder_ == TagOrder::Unknown) checkTagOrder();
    if (tagOrder_ == TagOrder::Rows) {
        // lower_bound finds the first of several rows with equal tags, like the scan below.
        const auto found = std::lower_bound(rows().begin(), rows().end(), key,
                                            [](const RowEntry& entry, qint64 k) { return entry.intTag < k; });
        return found != rows().end() && found->intTag == key ? int(found - rows().begin()) : -1;
    }
    // Rows in another order (a list sorted by a column) are looked through, a glance at each: a
    // million take a few milliseconds, where an index of them would cost a sort four bytes a row.
    const auto found = std::find_if(rows().begin(), rows().end(),
                                    [key](const RowEntry& entry) { return entry.hasIntTag && entry.intTag == key; });
    return found != rows().end() ? int(found - rows().begin()) : -1;
}

void CompactTableModel::noteAppendedTags(int first) {
    // From Unknown or Scattered the state becomes Unknown, and the next lookup checks the whole
    // list.
    if (tagOrder_ != TagOrder::Rows) {
        tagOrder_ = TagOrder::Unknown;
        return;
    }
    const Rows& all = rows();
    const RowEntry* previous = first > 0 ? &all[size_t(first) - 1] : nullptr;
    for (auto entry = all.begin() + first; entry != all.end(); ++entry) {
        if (!entry->hasIntTag || (previous && previous->intTag > entry->intTag)) {
            tagOrder_ = TagOrder::Unknown;
            return;
        }
        previous = &*entry;
    }
}

void CompactTableModel::checkTagOrder() const {
    const RowEntry* previous = nullptr;
    for (const RowEntry& entry : rows()) {
        // Equal neighbouring tags are allowed; an untagged row or a falling pair makes the list
        // Scattered.
        if (!entry.hasIntTag || (previous && previous->intTag > entry.intTag)) {
            tagOrder_ = TagOrder::Scattered;
            return;
        }
        previous = &entry;
    }
    tagOrder_ = TagOrder::Rows;
}

void CompactTableModel::removeRowAt(int row) {
    checkRow(row);
    beginRemoveRows({}, row, row);
    // The record stays in its block and counts as waste; a removal keeps tags ascending, so the
    // tag order stays as it was.
    waste_ += PackedText::rowBytes(rowText(row), columns_);
    editRows().erase(editRows().begin() + row);
    if (!otherTags_.isEmpty()) {
        QHash<int, QVariant> shifted;
        for (auto tag = otherTags_.cbegin(); tag != otherTags_.cend(); ++tag)
            if (tag.key() != row) shifted.insert(tag.key() > row ? tag.key() - 1 : tag.key(), tag.value());
        otherTags_ = shifted;
    }
    endRemoveRows();
    compactIfWasteful();
}

void CompactTableModel::removeAllRows() {
    beginResetModel();
    Released released{std::move(rows_), std::move(texts_.blocks)};
    // A long list goes back on a job thread, so that the window does not wait for the system to
    // take its pages back. A short one goes from the event loop's next turn: given back on a job
    // thread, it slowed the read that follows a search by a tenth at 100,000 readings, and given
    // back at once, it made that read start a millisecond later.
    if (textBytes_ > kReleasedHereBytes) {
        JobThreads::letGo(std::make_shared<Released>(std::move(released)));
    } else if (!released.blocks.empty()) {
        // The timer is started only for the first release in a turn; its single clear drops every
        // release added until then.
        if (released_.empty()) QTimer::singleShot(0, this, [this] { released_.clear(); });
        released_.push_back(std::move(released));
    }
    rows_ = std::make_shared<Rows>();
    texts_ = {};
    otherTags_.clear();
    textBytes_ = waste_ = 0;
    // An empty list stands in tag order.
    tagOrder_ = TagOrder::Rows;
    endResetModel();
}

void CompactTableModel::reorder(const std::vector<int>& order) {
    // order[newRow] names the old row: for three rows, {2, 0, 1} puts old row 2 first.
    const Snapshot now = snapshot();
    adoptOrder(now, now.reordered(order));
}

CompactTableModel::Snapshot CompactTableModel::snapshot() const {
    Snapshot snapshot;
    snapshot.rows_ = rows_;
    snapshot.texts_ = texts_;
    // The rows that indexes and kept-apart tags point at now, so a reordering can say where each
    // one goes.
    snapshot.followed_ = followedRows(persistentIndexList());
    return snapshot;
}

QByteArrayView CompactTableModel::Snapshot::cell(int row, int column) const {
    // packedCell points at the column's own record, so it is read as cell 0 from there.
    return PackedText::cell(packedCell(row, column), 0);
}

const char* CompactTableModel::Snapshot::packedCell(int row, int column) const {
    return PackedText::cellPlace(texts_.at((*rows_)[size_t(row)].place), column);
}

CompactTableModel::Snapshot::Reordering CompactTableModel::Snapshot::reordered(const std::vector<int>& order) const {
    const size_t count = rows_->size();
    std::vector<bool> named(count);
    bool once = order.size() == count;
    // Each entry must be in range and unseen, and the sizes must match; the first failure stops
    // the check.
    for (size_t row = 0; once && row < count; ++row) {
        const size_t old = size_t(order[row]);
        once = old < count && !named[old];
        if (once) named[old] = true;
    }
    if (!once) throw OutOfBoundsException(QStringLiteral("A reordering must name every row once."));
    auto rows = std::make_shared<Rows>(count);
    for (size_t row = 0; row < count; ++row) (*rows)[row] = (*rows_)[size_t(order[row])];
    QHash<int, int> newRowOf = newRowsOf(followed_, *rows_, *rows);
    return {std::move(rows), std::move(newRowOf)};
}

QHash<int, int> CompactTableModel::newRowsOf(const QList<int>& oldRows, const Rows& from, const Rows& to) {
    QHash<quint32, int> byPlace;
    // Rows are matched by their place in the texts, which a reordering carries along with each
    // entry.
    for (const int old : oldRows) byPlace.insert(from[size_t(old)].place, old);
    QHash<int, int> newRows;
    if (byPlace.isEmpty()) return newRows;
    // One pass over the rows: a few kept indexes cost a glance at each row's place.
    const auto [lowest, highest] = std::minmax_element(byPlace.keyBegin(), byPlace.keyEnd());
    // The pass ends once every followed row has been found; places outside the lowest and highest
    // sought skip the hash.
    for (size_t row = 0; row < to.size() && newRows.size() < byPlace.size(); ++row) {
        const quint32 place = to[row].place;
        if (place < *lowest || place > *highest) continue;
        const auto found = byPlace.constFind(place);
        if (found != byPlace.cend()) newRows.insert(found.value(), int(row));
    }
    return newRows;
}

QList<int> CompactTableModel::followedRows(const QModelIndexList& indexes) const {
    // A row can appear more than once here; the hashes built from it hold it once.
    QList<int> rows = otherTags_.keys();
    for (const QModelIndex& index : indexes) rows << index.row();
    return rows;
}

bool CompactTableModel::adoptOrder(const Snapshot& from, Snapshot::Reordering&& reordering) {
    // An edit since the snapshot replaced rows_ through editRows, and another adopted order
    // replaced it too; the reordering no longer fits, and false tells the caller so.
    if (from.rows_ != rows_) return false;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and other kept indexes follow their rows to the new places, and so do tags kept apart.
    const QModelIndexList before = persistentIndexList();
    QHash<int, int> newRowOf = std::move(reordering.newRowOf);
    QList<int> followedSince;
    for (const int row : followedRows(before))
        if (!newRowOf.contains(row)) followedSince << row;
    // Indexes and tags that appeared after the snapshot are found by place in one more pass.
    if (!followedSince.isEmpty()) newRowOf.insert(newRowsOf(followedSince, rows(), *reordering.rows));
    // Held by nobody else now: the snapshot's rows were these.
    rows_ = std::const_pointer_cast<Rows>(std::move(reordering.rows));
    if (!otherTags_.isEmpty()) {
        QHash<int, QVariant> tags;
        for (auto tag = otherTags_.cbegin(); tag != otherTags_.cend(); ++tag) tags.insert(newRowOf.value(tag.key()), tag.value());
        otherTags_ = tags;
    }
    QModelIndexList after;
    for (const QModelIndex& index : before) after << this->index(newRowOf.value(index.row()), index.column());
    changePersistentIndexList(before, after);
    // Sorted by a column, the rows are seldom in tag order; the next lookup finds out.
    tagOrder_ = TagOrder::Unknown;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

CompactTableModel::Rows& CompactTableModel::editRows() {
    // A sort elsewhere still reads the rows as they were: they change as a copy.
    if (rows_.use_count() > 1) rows_ = std::make_shared<Rows>(*rows_);
    return *rows_;
}

qint64 CompactTableModel::memoryBytes() const {
    qint64 bytes = qint64(rows().size() * sizeof(RowEntry)) +
                   qint64(otherTags_.size()) * qint64(sizeof(QVariant) + sizeof(int));
    // Capacities, not bytes used, so the room left in each block counts too.
    for (const auto& block : texts_.blocks) bytes += qint64(block->capacity());
    return bytes;
}

void CompactTableModel::checkRow(int row) const {
    if (row < 0 || row >= int(rows().size()))
        throw OutOfBoundsException(QStringLiteral("The list has no row %1.").arg(row));
}

void CompactTableModel::checkColumn(int column) const {
    if (column < 0 || column >= columns_)
        throw OutOfBoundsException(QStringLiteral("The list has no column %1.").arg(column));
}

void CompactTableModel::compactIfWasteful() {
    // Waste must reach a whole block and half of all bytes written: with 300 KiB written, 150 KiB
    // of waste compacts and 100 KiB does not.
    if (waste_ < kBlockBytes || waste_ * 2 < textBytes_) return;
    // The old blocks stay alive in `old` while the live records are copied, and after that in any
    // snapshot that shares them.
    const Texts old = std::exchange(texts_, {});
    textBytes_ = waste_ = 0;
    for (RowEntry& entry : editRows()) {
        const char* start = old.at(entry.place);
        storeRow(entry, start, PackedText::rowBytes(start, columns_));
    }
}

QVariant CompactTableModel::tagOf(int row) const {
    const RowEntry& entry = rows()[size_t(row)];
    if (entry.hasIntTag) return QVariant(qint64(entry.intTag));
    // Tags that are neither a small integer nor kept apart come back as an invalid QVariant.
    return otherTags_.value(row);
}

void CompactTableModel::setTagOf(int row, const QVariant& tag) {
    RowEntry& entry = editRows()[size_t(row)];
    // Both places are cleared first, so a row never holds a tag in both; an invalid tag leaves the
    // row untagged.
    otherTags_.remove(row);
    entry.hasIntTag = 0;
    entry.intTag = 0;
    if (PackedText::isIntegerTag(tag))
        setIntTagOf(row, entry, tag.toLongLong());
    else if (tag.isValid())
        otherTags_.insert(row, tag);
}

void CompactTableModel::setIntTagOf(int row, RowEntry& entry, qint64 tag) {
    if (PackedRows::fitsIntTag(tag)) {
        entry.hasIntTag = 1;
        entry.intTag = qint32(tag);
    } else {
        // Integers that do not fit an entry are kept apart as 64-bit values.
        otherTags_.insert(row, QVariant(tag));
    }
}
