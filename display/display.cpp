/*
 * Draws the part of the map in view and keeps what belongs to it: position and size, shroud,
 * object layers and the map sections of a scenario. Changes mark cells, and Draw_Layer later draws
 * the marked ground, the objects and the shroud, then clears the marks. Outside scenario set-up a
 * scroll is first only a wish in DesiredTacticalCoord, which Move_View takes up during the next
 * draw. Positions are in leptons, 256 a cell, and a cell number is row * 128 + column. Init_Once
 * has to come before drawing, as it sizes the mark bits, and a scenario sets the playfield before
 * it places the view.
 */
#include "display/display.h"
#include "display/tactical.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/buffer.h"
#include "library/diskfile.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/textwin.h"
#include "library/iconcache.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/ini.h"
#include "model/object.h"
#include "model/techno.h"
#include "model/technotype.h"
#include "model/saveload.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/init.h"
#include "shell/palettes.h"
#include "shell/utility.h"
#include "shell/lookups.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/shapedraw.h"
#include "terrain/terrain.h"
#include "ui/msglist.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/theater.h"
#include "ui/options.h"

// Drawn from the first layer to the last and, within a layer, from index 0 up, so what comes later
// covers what came before.
LayerClass DisplayLayers[LAYER_COUNT];
// One bit a cell, set for ground to be drawn at the next Draw_Layer. Its length is 0 until
// Init_Once, which is why its users here ask for the length before they set or clear bits.
BitVectorClass CellRedraw;
const void* TransIcons = nullptr;
const void* FlagShapes = nullptr;
// Owned here: Set_Theater deletes and replaces it. Null means that the current theater's archive
// could not be read.
MixArchiveClass* TheaterArchive = nullptr;
const void* ShadowShapes = nullptr;
bool DebugCellInfo = false;
bool EditorPassability = false;

// Indexed by the mask of unseen neighbours that Shroud_Edge builds. An entry from 0 up is a frame
// of ShadowShapes, -1 means no edge to draw, and -2 means that the cell is filled black although
// it was seen.
const int8_t ShroudEdgeTable[256] = {
    -1, 33, 2,  2,  34, 37, 2,  2,  4,  26, 6,  6,  4,  26, 6,  6,  35, 45, 17, 17, 38, 41, 17, 17, 4,  26, 6,  6,
    4,  26, 6,  6,  8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14, 8,  21, 10, 10, 27, 31, 10, 10,
    12, 23, 14, 14, 12, 23, 14, 14, 32, 36, 25, 25, 44, 40, 25, 25, 19, 30, 20, 20, 19, 30, 20, 20, 39, 43, 29, 29,
    42, 46, 29, 29, 19, 30, 20, 20, 19, 30, 20, 20, 8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,
    8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14, 1,  1,  3,  3,  16, 16, 3,  3,  5,  5,  7,  7,
    5,  5,  7,  7,  24, 24, 18, 18, 28, 28, 18, 18, 5,  5,  7,  7,  5,  5,  7,  7,  9,  9,  11, 11, 22, 22, 11, 11,
    13, 13, -2, -2, 13, 13, -2, -2, 9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2, 1,  1,  3,  3,
    16, 16, 3,  3,  5,  5,  7,  7,  5,  5,  7,  7,  24, 24, 18, 18, 28, 28, 18, 18, 5,  5,  7,  7,  5,  5,  7,  7,
    9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2, 9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2,
    13, 13, -2, -2,
};

namespace {

// Pixels and leptons: 24 pixels and 256 leptons a cell.
int Lepton_To_Pixels(int lepton) { return (lepton * 24 + 128) / 256; }
// The 12 is half the divisor and rounds to the nearest lepton. One pixel becomes 268 / 24 = 11
// leptons, which Lepton_To_Pixels turns back into (264 + 128) / 256 = 1, so whole pixels survive
// the trip.
int Pixels_To_Lepton(int pixel) { return (pixel * 256 + 12) / 24; }

// A whole decimal number, nothing else (a sign allowed); false otherwise.
bool Parse_Number(const char* text, long& value)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    // The value is written even when the text is then refused, so callers must look at the result
    // first. "12 " passes and "12x" does not.
    value = std::strtol(text, &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t')) end++;
    return end != nullptr && *end == '\0';
}

// The top-left cell of the view for a home cell: 10 columns left and 8 rows
// up, held to the map.
COORDINATE View_Start_Coord(CELL home)
{
    // Home at column 20, row 30 puts the corner at column 10, row 22. Only the top and left are
    // held here; the callers pass the result to Set_Tactical_Position, which holds the other two
    // sides.
    int x = (home & 127) - 10;
    int y = ((home >> 7) & 127) - 8;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    return Cell_Center_Coord(CELL(y * 128 + x));
}

// "SHADOW.SHP": a loose file in the current directory first, else the
// archives' copy; a file that is no sound keyframe shape counts as none.
const void* Load_Shadow_Shapes()
{
    // The static owner keeps the loose file's bytes alive after the return, as ShadowShapes goes
    // on pointing into them. They are moved into it only once the check has passed, so a bad file
    // falls through to the archives' copy.
    static std::unique_ptr<uint8_t[]> loose;
    DiskFileClass file("SHADOW.SHP");
    if (file.Exists()) {
        int size = 0;
        std::unique_ptr<uint8_t[]> bytes(Load_File_Into_Memory(file, &size));
        if (bytes != nullptr && Keyframe_Shape_Check(bytes.get(), size_t(size))) {
            loose = std::move(bytes);
            return loose.get();
        }
    }
    int size = 0;
    const void* shapes = Game_Data_File("SHADOW.SHP", &size);
    if (shapes == nullptr || !Keyframe_Shape_Check(shapes, size_t(size))) return nullptr;
    return shapes;
}

}  // namespace

void Walk_Reserved_Bytes(RecordWalker& w, const char* name, int size)
{
    // Keeps a stretch of a record in its place without a field behind it: zeros go out on a save,
    // and on a load what comes in is dropped. A negative size counts as none.
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    w.Bytes(name, bytes.data(), int(bytes.size()));
}

DisplayClass::DisplayClass()
    : IsDisplayRedraw(1), IsRepairMode(0), IsSellMode(0), IsBandBox(0), IsBandPending(0), IsShroudEdgePresent(0)
{
    // A small view that stands until Init_Once sets the real one.
    Set_View_Dimensions(0, 8, 13, 8);
}

void DisplayClass::Init_Once()
{
    MapClass::Init_Once();
    CellRedraw.Resize(MAP_CELL_TOTAL);
    for (LayerClass& layer : DisplayLayers) layer.Init_Once();
    TransIcons = Find_Icon_Set("TRANS.ICN");
    ShadowShapes = Load_Shadow_Shapes();
    FlagShapes = Find_Shape_Set("FLAGFLY.SHP");
    // A size of -1 fills the screen from the given corner, which leaves the top 16 rows of pixels
    // out of the view.
    Set_View_Dimensions(0, 16, -1, -1);
}

void DisplayClass::Clear_State()
{
    MapClass::Clear_State();
    // Both pointers are let go without deleting what they point to.
    PendingObjectPtr = nullptr;
    PendingObject = nullptr;
    PendingHouse = -1;
    CursorFootprint = nullptr;
    SpecialTargetMode = -1;
    IsRepairMode = IsSellMode = IsBandBox = IsBandPending = 0;
    for (LayerClass& layer : DisplayLayers) layer.Init();
}

bool DisplayClass::Decode_Pointers()
{
    if (!MapClass::Decode_Pointers()) return false;
    // A placement under way is not carried over a load, so the pointer is dropped here whatever
    // the record held.
    PendingObjectPtr = nullptr;
    return true;
}

void DisplayClass::Set_Theater(int theater)
{
    MapClass::Set_Theater(theater);
    if (theater < 0 || theater >= THEATER_COUNT) return;
    CurrentScenario.Theater = int8_t(theater);
    if (theater != LastTheater || TheaterArchive == nullptr) {
        // Nothing may keep pointing into the archive that goes: the type
        // shapes taken from it are loaded again below.
        Invalidate_Icon_Cache();
        // Stands at none while the images change over. The real value is set at the very end, so
        // an archive that fails to load makes the next call try again.
        LastTheater = THEATER_NONE;
        delete TheaterArchive;
        TheaterArchive = nullptr;
        char name[32];
        std::snprintf(name, sizeof name, "%s.MIX", Theaters[theater].Root);
        TheaterArchive = new MixArchiveClass(name, nullptr);
        if (!TheaterArchive->Cache()) {
            // Without its archive the theater has no ground to show; the
            // next scenario tries again.
            platform::Debug_Printf("Theater archive %s cannot be read\n", name);
            delete TheaterArchive;
            TheaterArchive = nullptr;
        }
    }
    // The theater's own palette becomes the game's, and every colour table
    // of the view is made from it; the player's picture settings then
    // apply to the new colours.
    char palette_name[32];
    std::snprintf(palette_name, sizeof palette_name, "%s.PAL", Theaters[theater].Root);
    int palette_size = 0;
    const void* palette = Game_Data_File(palette_name, &palette_size);
    // A missing or short palette file leaves the colours as they were, and the tables are then
    // built from those.
    if (palette != nullptr && palette_size >= int(PALETTE_BYTES)) {
        Palette_From_Memory(palette, PALETTE_BYTES, GamePalette);
        // Copied before the player's settings are applied, so this keeps the theater's colours as
        // they were loaded.
        OriginalPalette = GamePalette;
    }
    Build_Theater_Tables(theater);
    PlayerOptions.Apply_Palette_Settings();
    TerrainTypeClass::Init_Theater(theater);
    TemplateTypeClass::Init_Theater(TheaterType(theater));
    OverlayTypeClass::Init_Theater(theater);
    SmudgeTypeClass::Init_Theater(theater);
    BuildingTypeClass::Load_Theater_Images(theater);
    AnimTypeClass::Load_Theater_Images(theater);
    // One marker for every theater loader: the theater is recorded only
    // once all of them have run, and only when its archive was there.
    LastTheater = TheaterArchive != nullptr ? theater : int(THEATER_NONE);
}

// Returns false for no object or a layer out of range. The last argument is true for the ground
// layer alone.
bool DisplayClass::Submit(ObjectClass* object, LayerType layer)
{
    if (object == nullptr || layer < 0 || layer >= LAYER_COUNT) return false;
    return DisplayLayers[layer].Submit(object, layer == LAYER_GROUND);
}

void DisplayClass::Remove(ObjectClass* object, LayerType layer)
{
    GAME_ASSERT(object != 0);
    GAME_ASSERT(object->IsActive);
    if (layer < 0 || layer >= LAYER_COUNT) return;
    DisplayLayers[layer].Delete(object);
}

// Sets the display flag as well as the cell's bit. Without the flag Draw_Layer would return early,
// and the bit would wait until something else asked for a draw.
void DisplayClass::Mark_Cell_For_Redraw(CELL cell)
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return;
    Mark_For_Redraw(false);
    IsDisplayRedraw = 1;
    if (CellRedraw.Length() > 0) CellRedraw.Set_Bit(unsigned(cell), true);
}

void DisplayClass::Refresh_Cells(CELL cell, const int16_t* list)
{
    if (list == nullptr) return;
    int16_t offsets[36];
    int n = 0;
    // A leading 32766 is a mark, not an offset; Text_Overlap_List puts it in front of a text cut
    // off at the view's right side.
    if (*list == 32766) list++;
    int lowest = 0;
    int highest = 0;
    while (n < 36 && list[n] != REFRESH_EOL) {
        // The offsets are copied before any cell is touched, so a list in shared storage, such as
        // the static one of Text_Overlap_List, may be rewritten meanwhile. Offsets after the 36th
        // are dropped.
        offsets[n] = list[n];
        // The first entry sets both bounds, so that 0 does not count when the list leaves it out.
        lowest = n == 0 || list[n] < lowest ? list[n] : lowest;
        highest = n == 0 || list[n] > highest ? list[n] : highest;
        n++;
    }
    // Cells before the view's first cell or after its last (in cell number
    // order) are none of them in view: most objects' lists end here.
    int view_x = Coord_X(TacticalCoord) >> 8;
    int view_y = Coord_Y(TacticalCoord) >> 8;
    int first = view_y * 128 + view_x;
    int last = (view_y + (TacLeptonHeight + 255) / 256) * 128 + view_x + (TacLeptonWidth + 255) / 256;
    // A rough test on cell numbers. With the view's corner at column 10, row 20 the first is
    // 2,570, and a list whose highest cell is 2,500 ends here. A cell beside the view in one of
    // its rows passes, and In_View sorts it out below.
    if (n == 0 || cell + highest < first || cell + lowest > last) return;
    // What stands in a cell drawn again is drawn again over it.
    for (int i = 0; i < n; i++) {
        int target = cell + offsets[i];
        // A screen whose map's cells are gone (between maps) has nothing
        // standing to draw, whatever the playfield last was.
        // A cell out of the view draws nothing: it is not read at all.
        if (In_Playfield(target) && target < Cells.Length() && Map.In_View(CELL(target))) {
            Cells[CELL(target)].Redraw_Objects();
        }
    }
}

// Gives pixels from the view's corner, not the screen's, so users add TacPixelX and TacPixelY or
// draw through the tactical window. A coordinate of 0 counts as no place, and on false both
// results are 0.
bool DisplayClass::Coord_To_Pixel(COORDINATE coord, int& x, int& y) const
{
    x = y = 0;
    if (coord == 0) return false;
    // Each position is brought to whole pixels before the subtraction, so objects keep their
    // distance from one another while the view scrolls. With the view at lepton 6 and an object at
    // 15 both are pixel 1 and the result is 0, where the difference of 9 leptons would round to 1.
    int ox = Lepton_To_Pixels(Coord_X(TacticalCoord));
    int oy = Lepton_To_Pixels(Coord_Y(TacticalCoord));
    int px = Lepton_To_Pixels(Coord_X(coord)) - ox;
    int py = Lepton_To_Pixels(Coord_Y(coord)) - oy;
    int width = Lepton_To_Pixels(TacLeptonWidth);
    int height = Lepton_To_Pixels(TacLeptonHeight);
    // Two cells of margin on each side let a picture through whose point lies outside but which
    // reaches into the view.
    if (px < -48 || py < -48 || px > width + 48 || py > height + 48) return false;
    x = px;
    y = py;
    return true;
}

COORDINATE DisplayClass::Pixel_To_Coord(int x, int y) const
{
    int lx = Pixels_To_Lepton(x - TacPixelX);
    int ly = Pixels_To_Lepton(y - TacPixelY);
    // The pixel is one of the screen, and 0 is the answer for any outside the view. Callers must
    // not take it for a place on the map.
    if (lx < 0 || ly < 0 || lx >= TacLeptonWidth || ly >= TacLeptonHeight) return 0;
    return XY_Coord(uint16_t(Coord_X(TacticalCoord) + lx), uint16_t(Coord_Y(TacticalCoord) + ly));
}

void DisplayClass::Set_View_Dimensions(int x, int y, int width, int height)
{
    // The corner is in pixels and the size in cells. A width of -1 takes all that is left: from x
    // = 0 it is 163,852 / 24 = 6,827 leptons, which is no whole number of cells. A height of -1 is
    // cut to whole cells: from y = 16 it is 384 / 24 = 16 cells.
    TacLeptonWidth = int16_t(width == -1 ? ((640 - x) * 256 + 12) / 24 : width * 256);
    TacLeptonHeight = int16_t(height == -1 ? ((400 - y) / 24) * 256 : height * 256);
    TacPixelX = x;
    TacPixelY = y;
    // The window objects and smudges are drawn into.
    TextWindowTable[WINDOW_TACTICAL][WINDOWX] = x;
    TextWindowTable[WINDOW_TACTICAL][WINDOWY] = y;
    TextWindowTable[WINDOW_TACTICAL][WINDOWWIDTH] = Lepton_To_Pixels(TacLeptonWidth);
    TextWindowTable[WINDOW_TACTICAL][WINDOWHEIGHT] = Lepton_To_Pixels(TacLeptonHeight);
    // Selected again so that the new bounds are taken up if this window is the current one.
    if (TextWindow == WINDOW_TACTICAL) Select_Text_Window(WINDOW_TACTICAL);
    Fit_Tactical_Gadget(x, y, Lepton_To_Pixels(TacLeptonWidth), Lepton_To_Pixels(TacLeptonHeight));
    // The range allowed for the corner depends on the view's size, so the old position is held to
    // the new limits.
    Set_Tactical_Position(TacticalCoord);
    IsDisplayRedraw = 1;
    Mark_For_Redraw(false);
}

void DisplayClass::Set_Tactical_Position(COORDINATE coord)
{
    // Keep the view inside the playfield.
    int x = Coord_X(coord);
    int y = Coord_Y(coord);
    int left = PlayfieldX * 256;
    int top = PlayfieldY * 256;
    int right = (PlayfieldX + PlayfieldWidth) * 256 - TacLeptonWidth;
    int bottom = (PlayfieldY + PlayfieldHeight) * 256 - TacLeptonHeight;
    // Right and bottom are tested first so that left and top win when the playfield is smaller
    // than the view. Ten columns from X = 1 under a view of 6,827 leptons give a right limit of
    // 2,816 - 6,827, below zero; the left test lifts it to 256. In the other order the negative
    // value would wrap in the 16-bit cast.
    if (x > right) x = right;
    if (y > bottom) y = bottom;
    if (x < left) x = left;
    if (y < top) y = top;
    COORDINATE clamped = XY_Coord(uint16_t(x), uint16_t(y));
    // During set-up the view jumps at once. In play only the wish is stored, because Move_View
    // needs the old position to know how far the picture on the page must shift.
    if (ScenarioInitDepth != 0) TacticalCoord = clamped;
    DesiredTacticalCoord = clamped;
    IsDisplayRedraw = 1;
    Mark_For_Redraw(false);
}

// Returns -1 for nothing to draw, -2 for a black cell and otherwise a frame number. Map_Cell also
// relies on it: a revealed cell with -1 has no more shroud to show.
int DisplayClass::Shroud_Edge(CELL cell) const
{
    // Row 0 has no neighbours to the north on the map, so it is answered before any is read.
    if (((cell >> 7) & 127) == 0) return -1;
    const CellClass& c = Cells[cell];
    int result = (!c.IsRevealed && !c.IsFullyVisible) ? -2 : -1;
    if (!c.IsRevealed) return result;
    // Bits: 0 north-east, 1 east, ... 6 north-west, 7 north.
    static const int Order[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    int mask = 0;
    for (int bit = 0; bit < 8; bit++) {
        const CellClass& n = c.Adjacent_Cell(Order[bit]);
        // With only the north and the east unseen the mask is 128 + 2 = 130. The order table
        // exists because direction 0 is north while bit 0 is north-east.
        if (!n.IsRevealed) mask |= 1 << bit;
    }
    return ShroudEdgeTable[mask];
}

// True only when the cell goes from unseen to seen by this call. A cell already seen, one outside
// the playfield, or a house that does not share its sight with the player gives false.
bool DisplayClass::Map_Cell(CELL cell, HouseClass* house)
{
    // An ally's sight counts as the player's (the game here is a single
    // player's: multiplayer sight sharing comes with the session).
    if (house == nullptr || PlayerPtr == nullptr) return false;
    if (house != PlayerPtr && !house->Is_Ally(PlayerPtr)) return false;
    if (!In_Playfield(cell)) return false;
    CellClass& c = Cells[cell];
    if (c.IsRevealed) {
        if (!c.IsFullyVisible) c.Redraw_Objects();
        return false;
    }
    // Set before the neighbours are looked at: should one of them be mapped in turn and come back
    // here, it finds the cell seen and stops.
    c.IsRevealed = 1;
    c.Redraw_Objects();
    if (Shroud_Edge(cell) == -1) c.IsFullyVisible = 1;
    for (int d = 0; d < 8; d++) {
        CellClass& n = c.Adjacent_Cell(d);
        if (&n == &c) continue;
        n.Redraw_Objects();
        if (n.IsFullyVisible) continue;
        int edge = Shroud_Edge(n.Cell_Number());
        if (edge == -1) {
            if (n.IsRevealed) {
                // This cell may have been the last unseen one beside the neighbour, which then
                // needs no edge any more.
                n.IsFullyVisible = 1;
            } else {
                Map_Cell(n.Cell_Number(), house);
            }
        } else if (edge >= 0 && !n.IsRevealed) {
            Map_Cell(n.Cell_Number(), house);
        }
    }
    // Reached only on the first sight of the cell, as the early returns above skip it.
    TechnoClass* techno = c.Techno_At_Point(0, 0);
    if (techno != nullptr) techno->Seen_On_Map(house);
    return true;
}

void DisplayClass::Unmap_Cell(CELL cell)
{
    if (!In_Playfield(cell)) return;
    CellClass& c = Cells[cell];
    if (!c.IsRevealed) return;
    // The neighbours stay seen but lose their full visibility, since they now border on unseen
    // ground and need an edge. Regrow_Shroud has to allow for this spreading.
    c.IsRevealed = 0;
    c.IsFullyVisible = 0;
    c.Redraw_Objects();
    for (int d = 0; d < 8; d++) {
        CellClass& n = c.Adjacent_Cell(d);
        if (&n == &c) continue;
        n.IsFullyVisible = 0;
        n.Redraw_Objects();
    }
}

// Takes back one ring of shroud in two passes. Unmap_Cell makes the cells beside it partly
// visible, so a single pass would find those next and eat its way through the open ground. The
// marks fix the ring before anything changes, and what the player's objects still see is opened
// again afterwards.
void DisplayClass::Regrow_Shroud()
{
    for (int cell = 0; cell < Cells.Length(); cell++) {
        CellClass& c = Cells[cell];
        if (In_Playfield(cell) && c.IsRevealed && !c.IsFullyVisible) c.IsRegrowMark = 1;
    }
    for (int cell = 0; cell < Cells.Length(); cell++) {
        if (!Cells[cell].IsRegrowMark) continue;
        Cells[cell].IsRegrowMark = 0;
        Unmap_Cell(CELL(cell));
    }
    Look_Around_All();
    Mark_For_Redraw(true);
}

namespace {

// The player's own combat objects, and allied buildings while allies
// reveal: those whose sight the player shares.
bool Shares_Sight_With_Player(ObjectClass* object)
{
    RTTIType rtti = object->What_Am_I();
    if (rtti != RTTI_AIRCRAFT && rtti != RTTI_BUILDING && rtti != RTTI_INFANTRY && rtti != RTTI_UNIT &&
        rtti != RTTI_VESSEL) {
        return false;
    }
    // The kind was tested first because the ground layer also holds objects that are no
    // TechnoClass, for which this cast would be wrong.
    const TechnoClass* techno = static_cast<const TechnoClass*>(object);
    if (!techno->IsDiscoveredByPlayer || PlayerPtr == nullptr || !techno->House.Is_Valid()) return false;
    if (techno->House == PlayerPtr) return true;
    return rtti == RTTI_BUILDING && Rules.IsAllyReveal && techno->House->Is_Ally(PlayerPtr);
}

}  // namespace

void DisplayClass::Look_Around_All()
{
    // Opens again what the player's side can see now; Regrow_Shroud needs it after covering ground
    // without regard to who stands there.
    LayerClass& ground = DisplayLayers[LAYER_GROUND];
    for (int i = 0; i < ground.Count(); i++) {
        if (Shares_Sight_With_Player(ground[i])) ground[i]->Look_Around(false);
    }
}

void DisplayClass::Jammed_Around(CELL cell, HouseClass* house)
{
    if (house == PlayerPtr) return;
    LayerClass& ground = DisplayLayers[LAYER_GROUND];
    for (int i = 0; i < ground.Count(); i++) {
        ObjectClass* object = ground[i];
        if (!Shares_Sight_With_Player(object)) continue;
        const TechnoTypeClass& type = static_cast<const TechnoTypeClass&>(object->Type_Class());
        // An object farther off than its own sight plus the gap radius cannot see into the jammed
        // area, so it need not look again. A sight of 5 and a radius of 10 reach 15 * 256 = 3,840
        // leptons.
        int reach = (type.Sight + Rules.GapRadius) * 256;
        if (Distance_Between(object->Center_Coord(), Cell_Center_Coord(cell)) <= reach) object->Look_Around(false);
    }
}

void DisplayClass::Jam_Cell(CELL cell, HouseClass* house)
{
    if (!Is_Valid_Cell(cell) || house == nullptr) return;
    int bit = house->Type_Number();
    // One bit a house, so several can jam the same cell and each takes back only its own. The
    // field has 16 bits, and a house number past them is not recorded.
    if (bit >= 0 && bit < 16) Cells[cell].JammedBy |= uint16_t(1u << bit);
    if (house != PlayerPtr) Unmap_Cell(cell);
}

void DisplayClass::Unjam_Cell(CELL cell, HouseClass* house)
{
    if (!Is_Valid_Cell(cell) || house == nullptr) return;
    int bit = house->Type_Number();
    // Does not uncover the cell: that is left to the next object that looks there.
    if (bit >= 0 && bit < 16) Cells[cell].JammedBy &= uint16_t(~(1u << bit));
}

// Returns false when the scenario cannot be used: a playfield off the map, an unknown theater or a
// broken map pack. A bad waypoint or cell trigger is only reported and skipped. The map pack comes
// last, so by the time it is refused the playfield, theater, waypoints and triggers have already
// been changed.
bool DisplayClass::Read_Scenario_Section(INIClass& ini)
{
    // [Map]: the playfield must lie inside the map.
    int x = ini.Get_Int("Map", "X", 1);
    int y = ini.Get_Int("Map", "Y", 1);
    int width = ini.Get_Int("Map", "Width", 126);
    int height = ini.Get_Int("Map", "Height", 126);
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > MAP_CELL_W || y + height > MAP_CELL_H) {
        platform::Debug_Printf("Scenario refused: [Map] playfield X=%d Y=%d Width=%d Height=%d lies outside the map\n",
                               x, y, width, height);
        return false;
    }
    char theater_name[32] = {};
    ini.Get_String("Map", "Theater", Theaters[THEATER_TEMPERATE].Name, theater_name, sizeof theater_name);
    int theater = Theater_By_Name(theater_name);
    if (theater < 0) {
        platform::Debug_Printf("Scenario refused: [Map] Theater \"%s\" is none of the theaters\n", theater_name);
        return false;
    }
    // Comes before the waypoints, because the default home and the limits of the view are both
    // worked out from the playfield.
    Set_Map_Dimensions(x, y, width, height);
    // Shapes decoded for the last theater go from the cache.
    if (theater != LastTheater) Release_Temporary_Keyframes();
    Set_Theater(theater);

    // [Waypoints]: cells of the map or -1.
    for (int n = 0; n < WAYPOINT_COUNT; n++) {
        char entry[12];
        std::snprintf(entry, sizeof entry, "%d", n);
        // Cleared first, so that a missing or bad entry does not leave the last scenario's
        // waypoint in place.
        CurrentScenario.Waypoints[n] = -1;
        if (!ini.Is_Present("Waypoints", entry)) continue;
        char text[32] = {};
        ini.Get_String("Waypoints", entry, "", text, sizeof text);
        long cell = -1;
        if (!Parse_Number(text, cell) || cell < -1 || cell >= MAP_CELL_TOTAL) {
            platform::Debug_Printf("[Waypoints] %d=%s skipped: not a cell of the map\n", n, text);
            continue;
        }
        CurrentScenario.Waypoints[n] = CELL(cell);
        if (cell != -1) Cells[cell].HasWaypoint = 1;
    }
    if (CurrentScenario.Waypoints[WAYPOINT_HOME] == -1) {
        // Four rows down and five columns in from the playfield's corner. With X and Y both 1 that
        // is 5 * 128 + 6 = 646.
        CurrentScenario.Waypoints[WAYPOINT_HOME] = CELL((PlayfieldY + 4) * 128 + PlayfieldX + 5);
    }
    CELL home = CurrentScenario.Waypoints[WAYPOINT_HOME];
    Set_Tactical_Position(View_Start_Coord(home));
    for (CELL& bookmark : CurrentScenario.ViewBookmarks) bookmark = home;

    // [CellTriggers]: cell = trigger type name.
    int count = ini.Entry_Count("CellTriggers");
    for (int i = 0; i < count; i++) {
        const char* name = ini.Get_Entry("CellTriggers", i);
        long cell = -1;
        if (!Parse_Number(name, cell) || cell < 0 || cell >= MAP_CELL_TOTAL) {
            platform::Debug_Printf("[CellTriggers] %s skipped: not a cell of the map\n", name != nullptr ? name : "");
            continue;
        }
        char type_name[64] = {};
        ini.Get_String("CellTriggers", name, "", type_name, sizeof type_name);
        TriggerTypeClass* type = TriggerTypeClass::By_Name(type_name);
        if (type == nullptr) {
            platform::Debug_Printf("[CellTriggers] %s=%s skipped: no such trigger\n", name, type_name);
            continue;
        }
        CellClass& c = Cells[cell];
        // The first trigger of a cell stays. The test comes before Instance_Of, so a second entry
        // neither makes a trigger nor raises a count.
        if (c.CellTrigger.Is_Valid()) continue;
        TriggerClass* trigger = TriggerClass::Instance_Of(type);
        if (trigger == nullptr) continue;
        // Counts one more cell holding on to the trigger. Where several cells get the same one,
        // its Cell is the last of them.
        trigger->AttachCount++;
        trigger->Cell = CELL(cell);
        c.CellTrigger = trigger;
    }

    // [MapPack]: the cells' templates and icons.
    std::vector<uint8_t> buffer(MAP_PACK_BUFFER_SIZE);
    int length = ini.Get_Base64_Block("MapPack", buffer.data(), int(buffer.size()));
    // An absent pack is no error: the cells are left as they are.
    if (length > 0) {
        std::string error;
        bool interleaved = ini.Get_Int("Basic", "NewINIFormat", 0) < 3;
        if (!Read_Map_Pack(buffer.data(), length, interleaved, error)) {
            platform::Debug_Printf("Scenario refused: [MapPack] %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

void DisplayClass::Write_Map_Sections(INIClass& ini) const
{
    // Each section is emptied before it is written, so entries that no longer hold do not stay
    // behind in an INI read earlier.
    ini.Clear("Map");
    int theater = CurrentScenario.Theater >= 0 && CurrentScenario.Theater < THEATER_COUNT ? CurrentScenario.Theater : 0;
    ini.Put_String("Map", "Theater", Theaters[theater].Name);
    ini.Put_Int("Map", "X", PlayfieldX);
    ini.Put_Int("Map", "Y", PlayfieldY);
    ini.Put_Int("Map", "Width", PlayfieldWidth);
    ini.Put_Int("Map", "Height", PlayfieldHeight);

    ini.Clear("Waypoints");
    for (int n = 0; n < WAYPOINT_COUNT; n++) {
        // A waypoint left out is read back as -1, so nothing is lost.
        if (CurrentScenario.Waypoints[n] == -1) continue;
        char entry[12];
        std::snprintf(entry, sizeof entry, "%d", n);
        ini.Put_Int("Waypoints", entry, CurrentScenario.Waypoints[n]);
    }

    ini.Clear("CellTriggers");
    for (int cell = 0; cell < Cells.Length(); cell++) {
        const CellClass& c = Cells[cell];
        if (!c.CellTrigger.Is_Valid()) continue;
        TriggerClass* trigger = c.CellTrigger;
        if (trigger == nullptr || trigger->Class_Of() == nullptr) continue;
        char entry[12];
        std::snprintf(entry, sizeof entry, "%d", cell);
        ini.Put_String("CellTriggers", entry, trigger->Class_Of()->Name());
    }

    ini.Clear("MapPack");
    std::vector<uint8_t> buffer(MAP_PACK_BUFFER_SIZE);
    int length = Write_Map_Pack(buffer.data(), int(buffer.size()));
    if (length > 0) ini.Put_Base64_Block("MapPack", buffer.data(), length);
}

void DisplayClass::Redraw_Icons()
{
    int ox = Coord_X(TacticalCoord) >> 8;
    int oy = Coord_Y(TacticalCoord) >> 8;
    // The two extra columns cover a view that starts inside a cell and is no whole number of cells
    // wide. A width of 6,827 leptons from 200 leptons into a cell reaches 7,027, which touches 28
    // columns: 26 + 2.
    int columns = TacLeptonWidth / 256 + 2;
    int rows = TacLeptonHeight / 256 + 2;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            int x = ox + column;
            int y = oy + row;
            if (x > 127 || y > 127) continue;
            CELL cell = CELL(y * 128 + x);
            if (!In_View(cell) || !Is_Cell_Marked(cell)) continue;
            const CellClass& c = Cells[cell];
            int px = 0;
            int py = 0;
            // The mask drops the part within the cell, turning its centre into its top-left
            // corner: 0x00800180 becomes 0x00000100.
            if (!Coord_To_Pixel(Cell_Center_Coord(cell) & 0xFF00FF00u, px, py)) continue;
            if (c.IsRevealed || ShowWholeMap) {
                c.Draw_It(px, py);
                // Tells Draw_Layer that Redraw_Shadow has work to do. With the whole map shown the
                // flag stays down and the shroud pass is skipped.
                if (!c.IsFullyVisible && !ShowWholeMap) IsShroudEdgePresent = 1;
            } else {
                // An unseen cell is filled black by the shroud pass, so
                // that no stale picture stays under it after a scroll.
                IsShroudEdgePresent = 1;
            }
        }
    }
}

void DisplayClass::Mark_View_Rect(int left, int top, int right, int bottom)
{
    // Every view cell whose picture touches the pixel rectangle (view
    // pixels, the far edges excluded).
    int ox = Coord_X(TacticalCoord) >> 8;
    int oy = Coord_Y(TacticalCoord) >> 8;
    // The view may start inside a cell, and these pixels of it lie off the page. With 12 of them,
    // view pixel 11 is still in column 0 and pixel 12 is (12 + 12) / 24 = 1.
    int fx = Lepton_To_Pixels(Coord_X(TacticalCoord) & 0xFF);
    int fy = Lepton_To_Pixels(Coord_Y(TacticalCoord) & 0xFF);
    for (int row = (top + fy) / 24; row <= (bottom - 1 + fy) / 24; row++) {
        for (int column = (left + fx) / 24; column <= (right - 1 + fx) / 24; column++) {
            int x = ox + column;
            int y = oy + row;
            if (column < 0 || row < 0 || x > 127 || y > 127) continue;
            // The objects on the cell are drawn again over it (a view that
            // scrolls before any map was read has no cells).
            if (y * 128 + x >= Cells.Length()) continue;
            Cells[CELL(y * 128 + x)].Redraw_Objects();
        }
    }
}

// Scrolls by shifting the part of the picture that stays and marking the strips that come into
// view. The argument goes both ways: it is turned on when nothing can be shifted, and the caller
// then draws the whole view.
void DisplayClass::Move_View(bool& complete)
{
    // The shift is the difference of two whole-pixel positions, as in Coord_To_Pixel, so the
    // shifted picture fits what is drawn beside it.
    int dx = Lepton_To_Pixels(Coord_X(DesiredTacticalCoord)) - Lepton_To_Pixels(Coord_X(TacticalCoord));
    int dy = Lepton_To_Pixels(Coord_Y(DesiredTacticalCoord)) - Lepton_To_Pixels(Coord_Y(TacticalCoord));
    if (dx == 0 && dy == 0) {
        // A move of less than a pixel changes no picture but is still taken over, so that slow
        // scrolling adds up.
        TacticalCoord = DesiredTacticalCoord;
        return;
    }
    int width = Lepton_To_Pixels(TacLeptonWidth);
    int height = Lepton_To_Pixels(TacLeptonHeight);
    int keep_w = width - (dx < 0 ? -dx : dx);
    int keep_h = height - (dy < 0 ? -dy : dy);
    ViewPortClass* page = DrawPage;
    if (keep_w < 1 || keep_h < 1 || page == nullptr || page->Get_Offset() == nullptr) {
        complete = true;
    } else if (!complete) {
        // What stays in view moves by (-dx, -dy) on the page.
        uint8_t* base = page->Get_Offset();
        int stride = page->Stride();
        int rows = keep_h;
        int from_y = TacPixelY + (dy > 0 ? dy : 0);
        int to_y = TacPixelY + (dy > 0 ? 0 : -dy);
        int from_x = TacPixelX + (dx > 0 ? dx : 0);
        int to_x = TacPixelX + (dx > 0 ? 0 : -dx);
        if (from_y + rows <= page->Get_Height() && to_y + rows <= page->Get_Height() &&
            from_x + keep_w <= page->Get_Width() && to_x + keep_w <= page->Get_Width()) {
            for (int i = 0; i < rows; i++) {
                // The rows are copied away from the overlap. When the picture moves up, the top
                // row goes first; when it moves down, the bottom one does, or rows would be
                // overwritten before they were read. Within a row memmove takes care of the
                // overlap.
                int r = dy > 0 ? i : rows - 1 - i;
                std::memmove(base + size_t(to_y + r) * size_t(stride) + size_t(to_x),
                             base + size_t(from_y + r) * size_t(stride) + size_t(from_x), size_t(keep_w));
            }
        } else {
            complete = true;
        }
    }
    // Has to be done before the strips are marked, because Mark_View_Rect finds its cells from the
    // new position.
    TacticalCoord = DesiredTacticalCoord;
    if (complete) return;
    // The strips the move uncovered, a cell or two deep.
    int ax = dx < 0 ? -dx : dx;
    int ay = dy < 0 ? -dy : dy;
    if (ax > 36 || ay > 36) {
        Mark_View_Rect(0, 0, width, height);
        return;
    }
    // The strip is made deeper than the move, since pictures at its border reach into what was
    // shifted. A move of 10 pixels marks 34, and one of 20 marks 68.
    int depth_x = ax < 16 ? 24 : 48;
    int depth_y = ay < 16 ? 24 : 48;
    if (dx > 0) Mark_View_Rect(width - ax - depth_x, 0, width, height);
    if (dx < 0) Mark_View_Rect(0, 0, ax + depth_x, height);
    if (dy > 0) Mark_View_Rect(0, height - ay - depth_y, width, height);
    if (dy < 0) Mark_View_Rect(0, 0, width, ay + depth_y);
}

// Runs after the objects, so that what sticks out over unseen ground is covered. It needs the same
// marks as Redraw_Icons, and Draw_Layer clears them only afterwards.
void DisplayClass::Redraw_Shadow()
{
    ViewPortClass& view = DrawPage != nullptr ? *DrawPage : HiddenView;
    int width = Lepton_To_Pixels(TacLeptonWidth);
    int height = Lepton_To_Pixels(TacLeptonHeight);
    int ox = Coord_X(TacticalCoord) >> 8;
    int oy = Coord_Y(TacticalCoord) >> 8;
    for (int row = 0; row < TacLeptonHeight / 256 + 2; row++) {
        for (int column = 0; column < TacLeptonWidth / 256 + 2; column++) {
            int x = ox + column;
            int y = oy + row;
            if (x > 127 || y > 127) continue;
            CELL cell = CELL(y * 128 + x);
            if (!Is_Cell_Marked(cell) || Cells[cell].IsFullyVisible) continue;
            int px = 0;
            int py = 0;
            if (!Coord_To_Pixel(Cell_Center_Coord(cell) & 0xFF00FF00u, px, py)) continue;
            if (Cells[cell].IsRevealed) {
                // The edge of what was seen, shaded over the ground.
                int edge = Shroud_Edge(cell);
                if (edge >= 0 && ShadowShapes != nullptr) {
                    Draw_Shape_Frame(ShadowShapes, edge, px, py, WINDOW_TACTICAL, SHAPE_GHOST, nullptr, ShroudTable);
                }
                // A seen cell whose neighbours are nearly all unseen has no frame and falls
                // through to the black fill; the others are finished here.
                if (edge != -2) continue;
            }
            // Unseen ground is black, kept inside the view.
            int left = px < 0 ? 0 : px;
            int top = py < 0 ? 0 : py;
            int right = px + 23 < width - 1 ? px + 23 : width - 1;
            int bottom = py + 23 < height - 1 ? py + 23 : height - 1;
            if (left > right || top > bottom) continue;
            Fill_Rect(view, TacPixelX + left, TacPixelY + top, TacPixelX + right, TacPixelY + bottom, 12);
        }
    }
}

namespace {

bool Is_Corpse(ObjectClass* object)
{
    // The kind is tested before the cast. Draw_Layer draws these ahead of the layers and leaves
    // them out there, so both places must ask this same function or one would be drawn twice or
    // not at all.
    if (object->What_Am_I() != RTTI_ANIM) return false;
    const AnimClass* anim = static_cast<const AnimClass*>(object);
    return anim->Class.Is_Valid() && anim->Class.ID >= 56 && anim->Class.ID <= 58;
}

}  // namespace

void DisplayClass::Spread_Redraw()
{
    // An object drawn again needs the ground under its whole picture drawn
    // first, and every other object over that ground drawn again after, in
    // its order; the marks spread until no new cell is marked.
    for (int pass = 0; pass < 16; pass++) {
        bool spread = false;
        for (LayerClass& layer : DisplayLayers) {
            for (int i = 0; i < layer.Count(); i++) {
                ObjectClass* object = layer[i];
                // Only an object that is to be drawn again spreads marks.
                if (!object->NeedsRedraw || !object->IsDown || object->IsInLimbo) continue;
                CELL cell = Cell_Of_Coord(object->Coord);
                for (const int16_t* list : {object->Occupy_List(), object->Overlap_List()}) {
                    // The bound of 64 ends a list whose end mark is missing. Either list may be
                    // null.
                    for (int n = 0; list != nullptr && list[n] != REFRESH_EOL && n < 64; n++) {
                        int at = cell + list[n];
                        // Cells already marked do not count as spreading. That is what lets the
                        // passes come to rest before the sixteenth.
                        if (at < 0 || at >= MAP_CELL_TOTAL || !Is_Valid_Cell(at) || Is_Cell_Marked(CELL(at))) continue;
                        if (!In_View(CELL(at))) continue;
                        Cells[CELL(at)].Redraw_Objects();
                        spread = true;
                    }
                }
            }
        }
        if (!spread) break;
    }
}

// The order is fixed: mark, scroll, spread the marks, then ground, corpses, layers, placement
// cursor, shroud and the band. Each step covers the one before it, and the marks are cleared once
// all have read them.
void DisplayClass::Draw_Layer(bool complete)
{
    MapClass::Draw_Layer(complete);
    if (!IsDisplayRedraw && !complete) return;
    // Cleared before the marking below and not after it: Mark_Cell_For_Redraw raises it again, so
    // while message lines lie over the view the next call draws too.
    IsDisplayRedraw = 0;
    // The band's outline and what flies or sits on top are drawn again
    // each time.
    if (IsBandBox) {
        int x1 = BandX < BandNewX ? BandX : BandNewX;
        int x2 = BandX < BandNewX ? BandNewX : BandX;
        int y1 = BandY < BandNewY ? BandY : BandNewY;
        int y2 = BandY < BandNewY ? BandNewY : BandY;
        // Four strips one pixel thick, so that only the cells under the outline are drawn again
        // and not the whole inside. The + 1 is there because Mark_View_Rect leaves out the far
        // edge.
        Mark_View_Rect(x1, y1, x2 + 1, y1 + 1);
        Mark_View_Rect(x1, y2, x2 + 1, y2 + 1);
        Mark_View_Rect(x1, y1, x1 + 1, y2 + 1);
        Mark_View_Rect(x2, y1, x2 + 1, y2 + 1);
    }
    for (LayerType layer : {LAYER_AIR, LAYER_TOP}) {
        for (int i = 0; i < DisplayLayers[layer].Count(); i++) DisplayLayers[layer][i]->Mark_On_Map(MARK_REDRAW);
    }
    Vortex.Redraw_Cells();
    // Lines of the message list lie over the view's top rows.
    if (MessageList.Num_Messages() > 0) {
        int rows = MessageList.Num_Messages() >= 2 ? 3 : 2;
        int columns = TacLeptonWidth / 256 + 1;
        int ox = Coord_X(TacticalCoord) >> 8;
        int oy = Coord_Y(TacticalCoord) >> 8;
        for (int row = 0; row < rows; row++) {
            for (int column = 0; column <= columns; column++) {
                if (ox + column <= 127 && oy + row <= 127) Mark_Cell_For_Redraw(CELL((oy + row) * 128 + ox + column));
            }
        }
    }
    // All marks above use the old position. The band and the message lines are part of the picture
    // and shift along with the cells under them, so those are the cells to draw again. The call
    // may turn complete on, and the next two lines must see that.
    Move_View(complete);
    if (complete && CellRedraw.Length() > 0) CellRedraw.Set_All();
    // With the whole view drawn each cell is marked already and there is nothing to spread.
    if (!complete) Spread_Redraw();
    // Lowered before Redraw_Icons, which raises it when it meets a cell that is not wholly
    // visible.
    IsShroudEdgePresent = 0;
    // Cells and objects draw straight into the page's pixels, which a page
    // in video memory has only while it is locked.
    ViewPortClass* page = DrawPage;
    // The result is kept so that only a lock gained here is given back at the end.
    bool locked = page != nullptr && page->Lock();
    Redraw_Icons();
    // Corpses lie under everything else.
    for (int i = 0; i < Anims.Count(); i++) {
        AnimClass* anim = Anims.Active_Ptr(i);
        if (anim->IsActive && !anim->IsInLimbo && Is_Corpse(anim)) anim->Render(complete);
    }
    Vortex.Render();
    for (LayerClass& layer : DisplayLayers) {
        for (int i = 0; i < layer.Count(); i++) {
            GAME_ASSERT(layer[i]->IsActive);
            if (!Is_Corpse(layer[i])) layer[i]->Render(complete);
        }
    }
    // The placement cursor lies over the buildings and units under it, so
    // that the player sees each cell that bars the building.
    if (CursorFootprint != nullptr && CursorCell != -1) {
        for (const int16_t* offset = CursorFootprint; *offset != REFRESH_EOL; ++offset) {
            // The footprint's offsets count from the cursor's cell shifted by CursorOffset, so a
            // building can lie around the pointer rather than start at it.
            const CELL cell = CELL(CursorCell + CursorOffset + *offset);
            int px = 0;
            int py = 0;
            // Only over a picture drawn afresh: the square is see-through.
            if (!In_Playfield(cell) || !In_View(cell) || !Is_Cell_Marked(cell)) continue;
            if (!Coord_To_Pixel(Cell_Center_Coord(cell) & 0xFF00FF00u, px, py)) continue;
            Cells[cell].Draw_Placement_Cursor(px, py);
        }
    }
    if (IsShroudEdgePresent) Redraw_Shadow();
    if (IsBandBox && DrawPage != nullptr) {
        Draw_Rect(*DrawPage, TacPixelX + BandX, TacPixelY + BandY, TacPixelX + BandNewX, TacPixelY + BandNewY, 15);
    }
    if (locked) page->Unlock();
    // Comes after the ground, cursor and shroud passes, which all ask which cells are marked.
    if (CellRedraw.Length() > 0) CellRedraw.Clear();
    // The editor shows what it is about to place under the cursor.
    if (EditorMode && PendingObjectPtr != nullptr && Is_Valid_Cell(CursorCell)) {
        PendingObjectPtr->Coord = Cell_Center_Coord(CursorCell);
        PendingObjectPtr->Render(true);
    }
}

// One routine saves and loads, so the order and the byte widths here are the layout of the record.
// Moving a line or changing a width makes older records unreadable.
void DisplayClass::Walk(RecordWalker& w)
{
    w.Int("TacticalCoord", TacticalCoord, 4);
    w.Int("TacLeptonWidth", TacLeptonWidth, 2);
    w.Int("TacLeptonHeight", TacLeptonHeight, 2);
    w.Int("CursorCell", CursorCell, 2, -1, MAP_CELL_TOTAL - 1);
    w.Int("CursorOffset", CursorOffset, 2);
    // The footprint, pending object and its type are references the loader
    // does not keep: the placement is taken up again after a load.
    uint32_t none = 0;
    w.Target("CursorFootprint", none);
    w.Int("IsProximate", IsProximate, 4);
    // Written from the pending object, but a value read back lands in this local and goes no
    // further.
    none = As_Target(PendingObjectPtr);
    w.Target("PendingObjectPtr", none);
    none = 0;
    w.Target("PendingObject", none);
    w.Int("PendingHouse", PendingHouse, 1, -1, HOUSE_COUNT - 1);
    w.Int("TacPixelX", TacPixelX, 4);
    w.Int("TacPixelY", TacPixelY, 4);
    w.Int("DesiredTacticalCoord", DesiredTacticalCoord, 4);
    w.Bits("DisplayBits",
           [&] {
               // The packing and the unpacking below must agree bit for bit: repair mode with a
               // band box is 2 + 8 = 10. A new flag needs a line in both.
               return uint32_t(IsDisplayRedraw) | uint32_t(IsRepairMode) << 1 | uint32_t(IsSellMode) << 2 |
                      uint32_t(IsBandBox) << 3 | uint32_t(IsBandPending) << 4 | uint32_t(IsShroudEdgePresent) << 5;
           },
           [&](uint32_t v) {
               IsDisplayRedraw = v & 1;
               IsRepairMode = (v >> 1) & 1;
               IsSellMode = (v >> 2) & 1;
               IsBandBox = (v >> 3) & 1;
               IsBandPending = (v >> 4) & 1;
               IsShroudEdgePresent = (v >> 5) & 1;
           },
           4);
    // 9 while the Chronosphere waits for its destination.
    w.Int("SpecialTargetMode", SpecialTargetMode, 1, -1, 9);
    w.Int("BandX", BandX, 4);
    w.Int("BandY", BandY, 4);
    w.Int("BandNewX", BandNewX, 4);
    w.Int("BandNewY", BandNewY, 4);
    if (w.Is_Reading()) {
        CursorFootprint = nullptr;
        PendingObject = nullptr;
        PendingObjectPtr = nullptr;
    }
}

// Gives the cell under a screen pixel, or -1 outside the view or past the map's last column or
// row.
CELL DisplayClass::Click_Cell(int x, int y) const
{
    int lx = ((x - TacPixelX) * 256 + 12) / 24;
    int ly = ((y - TacPixelY) * 256 + 12) / 24;
    if (x < TacPixelX || y < TacPixelY || lx >= TacLeptonWidth || ly >= TacLeptonHeight) return -1;
    // The view's corner brought to whole pixels first.
    int ox = Pixels_To_Lepton(Lepton_To_Pixels(Coord_X(TacticalCoord)));
    int oy = Pixels_To_Lepton(Lepton_To_Pixels(Coord_Y(TacticalCoord)));
    int column = (ox + lx) >> 8;
    int row = (oy + ly) >> 8;
    if (column > 127 || row > 127) return -1;
    return CELL(row * 128 + column);
}

bool DisplayClass::Scroll_Map(int facing, int& distance, bool really)
{
    if (distance == 0) return false;
    // Rounds a facing of 256 steps to one of eight directions: 32 gives 48 / 32 = 1, and 250 gives
    // 266 / 32 = 8, which the mask brings back to 0.
    int direction = ((facing + 16) / 32) & 7;
    // Starts from the position shown and not from the one wished for, so two calls between draws
    // do not add up in play.
    int x = Coord_X(TacticalCoord);
    int y = Coord_Y(TacticalCoord);
    int left = PlayfieldX * 256;
    int top = PlayfieldY * 256;
    int right = (PlayfieldX + PlayfieldWidth) * 256 - TacLeptonWidth;
    int bottom = (PlayfieldY + PlayfieldHeight) * 256 - TacLeptonHeight;
    // A diagonal along an edge the view touches runs along the edge.
    if (x <= left && direction == 7) direction = 0;
    if (x <= left && direction == 5) direction = 4;
    if (y <= top && direction == 1) direction = 2;
    if (y <= top && direction == 7) direction = 6;
    if (x >= right && direction == 3) direction = 4;
    if (x >= right && direction == 1) direction = 0;
    if (y >= bottom && direction == 5) direction = 6;
    if (y >= bottom && direction == 3) direction = 2;
    static const int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    int nx = x + DX[direction] * distance;
    int ny = y + DY[direction] * distance;
    int cx = nx < left ? left : nx > right ? right : nx;
    int cy = ny < top ? top : ny > bottom ? bottom : ny;
    // The caller gets back how far the view can really go, the larger of the two axes. Asked for
    // 256 to the right with 100 left, the distance becomes 100.
    if (cx != nx || cy != ny) {
        int moved_x = cx - x < 0 ? x - cx : cx - x;
        int moved_y = cy - y < 0 ? y - cy : cy - y;
        distance = moved_x > moved_y ? moved_x : moved_y;
    }
    if (distance == 0 || (cx == x && cy == y)) return false;
    // A trial call changes nothing but the distance.
    if (!really) return true;
    Set_Tactical_Position(XY_Coord(uint16_t(cx), uint16_t(cy)));
    IsDisplayRedraw = 1;
    Mark_For_Redraw(false);
    for (LayerType layer : {LAYER_TOP, LAYER_AIR}) {
        for (int i = 0; i < DisplayLayers[layer].Count(); i++) DisplayLayers[layer][i]->Mark_On_Map(MARK_REDRAW);
    }
    return true;
}

ObjectClass* DisplayClass::Cell_Object(CELL cell, int x, int y) const
{
    if (!Is_Valid_Cell(cell)) return nullptr;
    return Cells[cell].Object_At_Point(x, y);
}

COORDINATE DisplayClass::Closest_Free_Spot(COORDINATE coord, bool any) const
{
    // A coordinate of 0x8000 or more reads as negative and lies off the map. The answer is then
    // the middle of cell 0 rather than 0, so the caller does get a real place.
    if (int16_t(Coord_X(coord)) < 0 || int16_t(Coord_Y(coord)) < 0) return 0x00800080u;
    CELL cell = Cell_Of_Coord(coord);
    if (!Is_Valid_Cell(cell)) return 0x00800080u;
    return Cells[cell].Closest_Free_Spot(coord, any);
}

bool DisplayClass::Spot_Unoccupied(COORDINATE coord) const
{
    // Off the map a spot counts as free, so a caller for whom that matters must check the cell
    // itself.
    if (int16_t(Coord_X(coord)) < 0 || int16_t(Coord_Y(coord)) < 0) return true;
    CELL cell = Cell_Of_Coord(coord);
    if (!Is_Valid_Cell(cell)) return true;
    return Cells[cell].Is_Spot_Free(CellClass::Spot_Index(coord));
}

// The offsets count from the view's first cell. The result is one static list that the next call
// overwrites. An empty text gives an empty list, while null means that the text covers too many
// cells.
const int16_t* DisplayClass::Text_Overlap_List(const char* text, int x, int y) const
{
    // The help layer keeps 30 offsets and the end mark.
    static int16_t list[30 + 2];
    constexpr int capacity = 30;
    int n = 0;
    if (text == nullptr || *text == '\0') {
        list[0] = REFRESH_EOL;
        return list;
    }
    // One cell's width more than the text itself, so that its surroundings are drawn again too.
    int width = Font_Text_Width(text) + 24;
    int view_right = TacPixelX + Lepton_To_Pixels(TacLeptonWidth);
    bool clipped = false;
    if (x + width >= view_right) {
        width = view_right - x;
        clipped = true;
    }
    int bottom = y + 24 > 399 ? 399 : y + 24;
    int ox = Coord_X(TacticalCoord) & 0xFF00;
    int oy = Coord_Y(TacticalCoord) & 0xFF00;
    int fx = Lepton_To_Pixels(Coord_X(TacticalCoord) & 0xFF);
    int fy = Lepton_To_Pixels(Coord_Y(TacticalCoord) & 0xFF);
    (void)ox;
    (void)oy;
    int first_column = (x - TacPixelX + fx) / 24;
    int last_column = (x + width - 1 - TacPixelX + fx) / 24;
    int first_row = (y - 1 - TacPixelY + fy) / 24;
    int last_row = (bottom - TacPixelY + fy) / 24;
    if (first_row < 0) first_row = 0;
    if (first_column < 0) first_column = 0;
    int cells = (last_column - first_column + 1) * (last_row - first_row + 1);
    // A text wider than the list holds: the caller redraws the whole view.
    if (cells + (clipped ? 1 : 0) > capacity) return nullptr;
    if (clipped) list[n++] = 32766;
    for (int row = first_row; row <= last_row; row++) {
        for (int column = first_column; column <= last_column; column++) list[n++] = int16_t(row * 128 + column);
    }
    list[n] = REFRESH_EOL;
    return list;
}

// Sets home and all view bookmarks to the weighted middle of the player's forces. A building
// counts 16 times: one at column 20 and four soldiers at column 40 give (320 + 160) / 20 = 24.
// Aircraft are not counted.
void DisplayClass::Center_On_Player_Forces()
{
    long sum_x = 0;
    long sum_y = 0;
    long count = 0;
    auto add = [&](ObjectClass* object, int weight) {
        if (object == nullptr || !object->IsActive || object->IsInLimbo || PlayerPtr == nullptr) return;
        if (object->Owner() != PlayerPtr->Type_Number()) return;
        CELL cell = Cell_Of_Coord(object->Center_Coord());
        sum_x += long(cell & 127) * weight;
        sum_y += long((cell >> 7) & 127) * weight;
        count += weight;
    };
    for (int i = 0; i < Infantry.Count(); i++) add(Infantry.Active_Ptr(i), 1);
    for (int i = 0; i < Units.Count(); i++) add(Units.Active_Ptr(i), 1);
    for (int i = 0; i < Vessels.Count(); i++) add(Vessels.Active_Ptr(i), 1);
    for (int i = 0; i < Buildings.Count(); i++) add(Buildings.Active_Ptr(i), 16);
    // With no forces the middle is cell 0, and the view then ends up in the playfield's top-left
    // corner.
    int x = count > 0 ? int(sum_x / count) : 0;
    int y = count > 0 ? int(sum_y / count) : 0;
    CELL home = CELL(y * 128 + x);
    CurrentScenario.Waypoints[WAYPOINT_HOME] = home;
    for (CELL& bookmark : CurrentScenario.ViewBookmarks) bookmark = home;
    Set_Tactical_Position(View_Start_Coord(home));
}

void DisplayClass::Center_Map(COORDINATE coord)
{
    if (coord == 0) {
        // A coordinate of 0 stands for the middle of the selected objects. Leaving when nothing is
        // selected also keeps the division below from having a count of 0.
        if (CurrentObject.Count() == 0) return;
        long sx = 0;
        long sy = 0;
        for (int i = 0; i < CurrentObject.Count(); i++) {
            COORDINATE centre = CurrentObject[i]->Center_Coord();
            sx += Coord_X(centre);
            sy += Coord_Y(centre);
        }
        coord = XY_Coord(uint16_t(sx / CurrentObject.Count()), uint16_t(sy / CurrentObject.Count()));
    }
    int x = Coord_X(coord) - TacLeptonWidth / 2;
    int y = Coord_Y(coord) - TacLeptonHeight / 2;
    // Held at 0 before the cast, as a negative corner would wrap to the far side of the map.
    // Set_Tactical_Position does the rest.
    Set_Tactical_Position(XY_Coord(uint16_t(x < 0 ? 0 : x), uint16_t(y < 0 ? 0 : y)));
}

// Finds a cell just outside the playfield from which something can enter. A waypoint picks the
// nearest side and the place along it; without one the edge number picks the side and the place is
// drawn at random. The second argument is not used.
CELL DisplayClass::Calculated_Entry_Cell(int edge, int, int waypoint, int speed) const
{
    int width = PlayfieldWidth;
    int height = PlayfieldHeight;
    bool sides = false;
    int fixed = 0;
    int start = 0;
    CELL point = waypoint >= 0 && waypoint < WAYPOINT_COUNT ? CurrentScenario.Waypoints[waypoint] : -1;
    // Cell 0 counts as no waypoint here, just as -1 does.
    if (point > 0) {
        int px = (point & 127) - PlayfieldX;
        int py = ((point >> 7) & 127) - PlayfieldY;
        int to_side = px < width - 1 - px ? px : width - 1 - px;
        int to_edge = py < height - 1 - py ? py : height - 1 - py;
        // In a playfield of 60 by 50 a point 5 columns and 20 rows in is nearest to the left side:
        // the column is fixed at -1 and the search starts at row 20. A tie goes to the top or
        // bottom.
        if (to_side < to_edge) {
            sides = true;
            fixed = px < width / 2 ? -1 : width;
            start = py;
        } else {
            fixed = py < height / 2 ? -1 : height;
            start = px;
        }
    } else {
        switch (edge) {
        // Drawn from the synchronised generator, and only without a waypoint, so all machines must
        // agree on the waypoints too.
        case 1: sides = true; fixed = width; start = CurrentScenario.SyncRandom(0, height - 1); break;
        case 2: fixed = height; start = CurrentScenario.SyncRandom(0, width - 1); break;
        case 3: sides = true; fixed = -1; start = CurrentScenario.SyncRandom(0, height - 1); break;
        default: fixed = -1; start = CurrentScenario.SyncRandom(0, width - 1); break;
        }
    }
    int span = sides ? height : width;
    if (span < 1) span = 1;
    // A waypoint may lie outside the playfield, so its place along the side is brought back into
    // range.
    if (start < 0) start = 0;
    if (start >= span) start = span - 1;
    // The cell at a place along the side, held to the map where the
    // playfield touches its edge.
    auto cell_at = [&](int along, int across) {
        int column = PlayfieldX + (sides ? across : along);
        int row = PlayfieldY + (sides ? along : across);
        column = column < 0 ? 0 : column > 127 ? 127 : column;
        row = row < 0 ? 0 : row > 127 ? 127 : row;
        return CELL(row * 128 + column);
    };
    int inward = fixed < 0 ? 1 : -1;
    for (int i = 0; i < span; i++) {
        // Goes once round the whole side from the starting place, wrapping at its end: with a span
        // of 50 and a start of 48 the order is 48, 49, 0, 1 and so on.
        int along = (start + i) % span;
        CELL cell = cell_at(along, fixed);
        CELL inner = cell_at(along, fixed + inward);
        if (!Is_Valid_Cell(cell) || !Is_Valid_Cell(inner)) continue;
        const CellClass& c = Cells[cell];
        // The cell inside must be open as well, or the newcomer would be stuck at the border.
        if (!c.Is_Clear_To_Move(SpeedType(speed), false) || !Cells[inner].Is_Clear_To_Move(SpeedType(speed), false)) {
            continue;
        }
        if (c.Techno_At_Point(12, 12) != nullptr) continue;
        return cell;
    }
    // With no place open along the side the starting one is returned although it is blocked, so
    // the caller cannot take the result as proof of a free cell.
    return cell_at(start, fixed);
}
