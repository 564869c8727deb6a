// The layer of the screen chain that scrolls the view while the mouse
// touches an edge of the screen: one of eight directions with its arrow
// cursor (barred where the view cannot move), speeding up the longer the
// mouse stays there and coasting to a stop after it leaves.
#pragma once

#include <cstdint>

#include "display/help.h"
#include "library/timer.h"

// Paces the acceleration and the coasting: one step a system tick.
extern CountdownClass<SystemTickSource> ScrollTimer;
// The compass facing of the last scroll, which the view coasts on in.
extern uint8_t ScrollDirection;
// Leptons a frame for each speed index, fastest first.
extern const int ScrollDistance[9];

class ScrollClass : public HelpClass {
public:
    ScrollClass() : IsAutoScroll(1) {}

    void Init_Buttons() override;
    // At a screen edge (or while coasting) the view moves; then the layers
    // below.
    void Update(int& key, int x, int y) override;

    // The layer's 8 bytes of the saved map record: the word of bits and the
    // acceleration gained. A saved acceleration beyond the distance table
    // refuses the record.
    void Walk(RecordWalker& w);

    // Scroll at the edge without a button held.
    uint32_t IsAutoScroll : 1;
    // Steps gained at the edge: the speed index is 8 less this, never faster
    // than the player's scroll rate allows.
    int32_t Inertia = 0;
};
