#include "effects/vortex.h"

#include "shell/loop.h"
#include "shell/scenario.h"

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

void VortexClass::Appear(COORDINATE coord)
{
    if (IsActive) return;
    // The area's corner lies 32 pixels up and left of the coordinate (24
    // pixels a cell of 256 leptons).
    auto corner = [](int leptons) {
        int pixels = (leptons * 24 + 128) / 256;
        return ((pixels - 32) * 256 + 12) / 24;
    };
    Coord = XY_Coord(corner(Coord_X(coord)), corner(Coord_Y(coord)));
    IsActive = 1;
    TargetFrame = uint32_t(Frame);
    XDrift = CurrentScenario.SyncRandom.Range(-Speed, Speed);
    YDrift = CurrentScenario.SyncRandom.Range(-Speed, Speed);
}
