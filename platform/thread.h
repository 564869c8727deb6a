// Threads: an identity of the calling thread that another thread can use to
// tell threads apart (a sampling profiler picks the thread it samples by it).
#pragma once

#include <cstdint>

namespace platform {

// Never 0, so that 0 can stand for no thread.
uint64_t Current_Thread_Identity();

}  // namespace platform
