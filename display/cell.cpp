/*
 * Keeps the state of one map cell and answers the questions the game asks of it: what stands here,
 * whether something may move or build here, how its walls and ore change, and how it is drawn and
 * saved. Objects standing on the cell form a chain through their Next links, while objects whose
 * image merely reaches it sit in a small fixed array; OccupancyBits sums up the chain for quick
 * tests. LandType is derived from overlay and template, so code that changes either calls
 * Recalc_Land_Type before anything reads the land again. Loading takes two steps: Walk reads
 * object references as targets, and Decode_Pointers later turns them into pointers.
 */
#include "display/cell.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/iconcache.h"
#include "library/lcw.h"
#include "library/random.h"
#include "library/shape.h"
#include "library/shapeblit.h"
#include "shell/loop.h"
#include "ui/scheme.h"
#include "model/logic.h"
#include "model/object.h"
#include "model/saveload.h"
#include "model/tables.h"
#include "model/techno.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"


// Indexed by land type, with one entry for each. Cell_Color uses it for cells where no building's
// colour applies.
const uint8_t LandRadarColour[LAND_TYPE_COUNT] = {46, 44, 11, 13, 13, 158, 64, 13, 13};

namespace {

// Lepton positions of the five infantry spots within a cell.
constexpr uint8_t SpotX[5] = {128, 64, 192, 64, 192};
// Read together with SpotX: spot 0 is the centre, 1 upper left, 2 upper right, 3 lower left, 4
// lower right. Spot_Index relies on this numbering, adding 1 for the right half and 2 for the
// lower half.
constexpr uint8_t SpotY[5] = {128, 64, 64, 192, 192};

// Gold and gems each fill a run of four overlay numbers. Ore_Density_Value and Spread_Ore draw
// random types from these same ranges, so the bounds must change together.
bool Is_Gold(int overlay) { return overlay >= 5 && overlay <= 8; }
bool Is_Gem(int overlay) { return overlay >= 9 && overlay <= 12; }

// The overlay type a cell names, or null for none or a number without a type.
const OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    // The none marker is tested first because it is not a type number and must not reach the
    // table.
    if (cell.OverlayType == CELL_OVERLAY_NONE) return nullptr;
    return OverlayTypeClass::From_Index(cell.OverlayType);
}

// Infantry gives 0, so entering and leaving the chain does not change the bits for a soldier.
uint32_t Occupancy_Bit(RTTIType rtti)
{
    switch (rtti) {
    case RTTI_AIRCRAFT:
    case RTTI_UNIT:
    case RTTI_VESSEL: return OCCUPY_VEHICLE;
    case RTTI_BUILDING: return OCCUPY_BUILDING;
    case RTTI_TERRAIN: return OCCUPY_TERRAIN;
    default: return 0;
    }
}

}  // namespace

// An empty cell needs the none markers rather than zeros, because overlay 0 is a real wall type
// and house 0 would pass for an owner.
CellClass::CellClass(CELL cell)
    : CellNumber(cell),
      IsRadarPlot(0),
      HasPlacementCursor(0),
      IsRevealed(0),
      IsFullyVisible(0),
      HasWaypoint(0),
      IsRadarOutline(0),
      HasFlag(0),
      IsRegrowMark(0),
      ZoneNumber(0),
      JammedBy(0),
      CellTrigger(),
      TemplateType(TEMPLATE_NONE),
      TemplateIcon(0),
      OverlayType(CELL_OVERLAY_NONE),
      OverlayData(0),
      SmudgeType(CELL_SMUDGE_NONE),
      SmudgeData(0),
      OwnerHouse(-1),
      InfantryHouse(-1),
      OccupierPtr(nullptr),
      Overlapper{},
      OccupancyBits(0),
      LandType(LAND_CLEAR)
{
}

// Callers find the map's edge by comparing the address of the result with their own cell. A loop
// over neighbours that leaves out this test would count the cell as its own neighbour.
CellClass& CellClass::Adjacent_Cell(int direction)
{
    // A step off the map's side or top edge is no neighbour: it answers the
    // cell itself rather than a cell of another row.
    CELL neighbour = ::Adjacent_Cell(int(CellNumber), direction);
    if (neighbour < 0 || !Map.Is_Valid_Cell(neighbour)) return *this;
    return Map[neighbour];
}

const CellClass& CellClass::Adjacent_Cell(int direction) const
{
    // The cast lets both forms share one edge rule. The other form changes nothing itself, and the
    // result is handed out as const again.
    return const_cast<CellClass*>(this)->Adjacent_Cell(direction);
}

// Decided by the template number alone, without looking at the icon, so each cell carrying one of
// these templates counts. The answer bars building and new ore.
bool CellClass::Is_Bridge_Here() const
{
    switch (TemplateType) {
    case 131: case 132: case 133: case 134:
    case 378: case 379:
    case 235: case 236: case 238: case 239:
    case 241: case 242: case 243: case 244: case 245: case 246:
        return true;
    default: return false;
    }
}

// Returns the first match from the head of the chain, which for anything but a building is the one
// that entered last.
ObjectClass* CellClass::Find_Object(RTTIType rtti) const
{
    GAME_ASSERT(rtti != RTTI_NONE);
    for (ObjectClass* optr = OccupierPtr; optr != nullptr; optr = optr->Next) {
        if (optr->What_Am_I() == rtti) return optr;
    }
    return nullptr;
}

// These casts do not adjust the address, so they hold only while the ObjectClass part lies at the
// very start of each class. A null result passes through as null.
BuildingClass* CellClass::Building_Here() const { return reinterpret_cast<BuildingClass*>(Find_Object(RTTI_BUILDING)); }
TerrainClass* CellClass::Terrain_Here() const { return reinterpret_cast<TerrainClass*>(Find_Object(RTTI_TERRAIN)); }
UnitClass* CellClass::Unit_Here() const { return reinterpret_cast<UnitClass*>(Find_Object(RTTI_UNIT)); }
VesselClass* CellClass::Vessel_Here() const { return reinterpret_cast<VesselClass*>(Find_Object(RTTI_VESSEL)); }
InfantryClass* CellClass::Infantry_Here() const { return reinterpret_cast<InfantryClass*>(Find_Object(RTTI_INFANTRY)); }

// Finds the combat object whose centre is nearest to a pixel within the cell, or null when there
// is none. On equal distances the one nearer the head of the chain wins, because only a smaller
// distance replaces it.
TechnoClass* CellClass::Techno_At_Point(int x, int y) const
{
    // Turns pixels 0 to 23 into leptons with rounding: pixel 12 gives (3072 + 12) / 24 = 128, the
    // middle of the cell.
    COORDINATE point = XY_Coord(uint16_t((x * 256 + 12) / 24), uint16_t((y * 256 + 12) / 24));
    TechnoClass* best = nullptr;
    int best_distance = 0;
    for (ObjectClass* optr = OccupierPtr; optr != nullptr; optr = optr->Next) {
        if (!Is_Combat_Kind(optr->What_Am_I())) continue;
        // The centre taken within its cell: the lepton bytes only.
        COORDINATE centre = optr->Center_Coord() & 0x00FF00FFu;
        int distance = Distance_Between(centre, point);
        if (best == nullptr || distance < best_distance) {
            best = static_cast<TechnoClass*>(optr);
            best_distance = distance;
        }
    }
    return best;
}

// Aircraft win regardless of distance, then the nearest combat object, and a terrain object is
// answered only when neither is found.
ObjectClass* CellClass::Object_At_Point(int x, int y) const
{
    ObjectClass* aircraft = Find_Object(RTTI_AIRCRAFT);
    if (aircraft != nullptr) return aircraft;
    TechnoClass* techno = Techno_At_Point(x, y);
    if (techno != nullptr) return techno;
    return Find_Object(RTTI_TERRAIN);
}

// Links the object into the chain: buildings at the tail, everything else at the head. The object
// must not be in a chain already, because its single Next link is overwritten. The answer is false
// only when a building meets another building, or itself, in the cell.
bool CellClass::Occupy_Down(ObjectClass* object)
{
    GAME_ASSERT(object != nullptr && object->IsActive);
    if (object->What_Am_I() == RTTI_BUILDING) {
        // A building goes behind every other occupier; a cell holds one.
        if (OccupierPtr == nullptr) {
            OccupierPtr = object;
        } else {
            ObjectClass* optr = OccupierPtr;
            for (;;) {
                // Meeting the object itself also ends the walk, since linking it behind itself
                // would close the chain into a ring. Nothing has been changed at this point, so a
                // refusal leaves the cell as it was.
                if (optr == object || optr->What_Am_I() == RTTI_BUILDING) {
                    platform::Debug_Printf("Cell %d already holds a building: a second one is not placed there\n",
                                           int(CellNumber));
                    return false;
                }
                if (optr->Next == nullptr) break;
                optr = optr->Next;
            }
            optr->Next = object;
        }
        object->Next = nullptr;
    } else {
        // Going in at the head keeps a building last without walking the chain.
        object->Next = OccupierPtr;
        OccupierPtr = object;
    }
    Map.Queue_Radar_Cell(CellNumber);
    if (IsRevealed && PlayerPtr != nullptr) object->Seen_On_Map(PlayerPtr);
    OccupancyBits |= Occupancy_Bit(object->What_Am_I());
    return true;
}

// Unlinks the object and clears its Next, so that it can enter another cell's chain.
void CellClass::Occupy_Up(ObjectClass* object)
{
    GAME_ASSERT(object != nullptr && object->IsActive);
    if (OccupierPtr == object) {
        OccupierPtr = object->Next;
        object->Next = nullptr;
    } else {
        for (ObjectClass* optr = OccupierPtr; optr != nullptr; optr = optr->Next) {
            if (optr->Next == object) {
                optr->Next = object->Next;
                object->Next = nullptr;
                break;
            }
        }
    }
    Map.Queue_Radar_Cell(CellNumber);
    OccupancyBits &= ~Occupancy_Bit(object->What_Am_I());
}

// Records an object whose image reaches into this cell. The number of slots is fixed, so when all
// are taken an object may go unrecorded.
void CellClass::Overlap_Down(ObjectClass* object)
{
    GAME_ASSERT(object != nullptr && object->IsActive);
    int empty = -1;
    for (int i = 0; i < OVERLAPPER_COUNT; i++) {
        // The scan runs through all slots even after finding a free one, because the object may
        // already sit in a later slot and must not be entered twice.
        if (Overlapper[i] == object) return;
        if (Overlapper[i] == nullptr) empty = i;
    }
    if (empty == -1 && object->What_Am_I() == RTTI_BUILDING) {
        // A building displaces the first overlapper that is neither a
        // building nor a terrain object; anything else is not recorded.
        for (int i = 0; i < OVERLAPPER_COUNT; i++) {
            // No null test is needed here: empty is still -1, which proves that each slot holds an
            // object.
            RTTIType rtti = Overlapper[i]->What_Am_I();
            if (rtti != RTTI_BUILDING && rtti != RTTI_TERRAIN) {
                empty = i;
                break;
            }
        }
    }
    if (empty != -1) Overlapper[empty] = object;
    // This happens even when no slot was found, so being seen does not depend on being recorded.
    if (IsRevealed && PlayerPtr != nullptr) object->Seen_On_Map(PlayerPtr);
}

void CellClass::Overlap_Up(ObjectClass* object)
{
    GAME_ASSERT(object != nullptr && object->IsActive);
    for (ObjectClass*& slot : Overlapper) {
        // Overlap_Down never stores an object twice, so the first match is the only one.
        if (slot == object) {
            slot = nullptr;
            return;
        }
    }
}

// Marks the cell and passes the redraw on to the objects standing on or reaching into it. Without
// forced, a cell already marked is skipped.
void CellClass::Redraw_Objects(bool forced)
{
    if (!Map.In_View(CellNumber)) return;
    if (!forced && Map.Is_Cell_Marked(CellNumber)) return;
    // The mark is set before the objects are told, so an unforced call that comes back to this
    // cell stops at the test above.
    Map.Mark_Cell_For_Redraw(CellNumber);
    for (ObjectClass* optr = OccupierPtr; optr != nullptr; optr = optr->Next) {
        GAME_ASSERT(optr->IsActive);
        optr->Mark_On_Map(MARK_REDRAW);
    }
    for (ObjectClass*& slot : Overlapper) {
        if (slot == nullptr) continue;
        // An overlapper that is no longer active is dropped here, whereas an inactive occupier
        // would be an error and is asserted against.
        if (!slot->IsActive) {
            slot = nullptr;
        } else {
            slot->Mark_On_Map(MARK_REDRAW);
        }
    }
}

// Tells whether something of the given speed kind may enter. SPEED_NONE asks the other question,
// whether the ground can be built on.
bool CellClass::Is_Clear_To_Move(SpeedType speed, bool ignore_infantry) const
{
    // While a scenario is being set up everything passes, so objects can be put down regardless of
    // ground and occupiers.
    if (ScenarioInitDepth != 0) return true;
    // With infantry ignored, only the vehicle, terrain and building bits block; otherwise any set
    // bit does.
    uint32_t blocking = ignore_infantry ? (OCCUPY_VEHICLE | OCCUPY_TERRAIN | OCCUPY_BUILDING) : 0xFFFFFFFFu;
    if (OccupancyBits & blocking) return false;
    if (HasFlag) return false;
    const OverlayTypeClass* overlay = Overlay_Of(*this);
    if (overlay != nullptr && overlay->IsWall) return false;
    const LandRowClass& land = LandTable[Land_Index()];
    if (speed == SPEED_NONE) {
        if (Is_Bridge_Here()) return false;
        // A bib blocks building only while the cell has an owner; a bib without one leaves the
        // ground free.
        if (SmudgeType != CELL_SMUDGE_NONE && OwnerHouse != -1) {
            const SmudgeTypeClass* smudge = SmudgeTypeClass::From_Index(SmudgeType);
            if (smudge != nullptr && smudge->IsBib) return false;
        }
        return land.Buildable != 0;
    }
    // Bounds the index into the land's speed row below.
    if (speed < 0 || speed >= LAND_SPEED_COUNT) return false;
    // Flying ignores the land's speed, but not what was tested above: an occupied cell, a flag or
    // a wall still refuses it.
    if (speed == SPEED_WINGED) return true;
    return land.Speed[speed].Raw() != 0;
}

// Looser than Is_Clear_To_Move: vehicles, buildings and walls are not tested by themselves, only a
// terrain object and land that tracks cannot cross.
bool CellClass::Is_Clear_To_Place() const
{
    const LandRowClass& land = LandTable[Land_Index()];
    return land.Speed[SPEED_TRACK].Raw() != 0 && (OccupancyBits & OCCUPY_TERRAIN) == 0;
}

// Within 60 leptons of the middle the answer is the centre spot. Otherwise the quarter decides: x
// 200 and y 40 give 1 + 1 = 2, the upper right. An offset of exactly 128 counts as left or upper.
int CellClass::Spot_Index(COORDINATE coord)
{
    COORDINATE rel = coord & 0x00FF00FFu;
    if (Distance_Between(rel, 0x00800080u) < 60) return 0;
    int spot = 1;
    if ((rel & 0xFF) > 128) spot += 1;
    if (((rel >> 16) & 0xFF) > 128) spot += 2;
    return spot;
}

// Answers the position of the spot nearest to the coordinate, or another free one if that is
// taken; 0 means there is none. With any set, the nearest spot is returned without testing whether
// it is free.
COORDINATE CellClass::Closest_Free_Spot(COORDINATE coord, bool any) const
{
    // Rows are indexed by the wanted corner: the centre comes first, then the two neighbouring
    // corners, and the opposite corner last.
    static const uint8_t Orders[5][4] = {{1, 2, 3, 4}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 4, 2}, {0, 2, 3, 1}};
    int spot = Spot_Index(coord);
    COORDINATE base = Cell_Coord() & 0xFF00FF00u;
    if (!any) {
        // A vehicle or terrain object takes the whole cell, so no single spot is worth trying.
        if (OccupancyBits & (OCCUPY_VEHICLE | OCCUPY_TERRAIN)) return 0;
        if (!Is_Spot_Free(spot)) {
            uint8_t order[4];
            if (spot == 0) {
                // From the centre all four corners are equally near, so a random one starts the
                // round: a rotation of 2 tries 3, 4, 1, 2.
                int rotation = CurrentScenario.SyncRandom(0, 3);
                for (int i = 0; i < 4; i++) order[i] = uint8_t(1 + (rotation + i) % 4);
            } else {
                for (int i = 0; i < 4; i++) order[i] = Orders[spot][i];
            }
            for (uint8_t s : order) {
                if (Is_Spot_Free(s)) return base | XY_Coord(SpotX[s], SpotY[s]);
            }
            return 0;
        }
    }
    return base | XY_Coord(SpotX[spot], SpotY[spot]);
}

// Tells the occupiers to move away from a threat. Unless nokidding or the PlayerScatter rule is
// set, only combat objects respond, and those of a house whose IQ is below IQScatter stay put.
void CellClass::Scatter_Occupants(COORDINATE threat, bool forced, bool nokidding)
{
    for (ObjectClass* optr = OccupierPtr; optr != nullptr;) {
        // Taken before the call, because scattering may move the object out of this chain and
        // change its Next.
        ObjectClass* next = optr->Next;
        bool scatter = true;
        if (!nokidding && !Rules.PlayerScatter) {
            if (!Is_Combat_Kind(optr->What_Am_I())) {
                scatter = false;
            } else {
                const HouseClass* house = static_cast<TechnoClass*>(optr)->House;  // none: scatters
                if (house != nullptr && house->IQ < Rules.IQScatter) scatter = false;
            }
        }
        if (scatter) optr->Scatter(threat, forced, nokidding);
        optr = next;
    }
}

void CellClass::Uncloak_Occupants()
{
    for (ObjectClass* optr = OccupierPtr; optr != nullptr; optr = optr->Next) optr->Force_Uncloak();
}

// Recomputes the connection bits of this cell and its four straight neighbours, which is enough
// after one cell has changed. In OverlayData the low four bits hold the connections and the high
// four the damage stage.
void CellClass::Update_Wall_Connections()
{
    static const int Directions[5] = {-1, 0, 2, 4, 6};
    for (int d : Directions) {
        CellClass& cell = d < 0 ? *this : Adjacent_Cell(d);
        // At the map's edge the neighbour is the cell itself, which the -1 entry has already
        // handled.
        if (d >= 0 && &cell == this) continue;
        const OverlayTypeClass* wall = Overlay_Of(cell);
        if (wall == nullptr || !wall->IsWall) continue;
        uint8_t bits = 0;
        for (int j = 0; j < 4; j++) {
            const CellClass& neighbour = cell.Adjacent_Cell(2 * j);
            // Only a wall of the same type connects. Directions 0, 2, 4 and 6 set bits 0 to 3, so
            // neighbours in directions 2 and 6 give 2 + 8 = 10.
            if (&neighbour != &cell && neighbour.OverlayType == cell.OverlayType) bits |= uint8_t(1 << j);
        }
        // Keeps the damage stage: a wall at stage 1 with connections 10 becomes 16 + 10 = 26.
        cell.OverlayData = uint8_t((cell.OverlayData & 0xF0) | bits);
        // A wall left without connections at its last stage falls.
        int data = cell.OverlayData;
        bool gone = false;
        // Equality with a multiple of 16 means that stage with no connection bits: 16 is stage 1,
        // 32 stage 2 and 48 stage 3.
        switch (cell.OverlayType) {
        case 2: gone = data == 48; break;
        case 0: gone = data == 16; break;
        case 1: gone = data == 32; break;
        case 23: gone = data == 16 || data == 32; break;
        case 3: gone = data == 16; break;
        default: break;
        }
        if (gone) {
            cell.OverlayType = CELL_OVERLAY_NONE;
            cell.OverlayData = 0;
            Detach_From_All(Cell_As_Target(cell.CellNumber), true);
        }
        cell.Recalc_Land_Type();
        cell.Redraw_Objects();
    }
}

// Moves the wall one damage stage on, or leaves it unharmed by chance. True means only that the
// wall was destroyed; a wall that merely took damage gives false.
bool CellClass::Damage_Wall(int damage)
{
    const OverlayTypeClass* wall = Overlay_Of(*this);
    if (wall == nullptr || !wall->IsWall) return false;
    int strength = wall->WallStrength;
    // Damage at or above the strength always counts, and no random number is drawn. Below it the
    // chance grows with the damage: 10 against a strength of 40 succeeds on draws 0 to 9 out of 0
    // to 40.
    if (damage < strength && CurrentScenario.SyncRandom(0, strength) >= damage) return false;
    int stage = (OverlayData >> 4) + 1;
    OverlayData = uint8_t((OverlayData & 0x0F) | ((stage & 0x0F) << 4));
    // An unconnected wall falls one stage early. With three damage stages, a lone piece goes on
    // reaching stage 2, a connected one on reaching stage 3.
    bool destroyed = stage >= wall->DamageStages || (stage == wall->DamageStages - 1 && (OverlayData & 0x0F) == 0);
    if (!destroyed) {
        Redraw_Objects();
        return false;
    }
    Detach_From_All(Cell_As_Target(CellNumber), true);
    OwnerHouse = -1;
    // The overlay has to be gone before the neighbours are updated below, or they would still
    // count this cell as a connection.
    OverlayType = CELL_OVERLAY_NONE;
    OverlayData = 0;
    Recalc_Land_Type();
    Redraw_Objects();
    static const int Neighbours[4] = {0, 6, 4, 2};
    for (int d : Neighbours) {
        CellClass& cell = Adjacent_Cell(d);
        if (&cell != this) cell.Update_Wall_Connections();
    }
    return true;
}

// The overlay decides first, such as ore or a wall. One whose land is LAND_CLEAR has no say, and
// the template icon beneath it decides; without a usable template the land is clear.
void CellClass::Recalc_Land_Type()
{
    const OverlayTypeClass* overlay = Overlay_Of(*this);
    if (overlay != nullptr && overlay->Land != LAND_CLEAR) {
        LandType = overlay->Land;
        return;
    }
    if (TemplateType != TEMPLATE_NONE && TemplateType != 255 && TemplateType < TEMPLATE_COUNT) {
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(TemplateType);
        LandType = type != nullptr ? type->Land_Type(TemplateIcon) : uint8_t(LAND_CLEAR);
        return;
    }
    LandType = LAND_CLEAR;
}

// Removes up to the given amount and answers how much was taken. From a density of 3, asking for 2
// leaves 1; asking for 5 yields 3 and clears the overlay.
int CellClass::Take_Ore(int amount)
{
    if (LandType != LAND_ORE || amount <= 0) return 0;
    if (amount <= OverlayData) {
        OverlayData = uint8_t(OverlayData - amount);
        return amount;
    }
    // The density is saved before it is zeroed, and the land is recomputed so that the cell no
    // longer counts as ore.
    int taken = OverlayData;
    OverlayType = CELL_OVERLAY_NONE;
    OverlayData = 0;
    Recalc_Land_Type();
    return taken;
}

// Sets the ore's density from the number of neighbouring cells with ore. The initial pass also
// picks a random look and answers the cell's worth; later calls return 0 although they still set
// the density.
int CellClass::Ore_Density_Value(bool initial)
{
    const OverlayTypeClass* overlay = Overlay_Of(*this);
    if (overlay == nullptr || overlay->Land != LAND_ORE) return 0;
    static const uint8_t GoldDensity[9] = {0, 1, 3, 4, 6, 7, 8, 10, 11};
    static const uint8_t GemDensity[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    int value = 0;
    if (initial) {
        // The scenario editor keeps the ore's look as the file has it, so
        // that a scenario saved unchanged is written as it was read.
        if (Is_Gold(OverlayType)) {
            if (!EditorMode) OverlayType = uint8_t(CurrentScenario.SyncRandom(5, 8));
            value = Rules.GoldValue;
        } else if (Is_Gem(OverlayType)) {
            if (!EditorMode) OverlayType = uint8_t(CurrentScenario.SyncRandom(9, 12));
            value = Rules.GemValue * 4;
        }
    }
    // Neighbours are judged by their overlay rather than by LandType, so the count does not depend
    // on their land having been computed. It runs from 0 to 8, matching the nine table entries.
    int n = 0;
    for (int d = 0; d < 8; d++) {
        const CellClass& neighbour = Adjacent_Cell(d);
        if (&neighbour == this) continue;
        const OverlayTypeClass* other = Overlay_Of(neighbour);
        if (other != nullptr && other->Land == LAND_ORE) n++;
    }
    OverlayData = Is_Gem(OverlayType) ? GemDensity[n] : GoldDensity[n];
    // A density of 0 still counts as one portion. Gold with four ore neighbours has density 6 and
    // is worth 7 times GoldValue; gems with eight have density 2 and are worth 12 times GemValue.
    return initial ? value * (OverlayData + 1) : 0;
}

bool CellClass::Can_Ore_Grow() const
{
    // The last growth goes from 10 to 11, the highest value in the gold density table. Gems do not
    // grow.
    return Rules.OreGrows && LandType == LAND_ORE && OverlayData <= 10 && Is_Gold(OverlayType);
}

bool CellClass::Can_Ore_Spread() const
{
    // Gold spreads only from density 7 upwards, and gems not at all.
    return Rules.OreSpreads && LandType == LAND_ORE && OverlayData > 6 && Is_Gold(OverlayType);
}

bool CellClass::Grow_Ore()
{
    if (!Can_Ore_Grow()) return false;
    OverlayData++;
    Redraw_Objects();
    return true;
}

// New ore needs buildable land inside the playfield, with no bridge, building or other overlay on
// it.
bool CellClass::Can_Take_New_Ore() const
{
    const LandRowClass& land = LandTable[Land_Index()];
    return Map.In_Playfield(CellNumber) && !Is_Bridge_Here() && Building_Here() == nullptr && land.Buildable &&
           OverlayType == CELL_OVERLAY_NONE;
}

// Puts new gold into at most one neighbouring cell, and answers false when none of the eight can
// take it.
bool CellClass::Spread_Ore()
{
    if (!Can_Ore_Spread()) return false;
    int start = CurrentScenario.SyncRandom(0, 7);
    for (int i = 0; i < 8; i++) {
        // Starting at a random direction and wrapping with & 7 tries each neighbour once without
        // favouring one side.
        CellClass& neighbour = Adjacent_Cell((start + i) & 7);
        if (&neighbour == this || !neighbour.Can_Take_New_Ore()) continue;
        int gold = CurrentScenario.SyncRandom(5, 8);
        // The overlay object writes itself into the cell and is gone.
        new OverlayClass(gold, neighbour.CellNumber, -1);
        // The new patch starts at the lowest density and thickens through Grow_Ore.
        neighbour.OverlayData = 0;
        return true;
    }
    return false;
}

// Adds the amount to this region's threat for the houses other than the given one. Human players
// allied with that house are left out, but a computer ally is not.
void CellClass::Spread_Threat(int house, int amount)
{
    // A region is 4 by 4 cells in rows of 34, and the 35 skips the first row and the first column.
    // Cell (10, 5) falls in region 2 + 34 + 35 = 71.
    int region = Cell_X() / 4 + 34 * (Cell_Y() / 4) + 35;
    for (int i = 0; i < Houses.Count(); i++) {
        HouseClass* other = Houses.Active_Ptr(i);
        if (other == nullptr || !other->IsActive || other->Type_Number() == house) continue;
        if (other->IsHuman && other->Is_Ally(house)) continue;
        other->Add_Region_Threat(region, amount);
    }
}

// The cell must be enterable by tracks and hold no flag yet. OwnerHouse then names the flag's
// house, which Draw_It uses for its colours.
bool CellClass::Flag_Place(int house)
{
    if (HasFlag || !Is_Clear_To_Move(SPEED_TRACK, false)) return false;
    OwnerHouse = int8_t(house);
    HasFlag = 1;
    Redraw_Objects();
    return true;
}

// Gives up the ownership that Flag_Place set; without a flag OwnerHouse is left alone, since it
// may then belong to a wall.
bool CellClass::Flag_Remove()
{
    if (!HasFlag) return false;
    HasFlag = 0;
    OwnerHouse = -1;
    Redraw_Objects();
    return true;
}

// An invisible type or a building without an owner does not show, and the cell answers as if it
// were empty: 0 when asked for, else the land's colour.
int CellClass::Cell_Color(bool none_if_empty) const
{
    // A building shows in the second colour of its owner's scheme.
    const BuildingClass* building = Building_Here();
    if (building != nullptr) {
        const TechnoTypeClass& type = static_cast<const TechnoTypeClass&>(building->Type_Class());
        const HouseClass* owner = building->House;
        if (!type.IsInvisible && owner != nullptr && owner->ColorScheme < SCHEME_COUNT) {
            return ColorSchemes[owner->ColorScheme].TextColor;
        }
    }
    if (none_if_empty) return 0;
    return LandRadarColour[Land_Index()];
}

// Anything out of range counts as clear land, so the result can index the land tables directly.
int CellClass::Land_Index() const { return LandType < LAND_TYPE_COUNT ? int(LandType) : int(LAND_CLEAR); }

// Packs the flags at fixed positions, so the saved value does not depend on how the compiler lays
// out bit fields. Set_Flag_Bits must use the same positions.
uint32_t CellClass::Flag_Bits() const
{
    return uint32_t(IsRadarPlot) | uint32_t(HasPlacementCursor) << 1 | uint32_t(IsRevealed) << 2 |
           uint32_t(IsFullyVisible) << 3 | uint32_t(HasWaypoint) << 4 | uint32_t(IsRadarOutline) << 5 |
           uint32_t(HasFlag) << 6 | uint32_t(IsRegrowMark) << 7;
}

void CellClass::Set_Flag_Bits(uint32_t bits)
{
    IsRadarPlot = bits & 1;
    HasPlacementCursor = (bits >> 1) & 1;
    IsRevealed = (bits >> 2) & 1;
    IsFullyVisible = (bits >> 3) & 1;
    HasWaypoint = (bits >> 4) & 1;
    IsRadarOutline = (bits >> 5) & 1;
    HasFlag = (bits >> 6) & 1;
    IsRegrowMark = (bits >> 7) & 1;
}

// One routine serves both saving and loading, so the order and widths of the fields are the saved
// format: changing either makes existing records unreadable. Values outside their range fail the
// load.
void CellClass::Walk(RecordWalker& w)
{
    w.Int("CellNumber", CellNumber, 2, 0, MAP_CELL_TOTAL - 1);
    w.Bits("Flags", [&] { return Flag_Bits(); },
           [&](uint32_t v) {
               if (v > 0xFF) w.Fail("cell flags: unused bits set");
               Set_Flag_Bits(v);
           },
           4);
    w.Int("ZoneNumber", ZoneNumber, 1);
    w.Int("JammedBy", JammedBy, 2);
    w.Int("CellTrigger", CellTrigger.ID, 4, -1, 0x7FFFFFFF);
    w.Bits("TemplateType", [&] { return TemplateType; },
           [&](uint32_t v) {
               // The none marker lies outside the type range, so it has to be let through
               // separately; overlay and smudge do the same.
               if (v != TEMPLATE_NONE && v >= TEMPLATE_COUNT) w.Fail("cell template out of range: " + std::to_string(v));
               TemplateType = uint16_t(v);
           },
           2);
    w.Int("TemplateIcon", TemplateIcon, 1);
    w.Bits("OverlayType", [&] { return OverlayType; },
           [&](uint32_t v) {
               if (v != CELL_OVERLAY_NONE && v >= OVERLAY_COUNT) w.Fail("cell overlay out of range: " + std::to_string(v));
               OverlayType = uint8_t(v);
           },
           1);
    w.Int("OverlayData", OverlayData, 1);
    w.Bits("SmudgeType", [&] { return SmudgeType; },
           [&](uint32_t v) {
               if (v != CELL_SMUDGE_NONE && v >= SMUDGE_COUNT) w.Fail("cell smudge out of range: " + std::to_string(v));
               SmudgeType = uint8_t(v);
           },
           1);
    w.Int("SmudgeData", SmudgeData, 1);
    w.Int("OwnerHouse", OwnerHouse, 1, -1, HOUSE_COUNT - 1);
    w.Int("InfantryHouse", InfantryHouse, 1, -1, HOUSE_COUNT - 1);
    if (w.Is_Reading()) {
        // The objects may not be loaded yet, so the targets are kept aside until Decode_Pointers.
        w.Target("OccupierPtr", LoadedTargets.Occupier);
        for (TARGET& target : LoadedTargets.Overlapper) w.Target("Overlapper", target);
    } else {
        TARGET occupier = As_Target(OccupierPtr);
        w.Target("OccupierPtr", occupier);
        for (ObjectClass* slot : Overlapper) {
            // An overlapper that is no longer active is written as none, because on loading a
            // target that cannot be resolved makes Decode_Pointers fail.
            TARGET target = (slot != nullptr && slot->IsActive) ? As_Target(slot) : TARGET_NONE;
            w.Target("Overlapper", target);
        }
    }
    w.Bits("OccupancyBits", [&] { return OccupancyBits; },
           [&](uint32_t v) {
               if (v > 0xFF) w.Fail("cell occupancy: unused bits set");
               OccupancyBits = v;
           },
           4);
    w.Int("LandType", LandType, 1, 0, LAND_TYPE_COUNT - 1);
}

// Runs once the objects that the targets refer to are loaded. False means that the trigger or one
// of the targets names nothing that exists, and the cell is then only partly restored.
bool CellClass::Decode_Pointers()
{
    if (CellTrigger.ID != -1) {
        // The slot must be known to be allocated before its record is looked at.
        if (!Triggers.Is_Allocated(CellTrigger.ID) || !Triggers.Raw_Ptr(CellTrigger.ID)->IsActive) return false;
    }
    OccupierPtr = nullptr;
    if (LoadedTargets.Occupier != TARGET_NONE) {
        OccupierPtr = As_Object(LoadedTargets.Occupier);
        if (OccupierPtr == nullptr) return false;
    }
    for (int i = 0; i < OVERLAPPER_COUNT; i++) {
        Overlapper[i] = nullptr;
        if (LoadedTargets.Overlapper[i] == TARGET_NONE) continue;
        Overlapper[i] = As_Object(LoadedTargets.Overlapper[i]);
        if (Overlapper[i] == nullptr) return false;
    }
    LoadedTargets = {};
    return true;
}

namespace {

// Debug colours are seen only here: they never draw the game's numbers.
RandomClass DebugColours(0x5EED);

// The letters of a waypoint: A..Z, then two letters.
void Waypoint_Name(int n, char (&name)[3])
{
    if (n < 26) {
        name[0] = char('A' + n);
        name[1] = '\0';
    } else {
        // Number 26 gives 1 + 64 = 65 and 0 + 65 = 65, so "AA"; 27 gives "AB" and 52 gives "BA".
        name[0] = char(n / 26 + 64);
        name[1] = char(n % 26 + 65);
    }
    name[2] = '\0';
}

}  // namespace

// Decodes one frame into a plain pixel buffer, recolours it and draws it with its middle at x, y.
// A missing set, a frame out of range or data that does not decode draws nothing.
void Draw_Shape_Centred(ViewPortClass& view, const void* set, int frame, int x, int y, const uint8_t* remap)
{
    if (set == nullptr || frame < 0 || frame >= Shape_Frame_Count(set)) return;
    const void* shape = Shape_From_Set(set, frame);
    if (shape == nullptr) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(shape);
    int width = Shape_Width(shape);
    int height = Shape_Full_Height(shape);
    int length = Shape_Data_Length(shape);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || length <= 0) return;
    int flags = Shape_Flags(shape);
    // The optional colour table sits between the header and the pixel data, so it also moves the
    // start of the data.
    const uint8_t* colours = (flags & SHAPE_HAS_COLOUR_TABLE) != 0 ? bytes + SHAPE_HEADER_SIZE : nullptr;
    const uint8_t* data = bytes + SHAPE_HEADER_SIZE + (colours != nullptr ? SHAPE_COLOUR_TABLE_SIZE : 0);
    std::vector<uint8_t> work;
    if ((flags & SHAPE_UNCOMPRESSED) == 0) {
        work.resize(size_t(length));
        // Unpacking must yield exactly the stated length; a shorter result would leave part of the
        // buffer without real data.
        if (LCW_Unpack_Limited(data, work.data(), length, LCW_Pack_Bound(length)) != length) return;
        data = work.data();
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    if (!Shape_Decode_Pixels(data, length, width, height, colours, pixels.data())) return;
    if (remap != nullptr) {
        for (uint8_t& pixel : pixels) {
            // Zero is transparent in the blit below, so it must not be remapped to a visible
            // colour.
            if (pixel != 0) pixel = remap[pixel];
        }
    }
    // This flag is shared by all shape drawing, so its old value is put back after the blit.
    bool transformed = ShapeIsTransformed;
    ShapeIsTransformed = true;
    Blit_Shape_Frame(x - width / 2, y - height / 2, width, height, pixels.data(), view, BLIT_SKIP_ZERO);
    ShapeIsTransformed = transformed;
}

// Picks the editor's tint for how well infantry can pass: blocked for a foot speed of 0 or any
// occupier that is not infantry.
const uint8_t* CellClass::Passability_Tint() const
{
    int foot = LandTable[Land_Index()].Speed[SPEED_FOOT].Raw();
    bool blocked = foot == 0;
    for (const ObjectClass* object = OccupierPtr; object != nullptr && !blocked; object = object->Next) {
        if (object->What_Am_I() != RTTI_INFANTRY) blocked = true;
    }
    if (blocked) return PassabilityTints[TINT_BLOCKED];
    // Above a third of full speed.
    return PassabilityTints[foot * 3 > 256 ? TINT_FAST : TINT_SLOW];
}

// False means nothing was drawn, and the caller then falls back to the ordinary placement square.
bool CellClass::Draw_Pending_Ground(ViewPortClass& view, int x, int y) const
{
    const ObjectTypeClass* pending = Map.PendingObject;
    if (pending == nullptr) return false;
    // The part of the pending piece that falls on this cell, counted from
    // the footprint's top-left corner.
    const int offset = CellNumber - (Map.CursorCell + Map.CursorOffset);
    const int column = Cell_Offset_X(offset);
    const int row = Cell_Offset_Y(offset);
    switch (pending->What_Am_I()) {
    case RTTI_TEMPLATETYPE: {
        const auto* type = static_cast<const TemplateTypeClass*>(pending);
        if (type->ImageData == nullptr) return false;
        // Icons are numbered row by row: with 3 columns, row 1 and column 2 give icon 5. The lower
        // bound of 1 keeps the row in play when the type states no columns.
        Draw_Icon(view, type->ImageData, row * std::max<int>(type->Columns, 1) + column, x, y, nullptr, Map.TacPixelX,
                  Map.TacPixelY, Lepton_To_Pixel(Map.TacLeptonWidth), Lepton_To_Pixel(Map.TacLeptonHeight));
        return true;
    }
    case RTTI_OVERLAYTYPE: {
        const auto* type = static_cast<const OverlayTypeClass*>(pending);
        type->Draw_Frame(x, y, type->Icon_Frame());
        return true;
    }
    case RTTI_SMUDGETYPE: {
        const auto* type = static_cast<const SmudgeTypeClass*>(pending);
        // Only a bib is spread over several cells; other smudges show frame 0.
        type->Draw_Frame(x, y, type->IsBib ? column + row * type->Columns : 0);
        return true;
    }
    default:
        return false;
    }
}

void CellClass::Draw_Placement_Cursor(int x, int y) const
{
    if (!HasPlacementCursor) return;
    ViewPortClass& view = DrawPage != nullptr ? *DrawPage : HiddenView;
    // The editor shows the ground it is about to lay instead of the square.
    if (EditorMode && Draw_Pending_Ground(view, x, y)) return;
    if (TransIcons == nullptr) return;
    // Red where the building may not stand: the cell is taken (a building,
    // a unit, a wall) or not ground to build on, or the whole footprint
    // lies too far from the base.
    bool allowed = Map.IsProximate != 0 && Is_Clear_To_Move(SPEED_NONE, false);
    Draw_Icon(view, TransIcons, allowed ? 0 : 2, x, y, nullptr, Map.TacPixelX, Map.TacPixelY,
              Lepton_To_Pixel(Map.TacLeptonWidth), Lepton_To_Pixel(Map.TacLeptonHeight));
}

// Draws the cell from the bottom up: ground, smudge, overlay, the editor's labels and finally the
// flag. The order matters, since each layer covers those before it.
void CellClass::Draw_It(int x, int y, bool skip) const
{
    if (skip) return;
    ++CellDrawCount;
    ViewPortClass& view = DrawPage != nullptr ? *DrawPage : HiddenView;
    int wx = Map.TacPixelX;
    int wy = Map.TacPixelY;
    int ww = Lepton_To_Pixel(Map.TacLeptonWidth);
    int wh = Lepton_To_Pixel(Map.TacLeptonHeight);

    int type = TemplateType;
    int icon = TemplateIcon;
    // These three values all stand for plain clear ground, whose icon comes from Clear_Icon
    // instead of the stored one.
    if (type == 0 || type == 255 || type == TEMPLATE_NONE) {
        type = 0;
        icon = Clear_Icon();
    }
    // What is not an icon is drawn into the view itself, cut at its edges
    // as the ground is: of a cell shown in part, the debug view, the
    // editor's outline and labels (a label may be longer than its cell) and
    // the flag stay off the tab row and the sidebar.
    ViewPortClass area(view.Get_Graphic_Buffer(), view.Get_XPos() + wx, view.Get_YPos() + wy, ww, wh);
    if (DebugCellInfo) {
        int colour = DebugColours(1, 254);
        if (area.Lock()) Fill_Rect(area, x, y, x + 23, y + 23, colour);
        area.Unlock();
        char text[40];
        std::snprintf(text, sizeof text, "%X\r%d.%c\r%d%d", unsigned(CellNumber), int(ZoneNumber),
                      OccupierPtr != nullptr ? '*' : ' ', int(IsRevealed), int(IsFullyVisible));
        Print_View_Text(area, text, x, y, 15, 0);
        // The debug view replaces the normal drawing entirely.
        return;
    }
    const TemplateTypeClass* ttype = TemplateTypeClass::From_Index(type);
    if (ttype != nullptr && ttype->ImageData != nullptr) {
        Draw_Icon(view, ttype->ImageData, icon, x, y, EditorMode && EditorPassability ? Passability_Tint() : nullptr,
                  wx, wy, ww, wh);
    }
    if (EditorMode && EditCell != 0 && EditCell == CellNumber) Draw_Rect(area, x, y, x + 23, y + 23, 5);
    if (SmudgeType != CELL_SMUDGE_NONE) {
        const SmudgeTypeClass* smudge = SmudgeTypeClass::From_Index(SmudgeType);
        if (smudge != nullptr) smudge->Draw_Frame(x, y, SmudgeData);
    }
    if (OverlayType != CELL_OVERLAY_NONE) {
        const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(OverlayType);
        if (overlay != nullptr) overlay->Draw_Frame(x, y, OverlayData);
    }
    if (EditorMode) {
        TriggerClass* trigger = CellTrigger.Is_Valid() ? static_cast<TriggerClass*>(CellTrigger) : nullptr;
        if (trigger != nullptr && trigger->Class_Of() != nullptr) {
            Print_View_Text(area, trigger->Class_Of()->Name(), x, y, 15, 0);
        }
        if (HasWaypoint) {
            // Only the lowest-numbered waypoint on the cell is named. The home and reinforcement
            // points lie outside this loop and have their own labels.
            for (int n = 0; n < WAYPOINT_HOME; n++) {
                if (CurrentScenario.Waypoints[n] != CellNumber) continue;
                char name[3];
                Waypoint_Name(n, name);
                Print_View_Text(area, name, x + 12, y + 9, 15, 0);
                break;
            }
            if (CurrentScenario.Waypoints[WAYPOINT_HOME] == CellNumber) Print_View_Text(area, "Home", x, y + 17, 15, 0);
            if (CurrentScenario.Waypoints[WAYPOINT_REINF] == CellNumber) {
                Print_View_Text(area, "Reinf", x, y + 17, 15, 0);
            }
        }
    }
    if (HasFlag && FlagShapes != nullptr) {
        const HouseClass* owner = HouseClass::Find_By_Type(OwnerHouse);
        if (area.Lock()) {
            // The flag runs through 14 frames, one for each game frame. Without a known owner it
            // keeps the shape's own colours.
            Draw_Shape_Centred(area, FlagShapes, int(Frame % 14), x + 12, y + 12,
                               owner != nullptr ? owner->Remap_Table(false, 1) : nullptr);
            area.Unlock();
        }
    }
}
