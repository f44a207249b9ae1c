#include "platform/ui/CompactTableModel.h"

#include "platform/Exceptions.h"

namespace {

void putLength(std::vector<char>& out, quint64 length) {
    do {
        char byte = char(length & 0x7f);
        length >>= 7;
        if (length) byte = char(byte | 0x80);
        out.push_back(byte);
    } while (length);
}

quint64 getLength(const char*& in) {
    quint64 length = 0;
    int shift = 0;
    unsigned char byte;
    do {
        byte = static_cast<unsigned char>(*in++);
        length |= quint64(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return length;
}

bool isIntegerTag(const QVariant& tag) {
    switch (tag.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

}  // namespace

CompactTableModel::CompactTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int CompactTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int CompactTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant CompactTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= columns_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return cell(index.row(), index.column());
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
    cells.reserve(rows_.size());
    for (int row = 0; row < int(rows_.size()); ++row) cells.push_back(rowCells(row));
    columns_ = count;
    text_.clear();
    waste_ = 0;
    for (size_t row = 0; row < rows_.size(); ++row) rows_[row].offset = storeCells(cells[row]);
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

quint64 CompactTableModel::storeCells(const QStringList& cells) {
    const quint64 offset = text_.size();
    for (int column = 0; column < columns_; ++column) {
        const QByteArray bytes = column < cells.size() ? cells[column].toUtf8() : QByteArray();
        putLength(text_, quint64(bytes.size()));
        text_.insert(text_.end(), bytes.constData(), bytes.constData() + bytes.size());
    }
    return offset;
}

void CompactTableModel::appendRows(const std::vector<QStringList>& cells, const QVariantList& tags) {
    if (cells.empty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(cells.size()) - 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        rows_.push_back({storeCells(cells[i]), 0, 0});
        setTagOf(int(rows_.size()) - 1, tags.value(qsizetype(i)));
    }
    endInsertRows();
}

int CompactTableModel::appendRow(const QStringList& cells, const QVariant& tag) {
    appendRows({cells}, {tag});
    return int(rows_.size()) - 1;
}

QStringList CompactTableModel::rowCells(int row) const {
    checkRow(row);
    QStringList cells;
    const char* in = text_.data() + rows_[size_t(row)].offset;
    for (int column = 0; column < columns_; ++column) {
        const quint64 length = getLength(in);
        cells << QString::fromUtf8(in, qsizetype(length));
        in += length;
    }
    return cells;
}

QString CompactTableModel::cell(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    const char* in = text_.data() + rows_[size_t(row)].offset;
    for (int skipped = 0; skipped < column; ++skipped) in += getLength(in);
    const quint64 length = getLength(in);
    return QString::fromUtf8(in, qsizetype(length));
}

void CompactTableModel::setCell(int row, int column, const QString& text) {
    QStringList cells = rowCells(row);
    checkColumn(column);
    cells[column] = text;
    waste_ += rowBytes(row);
    rows_[size_t(row)].offset = storeCells(cells);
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
}

void CompactTableModel::removeRowAt(int row) {
    checkRow(row);
    beginRemoveRows({}, row, row);
    waste_ += rowBytes(row);
    rows_.erase(rows_.begin() + row);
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
    rows_.clear();
    rows_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    otherTags_.clear();
    waste_ = 0;
    endResetModel();
}

void CompactTableModel::reorder(const std::vector<int>& order) {
    if (order.size() != rows_.size()) throw OutOfBoundsException(QStringLiteral("A reordering must name every row."));
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<RowEntry> reordered;
    reordered.reserve(rows_.size());
    std::vector<int> newRowOf(order.size());
    QHash<int, QVariant> tags;
    for (size_t i = 0; i < order.size(); ++i) {
        reordered.push_back(rows_[size_t(order[i])]);
        newRowOf[size_t(order[i])] = int(i);
        if (otherTags_.contains(order[i])) tags.insert(int(i), otherTags_.value(order[i]));
    }
    rows_ = std::move(reordered);
    otherTags_ = tags;
    // Selections and other kept indexes follow their rows to the new places.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

qint64 CompactTableModel::memoryBytes() const {
    return qint64(text_.capacity()) + qint64(rows_.capacity() * sizeof(RowEntry)) +
           qint64(otherTags_.size()) * qint64(sizeof(QVariant) + sizeof(int));
}

void CompactTableModel::checkRow(int row) const {
    if (row < 0 || row >= int(rows_.size()))
        throw OutOfBoundsException(QStringLiteral("The list has no row %1.").arg(row));
}

void CompactTableModel::checkColumn(int column) const {
    if (column < 0 || column >= columns_)
        throw OutOfBoundsException(QStringLiteral("The list has no column %1.").arg(column));
}

void CompactTableModel::squeeze() {
    text_.shrink_to_fit();
    rows_.shrink_to_fit();
}

void CompactTableModel::Appender::addCell(QByteArrayView utf8) {
    if (cellsInRow_ == 0) rowStarts_.push_back(text_.size());
    if (cellsInRow_++ >= model_.columns_) return;
    putLength(text_, quint64(utf8.size()));
    text_.insert(text_.end(), utf8.data(), utf8.data() + utf8.size());
}

void CompactTableModel::Appender::endRow(const QVariant& tag) {
    if (cellsInRow_ == 0) rowStarts_.push_back(text_.size());
    for (; cellsInRow_ < model_.columns_; ++cellsInRow_) putLength(text_, 0);
    rows_.push_back(tag);
    cellsInRow_ = 0;
}

void CompactTableModel::Appender::commit() {
    if (cellsInRow_ > 0) endRow(QVariant());
    if (rows_.empty()) return;
    const int first = int(model_.rows_.size());
    const quint64 base = model_.text_.size();
    model_.beginInsertRows({}, first, first + int(rows_.size()) - 1);
    model_.text_.insert(model_.text_.end(), text_.begin(), text_.end());
    for (size_t i = 0; i < rows_.size(); ++i) {
        model_.rows_.push_back({base + rowStarts_[i], 0, 0});
        model_.setTagOf(int(model_.rows_.size()) - 1, rows_[i]);
    }
    model_.endInsertRows();
    text_.clear();
    rowStarts_.clear();
    rows_.clear();
}

quint64 CompactTableModel::rowBytes(int row) const {
    const char* start = text_.data() + rows_[size_t(row)].offset;
    const char* in = start;
    for (int column = 0; column < columns_; ++column) in += getLength(in);
    return quint64(in - start);
}

void CompactTableModel::compactIfWasteful() {
    if (waste_ < 4096 || waste_ * 2 < text_.size()) return;
    std::vector<char> compacted;
    compacted.reserve(text_.size() - waste_);
    for (int row = 0; row < int(rows_.size()); ++row) {
        const char* start = text_.data() + rows_[size_t(row)].offset;
        const quint64 length = rowBytes(row);
        const quint64 offset = compacted.size();
        compacted.insert(compacted.end(), start, start + length);
        rows_[size_t(row)].offset = offset;
    }
    text_ = std::move(compacted);
    waste_ = 0;
}

QVariant CompactTableModel::tagOf(int row) const {
    const RowEntry& entry = rows_[size_t(row)];
    if (entry.hasIntTag) return QVariant(entry.intTag);
    return otherTags_.value(row);
}

void CompactTableModel::setTagOf(int row, const QVariant& tag) {
    RowEntry& entry = rows_[size_t(row)];
    otherTags_.remove(row);
    const bool integer = isIntegerTag(tag);
    entry.hasIntTag = integer;
    entry.intTag = integer ? tag.toLongLong() : 0;
    if (!entry.hasIntTag && tag.isValid()) otherTags_.insert(row, tag);
}
