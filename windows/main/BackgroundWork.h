#pragma once

#include "platform/BackgroundJob.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/InputBlock.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs the work steps of the window's commands by a job, one at a time. While a step runs
// the window stays in its event loop, so it repaints and timers fire, but the user's input
// goes nowhere: a click or a key press during the step is dropped, not kept for later. The
// step's result comes back on the window's thread to what follows it; a failure of any type
// is shown there once, as a handler's failure is, after the input came back and what followed
// the step, with all it holds (a press's overlay and connection), went.
class BackgroundWork {
public:
    // While a step runs, or its result is still on its way: the window's close waits for it.
    bool busy() const { return job_.busy(); }

    // Runs `work` off the window's thread, then `then` on it with what `work` returned
    // (nothing for a step without a result). Only one step runs at a time.
    template <typename Work, typename Then>
    void run(Work work, Then then) {
        using Result = std::invoke_result_t<Work&>;
        job_.start([work = std::move(work)](const JobContext&) mutable { return work(); },
                   [this, follower = std::optional<Then>(std::move(then))](JobEnd<Result> end) mutable {
                       inputBlock_.reset();
                       // What follows may start the next step.
                       std::optional<Then> next = std::exchange(follower, std::nullopt);
                       if (end.failed()) next.reset();
                       ui::atHandlerBoundary([&] {
                           if constexpr (std::is_void_v<Result>) {
                               end.take();
                               (*next)();
                           } else {
                               (*next)(end.take());
                           }
                       });
                   });
        // The input goes nowhere from the next turn of the event loop on, where it would come.
        inputBlock_ = std::make_unique<InputBlock>();
    }

private:
    // Present while a step runs.
    std::unique_ptr<InputBlock> inputBlock_;
    BackgroundJob job_;  // last: a step still running is waited for before the rest goes
};
