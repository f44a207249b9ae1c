/*
 * Runs one step of work on its own thread and hands the outcome back through the event loop. Once
 * the thread is done, finish joins it, lifts the input block, and then either rethrows the step's
 * failure or calls what follows, both inside the handler boundary.
 */
#include "windows/main/BackgroundWork.h"

#include "platform/ui/HandlerBoundary.h"

#include <stdexcept>
#include <utility>

BackgroundWork::~BackgroundWork() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundWork::start(std::function<void()> work, std::function<void()> then) {
    if (running()) throw std::logic_error("A command's work was started while another one was still running.");
    then_ = std::move(then);
    inputBlock_ = std::make_unique<InputBlock>();
    thread_ = std::thread([this, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Delivered on the user-interface thread, or dropped with this object.
        QMetaObject::invokeMethod(this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
    });
}

void BackgroundWork::finish(const std::exception_ptr& failure) {
    // Leaves thread_ unjoinable, so the next start can assign a new thread without std::terminate.
    thread_.join();
    inputBlock_.reset();
    // What follows may start the next step.
    const std::function<void()> then = std::exchange(then_, {});
    ui::atHandlerBoundary([&] {
        if (failure) std::rethrow_exception(failure);
        then();
    });
}
