#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <atomic>
#include <functional>

namespace bench {

// One user action measured as the user waits for it. A timer on the GUI thread
// ticks every millisecond while the action runs and the event loop carries on
// until the action is done: the longest gap between two ticks is the longest
// time the window answered nothing. The first paint of a view with something on
// it marks when the first result came into sight.
class UserWait : public QObject {
public:
    struct Result {
        double firstShownMs = -1;  // the view painted with content (the end, if it never was)
        double doneMs = -1;
        double longestPauseMs = 0;
        // The processor time the window's thread spent within its longest pause: its own work
        // there. For the rest of the pause it waited for a processor, as the machine had it.
        double longestPauseWorkMs = 0;
    };

    // Runs `action`, then the event loop until the action calls markDone(). `view` (may be
    // null) is watched for its first paint while `hasContent` holds.
    Result measure(const std::function<void()>& action, QWidget* view = nullptr,
                   const std::function<bool()>& hasContent = {});
    void markDone();

    // Work that keeps a processor busy as the action's own thread does, run again and again until
    // `stop` is set (and then given up soon where it can be).
    using Load = std::function<void(const std::atomic<bool>& stop)>;

    // The longest pause of an event loop that does nothing but tick, over `ms`, while `load`
    // (if any) runs on a thread of its own: what the machine alone costs a wait that long
    // under the same load as the action.
    static double idleLongestPauseMs(double ms, const Load& load = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> hasContent_;
    bool paintedContent_ = false;
    QElapsedTimer clock_;
    qint64 doneNs_ = -1;
};

}  // namespace bench
