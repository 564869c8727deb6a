/*
 * Fills one table of function pointers with the game's answers and hands it to the support
 * library, first from a static initialiser before main and again at each call of
 * Install_Library_Hooks. The small wrappers turn a variable or a printf-style function into the
 * plain function a slot takes.
 */
#include "shell/libraryhooks.h"

#include "library/hooks.h"
#include "net/debuglog.h"
#include "shell/disc.h"
#include "shell/lookups.h"
#include "shell/moviepal.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/textstring.h"

namespace {

bool Require_Game_Disc()
{
    return Require_Disc(RequiredDisc);
}

int Game_Hardware_Fills()
{
    return HardwareFills;
}

void Game_Debug_Log(const char* text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    Debug_Log("%s", text);
}

// The hooks hold only functions, so the set may go in while the globals are
// being made.
const bool Installed_Before_Main = (Install_Library_Hooks(), true);

}  // namespace

void Install_Library_Hooks()
{
    LibraryHooks hooks{};
    hooks.RequireDisc = Require_Game_Disc;
    hooks.CheckDiscLabel = Check_Disc_Label;
    hooks.ReleaseForExit = Release_System_Objects;
    hooks.OutOfMemory = Memory_Error_Exit;
    hooks.FrameCount = Current_Frame;
    hooks.TextString = Text_String;
    hooks.MoviePalette = Set_Pending_Movie_Palette;
    hooks.HardwareFills = Game_Hardware_Fills;
    hooks.DebugLog = Game_Debug_Log;
    Set_Library_Hooks(hooks);
}
