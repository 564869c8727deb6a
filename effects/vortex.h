// The chronal vortex: the wandering time rift of the special weapons and
// the vortex crate. For now its state of rest: the vortex is not active
// until something makes it appear, and an inactive vortex does nothing.
#pragma once

#include <cstdint>

class VortexClass {
public:
    VortexClass() = default;

    // The vortex's per-frame logic (the logic pass runs it once a frame):
    // nothing while the vortex is not active.
    void Per_Tick_Logic();

    bool Is_Active() const { return IsActive != 0; }

    uint32_t IsActive : 1 = 0;
};

extern VortexClass Vortex;
