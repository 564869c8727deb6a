/*
 * Formats printf-style text into a fixed local buffer and writes it as debug output.
 */
#include "net/debuglog.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug.h"

void Debug_Log(const char* format, ...)
{
    char line[501];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    platform::Debug_Write(line);
}
