/*
 * Holds the one set of function pointers through which the library calls its host program, and the
 * two fatal exits that use it. The set starts out as the defaults, and Set_Library_Hooks replaces
 * it entry by entry, putting the default wherever the new set has null, so that callers can call
 * through an entry without testing it first.
 */
#include "library/hooks.h"

#include "library/timer.h"
#include "platform/debug.h"
#include "platform/exit.h"

namespace {

bool No_Disc_Needed() { return true; }
int No_Disc_Label(int, int) { return -1; }
void Nothing_To_Release() {}
void No_Memory_Handler() {}
int32_t No_Frames() { return 0; }
const char* No_Text(int) { return nullptr; }
void No_Movie_Palette(const uint8_t*, int32_t, bool) {}
int Hardware_Fills_Allowed() { return 1; }
void Debug_Output(const char* text) { platform::Debug_Write(text); }

// Filled by position, so the order here must follow the members of LibraryHooks.
constexpr LibraryHooks DEFAULT_HOOKS = {
    No_Disc_Needed, No_Disc_Label,   Nothing_To_Release,      No_Memory_Handler, No_Frames,
    No_Text,        No_Movie_Palette, Hardware_Fills_Allowed, Debug_Output,
};

// Constant-initialised: the allocation operators may call into it before
// any other global is made.
constinit LibraryHooks Hooks = DEFAULT_HOOKS;

template <class Hook>
void Take(Hook& into, Hook given, Hook fallback)
{
    into = given != nullptr ? given : fallback;
}

}  // namespace

const LibraryHooks& Library_Hooks()
{
    return Hooks;
}

LibraryHooks Set_Library_Hooks(const LibraryHooks& hooks)
{
    // Copied by value first, because the lines below overwrite Hooks in place; a reference got
    // from Library_Hooks sees the new entries at once.
    LibraryHooks previous = Hooks;
    Take(Hooks.RequireDisc, hooks.RequireDisc, DEFAULT_HOOKS.RequireDisc);
    Take(Hooks.CheckDiscLabel, hooks.CheckDiscLabel, DEFAULT_HOOKS.CheckDiscLabel);
    Take(Hooks.ReleaseForExit, hooks.ReleaseForExit, DEFAULT_HOOKS.ReleaseForExit);
    Take(Hooks.OutOfMemory, hooks.OutOfMemory, DEFAULT_HOOKS.OutOfMemory);
    Take(Hooks.FrameCount, hooks.FrameCount, DEFAULT_HOOKS.FrameCount);
    Take(Hooks.TextString, hooks.TextString, DEFAULT_HOOKS.TextString);
    Take(Hooks.MoviePalette, hooks.MoviePalette, DEFAULT_HOOKS.MoviePalette);
    Take(Hooks.HardwareFills, hooks.HardwareFills, DEFAULT_HOOKS.HardwareFills);
    Take(Hooks.DebugLog, hooks.DebugLog, DEFAULT_HOOKS.DebugLog);
    return previous;
}

void Library_Fatal_Exit()
{
    Hooks.ReleaseForExit();
    platform::Exit_Program(255, nullptr);
}

void Library_Out_Of_Memory()
{
    // The hook may return, as the default does; the exit below then ends the program.
    Hooks.OutOfMemory();
    platform::Exit_Program(255, "Error - out of memory.");
}

uint32_t Library_Tick()
{
    return TheSystemTimer != nullptr ? TheSystemTimer->System_Ticks() : 0;
}
