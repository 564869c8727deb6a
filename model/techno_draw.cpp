// What every combat object draws over its body: the health bar, the
// selection brackets and the pips; the choice of its colour remap and cloak
// look; and the electric bolt of the tesla weapons.
#include <cstdlib>
#include <memory>
#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "library/draw.h"
#include "library/keyframe.h"
#include "library/scale.h"
#include "library/textwin.h"
#include "model/bolt.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/shapedraw.h"
#include "ui/scheme.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// The first pass swerves less often than the others and uses frames 0 to 3; the later two use
// frames 4 to 7.
constexpr int BOLT_PASSES = 3;
// The window the bolts are drawn in.
constexpr int WINDOW_BOLT = 2;

// The pips' frames.
constexpr int PIP_EMPTY = 0;
constexpr int PIP_FULL = 1;
constexpr int PIP_PRIMARY = 2;
constexpr int PIP_SECOND_KIND = 6;
// The ten digits take frames 8 to 17, so a digit d is drawn as PIP_DIGIT_0 + d.
constexpr int PIP_DIGIT_0 = 8;
constexpr int PIP_FAKE = 18;
constexpr int PIP_FORMATION = 19;
constexpr int PIP_HEALER = 20;

constexpr uint32_t PIP_FLAGS = 0x30;
constexpr uint32_t MARKER_FLAGS = 0x10;

// The types' tables of frame bounds, made on first drawing and kept for the
// run (a type's table outlives every scenario).
// A type's ShapeBounds points at the first frame's entry; the entry
// before it holds the table's length in its width, so that an image with
// more frames than the one the table was made for (a theater's own) gets a
// longer table instead of writing past it.
std::vector<std::unique_ptr<RectClass[]>> BoundsTables;

// A step of a bolt by its new direction's row and its previous direction.
struct BoltStep {
    int DX, DY;
};
// Rows come from BoltRow of the new direction, columns are the previous direction, steps are in
// pixels. Some turns do not move at all: direction 2 after direction 0 gives 0, 0, and only the
// next step in direction 2 moves 8 to the right.
constexpr BoltStep BoltSteps[4][8] = {
    {{0, -8}, {8, -8}, {8, -8}, {8, 0}, {0, 0}, {0, 0}, {0, -8}, {0, -8}},
    {{0, 0}, {8, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 8}, {0, 0}, {0, 0}},
    {{-8, 0}, {0, 0}, {0, 0}, {0, 8}, {-8, 8}, {-8, 8}, {-8, 0}, {-8, 0}},
    {{-8, -8}, {0, -8}, {0, -8}, {0, 0}, {-8, 0}, {-8, 0}, {-8, -8}, {-8, -8}},
};
constexpr int BoltRow[8] = {0, 0, 1, 1, 1, 2, 2, 3};
// Opposite directions share a frame, since a segment looks the same walked either way: 0 and 4
// both give 2.
constexpr int BoltFrame[8] = {2, 3, 1, 0, 2, 3, 1, 0};

// Asks whether the given house counts the player as an ally, not the reverse. A null house or no
// player gives false.
bool Player_Is_Ally(const HouseClass* house) { return house != nullptr && PlayerPtr != nullptr && house->Is_Ally(PlayerPtr); }

// The ID is held to 0..31 before the shift, because shifting a 32-bit mask by a negative or larger
// count is undefined.
bool Spied_By_Player(uint32_t mask) { return PlayerPtr != nullptr && PlayerPtr->ID >= 0 && PlayerPtr->ID < 32 && ((mask >> PlayerPtr->ID) & 1) != 0; }

}  // namespace

// The electric zap's bolt, found once at start-up (or on the first zap).
const void* LightningShapes = nullptr;

// Counts by the longer axis at 8 pixels a step: a bolt 80 across and 24 down gets 2 * 10 + 16 = 36
// steps. Electric_Zap sizes its point buffer with the same function.
int Bolt_Step_Limit(int sx, int sy, int tx, int ty)
{
    int dx = std::abs(tx - sx);
    int dy = std::abs(ty - sy);
    // Twice the steps of a straight walk, and some to spare near the end.
    return 2 * ((dx > dy ? dx : dy) / 8) + 16;
}

// Walks one jagged path from source to target and returns the number of points written, never more
// than capacity. The coordinates are copies, so every pass starts again from the true source. The
// step limit ends a walk that never comes close enough to the target.
int Bolt_Pass(int sx, int sy, int tx, int ty, bool first_pass, RandomClass& random, BoltPoint* points, int capacity)
{
    int limit = Bolt_Step_Limit(sx, sy, tx, ty);
    int count = 0;
    int previous = 0;
    for (int step = 0; step < limit && count < capacity; ++step) {
        if (std::abs(sx - tx) <= 5 && std::abs(sy - ty) < 6) break;
        // Facing 0..255 becomes one of eight directions. It is taken anew from the current point
        // at each step, so the path is pulled back to the target after a swerve.
        int direction = Facing256_Between(sx, sy, tx, ty) / 32;
        // Swerves happen only while either axis is more than 30 pixels off; nearer than that the
        // bolt heads straight in, so that it ends on the target.
        if (std::abs(sx - tx) > 30 || std::abs(sy - ty) > 30) {
            int r = random(0, 255);
            // The later passes turn left for 0 to 85, right for 170 to 255 and keep straight
            // between, about a third each. The first pass turns only on odd numbers, which halves
            // its swerves.
            if (!first_pass || (r & 1) != 0) {
                if (r < 86) {
                    // The mask wraps the circle: one left of direction 0 is -1 & 7 = 7.
                    direction = (direction - 1) & 7;
                } else if (r >= 170) {
                    direction = (direction + 1) & 7;
                }
            }
        }
        const BoltStep& move = BoltSteps[BoltRow[direction]][previous];
        sx += move.DX;
        sy += move.DY;
        points[count++] = BoltPoint{sx, sy, BoltFrame[direction] + (first_pass ? 0 : 4)};
        previous = direction;
    }
    return count;
}

const uint8_t* TechnoClass::Remap_Table() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    // An object without a house must not reach the house call below, so it shares the first
    // scheme's table with types that take no house colours.
    if (!type.IsRemappable || !House.Is_Valid()) return ColorSchemes[0].RemapTable;
    return House->Remap_Table(Flasher.IsLit != 0, type.RemapKind);
}

void TechnoClass::Draw_Techno_Shape(const void* shape, int frame, int x, int y, int window, int rotation,
                                    int scale) const
{
    GAME_ASSERT(IsActive);
    if (shape == nullptr) return;
    int mode = Cloak_Draw_Mode(false);
    const uint8_t* remap = Remap_Table();
    const TechnoTypeClass& type = Techno_Type_Class();

    // The bounds of the frames drawn, each found once.
    if (shape == type.ImageData && frame >= 0 && frame < Keyframe_Count(shape) - 1) {
        // The bounds are a cache kept in the type, so the const is cast away only to store the
        // table's address.
        ObjectTypeClass& writable = const_cast<TechnoTypeClass&>(type);
        const int count = Keyframe_Count(shape);
        RectClass* bounds = static_cast<RectClass*>(const_cast<void*>(writable.ShapeBounds));
        if (bounds == nullptr || bounds[-1].Width < count) {
            // A longer table replaces a short one in the type, but the old one stays owned by
            // BoundsTables. Growing the vector moves the owning pointers and not the arrays, so
            // addresses held by other types stay valid.
            BoundsTables.emplace_back(new RectClass[size_t(count) + 1]());
            // With 10 frames the array has 11 entries: entry 0 holds the length, and bounds[0] to
            // bounds[9] are the frames.
            bounds = BoundsTables.back().get() + 1;
            bounds[-1].Width = count;
            writable.ShapeBounds = bounds;
        }
        // An entry with no area at 0, 0 counts as not yet measured.
        if (!bounds[frame].Has_Area() && bounds[frame].X == 0 && bounds[frame].Y == 0) {
            ShapeRect rect = Shape_Frame_Rect(shape, frame);
            bounds[frame] = RectClass(rect.X, rect.Y, rect.Width, rect.Height);
        }
    }

    const uint8_t* shadow = Height > 0 ? AirShadowTable : ObjectShadowTable;

    if (What_Am_I() == RTTI_INFANTRY) {
        const InfantryTypeClass& infantry = static_cast<const InfantryTypeClass&>(type);
        // A spy looks like one of the player's own men to the player.
        if (type.ID == INFANTRY_SPY && !IsOwnedByPlayer && PlayerPtr != nullptr) {
            // False asks for the unlit colours, so a flash does not show in the spy's remap.
            remap = PlayerPtr->Remap_Table(false, 1);
        } else if (infantry.UsesOwnRemap && infantry.RemapTable != nullptr) {
            remap = infantry.RemapTable;
        }
    }
    // Tested last, so it overrides both the house colours and the infantry's own. Cloak looks 3
    // and 4 pass no remap and do not show it.
    if (InvulnerabilityTimer.Value() != 0 && InvulnerableRemap != nullptr) remap = InvulnerableRemap;

    // Height is scaled at 24 pixels to 256 units and rounded: 256 lifts the image by 24 pixels,
    // 128 by 12.
    y -= (Height * 24 + 128) / 256;

    // Looks 1 and 2 keep the remap, 3 and 4 drop it, and 5 reaches the default and draws nothing.
    switch (mode) {
        case 0:
            // Without a shadow table there are no shadow colours to draw.
            Draw_Shape_Frame(shape, frame, x, y, window, shadow != nullptr ? 0x1130 : 0x130, remap, shadow, rotation,
                             scale);
            break;
        case 1:
        case 2: Draw_Shape_Frame(shape, frame, x, y, window, 0x130, remap, DarkenTable, rotation, scale); break;
        case 3:
        case 4: Draw_Shape_Frame(shape, frame, x, y, window, 0x330, nullptr, DarkenTable, rotation, scale); break;
        default: break;
    }
}

void TechnoClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    // Done before the selection test, so the door's redraw request is cleared for unselected
    // objects too.
    const_cast<DoorClass&>(Door).Clear_Redraw();
    if (!IsSelected) return;
    if (window < 0 || window >= TEXT_WINDOWS) return;

    ViewPortClass view(&HiddenPage, TextWindowTable[window][WINDOWX], TextWindowTable[window][WINDOWY],
                       TextWindowTable[window][WINDOWWIDTH], TextWindowTable[window][WINDOWHEIGHT]);
    const TechnoTypeClass& type = Techno_Type_Class();
    if (What_Am_I() == RTTI_INFANTRY) y -= 6;
    if (What_Am_I() == RTTI_BUILDING && type.ID == BUILDING_BARR) y -= 5;
    int w = 0, h = 0;
    type.Pixel_Size(w, h);

    bool allied = Player_Is_Ally(House);
    bool bar = allied || Rules.IsEnemyHealth;
    // The health bar fills four rows at the top, so the upper brackets move down by 4 to clear it.
    // The lower ones stay.
    int k = bar ? 4 : 0;
    // Nothing may return between here and Unlock. The pips are drawn only after the view is
    // unlocked.
    if (!view.Lock()) return;
    if (bar && Strength != 0) {
        int left = x - w / 2;
        int top = y - h / 2;
        if (DarkenTable != nullptr) Remap_View_Rect(view, left + 1, top + 1, w - 1, 2, DarkenTable);
        Draw_Line(view, left, top, left + w - 1, top, 12);
        Draw_Line(view, left + w - 1, top, left + w - 1, top + 3, 12);
        Draw_Line(view, left + w - 1, top + 3, left, top + 3, 12);
        Draw_Line(view, left, top + 3, left, top, 12);
        FixedClass ratio = Health_Ratio();
        // The raw ratio counts in 256ths and is rounded to pixels: for w = 26 and half strength,
        // (128 * 24 + 128) >> 8 = 12 of 24. The limits keep the fill inside the frame and show at
        // least one pixel while any strength is left.
        int n = int((int64_t(ratio.Raw()) * (w - 2) + 128) >> 8);
        if (n > w - 2) n = w - 2;
        if (n < 1) n = 1;
        int colour = 4;
        if (ratio <= Rules.ConditionYellow) colour = 5;
        // Must follow the yellow test: a ratio under both limits has to end with the red
        // condition's colour.
        if (ratio <= Rules.ConditionRed) colour = 8;
        Fill_Rect(view, left + 1, top + 1, left + n, top + 2, colour);
    }

    // Each bracket arm is a fifth of the object's size: a width of 24 gives arms 4 pixels across.
    int c = w / 2, e = h / 2, fw = w / 5, fh = h / 5;
    Draw_Line(view, x - c, y + k - e, x - c + fw, y + k - e, 15);
    Draw_Line(view, x - c, y + k - e, x - c, y + k - e + fh, 15);
    Draw_Line(view, x + c, y + k - e, x + c - fw, y + k - e, 15);
    Draw_Line(view, x + c, y + k - e, x + c, y + k - e + fh, 15);
    Draw_Line(view, x - c, y + e, x - c + fw, y + e, 15);
    Draw_Line(view, x - c, y + e, x - c, y + e - fh, 15);
    Draw_Line(view, x + c, y + e, x + c - fw, y + e, 15);
    Draw_Line(view, x + c, y + e, x + c, y + e - fh, 15);
    view.Unlock();

    // Stricter than the bar: the rule that shows enemy health does not reveal enemy pips.
    if (allied || Spied_By_Player(SpiedByMask)) Draw_Pips(x - c + 5, y + e - 3, window);
}

void TechnoClass::Draw_Pips(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    int count = type.Pip_Count();

    if (type.Passenger_Capacity() < 1) {
        int fill = Pip_Fill_Count();
        // A harvester's full pips show gold first, then gems, each kind by
        // its share of a full load; what rounding leaves goes to the larger
        // kind.
        int gold = fill;
        if (What_Am_I() == RTTI_UNIT && type.ID == UNIT_HARVESTER) {
            const UnitClass* harvester = static_cast<const UnitClass*>(this);
            int full = Rules.BailCount > 0 ? Rules.BailCount : 1;
            // With full = 20, 10 gold, 5 gems and fill = 5, gold rounds to 3 and gems to 1; the
            // loop below then gives the missing pip to gold.
            gold = int((int64_t(harvester->GoldBails) * 256 / full * fill + 128) >> 8);
            int gems = int((int64_t(harvester->GemBails) * 256 / full * fill + 128) >> 8);
            while (gold + gems < fill) {
                if (harvester->GoldBails < harvester->GemBails) {
                    ++gems;
                } else {
                    ++gold;
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            int pip = PIP_EMPTY;
            // When both shares round up, their sum can exceed fill; gold then keeps its pips and
            // gems lose one. For other objects gold equals fill, so every filled pip is PIP_FULL.
            if (i < fill) pip = i < gold ? PIP_FULL : PIP_SECOND_KIND;
            Draw_Shape_Frame(PipShapes, pip, x + 3 * i, y, window, PIP_FLAGS);
        }
    } else {
        // Passengers are read along the cargo's chain, one pip each. Those beyond the type's pip
        // count are not shown.
        const ObjectClass* passenger = Cargo.First_Object();
        for (int i = 0; i < count; ++i) {
            int pip = PIP_EMPTY;
            if (passenger != nullptr) {
                pip = PIP_FULL;
                if (passenger->What_Am_I() == RTTI_INFANTRY) {
                    pip = static_cast<const InfantryTypeClass&>(passenger->Type_Class()).PassengerPip;
                }
                passenger = passenger->Next;
            }
            Draw_Shape_Frame(PipShapes, pip, x + 3 * i, y, window, PIP_FLAGS);
        }
    }

    // A healer: its weapon takes no strength but gives it.
    if (What_Am_I() == RTTI_INFANTRY && Average_Damage(0) < 0) {
        Draw_Shape_Frame(PipShapes, PIP_HEALER, x, y, window, PIP_FLAGS);
    }

    if (What_Am_I() == RTTI_BUILDING && IsPrimary) {
        Draw_Shape_Frame(PipShapes, PIP_PRIMARY, x - 2, y - 3, window, MARKER_FLAGS);
    }

    RTTIType kind = What_Am_I();
    // Only these four kinds derive from the foot layer, so the cast below depends on this test.
    // The group number is shown to the owning player alone.
    if ((kind == RTTI_AIRCRAFT || kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_VESSEL) &&
        House.Is_Valid() && House == PlayerPtr) {
        const FootClass* foot = static_cast<const FootClass*>(this);
        int group = foot->Group;
        if (group < 10) {
            // Groups count from 0 but are labelled from 1: group 0 shows digit 1, group 8 shows 9,
            // and group 9 shows 0.
            int digit = group == 9 ? PIP_DIGIT_0 : group + PIP_DIGIT_0 + 1;
            int dy = count > 0 ? -5 : -1;
            Draw_Shape_Frame(PipShapes, digit, x + 2, y + dy, window, PIP_FLAGS);
            if (foot->IsFormation) Draw_Shape_Frame(PipShapes, PIP_FORMATION, x + 8, y + dy, window, PIP_FLAGS);
        }
    }

    if (kind == RTTI_BUILDING) {
        const BuildingTypeClass& building = static_cast<const BuildingTypeClass&>(type);
        bool spied = Spied_By_Player(SpiedByMask);
        // Money belongs to the house, so a spy in any one of its storage buildings reveals the sum
        // on all of them.
        if (building.Storage != 0 && !spied) {
            for (int position = 0; position < Buildings.Count() && !spied; ++position) {
                const BuildingClass* other = Buildings.Active_Ptr(position);
                if (other == nullptr || other->House != static_cast<HouseClass*>(House)) continue;
                if (static_cast<const BuildingTypeClass&>(other->Type_Class()).Storage == 0) continue;
                spied = Spied_By_Player(other->SpiedByMask);
            }
        }
        if (Is_Decoy_Type(building.ID) && (spied || IsOwnedByPlayer)) {
            Draw_Shape_Frame(PipShapes, PIP_FAKE, x, y - 16, window, MARKER_FLAGS);
        }
        if (spied && building.Storage != 0 && House.Is_Valid()) {
            int money = House->Available_Money();
            if (money > 0) {
                int digits = 1;
                for (int64_t power = 10; digits < 9 && money >= power; power *= 10) ++digits;
                // The digits are drawn from the right, 6 pixels apart: 1250 has 4 digits, so its 0
                // goes to x + 21 and its 1 to x + 3. Beyond nine digits only the lowest nine
                // appear.
                int at = x + 6 * digits - 3;
                for (int i = 0; i < digits; ++i) {
                    Draw_Shape_Frame(PipShapes, money % 10 + PIP_DIGIT_0, at, y - 6, window, PIP_FLAGS);
                    money /= 10;
                    at -= 6;
                }
            }
        }
    }
}

bool TechnoClass::Electric_Zap(TARGET target, int which, ObjectClass** hit, COORDINATE source, const uint8_t* remap)
{
    GAME_ASSERT(IsActive);
    // The hit object and the spent charge are settled before the view test, so they do not depend
    // on what this machine's screen shows. The result tells only whether the bolt was drawn.
    if (hit != nullptr) *hit = As_Techno(target);
    if (source == 0) source = Fire_Coord(which);
    COORDINATE end = As_Coord(target);
    if (What_Am_I() == RTTI_BUILDING) static_cast<BuildingClass*>(this)->IsCharged = false;

    if (!Map.Clip_Line_To_View(source, end) || ScreenStateByte != 0) return false;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    // The points are placed in the tactical window, which starts at the
    // view's own origin: adding that origin too would put the bolt one tab
    // row low.
    Map.Coord_To_Pixel(source, sx, sy);
    Map.Coord_To_Pixel(end, tx, ty);

    if (LightningShapes == nullptr) LightningShapes = Load_Type_Shape("LITNING.SHP");
    ViewPortClass* previous = Set_Draw_Page(&HiddenPage);
    // The same end points give Bolt_Pass the same limit, so any pass fits and the buffer serves
    // all of them.
    int capacity = Bolt_Step_Limit(sx, sy, tx, ty);
    BoltPoint* points = new BoltPoint[size_t(capacity)];
    uint32_t flags = remap != nullptr ? 0x130 : 0x30;
    for (int pass = 0; pass < BOLT_PASSES; ++pass) {
        // The bolt is drawn only where it is in view, so its random numbers must not come from the
        // game logic's generator, or machines in a network game would drift apart.
        int count = Bolt_Pass(sx, sy, tx, ty, pass == 0, NonSyncRandom, points, capacity);
        for (int i = 0; i < count; ++i) {
            Draw_Shape_Frame(LightningShapes, points[i].Frame, points[i].X, points[i].Y, WINDOW_BOLT, flags, remap);
        }
    }
    delete[] points;
    // The earlier draw page has to be put back, or later drawing would go to the hidden page.
    Set_Draw_Page(previous);
    return true;
}
