// How a building releases what it makes or lets through: the product of
// its factory, a reinforcement or a computer house's new building leaves
// it by the way its kind requires (the weapons factory's door, the barracks'
// exits, the water beside the shipyard, the helipad or the map's edge, the
// refinery's dock, the base plan's site) with its first orders; and what a
// factory of the player offers on the sidebar.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "editor/mapedit.h"
#include "houses/base.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/facing.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

using namespace building_detail;

namespace {

constexpr int FACING_SOUTH = 128;
constexpr int REFINERY_EXIT_FACING = 144;

// Raises the scenario set-up counter for as long as it lives, so that a
// placement skips the map's own test of the cell.
class SilentPlacement {
public:
    SilentPlacement() { ++ScenarioInitDepth; }
    ~SilentPlacement() { --ScenarioInitDepth; }
    SilentPlacement(const SilentPlacement&) = delete;
    SilentPlacement& operator=(const SilentPlacement&) = delete;
};

int Cell_X(CELL cell) { return cell & 127; }
int Cell_Y(CELL cell) { return (cell >> 7) & 127; }

}  // namespace

ExitResult BuildingClass::Exit_Object(TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr || !Class.Is_Valid()) return EXIT_REFUSED;
    const BuildingTypeClass& type = *Class;
    HouseClass* house = House;

    switch (object->What_Am_I()) {
        case RTTI_AIRCRAFT: {
            AircraftClass* aircraft = static_cast<AircraftClass*>(object);
            if (Radio == nullptr) {
                aircraft->Height = 0;
                bool placed;
                {
                    SilentPlacement silent;
                    placed = aircraft->Unlimbo(Docking_Coord(), aircraft->Landing_Facing());
                }
                if (!placed) return EXIT_REFUSED;
                Transmit_Message(RADIO_HELLO, aircraft);
                Transmit_Message(RADIO_TETHER);
                return EXIT_DONE;
            }
            // The pad is taken: the aircraft flies in from the side of the
            // map nearer the building, just outside the playfield, or on the
            // map's edge where the playfield reaches it.
            int first_x = Map.PlayfieldX;
            int first_y = Map.PlayfieldY;
            int width = Map.PlayfieldWidth;
            int height = Map.PlayfieldHeight;
            int x = Cell_X(Cell_Of_Coord(Center_Coord()));
            int column = (x - first_x < width / 2) ? first_x - 1 : first_x + width;
            if (column < 0) column = 0;
            if (column > MAP_CELL_W - 1) column = MAP_CELL_W - 1;
            int row = first_y + CurrentScenario.SyncRandom.Range(0, height - 1);
            if (row < 0) row = 0;
            if (row > MAP_CELL_H - 1) row = MAP_CELL_H - 1;
            CELL entry = CELL(column + MAP_CELL_W * row);
            bool placed;
            {
                SilentPlacement silent;
                placed = aircraft->Unlimbo(Cell_Center_Coord(entry), 0);
            }
            if (!placed) return EXIT_REFUSED;
            aircraft->Assign_Destination(Cell_As_Target(Nearest_Clear_Cell()));
            aircraft->Assign_Mission(MISSION_MOVE);
            return EXIT_DONE;
        }

        case RTTI_VESSEL: {
            if (type.ID != BUILDING_SYRD && type.ID != BUILDING_SPEN) return EXIT_REFUSED;
            SilentPlacement silent;
            CELL cell = Find_Exit_Cell(object);
            if (cell == 0) return EXIT_REFUSED;
            COORDINATE from = Center_Coord();
            COORDINATE to = Cell_Center_Coord(cell);
            int facing = Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
            if (!object->Unlimbo(to, facing)) return EXIT_REFUSED;
            object->Assign_Mission(MISSION_GUARD);
            return EXIT_DONE;
        }

        case RTTI_UNIT:
        case RTTI_INFANTRY: {
            if (type.ID == BUILDING_PROC) {
                if (object->What_Am_I() == RTTI_INFANTRY) {
                    object->Scatter(0, true);
                    return EXIT_REFUSED;
                }
                // The dock lies a column left of and two rows below the
                // centre; a refinery on the map's last rows has none.
                CELL dock = Offset_Cell(Cell_Of_Coord(Center_Coord()), -1, 2);
                if (dock < 0) return EXIT_REFUSED;
                bool placed;
                {
                    SilentPlacement silent;
                    placed = object->Unlimbo(Cell_Center_Coord(dock), REFINERY_EXIT_FACING);
                }
                if (!placed) return EXIT_REFUSED;
                object->PrimaryFacing.Set_Current(FACING_SOUTH);
                object->PrimaryFacing.Set_Desired(FACING_SOUTH);
                object->Assign_Mission(MISSION_HARVEST);
                return EXIT_DONE;
            }

            if (type.ID == BUILDING_WEAP) {
                SilentPlacement silent;
                if (!object->Unlimbo(Exit_Coord(), FACING_SOUTH)) return EXIT_REFUSED;
                // Placement snaps to the cell: the vehicle stands exactly
                // in the door.
                object->Mark_On_Map(MARK_LIFT);
                object->Coord = Exit_Coord();
                object->Mark_On_Map(MARK_PLACE);
                Transmit_Message(RADIO_HELLO, object);
                Transmit_Message(RADIO_TETHER);
                Assign_Mission(MISSION_UNLOAD);
                return EXIT_DONE;
            }

            CELL cell = Find_Exit_Cell(object);
            if (cell == 0) return EXIT_REFUSED;
            CELL centre = Cell_Of_Coord(Center_Coord());
            int facing = Facing8_Between(Cell_X(centre), Cell_Y(centre), Cell_X(cell), Cell_Y(cell));
            bool placed;
            {
                SilentPlacement silent;
                placed = object->Unlimbo(Exit_Coord(), facing);
            }
            if (!placed) return EXIT_REFUSED;
            object->Assign_Mission(MISSION_MOVE);
            object->Assign_Destination(Cell_As_Target(cell));
            if (house != nullptr && house->IQ >= Rules.IQGuardArea) {
                object->Assign_Mission(MISSION_GUARD_AREA);
                object->ArchiveTarget = Cell_As_Target(house->Choose_Build_Cell(object));
            }
            if (type.ID == BUILDING_BARR || type.ID == BUILDING_TENT) {
                if (Transmit_Message(RADIO_HELLO, object) == RADIO_ROGER) Transmit_Message(RADIO_UNLOAD);
            }
            return EXIT_DONE;
        }

        case RTTI_BUILDING: {
            if (house == nullptr || house->IsHuman) return EXIT_REFUSED;
            BuildingClass* building = static_cast<BuildingClass*>(object);
            // A wall is gone once placed (it becomes an overlay): its type
            // is read before.
            int building_type = building->Class.Is_Valid() ? building->Class->ID : -1;
            const BaseNodeClass* node = BasePlan.Next_Buildable(building_type);
            COORDINATE site = node != nullptr && Map.Is_Valid_Cell(node->Cell) ? Cell_Center_Coord(node->Cell)
                                                                              : house->Choose_AI_Build_Coord(building);
            bool planned = node != nullptr && Map.Is_Valid_Cell(node->Cell);
            if (site == 0) return EXIT_REFUSED;
            if (Clear_Site(building, Cell_Of_Coord(site))) return EXIT_RETRY;
            if (!building->Unlimbo(site, 0)) return EXIT_REFUSED;
            if (planned && house->BuildBuilding == building_type) house->BuildBuilding = -1;
            return EXIT_DONE;
        }

        default: return EXIT_REFUSED;
    }
}

CELL BuildingClass::Find_Exit_Cell(TechnoClass* object) const
{
    GAME_ASSERT(IsActive);
    if (object == nullptr || !Class.Is_Valid()) return 0;
    const BuildingTypeClass& type = *Class;
    CELL origin = Cell_Of_Coord(Coord);
    // Cells off the map are no exits: nothing wraps onto another row.
    auto fits = [&](CELL cell) {
        return cell >= 0 && Map.In_Playfield(cell) && object->Can_Enter_Cell(cell, -1) == MOVE_OK;
    };

    if (type.ExitList != nullptr) {
        for (const int16_t* offset = type.ExitList; *offset != REFRESH_EOL; ++offset) {
            CELL cell = Cell_Plus_Offset(origin, *offset);
            if (fits(cell)) return cell;
        }
        return 0;
    }

    int width = type.Width();
    int height = type.Height();
    for (int x = -1; x <= width; ++x) {
        for (int y : {-1, height}) {
            CELL cell = Offset_Cell(origin, x, y);
            if (fits(cell)) return cell;
        }
    }
    for (int y = -1; y <= height; ++y) {
        for (int x : {-1, width}) {
            CELL cell = Offset_Cell(origin, x, y);
            if (fits(cell)) return cell;
        }
    }
    return 0;
}

bool BuildingClass::Clear_Site(const TechnoClass* object, CELL cell) const
{
    GAME_ASSERT(IsActive);
    if (object == nullptr || object->What_Am_I() != RTTI_BUILDING) return false;
    const BuildingClass* building = static_cast<const BuildingClass*>(object);
    if (!building->Class.Is_Valid()) return false;
    return building->Class->Clear_Footprint(cell, House);
}

void BuildingClass::Update_Buildables()
{
    GAME_ASSERT(IsActive);
    if (PlayerPtr == nullptr || !House.Is_Valid() || &*House != PlayerPtr || IsInLimbo || !IsDiscoveredByPlayer) return;
    int count = 0;
    switch (Class->ProductKind) {
        case RTTI_AIRCRAFTTYPE: count = AIRCRAFT_COUNT; break;
        case RTTI_BUILDINGTYPE: count = BUILDING_COUNT; break;
        case RTTI_INFANTRYTYPE: count = INFANTRY_COUNT; break;
        case RTTI_UNITTYPE: count = UNIT_COUNT; break;
        case RTTI_VESSELTYPE: count = VESSEL_COUNT; break;
        default: return;
    }
    // Dogs come from kennels only, and kennels train nothing else.
    bool kennel = Class->ID == BUILDING_KENNEL;
    for (int id = 0; id < count; ++id) {
        const TechnoTypeClass* type = Techno_Type_Of(Class->ProductKind, id);
        if (type == nullptr) continue;
        if (Class->ProductKind == RTTI_INFANTRYTYPE &&
            static_cast<const InfantryTypeClass*>(type)->IsCanine != (kennel ? 1u : 0u)) {
            continue;
        }
        if (PlayerPtr->Can_Build(type, ActLike)) Map.Add(Class->ProductKind, id);
    }
}
