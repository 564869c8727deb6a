#include "shell/debug.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/vortex.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mono.h"
#include "model/combat.h"
#include "model/logic.h"
#include "model/techno.h"
#include "model/technotype.h"
#include "net/session.h"
#include "shell/cmdline.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/textstring.h"
#include "units/aircraft.h"

bool DebugBuildAll = false;
uint8_t DebugPageNumber = 2;
TickCountdownClass DebugStatusTimer;
ObjectClass* DebugObject = nullptr;
int32_t SavedPlayfield[4] = {-1, -1, -1, -1};

namespace {

// Key codes of the debug keys (the keyboard queue's: the virtual key, 0x100
// shift, 0x200 control, 0x400 alt, 0x1000 a key without a character).
constexpr int KEY_VORTEX = 0x1008;           // Backspace
constexpr int KEY_EXPLOSION = 0x60;          // keypad 0
constexpr int KEY_HELI = 0x62;               // keypad 2
constexpr int KEY_HIND = 0x6F;               // keypad /
constexpr int KEY_BUILD_ALL = 0x63;          // keypad 3
constexpr int KEY_CAPTURE = 0x6A;            // keypad *
constexpr int KEY_MONO = 0x6D;               // keypad -
constexpr int KEY_SPECIALS = 0x70;           // F1
constexpr int KEY_CELL_INFO = 0x76;          // F7 with a character
constexpr int KEY_CELL_INFO_F3 = 0x1072;     // F3
constexpr int KEY_WHOLE_MAP_ALONE = 0x1073;  // F4
constexpr int KEY_WHOLE_MAP = 0x1273;        // Ctrl+F4
constexpr int KEY_REMOVE = 0x102E;           // Delete
constexpr int KEY_DAMAGE = 0x112E;           // Shift+Delete
constexpr int KEY_COPY = 0x102D;             // Insert
constexpr int KEY_RANGES = 0x1076;           // F7
constexpr int KEY_PAGE_BACK = 0x107A;        // F11
constexpr int KEY_PAGE_ON = 0x107B;          // F12
constexpr int KEY_LOSE = 0x146C;             // Alt + keypad separator
constexpr int KEY_WIN = 0x1477;              // Alt+F8
constexpr int KEY_PLAYFIELD = 0x147A;        // Alt+F11

constexpr int TEXT_BENCHMARK_PAGE = 1037;
constexpr int TEXT_NO_BENCHMARKS = 1040;
constexpr int STATUS_TICKS = 60;
constexpr int BENCH_COUNT = 22;

// The keypad's keys and F1 as the keyboard queue gives them: a keypad key
// with Num Lock on comes shifted and without a character, F1 without a
// character. Both answer as the plain codes of the table.
int Table_Code(int key)
{
    const int low = key & 0xFF;
    if (low >= 0x60 && low <= 0x6F && (key & (KN_SHIFT_BIT | KN_VK_BIT)) == (KN_SHIFT_BIT | KN_VK_BIT)) {
        key &= ~(KN_SHIFT_BIT | KN_VK_BIT);
        // Alt and the separator keep their no-character bit.
        return key == (KN_ALT_BIT | 0x6C) ? key | KN_VK_BIT : key;
    }
    if (key == (KN_VK_BIT | 0x70)) return 0x70;
    return key;
}

// The first selected object; null when nothing is.
ObjectClass* First_Selected() { return CurrentObject.Count() > 0 ? CurrentObject[0] : nullptr; }

// The mouse's place on the map; 0 when it is not over the tactical view,
// where nothing is made.
COORDINATE Mouse_Coord() { return Map.Pixel_To_Coord(Mouse_X(), Mouse_Y()); }

void Make_Aircraft(int type)
{
    COORDINATE coord = Mouse_Coord();
    if (coord == 0 || PlayerPtr == nullptr) return;
    AircraftClass* craft = new AircraftClass(type, PlayerPtr->Type_Number());
    if (craft == nullptr) return;
    craft->Height = 0;
    if (!craft->Unlimbo(coord, 0)) delete craft;
}

void Explode_At_Mouse()
{
    COORDINATE coord = Mouse_Coord();
    if (coord == 0) return;
    int warhead = CurrentScenario.SyncRandom.Range(1, 3);
    int anim = Choose_Explosion_Anim(1000, warhead, Map[Cell_Of_Coord(coord)].LandType);
    if (anim != -1) new AnimClass(anim, coord, 0, 1);
    Damage_At_Coord(coord, 1000, nullptr, warhead);
}

void Toggle_Build_All()
{
    DebugBuildAll = !DebugBuildAll;
    if (PlayerPtr != nullptr) PlayerPtr->IsSidebarDirty = 1;
    if (ScenarioInitDepth > 0) return;
    Map.Recalc();
    for (int i = 0; i < Buildings.Count(); ++i) Buildings.Active_Ptr(i)->Update_Buildables();
}

void Give_Specials()
{
    if (PlayerPtr == nullptr) return;
    for (int weapon = 0; weapon < SPC_COUNT; ++weapon) {
        SpecialWeaponClass& special = PlayerPtr->SpecialWeapons[weapon];
        special.Enable(true, true, false);
        special.Make_Ready(true);
        Map.Add(RTTI_SPECIAL, weapon);
        Map.Column[SidebarClass::Which_Column(RTTI_SPECIAL)].Flag_To_Redraw();
    }
}

void Remove_Selected()
{
    Map.Recalc();
    ObjectClass* object = First_Selected();
    if (object == nullptr) return;
    if (object->What_Am_I() == RTTI_BUILDING) {
        object->Sell_Back(1);
        return;
    }
    object->Unselect();
    object->Limbo();
    delete object;
}

void Damage_Selected()
{
    Map.Recalc();
    ObjectClass* object = First_Selected();
    if (object == nullptr) return;
    int damage = 50;
    object->Take_Damage(damage, 0, 0, nullptr, false);
}

void Place_Copy()
{
    ObjectClass* object = First_Selected();
    if (object == nullptr) return;
    const ObjectTypeClass& type = object->Type_Class();
    HousesType owner = object->Owner();
    Map.PendingObject = &type;
    Map.PendingHouse = int8_t(owner);
    Map.PendingObjectPtr = type.Create_Object(HouseClass::Find_By_Type(owner));
    if (Map.PendingObjectPtr != nullptr) {
        Map.Set_Cursor_Pos(-1);
        Map.Set_Cursor_Shape(type.Occupied_Cells(false));
    }
}

// A circle of 26 chords round the point, straight onto the visible page,
// each drawn when its first point lies on the view.
void Draw_Range_Circle(COORDINATE centre, int radius, int colour)
{
    for (int facing = 0; facing < 260; facing += 10) {
        COORDINATE from = Move_Coord(centre, uint8_t(facing), int16_t(radius));
        COORDINATE to = Move_Coord(centre, uint8_t(facing + 10), int16_t(radius));
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Map.Coord_To_Pixel(from, x1, y1)) continue;
        Map.Coord_To_Pixel(to, x2, y2);
        const int dx = Map.TacPixelX + 8;
        const int dy = Map.TacPixelY + 8;
        Draw_View_Line(VisibleView, x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour);
    }
}

void Draw_Ranges()
{
    ObjectClass* object = First_Selected();
    if (object == nullptr || !Is_Combat_Kind(object->What_Am_I())) return;
    const TechnoTypeClass& type = static_cast<TechnoClass*>(object)->Techno_Type_Class();
    Draw_Range_Circle(object->Center_Coord(), std::min(type.Sight * 256, 0x7FFF), 15);
    Draw_Range_Circle(object->Fire_Coord(0), type.Primary != nullptr ? type.Primary->Range : 0, 8);
}

void Toggle_Playfield()
{
    int32_t* fields[4] = {&Map.PlayfieldX, &Map.PlayfieldY, &Map.PlayfieldWidth, &Map.PlayfieldHeight};
    if (SavedPlayfield[0] == -1 && SavedPlayfield[1] == -1 && SavedPlayfield[2] == -1 && SavedPlayfield[3] == -1) {
        const int32_t whole[4] = {1, 1, 126, 126};
        for (int i = 0; i < 4; ++i) {
            SavedPlayfield[i] = *fields[i];
            *fields[i] = whole[i];
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            *fields[i] = SavedPlayfield[i];
            SavedPlayfield[i] = -1;
        }
    }
}

// The object of pages 0 and 1: the first selected one, kept while it
// lives.
void Follow_Debug_Object()
{
    if (CurrentObject.Count() > 0) DebugObject = CurrentObject[0];
    if (DebugObject != nullptr && !DebugObject->IsActive) DebugObject = nullptr;
}

}  // namespace

DebugScreenClass& Debug_Page(int page)
{
    static DebugScreenClass pages[DEBUG_STATUS_PAGES];
    return pages[std::clamp(page, 0, DEBUG_STATUS_PAGES - 1)];
}

namespace {

// What each status page held when the status last left it. Whatever else
// writes on the displayed page (the sync report, a failed check, a movie's
// name) writes over the status page shown then: a page that no longer
// holds what was left on it is cleared and framed again.
struct LeftPage {
    bool Kept = false;
    uint8_t Bytes[DEBUG_PAGE_BYTES];
};

LeftPage& Left_On(int number)
{
    static LeftPage left[DEBUG_STATUS_PAGES];
    return left[number];
}

const uint8_t* Page_Bytes(const DebugScreenClass& page)
{
    return Debug_Screen_Memory() + page.Get_Page() * DEBUG_PAGE_BYTES;
}

// Clears the page when it needs its frame again; true when it does.
bool Needs_Frame(int number)
{
    DebugScreenClass& page = Debug_Page(number);
    const LeftPage& left = Left_On(number);
    if (page.Get_Page() < 0) return false;
    if (left.Kept && std::memcmp(Page_Bytes(page), left.Bytes, DEBUG_PAGE_BYTES) == 0) return false;
    page.Clear();
    return true;
}

void Keep_Page(int number)
{
    DebugScreenClass& page = Debug_Page(number);
    if (page.Get_Page() < 0) return;
    LeftPage& left = Left_On(number);
    std::memcpy(left.Bytes, Page_Bytes(page), DEBUG_PAGE_BYTES);
    left.Kept = true;
}

}  // namespace

void Handle_Debug_Key(int key)
{
    if (!DebugEnabled || key == 0 || (key & KN_RLSE_BIT) != 0 || (key & 0x8000) != 0) return;
    key = Table_Code(key);
    switch (key) {
    case KEY_VORTEX:
        if (Vortex.Is_Active()) {
            Vortex.Disappear();
        } else {
            CELL cell = Map.Click_Cell(Mouse_X(), Mouse_Y());
            if (cell >= 0) Vortex.Appear(Cell_Center_Coord(cell));
        }
        break;
    case KEY_EXPLOSION: Explode_At_Mouse(); break;
    case KEY_HELI: Make_Aircraft(AIRCRAFT_HELI); break;
    case KEY_HIND: Make_Aircraft(AIRCRAFT_HIND); break;
    case KEY_BUILD_ALL: Toggle_Build_All(); break;
    case KEY_CAPTURE: CaptureFrames = true; break;
    case KEY_MONO: MonoOutputEnabled = !MonoOutputEnabled; break;
    case KEY_SPECIALS: Give_Specials(); break;
    case KEY_CELL_INFO:
    case KEY_CELL_INFO_F3:
        DebugCellInfo = !DebugCellInfo;
        Map.Mark_For_Redraw(true);
        break;
    case KEY_WHOLE_MAP_ALONE:
    case KEY_WHOLE_MAP:
        if (key == KEY_WHOLE_MAP_ALONE && Session.Type != GAME_NORMAL) break;
        ShowWholeMap = !ShowWholeMap;
        Map.Mark_For_Redraw(true);
        break;
    case KEY_REMOVE: Remove_Selected(); break;
    case KEY_DAMAGE: Damage_Selected(); break;
    case KEY_COPY: Place_Copy(); break;
    case KEY_RANGES: Draw_Ranges(); break;
    case KEY_PAGE_BACK:
        DebugPageNumber = DebugPageNumber == 0 ? DEBUG_STATUS_PAGES - 1 : DebugPageNumber - 1;
        DebugStatusTimer.Set(0);
        break;
    case KEY_PAGE_ON:
        DebugPageNumber = (DebugPageNumber + 1) % DEBUG_STATUS_PAGES;
        DebugStatusTimer.Set(0);
        break;
    case KEY_LOSE:
        if (PlayerPtr != nullptr) PlayerPtr->Set_Loser();
        break;
    case KEY_WIN:
        if (PlayerPtr != nullptr) PlayerPtr->Set_Winner();
        break;
    case KEY_PLAYFIELD: Toggle_Playfield(); break;
    default: break;
    }
}

void Update_Debug_Status()
{
    if (DebugStatusTimer.Remaining() > 0) return;
    DebugStatusTimer.Set(STATUS_TICKS);
    CycleTimersShown = MonoOutputEnabled && DebugPageNumber % DEBUG_STATUS_PAGES == 3;
    if (!MonoOutputEnabled) return;
    Logic.Debug_Page(Debug_Page(2), Needs_Frame(2));
    const int number = DebugPageNumber % DEBUG_STATUS_PAGES;
    DebugScreenClass& page = Debug_Page(number);
    page.Set_Attribute(2);
    page.Show();
    switch (number) {
    case 0:
        page.Clear();
        Follow_Debug_Object();
        if (DebugObject != nullptr) DebugObject->Debug_Dump(&page);
        break;
    case 1:
        page.Clear();
        Follow_Debug_Object();
        if (DebugObject != nullptr && Is_Combat_Kind(DebugObject->What_Am_I())) {
            const TechnoClass* techno = static_cast<const TechnoClass*>(DebugObject);
            if (techno->House.Is_Valid()) techno->House->Debug_Dump(&page);
        }
        break;
    case 3: Draw_Benchmark_Page(page, Needs_Frame(3)); break;
    default: break;
    }
    page.Set_Cursor(0, 0);
    Keep_Page(2);
    Keep_Page(number);
    // The player sees the page on the terminal the game was started from.
    if (!Debug_Screen_Present(STDOUT_FILENO)) Debug_Screen_Present(STDERR_FILENO);
}

void Draw_Benchmark_Page(DebugScreenClass& page, bool frame)
{
    if (frame) {
        page.Clear();
        page.Set_Cursor(0, 0);
        if (const char* text = Text_String(TEXT_BENCHMARK_PAGE)) page.Print(text);
        if (Benchmarks == nullptr) {
            page.Set_Cursor(20, 15);
            page.Printf_Text_Number(TEXT_NO_BENCHMARKS);
        }
    }
    if (Benchmarks == nullptr) return;
    static const struct {
        int Stopwatch, X, Y;
    } places[] = {{1, 1, 2},   {2, 1, 4},   {3, 1, 6},   {8, 1, 8},   {9, 1, 10},  {10, 1, 12}, {11, 1, 14},
                  {4, 14, 2},  {16, 14, 4}, {15, 14, 6}, {17, 27, 2}, {18, 40, 2}, {5, 40, 4},  {6, 40, 6},
                  {7, 40, 8},  {12, 40, 10}, {14, 40, 12}, {13, 40, 14}, {19, 40, 16}};
    for (const auto& place : places) {
        page.Set_Cursor(place.X, place.Y);
        page.Print(Benchmark_Text(place.Stopwatch));
    }
    page.Set_Cursor(66, 2);
    page.Printf("%7d", int(Benchmarks[BENCH_RULES].Average()));
    page.Set_Cursor(66, 4);
    page.Printf("%7d", int(Benchmarks[BENCH_RULES + 1].Average()));
    for (int i = 0; i < BENCH_COUNT; ++i) {
        if (i != BENCH_RULES && i != BENCH_RULES + 1) Benchmarks[i].Reset();
    }
}

const char* Benchmark_Text(int stopwatch)
{
    static char text[32];
    if (Benchmarks == nullptr || stopwatch < 0 || stopwatch >= BENCH_COUNT) {
        text[0] = '\0';
        return text;
    }
    // In 64 bits: a second of frames times their cycles overflows 32.
    // The stopwatches are packed records: their fields are copied out.
    const uint32_t frame_calls = Benchmarks[BENCH_FRAME].Calls;
    const uint64_t frames = frame_calls == 0 ? 1 : frame_calls;
    const uint64_t frame_cycles = Benchmarks[BENCH_FRAME].Average();
    const uint64_t calls = Benchmarks[stopwatch].Calls;
    uint64_t cycles = Benchmarks[stopwatch].Average();
    if (frames * frame_cycles < calls * cycles) cycles = frame_cycles / calls;
    uint64_t share = frame_cycles == 0 ? 0 : calls * cycles * 99 / (frames * frame_cycles);
    std::snprintf(text, sizeof text, "%-2d%% %7d", int(std::min<uint64_t>(share, 99)), int(cycles));
    return text;
}
