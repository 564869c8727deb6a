// The one way out of the program. Every fatal path (assertion, out of memory,
// fatal error) ends here, so the display and sound are restored in one place
// and tests can turn an exit into an outcome they can check.
#pragma once

#include <exception>
#include <string>

namespace platform {

// Called before the process ends. A test hook throws (see ExitCalled) to
// unwind back into the test; a hook that returns lets the exit go on.
using ExitHook = void (*)(int code, const char* message);
ExitHook Set_Exit_Hook(ExitHook hook);

// Cleanups run on exit, the last registered first (restore the display,
// close the audio device). Each runs at most once.
void Add_Exit_Cleanup(void (*cleanup)());
void Run_Exit_Cleanups();

// Writes the message (when not null) to stderr, runs the cleanups and ends
// the process with the code, unless the hook intercepts it.
[[noreturn]] void Exit_Program(int code, const char* message);

// What the test hook throws.
struct ExitCalled : std::exception {
    int Code;
    std::string Message;
    ExitCalled(int code, const char* message) : Code(code), Message(message ? message : "") {}
    const char* what() const noexcept override { return Message.c_str(); }
};

// A ready hook for tests: throws ExitCalled.
void Throwing_Exit_Hook(int code, const char* message);

}  // namespace platform
