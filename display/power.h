// The layer of the screen chain for the power bar at the left edge of the
// sidebar: the player's power output as a bar and the drain as a marker,
// each gliding a unit a frame to its new height and bouncing a little when
// it arrives; yellow while the drain exceeds the output, red past twice the
// output. A gadget over the bar tells the power state as a help text.
#pragma once

#include <cstdint>

#include "display/radar.h"
#include "ui/gadget.h"

// The gadget over the bar; the sidebar puts it into the screen's list.
class PowerGadgetClass : public GadgetClass {
public:
    PowerGadgetClass();
    bool Do_Action(uint32_t flags, int& key) override;
};
extern PowerGadgetClass PowerGadget;

// The drain marker ("POWER.SHP") and the bar's frame ("POWERBAR.SHP", two
// frames), null until Init_Once finds them.
extern const void* PowerShapes;
extern const void* PowerBarShapes;

// Offsets added to a height that has reached its target, by the bounce
// frames left.
constexpr int POWER_BOUNCE_FRAMES = 12;
extern const int8_t PowerBounceTable[POWER_BOUNCE_FRAMES + 1];
// The bar's top height and the screen row its foot stands on.
constexpr int POWER_MAX_HEIGHT = 108;
constexpr int POWER_BAR_BOTTOM = 351;

class PowerClass : public RadarClass {
public:
    PowerClass() : PowerRedraw(0), PowerUnusedBit(0) {}

    void Init_Once() override;
    void Clear_State() override;
    // While the sidebar shows: the bar follows the player's output and
    // drain. Then the layer below.
    void Update(int& key, int x, int y) override;
    // The bar (when it is to be drawn and the sidebar shows), then the
    // layer below: the bar is drawn before the radar.
    void Draw_Layer(bool complete) override;
    // A list starting with 32766 asks for the bar too.
    void Refresh_Cells(CELL cell, const int16_t* list) override;

    // The bar height of a power value: each full hundred fills a fifth of
    // what is still free, the rest below a hundred its share of the next
    // fifth; 0..108.
    static int Power_Height(int value);
    // The pixels a height covers upwards from the bar's foot.
    static int Height_Pixels(int height) { return height * 153 / 107; }

    // The layer's 40 bytes of the saved map record. Heights outside 0..108,
    // bounces outside the table and directions other than -1, 0, 1 refuse
    // the record.
    void Walk(RecordWalker& w);

    uint32_t PowerRedraw : 1;
    uint32_t PowerUnusedBit : 1;
    int32_t RecordedDrain = -1;
    int32_t RecordedOutput = -1;
    int32_t DesiredDrainHeight = 0;
    int32_t DesiredOutputHeight = 0;
    int32_t DrainHeight = 0;
    int32_t OutputHeight = 0;
    int32_t DrainBounce = 0;
    int32_t OutputBounce = 0;
    int16_t OutputDirection = 0;
    int16_t DrainDirection = 0;
};
