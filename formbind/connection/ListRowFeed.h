#pragma once

#include "formbind/ResultsList.h"
#include "formbind/connection/GuardedRef.h"
#include "platform/db/RowRead.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

namespace FormBind {

// The read that fills a table connection's results list: the connection owns it and
// pauses it before its own writes; the list only receives the batches read.
class ListRowFeed : public QObject {
    Q_OBJECT
public:
    // Hears why a read failed, of whatever type, on the window's thread; it may throw the failure
    // on to the handler boundary it runs in.
    using Failed = std::function<void(const std::exception_ptr& failure)>;

    // Fills `list` with the rows of `read`, in place of any read under way; the batches
    // read so far are listed at once, the rest as they come.
    void start(std::unique_ptr<RowRead> read, ResultsList& list, Failed failed);
    // Abandons the read under way at once: nothing more of it is listed.
    void stop();

    // While a Pause lives, the read under way lets the database go, so that the connection's
    // write is not held back, and nothing more is listed: a listed row may be selected and
    // loaded, which the write, running meanwhile, must not see. Afterwards the read goes on
    // after the rows it listed.
    class Pause {
    public:
        explicit Pause(ListRowFeed& feed);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        ListRowFeed& feed_;
        bool readPaused_ = false;
    };

private:
    // Read batches listed in one turn of the event loop at most: a list that fell behind catches
    // up without holding the window (each batch is some thousands of rows).
    static constexpr size_t kBatchesPerTurn = 4;

    // Lists at most `most` waiting batches, and ends the fill when the read has ended.
    void takeRows(size_t most);
    void takeRowsOfATurn() { takeRows(kBatchesPerTurn); }

    std::unique_ptr<RowRead> read_;
    bool paused_ = false;
    GuardedRef<ResultsList> list_;
    Failed failed_;
};

}  // namespace FormBind
