#pragma once

#include "platform/BackgroundJob.h"
#include "platform/BatchRowPages.h"
#include "platform/db/HandedOverRows.h"
#include "platform/db/RowPacker.h"
#include "platform/db/RowRead.h"

#include <QVariantList>
#include <QVector>
#include <condition_variable>
#include <mutex>

// Reads the rows of a statement on an SQLite file by a job, over a connection of its own
// (SQLite allows one connection per thread), and hands them over in batches, the first rows
// soon after they are found. Abandoning or pausing the read stops the statement at its next
// step, and the connection closes before it returns: no statement left behind keeps the file locked.
// Going on after a pause runs the statement again and hands over every row not handed over yet,
// once, in whatever order the statement now returns them.
class SQLiteFileRead : public RowRead {
public:
    // A database attached beside the file, under the name statements give it.
    struct Attached {
        QString name;
        QString file;
    };

    // The connection attaches `attached` as the connection the statement was written for has them.
    SQLiteFileRead(QString file, QString sql, QVariantList values, const MakeRowPacker& makePacker,
                   QVector<Attached> attached = {});
    ~SQLiteFileRead() override;

    std::deque<PackedRows> takeBatches(size_t most = SIZE_MAX) override;
    bool hasBatches() const override;
    bool ended() const override { return ended_; }
    std::exception_ptr failure() const override { return failure_; }
    void pause() override;
    void resume() override;

private:
    struct Query {
        QString file;
        QString sql;
        QVariantList values;  // bound by position
        QVector<Attached> attached;
    };
    // The job's and the caller's.
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::deque<PackedRows> batches;
        // What a read that gave way passes by when it goes on; only the job's, which runs one at a time.
        HandedOverRows handedOver;
        // Where the batches' rows go once listed, for the next batches.
        const std::shared_ptr<BatchRowPages> rowPages = BatchRowPages::ofReads();
    };

    void start();
    static void read(Shared& shared, const JobContext& job, const Query& query, RowPacker& packer);

    Query query_;
    std::unique_ptr<RowPacker> packer_;  // the job's while it runs
    Shared shared_;
    bool paused_ = false;
    bool ended_ = false;
    std::exception_ptr failure_;
    BackgroundJob job_;  // last: it stops before the rest goes
};
