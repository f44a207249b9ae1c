#pragma once

#include <functional>
#include <memory>

// The threads that jobs run their work on (BackgroundJob). A thread whose work has ended waits a
// while for the next work, which then starts on it at once: the system puts a new thread on the
// processor it guesses least busy, where it often waits some milliseconds behind other work,
// while it wakes a waiting thread on a processor that is idle at that moment.
namespace JobThreads {

// Runs `work` on a waiting thread, else on a new one; throws std::system_error when none can be
// made. Then `ended` runs on that thread, once the thread is among the waiting ones again (or has
// ended for good): a work started after `ended` may be given the same thread. Neither may throw.
void run(std::function<void()> work, std::function<void()> ended);

// Lets `held` go on a thread of these, or here when none can be had: giving back many pages
// stops each processor that runs this program until it has forgotten them, and on a busy
// machine the window's thread would wait for that.
void letGo(std::shared_ptr<const void> held);

}  // namespace JobThreads
