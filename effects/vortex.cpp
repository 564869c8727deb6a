#include "effects/vortex.h"

VortexClass Vortex;

void VortexClass::Per_Tick_Logic()
{
    if (!IsActive) return;
}

void VortexClass::Redraw_Cells()
{
    if (!IsActive) return;
}

void VortexClass::Render()
{
    if (!IsActive) return;
}

void VortexClass::Stop()
{
    IsActive = 0;
}

void VortexClass::Setup_Remap_Tables(int theater)
{
    Theater = theater;
}
