#include "shell/startup.h"

#include "platform/exit.h"

void Memory_Error_Exit()
{
    // The game screen and its message box are not up yet at this stage of
    // the program; the exit hook reports the message and restores the display.
    platform::Exit_Program(0, "Error - out of memory.");
}

void Release_System_Objects()
{
    // The platform layer keeps the list of what must be stopped (sound,
    // display, timers) as exit cleanups.
    platform::Run_Exit_Cleanups();
}
