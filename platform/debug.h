// Debugger output: the stand-in for the system debugger channel. Quiet unless
// asked for (the VANTREL_DEBUG environment variable, or Debug_Enable), so that
// a normal run prints nothing; tests capture it through a sink.
#pragma once

namespace platform {

void Debug_Enable(bool on);
bool Debug_Enabled();

// Writes text as it stands (no newline is added).
void Debug_Write(const char* text);
void Debug_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A sink sees every write, enabled or not; it runs under the output lock, on
// whichever thread wrote. Returns the sink it replaces.
using DebugSink = void (*)(const char* text);
DebugSink Set_Debug_Sink(DebugSink sink);

}  // namespace platform
