/*
 * Counts an object's flashes down, one per call, and takes the lit state from the count's parity.
 */
#include "model/flasher.h"

#include "library/mono.h"

bool FlasherClass::Process()
{
    if (FlashCount == 0) return false;
    FlashCount = FlashCount - 1;
    IsLit = FlashCount & 1;
    return true;
}

void FlasherClass::Debug_Dump(DebugScreenClass* mono) const
{
    mono->Set_Cursor(50, 7);
    mono->Printf("%2d", int(FlashCount));
}
