#include "platform/cpu.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VANTREL_X86 1
#endif

namespace platform {

bool Cpu_Flags_Toggle(uint32_t mask)
{
#ifdef VANTREL_X86
    // The compiler's own flag intrinsics keep the stack (and its red zone)
    // intact, which hand-written push/pop sequences would not.
    auto original = __readeflags();
    __writeeflags(original ^ mask);
    auto changed = __readeflags();
    __writeeflags(original);
    return ((original ^ changed) & mask) == mask;
#else
    (void)mask;
    return true;
#endif
}

uint64_t Cpu_Cycle_Counter()
{
#ifdef VANTREL_X86
    return __rdtsc();
#else
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
#endif
}

}  // namespace platform

#include <unistd.h>

namespace platform {

uint64_t Physical_Memory_Bytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace platform
