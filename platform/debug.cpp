/*
 * Sends text to an optional sink and, when debug output is on, to stderr. Debug_Printf formats and
 * hands the result to Debug_Write, which holds one lock over both outputs so that writes from
 * different threads do not mix. The lock is not recursive, so a sink must not call Debug_Write or
 * Set_Debug_Sink.
 */
#include "platform/debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {
std::mutex OutputLock;
DebugSink TheSink = nullptr;

std::atomic<int>& Enabled()
{
    // -1 means undecided: the first query consults the environment, unless Debug_Enable has
    // already stored a choice.
    static std::atomic<int> on{-1};
    return on;
}
}  // namespace

void Debug_Enable(bool on)
{
    Enabled().store(on ? 1 : 0);
}

bool Debug_Enabled()
{
    int on = Enabled().load();
    if (on < 0) {
        const char* env = std::getenv("VANTREL_DEBUG");
        on = (env != nullptr && *env != '\0' && *env != '0') ? 1 : 0;
        Enabled().store(on);
    }
    return on == 1;
}

void Debug_Write(const char* text)
{
    if (text == nullptr) return;
    std::lock_guard<std::mutex> guard(OutputLock);
    if (TheSink != nullptr) TheSink(text);
    if (Debug_Enabled()) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

void Debug_Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length >= 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        Debug_Write(text.data());
    }
    va_end(args);
}

DebugSink Set_Debug_Sink(DebugSink sink)
{
    std::lock_guard<std::mutex> guard(OutputLock);
    DebugSink old = TheSink;
    TheSink = sink;
    return old;
}

}  // namespace platform
