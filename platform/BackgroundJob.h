#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

// Thrown by work that stops because its job was cancelled.
class JobCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

// What a job's work sees of its job, on the job's thread: the cancel flag, the interrupts a
// cancel calls, and a way to tell the job's owner that something is ready.
class JobContext {
    struct State {
        std::atomic<bool> cancelled{false};
        std::mutex interruptsLock;  // a cancel against an interrupt that goes
        std::list<std::function<void()>> interrupts;
        QObject* job;
        // Run on the work's thread; let go on the job's, so that what it holds goes there.
        std::function<void(const JobContext&)> work;
        // The work's end, told by its thread once it touches nothing of the job any more.
        std::mutex endLock;
        std::condition_variable endChanged;
        bool ended = false;
        std::exception_ptr failure;  // written on the work's thread before the end is told
    };

public:
    bool cancelled() const { return state_->cancelled.load(std::memory_order_acquire); }
    // Throws JobCancelled once the job is cancelled: work that looks between its steps stops at the next one.
    void checkCancelled() const;

    // While it lives, a cancel calls its interrupt on the cancelling thread: to stop a step under way
    // (a statement) or to wake a wait. It must go before whatever its interrupt touches.
    class Interrupt {
    public:
        ~Interrupt();
        Interrupt(const Interrupt&) = delete;
        Interrupt& operator=(const Interrupt&) = delete;

    private:
        friend class JobContext;
        Interrupt(State* state, std::list<std::function<void()>>::iterator entry) : state_(state), entry_(entry) {}
        State* state_;
        std::list<std::function<void()>>::iterator entry_;
    };
    [[nodiscard]] Interrupt onCancel(std::function<void()> interrupt) const;

    // Has the job emit `progressed` on its owner's thread.
    void announce() const;

private:
    friend class BackgroundJob;
    explicit JobContext(State* state) : state_(state) {}
    State* state_;
};

// How a job's work ended: its result, or its failure of whatever type.
template <typename Result>
class JobEnd {
public:
    explicit JobEnd(std::exception_ptr failure) : failure_(std::move(failure)) {}
    explicit JobEnd(Result result) : result_(std::move(result)) {}

    bool failed() const { return bool(failure_); }
    const std::exception_ptr& failure() const { return failure_; }
    // The work's result; throws its failure.
    Result take() {
        if (failure_) std::rethrow_exception(failure_);
        return std::move(*result_);
    }

private:
    std::exception_ptr failure_;
    std::optional<Result> result_;
};

template <>
class JobEnd<void> {
public:
    explicit JobEnd(std::exception_ptr failure) : failure_(std::move(failure)) {}

    bool failed() const { return bool(failure_); }
    const std::exception_ptr& failure() const { return failure_; }
    void take() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

// Runs work off the window's thread, one piece at a time, and hands its end back on the thread
// that owns the job. Every piece of work that leaves the window's thread goes through one:
// - the work gets the job's cancel flag, which its steps look at, and registers the interrupts
//   a cancel calls;
// - whatever the work throws is caught and carried back, never lost and never the end of the program;
// - the work's own scope guards run on its thread before its end is handed back; what the work
//   holds goes on the owner's thread, once the work's thread is done with it;
// - busy() holds from start() until the end was handed back, for a close that must wait or be refused.
// The owner's `finished` takes the end: it runs its cleanup first, then shows a failure once
// (JobEnd::take() inside the owner's handler boundary). `finished` must not throw.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Stops the work under way; nothing more is handed back.
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool busy() const { return running_; }

    // Runs `work(context)` on a job thread (JobThreads: one waiting for work, else a new one); once it ended, `finished(JobEnd<Result>)`
    // runs on this object's thread. `finished` may start the next work. One work at a time: a start
    // while busy throws std::logic_error; a thread that cannot be made throws std::system_error.
    template <typename Work, typename Finished>
    void start(Work work, Finished finished) {
        using Result = std::invoke_result_t<Work&, const JobContext&>;
        if constexpr (std::is_void_v<Result>) {
            launch(std::move(work), [finished = std::move(finished)](std::exception_ptr failure) mutable {
                finished(JobEnd<void>(std::move(failure)));
            });
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            launch([work = std::move(work), result](const JobContext& context) mutable { result->emplace(work(context)); },
                   [finished = std::move(finished), result](std::exception_ptr failure) mutable {
                       finished(failure ? JobEnd<Result>(std::move(failure)) : JobEnd<Result>(std::move(**result)));
                   });
        }
    }

    // Cancels the work under way and waits for it to stop, which takes one step of it at most;
    // its end is not handed back, and what it and its `finished` hold goes here.
    void stop();

signals:
    // The work announced something (JobContext::announce()).
    void progressed();

private:
    void launch(std::function<void(const JobContext&)> work, std::function<void(std::exception_ptr)> finished);
    void cancel();
    // On the work's thread.
    void runWork(JobContext::State& state);
    // Waits until the work's thread is done with the work, then lets the work go.
    void letWorkGo();
    // On this object's thread, once the work ended.
    Q_INVOKABLE void handBack();

    // Shared with the work's thread, which may still tell its end while the next work starts.
    std::shared_ptr<JobContext::State> state_;
    std::function<void(std::exception_ptr)> finished_;
    bool running_ = false;
};
