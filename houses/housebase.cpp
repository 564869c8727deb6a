// What a house keeps for its buildings: the base's centre, radius and
// zones, where the computer player puts a new building and posts a new
// guard, and the enemy vehicle its aircraft go for.
#include <algorithm>
#include <cstdint>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/facing.h"
#include "model/target.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/unit.h"

void HouseClass::Recalc_Base_Center()
{
    GAME_ASSERT(IsActive);
    BaseCenter = 0;
    BaseRadius = 0;
    for (ZoneDefenseRecord& zone : ZoneDefense) zone = ZoneDefenseRecord{};
    if (LiveBuildings == 0) return;

    auto counts = [this](const BuildingClass* building) {
        return building != nullptr && !building->IsInLimbo && building->House == this && building->Strength > 0;
    };
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    int64_t weight = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (!counts(building)) continue;
        int w = building->Class->Build_Cost() / 1000 + 1;
        COORDINATE centre = building->Center_Coord();
        sum_x += int64_t(w) * Coord_X(centre);
        sum_y += int64_t(w) * Coord_Y(centre);
        weight += w;
    }
    if (weight > 0) BaseCenter = XY_Coord(uint16_t(sum_x / weight), uint16_t(sum_y / weight));
    if (weight <= 1) {
        BaseRadius = 512;
        return;
    }
    int64_t distance = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (counts(building)) distance += Distance_Between(BaseCenter, building->Center_Coord());
    }
    BaseRadius = int32_t(distance / weight);
    if (BaseRadius <= 512) BaseRadius = 512;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (!counts(building)) continue;
        int zone = Which_Zone(building);
        if (zone < 0 || zone >= HOUSE_ZONE_COUNT) continue;
        ZoneDefense[zone].ArmorDefense += building->Anti_Armor_Value();
        ZoneDefense[zone].AirDefense += building->Anti_Air_Value();
        ZoneDefense[zone].InfantryDefense += building->Anti_Infantry_Value();
    }
}

namespace {

int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

// The cell of a column and row; -1 off the map. A position past an edge is
// no position at all rather than one folded onto the opposite edge.
CELL Cell_At(int x, int y)
{
    if (x < 0 || x >= MAP_CELL_W || y < 0 || y >= MAP_CELL_H) return -1;
    return CELL(x + MAP_CELL_W * y);
}

// The longest move a single step of the coordinate arithmetic makes.
constexpr int LONGEST_MOVE = 32767;

// Moves the point the distance along the facing, stopping at the map's edge
// rather than wrapping round onto the far side: a base near an edge points
// its outer zones at that edge, not at a corner of the map across from it.
COORDINATE Move_Within_Map(COORDINATE from, uint8_t facing, int64_t distance)
{
    const int most = int(std::clamp<int64_t>(distance, 0, LONGEST_MOVE));
    COORDINATE to = Move_Coord(from, facing, int16_t(most));
    if (!Coord_Is_Off_Map(to) || Coord_Is_Off_Map(from)) return to;
    // The ray leaves the map once: the longest move that stays on it.
    int inside = 0;
    int outside = most;
    while (outside - inside > 1) {
        const int middle = inside + (outside - inside) / 2;
        if (Coord_Is_Off_Map(Move_Coord(from, facing, int16_t(middle)))) {
            outside = middle;
        } else {
            inside = middle;
        }
    }
    return Move_Coord(from, facing, int16_t(inside));
}

// The three ratings of an object, in the order the zone records keep them.
struct Ratings {
    int Air;
    int Armor;
    int Infantry;
};

Ratings Ratings_Of(const TechnoClass& object)
{
    return {object.Anti_Air_Value(), object.Anti_Armor_Value(), object.Anti_Infantry_Value()};
}

}  // namespace

int HouseClass::Which_Zone(COORDINATE coord) const
{
    GAME_ASSERT(IsActive);
    if (coord == 0) return -1;
    const int64_t distance = Distance_Between(BaseCenter, coord);
    if (distance <= BaseRadius) return 0;
    if (distance > 4 * int64_t(BaseRadius)) return -1;
    const uint8_t facing = uint8_t(
        Facing256_Between(Coord_X(BaseCenter), Coord_Y(BaseCenter), Coord_X(coord), Coord_Y(coord)));
    if (facing < 32 || facing > 224) return 1;
    if (facing < 96) return 2;
    if (facing < 160) return 3;
    return 4;
}

int HouseClass::Which_Zone(const ObjectClass* object) const
{
    if (object == nullptr) return -1;
    return Which_Zone(object->Center_Coord());
}

int HouseClass::Which_Zone(CELL cell) const
{
    return Which_Zone(Cell_Center_Coord(cell));
}

CELL HouseClass::Zone_Cell(int zone) const
{
    GAME_ASSERT(IsActive);
    if (zone == 0) return Cell_Of_Coord(BaseCenter);
    if (zone < 1 || zone > 4) return 0;
    const uint8_t facing = uint8_t((zone - 1) * 64);
    return Cell_Of_Coord(Move_Within_Map(BaseCenter, facing, 3 * int64_t(BaseRadius)));
}

COORDINATE HouseClass::Choose_AI_Build_Coord(const BuildingClass* building) const
{
    GAME_ASSERT(IsActive);
    if (building == nullptr || !building->Class.Is_Valid()) return 0;
    const BuildingTypeClass& type = *building->Class;
    const int width = type.Width();
    const int height = type.Height(true);

    // Each zone scores what the building would add where its zone falls
    // short of the sides' average (the core counts half its shortfall).
    const Ratings rating = Ratings_Of(*building);
    const bool defence = rating.Air != 0 || rating.Armor != 0 || rating.Infantry != 0;
    auto kinds = [](const ZoneDefenseRecord& zone) {
        return Ratings{zone.AirDefense, zone.ArmorDefense, zone.InfantryDefense};
    };
    int64_t average[3] = {};
    for (int zone = 1; zone < HOUSE_ZONE_COUNT; ++zone) {
        const Ratings held = kinds(ZoneDefense[zone]);
        average[0] += held.Air;
        average[1] += held.Armor;
        average[2] += held.Infantry;
    }
    for (int64_t& value : average) value /= 4;
    int64_t score[HOUSE_ZONE_COUNT] = {};
    for (int zone = 0; zone < HOUSE_ZONE_COUNT; ++zone) {
        const Ratings held = kinds(ZoneDefense[zone]);
        const int64_t values[3] = {held.Air, held.Armor, held.Infantry};
        const int64_t adds[3] = {rating.Air, rating.Armor, rating.Infantry};
        for (int kind = 0; kind < 3; ++kind) {
            int64_t deficit = average[kind] - values[kind];
            if (zone == 0) deficit /= 2;
            if (deficit > 0) score[zone] += std::min(deficit, adds[kind]);
        }
    }
    // The draw is made even when a zone wins outright.
    int chosen = Random(0, HOUSE_ZONE_COUNT - 1);
    int64_t best = 0;
    for (int zone = 0; zone < HOUSE_ZONE_COUNT; ++zone) {
        if (score[zone] > best) {
            chosen = zone;
            best = score[zone];
        }
    }
    const COORDINATE target = Cell_Center_Coord(Zone_Cell(chosen));

    // The building goes against one of the house's own, beginning at a
    // random one, on the side nearest the chosen zone's cell.
    const int count = Buildings.Count();
    const int start = Random(0, count - 1);
    CELL best_cell = -1;
    int limit = 256;  // whole cells
    auto consider = [&](int x, int y) {
        if (x < 0 || y < 0 || x + width > MAP_CELL_W || y + height > MAP_CELL_H) return;
        const CELL cell = Cell_At(x, y);
        if (!type.Can_Place_At(cell)) return;
        const int cx = x + width / 2;
        const int cy = y + height / 2;
        if (defence) {
            // A defence keeps off the buildings that must stand next to
            // their own kind.
            const CELL probes[4] = {Cell_At(cx - 1, cy), Cell_At(cx, cy - 1), Cell_At(cx + width, cy),
                                    Cell_At(cx, cy + height)};
            for (CELL probe : probes) {
                if (probe < 0) continue;
                const BuildingClass* there = Map[probe].Building_Here();
                if (there != nullptr && there->Class.Is_Valid() && there->Class->Adjacent == 1) return;
            }
        }
        const int distance = Distance_Between(target, Cell_Center_Coord(Cell_At(cx, cy)));
        if (distance < limit * 256) {
            best_cell = cell;
            limit = distance / 256;
        }
    };
    for (int i = 0; i < count; ++i) {
        const BuildingClass* other = Buildings.Active_Ptr((start + i) % count);
        if (other == nullptr || other->IsInLimbo || other->House != this || !other->Class.Is_Valid()) continue;
        const CELL corner = Cell_Of_Coord(other->Coord);
        const int ex = corner % MAP_CELL_W;
        const int ey = corner / MAP_CELL_W;
        const int ew = other->Class->Width();
        const int eh = other->Class->Height(true);
        for (int x = ex - width; x <= ex + ew - 1; ++x) consider(x, ey - height);
        for (int x = ex - width; x <= ex + ew - 1; ++x) consider(x, ey + eh);
        for (int y = ey - height; y <= ey + eh - 1; ++y) consider(ex - width, y);
        for (int y = ey - height; y <= ey + eh - 1; ++y) consider(ex + ew, y);
    }
    // Cell 0 stands for no place.
    if (best_cell <= 0) return 0;
    return Cell_Center_Coord(best_cell);
}

CELL HouseClass::Choose_Build_Cell(const TechnoClass* object) const
{
    GAME_ASSERT(IsActive);
    // A combat object guards one of the four sides, two to three radii out;
    // anything else stays within the core.
    const bool combat = object != nullptr && (object->Anti_Air_Value() != 0 || object->Anti_Armor_Value() != 0 ||
                                              object->Anti_Infantry_Value() != 0);
    const int side = combat ? Random(1, 4) : 0;
    COORDINATE spot;
    if (side == 0) {
        const int reach = Random(0, BaseRadius);
        spot = Scatter_Coord(BaseCenter, std::min(reach, LONGEST_MOVE), true);
    } else {
        const int64_t radius = BaseRadius;
        const int distance = Random(int(std::min<int64_t>(2 * radius, INT32_MAX)),
                                    int(std::min<int64_t>(3 * radius, INT32_MAX)));
        int facing = 0;
        switch (side) {
            case 1: facing = Random(0, 64) - 32; break;
            case 2: facing = Random(32, 96); break;
            case 3: facing = Random(96, 160); break;
            default: facing = Random(160, 224); break;
        }
        spot = Move_Within_Map(BaseCenter, uint8_t(facing), distance);
    }
    return Map.Nearest_Clear_Cell(Cell_Of_Coord(spot));
}

TARGET HouseClass::Find_Vehicle_Target(COORDINATE coord) const
{
    GAME_ASSERT(IsActive);
    const UnitClass* best = nullptr;
    int best_distance = 0;
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* unit = Units.Active_Ptr(i);
        if (unit == nullptr || unit->IsInLimbo || Is_Ally(unit)) continue;
        // A vehicle at home in its own base is left to the base's defences.
        if (unit->House.Is_Valid() && unit->House->Which_Zone(unit) != -1) continue;
        int distance = Distance_Between(coord, unit->Center_Coord());
        if (unit->Anti_Air_Value() != 0) distance *= 2;
        if (unit->Class.Is_Valid() && unit->Class->ID == UNIT_HARVESTER) distance /= 2;
        // A vehicle right on the spot counts as none found yet.
        if (best == nullptr || best_distance == 0 || distance < best_distance) {
            best = unit;
            best_distance = distance;
        }
    }
    return As_Target(best);
}
