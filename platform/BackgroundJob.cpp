#include "platform/BackgroundJob.h"

#include "platform/JobThreads.h"

#include <QCoreApplication>
#include <QMetaObject>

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
    state_ = std::make_shared<JobContext::State>();
    state_->job = this;
    state_->work = std::move(work);
    finished_ = std::move(finished);
    try {
        JobThreads::run([this, state = state_] { runWork(*state); },
                        // The last touch of the job: once its end is told, the job may go.
                        [state = state_] {
                            const std::lock_guard lock(state->endLock);
                            state->ended = true;
                            state->endChanged.notify_all();
                        });
    } catch (...) {
        state_->work = nullptr;
        finished_ = nullptr;
        throw;
    }
    running_ = true;
}

void BackgroundJob::runWork(JobContext::State& state) {
    try {
        state.work(JobContext(&state));
    } catch (...) {
        state.failure = std::current_exception();
    }
    // Handed back on the owner's thread, or dropped by stop().
    QMetaObject::invokeMethod(this, "handBack", Qt::QueuedConnection);
}

void BackgroundJob::letWorkGo() {
    std::unique_lock lock(state_->endLock);
    state_->endChanged.wait(lock, [this] { return state_->ended; });
    lock.unlock();
    running_ = false;
    // What the work holds goes on this thread: it may hold what only this thread may touch.
    state_->work = nullptr;
}

void BackgroundJob::handBack() {
    if (!running_) return;
    letWorkGo();
    // `finished` may start the next work.
    const std::function<void(std::exception_ptr)> finished = std::exchange(finished_, {});
    finished(std::exchange(state_->failure, nullptr));
}

void BackgroundJob::cancel() {
    const std::lock_guard lock(state_->interruptsLock);
    state_->cancelled.store(true, std::memory_order_release);
    for (const std::function<void()>& interrupt : state_->interrupts) interrupt();
}

void BackgroundJob::stop() {
    if (!running_) return;
    cancel();
    letWorkGo();
    // Nothing of the stopped work arrives any more: neither its end nor its announcements.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    finished_ = nullptr;
}
