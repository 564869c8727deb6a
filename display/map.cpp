/*
 * Keeps the grid of cells that makes up the map: what stands on them, what has been seen, which
 * ground is joined, where ore grows, and how the grid is stored. The cell array is sized once,
 * then reset in place, and nearly everything here indexes it by a cell number of row * 128 +
 * column. Objects enter and leave the cell lists through a matching pair of calls that must see
 * the same cell and shape. Terrain changes, such as a falling bridge, end in a new numbering of
 * the zones. Ore is sampled a few cells a call and changed when a sweep ends. Scenario packs carry
 * the terrain alone, while saved games carry the cells that differ from fresh ones.
 */
#include "display/map.h"

#include <cstring>

#include "editor/mapedit.h"
#include "effects/anim.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/loop.h"
#include "library/lcw.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "model/object.h"
#include "model/saveload.h"
#include "model/tables.h"
#include "platform/debug.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"

namespace {

// Stores the low byte first, the order in which Read_Map_Pack puts the two together again: 0x1234
// becomes 34 12. Bits above the sixteenth are dropped.
void Put_U16(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

}  // namespace

// Running totals, not ring sizes: entry r is how many leading entries of SightTable belong to
// radius r. Radius 1 uses entries 0 to 8, and radius 2 adds 9 to 20. Changing the order of
// SightTable would break these counts.
const int SightRangeCount[SIGHT_RANGE_MAX + 1] = {1, 9, 21, 37, 61, 89, 121, 161, 205, 253, 309};

MapClass::MapClass() : IsScanForward(1) {}

void MapClass::Init_Once()
{
    ScreenClass::Init_Once();
    ArrayWidth = MAP_CELL_W;
    ArrayHeight = MAP_CELL_H;
    ArrayCellCount = MAP_CELL_TOTAL;
    Alloc_Cells();
}

// Empties the map without resizing it. The ore sweep restarts with no samples, and a slot cell of
// -1 marks a crate slot as unused, which Update_Map skips.
void MapClass::Clear_State()
{
    ScreenClass::Clear_State();
    Init_Cells();
    OreScanCell = 0;
    GrowthCount = GrowthSeen = SpreadCount = SpreadSeen = 0;
    IsScanForward = 1;
    for (CrateSlot& slot : Crates) {
        slot.Cell = -1;
        slot.Timer.Stop();
    }
}

// A cell array already at the wanted length is left as it is, contents included, so a repeated
// call does not wipe the map; that is the job of Init_Cells.
void MapClass::Alloc_Cells()
{
    // Falls back to the full map while the count has not been set.
    int count = ArrayCellCount > 0 ? ArrayCellCount : MAP_CELL_TOTAL;
    if (Cells.Length() == count) return;
    if (!Cells.Resize(count)) return;
    for (int cell = 0; cell < Cells.Length(); cell++) Cells[cell] = CellClass(CELL(cell));
}

void MapClass::Init_Cells()
{
    TotalOreValue = 0;
    for (int cell = 0; cell < Cells.Length(); cell++) Cells[cell] = CellClass(CELL(cell));
}

// Stores the rectangle and recomputes nothing: zone numbers made for the old playfield stay until
// Zone_Reset runs again.
void MapClass::Set_Map_Dimensions(int x, int y, int width, int height)
{
    PlayfieldX = x;
    PlayfieldY = y;
    PlayfieldWidth = width;
    PlayfieldHeight = height;
}

// Stops at the first cell that fails, leaving those after it undecoded.
bool MapClass::Decode_Pointers()
{
    for (int cell = 0; cell < Cells.Length(); cell++) {
        if (!Cells[cell].Decode_Pointers()) return false;
    }
    return true;
}

// Walks the leading part of SightTable and maps the cells not yet revealed. A radius of 0 or less,
// or above SIGHT_RANGE_MAX, does nothing.
void MapClass::Reveal_Area(CELL cell, int radius, HouseClass* house, bool incremental)
{
    if (!In_Playfield(cell) || radius <= 0 || radius > SIGHT_RANGE_MAX) return;
    int first = 0;
    // An incremental look leaves out the inner cells, taken as seen before, and redoes the outer
    // three rings. With radius 5 it starts at SightRangeCount[2] = 21 and ends before 89, so 68
    // entries are tried in place of 89. Radius 1 and 2 are done whole.
    if (incremental && radius > 2) first = SightRangeCount[radius - 3];
    int last = SightRangeCount[radius];
    for (int i = first; i < last; i++) {
        int offset = SightTable[i];
        int target = cell + offset;
        if (target < 0 || target >= MAP_CELL_TOTAL || !Is_Valid_Cell(target)) continue;
        int column = (target & 127) - (cell & 127);
        // An offset is a plain number, so near the map's side it can run over into the next row.
        // From column 126 an offset of 3 lands in column 1, a difference of -125, which this
        // refuses.
        if (column < -radius || column > radius) continue;
        // A cell is 256 leptons wide, so this compares centre to centre against the radius in
        // cells.
        if (Distance_Between(Cell_Center_Coord(CELL(target)), Cell_Center_Coord(cell)) > radius * 256) continue;
        if (Cells[target].IsRevealed) continue;
        Map_Cell(CELL(target), house);
    }
}

void MapClass::Jam_Area(CELL cell, int radius, HouseClass* house)
{
    // The sight table reaches 10 cells: the rule's radius is held to it.
    int limit = Rules.GapRadius < SIGHT_RANGE_MAX ? Rules.GapRadius : SIGHT_RANGE_MAX;
    // A radius over the limit is not shortened to it: the whole call is dropped.
    if (radius <= 0 || radius > limit || !Is_Valid_Cell(cell)) return;
    for (int i = 0; i < SightRangeCount[radius]; i++) {
        int target = cell + SightTable[i];
        if (target < 0 || target >= MAP_CELL_TOTAL || !Is_Valid_Cell(target)) continue;
        int column = (target & 127) - (cell & 127);
        if (column < -radius || column > radius) continue;
        if (Distance_Between(Cell_Center_Coord(CELL(target)), Cell_Center_Coord(cell)) > radius * 256) continue;
        Jam_Cell(CELL(target), house);
    }
    // Comes once, after the last cell is jammed. Done inside the loop, what an object sees again
    // could be covered by a later cell of the same pass.
    Jammed_Around(cell, house);
}

// Visits the same cells as Jam_Area for the same cell and radius, so a jam is undone by repeating
// its arguments while Rules.GapRadius is unchanged. Nobody needs to look again here, so no call
// follows the loop.
void MapClass::Unjam_Area(CELL cell, int radius, HouseClass* house)
{
    int limit = Rules.GapRadius < SIGHT_RANGE_MAX ? Rules.GapRadius : SIGHT_RANGE_MAX;
    if (radius <= 0 || radius > limit || !Is_Valid_Cell(cell)) return;
    for (int i = 0; i < SightRangeCount[radius]; i++) {
        int target = cell + SightTable[i];
        if (target < 0 || target >= MAP_CELL_TOTAL || !Is_Valid_Cell(target)) continue;
        int column = (target & 127) - (cell & 127);
        if (column < -radius || column > radius) continue;
        if (Distance_Between(Cell_Center_Coord(CELL(target)), Cell_Center_Coord(cell)) > radius * 256) continue;
        Unjam_Cell(CELL(target), house);
    }
}

namespace {

// Copies an offset list (ended by REFRESH_EOL) into a local list of at most
// 32 entries.
int Copy_Offsets(const int16_t* list, int16_t (&out)[32])
{
    // The copy carries no end mark, so its length is the result. A null list counts 0, and entries
    // past the 32nd are left off.
    int n = 0;
    if (list == nullptr) return 0;
    while (n < 32 && list[n] != REFRESH_EOL) {
        out[n] = list[n];
        n++;
    }
    return n;
}

// The gate for the cell lists, shared by placing, removing and both overlap methods. It asks for
// the layer at the time of the call, so an object must be removed while it still counts as a
// ground object, or its cells keep it.
bool Uses_Cells(ObjectClass* object)
{
    return object->Type_Class().UsesCellLists && object->Display_Layer() == LAYER_GROUND;
}

}  // namespace

// True also for a null object or one that keeps no cell lists, as nothing was refused. When one
// cell refuses, the result is false but the remaining cells are still taken and the overlap is
// still entered; nothing is rolled back.
bool MapClass::Place_Object(CELL cell, ObjectClass* object)
{
    if (object == nullptr || !Uses_Cells(object)) return true;
    // A building's foundation only: its bib is ground that vehicles
    // cross (a refinery's dock lies on it).
    int16_t offsets[32];
    int count = Copy_Offsets(object->Occupy_List(false), offsets);
    bool placed = true;
    for (int i = 0; i < count; i++) {
        int target = Cell_Plus_Offset(cell, offsets[i]);
        // Parts of a shape that hang off the map are passed over and do not count as a refusal.
        if (target < 0 || !Is_Valid_Cell(target)) continue;
        CellClass& c = Cells[target];
        if (!c.Occupy_Down(object)) {
            placed = false;
            continue;
        }
        c.Recalc_Land_Type();
        c.Redraw_Objects();
    }
    Add_To_Overlap_Cells(cell, object);
    return placed;
}

// The cells are worked out afresh from the object, not remembered from its placing. Call it with
// the cell given to Place_Object and before the object's shape changes.
void MapClass::Remove_Object(CELL cell, ObjectClass* object)
{
    if (object == nullptr || !Uses_Cells(object)) return;
    int16_t offsets[32];
    // The same cells it was put into: none may keep it once it is gone.
    int count = Copy_Offsets(object->Occupy_List(false), offsets);
    for (int i = 0; i < count; i++) {
        int target = Cell_Plus_Offset(cell, offsets[i]);
        if (target < 0 || !Is_Valid_Cell(target)) continue;
        CellClass& c = Cells[target];
        c.Occupy_Up(object);
        c.Recalc_Land_Type();
        c.Redraw_Objects();
    }
    Overlap_Up(cell, object);
}

// Overlappers are held apart from the occupiers. Close_Object walks the occupier chain alone, so
// an object is not found through a cell it merely overlaps.
void MapClass::Add_To_Overlap_Cells(CELL cell, ObjectClass* object)
{
    if (object == nullptr || !Uses_Cells(object)) return;
    int16_t offsets[32];
    int count = Copy_Offsets(object->Overlap_List(false), offsets);
    for (int i = 0; i < count; i++) {
        int target = Cell_Plus_Offset(cell, offsets[i]);
        if (target < 0 || !Is_Valid_Cell(target)) continue;
        Cells[target].Overlap_Down(object);
        Cells[target].Redraw_Objects();
    }
}

// Undoes Add_To_Overlap_Cells and, like it, depends on the overlap list being the same in both
// calls.
void MapClass::Overlap_Up(CELL cell, ObjectClass* object)
{
    if (object == nullptr || !Uses_Cells(object)) return;
    int16_t offsets[32];
    int count = Copy_Offsets(object->Overlap_List(false), offsets);
    for (int i = 0; i < count; i++) {
        int target = Cell_Plus_Offset(cell, offsets[i]);
        if (target < 0 || !Is_Valid_Cell(target)) continue;
        Cells[target].Overlap_Up(object);
        Cells[target].Redraw_Objects();
    }
}

// Looks through the occupiers of the cell under the coordinate, then its eight neighbours, and
// gives the nearest within 181 leptons, or null. On equal distances the first one found stays, so
// the centre cell has precedence.
ObjectClass* MapClass::Close_Object(COORDINATE coord) const
{
    CELL centre = Cell_Of_Coord(coord);
    ObjectClass* best = nullptr;
    int best_distance = 0;
    // Step -1 stands for the centre cell itself, 0 to 7 for the facings around it.
    for (int d = -1; d < 8; d++) {
        int cell = d < 0 ? centre : ::Adjacent_Cell(centre, d);
        if (cell < 0 || !In_Playfield(cell) || !Is_Valid_Cell(cell)) continue;
        for (ObjectClass* optr = Cells[cell].OccupierPtr; optr != nullptr; optr = optr->Next) {
            RTTIType rtti = optr->What_Am_I();
            bool combat = rtti == RTTI_AIRCRAFT || rtti == RTTI_BUILDING || rtti == RTTI_INFANTRY ||
                          rtti == RTTI_UNIT || rtti == RTTI_VESSEL;
            if (combat) {
                const TechnoClass* techno = static_cast<const TechnoClass*>(optr);
                bool own = techno->House.Is_Valid() && techno->House == PlayerPtr;
                // An object in this cloak state is passed over unless it belongs to the player, so
                // a click does not give away its place.
                if (techno->CloakState == 2 && !own) continue;
            }
            int distance = 0;
            if (rtti == RTTI_BUILDING) {
                // A building is measured to the centre of the occupied cell being looked at, not
                // to its own centre. A large one can thus be picked at any cell of its foundation.
                distance = Distance_Between(coord, Cell_Center_Coord(CELL(cell)));
                if (distance > 181) continue;
            } else {
                distance = Distance_Between(coord, optr->Center_Coord());
            }
            if (best == nullptr || distance < best_distance) {
                best = optr;
                best_distance = distance;
            }
        }
    }
    if (best == nullptr || best_distance > 181) return nullptr;
    return best;
}

// The house's threat for the cell's region comes first. With no house or a threat of 0, the answer
// is 1 for a fully visible cell and 0 otherwise.
int MapClass::Cell_Threat(CELL cell, HouseClass* house) const
{
    if (!Is_Valid_Cell(cell)) return 0;
    int threat = house != nullptr ? house->Region_Threat(Cell_Region(cell)) : 0;
    if (threat == 0) threat = Cells[cell].IsFullyVisible ? 1 : 0;
    return threat;
}

// Clears the trigger from the map's trigger list, then from the cells that hold it. The match by
// ID works even when As_Trigger gives null.
void MapClass::Detach_Trigger(TARGET target)
{
    if (Target_Kind(target) != RTTI_TRIGGER) return;
    Remove_From_Trigger_List(MapTriggers, MapTriggerIndex, target);
    TriggerClass* trigger = As_Trigger(target);
    for (int cell = 0; cell < Cells.Length(); cell++) {
        QVPtr<TriggerClass>& held = Cells[cell].CellTrigger;
        if (!held.Is_Valid()) continue;
        if (held.ID == int32_t(Target_Value(target)) || (trigger != nullptr && held == trigger)) held = QVPtr<TriggerClass>();
    }
}

namespace {

// The template number of a cell, 0xFFFF for none.
int Template_At(const MapClass& map, int cell)
{
    // Off the map reads as no template, so the bridge code can probe neighbouring pieces near the
    // edge without testing each place first.
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !map.Is_Valid_Cell(cell)) return TEMPLATE_NONE;
    return map[CELL(cell)].TemplateType;
}

// The callers pass the top-left cell of the piece. An unknown type or a place off the map paints
// nothing and gives false.
bool Paint(int type, int cell)
{
    const TemplateTypeClass* template_type = TemplateTypeClass::From_Index(type);
    if (template_type == nullptr || cell < 0 || cell >= MAP_CELL_TOTAL) return false;
    return template_type->Create_At_Cell(CELL(cell));
}

// Everything standing on a fallen piece goes down with it; the cells forget
// whatever targeted them.
void Bring_Down(MapClass& map, int cell)
{
    Detach_From_All(Cell_As_Target(CELL(cell)), true);
    for (ObjectClass* optr = map[CELL(cell)].OccupierPtr; optr != nullptr;) {
        // Taken before the damage: an object that dies may leave this chain, and its own link
        // could no longer be followed.
        ObjectClass* next = optr->Next;
        RTTIType rtti = optr->What_Am_I();
        if (rtti == RTTI_AIRCRAFT || rtti == RTTI_BUILDING || rtti == RTTI_INFANTRY || rtti == RTTI_UNIT ||
            rtti == RTTI_VESSEL) {
            int damage = optr->Strength;
            optr->Take_Damage(damage, 0, 0, nullptr, true);
        }
        optr = next;
    }
}

}  // namespace

// Applies one step of damage to the bridge piece under the cell. True means a piece came down in
// this call; false means it still stands or there was no bridge to hit.
bool MapClass::Destroy_Bridge_At(CELL cell)
{
    if (!In_Playfield(cell) || !Is_Valid_Cell(cell)) return false;
    CellClass& c = Cells[cell];
    int type = c.TemplateType;
    const TemplateTypeClass* ttype = type < TEMPLATE_COUNT ? TemplateTypeClass::From_Index(type) : nullptr;
    if (ttype == nullptr || ttype->Columns == 0) return false;
    int width = ttype->Columns;
    int height = ttype->Rows;
    // Icons are numbered row by row, which gives the way back to the piece's top-left cell. For a
    // piece 5 wide, icon 7 is column 2 of row 1, so the origin is cell - 2 - 128.
    int origin = cell - (c.TemplateIcon % width) - (c.TemplateIcon / width) * 128;
    COORDINATE middle = Cell_Center_Coord(CELL(origin + width / 2 + (height / 2) * 128));

    // The first hit on a whole bridge swaps in its damaged template, 131 to 378 or 133 to 379, and
    // leaves the bridge counted as intact.
    if (type == 131 || type == 133) {
        Paint(type == 131 ? 378 : 379, origin);
        new AnimClass(9, middle, 0, 1);
        return false;
    }
    // The second hit swaps 378 for 132 or 379 for 134. Neither of these is counted by
    // Count_Intact_Bridges, so the running number goes down here too.
    if (type == 378 || type == 379) {
        Paint(type == 378 ? 132 : 134, origin);
        CurrentScenario.IsBridgeDestroyed = 1;
        CurrentScenario.IntactBridges--;
        new AnimClass(9, middle, 0, 1);
        Zone_Reset();
        for (int r = 0; r < height; r++) {
            for (int col = 0; col < width; col++) {
                int at = origin + r * 128 + col;
                if (Template_At(*this, at) == type) Bring_Down(*this, at);
            }
        }
        Shake_Screen(3);
        return true;
    }
    if (type < 235 || type > 245) return false;

    // Bridges built of several pieces go down in three runs: 235 to 237, 238 to 240 and 241 to
    // 243. The last of each run is the fallen state, so a piece hit at 235 needs two hits to reach
    // 237.
    int stepped = type;
    switch (type) {
    case 235: stepped = 236; break;
    case 236: stepped = 237; break;
    case 238: stepped = 239; break;
    case 239: stepped = 240; break;
    case 241: stepped = 242; break;
    case 242: stepped = 243; break;
    default: break;
    }
    if (stepped != type) Paint(stepped, origin);
    if (stepped == 243) {
        // Pieces join on a diagonal: 127 is one row down and one column left, -127 one row up and
        // one column right. Of two fallen neighbours, the upper becomes 244 and the lower 245.
        if (Template_At(*this, origin + 127) == 243) {
            Paint(244, origin);
            Paint(245, origin + 127);
        } else if (Template_At(*this, origin - 127) == 243) {
            Paint(c.TemplateType == 244 ? 246 : 245, origin);
            Paint(244, origin - 127);
        }
    }
    // Read again through the reference, because the painting above may have changed the cell's
    // template.
    int now = c.TemplateType;
    if (now == 237) {
        CurrentScenario.IsBridgeDestroyed = 1;
        CurrentScenario.IntactBridges--;
        // 255 is two rows down and one column left. The neighbour there loses its support on this
        // side: 241 to 243 become 245, and 244, already open on its other side, becomes 246.
        int below = Template_At(*this, origin + 255);
        if (below >= 241 && below <= 243) Paint(245, origin + 255);
        if (below == 244) Paint(246, origin + 255);
    }
    if (now == 240) {
        // The mirror of the case above: -126 is one row up and two columns right, and 244 and 245
        // change places.
        int above = Template_At(*this, origin - 126);
        if (above >= 241 && above <= 243) Paint(244, origin - 126);
        if (above == 245) Paint(246, origin - 126);
    }
    if (now == 237 || now == 240 || (now >= 243 && now <= 245)) {
        for (int r = 0; r < height; r++) {
            for (int col = 0; col < width; col++) {
                int at = origin + r * 128 + col;
                if (at < 0 || at >= MAP_CELL_TOTAL) continue;
                const CellClass& piece = Cells[at];
                // A cell of the rectangle that holds another template is spared, unless it is
                // river or water, where nothing can stay standing once the piece is gone.
                if (piece.TemplateType == now || piece.LandType == LAND_RIVER || piece.LandType == LAND_WATER) {
                    Bring_Down(*this, at);
                }
            }
        }
        Shake_Screen(3);
        Zone_Reset();
        return true;
    }
    // The piece is damaged but still up, as when 235 has just become 236: the screen shakes, and
    // zones and objects are left alone.
    Shake_Screen(3);
    return false;
}

// Sums the ore value over the playfield without its bottom row: with PlayfieldY 10 and a height of
// 50, row 59 is left out. The sum is returned, not stored in TotalOreValue.
int MapClass::Settle_Ore_Total()
{
    int total = 0;
    for (int cell = 0; cell < Cells.Length(); cell++) {
        if (!In_Playfield(cell)) continue;
        if ((cell >> 7) == PlayfieldY + PlayfieldHeight - 1) continue;
        total += Cells[cell].Ore_Density_Value(true);
    }
    return total;
}

void MapClass::Update_Map()
{
    if (Session.Type != GAME_NORMAL && Session.Goodies) {
        for (CrateSlot& slot : Crates) {
            if (slot.Cell == -1 || !slot.Timer.Expired()) continue;
            slot.Remove();
            Place_Random_Crate();
        }
    }
    if (!Rules.OreGrows && !Rules.OreSpreads) return;
    // The number of cells looked at in one call; OreScanCell carries the place over to the next.
    // At a rate of 100, a map of 128 by 128 cells takes 164 calls a sweep.
    int count = Rules.GrowthRate;
    while (OreScanCell < MAP_CELL_TOTAL) {
        int cell = IsScanForward ? OreScanCell : MAP_CELL_TOTAL - 1 - OreScanCell;
        OreScanCell++;
        if (Is_Valid_Cell(cell) && In_Playfield(cell)) {
            CellClass& c = Cells[cell];
            if (c.Can_Ore_Grow()) {
                // Keeps a bounded random sample of a sweep's growable cells. Until the list is
                // full, GrowthSeen equals GrowthCount and each one is taken. After that a newcomer
                // replaces a random entry with a falling chance: with 50 kept and 99 seen, 51 of
                // the 100 possible draws let it in. Adding or dropping a draw shifts the numbers
                // later users of SyncRandom get.
                int r = CurrentScenario.SyncRandom(0, GrowthSeen);
                if (r <= GrowthCount) {
                    if (GrowthCount < ORE_SAMPLE_COUNT) {
                        GrowthCells[GrowthCount++] = CELL(cell);
                    } else {
                        GrowthCells[CurrentScenario.SyncRandom(0, ORE_SAMPLE_COUNT - 1)] = CELL(cell);
                    }
                }
                GrowthSeen++;
            }
            if (c.Can_Ore_Spread()) {
                // The same sampling for spreading, with its own list and counts; one cell may be
                // in both lists.
                int r = CurrentScenario.SyncRandom(0, SpreadSeen);
                if (r <= SpreadCount) {
                    if (SpreadCount < ORE_SAMPLE_COUNT) {
                        SpreadCells[SpreadCount++] = CELL(cell);
                    } else {
                        SpreadCells[CurrentScenario.SyncRandom(0, ORE_SAMPLE_COUNT - 1)] = CELL(cell);
                    }
                }
                SpreadSeen++;
            }
        }
        // A rate of 0 or below runs on to the end: the count is lowered
        // before it is tested.
        if (--count == 0) break;
    }
    // Changes wait until the sweep is over, so ore that grows or spreads now cannot affect which
    // cells this sweep picked. Growth is applied before spreading, and the samples then start
    // empty.
    if (OreScanCell >= MAP_CELL_TOTAL) {
        OreScanCell = 0;
        for (int i = 0; i < GrowthCount; i++) {
            if (Is_Valid_Cell(GrowthCells[i])) Cells[GrowthCells[i]].Grow_Ore();
        }
        GrowthCount = GrowthSeen = 0;
        for (int i = 0; i < SpreadCount; i++) {
            if (Is_Valid_Cell(SpreadCells[i])) Cells[SpreadCells[i]].Spread_Ore();
        }
        SpreadCount = SpreadSeen = 0;
    }
}

// A zone number of 0 means not yet reached, so this test also keeps the fill from entering a cell
// twice. Walls count as passable: ground on both sides of a wall can share a zone.
bool MapClass::Zone_Passable(int cell) const
{
    const CellClass& c = Cells[cell];
    return c.ZoneNumber == 0 && (c.Is_Clear_To_Place() || c.LandType == LAND_WALL);
}

// A recursive fill by rows: it widens the start cell to the longest passable run, numbers that
// run, then tries the rows above and below. The result is how many cells got the number, 0 when
// the start is outside the playfield, blocked or already numbered.
int MapClass::Zone_Span(CELL cell, int zone)
{
    int x = cell & 127;
    int y = (cell >> 7) & 127;
    if (x < PlayfieldX || x >= PlayfieldX + PlayfieldWidth || y < PlayfieldY || y >= PlayfieldY + PlayfieldHeight) {
        return 0;
    }
    if (!Zone_Passable(cell)) return 0;
    int left = x;
    while (left > PlayfieldX && Zone_Passable(y * 128 + left - 1)) left--;
    int right = x;
    while (right < PlayfieldX + PlayfieldWidth - 1 && Zone_Passable(y * 128 + right + 1)) right++;
    int count = 0;
    for (int i = left; i <= right; i++) {
        // The whole run must be numbered before the recursion below, or the neighbouring rows
        // would find it open and come back without end.
        Cells[y * 128 + i].ZoneNumber = uint8_t(zone);
        count++;
    }
    for (int i = left - 1; i <= right; i++) {
        if (i < 0) continue;
        if (y > 0) count += Zone_Span(CELL((y - 1) * 128 + i), zone);
        if (y < 127) count += Zone_Span(CELL((y + 1) * 128 + i), zone);
    }
    return count;
}

// Must run after a change to what can be passed. It gives the number of zones found: three
// separate areas are numbered 1, 2 and 3, and the result is 3.
int MapClass::Zone_Reset()
{
    if (Cells.Length() != MAP_CELL_TOTAL) return 0;
    // Old numbers go first, because Zone_Passable refuses a cell that already has one.
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Cells[cell].ZoneNumber = 0;
    int zone = 1;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        // The number moves on only when the fill took something; cells already numbered or blocked
        // use none up.
        if (Zone_Span(CELL(cell), zone) > 0) zone++;
    }
    return zone - 1;
}

// Searches square rings outward from the cell itself, up to 63 cells away, for ground clear to
// tracked movement. The nearest ring wins, not the shortest straight line. The result is 0 when
// nothing qualifies.
CELL MapClass::Nearest_Clear_Cell(CELL cell) const
{
    int x = cell & 127;
    int y = (cell >> 7) & 127;
    auto qualifies = [&](int cx, int cy) {
        // Row and column are tested apart, before they are joined into a number, so a ring cannot
        // wrap round to the far side of the map.
        if (cx < 0 || cx > 127 || cy < 0 || cy > 127) return false;
        int c = cy * 128 + cx;
        return Is_Valid_Cell(c) && In_Playfield(c) && Cells[c].Is_Clear_To_Move(SPEED_TRACK, false);
    };
    for (int i = 0; i < 64; i++) {
        // A later match in the same ring replaces an earlier one, so the left and right sides win
        // over the top and bottom rows.
        int found = -1;
        for (int j = -i; j <= i; j++) {
            if (qualifies(x + j, y - i)) found = (y - i) * 128 + x + j;
            if (qualifies(x + j, y + i)) found = (y + i) * 128 + x + j;
        }
        // The corners were covered by the rows above: for ring 2 this runs from -1 to 1.
        for (int j = 1 - i; j <= i - 1; j++) {
            if (qualifies(x - i, y + j)) found = (y + j) * 128 + x - i;
            if (qualifies(x + i, y + j)) found = (y + j) * 128 + x + i;
        }
        if (found != -1) return CELL(found);
    }
    return 0;
}

int MapClass::Count_Intact_Bridges() const
{
    int count = 0;
    for (int cell = 0; cell < Cells.Length(); cell++) {
        const CellClass& c = Cells[cell];
        switch (c.TemplateType) {
        case 131: case 133: case 235: case 236: case 378: case 379:
            // One chosen icon stands for the whole piece, so a bridge of many cells counts once.
            if (c.TemplateIcon == 6) count++;
            break;
        default: break;
        }
    }
    return count;
}

// Checks the numbers in each cell against their tables and stops at the first bad one.
// Read_Map_Pack takes template numbers as they come, so this is where one at or over
// TEMPLATE_COUNT is refused.
bool MapClass::Validate_Templates() const
{
    for (int cell = 0; cell < Cells.Length(); cell++) {
        const CellClass& c = Cells[cell];
        if (c.TemplateType != TEMPLATE_NONE) {
            if (c.TemplateType >= TEMPLATE_COUNT) return false;
            const TemplateTypeClass* type = TemplateTypeClass::From_Index(c.TemplateType);
            // Icons can be checked only against a loaded picture; without one the icon number is
            // let through.
            if (type != nullptr && type->ImageData != nullptr) {
                if (c.TemplateIcon >= type->Columns * type->Rows) return false;
                if (type->Icon_Map_Entry(c.TemplateIcon) == 255) return false;
            }
        }
        if (c.OverlayType != CELL_OVERLAY_NONE && c.OverlayType >= OVERLAY_COUNT) return false;
        if (c.SmudgeType != CELL_SMUDGE_NONE && c.SmudgeType >= SMUDGE_COUNT) return false;
        if (c.LandType >= LAND_TYPE_COUNT) return false;
        // Whatever a cell lists must be on the map: an object in limbo or with a coordinate off
        // the map fails the check.
        for (ObjectClass* optr = c.OccupierPtr; optr != nullptr; optr = optr->Next) {
            if (optr->IsInLimbo || Coord_Is_Off_Map(optr->Coord)) return false;
        }
        for (ObjectClass* optr : c.Overlapper) {
            if (optr != nullptr && (optr->IsInLimbo || Coord_Is_Off_Map(optr->Coord))) return false;
        }
    }
    return true;
}

// Writes the terrain as packed blocks, each led by its packed and unpacked lengths, and gives the
// bytes used. The result is 0 when the map is not full size or the buffer is too small; blocks
// that did fit are then already in the buffer.
int MapClass::Write_Map_Pack(uint8_t* buffer, int size) const
{
    if (Cells.Length() != MAP_CELL_TOTAL) return 0;
    static uint8_t content[MAP_PACK_CONTENT_SIZE];
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        // The templates of the whole map come first, then the icons. Cell 5 has its template at
        // bytes 10 and 11 and its icon at 32768 + 5.
        Put_U16(content + cell * 2, Cells[cell].TemplateType);
        content[MAP_CELL_TOTAL * 2 + cell] = Cells[cell].TemplateIcon;
    }
    static uint8_t packed[LCW_Pack_Bound(MAP_PACK_BLOCK)];
    int out = 0;
    for (int start = 0; start < MAP_PACK_CONTENT_SIZE; start += MAP_PACK_BLOCK) {
        int length = MAP_PACK_CONTENT_SIZE - start < MAP_PACK_BLOCK ? MAP_PACK_CONTENT_SIZE - start : MAP_PACK_BLOCK;
        // Packed into a separate buffer first, as the packed length is not known until it is done
        // and must be tested against the room left.
        int compressed = LCW_Pack(content + start, packed, length);
        if (out + 4 + compressed > size) return 0;
        Put_U16(buffer + out, uint32_t(compressed));
        Put_U16(buffer + out + 2, uint32_t(length));
        std::memcpy(buffer + out + 4, packed, size_t(compressed));
        out += 4 + compressed;
    }
    return out;
}

// The cells are not touched until the whole content has been unpacked, so a bad pack gives false
// with a reason and leaves the terrain as it was.
bool MapClass::Read_Map_Pack(const uint8_t* data, int size, bool interleaved, std::string& error)
{
    if (Cells.Length() != MAP_CELL_TOTAL) {
        error = "no cells";
        return false;
    }
    static uint8_t content[MAP_PACK_CONTENT_SIZE];
    int filled = 0;
    int at = 0;
    while (filled < MAP_PACK_CONTENT_SIZE) {
        if (size - at < 4) {
            error = "pack ends after " + std::to_string(filled) + " of " + std::to_string(MAP_PACK_CONTENT_SIZE) +
                    " bytes";
            return false;
        }
        int compressed = data[at] | data[at + 1] << 8;
        int length = data[at + 2] | data[at + 3] << 8;
        at += 4;
        // A block must have content, keep to the block size and fit what is still to be filled,
        // which also makes sure the loop moves forward.
        if (length <= 0 || length > MAP_PACK_BLOCK || length > MAP_PACK_CONTENT_SIZE - filled) {
            error = "block of " + std::to_string(length) + " bytes";
            return false;
        }
        if (compressed <= 0 || compressed > size - at) {
            error = "block header names " + std::to_string(compressed) + " bytes, " + std::to_string(size - at) +
                    " left";
            return false;
        }
        int got = LCW_Unpack_Limited(data + at, content + filled, length, compressed);
        if (got != length) {
            error = "block does not unpack to its " + std::to_string(length) + " bytes";
            return false;
        }
        at += compressed;
        filled += length;
    }
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        CellClass& c = Cells[cell];
        if (interleaved) {
            // The interleaved form has three bytes a cell: cell 5 is at bytes 15 to 17, the icon
            // last. The other form is the one Write_Map_Pack makes.
            c.TemplateType = uint16_t(content[cell * 3] | content[cell * 3 + 1] << 8);
            c.TemplateIcon = content[cell * 3 + 2];
        } else {
            c.TemplateType = uint16_t(content[cell * 2] | content[cell * 2 + 1] << 8);
            c.TemplateIcon = content[MAP_CELL_TOTAL * 2 + cell];
        }
        // Done last, once both the template and the icon it may depend on are in place.
        c.Recalc_Land_Type();
    }
    return true;
}

// One routine both writes and reads the record, so the order and byte widths of these calls are
// the format itself. Moving or resizing one makes earlier saves unreadable.
void MapClass::Walk(RecordWalker& w)
{
    w.Int("PlayfieldX", PlayfieldX, 4, 0, MAP_CELL_W - 1);
    w.Int("PlayfieldY", PlayfieldY, 4, 0, MAP_CELL_H - 1);
    w.Int("PlayfieldWidth", PlayfieldWidth, 4, 0, MAP_CELL_W);
    w.Int("PlayfieldHeight", PlayfieldHeight, 4, 0, MAP_CELL_H);
    w.Int("TotalOreValue", TotalOreValue, 4);
    // The cell vector's 16 bytes: rebuilt by the loader, written as zeros.
    uint8_t vector[16] = {};
    w.Bytes("Cells", vector, 16);
    // Both limits are the same number, as the record fits just one map size.
    w.Int("ArrayWidth", ArrayWidth, 4, MAP_CELL_W, MAP_CELL_W);
    w.Int("ArrayHeight", ArrayHeight, 4, MAP_CELL_H, MAP_CELL_H);
    w.Int("ArrayCellCount", ArrayCellCount, 4, MAP_CELL_TOTAL, MAP_CELL_TOTAL);
    for (CrateSlot& slot : Crates) {
        // The countdown is a packed record: its fields go through copies.
        uint8_t source = 0;
        int32_t started = slot.Timer.Started;
        uint32_t delay = slot.Timer.DelayTime;
        w.Int("CrateTimerSource", source, 1);
        w.Int("CrateTimerStart", started, 4);
        w.Int("CrateTimerDelay", delay, 4);
        slot.Timer.Started = started;
        slot.Timer.DelayTime = delay;
        w.Int("CrateCell", slot.Cell, 2, -1, MAP_CELL_TOTAL - 1);
    }
    for (CELL& cell : GrowthCells) w.Int("GrowthCell", cell, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("GrowthCount", GrowthCount, 4, 0, ORE_SAMPLE_COUNT);
    // One sweep meets a cell once, so no more than the whole map can have been seen.
    w.Int("GrowthSeen", GrowthSeen, 4, 0, MAP_CELL_TOTAL);
    for (CELL& cell : SpreadCells) w.Int("SpreadCell", cell, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("SpreadCount", SpreadCount, 4, 0, ORE_SAMPLE_COUNT);
    w.Int("SpreadSeen", SpreadSeen, 4, 0, MAP_CELL_TOTAL);
    w.Int("OreScanCell", OreScanCell, 2, 0, MAP_CELL_TOTAL);
    w.Bits("MapBits", [&] { return uint32_t(IsScanForward); }, [&](uint32_t v) { IsScanForward = v & 1; }, 4);
}

// Compares the saved form of the cell with that of a fresh one. The fresh cell gets the same
// number, or the number alone would make them differ. A field added to the cell's Walk is taken
// into account without a change here.
bool MapClass::Cell_Needs_Saving(CellClass& cell)
{
    CellClass fresh(cell.Cell_Number());
    RecordWriter a;
    RecordWriter b;
    cell.Walk(a);
    fresh.Walk(b);
    return a.Data() != b.Data();
}

// Goes over the map twice, because the count stands ahead of the records in the stream. Both
// passes use the same test, and the result tells whether they agreed. Each record is a cell number
// of two bytes followed by the cell.
bool MapClass::Save_Cells(PipeClass& pipe)
{
    uint32_t count = 0;
    for (int cell = 0; cell < Cells.Length(); cell++) count += Cell_Needs_Saving(Cells[cell]) ? 1 : 0;
    uint8_t head[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    pipe.Put(head, 4);
    uint32_t written = 0;
    for (int cell = 0; cell < Cells.Length(); cell++) {
        if (!Cell_Needs_Saving(Cells[cell])) continue;
        RecordWriter record;
        int16_t number = int16_t(cell);
        record.Int("Cell", number, 2);
        Cells[cell].Walk(record);
        pipe.Put(record.Data().data(), record.Size());
        written++;
    }
    return written == count;
}

// Starts from fresh cells, since Save_Cells leaves those out of the stream. Init_Cells also zeroes
// TotalOreValue, which Walk carries, so a total read before this call is lost.
bool MapClass::Load_Cells(StrawClass& straw, std::string& error)
{
    Init_Cells();
    auto fail = [&](const std::string& why) {
        error = why;
        // A failure halfway must not leave a mix of loaded and fresh cells, so the map is emptied
        // again.
        Init_Cells();
        return false;
    };
    uint8_t head[4];
    if (straw.Get(head, 4) != 4) return fail("the cell count is cut short");
    uint32_t count = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    if (count > uint32_t(Cells.Length())) return fail("more cells than the map holds: " + std::to_string(count));
    uint8_t bytes[2 + CELL_RECORD_SIZE];
    for (uint32_t i = 0; i < count; i++) {
        if (straw.Get(bytes, int(sizeof bytes)) != int(sizeof bytes)) return fail("a cell record is cut short");
        // Read as a signed number: FF FF becomes -1 and is refused as off the map.
        int number = int16_t(uint16_t(bytes[0] | bytes[1] << 8));
        if (number < 0 || number >= Cells.Length()) return fail("a cell off the map: " + std::to_string(number));
        RecordReader reader(bytes + 2, CELL_RECORD_SIZE);
        // Read into a cell of its own, so a record that fails does not reach the map.
        CellClass loaded;
        loaded.Walk(reader);
        if (!reader.Ok()) return fail("cell " + std::to_string(number) + ": " + reader.Error_Text());
        // The number is held twice, ahead of the record and inside it; a mismatch would put a cell
        // in another's place.
        if (loaded.CellNumber != number) return fail("cell " + std::to_string(number) + " holds the record of another");
        Cells[number] = loaded;
    }
    return true;
}
