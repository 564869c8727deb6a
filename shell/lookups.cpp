#include "shell/lookups.h"

#include "library/buffer.h"
#include "library/timer.h"
#include "shell/loop.h"

uint32_t Current_Tick()
{
    return TheSystemTimer != nullptr ? TheSystemTimer->System_Ticks() : 0;
}

int32_t Current_Frame()
{
    return Frame;
}

bool Pages_Locked()
{
    return VisiblePage.Get_LockCount() != 0 || HiddenPage.Get_LockCount() != 0;
}
