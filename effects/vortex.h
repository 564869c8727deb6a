// The chronal vortex: the wandering time rift of the special weapons and
// the vortex crate, with the reach, speed and damage the rules give it. It
// is not active until something makes it appear, and an inactive vortex
// does nothing.
#pragma once

#include <cstdint>

#include "model/coord.h"

class RecordWalker;

class VortexClass {
public:
    VortexClass() = default;

    // The vortex's per-frame logic (the logic pass runs it once a frame):
    // nothing while the vortex is not active.
    void Per_Tick_Logic();
    // Ends the vortex: it is no longer active (a new game starts without
    // one).
    void Stop();
    // The vortex opens around the coordinate, drifting a random way; nothing
    // when it is active already.
    void Appear(COORDINATE coord);
    // The tactical view's drawing: the cells under and around the vortex
    // are marked for redrawing at the start of every draw, and the vortex
    // is drawn after the cells and before the objects. Both do nothing
    // while the vortex is not active.
    void Redraw_Cells();
    void Render();
    // Takes the theater of the scenario about to start: the vortex draws
    // with that theater's colours.
    void Setup_Remap_Tables(int theater);

    bool Is_Active() const { return IsActive != 0; }

    // The saved record: every field, the theater last.
    void Walk(RecordWalker& w);

    uint32_t IsActive : 1 = 0;
    // The top-left corner of its 64 x 64-pixel area.
    COORDINATE Coord = 0;
    // The frame it appeared (or chose its latest target).
    uint32_t TargetFrame = 0;
    // The speeds it accelerates toward, leptons a tick.
    int XDrift = 0;
    int YDrift = 0;
    // What [General] of the rules sets: the reach in whole cells, the speed
    // byte and the damage to what it touches.
    int Range = 10;
    int Speed = 4;
    int Damage = 200;
    // The theater the remap tables were taken for; -1 before the first game.
    int Theater = -1;
};

extern VortexClass Vortex;
