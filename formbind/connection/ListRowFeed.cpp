#include "formbind/connection/ListRowFeed.h"

#include "platform/ui/HandlerBoundary.h"

namespace FormBind {

void ListRowFeed::start(std::unique_ptr<RowRead> read, ResultsList& list, Failed failed) {
    stop();
    read_ = std::move(read);
    list_ = GuardedRef<ResultsList>(&list, list.listObject());
    failed_ = std::move(failed);
    connect(read_.get(), &RowRead::progressed, this, ui::guarded(this, &ListRowFeed::takeRowsOfATurn));
    list.beginFill([this] { stop(); });
    // Nothing waits here for the rows: a read packs its first ones at once or hands them over soon after.
    takeRows(SIZE_MAX);
}

void ListRowFeed::stop() {
    read_.reset();
    list_ = {};
    failed_ = nullptr;
}

void ListRowFeed::takeRows(size_t most) {
    if (!read_ || paused_) return;
    if (!list_) return stop();
    // Whether the read has ended is asked first: then no batch of it is left behind.
    const bool ended = read_->ended();
    std::deque<PackedRows> batches = read_->takeBatches(most);
    // The batches left are listed in the next turns: the window answers between them.
    const bool behind = read_->hasBatches();
    if (behind) QMetaObject::invokeMethod(this, ui::guarded(this, &ListRowFeed::takeRowsOfATurn), Qt::QueuedConnection);
    if (!ended || behind) {
        list_->addRows(std::move(batches), ResultsList::FillEnd::NotYet);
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
    feed_.list_->addRows(feed_.read_->takeBatches(), ResultsList::FillEnd::PausedForWrite);
    feed_.read_->pause();
    readPaused_ = true;
}

ListRowFeed::Pause::~Pause() {
    feed_.paused_ = false;
    if (!feed_.read_) return;
    if (readPaused_) feed_.read_->resume();
    // What was read before the pause and not listed yet is listed from the event loop.
    QMetaObject::invokeMethod(&feed_, ui::guarded(&feed_, &ListRowFeed::takeRowsOfATurn), Qt::QueuedConnection);
}

}  // namespace FormBind
