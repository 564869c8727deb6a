/*
 * Animates the sidebar's power display from two numbers of the player's house. Update notices a
 * changed output or drain, converts it to a target height with Power_Height and moves the current
 * heights through Step_Height; a movement sets PowerRedraw and marks the layer. Draw_Layer later
 * adds the bounce through Shown_Height and paints, so the stored heights never contain the bounce
 * offset. The overrides also call RadarClass, which keeps the layers below running even while the
 * sidebar is hidden.
 */
#include "display/power.h"

#include <algorithm>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/mix.h"
#include "model/saveload.h"
#include "shell/shapedraw.h"
#include "shell/startup.h"
#include "ui/scheme.h"
#include "terrain/theater.h"

PowerGadgetClass PowerGadget;
const void* PowerShapes = nullptr;
const void* PowerBarShapes = nullptr;

// Indexed by frames left, so it plays from the end: with direction 1 the offsets run +1, +2, +1,
// 0, -1, -2, -1, 0, +1, 0, -1, 0, an overshoot in the direction of travel that dies away.
const int8_t PowerBounceTable[POWER_BOUNCE_FRAMES + 1] = {0, -1, 0, 1, 0, -1, -2, -1, 0, 1, 2, 1, 0};

namespace {

// The help texts of the bar: power enough, and power short.
constexpr int TXT_POWER_OK = 332;
constexpr int TXT_POWER_LOW = 333;

// The bar's two columns of colour: power enough, short, and far short.
constexpr uint8_t BarColours[3][2] = {{4, 3}, {211, 214}, {230, 235}};

// A height as shown: at its target it bounces by the table.
int Shown_Height(int height, int target, int bounce, int direction)
{
    if (height == target && bounce >= 0 && bounce <= POWER_BOUNCE_FRAMES) {
        height += direction * PowerBounceTable[bounce];
    }
    // A bounce near either end would leave the range: 1 with an offset of -2 becomes 0, not -1.
    return std::clamp(height, 0, POWER_MAX_HEIGHT);
}

// One frame of a height gliding to its target, or of its bounce there;
// true when the height moved.
bool Step_Height(int32_t& height, int32_t target, int32_t& bounce, bool& redraw)
{
    // The countdown runs only at the target, so a full bounce waits while the height glides. The
    // step that brings it to 0 still asks for a redraw, which puts the height back at rest.
    if (bounce != 0 && height == target) {
        redraw = true;
        --bounce;
        return false;
    }
    if (height == target) return false;
    height += height < target ? 1 : -1;
    return true;
}

}  // namespace

PowerGadgetClass::PowerGadgetClass()
    : GadgetClass(480, 180, 15, 220,
                  MOUSE_LEFT_PRESS | MOUSE_LEFT_HELD | MOUSE_LEFT_RELEASE | MOUSE_LEFT_UP | MOUSE_RIGHT_PRESS, true)
{
}

bool PowerGadgetClass::Do_Action(uint32_t flags, int& key)
{
    if (!Map.Is_Sidebar_Shown()) return false;
    Map.Override_Mouse_Shape(0, false);
    int text = TXT_POWER_OK;
    if (PlayerPtr != nullptr && PlayerPtr->Power_Fraction() < FixedClass(1, 1) && PlayerPtr->PowerOutput > 0) {
        text = TXT_POWER_LOW;
    }
    int colour = DefaultTextScheme != nullptr ? DefaultTextScheme->TextColor : 14;
    Map.Help_Text(text, -1, -1, colour, false);
    GadgetClass::Do_Action(flags, key);
    return true;
}

int PowerClass::Power_Height(int value)
{
    if (value <= 0) return 0;
    int sum = 0;
    // The fifths shrink to nothing within a few dozen hundreds.
    for (int hundred = 0; hundred < value / 100; ++hundred) {
        // A value of 250 adds 108 / 5 = 21, then 87 / 5 = 17, and the remaining 50 gives 50 * 14 /
        // 100 = 7, 45 in all. Integer division ends the growth at 104, reached at 1700.
        int step = (POWER_MAX_HEIGHT - sum) / 5;
        if (step == 0) break;
        sum += step;
    }
    sum += ((value % 100) * ((POWER_MAX_HEIGHT - sum) / 5)) / 100;
    return std::clamp(sum, 0, POWER_MAX_HEIGHT);
}

void PowerClass::Init_Once()
{
    RadarClass::Init_Once();
    PowerGadget.X = 480;
    PowerGadget.Y = 180;
    PowerGadget.Width = 15;
    PowerGadget.Height = 220;
    PowerShapes = Find_Keyframe_Shape("POWER.SHP");
    PowerBarShapes = Find_Keyframe_Shape("POWERBAR.SHP");
}

void PowerClass::Clear_State()
{
    RadarClass::Clear_State();
    // -1 differs from any value of 0 or more, so the next Update with the sidebar shown works out
    // the targets afresh.
    RecordedDrain = -1;
    RecordedOutput = -1;
    DesiredDrainHeight = DesiredOutputHeight = 0;
    DrainHeight = OutputHeight = 0;
    DrainBounce = OutputBounce = 0;
    OutputDirection = DrainDirection = 0;
}

void PowerClass::Update(int& key, int x, int y)
{
    if (Is_Sidebar_Shown() && PlayerPtr != nullptr) {
        auto follow = [](int value, int32_t& recorded, int32_t& desired, int32_t height, int32_t& bounce,
                         int16_t& direction) {
            if (value == recorded) return;
            desired = Power_Height(value);
            recorded = value;
            bounce = POWER_BOUNCE_FRAMES;
            // The direction comes from the height now on screen, not from the old target, so a
            // change in mid-glide can turn the bar round.
            if (desired < height) {
                direction = -1;
            } else if (desired > height) {
                direction = 1;
            } else {
                // Different values can share a height, such as 1700 and 1800 at 104; with nothing
                // to travel there is no bounce.
                bounce = 0;
            }
        };
        follow(PlayerPtr->PowerOutput, RecordedOutput, DesiredOutputHeight, OutputHeight, OutputBounce,
               OutputDirection);
        follow(PlayerPtr->PowerDrain, RecordedDrain, DesiredDrainHeight, DrainHeight, DrainBounce, DrainDirection);

        bool redraw = false;
        bool moved = Step_Height(DrainHeight, DesiredDrainHeight, DrainBounce, redraw);
        // |= calls Step_Height even when the drain has moved; a short-circuiting || would hold the
        // output still until the drain arrived.
        moved |= Step_Height(OutputHeight, DesiredOutputHeight, OutputBounce, redraw);
        if (redraw || moved) {
            PowerRedraw = 1;
            Mark_For_Redraw(false);
        }
    }
    RadarClass::Update(key, x, y);
}

void PowerClass::Draw_Layer(bool complete)
{
    // While the sidebar is hidden PowerRedraw stays set, so the request waits until the bar can be
    // drawn.
    if ((complete || PowerRedraw) && Is_Sidebar_Shown() && DrawPage != nullptr) {
        ViewPortClass* page = DrawPage;
        bool locked = page->Lock();
        PowerRedraw = 0;
        Draw_Shape_Frame(PowerBarShapes, 0, 480, 176, 0, 0);
        Draw_Shape_Frame(PowerBarShapes, 1, 480, 288, 0, 0);

        int output = Shown_Height(OutputHeight, DesiredOutputHeight, OutputBounce, OutputDirection);
        int drain = Shown_Height(DrainHeight, DesiredDrainHeight, DrainBounce, DrainDirection);
        if (output != 0) {
            int level = 0;
            if (PlayerPtr != nullptr) {
                if (PlayerPtr->PowerOutput < PlayerPtr->PowerDrain) level = 1;
                // With an output of 100, a drain of 101 to 200 gives level 1 and 201 gives level
                // 2.
                if (PlayerPtr->PowerOutput * 2 < PlayerPtr->PowerDrain) level = 2;
            }
            int top = POWER_BAR_BOTTOM - Height_Pixels(output);
            Fill_Rect(*page, 490, top, 491, POWER_BAR_BOTTOM, BarColours[level][0]);
            Fill_Rect(*page, 492, top, 493, POWER_BAR_BOTTOM, BarColours[level][1]);
            // Drawn after the fills, so that the marker lies over the bar.
            Draw_Shape_Frame(PowerShapes, 0, 482, POWER_BAR_BOTTOM - Height_Pixels(drain) + 2, 0, 0);
        } else {
            // Without output the marker stands by its plain height.
            Draw_Shape_Frame(PowerShapes, 0, 482, 398 - drain + 2, 0, 0);
        }
        if (locked) page->Unlock();
    }
    RadarClass::Draw_Layer(complete);
}

void PowerClass::Refresh_Cells(CELL cell, const int16_t* list)
{
    if (list != nullptr && *list == 32766) {
        PowerRedraw = 1;
        Mark_For_Redraw(false);
    }
    RadarClass::Refresh_Cells(cell, list);
}

// The order and widths are the record's layout: 4 bytes of bits, eight fields of 4 and two of 2
// make 40. The bounce limits match the last index of PowerBounceTable.
void PowerClass::Walk(RecordWalker& w)
{
    w.Bits("PowerBits", [&] { return uint32_t(PowerRedraw) | uint32_t(PowerUnusedBit) << 1; },
           [&](uint32_t v) {
               PowerRedraw = v & 1;
               PowerUnusedBit = (v >> 1) & 1;
           },
           4);
    w.Int("RecordedDrain", RecordedDrain, 4);
    w.Int("RecordedOutput", RecordedOutput, 4);
    w.Int("DesiredDrainHeight", DesiredDrainHeight, 4, 0, POWER_MAX_HEIGHT);
    w.Int("DesiredOutputHeight", DesiredOutputHeight, 4, 0, POWER_MAX_HEIGHT);
    w.Int("DrainHeight", DrainHeight, 4, 0, POWER_MAX_HEIGHT);
    w.Int("OutputHeight", OutputHeight, 4, 0, POWER_MAX_HEIGHT);
    w.Int("DrainBounce", DrainBounce, 4, 0, POWER_BOUNCE_FRAMES);
    w.Int("OutputBounce", OutputBounce, 4, 0, POWER_BOUNCE_FRAMES);
    w.Int("OutputDirection", OutputDirection, 2, -1, 1);
    w.Int("DrainDirection", DrainDirection, 2, -1, 1);
}
