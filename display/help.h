// The layer of the screen chain for the pop-up help text: a one-line text in
// a framed box, with a second framed line for a cost, shown once the mouse
// has rested where it was asked for (at once for the sidebar's icons) and
// gone when the mouse moves on, the view scrolls or another text is asked
// for. The cells the box covered are drawn again when it goes.
#pragma once

#include <cstdint>

#include "display/tab.h"
#include "library/timer.h"

// The cells under the box, as offsets from the view's top-left cell in the
// form Refresh_Cells takes: at most 30, ended by REFRESH_EOL.
constexpr int HELP_OVERLAP_MAX = 30;
extern int16_t HelpOverlap[HELP_OVERLAP_MAX + 2];

class HelpClass : public TabClass {
public:
    HelpClass();

    void Draw_Layer(bool complete) override;
    void Update(int& key, int x, int y) override;
    // Asks for a text at a place (-1, -1: where the mouse is), shown after
    // a second of rest or, quick, on the next frame; text 0 removes it. The
    // text already asked for changes nothing. The colour is the box's own.
    void Help_Text(int text, int x = -1, int y = -1, int color = 14, bool quick = false) override;
    // The cost shown under the text asked for last.
    void Set_Cost(int cost) { Cost = cost; }
    // A real scroll removes the text first.
    bool Scroll_Map(int facing, int& distance, bool really) override;
    // A move of the view removes the text first.
    void Set_Tactical_Position(COORDINATE coord) override;

    // The layer's 57 bytes of the saved map record.
    void Walk(RecordWalker& w);

    int32_t Spare[3] = {0, 0, 0};
    // The caller gave the position (else the box follows the mouse).
    uint32_t HelpPositioned : 1;
    int32_t Cost = 0;
    int32_t HelpX = 0;
    int32_t HelpY = 0;
    int32_t DrawX = 0;
    int32_t DrawY = 0;
    int32_t HelpWidth = 0;
    int32_t HelpText = 0;
    int32_t HelpColor = 14;
    CountdownClass<SystemTickSource> HelpDelay;

private:
    // Measures the text and places its box.
    void Set_Text(int text);
};
