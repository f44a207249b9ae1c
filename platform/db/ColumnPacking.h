#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

class ColumnValues;
class PackedRows;

// A packing of rows that needs no code of its consumer's for each row: each packed cell is one
// column's text as ColumnValues::utf8Text() reads it, trimmed at both ends of the bytes marked in
// `trimmed`, and the row's key is the value of one column of an integer type (a NULL key: none).
// A row set can pack rows so straight from its engine (RowSet::packRows()).
struct ColumnPacking {
    std::vector<int> cells;  // the column of each cell
    std::array<bool, 256> trimmed{};
    int key = -1;

    QByteArrayView trim(QByteArrayView text) const {
        while (!text.isEmpty() && trimmed[static_cast<unsigned char>(text.front())]) text = text.sliced(1);
        while (!text.isEmpty() && trimmed[static_cast<unsigned char>(text.back())]) text.chop(1);
        return text;
    }

    // Adds the current row of `row` to `out`; answers its key.
    std::optional<qint64> packRow(const ColumnValues& row, PackedRows& out) const;
    // The integer that tags a row whose key of an integer type stands at `column`; none when the key
    // is NULL or an unsigned number beyond a signed 64-bit integer, which the row's tag holds as it is.
    static std::optional<qint64> integerKey(const ColumnValues& row, int column);
};
