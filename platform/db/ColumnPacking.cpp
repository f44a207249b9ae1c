#include "platform/db/ColumnPacking.h"

#include "platform/PackedRows.h"
#include "platform/db/ColumnValues.h"

std::optional<qint64> ColumnPacking::packRow(const ColumnValues& row, PackedRows& out) const {
    for (const int column : cells) out.addCell(trim(row.utf8Text(column)));
    // A NULL reads as 0: only then is it worth a second look.
    const qint64 value = row.integerValue(key);
    if (value == 0 && row.isNull(key)) {
        out.endRow(row.value(key));
        return std::nullopt;
    }
    out.endRow(value);
    return value;
}
