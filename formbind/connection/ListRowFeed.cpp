#include "formbind/connection/ListRowFeed.h"

#include "platform/ui/HandlerBoundary.h"

namespace FormBind {

ListRowFeed::ListRowFeed() {
    pace_.setSingleShot(true);
    pace_.setInterval(kListingPace);
    connect(&pace_, &QTimer::timeout, this, ui::guarded(this, &ListRowFeed::listRows));
}

void ListRowFeed::start(std::unique_ptr<RowRead> read, ResultsList& list, Failed failed) {
    stop();
    read_ = std::move(read);
    list_ = GuardedRef<ResultsList>(&list, list.listObject());
    failed_ = std::move(failed);
    connect(read_.get(), &RowRead::progressed, this, ui::guarded(this, &ListRowFeed::readProgressed));
    list.beginFill([this] { stop(); });
    // Nothing waits here for the rows: a read packs its first ones at once or hands them over soon after.
    listRows();
}

void ListRowFeed::stop() {
    pace_.stop();
    read_.reset();
    PackedRows::letGo(std::exchange(taken_, {}));
    list_ = {};
    failed_ = nullptr;
}

void ListRowFeed::readProgressed() {
    if (!read_ || paused_) return;
    if (pace_.isActive() && !read_->ended()) return takeBatches();
    listRows();
}

void ListRowFeed::takeBatches() {
    for (PackedRows& batch : read_->takeBatches()) taken_.push_back(std::move(batch));
}

void ListRowFeed::listRows() {
    if (!read_ || paused_) return;
    if (!list_) return stop();
    // Whether the read has ended is asked first: then no batch of it is left behind.
    const bool ended = read_->ended();
    takeBatches();
    std::deque<PackedRows> batches =
        RowRead::takeFront(taken_, list_->LastRowIndex() >= 0 ? SIZE_MAX : kFirstBatchesPerTurn);
    // The batches left are listed in the next turn: the window answers between them.
    const bool behind = !taken_.empty();
    if (behind) QMetaObject::invokeMethod(this, ui::guarded(this, &ListRowFeed::listRows), Qt::QueuedConnection);
    if (!ended || behind) {
        const bool listing = !batches.empty();
        list_->addRows(std::move(batches), ResultsList::FillEnd::NotYet);
        // Rows show: what comes next waits for the pace.
        if (listing && !behind && list_ && list_->LastRowIndex() >= 0) pace_.start();
        return;
    }
    const std::exception_ptr failure = read_->failure();
    ResultsList* list = list_.get();
    const Failed failed = failed_;
    stop();
    list->addRows(std::move(batches), failure ? ResultsList::FillEnd::Failed : ResultsList::FillEnd::Whole);
    if (failure && failed) failed(failure);
}

ListRowFeed::Pause::Pause(ListRowFeed& feed) : feed_(feed) {
    if (!feed_.read_) return;
    feed_.paused_ = true;
    // An ended read holds the database no more; its last rows come from the event loop afterwards.
    if (feed_.read_->ended()) return;
    // A read whose list is gone lists nothing more; it goes now rather than hold the file during the write.
    if (!feed_.list_) {
        feed_.stop();
        return;
    }
    // The rows read so far are listed first: the write may change one of them in the list.
    feed_.takeBatches();
    feed_.list_->addRows(std::exchange(feed_.taken_, {}), ResultsList::FillEnd::NotYet);
    feed_.read_->pause();
    readPaused_ = true;
}

ListRowFeed::Pause::~Pause() {
    feed_.paused_ = false;
    if (!feed_.read_) return;
    if (readPaused_) feed_.read_->resume();
    // What came during the pause is listed from the event loop, at the pace if rows show.
    QMetaObject::invokeMethod(&feed_, ui::guarded(&feed_, &ListRowFeed::readProgressed), Qt::QueuedConnection);
}

}  // namespace FormBind
