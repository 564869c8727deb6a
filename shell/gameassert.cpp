#include "shell/gameassert.h"

#include <cstdio>
#include <ctime>

#include "library/mono.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "shell/startup.h"

void Game_Assert(const char* expression, int line, const char* module)
{
    char message[512];
    std::snprintf(message, sizeof(message), "assert '%s' failed at line %d in module %s.\n", expression, line, module);

    DebugScreenOn = true;
    Debug_Screen_Clear();
    Debug_Screen_Printf("%s", message);
    platform::Debug_Write(message);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The file holds the latest assertion only: it is emptied first, so no
    // tail of an older, longer line is left behind.
    if (std::FILE* log = std::fopen("ASSERT.TXT", "wb")) {
        std::fprintf(log, "%02d/%02d/%04d %02d:%02d:%02d - %s", local.tm_mon + 1, local.tm_mday,
                     local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, message);
        std::fclose(log);
    }
    Release_System_Objects();
    platform::Exit_Program(0, message);
}
