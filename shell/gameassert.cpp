#include "shell/gameassert.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "library/iconcache.h"
#include "library/mono.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "platform/window.h"
#include "shell/startup.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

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
    // The game's own box once it can be shown; before, the platform's, with
    // the same one button.
    if (Game_Boxes_Ready()) {
        // The box wraps the text itself: no line end after it.
        char shown[sizeof(message)];
        std::snprintf(shown, sizeof(shown), "%s", message);
        shown[std::strcspn(shown, "\n")] = '\0';
        int caption = 0;
        Message_Box(caption, shown, Text_Of_Number(23));
    } else {
        platform::Message_Box("Kormvale", message, platform::MB_OK | platform::MB_ICONSTOP);
    }
    Release_System_Objects();
    Invalidate_Icon_Cache();
    platform::Post_Quit_Message(0);
    // A failed check is a failure: the program does not end as a success.
    platform::Exit_Program(255, message);
}
