// The support library's run-time assertion: a broken precondition is a bug,
// reported with its expression, module and line, and it ends the program
// through the exit hook (so tests can see it).
// Asks of its caller: nothing: it ends the program through the platform's
// exit (platform/exit.h).
#pragma once

[[noreturn]] void Library_Assert_Failed(const char* expression, const char* module, int line);

#define LIB_ASSERT(expression) \
    ((expression) ? (void)0 : Library_Assert_Failed(#expression, __FILE__, __LINE__))
