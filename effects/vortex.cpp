#include "effects/vortex.h"

VortexClass Vortex;

void VortexClass::Per_Tick_Logic()
{
    if (!IsActive) return;
}
