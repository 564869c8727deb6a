/*
 * Ends the process by one path: the hook, which may throw to stop the exit, then the message, the
 * cleanups and _Exit. That last call skips static destructors and atexit handlers, so work needed
 * at exit must be registered as a cleanup.
 */
#include "platform/exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {
std::atomic<ExitHook> TheExitHook{nullptr};
std::mutex CleanupLock;
std::vector<void (*)()>& Cleanups()
{
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

ExitHook Set_Exit_Hook(ExitHook hook)
{
    return TheExitHook.exchange(hook);
}

void Add_Exit_Cleanup(void (*cleanup)())
{
    std::lock_guard<std::mutex> guard(CleanupLock);
    Cleanups().push_back(cleanup);
}

void Run_Exit_Cleanups()
{
    for (;;) {
        // Taken off the list under the lock but called outside it, so a cleanup may itself
        // register another without a deadlock.
        void (*cleanup)() = nullptr;
        {
            std::lock_guard<std::mutex> guard(CleanupLock);
            if (Cleanups().empty()) return;
            cleanup = Cleanups().back();
            Cleanups().pop_back();
        }
        cleanup();
    }
}

void Exit_Program(int code, const char* message)
{
    if (ExitHook hook = TheExitHook.load()) {
        hook(code, message);
    }
    if (message != nullptr && *message != '\0') {
        std::fprintf(stderr, "%s\n", message);
        std::fflush(stderr);
    }
    Run_Exit_Cleanups();
    std::_Exit(code);
}

void Throwing_Exit_Hook(int code, const char* message)
{
    throw ExitCalled(code, message);
}

}  // namespace platform
