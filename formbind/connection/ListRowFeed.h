#pragma once

#include "formbind/ResultsList.h"
#include "formbind/connection/GuardedRef.h"
#include "platform/db/RowRead.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace FormBind {

// The read that fills a table connection's results list: the connection owns it and
// pauses it before its own writes; the list only receives the batches read.
class ListRowFeed : public QObject {
    Q_OBJECT
public:
    ListRowFeed();

    // Hears why a read failed, of whatever type, on the window's thread; it may throw the failure
    // on to the handler boundary it runs in.
    using Failed = std::function<void(const std::exception_ptr& failure)>;

    // Fills `list` with the rows of `read`, in place of any read under way; the batches
    // read so far are listed at once, the rest as they come.
    void start(std::unique_ptr<RowRead> read, ResultsList& list, Failed failed);
    // Abandons the read under way at once: nothing more of it is listed.
    void stop();

    // Once a fill shows rows, the rows read meanwhile are listed at most this often while the read
    // goes on; its end, and a write's pause, list them at once. Each listing has the view lay out
    // and paint the list again, which costs the window far more than the rows themselves.
    static constexpr std::chrono::milliseconds kListingPace{100};
    void setListingPace(std::chrono::milliseconds pace) { pace_.setInterval(pace); }

    // While a Pause lives, the read under way lets the database go, so that the connection's
    // write is not held back. The rows read so far are listed first, so that the write finds the
    // row it rewrites or removes in the list, and nothing more until the write is over. Afterwards
    // the read goes on after the rows it listed.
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
    // Batches listed in one turn of the event loop at most until the fill shows rows, so that its
    // first rows are painted soonest (each batch is some thousands of rows); the rest follow in the
    // next turns. Once rows show, a listing lists every batch that came, with one layout and paint.
    static constexpr size_t kFirstBatchesPerTurn = 4;

    // The read has batches waiting, or has ended.
    void readProgressed();
    // Takes the read's waiting batches, so that it goes on while they wait for the pace.
    void takeBatches();
    // Lists the batches that came, and ends the fill when the read has ended.
    void listRows();

    std::unique_ptr<RowRead> read_;
    bool paused_ = false;
    GuardedRef<ResultsList> list_;
    Failed failed_;
    std::deque<PackedRows> taken_;  // read, not yet listed
    QTimer pace_;                   // runs from a listing while rows show, until the next may come
};

}  // namespace FormBind
