/*
 * Gives the rest of the program its tick and frame counts and the page lock state, and copies cell
 * lists.
 */
#include "shell/lookups.h"

#include "library/buffer.h"
#include "library/timer.h"
#include "shell/loop.h"

const int16_t* Copy_Cell_List(const int16_t* source, int maximum, int16_t* destination)
{
    if (source == nullptr || destination == nullptr) return source;
    for (int i = 0; i < maximum; ++i) {
        destination[i] = source[i];
        // Tested after the copy, so the destination receives the marker too.
        if (source[i] == CELL_LIST_END) return source + i;
    }
    // A negative maximum copies nothing and must not move the position back.
    return source + (maximum > 0 ? maximum : 0);
}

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
