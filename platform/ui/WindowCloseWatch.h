#pragma once

#include <functional>
#include <utility>

class QEvent;
class QObject;
class QWidget;

// For a control that closes with its window: the window decides a close before the control acts
// on it. Fed the window's events from the control's event filter, it hands a close to the window
// first (the window's other filters, then its own handler, which may refuse it or ask the user
// first) and runs the control's closing only when the window accepted the close. A control that
// acted on the close event itself would act on a close its window then refuses.
class WindowCloseWatch {
public:
    explicit WindowCloseWatch(std::function<void()> closing) : closing_(std::move(closing)) {}

    // True when `event` was `window`'s close: it has been decided, and goes no further.
    bool filter(QObject* watched, QEvent* event, const QWidget* window);

private:
    std::function<void()> closing_;
    // On while the close goes on to the window.
    bool handingOn_ = false;
};
