#include "display/help.h"

#include <algorithm>
#include <cstdio>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "model/coord.h"
#include "model/saveload.h"
#include "model/savetimer.h"
#include "ui/dialog.h"
#include "platform/window.h"

int16_t HelpOverlap[HELP_OVERLAP_MAX + 2] = {REFRESH_EOL};

namespace {

// The help font: print style 0x17.
constexpr TextPrintStyle HELP_STYLE = STYLE_FONT_HELP | STYLE_NO_SHADOW;
constexpr int HELP_BACKGROUND = 12;
constexpr int HELP_COLOUR = 80;
constexpr uint32_t HELP_DELAY = 60;
// The box's text has no list of the cells under it (too wide for one):
// taking it away redraws the whole view.
bool OverlapWhole = false;
// The text whose box Set_Text last placed.
int BoxText = 0;

int Lepton_To_Pixels(int lepton) { return (lepton * 24 + 128) / 256; }

void Select_Help_Font() { Print_Text_Style(nullptr, 0, 0, nullptr, 0, HELP_STYLE); }

}  // namespace

HelpClass::HelpClass() : HelpPositioned(0), HelpDelay(0) {}

void HelpClass::Help_Text(int text, int x, int y, int, bool quick)
{
    if (text == HelpText) return;
    if (HelpText != 0) {
        // The cells under the box that was shown or about to be.
        if (OverlapWhole) {
            IsDisplayRedraw = 1;
            Mark_For_Redraw(true);
        } else {
            Refresh_Cells(Cell_Of_Coord(TacticalCoord), HelpOverlap);
        }
    }
    HelpPositioned = !(x == -1 && y == -1);
    HelpX = x == -1 ? Mouse_X() : x;
    HelpY = y == -1 ? Mouse_Y() : y;
    HelpDelay = quick ? 1u : HELP_DELAY;
    HelpColor = HELP_COLOUR;
    Cost = 0;
    HelpText = text;
}

void HelpClass::Set_Text(int text)
{
    if (text == 0) return;
    HelpText = text;
    BoxText = text;
    Select_Help_Font();
    const char* string = Text_Of_Number(text);
    HelpWidth = Font_Text_Width(string != nullptr ? string : "");
    if (HelpPositioned) {
        // The text ends at the place given.
        DrawX = HelpX - HelpWidth;
        DrawY = HelpY;
    } else {
        // Beside the mouse, kept inside the tactical view.
        int left = TacPixelX;
        int top = TacPixelY;
        int right = left + Lepton_To_Pixels(TacLeptonWidth) - 3;
        int bottom = top + Lepton_To_Pixels(TacLeptonHeight) - 1;
        DrawX = HelpX + 10;
        DrawY = HelpY;
        if (DrawX + HelpWidth > right) DrawX -= DrawX + HelpWidth - right;
        if (DrawY + 10 > bottom) DrawY -= DrawY + 10 - bottom;
        DrawX = std::max(DrawX, left + 1);
        DrawY = std::max(DrawY, top + 1);
    }
    const int16_t* list = Text_Overlap_List(string != nullptr ? string : "", DrawX - 1, DrawY);
    OverlapWhole = list == nullptr;
    HelpOverlap[0] = REFRESH_EOL;
    if (list != nullptr) {
        int n = 0;
        while (n < HELP_OVERLAP_MAX + 1 && list[n] != REFRESH_EOL) {
            HelpOverlap[n] = list[n];
            n++;
        }
        HelpOverlap[n] = REFRESH_EOL;
    }
}

void HelpClass::Update(int& key, int x, int y)
{
    // A text asked for at a place of the map (the name of what is under the
    // mouse) stays while the map's hover asks for nothing else; once the
    // mouse has left the map (for the tab row, the strip beside the sidebar
    // or the sidebar) nothing there would ever ask, and the box would stay.
    auto in_view = [this](int px, int py) {
        return px >= TacPixelX && px < TacPixelX + Lepton_To_Pixels(TacLeptonWidth) && py >= TacPixelY &&
               py < TacPixelY + Lepton_To_Pixels(TacLeptonHeight);
    };
    if (HelpText != 0 && HelpPositioned && in_view(HelpX, HelpY) && !in_view(x, y)) Help_Text(0);
    // Nor when it has left the window: its last place there asks on.
    if (HelpText != 0 && !platform::Pointer_In_Window()) Help_Text(0);
    bool at_request = x == HelpX && y == HelpY;
    if (HelpDelay.Expired() && !HelpPositioned && !at_request) Help_Text(0);
    if (!HelpDelay.Expired() && HelpText != 0) {
        if (HelpPositioned || at_request) {
            Set_Text(HelpText);
        } else {
            // The mouse moved while the text waited: the wait starts over
            // without it.
            HelpX = x;
            HelpY = y;
            HelpDelay = HELP_DELAY;
            HelpText = 0;
        }
    }
    TabClass::Update(key, x, y);
}

void HelpClass::Draw_Layer(bool complete)
{
    TabClass::Draw_Layer(complete);
    if (HelpText == 0 || !HelpDelay.Expired() || DrawPage == nullptr) return;
    if (BoxText != HelpText) Set_Text(HelpText);
    ViewPortClass& page = *DrawPage;
    bool locked = page.Lock();
    Print_Text_Number_In_Color(HelpText, DrawX, DrawY, HelpColor, HELP_BACKGROUND, HELP_STYLE);
    int f = CurrentFontHeight;
    Draw_Rect(page, DrawX - 1, DrawY - 1, DrawX + HelpWidth + 1, DrawY + f, HelpColor);
    if (Cost != 0) {
        char cost[24];
        std::snprintf(cost, sizeof cost, "$%d", int(Cost));
        int w = Font_Text_Width(cost);
        Print_Text_In_Color(cost, DrawX, DrawY + f, HelpColor, HELP_BACKGROUND, HELP_STYLE);
        Draw_Rect(page, DrawX - 1, DrawY + f, DrawX + w + 1, DrawY + 2 * f - 1, HelpColor);
        int m = std::min(w + 1, int(HelpWidth));
        Draw_Line(page, DrawX, DrawY + f, DrawX + m - 1, DrawY + f, HELP_BACKGROUND);
    }
    if (locked) page.Unlock();
}

bool HelpClass::Scroll_Map(int facing, int& distance, bool really)
{
    if (really) Help_Text(0, -1, -1, 14, false);
    return TabClass::Scroll_Map(facing, distance, really);
}

void HelpClass::Set_Tactical_Position(COORDINATE coord)
{
    if (coord != TacticalCoord) Help_Text(0);
    TabClass::Set_Tactical_Position(coord);
}

// The record: three spare words, the bits, eight words and the delay's
// nine bytes, bytes 2914 to 2970 of the map's image; the scroll layer's
// eight follow up to byte 2978.
static_assert(3 * 4 + 4 + 8 * 4 + 9 == 57);
static_assert(2914 + 57 + 8 == 2979);

void HelpClass::Walk(RecordWalker& w)
{
    for (int32_t& spare : Spare) w.Int("HelpSpare", spare, 4);
    w.Bits("HelpBits", [&] { return uint32_t(HelpPositioned); }, [&](uint32_t v) { HelpPositioned = v & 1; }, 4);
    w.Int("Cost", Cost, 4);
    w.Int("HelpX", HelpX, 4);
    w.Int("HelpY", HelpY, 4);
    w.Int("DrawX", DrawX, 4);
    w.Int("DrawY", DrawY, 4);
    w.Int("HelpWidth", HelpWidth, 4);
    w.Int("HelpText", HelpText, 4);
    w.Int("HelpColor", HelpColor, 4, 0, 255);
    Walk_Countdown(w, "HelpDelay", HelpDelay);
    // The box is placed again before it is next drawn.
    if (w.Is_Reading()) BoxText = 0;
}
