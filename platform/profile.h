// What a sampling profiler needs of the system: where the program's code
// starts, and the instruction address another thread (or this one) is at.
#pragma once

#include <cstdint>

namespace platform {

// The lowest address of the executable's code, aligned down to 16 bytes.
uintptr_t Profile_Code_Base();

// The instruction address the thread (a Current_Thread_Identity value) is
// executing right now, read from its interrupted context: the thread is
// signalled and its handler reports the address; the thread is not
// otherwise stopped. 0 when the thread does not answer within a few
// milliseconds. The thread must be alive.
uintptr_t Profile_Thread_Address(uint64_t thread);

}  // namespace platform
