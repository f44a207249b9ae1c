#include "tests/support/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>

namespace {

std::atomic<bool> armedForJob{false};

}  // namespace

namespace FailingAllocation {

#if defined(__SANITIZE_THREAD__)
bool available() { return false; }
#else
bool available() { return true; }
#endif

void armForNextJobAllocation() { armedForJob = true; }

bool armed() { return armedForJob; }

}  // namespace FailingAllocation

#if !defined(__SANITIZE_THREAD__)
namespace {

// The jobs' threads carry the name the job gives them.
bool onJobThread() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, "vantrel job") == 0;
}

}  // namespace

void* operator new(std::size_t size) {
    if (armedForJob.load(std::memory_order_relaxed) && onJobThread() && armedForJob.exchange(false))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// operator delete stays the library's, which frees what malloc gave.
#endif
