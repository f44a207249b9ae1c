#include "platform/BatchRowPages.h"

std::shared_ptr<BatchRowPages> BatchRowPages::ofReads() {
    // Never destroyed: a batch may go on another thread while the program ends.
    static std::mutex* const mutex = new std::mutex;
    static std::weak_ptr<BatchRowPages>* const underWay = new std::weak_ptr<BatchRowPages>;
    const std::lock_guard lock(*mutex);
    std::shared_ptr<BatchRowPages> pages = underWay->lock();
    if (!pages) {
        pages = std::make_shared<BatchRowPages>();
        *underWay = pages;
    }
    return pages;
}

BatchRowPages::Rows BatchRowPages::take() {
    const std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    Rows rows = std::move(spare_.back());
    spare_.pop_back();
    return rows;
}

void BatchRowPages::giveBack(Rows&& rows) {
    if (rows.capacity() == 0) return;
    // Its pages stay: written again by the next batch, they cost neither a fault nor a call to the system.
    rows.resize(0);
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(rows));
}
