#include "effects/vortex.h"

#include "model/saveload.h"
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

void VortexClass::Walk(RecordWalker& w)
{
    w.Bits("IsActive", [&] { return uint32_t(IsActive); }, [&](uint32_t v) { IsActive = v & 1; }, 1);
    w.Int("Coord", Coord, 4);
    w.Int("TargetFrame", TargetFrame, 4);
    w.Int("XDrift", XDrift, 4);
    w.Int("YDrift", YDrift, 4);
    w.Int("Range", Range, 4);
    w.Int("Speed", Speed, 4);
    w.Int("Damage", Damage, 4);
    w.Int("Theater", Theater, 1, -1, 2);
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
