#pragma once

// Memory that runs out where a test says: armed, the next allocation of a job's thread
// fails with std::bad_alloc, as it would when memory runs out. Replaces the program's
// operator new in the test executables that use it; not under ThreadSanitizer, which would
// then take the memory Qt hands from thread to thread for ours.
namespace FailingAllocation {

// Whether allocations can be made to fail in this build.
bool available();
void armForNextJobAllocation();
// Whether the armed allocation has not failed yet.
bool armed();

}  // namespace FailingAllocation
