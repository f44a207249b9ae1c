#pragma once

#include "platform/db/RowBatchPacker.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class Database;

// A read of a statement's rows that hands them over in batches while the caller's
// event loop runs. Destroying it abandons the read at once: no batch of it is handed
// over afterwards, and it holds the database no more.
class RowRead : public QObject {
    Q_OBJECT
public:
    // Made on the caller's thread, only once the read knows it has rows to pack.
    using MakePacker = std::function<std::unique_ptr<RowBatchPacker>()>;

    // The rows of a statement with its bound values (a prepared statement's SQL() and boundValues()).
    // A large SQLite file is read on a thread and a connection of its own, so that no search
    // holds the window; a small one, read in a blink, and a server are stepped on the database's
    // own connection. A statement that cannot run throws here; a failure later is the read's failure().
    static std::unique_ptr<RowRead> start(Database& database, const QString& sql, const QVariantList& values,
                                          MakePacker makePacker);

    // The batches read since the last call, at most `most` of them, oldest first.
    virtual std::deque<std::unique_ptr<RowBatch>> takeBatches(size_t most = SIZE_MAX) = 0;
    virtual bool hasBatches() const = 0;
    // Every row is read, or the read failed; batches may still wait.
    virtual bool ended() const = 0;
    // Why the read failed (the statement, or rows the packer could not pack), if it did.
    virtual std::optional<QString> failure() const = 0;

    // Lets the database go, so that the caller's write is not held back by the read; resume()
    // goes on after the rows handed over. The batches waiting stay.
    virtual void pause() = 0;
    virtual void resume() = 0;

signals:
    // Batches are waiting, or the read ended.
    void progressed();

protected:
    // The oldest `most` batches of `waiting`, taken out of it.
    static std::deque<std::unique_ptr<RowBatch>> takeFront(std::deque<std::unique_ptr<RowBatch>>& waiting, size_t most);
};
