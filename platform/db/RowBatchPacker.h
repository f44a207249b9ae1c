#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <optional>

class RowSet;

// Rows a read has packed the way its consumer keeps them, handed over whole.
class RowBatch {
public:
    virtual ~RowBatch() = default;
    virtual int rowCount() const = 0;
    virtual size_t byteSize() const = 0;
    // Gives back room reserved and left unused.
    virtual void shrinkToFit() {}
};

// How a read's consumer packs rows; called on whatever thread the read runs on,
// one thread at a time.
class RowBatchPacker {
public:
    virtual ~RowBatchPacker() = default;

    // The rows about to be packed, before the first of them; again when a read that gave way goes on.
    // Throws when these rows cannot be packed (a column the consumer needs is missing).
    virtual void begin(RowSet& rows) = 0;
    virtual std::unique_ptr<RowBatch> newBatch(size_t reservedBytes) = 0;
    // Adds the current row to `batch`; answers the row's key when it is an integer.
    virtual std::optional<qint64> packRow(RowBatch& batch) = 0;
    // The current row's key when it is an integer, the row left unpacked.
    virtual std::optional<qint64> rowKey() = 0;
};
