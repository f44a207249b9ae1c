#include "platform/ui/ResponsiveWait.h"

#include <QCoreApplication>

ResponsiveWait::ResponsiveWait(std::chrono::milliseconds noticeable, QObject* parent) : QObject(parent) {
    noticed_.setSingleShot(true);
    noticed_.setInterval(noticeable);
    connect(&noticed_, &QTimer::timeout, this, [this] {
        told_ = true;
        emit longWait(true);
    });
}

ResponsiveWait::~ResponsiveWait() = default;

void ResponsiveWait::waitUntil(const std::function<bool()>& ended) {
    inputBlock_ = std::make_unique<InputBlock>();
    noticed_.start();
    // Events, not a loop's exec(): a quit of the application meanwhile must not end the wait
    // before the work has ended, nor make it spin.
    while (!ended()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ResponsiveWait::over() {
    // Here, not where the wait returns: a dialog opened from the event loop during the wait (a
    // failure told by a timer) holds the wait until the user answers it, which needs the input.
    noticed_.stop();
    inputBlock_.reset();
    if (std::exchange(told_, false)) emit longWait(false);
}
