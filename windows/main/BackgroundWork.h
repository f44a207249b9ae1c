#pragma once

#include "platform/ui/InputBlock.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

// Runs the work steps of the window's commands on a thread of their own, one at a time.
// While a step runs the user-interface thread stays in its event loop, so the window
// repaints and timers fire, but the user's input goes nowhere: a click or a key press
// during the step is dropped, not kept for later. The step's result comes back on the
// user-interface thread; a failure of the step is shown there as a handler's failure is.
class BackgroundWork : public QObject {
public:
    BackgroundWork() = default;
    // Waits for a step that still runs; what would have followed it is dropped.
    ~BackgroundWork() override;

    bool running() const { return thread_.joinable(); }

    // Runs `work` off the user-interface thread, then `then` on it with what `work` returned
    // (nothing for a step without a result). Only one step runs at a time.
    template <typename Work, typename Then>
    void run(Work work, Then then) {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            start(std::move(work), std::move(then));
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            start([work = std::move(work), result]() mutable { result->emplace(work()); },
                  [then = std::move(then), result]() mutable { then(std::move(**result)); });
        }
    }

private:
    void start(std::function<void()> work, std::function<void()> then);
    void finish(const std::exception_ptr& failure);

    std::thread thread_;
    std::function<void()> then_;
    // Present while a step runs.
    std::unique_ptr<InputBlock> inputBlock_;
};
