#include "tests/support/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>

namespace {

std::atomic<bool> armedForJob{false};

// The jobs' threads carry the name the job gives them.
bool onJobThread() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, "vantrel job") == 0;
}

}  // namespace

namespace FailingAllocation {

void armForNextJobAllocation() { armedForJob = true; }

bool armed() { return armedForJob; }

}  // namespace FailingAllocation

void* operator new(std::size_t size) {
    if (armedForJob.load(std::memory_order_relaxed) && onJobThread() && armedForJob.exchange(false))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
