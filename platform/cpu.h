// The processor itself: its flags register and its time-stamp counter.
#pragma once

#include <cstdint>

namespace platform {

// True when the bits of mask in the processor's flags register can be
// toggled from user code; the register is restored afterwards. Processors
// without such a register answer true (they are of the newest class).
bool Cpu_Flags_Toggle(uint32_t mask);

// The processor's cycle counter (the time-stamp counter where there is one,
// else a nanosecond clock). Only differences mean anything.
uint64_t Cpu_Cycle_Counter();

}  // namespace platform

namespace platform {

// The machine's physical memory in bytes (0 when it cannot be told).
uint64_t Physical_Memory_Bytes();

}  // namespace platform
