/*
 * Draws the strip of tabs along the top of the screen and keeps its credit figure and mission
 * clock moving. Each update takes clicks on the strip, lets the credit counter step towards the
 * player's money, then passes control to the sidebar and the layers below. The counter only raises
 * flags and asks the map for a redraw; the drawing pass later reads those flags, plays the tick,
 * prints the figures and clears them. That pass also speaks the time announcements, so they depend
 * on the strip being drawn.
 */
#include "display/tab.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/mix.h"
#include "model/savetimer.h"
#include "model/saveload.h"
#include "shell/event.h"
#include "shell/format.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/scheme.h"
#include "terrain/theater.h"

const void* TabShapes = nullptr;

namespace {

constexpr int TXT_TIME_HOURS = 2;
constexpr int TXT_TIME_MINUTES = 3;
constexpr int TXT_CREDITS_TAB = 141;
constexpr int TXT_OPTIONS_TAB = 142;
constexpr int TAB_HEIGHT = 16;
constexpr TextPrintStyle TAB_STYLE = 0x4108;
constexpr TextPrintStyle TAB_CREDITS_STYLE = 0x2118;

// The frames left that are announced, and their speech.
struct TimeCall {
    int Frames;
    const char* Speech;
};
// At 15 frames a second a minute is 900 frames, so 36000 is 40 minutes.
constexpr TimeCall TimeCalls[] = {
    {36000, "40MINR"}, {27000, "30MINR"}, {18000, "20MINR"}, {9000, "10MINR"}, {4500, "5MINR"},
    {3600, "4MINR"},   {2700, "3MINR"},   {1800, "2MINR"},   {900, "1MINR"},
};

// The tabs' colour schemes: white letters, and yellow ones for the credits
// tab's title while the sidebar is hidden. The gradient fonts draw their
// bodies in colours 4..15.
const ColorScheme* Make_Tab_Scheme(ColorScheme& scheme, uint8_t colour)
{
    // Copied afresh on each call, so the tabs follow a changed grey scheme. Each caller passes its
    // own static, which keeps the returned pointer valid and the two colours apart.
    scheme = ColorSchemes[SCHEME_GREY];
    for (int k = 4; k < 16; ++k) scheme.FontColors[k] = colour;
    scheme.TextColor = scheme.BrightColor = scheme.BrightTextColor = colour;
    return &scheme;
}
const ColorScheme* Tab_Scheme()
{
    static ColorScheme scheme;
    return Make_Tab_Scheme(scheme, 15);
}
const ColorScheme* Second_Tab_Scheme()
{
    static ColorScheme scheme;
    return Make_Tab_Scheme(scheme, 5);
}

int Page_Width() { return VisiblePage.Get_Width() > 0 ? VisiblePage.Get_Width() : 640; }

bool Timer_Running() { return CurrentScenario.MissionTimer.Is_Active(); }

// Frames the rule "TimerWarning" gives in minutes.
int Warning_Frames() { return int((uint32_t(Rules.TimerWarning.Raw()) * 900u + 128u) >> 8); }

void Draw_Timer_Tab()
{
    Draw_Shape_Frame(TabShapes, 6, 480, 0, 0, 0);
    if (!Timer_Running()) return;
    int left = int(CurrentScenario.MissionTimer.Value());
    // The warning frame also shows for a few ticks after an announcement, however much time is
    // left. A TimerWarning raw value of 256 is one minute: (256 * 900 + 128) >> 8 = 900 frames.
    bool warn = left < Warning_Frames() || !Map.TimerFlashTimer.Expired();
    Draw_Shape_Frame(TabShapes, warn ? 4 : 2, 320, 0, 0, 0);
}

}  // namespace

// Only an exact frame count matches: 4500 finds "5MINR", 4501 gives VOX_NONE. A name absent from
// SpeechNames gives VOX_NONE too.
int Mission_Time_Speech(int frames)
{
    for (const TimeCall& call : TimeCalls) {
        if (call.Frames == frames) {
            for (int speech = 0; speech < VOX_COUNT; ++speech) {
                if (std::strcmp(SpeechNames[speech], call.Speech) == 0) return speech;
            }
        }
    }
    return VOX_NONE;
}

void Format_Mission_Time(int frames, char* buffer, int size)
{
    // Part seconds are dropped below: 58000 frames become 1 hour, 4 minutes, 26 seconds.
    if (frames < 0) frames = 0;
    if (frames >= 54000) {
        Format_Text_Into(buffer, size, Text_Of_Number(TXT_TIME_HOURS), frames / 54000, (frames / 900) % 60,
                         (frames / 15) % 60);
    } else {
        Format_Text_Into(buffer, size, Text_Of_Number(TXT_TIME_MINUTES), (frames / 900) % 60, (frames / 15) % 60);
    }
}

void CreditCounterClass::AI(bool forced)
{
    Credits = PlayerPtr != nullptr ? std::max(0, PlayerPtr->Available_Money()) : 0;
    // The clock's text changes even when the money does not, so this must come before the early
    // return for equal credits.
    if (Timer_Running() || CurrentScenario.MissionTimer.Value() != 0) {
        CounterRedraw = 1;
        Map.Mark_For_Redraw(false);
    }
    if (Current == Credits) return;
    if (forced) {
        Current = Credits;
        IsAudible = 0;
    } else {
        if (Countdown != 0) --Countdown;
        if (Countdown != 0) return;
        // A rising figure steps on every call, a falling one on every third.
        Countdown = Credits > Current ? 1 : 3;
        int gap = Credits - Current;
        // A sixteenth of the gap, so the count slows as it closes in: 1600 gives 100, 5000 is held
        // to 143, 8 is raised to 1. The minimum of 1 makes it arrive, and the step never exceeds
        // the gap.
        int step = std::clamp(std::abs(gap) / 16, 1, 143);
        Current += gap > 0 ? step : -step;
        IsAudible = 1;
        IsRising = gap > 0;
    }
    CounterRedraw = 1;
    Map.Mark_For_Redraw(false);
}

void CreditCounterClass::Graphic_Logic(bool forced)
{
    if (!forced && !CounterRedraw) return;
    if (IsAudible) Play_Sound_Effect(Sound_Effect_By_Name(IsRising ? "CASHUP1" : "CASHDN1"), FixedClass(1, 10));
    // The tab's shapes go down first, since the credits and time are printed over them.
    Draw_Timer_Tab();
    Print_Text("%d", Page_Width() - 80, 0, Tab_Scheme(), 0, TAB_STYLE, int(Current));
    if (Timer_Running()) {
        int left = int(CurrentScenario.MissionTimer.Value());
        int speech = Mission_Time_Speech(left);
        if (speech == VOX_NONE) {
            // Forgetting the last value between calls lets the same mark be spoken again if the
            // timer is set back. While the value stands still, repeated draws speak it once.
            LastAnnounced = -1;
        } else if (left != LastAnnounced) {
            LastAnnounced = left;
            Speak(speech);
            Map.TimerFlashTimer = 3u;
        }
        char text[64];
        Format_Mission_Time(left, text, sizeof text);
        Print_Text_Style(text, 400, 0, Tab_Scheme(), 0, TAB_STYLE);
    } else {
        LastAnnounced = -1;
    }
    CounterRedraw = 0;
    IsAudible = 0;
}

// The order and widths here are the saved layout. LastAnnounced is not part of it, and Countdown's
// range of 0 to 3 covers what AI sets.
void CreditCounterClass::Walk(RecordWalker& w)
{
    w.Int("Credits", Credits, 4);
    w.Int("Current", Current, 4);
    w.Bits("CounterBits",
           [&] { return uint32_t(CounterRedraw) | uint32_t(IsRising) << 1 | uint32_t(IsAudible) << 2; },
           [&](uint32_t v) {
               CounterRedraw = v & 1;
               IsRising = (v >> 1) & 1;
               IsAudible = (v >> 2) & 1;
           },
           4);
    w.Int("Countdown", Countdown, 4, 0, 3);
}

void TabClass::Init_Once()
{
    SidebarClass::Init_Once();
    TabShapes = Find_Keyframe_Shape("TABS.SHP");
}

void TabClass::Update(int& key, int x, int y)
{
    if (y > 0 && y < TAB_HEIGHT && x > 0 && x < Page_Width() - 1) {
        if (key == KEY_LEFT_PRESS && x < 160) {
            Queue_Options_Event();
            // The click is used up here, so the sidebar and the layers under it get no key.
            key = 0;
        }
        Override_Mouse_Shape(0, false);
    }
    CreditCounter.AI(false);
    SidebarClass::Update(key, x, y);
}

void TabClass::Forget_Shapes()
{
    TabShapes = PowerShapes = PowerBarShapes = ClockShapes = StripShapes = nullptr;
    for (const void*& icon : SpecialIcons) icon = nullptr;
    for (const void*& piece : SidePieces) piece = nullptr;
    // The buttons hold shape pointers of their own, so clearing the globals alone would leave
    // these dangling.
    for (ShapeButtonClass* button : {&RepairButton, &SellButton, &MapButton, &Column[0].UpButton,
                                     &Column[0].DownButton, &Column[1].UpButton, &Column[1].DownButton}) {
        button->Set_Shape(nullptr);
    }
    TransIcons = ShadowShapes = FlagShapes = nullptr;
    Forget_Radar_Shapes();
}

void TabClass::Draw_Layer(bool complete)
{
    // The lower layers draw first so that the tabs end up on top of them.
    SidebarClass::Draw_Layer(complete);
    if (EditorMode || DrawPage == nullptr) return;
    ViewPortClass* page = DrawPage;
    bool locked = page->Lock();
    const int width = Page_Width();
    if (complete || TabRedraw) {
        Fill_Rect(*page, 0, 0, width - 1, TAB_HEIGHT - 1, 12);
        Draw_Shape_Frame(TabShapes, 0, 0, 0, 0, 0);
        Draw_Timer_Tab();
        Fill_Rect(*page, 0, 14, width - 1, 14, 12);
        Print_Text_Number(TXT_OPTIONS_TAB, 80, 0, Tab_Scheme(), 0, TAB_STYLE);
        if (!SidebarShown) {
            Draw_Shape_Frame(TabShapes, 0, width - 160, 0, 0, 0);
            Print_Text_Number(TXT_CREDITS_TAB, width - 80, 0, Second_Tab_Scheme(), 0, TAB_CREDITS_STYLE);
        }
    }
    // The fill above wipes the figures, so the counter is forced under the same condition.
    // TabRedraw may therefore be cleared only after this call.
    CreditCounter.Graphic_Logic(complete || TabRedraw);
    TabRedraw = 0;
    // Undoes only a lock this call obtained.
    if (locked) page->Unlock();
}

void TabClass::Draw_Pressed_Tab(bool right)
{
    if (DrawPage == nullptr) return;
    ViewPortClass* page = DrawPage;
    bool locked = page->Lock();
    Draw_Shape_Frame(TabShapes, 1, right ? 480 : 0, 0, 0, 0);
    // A copy, because the scheme returned is shared with the normal tab text.
    ColorScheme pressed = *Tab_Scheme();
    pressed.TextColor = 134;
    Print_Text_Number(TXT_OPTIONS_TAB, 80, 0, &pressed, 0, TAB_STYLE);
    if (locked) page->Unlock();
}

// The counter's fields come first, then the flash timer, then the redraw flag as bit 0 of a
// four-byte field; loading must meet them in this order.
void TabClass::Walk(RecordWalker& w)
{
    CreditCounter.Walk(w);
    Walk_Countdown(w, "TimerFlashTimer", TimerFlashTimer);
    w.Bits("TabBits", [&] { return uint32_t(TabRedraw); }, [&](uint32_t v) { TabRedraw = v & 1; }, 4);
}
