/*
 * Turns a row set's current row into one list row, with each cell taken from its database columns,
 * joined by the concatenater and trimmed of its characters. The row then ends with its key.
 * Single-column cells under an ASCII-only concatenater stay UTF-8 bytes throughout; all others go
 * through QString joining.
 */
#include "formbind/controls/ListRowPacker.h"

#include "formbind/FormBind.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"

namespace FormBind {

QString ListRowPacker::joinValues(const QStringList& values, const QString& concatenater) {
    QString joined;
    // Each value gets the concatenater after it, then every leading and trailing character found
    // in the concatenater is dropped: with ", " the values Smith, empty, John give "Smith, ,
    // John".
    for (const QString& value : values) joined += value + concatenater;
    qsizetype start = 0, end = joined.size();
    while (start < end && concatenater.contains(joined[start])) ++start;
    while (end > start && concatenater.contains(joined[end - 1])) --end;
    return joined.mid(start, end - start);
}

ListRowPacker::ListRowPacker(const ListLayout& layout, RowSet& rows) : layout_(layout), rows_(rows) {
    sources_.resize(layout.columns.size());
    // A row set already past its last row gets no sources, so every cell packed from it is empty.
    if (!rows.AfterLastRow()) {
        for (int j = 0; j < layout.columns.size(); ++j)
            for (const QString& name : layout.columns[j]) sources_[j] << rows.ColumnIndex(name);
    }
    const QByteArray trimmable = layout.concatenater.toUtf8();
    // Byte trimming is used only when each character of the concatenater is one UTF-8 byte, i.e.
    // all ASCII, so trimming bytes equals trimming characters.
    byteTrim_ = trimmable.size() == layout.concatenater.size();
    for (const char byte : trimmable) trimmable_[static_cast<unsigned char>(byte)] = true;
}

QByteArrayView ListRowPacker::trimmed(QByteArrayView text) const {
    while (!text.isEmpty() && trimmable_[static_cast<unsigned char>(text.front())]) text = text.sliced(1);
    while (!text.isEmpty() && trimmable_[static_cast<unsigned char>(text.back())]) text.chop(1);
    return text;
}

QByteArrayView ListRowPacker::readTrimmed(int source) { return trimmed(rows_.utf8Text(source)); }

void ListRowPacker::findKey() {
    if (keyIndex_ >= 0) return;
    if (layout_.keyColumn.isEmpty())
        throw NilObjectException(QStringLiteral("The results list is bound to no table connection."));
    keyIndex_ = rows_.ColumnIndex(layout_.keyColumn);
    integerKey_ = ColumnTypes::isInteger(rows_.ColumnType(keyIndex_));
}

std::optional<qint64> ListRowPacker::integerKey() {
    findKey();
    if (!integerKey_) return std::nullopt;
    // A NULL reads as 0: only then is it worth a second look.
    const qint64 key = rows_.integerValue(keyIndex_);
    if (key == 0 && rows_.isNull(keyIndex_)) return std::nullopt;
    return key;
}

std::optional<qint64> ListRowPacker::pack(PackedRows& out) {
    for (int j = 0; j < sources_.size(); ++j) {
        const QVector<int>& sources = sources_.at(j);
        // One source under byte trimming reads the cell's UTF-8 bytes directly, giving the same
        // result as joinValues of a single value.
        if (sources.size() == 1 && byteTrim_) {
            out.addCell(readTrimmed(sources.front()));
        } else if (!sources.isEmpty()) {
            QStringList values;
            for (int source : sources) values << rows_.stringValue(source);
            out.addCell(EncodeUTF8(joinValues(values, layout_.concatenater)).toUtf8());
        } else {
            out.addCell({});
        }
    }
    // integerKey runs findKey, so keyIndex_ is set before the non-integer branch reads it.
    const std::optional<qint64> key = integerKey();
    if (key)
        out.endRow(*key);
    else
        out.endRow(rows_.value(keyIndex_));
    return key;
}

}  // namespace FormBind
