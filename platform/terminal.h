// The terminal the program was started from, reached by its file
// descriptor (1 standard output, 2 standard error): whether one is there,
// and text written to it whole. Main thread only.
#pragma once

#include <cstddef>

namespace platform {

// True when the descriptor is open on a terminal.
bool Is_Terminal(int descriptor);

// Writes the bytes whole, going on after a short write or an interrupted
// one; false when a write fails (the rest is then not written).
bool Write_To_Terminal(int descriptor, const void* data, size_t size);

}  // namespace platform
