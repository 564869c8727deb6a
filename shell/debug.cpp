#include "shell/debug.h"

#include "shell/cmdline.h"

bool DebugBuildAll = false;

TickCountdownClass DebugStatusTimer;

void Update_Debug_Status()
{
    if (DebugStatusTimer.Remaining() > 0) return;
    DebugStatusTimer.Set(60);
    if (!MonoOutputEnabled) return;
}
