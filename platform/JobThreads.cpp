#include "platform/JobThreads.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How long a thread waits for more work, and how many wait at most.
constexpr std::chrono::seconds kWaitsFor{30};
constexpr size_t kMostWaiting = 4;

// A work and what follows it.
struct Task {
    std::function<void()> work;
    std::function<void()> ended;
};

struct WaitingThread {
    std::condition_variable woken;
    Task next;  // given while it waits
};

struct Threads {
    std::mutex mutex;
    // The thread that waited last is woken first: its caches are the warmest.
    std::vector<WaitingThread*> waiting;
};

// Never destroyed: a thread may still be waiting while the program ends.
Threads& threads() {
    static Threads* const all = new Threads;
    return *all;
}

void runTasks(Task task) {
    // Named, so that a report or a debugger tells the jobs' threads from the others.
    pthread_setname_np(pthread_self(), "vantrel job");
    Threads& all = threads();
    WaitingThread self;
    for (;;) {
        task.work();
        // What the work holds goes now, before anything waits for its end.
        task.work = nullptr;
        bool waits;
        {
            const std::lock_guard lock(all.mutex);
            waits = all.waiting.size() < kMostWaiting;
            if (waits) all.waiting.push_back(&self);
        }
        // The thread is back among the waiting ones before the work's end is told.
        std::exchange(task.ended, nullptr)();
        if (!waits) return;
        std::unique_lock lock(all.mutex);
        if (!self.woken.wait_for(lock, kWaitsFor, [&] { return bool(self.next.work); })) {
            all.waiting.erase(std::find(all.waiting.begin(), all.waiting.end(), &self));
            return;
        }
        task = std::exchange(self.next, {});
    }
}

}  // namespace

void JobThreads::run(std::function<void()> work, std::function<void()> ended) {
    Task task{std::move(work), std::move(ended)};
    Threads& all = threads();
    {
        const std::lock_guard lock(all.mutex);
        if (!all.waiting.empty()) {
            WaitingThread* const thread = all.waiting.back();
            all.waiting.pop_back();
            thread->next = std::move(task);
            thread->woken.notify_one();
            return;
        }
    }
    std::thread(runTasks, std::move(task)).detach();
}

void JobThreads::letGo(std::shared_ptr<const void> held) {
    try {
        run([held = std::move(held)] {}, [] {});
    } catch (const std::system_error&) {
        // Let go here, with the work that held it.
    }
}
