// The network code's debug log: printf-style lines to the debug output.
#pragma once

// Formats a line of at most 500 characters and writes it to the debugger
// output (platform/debug.h).
void Debug_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
