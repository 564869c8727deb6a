#include "model/flasher.h"

bool FlasherClass::Process()
{
    if (FlashCount == 0) return false;
    FlashCount = FlashCount - 1;
    IsLit = FlashCount & 1;
    return true;
}
