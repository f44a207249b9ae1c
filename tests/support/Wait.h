#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

// Runs the event loop until `done` holds or `milliseconds` pass; tells whether it held.
// The time is only a bound on a test that fails: a passing test never waits it out.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop one pass at a time until `done` holds, or `milliseconds` pass: a state
// that lasts only from one posted event to the next is still seen.
inline bool waitPassByPass(const std::function<bool()>& done, int milliseconds = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop until every event posted before the call, calls queued with no
// delay included, has been handled: the point after which a test can tell that
// something those events would have caused did not happen.
inline bool handlePostedEvents() {
    auto reached = std::make_shared<bool>(false);
    QTimer::singleShot(0, [reached] { *reached = true; });
    return waitUntil([reached] { return *reached; });
}
