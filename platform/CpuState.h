#pragma once

// Code that ran earlier in the process (inside a library) can leave the upper halves of
// the processor's vector registers in use. Until they are cleared, every SSE instruction
// waits on them: a long stream of libc and libxlsxwriter work ran a fifth slower.
namespace CpuState {

// Clears them; nothing happens on a processor without AVX.
inline void clearUpperVectorState() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper" ::: "memory");
#endif
}

}  // namespace CpuState
