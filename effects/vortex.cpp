/*
 * Runs the swirl as a small state machine and draws it. Each tick Per_Tick_Logic first moves the
 * area, then strikes the current target, then on every second tick steps the animation; changes of
 * state wait for the end of a 16-frame cycle. Find_Target picks what Zap_Target strikes, and both
 * work on the shared Target, TargetFrame and ZapCount. Render copies the ground into a private
 * buffer, bends it through the frame's lookup table and the shading tables, and puts the result on
 * the page, so Setup_Remap_Tables has to fill those tables first. Save and Load pass the state
 * through Encode and Decode, which must agree byte for byte.
 */
#include "effects/vortex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/diskfile.h"
#include "library/iconcache.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "library/textwin.h"
#include "model/layer.h"
#include "model/qvfile.h"
#include "model/techno.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"

VortexClass Vortex;

namespace {

// Indexed by theater number, 0 to 2; Setup_Remap_Tables gives any other number no file.
constexpr const char* RemapFileNames[3] = {"TEMP_VTX.PAL", "SNOW_VTX.PAL", "INTR_VTX.PAL"};

// Colours the fading tables keep as they are: the transparent colour, the
// eight of the house remap range and white.
bool Keeps_Colour(int index) { return index == 0 || (index >= 96 && index <= 103) || index == 255; }

// Both ends can come up, as tests like Random(0, 4) == 4 rely on. Each call advances the shared
// generator, so adding, dropping or reordering calls changes every later draw.
int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

// One axis of a coordinate moved by pixels: to whole pixels first, then back
// to leptons, with the rounding the drawing uses.
uint16_t Shift_Axis(uint16_t leptons, int pixels)
{
    // A cell is 256 leptons or 24 pixels. Rounding makes a round trip inexact: 1000 leptons is
    // pixel 94, 32 pixels less is 62, which gives 661 leptons; adding the 32 back gives 1003, not
    // 1000.
    int p = (int(leptons) * 24 + 128) / 256;
    return uint16_t(((p + pixels) * 256 + 12) / 24);
}

// A candidate of the searches: a combat object of the ground layer.
TechnoClass* Candidate(ObjectClass* object)
{
    // The kind is tested before the cast because static_cast checks nothing itself; objects of
    // other kinds give null, which callers take as no candidate.
    if (object == nullptr || !object->IsActive) return nullptr;
    switch (object->What_Am_I()) {
    case RTTI_BUILDING:
    case RTTI_UNIT:
    case RTTI_INFANTRY:
    case RTTI_VESSEL:
    case RTTI_AIRCRAFT: return static_cast<TechnoClass*>(object);
    default: return nullptr;
    }
}

// The speed moves one step toward the drift.
void Accelerate(int32_t& speed, int32_t drift)
{
    // One unit a call, stopping exactly on the drift: from -10 to 10 takes 20 calls.
    if (speed < drift) {
        ++speed;
    } else if (speed > drift) {
        --speed;
    }
}

void Put32(uint8_t*& at, uint32_t value)
{
    // Low byte first whatever the machine's own order, and the caller's pointer moves on by four:
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) *at++ = uint8_t(value >> (8 * i));
}

uint32_t Get32(const uint8_t*& at)
{
    // The mirror of Put32; it too advances the caller's pointer, so a call whose result is dropped
    // skips a field.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(*at++) << (8 * i);
    return value;
}

}  // namespace

// The flags are bit-fields without initialisers in the class, so they are cleared here; the other
// fields take their values from the declaration.
VortexClass::VortexClass() : IsActive(0), IsLeaving(0), IsRestPending(0), IsResting(0) {}

VortexClass::~VortexClass()
{
    // The vortex owns the buffer, which Render makes on first need.
    delete RenderBuffer;
    RenderBuffer = nullptr;
    IsActive = 0;
}

COORDINATE VortexClass::Center_Coord() const
{
    // Uses the same pixel rounding as Appear, so the centre may lie a few leptons from the
    // coordinate Appear was given.
    return XY_Coord(Shift_Axis(Coord_X(Coord), 32), Shift_Axis(Coord_Y(Coord), 32));
}

void VortexClass::Appear(COORDINATE coord)
{
    // A second call leaves a running vortex as it is, wherever the new coordinate lies.
    if (IsActive) return;
    Coord = XY_Coord(Shift_Axis(Coord_X(coord), -32), Shift_Axis(Coord_Y(coord), -32));
    FrameStep = 1;
    CycleFrame = 0;
    VortexState = VORTEX_OPENING;
    HalfTick = 0;
    Target = TARGET_NONE;
    ZapCount = 0;
    XSpeed = 0;
    YSpeed = 0;
    IsActive = 1;
    IsLeaving = 0;
    IsRestPending = 0;
    IsResting = 0;
    // The chance of a distant search grows with the frames since this mark, so a new vortex starts
    // with almost none.
    TargetFrame = Frame;
    // Only the wanted drift is drawn here. The speeds start at 0 and approach it once the vortex
    // is open, so it opens standing still.
    XDrift = Random(-MaxSpeed, MaxSpeed);
    YDrift = Random(-MaxSpeed, MaxSpeed);
}

void VortexClass::Disappear()
{
    // A resting vortex is not on screen and has no closing to play. Otherwise the flag waits for
    // the end of the cycle in Per_Tick_Logic.
    if (IsResting) {
        IsActive = 0;
    } else {
        IsLeaving = 1;
    }
}

void VortexClass::Stop() { IsActive = 0; }

void VortexClass::Hide()
{
    // Leaving for good takes precedence over a rest.
    if (!IsLeaving) IsRestPending = 1;
}

void VortexClass::Show()
{
    // Starts again from the first opening frame, at the place the vortex drifted to while it
    // rested.
    CycleFrame = 0;
    VortexState = VORTEX_OPENING;
    XSpeed = 0;
    YSpeed = 0;
    IsResting = 0;
    IsRestPending = 0;
}

void VortexClass::Set_Target(ObjectClass* object)
{
    // A new target begins its own count of three strikes, even if the last one had already taken
    // some.
    ZapCount = 0;
    TechnoClass* techno = Candidate(object);
    Target = techno != nullptr ? As_Target(techno) : TARGET_NONE;
    TargetFrame = Frame;
    // Measured once, from the corner Coord; the damaging strike passes on this stored distance
    // rather than a fresh one.
    TargetDistance = techno != nullptr ? Distance_Between(techno->Center_Coord(), Coord) : 0;
}

void VortexClass::Per_Tick_Logic()
{
    if (!IsActive) return;
    Drift();
    Zap_Target();
    // After 50 frames of rest the chance to return grows each tick: at 100 frames, 101 of the 2001
    // possible draws bring it back, about 5 percent. Until then the code below still counts frames
    // and may pick a target, though nothing is struck or drawn.
    if (IsResting && Frame - RestFrame > 50) {
        if (Random(0, 2000) <= Frame - RestFrame) Show();
        return;
    }
    // The animation steps on every second tick, so a 16-frame cycle lasts 32 ticks.
    if (HalfTick == 0) {
        CycleFrame += FrameStep;
        // Opening starts at 0 and so shows 17 frames; after a wrap the count restarts at 1, giving
        // 16 to each later cycle. States change only at this wrap, which keeps the frames
        // continuous.
        if (CycleFrame > 16) {
            CycleFrame = 1;
            // Leaving takes two wraps: the first turns to closing, the second, with the closing
            // frames played, ends the vortex.
            if (IsLeaving) {
                if (VortexState == VORTEX_CLOSING) {
                    // Must come before IsActive is cleared, since Redraw_Cells does nothing for an
                    // inactive vortex.
                    Redraw_Cells();
                    CycleFrame = 0;
                    IsActive = 0;
                } else {
                    Find_Target();
                    VortexState = VORTEX_CLOSING;
                }
            } else if (IsRestPending) {
                if (VortexState == VORTEX_CLOSING) {
                    Redraw_Cells();
                    IsRestPending = 0;
                    IsResting = 1;
                    RestFrame = Frame;
                    // One time in five the rest is the end: IsResting is already set, so Disappear
                    // clears IsActive at once.
                    if (Random(0, 4) == 4) Disappear();
                } else {
                    Find_Target();
                    VortexState = VORTEX_CLOSING;
                }
            } else {
                Find_Target();
                if (VortexState == VORTEX_OPENING) VortexState = VORTEX_OPEN;
            }
        }
        // A second search halfway through the cycle. Inside the half-tick test it runs once,
        // although frame 8 lasts two ticks.
        if (CycleFrame == 8) Find_Target();
    }
    HalfTick = (HalfTick + 1) & 1;
}

void VortexClass::Drift()
{
    uint16_t x = uint16_t(Coord_X(Coord) + XSpeed);
    uint16_t y = uint16_t(Coord_Y(Coord) + YSpeed);
    Coord = XY_Coord(x, y);

    // The limits apply to the area's top-left corner, so the far sides keep four cells and the
    // near sides two. With PlayfieldX 10 and width 60, the corner turns back below cell 12 or past
    // cell 66.
    const int left = Map.PlayfieldX * 256 + 512;
    const int top = Map.PlayfieldY * 256 + 512;
    const int right = (Map.PlayfieldX + Map.PlayfieldWidth) * 256 - 1024;
    const int bottom = (Map.PlayfieldY + Map.PlayfieldHeight) * 256 - 1024;
    bool edge = false;
    // The sign test keeps a drift that already points inward from being flipped again on the next
    // tick, while the slowly changing speed still carries the vortex outside.
    if (x > right) {
        edge = true;
        if (XDrift > 0) XDrift = -XDrift;
    }
    if (y > bottom) {
        edge = true;
        if (YDrift > 0) YDrift = -YDrift;
    }
    if (x < left) {
        edge = true;
        if (XDrift < 0) XDrift = -XDrift;
    }
    if (y < top) {
        edge = true;
        if (YDrift < 0) YDrift = -YDrift;
    }

    // Speed builds up while open or resting and is braked while opening or closing.
    if (VortexState == VORTEX_OPEN || IsResting) {
        Accelerate(XSpeed, XDrift);
        Accelerate(YSpeed, YDrift);
    } else {
        // With the default MaxSpeed of 10 this is 10 / 8 = 1, so the speed loses one unit a tick.
        const int slow = MaxSpeed / 8;
        for (int32_t* speed : {&XSpeed, &YSpeed}) {
            if (*speed > 0) *speed -= slow;
            if (*speed < 0) *speed += slow;
        }
    }

    // About once in 101 ticks a new direction is drawn. At an edge nothing is drawn, so the turn
    // inward is not overruled.
    if (!edge && Random(0, 100) == 100) {
        XDrift = Random(-MaxSpeed, MaxSpeed);
        YDrift = Random(-MaxSpeed, MaxSpeed);
    }
}

void VortexClass::Find_Target()
{
    const LayerClass& layer = DisplayLayers[LAYER_GROUND];
    const COORDINATE centre = Center_Coord();
    // Anything within two cells of the centre is taken first, even in place of a current target.
    // The first in layer order wins, not the nearest.
    for (int i = 0; i < layer.Count(); ++i) {
        TechnoClass* object = Candidate(layer[i]);
        if (object != nullptr && Distance_Between(object->Center_Coord(), centre) < 512) {
            Set_Target(object);
            return;
        }
    }
    if (Target != TARGET_NONE) return;
    // The longer since a target was last set, the likelier the wide search: after 500 frames about
    // half the calls go on, after 1000 all do.
    if (Random(0, 1000) > Frame - TargetFrame) return;
    for (int i = 0; i < layer.Count(); ++i) {
        TechnoClass* object = Candidate(layer[i]);
        if (object == nullptr) continue;
        int distance = Distance_Between(object->Center_Coord(), Coord);
        // Nearer objects are favoured: within 255 leptons the draw always passes, at 1023 it
        // passes 256 times in 1024. Objects out of range use no random number.
        if (distance < Range * 256 && Random(0, distance) < 256) {
            Set_Target(object);
            return;
        }
    }
}

void VortexClass::Zap_Target()
{
    if (IsResting || Target == TARGET_NONE || ZapCount >= 3) return;
    // The target is kept as a number and resolved on every tick, so an object that is gone or in
    // limbo is dropped here instead of being struck.
    TechnoClass* target = As_Techno(Target);
    if (target == nullptr || !target->IsActive || target->IsInLimbo) {
        Target = TARGET_NONE;
        return;
    }
    const COORDINATE centre = Center_Coord();
    const COORDINATE aim = target->Center_Coord();
    Sound_Effect_At(Sound_Effect_By_Name("TESLA1"), aim, 1);
    // The bolt comes from a tesla coil that is never placed; with the
    // buildings' heap full there is no bolt, but the strike still counts.
    BuildingClass* coil = new BuildingClass(BUILDING_TSLA, HOUSE_GOOD);
    if (coil != nullptr) {
        coil->Coord = centre;
        coil->Electric_Zap(Fine_Coord_As_Target(aim), 0, nullptr, centre, ZapRemap);
        // The coil serves one bolt and is deleted at once, giving back its place in the heap.
        delete coil;
    }
    Map.Mark_For_Redraw(true);
    // The first two strikes are sound and bolt alone; the third deals the damage and releases the
    // target, so a new search is needed.
    if (++ZapCount >= 3) {
        ZapCount = 0;
        // Take_Damage gets a local copy, so the rules' value stays as it is even if the call
        // changes its argument.
        int damage = Damage;
        target->Take_Damage(damage, TargetDistance, WarheadTypeClass::Type_From_Name("Super"), nullptr, true);
        Target = TARGET_NONE;
    }
    // One strike in three asks for a rest, which begins after the closing cycle.
    if (Random(0, 2) == 2) Hide();
}

void VortexClass::Redraw_Cells()
{
    if (!IsActive) return;
    const int x = Coord_X(Coord) >> 8;
    const int y = Coord_Y(Coord) >> 8;
    // A 64-pixel area starting inside a cell can reach into the third cell beyond it; one more is
    // marked on the upper and left sides. The masks keep the number within the 128 x 128 map:
    // column 5, row 2 is 2 * 128 + 5 = 261.
    for (int column = x > 0 ? x - 1 : 0; column <= x + 3; ++column) {
        for (int row = y > 0 ? y - 1 : 0; row <= y + 3; ++row) {
            CELL cell = CELL(((row & 127) << 7) | (column & 127));
            if (Map.Is_Valid_Cell(cell)) Map[cell].Redraw_Objects(false);
        }
    }
}

void VortexClass::Distort_Area(uint8_t* pixels, int x, int y, const uint8_t* table) const
{
    // Results are gathered apart from the source, since a pixel written in place could still be
    // needed by a later entry. x and y must be at most 32, so that 64 more stay inside the 96.
    static uint8_t out[VORTEX_SIZE * VORTEX_SIZE];
    const int size = VORTEX_BUFFER_SIZE;
    for (int r = 0; r < VORTEX_SIZE; ++r) {
        for (int c = 0; c < VORTEX_SIZE; ++c) {
            const uint8_t* entry = table + 3 * (r * VORTEX_SIZE + c);
            int sx = x + entry[0];
            int sy = y + entry[1];
            // A table that points outside the block takes the pixel itself,
            // and a shading level past the sixteen tables the lightest.
            if (sx >= size || sy >= size) {
                sx = x + c;
                sy = y + r;
            }
            int level = entry[2] < VORTEX_SHADES ? entry[2] : VORTEX_SHADES - 1;
            out[r * VORTEX_SIZE + c] = RemapTables[level][pixels[sy * size + sx]];
        }
    }
    for (int r = 0; r < VORTEX_SIZE; ++r) std::memcpy(pixels + (y + r) * size + x, out + r * VORTEX_SIZE, VORTEX_SIZE);
}

void VortexClass::Render()
{
    if (!IsActive || IsResting) return;
    // Opening uses tables 0 to 16, open 17 to 32 and closing 33 to 48: open frame 5 reads
    // HOLE0021.lut.
    int frame = CycleFrame + (VortexState == VORTEX_OPEN ? 16 : VortexState == VORTEX_CLOSING ? 32 : 0);
    char name[24];
    std::snprintf(name, sizeof name, "HOLE%04d.lut", frame);
    void* cached = nullptr;
    int32_t length = 0;
    // Without a cached table of the full 12,288 bytes nothing is drawn, and the ground stays as
    // the cells left it.
    if (!MixArchiveClass::Locate(name, &cached, nullptr, nullptr, &length) || cached == nullptr ||
        length < VORTEX_LUT_BYTES) {
        return;
    }
    const uint8_t* table = static_cast<const uint8_t*>(cached);
    if (RenderBuffer == nullptr) RenderBuffer = new PixelBufferClass(VORTEX_BUFFER_SIZE, VORTEX_BUFFER_SIZE, 0u);
    uint8_t* pixels = RenderBuffer->Get_Offset();
    if (pixels == nullptr) return;

    // The ground of the 4 x 4 cells from the area's top-left cell, drawn
    // into the buffer as the map draws it.
    ViewPortClass* page = Set_Draw_Page(RenderBuffer);
    // The smudge and overlay drawing below takes no page or window, so both shared settings are
    // turned to the buffer and put back afterwards. No path may leave between here and the
    // restoring.
    int32_t window[WINDOW_FIELDS];
    std::memcpy(window, TextWindowTable[WINDOW_TACTICAL], sizeof window);
    TextWindowTable[WINDOW_TACTICAL][WINDOWX] = 0;
    TextWindowTable[WINDOW_TACTICAL][WINDOWY] = 0;
    TextWindowTable[WINDOW_TACTICAL][WINDOWWIDTH] = VORTEX_BUFFER_SIZE;
    TextWindowTable[WINDOW_TACTICAL][WINDOWHEIGHT] = VORTEX_BUFFER_SIZE;
    // Cells outside the map are skipped below and stay colour 0.
    std::memset(pixels, 0, size_t(VORTEX_BUFFER_SIZE) * VORTEX_BUFFER_SIZE);
    const int cx = Coord_X(Coord) >> 8;
    const int cy = Coord_Y(Coord) >> 8;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            CELL number = CELL((((cy + j) & 127) << 7) | ((cx + i) & 127));
            if (!Map.Is_Valid_Cell(number)) continue;
            const CellClass& cell = Map[number];
            int type = cell.TemplateType;
            int icon = cell.TemplateIcon;
            // These values all mean clear ground: template 0, with the icon picked by the cell
            // itself.
            if (type == 0 || type == 255 || type == TEMPLATE_NONE) {
                type = 0;
                icon = cell.Clear_Icon();
            }
            const TemplateTypeClass* ground = TemplateTypeClass::From_Index(type);
            if (ground != nullptr && ground->ImageData != nullptr) {
                Draw_Icon(*RenderBuffer, ground->ImageData, icon, 24 * i, 24 * j, nullptr, 0, 0, VORTEX_BUFFER_SIZE,
                          VORTEX_BUFFER_SIZE);
            }
            // Smudge goes over the ground and overlay over both, so the order of the blocks
            // matters.
            if (cell.SmudgeType != CELL_SMUDGE_NONE) {
                const SmudgeTypeClass* smudge = SmudgeTypeClass::From_Index(cell.SmudgeType);
                if (smudge != nullptr) smudge->Draw_Frame(24 * i, 24 * j, cell.SmudgeData);
            }
            if (cell.OverlayType != CELL_OVERLAY_NONE) {
                const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(cell.OverlayType);
                if (overlay != nullptr) overlay->Draw_Frame(24 * i, 24 * j, cell.OverlayData);
            }
        }
    }
    std::memcpy(TextWindowTable[WINDOW_TACTICAL], window, sizeof window);
    Set_Draw_Page(page);

    // The area's start within its first cell, 0 to 24 pixels: a low byte of 149 gives (3576 + 128)
    // / 256 = 14. At most 24 + 64 = 88, so the area fits the buffer.
    const int px = ((Coord_X(Coord) & 0xFF) * 24 + 128) / 256;
    const int py = ((Coord_Y(Coord) & 0xFF) * 24 + 128) / 256;
    Distort_Area(pixels, px, py, table);

    // Onto the page at the cell's place in the tactical view, clipped to it.
    ViewPortClass* target = DrawPage;
    if (target == nullptr || target->Get_Offset() == nullptr) return;
    const int view_x = Map.TacPixelX;
    const int view_y = Map.TacPixelY;
    const int view_right = view_x + Lepton_To_Pixel(Map.TacLeptonWidth);
    const int view_bottom = view_y + Lepton_To_Pixel(Map.TacLeptonHeight);
    const int sx = view_x + cx * 24 - Lepton_To_Pixel(Coord_X(Map.TacticalCoord));
    const int sy = view_y + cy * 24 - Lepton_To_Pixel(Coord_Y(Map.TacticalCoord));
    // The whole 96-pixel block is copied, cut to both view and page. With sx at -10 and the view
    // starting at 0, left is 0 and the copy begins at source column 10.
    const int left = std::max({sx, view_x, 0});
    const int top = std::max({sy, view_y, 0});
    const int right = std::min({sx + VORTEX_BUFFER_SIZE, view_right, target->Get_Width()});
    const int bottom = std::min({sy + VORTEX_BUFFER_SIZE, view_bottom, target->Get_Height()});
    if (left >= right || top >= bottom) return;
    const int stride = target->Stride();
    for (int row = top; row < bottom; ++row) {
        std::memcpy(target->Get_Offset() + row * stride + left, pixels + (row - sy) * VORTEX_BUFFER_SIZE + (left - sx),
                    size_t(right - left));
    }
}

void VortexClass::Build_Fading_Table(const PaletteClass& palette, uint8_t* table, int colour, int fraction)
{
    const RGBClass& toward = palette[colour];
    for (int i = 0; i < 256; ++i) {
        if (Keeps_Colour(i)) {
            table[i] = uint8_t(i);
            continue;
        }
        RGBClass moved = palette[i];
        moved.Fade_Toward(fraction, toward);
        int best = 1;
        int best_distance = -1;
        // The search leaves out 0, 255 and the house range, so no faded colour turns transparent
        // or takes a house's colour. On a tie the lowest index stays.
        for (int j = 1; j < 255; ++j) {
            if (j >= 96 && j <= 103) continue;
            int distance = palette[j].Distance(moved);
            if (best_distance < 0 || distance < best_distance) {
                best = j;
                best_distance = distance;
            }
        }
        table[i] = uint8_t(best);
    }
}

void VortexClass::Setup_Remap_Tables(int theater)
{
    // LastTheater is saved along with the tables, so a loaded game in the same theater keeps its
    // own.
    if (theater != LastTheater) {
        LastTheater = int8_t(theater);
        const char* name = theater >= 0 && theater < 3 ? RemapFileNames[theater] : nullptr;
        bool loaded = false;
        if (name != nullptr) {
            QVFileClass file(name);
            if (file.Exists() && file.Open(READ)) {
                // A short read counts as a failure, and every table is then rebuilt.
                loaded = file.Read(RemapTables, int(sizeof RemapTables)) == int(sizeof RemapTables);
                file.Close();
            }
        }
        if (!loaded) {
            // Table 0 goes 240/256 of the way toward colour 0 and table 15 none. They are built
            // from GamePalette, which must already hold the theater's colours.
            for (int k = 0; k < VORTEX_SHADES; ++k) Build_Fading_Table(GamePalette, RemapTables[k], 0, 240 - 16 * k);
            if (name != nullptr) {
                DiskFileClass file(name);
                if (file.Open(WRITE)) {
                    file.Write(RemapTables, int(sizeof RemapTables));
                    file.Close();
                }
            }
        }
    }
    for (int i = 0; i < 256; ++i) ZapRemap[i] = uint8_t(i);
    // The bolt's colours 192 to 199 become 208 to 215; the rest stay themselves.
    for (int i = 0; i < 8; ++i) ZapRemap[192 + i] = uint8_t(208 + i);
}

void VortexClass::Encode(uint8_t* block) const
{
    // Fields are written one by one, so padding and bit-field layout do not reach the file. The
    // sizes add up: 16 + 1 + 4096 + 256 + 4 + 1 + 13 * 4 = 4426; a new field would change the
    // format.
    uint8_t* at = block;
    Put32(at, Coord);
    Put32(at, uint32_t(FrameStep));
    Put32(at, uint32_t(CycleFrame));
    Put32(at, uint32_t(HalfTick));
    *at++ = VortexState;
    std::memcpy(at, RemapTables, sizeof RemapTables);
    at += sizeof RemapTables;
    std::memcpy(at, ZapRemap, sizeof ZapRemap);
    at += sizeof ZapRemap;
    Put32(at, uint32_t(IsActive) | uint32_t(IsLeaving) << 1 | uint32_t(IsRestPending) << 2 | uint32_t(IsResting) << 3);
    *at++ = uint8_t(LastTheater);
    Put32(at, uint32_t(TargetFrame));
    Put32(at, uint32_t(ZapCount));
    Put32(at, 0);  // the target
    Put32(at, uint32_t(TargetDistance));
    Put32(at, uint32_t(RestFrame));
    Put32(at, uint32_t(XSpeed));
    Put32(at, uint32_t(YSpeed));
    Put32(at, uint32_t(XDrift));
    Put32(at, uint32_t(YDrift));
    Put32(at, uint32_t(Range));
    Put32(at, uint32_t(MaxSpeed));
    Put32(at, uint32_t(Damage));
    Put32(at, 0);  // the work buffer
}

bool VortexClass::Decode(const uint8_t* block)
{
    const uint8_t* at = block;
    // The first part goes into locals, so a refused block leaves the object untouched.
    uint32_t coord = Get32(at);
    int32_t step = int32_t(Get32(at));
    int32_t cycle = int32_t(Get32(at));
    int32_t half = int32_t(Get32(at));
    uint8_t state = *at++;
    const uint8_t* remaps = at;
    at += sizeof RemapTables;
    const uint8_t* zap = at;
    at += sizeof ZapRemap;
    uint32_t flags = Get32(at);
    int8_t theater = int8_t(*at++);
    // A drawn frame past the 49 tables, or a state past the three, is no
    // vortex this program wrote.
    if (state > VORTEX_CLOSING || cycle < 0 || cycle > 16 || theater < -1 || theater > 2) return false;
    Coord = coord;
    FrameStep = step;
    CycleFrame = cycle;
    HalfTick = half & 1;
    VortexState = VortexStateType(state);
    std::memcpy(RemapTables, remaps, sizeof RemapTables);
    std::memcpy(ZapRemap, zap, sizeof ZapRemap);
    IsActive = flags & 1;
    IsLeaving = (flags >> 1) & 1;
    IsRestPending = (flags >> 2) & 1;
    IsResting = (flags >> 3) & 1;
    LastTheater = theater;
    TargetFrame = int32_t(Get32(at));
    ZapCount = int32_t(Get32(at));
    // The target's word is read only to step over it, as is the buffer's at the end.
    Get32(at);
    Target = TARGET_NONE;
    TargetDistance = int32_t(Get32(at));
    RestFrame = int32_t(Get32(at));
    XSpeed = int32_t(Get32(at));
    YSpeed = int32_t(Get32(at));
    XDrift = int32_t(Get32(at));
    YDrift = int32_t(Get32(at));
    Range = int32_t(Get32(at));
    MaxSpeed = int32_t(Get32(at));
    Damage = int32_t(Get32(at));
    Get32(at);
    return true;
}

bool VortexClass::Save(PipeClass& pipe) const
{
    uint8_t block[VORTEX_RECORD_SIZE];
    Encode(block);
    return pipe.Put(block, VORTEX_RECORD_SIZE) == VORTEX_RECORD_SIZE;
}

bool VortexClass::Load(StrawClass& straw)
{
    // The buffer is made again at the next drawing; the target is found by
    // the next search.
    delete RenderBuffer;
    RenderBuffer = nullptr;
    Target = TARGET_NONE;
    uint8_t block[VORTEX_RECORD_SIZE];
    // A short read stops before Decode, which would otherwise work on unfilled bytes.
    if (straw.Get(block, VORTEX_RECORD_SIZE) != VORTEX_RECORD_SIZE || !Decode(block)) {
        IsActive = 0;
        return false;
    }
    return true;
}
