/*
 * Turns each row of a row set into a results list's cells and a key. `begin` looks up each list
 * column's sources once. `packRow` then hands the row to a ColumnPacking plan when every list
 * column has one source, the concatenater is ASCII and the key is one integer column. Otherwise it
 * joins and trims the cells itself and finds the key's columns at the first row.
 */
#include "formbind/connection/ListRowPacker.h"

#include "formbind/FormBind.h"
#include "formbind/connection/RowKey.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"

namespace FormBind {

// Every value is followed by the concatenater, then its characters are stripped from both ends:
// {"a","b"} with ", " gives "a, b, " and then "a, b".
QString ListRowPacker::joinValues(const QStringList& values, const QString& concatenater) {
    QString joined;
    for (const QString& value : values) joined += value + concatenater;
    qsizetype start = 0, end = joined.size();
    while (start < end && concatenater.contains(joined[start])) ++start;
    while (end > start && concatenater.contains(joined[end - 1])) --end;
    return joined.mid(start, end - start);
}

ListRowPacker::ListRowPacker(ListLayout layout) : layout_(std::move(layout)) {
    const QByteArray trimmable = layout_.concatenater.toUtf8();
    // Bytes are trimmed directly only when the concatenater's UTF-8 has one byte per UTF-16 unit,
    // that is when it is all ASCII, so no multibyte character is cut.
    byteTrim_ = trimmable.size() == layout_.concatenater.size();
    for (const char byte : trimmable) plan_.trimmed[static_cast<unsigned char>(byte)] = true;
}

QStringList ListRowPacker::columnsRead() const {
    QStringList columns = layout_.keyColumns;
    for (const QStringList& sources : layout_.columns) columns += sources;
    columns.removeDuplicates();
    return columns;
}

void ListRowPacker::begin(RowSet& rows) {
    rows_ = &rows;
    // A read that gave way goes on over a statement of its own: its columns are found again.
    keyIndex_ = -1;
    sources_.clear();
    sources_.resize(layout_.columns.size());
    straight_ = false;
    // A row set past its last row has nothing to look up: each list column keeps no sources and
    // the plan stays off.
    if (rows.AfterLastRow()) return;
    for (int j = 0; j < layout_.columns.size(); ++j)
        for (const QString& name : layout_.columns[j]) sources_[j] << rows.ColumnIndex(name);
    findColumnPacking();
}

void ListRowPacker::findColumnPacking() {
    // A key the rows lack fails as the first row is packed, after its cells, as in the other plans.
    if (!byteTrim_ || layout_.keyColumns.size() != 1 || rows_->IndexOfColumn(layout_.keyColumns.constFirst()) < 0)
        return;
    plan_.cells.clear();
    for (const QVector<int>& sources : std::as_const(sources_)) {
        if (sources.size() != 1) return;
        plan_.cells.push_back(sources.front());
    }
    findKey();
    plan_.key = keyIndex_;
    // The plan is used only with an integer key; any other key leaves every row to packJoined.
    straight_ = integerKey_;
}

void ListRowPacker::findKey() {
    if (layout_.keyColumns.isEmpty())
        throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
    keyIndexes_.clear();
    for (const QString& column : std::as_const(layout_.keyColumns)) keyIndexes_ << rows_->ColumnIndex(column);
    keyIndex_ = keyIndexes_.constFirst();
    integerKey_ = keyIndexes_.size() == 1 && ColumnTypes::isInteger(rows_->ColumnType(keyIndex_));
}

std::optional<qint64> ListRowPacker::rowKey() {
    if (keyIndex_ < 0) findKey();
    if (!integerKey_) return std::nullopt;
    return ColumnPacking::integerKey(*rows_, keyIndex_);
}

void ListRowPacker::packJoined(PackedRows& out) {
    for (const QVector<int>& sources : std::as_const(sources_)) {
        // A single source's UTF-8 bytes are trimmed as read, with no QString in between.
        if (sources.size() == 1 && byteTrim_) {
            out.addCell(plan_.trim(rows_->utf8Text(sources.front())));
        } else if (!sources.isEmpty()) {
            QStringList values;
            for (int source : sources) values << rows_->stringValue(source);
            out.addCell(EncodeUTF8(joinValues(values, layout_.concatenater)).toUtf8());
        } else {
            // A list column with no sources shows an empty cell.
            out.addCell({});
        }
    }
}

std::optional<qint64> ListRowPacker::packRow(PackedRows& out) {
    if (straight_) return plan_.packRow(*rows_, out);
    packJoined(out);
    const std::optional<qint64> key = rowKey();
    // An integer key tags the row alone; any other key is built from every key column.
    if (key)
        out.endRow(*key);
    else
        out.endRow(RowKey::of(*rows_, keyIndexes_));
    return key;
}

}  // namespace FormBind
