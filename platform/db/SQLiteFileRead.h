#pragma once

#include "platform/db/RowRead.h"

#include <QVariantList>
#include <thread>

// Reads the rows of a statement on an SQLite file on a thread of its own, over a
// connection of its own (SQLite allows one connection per thread), and hands them
// over in batches, the first rows soon after they are found. Abandoning or pausing
// the read interrupts the statement at once and closes the connection before it
// returns: no statement left behind keeps the file locked.
class SQLiteFileRead : public RowRead {
public:
    SQLiteFileRead(QString file, QString sql, QVariantList values, MakePacker makePacker);
    ~SQLiteFileRead() override;

    std::deque<std::unique_ptr<RowBatch>> takeBatches(size_t most = SIZE_MAX) override;
    bool hasBatches() const override;
    bool ended() const override;
    std::optional<QString> failure() const override;
    void pause() override;
    void resume() override;

private:
    struct Shared;
    struct Query {
        QString file;
        QString sql;
        QVariantList values;  // bound by position
    };

    void startThread();
    // Stops the thread at once; the read stays unfinished.
    void stopThread();
    static void read(Shared& shared, SQLiteFileRead* announcer, const Query& query, RowBatchPacker& packer);

    Query query_;
    std::unique_ptr<RowBatchPacker> packer_;  // used by the thread while it runs
    std::unique_ptr<Shared> shared_;  // the thread's and the caller's; the thread is joined before it goes
    std::thread thread_;
    bool paused_ = false;
};
