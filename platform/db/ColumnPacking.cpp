#include "platform/db/ColumnPacking.h"

#include "platform/PackedRows.h"
#include "platform/db/ColumnValues.h"

#include <limits>

std::optional<qint64> ColumnPacking::packRow(const ColumnValues& row, PackedRows& out) const {
    for (const int column : cells) out.addCell(trim(row.utf8Text(column)));
    const std::optional<qint64> value = integerKey(row, key);
    if (value)
        out.endRow(*value);
    else
        out.endRow(row.value(key));
    return value;
}

std::optional<qint64> ColumnPacking::integerKey(const ColumnValues& row, int column) {
    // A NULL reads as 0 and a larger unsigned number as the largest signed one: only then is it worth a second look.
    const qint64 value = row.integerValue(column);
    if (value == 0 && row.isNull(column)) return std::nullopt;
    if (value == std::numeric_limits<qint64>::max() && row.value(column).typeId() == QMetaType::ULongLong)
        return std::nullopt;
    return value;
}
