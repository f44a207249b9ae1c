/*
 * Measures how long an action keeps the user waiting: a 1 ms precise timer ticks on the event loop
 * while it runs, and the longest gap between ticks is the longest pause, along with this thread's
 * processor time during that gap. The action must lead to markDone, and the loop processes events
 * until it is called. The event filter notes a paint of the view while hasContent holds, and the
 * next tick counts as the first rows shown. idleLongestPauseMs measures an action that only waits,
 * while LoadThread repeats a load on another thread.
 */
#include "bench/UserWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <time.h>

namespace bench {

namespace {

// Processor time this thread has used so far.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs a load again and again on a thread of its own until it is stopped.
class LoadThread {
public:
    explicit LoadThread(const UserWait::Load& load) {
        if (!load) return;
        // The load gets stop_ so it can end mid-run; an exception ends the loop and is kept for
        // finish to rethrow on the caller's thread.
        thread_ = std::thread([this, load] {
            try {
                while (!stop_) load(stop_);
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    }
    // Stops and joins without rethrowing, so the thread is also ended when measure throws.
    ~LoadThread() { stopAndJoin(); }
    LoadThread(const LoadThread&) = delete;
    LoadThread& operator=(const LoadThread&) = delete;

    // Stops the load, waits for it, and passes on what it threw.
    void finish() {
        stopAndJoin();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void stopAndJoin() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::atomic<bool> stop_{false};
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace

UserWait::Result UserWait::measure(const std::function<void()>& action, QWidget* view,
                                   const std::function<bool()>& hasContent) {
    Result result;
    hasContent_ = hasContent;
    paintedContent_ = false;
    if (view) view->installEventFilter(this);

    QElapsedTimer& clock = clock_;
    doneNs_ = -1;
    qint64 lastTick = 0, longest = 0, lastWork = 0, longestWork = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed(), work = threadCpuNs();
        // longestWork is the processor time this thread used during that same longest gap.
        if (now - lastTick > longest) {
            longest = now - lastTick;
            longestWork = work - lastWork;
        }
        lastTick = now;
        lastWork = work;
        // The tick after the paint: the painted rows are on the screen.
        if (paintedContent_ && result.firstShownMs < 0) result.firstShownMs = now / 1e6;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start(1);

    clock.start();
    lastWork = threadCpuNs();
    action();
    while (doneNs_ < 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Without markDone for ten minutes (600,000 ms), the measure throws.
        if (clock.elapsed() > 600000) throw std::runtime_error("a measured action never finished");
    }
    tick();
    result.doneMs = doneNs_ / 1e6;
    // A result that came whole in one go is shown by the paint that follows it.
    QElapsedTimer sinceDone;
    sinceDone.start();
    while (view && result.firstShownMs < 0 && hasContent && hasContent() && sinceDone.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // With no view, or nothing to show (a search finding no rows), the first rows count as shown
    // when the action is done.
    if (result.firstShownMs < 0) result.firstShownMs = result.doneMs;
    result.longestPauseMs = longest / 1e6;
    result.longestPauseWorkMs = longestWork / 1e6;
    if (view) view->removeEventFilter(this);
    return result;
}

double UserWait::idleLongestPauseMs(double ms, const Load& load) {
    LoadThread loader(load);
    UserWait idle;
    const Result result = idle.measure([&] {
        // The wait is rounded to the nearest millisecond: 12.4 gives 12, 12.5 gives 13.
        QTimer::singleShot(std::chrono::milliseconds(qint64(ms + 0.5)), Qt::PreciseTimer, &idle,
                           [&] { idle.markDone(); });
    });
    loader.finish();
    return result.longestPauseMs;
}

void UserWait::markDone() {
    // Only the first call counts; later calls keep the first time.
    if (doneNs_ < 0) doneNs_ = clock_.nsecsElapsed();
}

bool UserWait::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && hasContent_ && hasContent_()) paintedContent_ = true;
    return QObject::eventFilter(watched, event);
}

}  // namespace bench
