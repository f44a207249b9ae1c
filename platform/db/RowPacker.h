#pragma once

#include "platform/PackedRows.h"
#include "platform/db/ColumnPacking.h"
#include "platform/db/RowSet.h"

#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

// How a read's consumer packs a row set's rows; called on whatever thread the read runs
// on, one thread at a time.
class RowPacker {
public:
    virtual ~RowPacker() = default;

    // The cells of each packed row.
    virtual int columnCount() const = 0;
    // The rows about to be packed, before the first of them; again when a read that gave way goes on.
    // Throws when these rows cannot be packed (a column the consumer needs is missing).
    virtual void begin(RowSet& rows) = 0;
    // Adds the current row to `out`; answers the row's key when it is an integer.
    virtual std::optional<qint64> packRow(PackedRows& out) = 0;
    // The current row's key when it is an integer, the row left unpacked.
    virtual std::optional<qint64> rowKey() = 0;
    // How packRow() packs each row of the rows begun, when a ColumnPacking says it: a long read
    // then has the rows packed straight (RowSet::packRows()). Null when the packer packs each row itself.
    virtual const ColumnPacking* columnPacking() const { return nullptr; }
    // The columns of the rows that packRow() and rowKey() read, by name: a read may ask its statement
    // for these alone. None: every column.
    virtual QStringList columnsRead() const { return {}; }
};

// Made on the caller's thread, only once a read knows it has rows to pack.
using MakeRowPacker = std::function<std::unique_ptr<RowPacker>()>;

// Packs `rows` from its current row on into `batch` until they end, or until `goOn(key)`, asked
// after each row is packed with that row's key and before the rows move on, answers false; the
// rows then stand on the next row. Answers whether the rows ended. A row that fails stays in
// `batch` with the cells packed so far and no key, and the failure is thrown: the rows packed
// before it are the caller's to hand over.
template <typename GoOn>
bool packRows(RowSet& rows, RowPacker& packer, PackedRows& batch, GoOn&& goOn) {
    try {
        while (!rows.AfterLastRow()) {
            // Asked before the move: what the caller hands over during the move knows this row.
            const bool goingOn = goOn(packer.packRow(batch));
            rows.MoveToNextRow();
            if (!goingOn) return rows.AfterLastRow();
        }
    } catch (...) {
        batch.endOpenRow();
        throw;
    }
    return true;
}
