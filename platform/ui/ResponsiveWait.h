#pragma once

#include "platform/BackgroundJob.h"
#include "platform/ui/InputBlock.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a piece of work by a job while its caller waits for the result, so that the caller
// stays synchronous for its own callers, yet the window does not freeze: the caller waits in
// an event loop of its own, where the window repaints and timers fire, while the user's input
// goes nowhere. A wait that lasts long enough for the user to notice is told (`longWait`), so
// that the window can show that it is busy; a short one is not, so nothing flashes.
//
// Whatever runs from the event loop meanwhile must leave alone what the work uses. The owner
// must outlive a wait: a window refuses to close while busy().
class ResponsiveWait : public QObject {
    Q_OBJECT
public:
    // About the longest pause a user takes for an immediate answer.
    static constexpr std::chrono::milliseconds kNoticeable{200};

    explicit ResponsiveWait(std::chrono::milliseconds noticeable = kNoticeable, QObject* parent = nullptr);
    ~ResponsiveWait() override;

    // From the start of a work until its end came back.
    bool busy() const { return job_.busy(); }

    // Runs `work()` off this thread and waits for its end: returns what it returned, or throws
    // what it threw. The input comes back, and a told wait is told over, before this returns.
    // One work at a time: a run while busy throws std::logic_error.
    template <typename Work>
    std::invoke_result_t<Work&> run(Work work) {
        using Result = std::invoke_result_t<Work&>;
        std::optional<JobEnd<Result>> end;
        job_.start([work = std::move(work)](const JobContext&) mutable { return work(); },
                   [this, &end](JobEnd<Result> ended) {
                       end.emplace(std::move(ended));
                       over();
                   });
        waitUntil([&end] { return end.has_value(); });
        return end->take();
    }

signals:
    // The work has run long enough to be noticed (true); a noticed wait is over (false).
    void longWait(bool waiting);

private:
    // Blocks the input and runs the event loop until `ended` holds.
    void waitUntil(const std::function<bool()>& ended);
    // The work's end came back: input, and a told wait, are over, even in an event loop above the wait's.
    void over();

    QTimer noticed_;
    bool told_ = false;
    std::unique_ptr<InputBlock> inputBlock_;  // while the work runs
    BackgroundJob job_;  // last: a work still running is waited for before the rest goes
};
