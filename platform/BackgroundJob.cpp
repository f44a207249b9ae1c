#include "platform/BackgroundJob.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <pthread.h>
#include <stdexcept>

void JobContext::checkCancelled() const {
    if (cancelled()) throw JobCancelled();
}

JobContext::Interrupt JobContext::onCancel(std::function<void()> interrupt) const {
    const std::lock_guard lock(state_->interruptsLock);
    state_->interrupts.push_back(std::move(interrupt));
    return Interrupt(state_, std::prev(state_->interrupts.end()));
}

JobContext::Interrupt::~Interrupt() {
    // Waits for a cancel that is calling it: what it touches may go right after.
    const std::lock_guard lock(state_->interruptsLock);
    state_->interrupts.erase(entry_);
}

void JobContext::announce() const { QMetaObject::invokeMethod(state_->job, "progressed", Qt::QueuedConnection); }

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() { stop(); }

void BackgroundJob::launch(std::function<void(const JobContext&)> work,
                           std::function<void(std::exception_ptr)> finished) {
    if (busy()) throw std::logic_error("A job was started while its last work still ran.");
    state_ = std::make_unique<JobContext::State>();
    state_->job = this;
    work_ = std::move(work);
    finished_ = std::move(finished);
    failure_ = nullptr;
    try {
        thread_ = std::thread([this] { runWork(); });
    } catch (...) {
        work_ = nullptr;
        finished_ = nullptr;
        throw;
    }
}

void BackgroundJob::runWork() {
    // Named, so that a report or a debugger tells the jobs' threads from the others.
    pthread_setname_np(pthread_self(), "vantrel job");
    try {
        work_(JobContext(state_.get()));
    } catch (...) {
        failure_ = std::current_exception();
    }
    // Handed back on the owner's thread, or dropped by stop().
    QMetaObject::invokeMethod(this, "handBack", Qt::QueuedConnection);
}

void BackgroundJob::handBack() {
    if (!thread_.joinable()) return;
    thread_.join();
    // What the work holds goes on this thread: it may hold what only this thread may touch.
    work_ = nullptr;
    // `finished` may start the next work.
    const std::function<void(std::exception_ptr)> finished = std::exchange(finished_, {});
    finished(std::exchange(failure_, nullptr));
}

void BackgroundJob::cancel() {
    const std::lock_guard lock(state_->interruptsLock);
    state_->cancelled.store(true, std::memory_order_release);
    for (const std::function<void()>& interrupt : state_->interrupts) interrupt();
}

void BackgroundJob::stop() {
    if (!thread_.joinable()) return;
    cancel();
    thread_.join();
    // Nothing of the stopped work arrives any more: neither its end nor its announcements.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    work_ = nullptr;
    finished_ = nullptr;
    failure_ = nullptr;
}
