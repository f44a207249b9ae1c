#pragma once

#include "platform/PackedRows.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <exception>

// A read of a statement's rows that hands them over in batches, packed by a packer its
// consumer gives, while the caller's event loop runs (Database::readRows() starts one).
// Destroying it abandons the read at once: no batch of it is handed over afterwards, and it
// holds the database no more.
class RowRead : public QObject {
    Q_OBJECT
public:
    // The batches read since the last call, at most `most` of them, oldest first.
    virtual std::deque<PackedRows> takeBatches(size_t most = SIZE_MAX) = 0;
    virtual bool hasBatches() const = 0;
    // Every row is read, or the read failed; batches may still wait.
    virtual bool ended() const = 0;
    // Why the read failed, of whatever type: the statement, or rows the packer could not pack.
    virtual std::exception_ptr failure() const = 0;

    // Lets the database go, so that the caller's write is not held back by the read; resume()
    // goes on after the rows handed over. The batches waiting stay.
    virtual void pause() = 0;
    virtual void resume() = 0;

    // The oldest `most` batches of `waiting`, taken out of it.
    static std::deque<PackedRows> takeFront(std::deque<PackedRows>& waiting, size_t most);

signals:
    // Batches are waiting, or the read ended.
    void progressed();
};
