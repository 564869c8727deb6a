/*
 * Formats the failure into a fixed buffer, cutting text past 511 characters, and logs it before
 * exiting with code 3, because the exit does not come back.
 */
#include "library/libassert.h"

#include <cstdio>

#include "platform/debug.h"
#include "platform/exit.h"

void Library_Assert_Failed(const char* expression, const char* module, int line)
{
    char text[512];
    std::snprintf(text, sizeof(text), "Assertion failed: %s, file %s, line %d\n", expression, module, line);
    platform::Debug_Write(text);
    platform::Exit_Program(3, text);
}
