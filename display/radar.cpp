#include "display/radar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "buildings/building.h"
#include "display/cell.h"
#include "display/sidebar.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/diskfile.h"
#include "library/draw.h"
#include "library/iconset.h"
#include "library/keyboard.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "library/textwin.h"
#include "model/object.h"
#include "model/saveload.h"
#include "model/techno.h"
#include "model/technotype.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/select.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "shell/utility.h"
#include "terrain/overlay.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "ui/dialog.h"
#include "ui/scheme.h"
#include "units/infantry.h"

RadarGadgetClass RadarGadget;
const void* ActivationShapes = nullptr;
const void* PulseShapes = nullptr;
const void* FrameShapes = nullptr;
bool RadarFullRedraw = false;

namespace {

// The texts of the spied house's statistics and of the player list.
constexpr int TXT_PLAYER = 260;
constexpr int TXT_COMPUTER = 294;
constexpr int TXT_KILLS = 298;
constexpr int TXT_SPY_INFO = 417;
constexpr int TXT_BUILDINGS = 418;
constexpr int TXT_UNITS = 419;
constexpr int TXT_INFANTRY = 420;
// A hidden cell, a terrain object at one pixel a cell, the brackets and
// the frame around a small whole-view picture.
constexpr int COLOUR_HIDDEN = 12;
constexpr int COLOUR_TERRAIN = 60;
constexpr int COLOUR_BRACKET = 4;
constexpr int COLOUR_FRAME = 15;
constexpr int COLOUR_RULE = 14;
// Frames of the activation shapes: the first appearance, the closed radar
// and the jamming loop.
constexpr int FRAME_CLOSED = 41;
constexpr int FRAME_JAM_FIRST = 22;
constexpr int FRAME_JAM_LAST = 25;
// Length of a bracket's arm in pixels.
constexpr int BRACKET_ARM = 6;
// The names of the list and the statistics are cut to this many letters.
constexpr int NAME_CUT = 9;
constexpr TextPrintStyle RADAR_TEXT_STYLE = STYLE_FONT_6POINT;

// Where the brackets were last drawn: their cell and how far they were
// grown (none yet).
CELL LastOutlineCell = -1;
int LastOutlineGrow = 0;
// The side the shapes were loaded for (none yet).
int ShapesSide = -2;

int Lepton_To_Pixels(int lepton) { return (lepton * 24 + 128) / 256; }

// Division rounding toward minus infinity: bracket corners may lie left of
// or above the picture.
int Floor_Div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Effect(const char* name)
{
    return Sound_Effect_By_Name(name);
}

// The player's side bit: the bit of its house type.
uint32_t Player_Mask()
{
    if (PlayerPtr == nullptr) return 0;
    int type = PlayerPtr->Type_Number();
    return type >= 0 && type < 32 ? 1u << type : 0u;
}

bool Player_Has_GPS() { return PlayerPtr != nullptr && PlayerPtr->IsGPSActive; }

bool Is_Multiplayer() { return Session.Type != GAME_NORMAL; }

// The first colour of a house's scheme: its units on the radar.
int House_Radar_Colour(const HouseClass* house)
{
    if (house == nullptr || house->ColorScheme >= SCHEME_COUNT) return COLOUR_HIDDEN;
    return ColorSchemes[house->ColorScheme].BrightColor;
}

// A name cut to nine letters and a full stop when it is longer.
void Cut_Name(const char* name, char* out, size_t size)
{
    std::snprintf(out, size, "%s", name != nullptr ? name : "");
    if (std::strlen(out) > size_t(NAME_CUT) && size > size_t(NAME_CUT + 1)) {
        out[NAME_CUT] = '.';
        out[NAME_CUT + 1] = '\0';
    }
}

// A shape set from a loose file in the current directory when there is a
// sound one, else the archives' copy; null when neither is.
const void* Load_Shape_File(const char* name, bool loose_first, std::unique_ptr<uint8_t[]>& keep)
{
    if (loose_first) {
        DiskFileClass file(name);
        if (file.Exists()) {
            int size = 0;
            std::unique_ptr<uint8_t[]> bytes(Load_File_Into_Memory(file, &size));
            if (bytes != nullptr && Keyframe_Shape_Check(bytes.get(), size_t(size))) {
                keep = std::move(bytes);
                return keep.get();
            }
        }
    }
    int size = 0;
    const void* shapes = Game_Data_File(name, &size);
    if (shapes == nullptr || !Keyframe_Shape_Check(shapes, size_t(size))) return nullptr;
    return shapes;
}

// The pixels of the hidden page, clipped squares and lines into it.
struct RadarPage {
    uint8_t* Base = nullptr;
    int Stride = 0;
    int Width = 0;
    int Height = 0;

    explicit RadarPage(ViewPortClass& view)
        : Base(view.Get_Offset()), Stride(view.Stride()), Width(view.Get_Width()), Height(view.Get_Height())
    {
    }
    bool Usable() const { return Base != nullptr; }
    bool Holds(int x, int y, int w, int h) const { return x >= 0 && y >= 0 && x + w <= Width && y + h <= Height; }
    uint8_t* At(int x, int y) const { return Base + size_t(y) * size_t(Stride) + size_t(x); }
    void Put(int x, int y, int colour) const
    {
        if (Base != nullptr && x >= 0 && y >= 0 && x < Width && y < Height) *At(x, y) = uint8_t(colour);
    }
};

// Nearest sample of a side-n picture for pixel i of a side-z square, taken
// at the middle of the pixel.
inline int Sample(int i, int n, int z) { return ((2 * i + 1) * n) / (2 * z); }

// The samples of a side-n picture for every pixel of a side-z square, kept
// for the last zoom asked: a cell's picture takes them a pixel at a time.
template <int N>
const int* Samples(int z)
{
    static std::vector<int> samples;
    static int made_for = -1;
    if (made_for != z) {
        samples.resize(size_t(z > 0 ? z : 0));
        for (int i = 0; i < z; i++) samples[size_t(i)] = Sample(i, N, z);
        made_for = z;
    }
    return samples.data();
}

// The radar's picture is kept between renders, one square a cell of the
// view, without the brackets or the pulse over it: a complete redraw draws
// again only the squares whose cell changed and copies the rest.
constexpr int PICTURE_SIDE = 128;
uint8_t Picture[PICTURE_SIDE * PICTURE_SIDE];

// What a square shows besides its cell's own fields: the picture's
// geometry, the player, the whole-map switch, the theater's pictures and
// the colour tables the squares are drawn through. A picture drawn under
// other conditions is drawn again whole.
struct PictureConditions {
    int32_t Zoom = 0, ViewX = 0, ViewY = 0, ViewWidth = 0, ViewHeight = 0;
    int32_t FieldX = 0, FieldY = 0, FieldWidth = 0, FieldHeight = 0;
    uint32_t Mask = 0;
    bool WholeMap = false;
    bool HasDarken = false;
    bool HasBright = false;
    int Theater = 0;
    const void* CellsAt = nullptr;
    const void* ClearIcons = nullptr;
    uint8_t Darken[256] = {};
    uint8_t Bright[256] = {};
    uint8_t Ore[256] = {};
    bool operator==(const PictureConditions&) const = default;
};
PictureConditions Kept;
// The picture holds, for every cell of Kept's view whose key is not 0, the
// square that key draws under Kept's conditions.
bool PictureKept = false;

// A cell's fields that decide its square when no unit stands in it and no
// terrain object stands in or over it, in one number (never 0): the ground,
// the overlay, how much the player sees and the colour of a building
// standing there. CELL_KEY_OBJECTS for the other cells, whose squares are
// drawn every time.
constexpr uint64_t CELL_KEY_OBJECTS = ~uint64_t(0);
uint64_t SquareKeys[MAP_CELL_TOTAL];

uint64_t Square_Key(const CellClass& c, uint32_t mask)
{
    for (const ObjectClass* object = c.OccupierPtr; object != nullptr; object = object->Next) {
        if (object->What_Am_I() != RTTI_BUILDING) return CELL_KEY_OBJECTS;
    }
    for (const ObjectClass* object : c.Overlapper) {
        if (object != nullptr && object->What_Am_I() == RTTI_TERRAIN) return CELL_KEY_OBJECTS;
    }
    uint64_t building = c.OccupierPtr != nullptr ? 0x100u | uint64_t(c.Cell_Color(true)) : 0;
    uint64_t seen = (c.JammedBy & ~mask) == 0 && (c.IsRevealed || ShowWholeMap) ? 1 + ((c.JammedBy & mask) != 0) : 0;
    return uint64_t(1) << 62 | building << 50 | seen << 48 | uint64_t(c.TemplateType) << 32 |
           uint64_t(c.TemplateIcon) << 24 | uint64_t(c.LandType) << 16 | uint64_t(c.OverlayType) << 8 |
           uint64_t(c.OverlayData);
}

PictureConditions Conditions_Of(const RadarClass& radar)
{
    PictureConditions now;
    now.Zoom = radar.ZoomFactor;
    now.ViewX = radar.ViewCellX;
    now.ViewY = radar.ViewCellY;
    now.ViewWidth = radar.ViewCellWidth;
    now.ViewHeight = radar.ViewCellHeight;
    now.FieldX = radar.PlayfieldX;
    now.FieldY = radar.PlayfieldY;
    now.FieldWidth = radar.PlayfieldWidth;
    now.FieldHeight = radar.PlayfieldHeight;
    now.Mask = Player_Mask();
    now.WholeMap = ShowWholeMap;
    now.Theater = LastTheater;
    now.CellsAt = radar.Is_Valid_Cell(0) ? &radar[0] : nullptr;
    const TemplateTypeClass* clear = TemplateTypeClass::From_Index(0);
    now.ClearIcons = clear != nullptr ? clear->ImageData : nullptr;
    now.HasDarken = DarkenTable != nullptr;
    now.HasBright = InvulnerableRemap != nullptr;
    if (DarkenTable != nullptr) std::memcpy(now.Darken, DarkenTable, sizeof now.Darken);
    if (InvulnerableRemap != nullptr) std::memcpy(now.Bright, InvulnerableRemap, sizeof now.Bright);
    std::memcpy(now.Ore, PassabilityTints[TINT_SLOW], sizeof now.Ore);
    return now;
}

// The picture's conditions are those of the radar now; a picture kept
// under others is no longer kept.
void Check_Conditions(const RadarClass& radar)
{
    if (PictureKept && !(Conditions_Of(radar) == Kept)) PictureKept = false;
}

}  // namespace

RadarGadgetClass::RadarGadgetClass()
    : GadgetClass(0, 0, 0, 0, MOUSE_LEFT_PRESS | MOUSE_LEFT_HELD | MOUSE_LEFT_RELEASE | MOUSE_LEFT_UP | MOUSE_RIGHT_PRESS,
                  true)
{
}

bool RadarGadgetClass::Do_Action(uint32_t flags, int& key) { return Map.Radar_Action(flags, key); }

RadarClass::RadarClass()
    : RadarRedraw(0), OutlineRedraw(0), RadarBuilt(0), RadarOn(0), TurningOn(0), TurningOff(0), RadarJammed(0),
      Pulsing(0), Zoomed(1), ShowingNames(0), ShowingSpiedHouse(0)
{
}

uint32_t RadarClass::Radar_Bits() const
{
    return uint32_t(RadarRedraw) | uint32_t(OutlineRedraw) << 1 | uint32_t(RadarBuilt) << 2 | uint32_t(RadarOn) << 3 |
           uint32_t(TurningOn) << 4 | uint32_t(TurningOff) << 5 | uint32_t(RadarJammed) << 6 | uint32_t(Pulsing) << 7 |
           uint32_t(Zoomed) << 8 | uint32_t(ShowingNames) << 9 | uint32_t(ShowingSpiedHouse) << 10;
}

void RadarClass::Set_Radar_Bits(uint32_t bits)
{
    RadarRedraw = bits & 1;
    OutlineRedraw = (bits >> 1) & 1;
    RadarBuilt = (bits >> 2) & 1;
    RadarOn = (bits >> 3) & 1;
    TurningOn = (bits >> 4) & 1;
    TurningOff = (bits >> 5) & 1;
    RadarJammed = (bits >> 6) & 1;
    Pulsing = (bits >> 7) & 1;
    Zoomed = (bits >> 8) & 1;
    ShowingNames = (bits >> 9) & 1;
    ShowingSpiedHouse = (bits >> 10) & 1;
}

void RadarClass::Init_Once()
{
    WindowWidth = 160;
    WindowHeight = 140;
    WindowX = (VisiblePage.Get_Width() > 0 ? VisiblePage.Get_Width() : 640) - WindowWidth;
    MapInsetX = 16;
    WindowY = 14;
    MapInsetY = 7;
    MapAreaWidth = 128;
    MapAreaHeight = 128;
    SpareWidth = 128;
    SpareHeight = 128;
    DisplayClass::Init_Once();
    RadarGadget.X = WindowX + MapInsetX;
    RadarGadget.Y = WindowY + MapInsetY;
    RadarGadget.Width = MapAreaWidth;
    RadarGadget.Height = MapAreaHeight;
}

void RadarClass::Clear_State()
{
    DisplayClass::Clear_State();
    RadarRedraw = 1;
    OutlineRedraw = 1;
    RadarBuilt = RadarOn = TurningOn = TurningOff = ShowingNames = 0;
    PendingCount = 0;
    // The shapes are looked up again for the scenario's side, in the
    // archives open now.
    ShapesSide = -2;
    if (PlayfieldWidth > 0 && PlayfieldHeight > 0) {
        Zoomed = 0;
        Toggle_Zoom(Cell_Of_Coord(TacticalCoord));
    }
}

bool RadarClass::Is_Sidebar_Shown() const
{
    if (WindowWidth <= 0 || EditorMode) return false;
    return TacPixelX + Lepton_To_Pixels(TacLeptonWidth) <= WindowX;
}

// --- geometry and zoom ---

bool RadarClass::Can_Zoom() const
{
    if (PlayfieldWidth <= 0 || PlayfieldHeight <= 0) return true;
    int f = std::min(MapAreaWidth / PlayfieldWidth, MapAreaHeight / PlayfieldHeight);
    if (f < 1) f = 1;
    return f != 3;
}

void RadarClass::Fit_View()
{
    int across = 0;
    int down = 0;
    if (Zoomed) {
        ZoomFactor = 3;
        across = MapAreaWidth / 3;
        down = MapAreaHeight / 3;
    } else {
        int f = 1;
        if (PlayfieldWidth > 0 && PlayfieldHeight > 0) {
            f = std::min(MapAreaWidth / PlayfieldWidth, MapAreaHeight / PlayfieldHeight);
        }
        ZoomFactor = f < 1 ? 1 : f;
        across = PlayfieldWidth;
        down = PlayfieldHeight;
    }
    across = std::max(0, std::min({across, 124, PlayfieldWidth}));
    down = std::max(0, std::min({down, 124, PlayfieldHeight}));
    ImageOffsetX = (MapAreaWidth - across * ZoomFactor) / 2;
    ImageOffsetY = (MapAreaHeight - down * ZoomFactor) / 2;
    ImageWidth = across * ZoomFactor;
    ImageHeight = down * ZoomFactor;
    ViewCellWidth = across;
    ViewCellHeight = down;
}

void RadarClass::Toggle_Zoom(CELL cell)
{
    // The brackets' marks belong to the picture that goes.
    Forget_Outline();
    if (Can_Zoom()) {
        Zoomed = !Zoomed;
    } else {
        Zoomed = 1;
    }
    Fit_View();
    Place_Radar_View(cell);
    RadarRedraw = 1;
    Mark_For_Redraw(false);
    RadarFullRedraw = true;
}

void RadarClass::Set_Map_Dimensions(int x, int y, int width, int height)
{
    Forget_Outline();
    DisplayClass::Set_Map_Dimensions(x, y, width, height);
    // The view was sized for the playfield of the zoom's last change (none
    // before the first scenario): it is fitted to this one, in the same
    // zoom where this playfield allows it.
    if (!Can_Zoom()) Zoomed = 1;
    Fit_View();
    Place_Radar_View(CELL((y & 127) * 128 + (x & 127)));
    RadarRedraw = 1;
    RadarFullRedraw = true;
}

bool RadarClass::Is_Cell_Shown(int cell) const
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return false;
    if (!Zoomed) return true;
    unsigned dx = unsigned((cell & 127) - ViewCellX);
    unsigned dy = unsigned((cell >> 7) - ViewCellY);
    return dx <= unsigned(ViewCellWidth) && dy <= unsigned(ViewCellHeight);
}

void RadarClass::Place_Radar_View(CELL cell)
{
    if (ZoomFactor < 1 || PlayfieldWidth <= 0 || PlayfieldHeight <= 0) return;
    int ox = 0;
    int oy = 0;
    if (ZoomFactor != 1) {
        ox = (cell & 127) - PlayfieldX;
        oy = ((cell >> 7) & 127) - PlayfieldY;
    }
    ox = std::max(0, std::min(ox, PlayfieldWidth - ViewCellWidth));
    oy = std::max(0, std::min(oy, PlayfieldHeight - ViewCellHeight));
    int new_x = PlayfieldX + ox;
    int new_y = PlayfieldY + oy;
    CELL new_cell = CELL(new_y * 128 + new_x);
    if (new_cell == ViewCell && new_x == ViewCellX && new_y == ViewCellY) {
        RadarRedraw = OutlineRedraw = RadarOn;
        Mark_For_Redraw(false);
        return;
    }
    int dx = ViewCellX - new_x;
    int dy = ViewCellY - new_y;
    ViewCellX = new_x;
    ViewCellY = new_y;
    ViewCell = new_cell;
    bool kept = false;
    if (Is_Sidebar_Shown() && RadarOn) {
        int keep_w = ViewCellWidth - std::abs(dx);
        int keep_h = ViewCellHeight - std::abs(dy);
        int z = ZoomFactor;
        bool same_view = PictureKept && Kept.Zoom == z && Kept.ViewX == ViewCellX + dx &&
                         Kept.ViewY == ViewCellY + dy && Kept.ViewWidth == ViewCellWidth &&
                         Kept.ViewHeight == ViewCellHeight && ImageWidth <= PICTURE_SIDE &&
                         ImageHeight <= PICTURE_SIDE;
        if (keep_w > 0 && keep_h > 0 && same_view) {
            // What stays in view moves by the shift, rows in the order that
            // never reads a row already overwritten.
            int from_x = (dx < 0 ? -dx : 0) * z;
            int to_x = (dx > 0 ? dx : 0) * z;
            int rows = keep_h * z;
            for (int i = 0; i < rows; i++) {
                int r = dy > 0 ? rows - 1 - i : i;
                int from_y = (dy < 0 ? -dy : 0) * z + r;
                int to_y = (dy > 0 ? dy : 0) * z + r;
                std::memmove(Picture + to_y * PICTURE_SIDE + to_x, Picture + from_y * PICTURE_SIDE + from_x,
                             size_t(keep_w * z));
            }
            Kept.ViewX = ViewCellX;
            Kept.ViewY = ViewCellY;
            kept = true;
            // The page shows the moved picture at once.
            bool locked = HiddenView.Lock();
            RadarPage page(HiddenView);
            int left = WindowX + MapInsetX + ImageOffsetX;
            int top = WindowY + MapInsetY + ImageOffsetY;
            if (locked && page.Usable() && page.Holds(left, top, ImageWidth, ImageHeight)) {
                for (int row = 0; row < ImageHeight; row++) {
                    std::memcpy(page.At(left, top + row), Picture + row * PICTURE_SIDE, size_t(ImageWidth));
                }
            }
            if (locked) HiddenView.Unlock();
        }
        if (kept) {
            // The uncovered columns whole, then the uncovered rows: their
            // squares in the picture are another cell's.
            auto uncovered = [&](int column, int row) {
                CELL cell = CELL((ViewCellY + row) * 128 + ViewCellX + column);
                if (cell >= 0 && cell < MAP_CELL_TOTAL) SquareKeys[cell] = 0;
                Queue_Radar_Cell(cell);
            };
            int first_col = dx > 0 ? 0 : keep_w;
            int last_col = dx > 0 ? dx : ViewCellWidth;
            for (int column = first_col; column < last_col; column++) {
                for (int row = 0; row < ViewCellHeight; row++) uncovered(column, row);
            }
            int first_row = dy > 0 ? 0 : keep_h;
            int last_row = dy > 0 ? dy : ViewCellHeight;
            for (int row = first_row; row < last_row; row++) {
                for (int column = 0; column < ViewCellWidth; column++) uncovered(column, row);
            }
        }
        // A jump past the view's own size keeps nothing of the picture: it
        // is drawn whole.
        if (!kept) RadarFullRedraw = true;
    }
    RadarRedraw = OutlineRedraw = RadarOn;
    Mark_For_Redraw(false);
    if (ZoomFactor > 4) RadarFullRedraw = !kept;
}

void RadarClass::Set_Tactical_Position(COORDINATE coord)
{
    DisplayClass::Set_Tactical_Position(coord);
    Place_Radar_View(Cell_Of_Coord(DesiredTacticalCoord));
}

CELL RadarClass::Click_Cell(int x, int y) const
{
    int hit = Radar_Hit_Test(x, y, true);
    if (hit == 1) return CELL(y * 128 + x);
    if (hit == -1) return -1;
    return DisplayClass::Click_Cell(x, y);
}

int RadarClass::Radar_Hit_Test(int& x, int& y, bool convert) const
{
    if (!RadarOn || !Is_Sidebar_Shown() || ZoomFactor < 1) return 0;
    int ax = x - (WindowX + MapInsetX);
    int ay = y - (WindowY + MapInsetY);
    if (ax < 0 || ay < 0 || ax >= MapAreaWidth || ay >= MapAreaHeight) return 0;
    int ix = ax - ImageOffsetX;
    int iy = ay - ImageOffsetY;
    if (ix < 0 || iy < 0 || ix >= ImageWidth || iy >= ImageHeight) return -1;
    if (convert) {
        x = ix / ZoomFactor + ViewCellX;
        y = iy / ZoomFactor + ViewCellY;
    }
    return 1;
}

// --- what changes on the map ---

bool RadarClass::Map_Cell(CELL cell, HouseClass* house)
{
    if (!DisplayClass::Map_Cell(cell, house)) return false;
    Queue_Radar_Cell(cell);
    return true;
}

void RadarClass::Refresh_Cells(CELL cell, const int16_t* list)
{
    if (list != nullptr && *list == 32766) {
        RadarRedraw = 1;
        Mark_For_Redraw(false);
    }
    DisplayClass::Refresh_Cells(cell, list);
}

void RadarClass::Jam_Cell(CELL cell, HouseClass* house)
{
    DisplayClass::Jam_Cell(cell, house);
    Queue_Radar_Cell(cell);
}

void RadarClass::Unjam_Cell(CELL cell, HouseClass* house)
{
    DisplayClass::Unjam_Cell(cell, house);
    Queue_Radar_Cell(cell);
}

void RadarClass::Queue_Radar_Cell(CELL cell)
{
    if (!RadarOn || !Is_Sidebar_Shown() || !Is_Cell_Shown(cell) || !Is_Valid_Cell(cell)) return;
    RadarRedraw = 1;
    Cells[cell].IsRadarPlot = 1;
    if (PendingCount < RADAR_PENDING_MAX) PendingCells[PendingCount++] = int16_t(cell);
}

bool RadarClass::Is_Radar_Active() const { return RadarOn || Player_Has_GPS(); }

bool RadarClass::Radar_Exists() const { return RadarBuilt || Player_Has_GPS(); }

bool RadarClass::Radar_Is_Jammed() const { return RadarJammed && !Player_Has_GPS(); }

void RadarClass::Start_Pulse()
{
    if (RadarOn || Player_Has_GPS()) {
        PulseFrame = 0;
        Pulsing = 1;
    }
}

void RadarClass::Flag_To_Redraw(bool names)
{
    ShowingNames = names;
    RadarRedraw = 1;
    Mark_For_Redraw(true);
}

// --- switching on and off ---

void RadarClass::Radar_Changed(bool was_on)
{
    if (bool(RadarOn) != was_on) {
        RadarRedraw = 1;
        Mark_For_Redraw(false);
    }
    RadarFullRedraw = RadarOn;
}

bool RadarClass::Radar_Activate(int control)
{
    bool was_on = RadarOn;
    auto switch_on = [&] {
        if (!Is_Sidebar_Shown()) {
            Radar_Activate(3);
            return;
        }
        if (RadarOn || TurningOn) return;
        Play_Sound_Effect(Effect("RADARON2"));
        TurningOn = 1;
        if (TurningOff) {
            // The switch-off animation turns back from where it is.
            TurningOff = 0;
        } else {
            ActivationFrame = RadarBuilt ? FRAME_CLOSED : 0;
        }
    };
    auto switch_off = [&] {
        if (!Is_Sidebar_Shown()) {
            Radar_Activate(2);
            return;
        }
        if (!RadarOn || TurningOff) return;
        Play_Sound_Effect(Effect("RADARDN1"));
        TurningOff = 1;
        RadarOn = 0;
        if (TurningOn) {
            TurningOn = 0;
        } else {
            ActivationFrame = FRAME_JAM_FIRST;
        }
    };
    switch (control) {
    case -1:
        if (RadarOn) {
            switch_off();
        } else {
            switch_on();
        }
        Radar_Changed(was_on);
        break;
    case 0: switch_off(); break;
    case 1: switch_on(); break;
    case 2:
        if (!Is_Multiplayer()) MapButton.Disable();
        RadarOn = TurningOn = TurningOff = 0;
        Radar_Changed(was_on);
        break;
    case 3:
        if (!Is_Multiplayer() && Can_Zoom()) MapButton.Enable();
        RadarOn = 1;
        TurningOn = TurningOff = 0;
        Radar_Changed(was_on);
        break;
    case 4:
        RadarBuilt = RadarOn = TurningOn = TurningOff = 0;
        Mark_For_Redraw(false);
        RadarRedraw = 1;
        Radar_Changed(was_on);
        break;
    default: break;
    }
    return was_on;
}

void RadarClass::Update(int& key, int x, int y)
{
    auto redraw = [&] {
        RadarRedraw = 1;
        Mark_For_Redraw(false);
    };
    if (RadarOn && Is_Sidebar_Shown() && OutlineGrow != 0) {
        OutlineGrow--;
        OutlineRedraw = 1;
        redraw();
    }
    if (TurningOn) {
        if (RadarBuilt) {
            ActivationFrame--;
            if (ActivationFrame > FRAME_JAM_FIRST) {
                redraw();
            } else {
                Radar_Activate(3);
            }
        } else {
            int old = ActivationFrame++;
            if (old > 20) {
                RadarBuilt = 1;
                Radar_Activate(3);
            } else {
                redraw();
            }
        }
    }
    if (TurningOff) {
        int old = ActivationFrame++;
        // The last frame is drawn too: the radar rests on it.
        if (old == FRAME_CLOSED - 1) TurningOff = 0;
        redraw();
    }
    if (RadarJammed && !TurningOn && !TurningOff) {
        int old = ActivationFrame++;
        if (old < FRAME_JAM_FIRST - 1 || ActivationFrame > FRAME_JAM_LAST) ActivationFrame = FRAME_JAM_FIRST;
        redraw();
    }
    if (Pulsing) {
        Mark_For_Redraw(true);
        RadarRedraw = 1;
        if (PulseFrame > 7) {
            PulseFrame = 0;
            Pulsing = 0;
        }
    }
    DisplayClass::Update(key, x, y);
}

// --- drawing ---

void Forget_Radar_Shapes()
{
    ActivationShapes = PulseShapes = FrameShapes = nullptr;
    ShapesSide = -2;
}

void RadarClass::Load_Shapes()
{
    int side = PlayerPtr != nullptr ? int(PlayerPtr->ActLike) : -1;
    if (side == ShapesSide) return;
    static std::unique_ptr<uint8_t[]> loose_activation;
    static std::unique_ptr<uint8_t[]> loose_pulse;
    static std::unique_ptr<uint8_t[]> no_loose;
    bool soviet = side == HOUSE_USSR || side == HOUSE_BAD;
    ActivationShapes = Load_Shape_File(soviet ? "USSRRADR.SHP" : "NATORADR.SHP", true, loose_activation);
    PulseShapes = Load_Shape_File("PULSE.SHP", true, loose_pulse);
    FrameShapes = Load_Shape_File(soviet ? "URADRFRM.SHP" : "NRADRFRM.SHP", false, no_loose);
    ShapesSide = side;
}

void RadarClass::Draw_Pulse()
{
    // The ring widens over the map area and is cut at its edges: its last
    // frames reach past them, over the radar's frame and the tab row above
    // the window, which nothing draws again until the screen is redrawn
    // whole. The shape's place stays where the window's pictures are drawn.
    int32_t saved[WINDOW_FIELDS];
    std::memcpy(saved, TextWindowTable[0], sizeof saved);
    const int area_x = WindowX + MapInsetX;
    const int area_y = WindowY + MapInsetY;
    TextWindowTable[0][WINDOWX] = area_x;
    TextWindowTable[0][WINDOWY] = area_y;
    TextWindowTable[0][WINDOWWIDTH] = MapAreaWidth;
    TextWindowTable[0][WINDOWHEIGHT] = MapAreaHeight;
    Draw_Shape_Frame(PulseShapes, PulseFrame++, WindowX + MapInsetX - area_x, WindowY + 1 - area_y, 0, 0);
    std::memcpy(TextWindowTable[0], saved, sizeof saved);
}

void RadarClass::Draw_Radar_Cell(int cell)
{
    if (!RadarOn || cell < 0 || cell >= MAP_CELL_TOTAL || !Is_Valid_Cell(cell) || !In_Playfield(cell)) return;
    if (!Is_Cell_Shown(cell)) return;
    int cx = (cell & 127) - ViewCellX;
    int cy = (cell >> 7) - ViewCellY;
    if (unsigned(cx) >= unsigned(ViewCellWidth) || unsigned(cy) >= unsigned(ViewCellHeight)) return;
    int z = ZoomFactor;
    int px = cx * z;
    int py = cy * z;
    if (px + z > PICTURE_SIDE || py + z > PICTURE_SIDE) return;
    // Its key is left for the next complete redraw to work out.
    Draw_Square(cell, px, py, 0);
    RadarPage page(HiddenView);
    int x = WindowX + MapInsetX + ImageOffsetX + px;
    int y = WindowY + MapInsetY + ImageOffsetY + py;
    if (!page.Usable() || !page.Holds(x, y, z, z)) return;
    for (int j = 0; j < z; j++) {
        const uint8_t* from = Picture + (py + j) * PICTURE_SIDE + px;
        uint8_t* to = page.At(x, y + j);
        for (int i = 0; i < z; i++) to[i] = from[i];
    }
}

void RadarClass::Draw_Square(int cell, int px, int py, uint64_t key)
{
    int z = ZoomFactor;
    const CellClass& c = Cells[cell];
    uint32_t mask = Player_Mask();
    // The key stands for the square only while the picture is kept under
    // the conditions it was drawn in.
    SquareKeys[cell] = PictureKept ? key : 0;
    auto at = [&](int x, int y) { return Picture + (py + y) * PICTURE_SIDE + px + x; };

    int colour = COLOUR_HIDDEN;
    if ((c.JammedBy & ~mask) == 0 && (c.IsRevealed || ShowWholeMap)) {
        colour = c.Cell_Color(true);
        if ((c.JammedBy & mask) != 0 && DarkenTable != nullptr) colour = DarkenTable[colour];
    }
    auto fill = [&](int x, int y, int w, int h, int col) {
        for (int j = 0; j < h; j++) std::memset(at(x, y + j), col, size_t(w));
    };
    // A 3 x 3 picture over the square through a colour table, its colour 0
    // leaving what lies under it.
    auto icon = [&](const uint8_t* pixels, const uint8_t* table) {
        if (pixels == nullptr) return;
        const int* samples = Samples<3>(z);
        for (int j = 0; j < z; j++) {
            const uint8_t* row = pixels + samples[j] * 3;
            uint8_t* out = at(0, j);
            for (int i = 0; i < z; i++) {
                uint8_t p = row[samples[i]];
                if (p != 0) out[i] = table != nullptr ? table[p] : p;
            }
        }
    };

    // A vehicle, vessel or aircraft shown fills the square whole: what lies
    // under the last of them is never seen and is not drawn.
    const ObjectClass* units = c.OccupierPtr;
    bool covered = false;
    if (colour != COLOUR_HIDDEN) {
        for (const ObjectClass* object = c.OccupierPtr; object != nullptr; object = object->Next) {
            RTTIType rtti = object->What_Am_I();
            if (rtti != RTTI_AIRCRAFT && rtti != RTTI_UNIT && rtti != RTTI_VESSEL) continue;
            if (!static_cast<const TechnoClass*>(object)->Shows_On_Radar()) continue;
            units = object;
            covered = true;
        }
    }
    if (!covered) {
        if (colour != 0) {
            fill(0, 0, z, z, colour);
        } else if (z == 1) {
            *at(0, 0) = uint8_t(c.Cell_Color(false));
        } else {
            // The cell's template icon scaled down; a cell without one (or whose
            // icons are not loaded) shows the clear ground, and ground with no
            // picture its land colour.
            const uint8_t* pixels = nullptr;
            auto find_icon = [&](int type, int number) -> const uint8_t* {
                const TemplateTypeClass* ttype = TemplateTypeClass::From_Index(type);
                if (ttype == nullptr || ttype->ImageData == nullptr) return nullptr;
                const void* set = ttype->ImageData;
                if (Icon_Width(set) != 24 || Icon_Height(set) != 24) return nullptr;
                if (number < 0 || number >= Icon_Count(set)) return nullptr;
                int stored = Icon_Set_Map(set)[number];
                if (stored == 255 || stored >= Icon_Stored_Count(set)) return nullptr;
                return Icon_Set_Data(set) + size_t(stored) * 24 * 24;
            };
            int type = c.TemplateType;
            if (type != 0 && type != 255 && type != TEMPLATE_NONE) pixels = find_icon(type, c.TemplateIcon);
            if (pixels == nullptr) pixels = find_icon(0, c.Clear_Icon());
            if (pixels == nullptr) {
                fill(0, 0, z, z, c.Cell_Color(false));
            } else {
                // The land's colour is looked up only for an icon pixel of 0.
                int land = -1;
                auto square = [&](auto side) {
                    const int* samples = Samples<24>(side);
                    for (int j = 0; j < side; j++) {
                        const uint8_t* row = pixels + samples[j] * 24;
                        uint8_t* out = at(0, j);
                        for (int i = 0; i < side; i++) {
                            uint8_t p = row[samples[i]];
                            if (p == 0) {
                                if (land < 0) land = c.Cell_Color(false);
                                p = uint8_t(land);
                            }
                            out[i] = p;
                        }
                    }
                };
                // The common zooms with the square's side known to the compiler.
                switch (z) {
                case 2: square(std::integral_constant<int, 2>()); break;
                case 3: square(std::integral_constant<int, 3>()); break;
                default: square(z); break;
                }
            }
        }
        if (colour == COLOUR_HIDDEN) return;

        // What lies on the ground: the overlay, the terrain objects, the units.
        if (c.OverlayType != CELL_OVERLAY_NONE) {
            const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(c.OverlayType);
            if (overlay != nullptr && overlay->IsRadarVisible) {
                const uint8_t* table = overlay->IsOre ? PassabilityTints[TINT_SLOW] : InvulnerableRemap;
                icon(overlay->Radar_Icon(c.OverlayData), table);
            }
        }
        const TerrainClass* terrain[OVERLAPPER_COUNT + 1];
        int terrains = 0;
        auto add_terrain = [&](const ObjectClass* object) {
            if (object != nullptr && object->What_Am_I() == RTTI_TERRAIN && terrains < OVERLAPPER_COUNT + 1) {
                terrain[terrains++] = static_cast<const TerrainClass*>(object);
            }
        };
        for (const ObjectClass* object = c.OccupierPtr; object != nullptr; object = object->Next) add_terrain(object);
        for (const ObjectClass* object : c.Overlapper) add_terrain(object);
        std::stable_sort(terrain, terrain + terrains, [](const TerrainClass* a, const TerrainClass* b) {
            return a->Sort_Coord() < b->Sort_Coord();
        });
        for (int i = 0; i < terrains; i++) {
            if (z == 1) {
                *at(0, 0) = COLOUR_TERRAIN;
            } else {
                icon(terrain[i]->Radar_Icon_Of_Cell(CELL(cell)), InvulnerableRemap);
            }
        }
    }
    for (const ObjectClass* object = units; object != nullptr; object = object->Next) {
        RTTIType rtti = object->What_Am_I();
        if (rtti != RTTI_AIRCRAFT && rtti != RTTI_INFANTRY && rtti != RTTI_UNIT && rtti != RTTI_VESSEL) continue;
        const TechnoClass* techno = static_cast<const TechnoClass*>(object);
        if (!techno->Shows_On_Radar()) continue;
        const HouseClass* house = techno->House.Is_Valid() ? static_cast<const HouseClass*>(techno->House) : nullptr;
        int unit_colour = House_Radar_Colour(house);
        if (rtti != RTTI_INFANTRY) {
            fill(0, 0, z, z, unit_colour);
            continue;
        }
        // A soldier is a small square where it stands in the cell; a spy
        // shows in the player's colours.
        if (techno->Techno_Type_Class().ID == INFANTRY_SPY) unit_colour = House_Radar_Colour(PlayerPtr);
        int d = std::max(1, z / 3);
        int step = 256 / (z + 1);
        int ox = std::clamp(int(Coord_X(techno->Coord) & 0xFF) / step - d / 2, 0, z - d);
        int oy = std::clamp(int(Coord_Y(techno->Coord) & 0xFF) / step - d / 2, 0, z - d);
        fill(ox, oy, d, d, unit_colour);
    }
}

RadarClass::BracketBox RadarClass::Bracket_Box(CELL at, int grow) const
{
    int z = ZoomFactor;
    int width = (TacLeptonWidth + 128) / 256;
    int height = (TacLeptonHeight + 128) / 256;
    int cx = (at & 127) - ViewCellX;
    int cy = ((at >> 7) & 127) - ViewCellY;
    return BracketBox{cx * z - grow, cy * z - grow, (cx + width) * z - 1 + grow, (cy + height) * z - 1 + grow};
}

void RadarClass::Visit_Bracket_Cells(CELL at, int grow, const std::function<void(CELL)>& visit) const
{
    // Every playfield cell under an arm, walked a cell at a time from each
    // corner; the arms of brackets at the playfield's edge reach no cell
    // beyond it.
    int z = ZoomFactor;
    if (z < 1) return;
    BracketBox b = Bracket_Box(at, grow);
    int arm = BRACKET_ARM / z + 2;
    const int corners[4][4] = {
        {b.Left, b.Top, 1, 1}, {b.Right, b.Top, -1, 1}, {b.Left, b.Bottom, 1, -1}, {b.Right, b.Bottom, -1, -1}};
    for (const auto& corner : corners) {
        int column = Floor_Div(corner[0], z) + ViewCellX;
        int row = Floor_Div(corner[1], z) + ViewCellY;
        for (int k = 0; k < arm; k++) {
            for (int n = 0; n < 2; n++) {
                int x = column + (n == 0 ? corner[2] * k : 0);
                int y = row + (n == 1 ? corner[3] * k : 0);
                if (x < PlayfieldX || x >= PlayfieldX + PlayfieldWidth) continue;
                if (y < PlayfieldY || y >= PlayfieldY + PlayfieldHeight) continue;
                visit(CELL(y * 128 + x));
            }
        }
    }
}

void RadarClass::Forget_Outline()
{
    if (LastOutlineCell != -1 && Is_Valid_Cell(LastOutlineCell)) {
        Visit_Bracket_Cells(LastOutlineCell, LastOutlineGrow, [&](CELL c) { Cells[c].IsRadarOutline = 0; });
    }
    LastOutlineCell = -1;
}

void RadarClass::Draw_View_Outline(bool forced, bool erase)
{
    CELL cell = Cell_Of_Coord(TacticalCoord);
    if (!forced && cell == LastOutlineCell && OutlineGrow == LastOutlineGrow) return;
    if (ZoomFactor < 1) return;
    if (LastOutlineCell != -1 && Is_Valid_Cell(LastOutlineCell)) {
        Visit_Bracket_Cells(LastOutlineCell, LastOutlineGrow, [&](CELL c) {
            Cells[c].IsRadarOutline = 0;
            if (erase) Draw_Radar_Cell(c);
        });
    }
    Visit_Bracket_Cells(cell, OutlineGrow, [&](CELL c) { Cells[c].IsRadarOutline = 1; });
    RadarPage page(HiddenView);
    if (page.Usable()) {
        BracketBox b = Bracket_Box(cell, OutlineGrow);
        int left = WindowX + MapInsetX + ImageOffsetX;
        int top = WindowY + MapInsetY + ImageOffsetY;
        auto put = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < ImageWidth && y < ImageHeight) page.Put(left + x, top + y, COLOUR_BRACKET);
        };
        for (int k = 0; k < BRACKET_ARM; k++) {
            put(b.Left + k, b.Top);
            put(b.Left, b.Top + k);
            put(b.Right - k, b.Top);
            put(b.Right, b.Top + k);
            put(b.Left + k, b.Bottom);
            put(b.Left, b.Bottom - k);
            put(b.Right - k, b.Bottom);
            put(b.Right, b.Bottom - k);
        }
    }
    LastOutlineCell = cell;
    LastOutlineGrow = OutlineGrow;
    OutlineRedraw = 0;
}

void RadarClass::Draw_Activation_Frame()
{
    if (!Is_Sidebar_Shown() || ShowingNames) return;
    int x = WindowX + MapInsetX;
    int y = WindowY + MapInsetY;
    Draw_Box(x - 1, y - 1, MapAreaWidth + 2, MapAreaHeight + 2, 1, false);
    Fill_Rect(HiddenView, x, y, x + MapAreaWidth - 1, y + MapAreaHeight - 1, 0);
    Draw_Shape_Frame(ActivationShapes, ActivationFrame, WindowX, WindowY + 1, 0, 0);
    Mark_For_Redraw(false);
}

bool RadarClass::Draw_Spied_House()
{
    if (!Is_Sidebar_Shown()) return false;
    Draw_Shape_Frame(FrameShapes, 1, WindowX, WindowY + 2, 0, 0);
    int x = WindowX + MapInsetX + 12;
    int y = WindowY + MapInsetY;
    Print_Text(Text_Of_Number(TXT_SPY_INFO), x, y + 4, nullptr, 0, RADAR_TEXT_STYLE);
    const HouseClass* house = HouseClass::Find_By_Type(SpiedHouse);
    if (house == nullptr || !house->IsActive || (house->RadarSpiedByMask & Player_Mask()) == 0) return false;
    const ColorScheme* scheme = house->ColorScheme < SCHEME_COUNT ? &ColorSchemes[house->ColorScheme] : nullptr;
    char name[32];
    const HouseTypeClass* type = house->Type_Class();
    Cut_Name(type != nullptr ? type->Name() : "", name, sizeof name);
    Print_Text("%s", x, y + 18, scheme, 0, RADAR_TEXT_STYLE, name);
    Print_Text(Text_Of_Number(TXT_BUILDINGS), x, y + 31, scheme, 0, RADAR_TEXT_STYLE);
    Print_Text("%d", x, y + 44, scheme, 0, RADAR_TEXT_STYLE, int(house->LiveBuildings));
    Print_Text(Text_Of_Number(TXT_UNITS), x, y + 57, scheme, 0, RADAR_TEXT_STYLE);
    Print_Text("%d", x, y + 70, scheme, 0, RADAR_TEXT_STYLE, int(house->LiveUnits));
    Print_Text(Text_Of_Number(TXT_INFANTRY), x, y + 83, scheme, 0, RADAR_TEXT_STYLE);
    Print_Text("%d", x, y + 96, scheme, 0, RADAR_TEXT_STYLE, int(house->LiveInfantry));
    return true;
}

void RadarClass::Draw_Names()
{
    if (!Is_Sidebar_Shown()) return;
    Draw_Shape_Frame(FrameShapes, 1, WindowX, WindowY + 2, 0, 0);
    int x = WindowX + MapInsetX;
    int y = WindowY + MapInsetY + 4;
    int right = x + MapAreaWidth - 2;
    Print_Text(Text_Of_Number(TXT_PLAYER), x, y, nullptr, 0, RADAR_TEXT_STYLE);
    Print_Text(Text_Of_Number(TXT_KILLS), right, y, nullptr, 0, RADAR_TEXT_STYLE | STYLE_RIGHT);
    Draw_Line(HiddenView, x, y + 13, x + MapAreaWidth - 1, y + 13, COLOUR_RULE);
    int row_y = y + 17;
    int players = Session.Players.Count();
    for (int type = HOUSE_MULTI1; type < HOUSE_MULTI1 + players && type < HOUSE_COUNT; type++) {
        const HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr) continue;
        char name[32];
        Cut_Name(house->IsHuman ? house->PlayerName : Text_Of_Number(TXT_COMPUTER), name, sizeof name);
        const ColorScheme* scheme = &ColorSchemes[SCHEME_GREY];
        TextPrintStyle style = RADAR_TEXT_STYLE;
        if (house->IsDefeated) {
            style |= STYLE_NO_SHADOW;
        } else if (house->ColorScheme < SCHEME_COUNT) {
            scheme = &ColorSchemes[house->ColorScheme];
        }
        int kills = 0;
        for (int other = 0; other < HOUSE_COUNT; other++) {
            kills += house->UnitsDestroyed[other] + house->BuildingsDestroyed[other];
        }
        Print_Text("%s", x, row_y, scheme, 0, style, name);
        Print_Text("%2d", right, row_y, scheme, 0, style | STYLE_RIGHT, kills);
        row_y += 13;
    }
}

void RadarClass::Draw_Layer(bool complete)
{
    DisplayClass::Draw_Layer(complete);
    if (!complete && !RadarRedraw && !RadarFullRedraw) return;
    if (RadarFullRedraw) PictureKept = false;
    Check_Conditions(*this);
    Load_Shapes();
    ViewPortClass* caller = Set_Draw_Page(&HiddenView);
    bool locked = HiddenView.Lock();
    auto done = [&] {
        if (locked) HiddenView.Unlock();
        Set_Draw_Page(caller);
    };
    if (ShowingNames) {
        Draw_Names();
        RadarRedraw = 0;
        done();
        return;
    }
    if (ShowingSpiedHouse) {
        RadarRedraw = 0;
        if (Draw_Spied_House()) {
            done();
            return;
        }
    }
    if (TurningOn || TurningOff || RadarJammed) {
        Draw_Activation_Frame();
        RadarRedraw = 0;
        done();
        return;
    }
    if (!Is_Sidebar_Shown()) {
        done();
        return;
    }
    if (!RadarOn) {
        Draw_Shape_Frame(ActivationShapes, RadarBuilt ? FRAME_CLOSED : 0, WindowX, WindowY + 2, 0, 0);
        RadarFullRedraw = false;
        RadarRedraw = 0;
        done();
        return;
    }
    if (!complete && RadarRedraw && !RadarFullRedraw && !Pulsing) {
        // The queued cells; past a full queue the scan of the flags finds
        // the rest, 400 a render.
        RadarRedraw = 0;
        for (int i = 0; i < PendingCount; i++) {
            CELL cell = PendingCells[i];
            if (!Is_Cell_Shown(cell) || !Is_Valid_Cell(cell)) continue;
            Cells[cell].IsRadarPlot = 0;
            Draw_Radar_Cell(cell);
            if (Cells[cell].IsRadarOutline) OutlineRedraw = 1;
        }
        bool overflowed = PendingCount >= RADAR_PENDING_MAX;
        PendingCount = 0;
        if (overflowed) {
            for (int y = PlayfieldY; y < PlayfieldY + PlayfieldHeight && PendingCount < RADAR_PENDING_MAX; y++) {
                for (int x = PlayfieldX; x < PlayfieldX + PlayfieldWidth && PendingCount < RADAR_PENDING_MAX; x++) {
                    CELL cell = CELL(y * 128 + x);
                    if (!Cells[cell].IsRadarPlot || !Is_Cell_Shown(cell)) continue;
                    PendingCells[PendingCount++] = int16_t(cell);
                    RadarRedraw = 1;
                }
            }
        }
        Draw_View_Outline(OutlineRedraw);
        done();
        return;
    }

    // Everything.
    Draw_Shape_Frame(FrameShapes, 1, WindowX, WindowY + 2, 0, 0);
    int area_x = WindowX + MapInsetX;
    int area_y = WindowY + MapInsetY;
    if (ImageOffsetX == 0 && ImageOffsetY == 0) {
        Fill_Rect(HiddenView, area_x, area_y, area_x + MapAreaWidth - 1, area_y + MapAreaHeight - 1, COLOUR_HIDDEN);
    } else if (ImageOffsetX != 0 && ImageOffsetY != 0 && !Zoomed && ImageWidth < MapAreaWidth - 1 &&
               ImageHeight < MapAreaHeight - 1) {
        Draw_Rect(HiddenView, area_x + ImageOffsetX - 1, area_y + ImageOffsetY - 1, area_x + ImageOffsetX + ImageWidth,
                  area_y + ImageOffsetY + ImageHeight, COLOUR_FRAME);
    }
    int first_x = Zoomed ? ViewCellX : PlayfieldX;
    int first_y = Zoomed ? ViewCellY : PlayfieldY;
    int last_x = Zoomed ? ViewCellX + ViewCellWidth : PlayfieldX + PlayfieldWidth;
    int last_y = Zoomed ? ViewCellY + ViewCellHeight : PlayfieldY + PlayfieldHeight;
    int left = area_x + ImageOffsetX;
    int top = area_y + ImageOffsetY;
    RadarPage page(HiddenView);
    bool erased = false;
    bool shown = page.Usable() && page.Holds(left, top, ImageWidth, ImageHeight) && ImageWidth <= PICTURE_SIDE &&
                 ImageHeight <= PICTURE_SIDE;
    if (shown) {
        // A picture not kept under these conditions starts from what lies
        // under it on the page and has every square drawn; a kept one has
        // only the squares drawn whose cells changed.
        bool whole = !PictureKept;
        if (whole) {
            for (int row = 0; row < ImageHeight; row++) {
                std::memcpy(Picture + row * PICTURE_SIDE, page.At(left, top + row), size_t(ImageWidth));
            }
            Kept = Conditions_Of(*this);
            PictureKept = true;
        }
        // The cells both of the view and of the playfield, whose squares
        // all lie on the picture.
        uint32_t mask = Player_Mask();
        int z = ZoomFactor;
        int from_x = std::max({first_x, 0, int(ViewCellX), int(PlayfieldX)});
        int to_x = std::min({last_x, 128, ViewCellX + ViewCellWidth, PlayfieldX + PlayfieldWidth});
        int from_y = std::max({first_y, 0, int(ViewCellY), int(PlayfieldY)});
        int to_y = std::min({last_y, 128, ViewCellY + ViewCellHeight, PlayfieldY + PlayfieldHeight});
        for (int y = from_y; y < to_y; y++) {
            for (int x = from_x; x < to_x; x++) {
                CELL cell = CELL(y * 128 + x);
                if (!Is_Valid_Cell(cell)) continue;
                uint64_t key = Square_Key(Cells[cell], mask);
                if (!whole && key != CELL_KEY_OBJECTS && key == SquareKeys[cell]) continue;
                Draw_Square(cell, (x - ViewCellX) * z, (y - ViewCellY) * z, key);
            }
        }
        for (int row = 0; row < ImageHeight; row++) {
            std::memcpy(page.At(left, top + row), Picture + row * PICTURE_SIDE, size_t(ImageWidth));
        }
        // The picture copied holds no brackets: the old ones need no erasing.
        erased = true;
    } else {
        for (int y = std::max(first_y, 0); y < std::min(last_y, 128); y++) {
            for (int x = std::max(first_x, 0); x < std::min(last_x, 128); x++) {
                CELL cell = CELL(y * 128 + x);
                if (In_Playfield(cell) && Is_Cell_Shown(cell)) Draw_Radar_Cell(cell);
            }
        }
    }
    if (Pulsing) Draw_Pulse();
    Draw_View_Outline(true, !erased);
    RadarFullRedraw = false;
    RadarRedraw = 0;
    if (caller == &VisibleView) {
        Hide_Mouse_Cursor();
        Blit_View(HiddenView, VisibleView, WindowX, WindowY, WindowX, WindowY, WindowWidth, WindowHeight, false);
        Show_Mouse_Cursor();
    }
    done();
}

// --- the map button and the spied houses ---

bool RadarClass::Show_Next_Spied_House()
{
    RadarRedraw = 0;
    ShowingNames = 0;
    RadarRedraw = 1;
    int first = Is_Multiplayer() ? HOUSE_MULTI1 : 0;
    int last = Is_Multiplayer() ? HOUSE_MULTI1 + 7 : 7;
    int start = ShowingSpiedHouse ? int(SpiedHouse) + 1 : first;
    for (int type = std::max(start, first); type <= last; type++) {
        const HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr || !house->IsActive || house == PlayerPtr) continue;
        if ((house->RadarSpiedByMask & Player_Mask()) == 0) continue;
        SpiedHouse = uint8_t(type);
        ShowingSpiedHouse = 1;
        Mark_For_Redraw(true);
        return true;
    }
    ShowingSpiedHouse = 0;
    Mark_For_Redraw(true);
    return false;
}

void RadarClass::Cycle_Radar_Mode()
{
    CELL view = Cell_Of_Coord(TacticalCoord);
    if (!RadarOn) {
        if (Is_Multiplayer()) Flag_To_Redraw(!ShowingNames);
        return;
    }
    if (!Is_Multiplayer() || Zoomed) {
        if (Zoomed) {
            Toggle_Zoom(view);
        } else if (!Show_Next_Spied_House()) {
            Toggle_Zoom(view);
        }
        return;
    }
    if (!ShowingNames && !ShowingSpiedHouse) {
        Flag_To_Redraw(true);
        return;
    }
    Flag_To_Redraw(false);
    if (!Show_Next_Spied_House()) Toggle_Zoom(view);
}

// --- clicks ---

bool RadarClass::Radar_Action(uint32_t flags, int& key)
{
    bool shown = Is_Sidebar_Shown();
    if (shown) Help_Text(0);
    if (!RadarOn) {
        if (shown) Override_Mouse_Shape(0, true);
        return false;
    }
    if (ShowingNames) return RadarGadget.GadgetClass::Do_Action(flags, key);

    int low = key & 0xFF;
    bool button = key != 0 && (key & KN_VK_BIT) != 0 && (low == KN_LMOUSE || low == KN_RMOUSE);
    bool event = button && TheKeyboard != nullptr && (flags & (MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE | MOUSE_RIGHT_PRESS)) != 0;
    int x = event ? TheKeyboard->EventMouseX : Mouse_X();
    int y = event ? TheKeyboard->EventMouseY : Mouse_Y();
    int hit = Radar_Hit_Test(x, y, true);
    if (hit == 1) {
        CELL cell = CELL(y * 128 + x);
        if (In_Playfield(cell)) {
            // The orders a click on the cell's middle gives on the map.
            bool shrouded = !Cells[cell].IsRevealed && !ShowWholeMap;
            ObjectClass* object = nullptr;
            ActionType action = ACTION_NONE;
            bool orders = false;
            if (CurrentObject.Count() > 0) {
                object = shrouded ? nullptr : Cell_Object(cell, 12, 12);
                ObjectClass* lead = CurrentObject[0];
                action = object != nullptr ? lead->Action_On_Object(object) : lead->Action_On_Cell(cell);
                // A selection that takes no order there (a building, which
                // never moves, with nothing to attack) leaves the radar to
                // move the view, as with nothing selected.
                orders = lead->Action_On_Cell(cell) != ACTION_NONE || action == ACTION_ATTACK ||
                         action == ACTION_ENTER || action == ACTION_CAPTURE || action == ACTION_SABOTAGE;
            }
            if (orders) {
                switch (action) {
                case ACTION_MOVE:
                case ACTION_NOMOVE:
                case ACTION_ENTER:
                case ACTION_ATTACK:
                case ACTION_CAPTURE:
                case ACTION_SABOTAGE: break;
                default:
                    action = ACTION_NONE;
                    object = nullptr;
                    break;
                }
                if (action == ACTION_NONE) {
                    if (object != nullptr && object->IsSelected) {
                        object = nullptr;
                    } else {
                        action = ACTION_NOMOVE;
                    }
                }
                if ((flags & MOUSE_RIGHT_PRESS) != 0) On_Right_Press();
                if ((flags & MOUSE_LEFT_UP) != 0) On_Left_Up(cell, shrouded, object, action, true);
                if ((flags & MOUSE_LEFT_PRESS) != 0) On_Left_Release(cell, 12, 12, object, action, true);
            } else {
                Set_Default_Mouse(28, !Zoomed);
                CELL zoom_at = cell;
                if ((flags & MOUSE_LEFT_PRESS) != 0) {
                    int cx = (cell & 127) - (TacLeptonWidth / 256) / 2;
                    int cy = (cell >> 7) - (TacLeptonHeight / 256) / 2;
                    cx = std::max(cx, int(PlayfieldX));
                    cy = std::max(cy, int(PlayfieldY));
                    Set_Tactical_Position(Cell_Center_Coord(CELL(cy * 128 + cx)));
                    IsDisplayRedraw = 1;
                    Mark_For_Redraw(true);
                    OutlineGrow = 4;
                    zoom_at = Cell_Of_Coord(DesiredTacticalCoord);
                }
                if ((flags & MOUSE_RIGHT_PRESS) != 0) Toggle_Zoom(zoom_at);
            }
        }
    } else if (hit == -1) {
        Override_Mouse_Shape(0, true);
    }
    return RadarGadget.GadgetClass::Do_Action(flags, key);
}

// --- the saved record ---

// The record's fields and their widths: the window's ten words, the bits,
// the three animation counters, the view's five, the picture's four, the
// zoom, the spied house's byte, the queue's count and its 400 cells; it
// fills bytes 484 to 1384 of the map's image.
static_assert(10 * 4 + 4 + 3 * 4 + 5 * 4 + 4 * 4 + 4 + 1 + 4 + RADAR_PENDING_MAX * 2 == RADAR_RECORD_SIZE);
static_assert(484 + RADAR_RECORD_SIZE == 1385);

void RadarClass::Walk(RecordWalker& w)
{
    // The window's place and size belong to this screen: a record's are
    // read past and the screen's kept.
    int32_t geometry[10] = {WindowX,      MapInsetX,     WindowY,   MapInsetY,  WindowWidth,
                            WindowHeight, MapAreaWidth,  MapAreaHeight, SpareWidth, SpareHeight};
    static const char* const names[10] = {"WindowX",     "MapInsetX",    "WindowY",       "MapInsetY",
                                          "WindowWidth", "WindowHeight", "MapAreaWidth", "MapAreaHeight",
                                          "Spare1",      "Spare2"};
    for (int i = 0; i < 10; i++) w.Int(names[i], geometry[i], 4);
    w.Bits("RadarBits", [&] { return Radar_Bits(); }, [&](uint32_t v) { Set_Radar_Bits(v); }, 4);
    w.Int("PulseFrame", PulseFrame, 4);
    w.Int("OutlineGrow", OutlineGrow, 4, 0, 127);
    w.Int("ActivationFrame", ActivationFrame, 4, 0, FRAME_CLOSED);
    w.Int("ViewCellX", ViewCellX, 4, 0, MAP_CELL_W - 1);
    w.Int("ViewCellY", ViewCellY, 4, 0, MAP_CELL_H - 1);
    w.Int("ViewCellWidth", ViewCellWidth, 4, 0, MAP_CELL_W);
    w.Int("ViewCellHeight", ViewCellHeight, 4, 0, MAP_CELL_H);
    w.Int("ViewCell", ViewCell, 4, 0, MAP_CELL_TOTAL - 1);
    w.Int("ImageOffsetX", ImageOffsetX, 4, 0, 128);
    w.Int("ImageOffsetY", ImageOffsetY, 4, 0, 128);
    w.Int("ImageWidth", ImageWidth, 4, 0, 128);
    w.Int("ImageHeight", ImageHeight, 4, 0, 128);
    w.Int("ZoomFactor", ZoomFactor, 4, 1, 128);
    w.Int("SpiedHouse", SpiedHouse, 1, 0, HOUSE_COUNT - 1);
    w.Int("PendingCount", PendingCount, 4, 0, RADAR_PENDING_MAX);
    for (int i = 0; i < RADAR_PENDING_MAX; i++) {
        if (i < PendingCount) {
            w.Int("PendingCells", PendingCells[i], 2, 0, MAP_CELL_TOTAL - 1);
        } else {
            w.Int("PendingCells", PendingCells[i], 2);
        }
    }
    if (!w.Is_Reading() || !w.Ok()) return;
    // The view and its picture as a whole: inside the map and the map area.
    if (ViewCellX + ViewCellWidth > MAP_CELL_W || ViewCellY + ViewCellHeight > MAP_CELL_H) {
        w.Fail("the radar's view reaches off the map");
    } else if (ViewCell != ViewCellY * MAP_CELL_W + ViewCellX) {
        w.Fail("the radar's view cell is not its corner");
    } else if (ImageWidth != ViewCellWidth * ZoomFactor || ImageHeight != ViewCellHeight * ZoomFactor) {
        w.Fail("the radar's picture does not fit its view");
    } else if (ImageOffsetX + ImageWidth > 128 || ImageOffsetY + ImageHeight > 128) {
        w.Fail("the radar's picture reaches off its map area");
    }
}
