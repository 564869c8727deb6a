/*
 * Plays the score screen: it works out ratings and a total, shows them as a chain of timed
 * animations and updates the hall of fame on disk. Show_Score_Screen runs the sections in order
 * and queues elements in a fixed list of slots; they move while Score_Wait or the name entry loop
 * pumps them. Texts and shapes go to the visible view and to a work page, from which a lost
 * surface is repainted, while the hidden view holds the background used for erasing. A waiting key
 * stays queued and shortens the steps that follow until a flush takes it.
 */
#include "ui/score.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/mouse.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/fixed.h"
#include "library/font.h"
#include "library/interpol.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/pcx.h"
#include "library/pipe.h"
#include "library/sound.h"
#include "library/straw.h"
#include "model/logic.h"
#include "model/object.h"
#include "model/qvfile.h"
#include "model/saveload.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/format.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "ui/options.h"
#include "terrain/theater.h"
#include "shell/soundfx.h"

ScoreClass Score;

// A slot owns its element and null marks it free. An element that deletes itself must clear its
// slot first, or the next pass would call a dead object.
ScoreElementClass* ScoreElements[SCORE_ELEMENT_SLOTS] = {};
// Cleared at the start of a pass over the elements and raised by typewriters with text left, so 0
// after a pass means the typing has ended.
int32_t ScoreTypingActive = 0;
// Once set, it cuts the waits to a single pass; Show_Score_Screen clears it at both ends.
int32_t ScoreSkip = 0;
PixelBufferClass* ScoreWorkPage = nullptr;

const uint8_t ScoreGreen[16] = {112, 113, 124, 115, 125, 117, 126, 119, 127, 121, 122, 123, 124, 125, 124, 127};
const uint8_t ScoreAllied[16] = {192, 193, 193, 195, 194, 197, 195, 199, 196, 201, 202, 203, 204, 205, 192, 207};
const uint8_t ScoreSoviet[16] = {208, 209, 215, 211, 217, 213, 218, 215, 219, 217, 218, 219, 220, 221, 214, 223};
// The non-zero colours are palette entries 233 to 237, the five that Score_Wait_For_Input rotates,
// so the prompt shimmers without being redrawn.
const uint8_t ScorePrompt[16] = {0, 0, 236, 0, 235, 0, 234, 0, 233, 0, 0, 0, 0, 0, 237, 0};

namespace {

constexpr const char* HALL_OF_FAME_FILE = "HALLFAME.DAT";
// The entries lie back to back with no header, so the exact length is the first check made on
// reading.
constexpr int HALL_OF_FAME_SIZE = HALL_OF_FAME_ENTRIES * int(sizeof(HallOfFameEntry));

// Nothing moves the system ticks without a running system timer: a wait
// then ends at once rather than never.
bool Ticks_Run() { return TheSystemTimer != nullptr && TheSystemTimer->Is_Running(); }

int Sample_Volume(int volume) { return PlayerOptions.Normalize_Volume(volume); }

void Play(const void* sample, int volume) { Play_Sample(sample, 255, Sample_Volume(volume), 0); }

void Flush_Waiting_Keys()
{
    if (Peek_Key_Event() != 0) Flush_Key_Events();
}

// A copy between two views, both locked for it.
void Copy_Rect(ViewPortClass& from, ViewPortClass& to, int sx, int sy, int dx, int dy, int width, int height)
{
    Blit_View_To_View(from, to, sx, sy, dx, dy, width, height, false);
}

// The same rectangle onto the visible view and the work page.
void Copy_To_Screen(ViewPortClass& from, int sx, int sy, int dx, int dy, int width, int height)
{
    Copy_Rect(from, VisibleView, sx, sy, dx, dy, width, height);
    if (ScoreWorkPage != nullptr) Copy_Rect(from, *ScoreWorkPage, sx, sy, dx, dy, width, height);
}

void Print_On(ViewPortClass& view, const char* text, int x, int y, int foreground, int background)
{
    Print_View_Text(view, text, x, y, foreground, background);
}

// A frame of a shape at a pixel place of the visible view and the work
// page; the draw page stays as it was.
void Draw_Frame_On_Screen(const void* shapes, int frame, int x, int y)
{
    ViewPortClass* old = Set_Draw_Page(&VisibleView);
    Draw_Shape_Frame(shapes, frame, x, y, 0, 0x10);
    if (ScoreWorkPage != nullptr) {
        Set_Draw_Page(ScoreWorkPage);
        Draw_Shape_Frame(shapes, frame, x, y, 0, 0x10);
    }
    Set_Draw_Page(old);
}

}  // namespace

// ---------------------------------------------------------------------------
// The record.

ScoreClass::ScoreClass()
    : SpareCount(0), UnitsLost{}, BuildingsLost{}, SpareTotals{}, GameTime(0), RunStopwatch(), SpareWord(0)
{
    RunStopwatch.Start();
}

void ScoreClass::Init()
{
    SpareCount = 0;
    for (int i = 0; i < SCORE_GROUPS; ++i) UnitsLost[i] = BuildingsLost[i] = SpareTotals[i] = 0;
    GameTime = 0;
    RunStopwatch.Accumulated = 0;
    RunStopwatch.Started = -1;
    RunStopwatch.Start();
    SpareWord = 0;
}

// Serves saving and loading alike: the walker writes the value it is handed or replaces it. The
// order and widths of these calls are therefore the save format, and moving or widening a field
// makes existing records misread.
void ScoreClass::Walk(RecordWalker& w)
{
    // The record is packed: its fields are copied, never bound.
    int32_t spare_count = SpareCount;
    w.Int("SpareCount", spare_count, 4);
    for (int i = 0; i < SCORE_GROUPS; ++i) {
        int32_t lost = UnitsLost[i];
        w.Int("UnitsLost", lost, 4, 0, INT32_MAX);
        if (w.Is_Reading()) UnitsLost[i] = lost;
    }
    for (int i = 0; i < SCORE_GROUPS; ++i) {
        int32_t lost = BuildingsLost[i];
        w.Int("BuildingsLost", lost, 4, 0, INT32_MAX);
        if (w.Is_Reading()) BuildingsLost[i] = lost;
    }
    for (int i = 0; i < SCORE_GROUPS; ++i) {
        int32_t total = SpareTotals[i];
        w.Int("SpareTotals", total, 4);
        if (w.Is_Reading()) SpareTotals[i] = total;
    }
    if (w.Is_Reading()) SpareCount = spare_count;
    uint32_t time = GameTime;
    w.Int("GameTime", time, 4);
    uint8_t source = 0;
    int32_t started = RunStopwatch.Started;
    uint32_t accumulated = RunStopwatch.Accumulated;
    w.Int("(source)", source, 1);
    w.Int("RunStopwatch", started, 4);
    w.Int("(accumulated)", accumulated, 4);
    int32_t spare = SpareWord;
    w.Int("SpareWord", spare, 4);
    if (w.Is_Reading()) {
        GameTime = time;
        RunStopwatch.Started = started;
        RunStopwatch.Accumulated = accumulated;
        SpareWord = spare;
    }
}

bool ScoreClass::Save(PipeClass& pipe)
{
    // The record is built whole in memory before it goes to the pipe, so a failed walk writes
    // nothing, and a short write counts as failure.
    RecordWriter writer;
    Walk(writer);
    return writer.Ok() && pipe.Put(writer.Data().data(), writer.Size()) == writer.Size();
}

bool ScoreClass::Load(StrawClass& straw, std::string& error)
{
    uint8_t bytes[SCORE_RECORD_SIZE];
    if (straw.Get(bytes, SCORE_RECORD_SIZE) != SCORE_RECORD_SIZE) {
        error = "the score record is cut short";
        return false;
    }
    // Read into a copy first: a bad record leaves this one as it was.
    ScoreClass loaded(*this);
    RecordReader reader(bytes, SCORE_RECORD_SIZE);
    loaded.Walk(reader);
    if (!reader.Ok()) {
        error = "the score record: " + reader.Error_Text();
        return false;
    }
    *this = loaded;
    return true;
}

// ---------------------------------------------------------------------------
// The elements.

ScoreElementClass::ScoreElementClass(int x, int y, const void* data) : X(2 * x), Y(2 * y), Timer(0), Data(data) {}

ScoreElementClass::~ScoreElementClass() { Data = nullptr; }

void ScoreElementClass::Leave_List()
{
    for (ScoreElementClass*& slot : ScoreElements) {
        if (slot == this) slot = nullptr;
    }
}

ScoreLoopClass::ScoreLoopClass(int x, int y, const void* shapes, int frames, int delay)
    : ScoreElementClass(x, y, shapes), FrameCount(frames), FrameDelay(delay)
{
}

// Advances before it draws and wraps at the frame count: with 30 frames, 29 is followed by 0. It
// does not leave the list by itself, so its slot number stays valid until it is removed.
void ScoreLoopClass::Update()
{
    if (!Timer.Expired()) return;
    Timer = uint32_t(FrameDelay);
    if (++Frame >= FrameCount) Frame = 0;
    Draw_Frame_On_Screen(Data, Frame, X, Y);
}

ScoreTickerClass::ScoreTickerClass(int x, int y, const void* shapes, int frames, int delay)
    : ScoreLoopClass(x, y, shapes, frames, delay), ClickSample(Find_Sample("CLOCK1.AUD"))
{
}

void ScoreTickerClass::Update()
{
    // Tested before the base class restarts the timer, so the click falls on the same pass as the
    // change of frame.
    if (Timer.Expired()) Play(ClickSample, 50);
    ScoreLoopClass::Update();
}

ScoreTypewriterClass::ScoreTypewriterClass(int text_number, int x, int y, const uint8_t* colours)
    : ScoreElementClass(x, y, Text_String(text_number)), Colors(colours)
{
    if (Data == nullptr) Data = "";
}

ScoreTypewriterClass::ScoreTypewriterClass(const char* text, int x, int y, const uint8_t* colours)
    : ScoreElementClass(x, y, text != nullptr ? text : ""), Colors(colours)
{
}

// Shows a character highlighted, then settles it one timer step later. For "AB" the steps are:
// highlight A; settle A and highlight B; settle B. The next pass finds the terminator behind Index
// and deletes the element, so a caller must not touch the object after Update.
void ScoreTypewriterClass::Update()
{
    const char* text = static_cast<const char*>(Data);
    if (Index > 0 && text[Index - 1] == '\0') {
        Leave_List();
        delete this;
        return;
    }
    ScoreTypingActive = 1;
    if (!Timer.Expired()) return;
    Timer = 1u;
    int cx = X + 12 * Index;
    if (Index > 0) {
        // The character before settles: printed into the background, its
        // cell copied from there, so the highlight leaves no trace.
        char settled[2] = {text[Index - 1], '\0'};
        Set_Font_Colors(Colors, 0, 15);
        Print_On(HiddenView, settled, cx - 12, Y, 0, 0);
        // The copied area is 14 by 16 and starts two rows higher, because the highlight spreads a
        // pixel up, down and right of the character.
        Copy_To_Screen(HiddenView, cx - 12, Y - 2, cx - 12, Y - 2, 14, 16);
        if (ScoreWorkPage != nullptr) Print_On(*ScoreWorkPage, settled, cx - 12, Y, 0, 0);
    }
    if (text[Index] != '\0') {
        static const uint8_t bright[16] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
        char shown[2] = {text[Index], '\0'};
        Set_Font_Colors(bright, 0, 15);
        ViewPortClass* pages[2] = {&VisibleView, ScoreWorkPage};
        for (ViewPortClass* page : pages) {
            if (page == nullptr) continue;
            Print_On(*page, shown, cx, Y - 1, 0, 0);
            Print_On(*page, shown, cx, Y + 1, 0, 0);
            Print_On(*page, shown, cx + 1, Y, 0, 0);
        }
    }
    ++Index;
}

ScoreStampClass::ScoreStampClass(const char* text, int x, int y, const uint8_t* colours)
    : ScoreElementClass(x, y, text != nullptr ? text : ""), Colors(colours)
{
}

// Prints into the background too, so later copies from HiddenView keep the letter. It acts once
// and then deletes itself; its emptied slot is the sign that Enter_Hall_Name waits for.
void ScoreStampClass::Update()
{
    if (!Timer.Expired()) return;
    Timer = 1u;
    Set_Font_Colors(Colors, 0, 15);
    Leave_List();
    Print_On(HiddenView, static_cast<const char*>(Data), X, Y, 0, 0);
    Copy_To_Screen(HiddenView, X, Y, X, Y, 12, 12);
    delete this;
}

// Takes ownership in either case: with no free slot the element is deleted and -1 returned, so the
// caller's pointer may be dead. The lowest free slot is used, which can be one that a finished
// element has left.
int Add_Score_Element(ScoreElementClass* element)
{
    if (element == nullptr) return -1;
    for (int slot = 0; slot < SCORE_ELEMENT_SLOTS; ++slot) {
        if (ScoreElements[slot] == nullptr) {
            ScoreElements[slot] = element;
            return slot;
        }
    }
    delete element;
    return -1;
}

// Ignores the -1 of a failed add, and an empty slot does no harm. Meant for elements that stay
// until removed: the old slot of one that deleted itself may by now hold another.
void Remove_Score_Element(int slot)
{
    if (slot < 0 || slot >= SCORE_ELEMENT_SLOTS) return;
    delete ScoreElements[slot];
    ScoreElements[slot] = nullptr;
}

void Remove_Score_Elements()
{
    for (int slot = 0; slot < SCORE_ELEMENT_SLOTS; ++slot) Remove_Score_Element(slot);
}

void Update_Score_Elements()
{
    ScoreTypingActive = 0;
    // Without a work page (the map selection waits through here too) the
    // report is left to the screen that repaints itself.
    if (TheSurfaceList.SurfacesRestored != 0 && ScoreWorkPage != nullptr) {
        TheSurfaceList.SurfacesRestored = 0;
        Copy_Rect(*ScoreWorkPage, VisibleView, 0, 0, 0, 0, ScoreWorkPage->Get_Width(), ScoreWorkPage->Get_Height());
    }
    for (int slot = 0; slot < SCORE_ELEMENT_SLOTS; ++slot) {
        if (ScoreElements[slot] != nullptr) ScoreElements[slot]->Update();
    }
}

// Runs the animations for a number of system ticks. The test comes after the work, so a wait of 0,
// or one cut to 0 by ScoreSkip, still updates the elements once. Loops that wait for typing to end
// need that to make progress.
void Score_Wait(int ticks)
{
    if (ScoreSkip == 0 && Is_Key_Down(platform::VK_CONTROL) && Is_Key_Down(platform::VK_F1 + 1)) {
        ScoreSkip = 1;
        Flush_Waiting_Keys();
    }
    if (ScoreSkip != 0 || ticks < 0) ticks = 0;
    CountdownClass<SystemTickSource> wait(static_cast<uint32_t>(ticks));
    StreamLowImpact = 1;
    for (;;) {
        Background_Service();
        Update_Score_Elements();
        if (wait.Value() == 0 || !Ticks_Run()) break;
        platform::Sleep_Milliseconds(1);
    }
    StreamLowImpact = 0;
}

void Score_Wait_For_Input()
{
    Flush_Waiting_Keys();
    uint32_t last_sent = Serial_Time();
    for (int pass = 0;; ++pass) {
        // Keys from the first 20 passes are thrown away below, so a press meant for the animation
        // before does not close the screen.
        if (pass >= 20 && (Peek_Key_Event() != 0 || ScoreSkip != 0)) break;
        // The other machine of a serial game hears that this one looks at
        // the score.
        if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) Serial_Score_Keep_Alive(last_sent);
        Score_Wait(1);
        if (pass < 20) Flush_Waiting_Keys();
        // On every eighth pass the five entries move down one place: 233 takes the colour of 234,
        // and 237 gets the one 233 had.
        if ((pass + 1) % 8 == 0 && PlayerOptions.PaletteScroll) {
            RGBClass first = ScorePalette[233];
            for (int i = 233; i < 237; ++i) ScorePalette[i] = ScorePalette[i + 1];
            ScorePalette[237] = first;
            Set_Palette(ScorePalette);
        }
    }
    Flush_Waiting_Keys();
}

// ---------------------------------------------------------------------------
// The values.

int32_t Score_Rating1(int32_t survivors, int32_t losses)
{
    FixedClass f{unsigned(survivors), unsigned(survivors + losses)};
    // Turns the raw fraction, in 256ths, into a percentage; the 128 rounds to the nearest. A raw
    // 192 gives (19200 + 128) >> 8 = 75. Compute_Ratings passes at least 1 survivor, so the
    // divisor is not zero.
    return std::min<int32_t>((int32_t(f.Raw()) * 100 + 128) >> 8, 150);
}

int32_t Score_Rating2(int32_t kept, int32_t had)
{
    FixedClass f{unsigned(kept), unsigned(had)};
    return std::min<int32_t>((int32_t(f.Raw()) * 100 + 128) >> 8, 999);
}

int32_t Score_Total(int32_t points, int32_t rating1, int32_t rating2)
{
    // Worked in 64 bits so that large products do not overflow before the clamp. The shares are
    // divided separately and drop their fractions: 1000 points at 75 and 120 percent give 750 +
    // 1200 = 1950.
    int64_t total = int64_t(points) * rating1 / 100 + int64_t(points) * rating2 / 100;
    return int32_t(std::clamp<int64_t>(total, -9999, 99999));
}

namespace {

// The player's side: Soviet for a house of the USSR's type.
bool Player_Is_Soviet() { return PlayerPtr != nullptr && PlayerPtr->Class.ID == HOUSE_USSR; }

// The houses of the scenario that the score counts: 0 to 8.
constexpr int SCORED_HOUSES = 9;

// Adds to the record instead of setting it, so a second call for the same game would count the
// losses twice. USSR goes to the Soviet group, the other eight types to the Allied one.
void Count_Losses(ScoreClass& score)
{
    for (int type = 0; type < SCORED_HOUSES; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr) continue;
        int group = type == HOUSE_USSR ? SCORE_SOVIET : SCORE_ALLIED;
        score.UnitsLost[group] += house->UnitsLost;
        score.BuildingsLost[group] += house->BuildingsLost;
    }
}

ScoreRatings Compute_Ratings(const ScoreClass& score, bool soviet)
{
    ScoreRatings r;
    int32_t survivors = 0;
    const int side = soviet ? HOUSE_USSR : HOUSE_GREECE;
    for (int i = 0; i < Logic.Count(); ++i) {
        ObjectClass* object = Logic[i];
        if (object != nullptr && object->Owner() == side) ++survivors;
    }
    if (survivors == 0) survivors = 1;
    int group = soviet ? SCORE_SOVIET : SCORE_ALLIED;
    r.Rating1 = Score_Rating1(survivors, score.UnitsLost[group] + score.BuildingsLost[group]);
    if (PlayerPtr != nullptr) {
        // The 1 added on both sides avoids a zero divisor when no credits were given or harvested.
        // With 5000 given, none harvested and 5000 left, 5001 over 5001 makes 100 percent.
        r.Rating2 = Score_Rating2(PlayerPtr->HarvestAdjustment + PlayerPtr->Available_Money() + 1,
                                  PlayerPtr->TotalHarvested + PlayerPtr->Settings.InitialCredits + 1);
        for (int type = 0; type < SCORED_HOUSES; ++type) {
            HouseClass* house = HouseClass::Find_By_Type(type);
            if (house != nullptr && PlayerPtr->Is_Ally(type)) r.Points += house->PointTotal;
        }
    }
    r.Total = Score_Total(r.Points, r.Rating1, r.Rating2);
    return r;
}

}  // namespace

// The maximum lets callers count past the end unseen: 82 with a maximum of 75 prints 75. The place
// is in half-size units, doubled here to pixels.
void Print_Score_Number(const char* format, int value, int maximum, int x, int y)
{
    char text[32];
    Format_Text_Into(text, sizeof text, format, std::min(value, maximum));
    Print_On(VisibleView, text, 2 * x, 2 * y, 0, 12);
    if (ScoreWorkPage != nullptr) Print_On(*ScoreWorkPage, text, 2 * x, 2 * y, 0, 12);
}

// Keeps the hours to one digit: 125 minutes print as 2 and 5, and 600 or more are held at 599,
// which is 9 and 59. The place is in pixels, unlike Print_Score_Number's.
void Print_Score_Time(int minutes)
{
    std::string text;
    if (minutes < 60) {
        text = Format_Text(Text_String(283), minutes);
    } else {
        if (minutes / 60 > 9) minutes = 599;
        text = Format_Text(Text_String(282), minutes / 60, minutes % 60);
    }
    Print_On(VisibleView, text.c_str(), 550, 18, 0, 0);
    if (ScoreWorkPage != nullptr) Print_On(*ScoreWorkPage, text.c_str(), 550, 18, 0, 0);
}

// Grows a bar frame by frame with its number beside it. The scale is the longer bar's frame count,
// so a shorter bar's number lags until the exact value is printed at the end. x and y are pixels,
// number_y is in half-size units. With 0 frames the loop is skipped and frame 0 drawn.
void Draw_Bar(const void* shape, int frames, int value, int scale, int x, int y, int number_y)
{
    for (int i = 1; i <= frames; ++i) {
        if (i < frames) {
            Draw_Frame_On_Screen(shape, i, x, y);
        } else {
            Copy_To_Screen(HiddenView, 0, 0, x, y, 2 * frames + 6, 16);
        }
        Print_Score_Number("%d", value * i / scale, value, 297, number_y);
        // The key is looked at, not taken, so one press hurries the rest of this bar and the steps
        // after it until the next flush.
        if (Peek_Key_Event() == 0) {
            Play(Find_Sample("BEEPY6.AUD"), 60);
            Score_Wait(2);
        }
    }
    Draw_Frame_On_Screen(shape, frames, x, y);
    Print_Score_Number("%d", value, value, 297, number_y);
    if (Peek_Key_Event() == 0) Score_Wait(40);
}

void Draw_Casualty_Bars(const void* allied_shape, const void* soviet_shape, int allied, int soviet, int y)
{
    int most = std::max(allied, soviet);
    if (most == 0) most = 1;
    // The larger count gets the full 118 frames and the other its share: 40 and 10 give 118 and
    // 29. Below 20 a loss is worth 5 frames instead, so 19 makes a bar of 95.
    int la = int(int64_t(allied) * 118 / most);
    int ls = int(int64_t(soviet) * 118 / most);
    if (most < 20) {
        la = 5 * allied;
        ls = 5 * soviet;
    }
    int longest = std::max(la, ls);
    if (longest == 0) longest = 1;
    // The clearing strip: black with the end piece of the bar, drawn on the
    // background page's top left.
    Fill_View_Rect(HiddenView, 0, 0, 248, 18, 0);
    // The strip's 248 by 18 pixels cover the widest copy Draw_Bar makes, 2 * 118 + 6 = 242 by 16.
    // The draw page has to go back to the visible view afterwards, or later shapes would land in
    // the background.
    Set_Draw_Page(&HiddenView);
    Draw_Shape_Frame(soviet_shape, 119, 0, 0, 0, 0x10);
    Set_Draw_Page(&VisibleView);
    Set_Font_Colors(ScoreAllied, 0, 15);
    Draw_Bar(allied_shape, la, allied, longest, 348, 2 * y, y + 2);
    Set_Font_Colors(ScoreSoviet, 0, 15);
    Draw_Bar(soviet_shape, ls, soviet, longest, 348, 2 * y + 24, y + 14);
    if (Peek_Key_Event() == 0) Score_Wait(40);
}

void Count_Up_Money(bool soviet, const uint8_t* colours)
{
    const int heading_y = soviet ? 62 : 167;
    const int anim_y = soviet ? 58 : 173;
    const int number_x = soviet ? 236 : 228;
    const int number_y = soviet ? 74 : 177;
    Add_Score_Element(new ScoreTypewriterClass(281, 182, heading_y, colours));
    Score_Wait(15);
    int ticker = Add_Score_Element(
        new ScoreTickerClass(276, anim_y, Find_Keyframe_Shape(soviet ? "CREDSUHR.SHP" : "CREDSAHR.SHP"), 32, 2));
    int money = PlayerPtr != nullptr ? PlayerPtr->Available_Money() : 0;
    // Starting below zero still shows a sum of 0: the first step goes from -50 to -45, is raised
    // to 0 and printed, and the loop ends.
    int shown = -50;
    const int least = money / 100;
    do {
        int left = money - shown;
        int step = left > 100 ? 20 : 5;
        // Steps shrink towards the end. For 10000 the first pass has 10050 left, so the step is 20
        // + 30 + 250 = 300 and 250 is shown; near the end the hundredth, 100, is the least step.
        if (left > 500) step += 30;
        if (left > 1000) step += money / 40;
        step = std::max(step, least);
        shown += step;
        if (shown < 0) shown = 0;
        Set_Font_Colors(colours, 0, 15);
        Print_Score_Number("%d", shown, money, number_x, number_y);
        Score_Wait(2);
        if (Peek_Key_Event() != 0) {
            Print_Score_Number("%d", money, money, number_x, number_y);
            Flush_Waiting_Keys();
            break;
        }
    } while (shown < money);
    // The ticker loops without an end of its own, so it must be taken out here to stop its click.
    Remove_Score_Element(ticker);
}

namespace {

// The hall of fame's section of the score screen.
void Hall_Of_Fame_Section(int32_t score, bool soviet)
{
    HallOfFameEntry table[HALL_OF_FAME_ENTRIES];
    Read_Hall_Of_Fame(table);
    // The score is placed before the list is typed, so the player's row already appears, with an
    // empty name to be filled in.
    int place = Place_In_Hall_Of_Fame(table, score, ScenarioNumber, soviet);
    Set_Draw_Page(&VisibleView);
    // Each entry's numbers keep their text until the screen ends.
    static char numbers[HALL_OF_FAME_ENTRIES][2][16];
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) {
        const HallOfFameEntry& entry = table[i];
        const uint8_t* colours = entry.IsSoviet != 0 ? ScoreSoviet : ScoreAllied;
        int y = 120 + 8 * i;
        Add_Score_Element(new ScoreTypewriterClass(entry.Name, 11, y, colours));
        if (entry.TotalScore != 0) {
            std::snprintf(numbers[i][0], sizeof numbers[i][0], "%d", int(entry.TotalScore));
            Add_Score_Element(new ScoreTypewriterClass(numbers[i][0], 95, y, colours));
            if (entry.ScenarioNumber >= 20) {
                std::snprintf(numbers[i][1], sizeof numbers[i][1], "**");
            } else {
                std::snprintf(numbers[i][1], sizeof numbers[i][1], "%d", int(entry.ScenarioNumber));
            }
            Add_Score_Element(new ScoreTypewriterClass(numbers[i][1], 77, y, colours));
            Score_Wait(13);
        }
    }
    // The typewriters point straight into the table's names, so the typing must be over before
    // Enter_Hall_Name changes one and before the table goes out of scope.
    do {
        Score_Wait(1);
    } while (ScoreTypingActive != 0);
    Flush_Waiting_Keys();
    if (place < HALL_OF_FAME_ENTRIES) {
        Enter_Hall_Name(table[place].Name, 11, 120 + 8 * place, soviet ? ScoreSoviet : ScoreAllied);
        Write_Hall_Of_Fame(table);
    } else {
        Add_Score_Element(new ScoreTypewriterClass("CLICK TO CONTINUE", 149, 190, ScorePrompt));
        Score_Wait_For_Input();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The hall of fame.

bool Read_Hall_Of_Fame(HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES])
{
    std::memset(table, 0, sizeof table);
    QVFileClass file(HALL_OF_FAME_FILE);
    if (!file.Exists()) {
        // A first score: the file is made with seven empty entries.
        Write_Hall_Of_Fame(table);
        return false;
    }
    // Only a file of exactly seven records is taken: a short, long or
    // foreign file gives an empty list (written over by the next entry).
    uint8_t bytes[HALL_OF_FAME_SIZE];
    if (!file.Open(READ)) return false;
    bool whole = file.Size() == HALL_OF_FAME_SIZE && file.Read(bytes, HALL_OF_FAME_SIZE) == HALL_OF_FAME_SIZE;
    file.Close();
    if (!whole) return false;
    bool clean = true;
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) {
        const uint8_t* at = bytes + i * int(sizeof(HallOfFameEntry));
        HallOfFameEntry& entry = table[i];
        // A name ends at its NUL, at the field's end or at the first
        // character that is no printable one.
        int n = 0;
        for (; n < int(sizeof entry.Name) - 1 && at[n] >= 32 && at[n] <= 126; ++n) entry.Name[n] = char(at[n]);
        if (at[n] != 0) clean = false;
        // Joins four bytes, lowest first, whatever the machine's own byte order or alignment: 16,
        // 39, 0, 0 reads as 10000.
        auto word = [&](int offset) {
            return int32_t(uint32_t(at[offset]) | uint32_t(at[offset + 1]) << 8 | uint32_t(at[offset + 2]) << 16 |
                           uint32_t(at[offset + 3]) << 24);
        };
        entry.TotalScore = word(11);
        entry.ScenarioNumber = word(15);
        entry.IsSoviet = word(19) != 0 ? 1 : 0;
        // A score can only be placed above 0: a negative one is damage.
        if (entry.TotalScore < 0) {
            entry = HallOfFameEntry{};
            clean = false;
        }
    }
    return clean;
}

// Puts the fields at the offsets Read_Hall_Of_Fame expects: the name at 0, the numbers at 11, 15
// and 19. The two functions must change together. Returns true when the whole block was written.
bool Write_Hall_Of_Fame(const HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES])
{
    uint8_t bytes[HALL_OF_FAME_SIZE] = {};
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) {
        uint8_t* at = bytes + i * int(sizeof(HallOfFameEntry));
        const HallOfFameEntry& entry = table[i];
        // The bytes after the name's NUL are written as 0.
        size_t length = strnlen(entry.Name, sizeof entry.Name - 1);
        std::memcpy(at, entry.Name, length);
        auto put = [&](int offset, int32_t value) {
            for (int b = 0; b < 4; ++b) at[offset + b] = uint8_t(uint32_t(value) >> (8 * b));
        };
        put(11, entry.TotalScore);
        put(15, entry.ScenarioNumber);
        put(19, entry.IsSoviet);
    }
    QVFileClass file(HALL_OF_FAME_FILE);
    if (!file.Open(WRITE)) return false;
    bool written = file.Write(bytes, HALL_OF_FAME_SIZE) == HALL_OF_FAME_SIZE;
    file.Close();
    return written;
}

// Inserts the score with an empty name and returns its index, or HALL_OF_FAME_ENTRIES when it gets
// no place. An equal score goes below the older one: 700 put into 900, 700, 500 lands at index 2,
// moves 500 down and drops the last entry.
int Place_In_Hall_Of_Fame(HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES], int32_t score, int32_t scenario,
                          bool soviet)
{
    HallOfFameEntry& last = table[HALL_OF_FAME_ENTRIES - 1];
    // A score that does not beat the last entry takes its place: with that total zeroed, a score
    // above 0 always finds a smaller one. A score of 0 or less finds none.
    if (score <= last.TotalScore) last.TotalScore = 0;
    int place = 0;
    while (place < HALL_OF_FAME_ENTRIES && table[place].TotalScore >= score) ++place;
    if (place == HALL_OF_FAME_ENTRIES) return place;
    for (int i = HALL_OF_FAME_ENTRIES - 1; i > place; --i) table[i] = table[i - 1];
    table[place] = HallOfFameEntry{};
    table[place].TotalScore = score;
    table[place].ScenarioNumber = scenario;
    table[place].IsSoviet = soviet ? 1 : 0;
    return place;
}

namespace {

// The clean background of the name column lies 200 rows up in the
// background page (Enter_Hall_Name puts it there).
constexpr int NAME_BACKUP_OFFSET = 200;

void Restore_Name_Cell(int px, int py, int width, int height, bool background_too)
{
    // The clean copy sits 200 rows higher, so a cell at row 240 is restored from row 40.
    Copy_To_Screen(HiddenView, px, py - NAME_BACKUP_OFFSET, px, py, width, height);
    // Letters are stamped into HiddenView as well, so erasing one must clean it there too, or the
    // next letter would be printed over the old one.
    if (background_too) Copy_Rect(HiddenView, HiddenView, px, py - NAME_BACKUP_OFFSET, px, py, width, height);
}

struct NameCursor {
    int Shown = -1;
    bool On = false;
    CountdownClass<SystemTickSource>* Blink = nullptr;
} Cursor;

// Draws the line under cell n and wipes it from the cell it left. HiddenView holds no cursor, so
// that wipe skips the background. The 22 is twice the name column 11: the line meets the letters
// when Enter_Hall_Name gets x = 11.
void Draw_Name_Cursor(int n, int y)
{
    if (Cursor.Blink == nullptr) Cursor.Blink = new CountdownClass<SystemTickSource>(0);
    const int row = 2 * y + 12;
    if (n != Cursor.Shown) {
        if (Cursor.Shown >= 0) Restore_Name_Cell(12 * Cursor.Shown + 22, row, 12, 2, false);
        Cursor.Shown = n;
        Cursor.On = false;
    }
    int colour = Cursor.On ? 10 : 0;
    Draw_View_Line(VisibleView, 12 * n + 22, row, 12 * n + 32, row, colour);
    if (ScoreWorkPage != nullptr) Draw_View_Line(*ScoreWorkPage, 12 * n + 22, row, 12 * n + 32, row, colour);
    if (Cursor.Blink->Expired()) {
        Cursor.On = !Cursor.On;
        *Cursor.Blink = 5u;
    }
}

}  // namespace

// Edits the name in place until Return; it needs room for 10 characters and a NUL. n is the cell
// under the cursor, 0 to 9, and stays at 9 when the last cell is filled. The screen as it stands
// at the call becomes the clean background.
void Enter_Hall_Name(char* name, int x, int y, const uint8_t* colours)
{
    constexpr uint16_t KEY_BACKSPACE = KN_VK_BIT | 0x08;
    constexpr uint16_t KEY_RETURN = KN_VK_BIT | 0x0D;
    const void* keystroke = Find_Sample("KEYSTROK.AUD");
    Copy_Rect(VisibleView, HiddenView, 0, 0, 0, 0, VisibleView.Get_Width(), VisibleView.Get_Height());
    // Moves a copy of the lower left 200 by 200 block to the top. The name cells, columns 22 to
    // 141 from row 240 on, lie inside it.
    Copy_Rect(HiddenView, HiddenView, 0, NAME_BACKUP_OFFSET, 0, 0, 200, 200);
    int n = 0;
    for (;;) {
        Background_Service();
        Update_Score_Elements();
        Draw_Name_Cursor(n, y);
        if (Peek_Key_Event() == 0) {
            platform::Sleep_Milliseconds(1);
            continue;
        }
        uint16_t key = Wait_Key_Char();
        Background_Service();
        // In the last cell, keys typed ahead are dropped, or they would overwrite it one after
        // another.
        if (n == 9) Flush_Key_Events();
        // In the last cell n points at the letter itself, not behind it. The first Backspace
        // therefore becomes a space that blanks the letter; the next one finds the space, deletes
        // the letter before and moves to cell 8.
        if (key == KEY_BACKSPACE && n == 9 && name[9] != '\0' && name[9] != ' ') key = ' ';
        const int cell_x = 2 * x + 12 * n;
        if (key == KEY_BACKSPACE) {
            if (n > 0) {
                name[n - 1] = '\0';
                Restore_Name_Cell(cell_x - 12, 2 * y, 12, 12, true);
                --n;
            }
            continue;
        }
        if (key == KEY_RETURN) break;
        if (key >= 'a' && key <= 'z') key = uint16_t(key - 'a' + 'A');
        if (key < 32 || key > 126) continue;
        Restore_Name_Cell(cell_x, 2 * y, 12, 12, true);
        name[n] = char(key);
        name[n + 1] = '\0';
        Play(keystroke, 105);
        // The stamp keeps a text of its own: the name may change under it.
        static char stamped[2];
        stamped[0] = char(key);
        stamped[1] = '\0';
        int slot = Add_Score_Element(new ScoreStampClass(stamped, x + 6 * n, y, colours));
        while (slot >= 0 && ScoreElements[slot] != nullptr) Score_Wait(1);
        if (n < 9) ++n;
    }
}

// ---------------------------------------------------------------------------
// The score screen.

void ScoreClass::Show_Score_Screen()
{
    ScoreWorkPage = new PixelBufferClass(VisibleView.Get_Width(), VisibleView.Get_Height(), nullptr);
    const int32_t old_gap = CharGap;
    CharGap = 0;
    ScoreSkip = 0;
    const bool soviet = Player_Is_Soviet();

    Map.Override_Mouse_Shape(0);
    ThemePlayer.Queue_Theme(20);
    Clear_View_Locked(VisibleView, 0);
    Clear_View_Locked(HighResMoviePage, 0);
    if (TheMouseCursor != nullptr) TheMouseCursor->Erase_From_Page(HiddenView, true);
    Clear_View_Locked(HiddenView, 0);
    Set_Palette(BlackPalette);

    const void* country = Find_Sample("COUNTRY4.AUD");
    const void* section = Find_Sample("SFX4.AUD");
    const void* beep = Find_Sample("BEEPY6.AUD");
    const void* allied_bar = Find_Keyframe_Shape("BAR3BHR.SHP");
    const void* soviet_bar = Find_Keyframe_Shape("BAR3RHR.SHP");
    // Counts started minutes of 3600 units each: a GameTime of 9000 gives 2 + 1 = 3.
    const int minutes = int(GameTime / 3600) + 1;
    const void* old_font = Set_Font(GameFonts[FONT_SCORE]);
    Background_Service();
    Hide_Mouse_Cursor();

    Load_PCX_Into_View(soviet ? "SOVBACKH.PCX" : "ALIBACKH.PCX", HiddenView, ScorePalette.Data());
    Brighten_Palette(ScorePalette.Data(), 30, 30, 30, 63);
    Copy_Rect(HiddenView, VisibleView, 0, 0, 0, 0, HiddenView.Get_Width(), HiddenView.Get_Height());
    Copy_Rect(HiddenView, *ScoreWorkPage, 0, 0, 0, 0, HiddenView.Get_Width(), HiddenView.Get_Height());
    ScorePalette.Set_Gradually(7, Background_Service);
    Play(country, 60);

    // Stored straight into the first three slots, so the list has to be empty here;
    // Remove_Score_Elements at the end leaves it that way.
    ScoreElements[0] = new ScoreLoopClass(238, 2, Find_Keyframe_Shape("TIMEHR.SHP"), 30, 4);
    ScoreElements[1] = new ScoreLoopClass(4, 89, Find_Keyframe_Shape("HISC1-HR.SHP"), 10, 4);
    ScoreElements[2] = new ScoreLoopClass(4, 180, Find_Keyframe_Shape("HISC2-HR.SHP"), 10, 4);
    Set_Draw_Page(&VisibleView);

    Add_Score_Element(new ScoreTypewriterClass(271, 204, 9, ScoreGreen));
    Add_Score_Element(new ScoreTypewriterClass(272, 164, 26, ScoreGreen));
    Add_Score_Element(new ScoreTypewriterClass(273, 164, 38, ScoreGreen));
    Add_Score_Element(new ScoreTypewriterClass(274, 164, 50, ScoreGreen));
    Play(section, 60);
    Score_Wait(13);
    Flush_Waiting_Keys();

    // Must come before the ratings and the casualty bars, which read the summed losses from the
    // record.
    Count_Losses(*this);
    const ScoreRatings r = Compute_Ratings(*this, soviet);
    Flush_Waiting_Keys();

    // The ratings count up together, the second from the 30th step on.
    for (int k = 0; k <= 130; ++k) {
        Set_Font_Colors(ScoreGreen, 0, 15);
        Print_Score_Number("%3d%%", k * r.Rating1 / 100, r.Rating1, 244, 26);
        if (k >= 30) Print_Score_Number("%3d%%", (k - 30) * r.Rating2 / 100, r.Rating2, 244, 38);
        Print_Score_Time(minutes);
        Score_Wait(1);
        Play(beep, 40);
        if (k >= 30 && k >= r.Rating1 && k - 30 >= r.Rating2) break;
        if (Peek_Key_Event() != 0) break;
    }
    Print_Score_Number("%3d%%", r.Rating1, r.Rating1, 244, 26);
    Print_Score_Number("%3d%%", r.Rating2, r.Rating2, 244, 38);
    static char points[16];
    std::snprintf(points, sizeof points, "x %5d", int(r.Points));
    Add_Score_Element(new ScoreTypewriterClass(points, 274, 26, ScoreGreen));
    Add_Score_Element(new ScoreTypewriterClass(points, 274, 38, ScoreGreen));
    Score_Wait(8);

    Draw_View_Line(VisibleView, 548, 96, 626, 96, 15);
    Score_Wait(1);
    Draw_View_Line(VisibleView, 548, 96, 626, 96, 3);

    static char total[16];
    std::snprintf(total, sizeof total, "%5d", int(r.Total));
    Add_Score_Element(new ScoreTypewriterClass(total, 286, 50, ScoreGreen));
    if (Peek_Key_Event() == 0) Score_Wait(60);

    // The Soviet layout has its money near the top and counts it now; the Allied one has it lower
    // down and counts it after the casualties.
    if (soviet) Count_Up_Money(true, ScoreGreen);
    if (Peek_Key_Event() == 0) Score_Wait(60);

    Set_Draw_Page(&VisibleView);
    Play(section, 60);
    Add_Score_Element(new ScoreTypewriterClass(275, 144, 78, ScoreGreen));
    Score_Wait(9);
    Add_Score_Element(new ScoreTypewriterClass("ALLIES", 135, 90, ScoreAllied));
    Add_Score_Element(new ScoreTypewriterClass("SOVIET", 135, 102, ScoreSoviet));
    Score_Wait(6);
    Set_Font_Colors(ScoreSoviet, 0, 15);
    Draw_Casualty_Bars(allied_bar, soviet_bar, UnitsLost[SCORE_ALLIED] + UnitsLost[2], UnitsLost[SCORE_SOVIET], 89);

    Set_Draw_Page(&VisibleView);
    Play(section, 60);
    Add_Score_Element(new ScoreTypewriterClass(277, 144, 126, ScoreGreen));
    Score_Wait(9);
    Add_Score_Element(new ScoreTypewriterClass("ALLIES", 135, 138, ScoreAllied));
    Add_Score_Element(new ScoreTypewriterClass("SOVIET", 135, 150, ScoreSoviet));
    Score_Wait(7);
    Draw_Casualty_Bars(allied_bar, soviet_bar, BuildingsLost[SCORE_ALLIED] + BuildingsLost[2],
                       BuildingsLost[SCORE_SOVIET], 137);

    do {
        Score_Wait(1);
    } while (ScoreTypingActive != 0);
    Flush_Waiting_Keys();

    if (!soviet) Count_Up_Money(false, ScoreGreen);

    Play(section, 60);
    Add_Score_Element(new ScoreTypewriterClass(280, 28, 110, ScoreGreen));
    Score_Wait(9);

    Hall_Of_Fame_Section(r.Total, soviet);

    Flush_Waiting_Keys();
    // The looping elements draw on the work page, so they go before it is deleted below.
    Remove_Score_Elements();

    BlackPalette.Set_Gradually(7, Background_Service);
    Clear_View_Locked(VisibleView, 0);
    Show_Mouse_Cursor();
    ThemePlayer.Queue_Theme(THEME_NONE);
    BlackPalette.Set_Gradually(7, Background_Service);
    Clear_View_Locked(VisibleView, 0);
    Set_Palette(GamePalette);
    Set_Font(old_font);
    CharGap = old_gap;
    ScoreSkip = 0;
    delete ScoreWorkPage;
    ScoreWorkPage = nullptr;
}

void Ending_Placeholder() {}
