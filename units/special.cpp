// The vehicles with work of their own: the construction vehicle that turns
// into a construction yard where one fits, the personnel carrier and the
// supply truck that let their passengers out beside them, and the
// minelayer that puts a mine under itself.
#include "units/unit.h"

#include <iterator>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"

namespace {

constexpr int VOX_NO_DEPLOY = 6;  // "NODEPLY1"
constexpr int VOC_MINE_LAID = 4;  // "MINELAY1"
constexpr int VOC_PLACE = 75;     // "PLACBLDG"
constexpr int DEPLOY_FACING = 160;
constexpr int MINE_FACING = 32;
// The side whose houses lay anti-personnel mines (the others anti-vehicle
// ones).
constexpr int ANTI_PERSONNEL_SIDE = 2;

// The cells a gap generator hides, rows from the top, left to right within
// a row. Bit k of the recorded mask stands for entry 25 - k.
constexpr int8_t GAP_PATTERN[][2] = {
    {-1, -3}, {0, -3}, {1, -3},                           //
    {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2},        //
    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1},        //
    {-2, 0},  {-1, 0},  {0, 0},  {1, 0},  {2, 0},         //
    {-2, 1},  {-1, 1},  {0, 1},  {1, 1},  {2, 1},         //
    {-1, 2},  {0, 2},   {1, 2},
};
constexpr int GAP_CELLS = int(std::size(GAP_PATTERN));
static_assert(GAP_CELLS == 26);

// Where a construction vehicle looks for room ahead of it, nearest first:
// columns and rows from its cell.
constexpr int8_t DEPLOY_SEARCH[][2] = {
    {0, -1},  {0, -2}, {1, -2}, {-1, -2}, {0, -3}, {1, -3},  {-1, -3},
    {2, -3},  {-2, -3}, {0, -4}, {1, -4},  {-1, -4}, {2, -4}, {-2, -4},
};

const BuildingTypeClass* Yard_Type() { return BuildingTypeClass::Type_By_Index(BUILDING_FACT); }

// The body is still turning toward its desired facing.
bool Is_Turning(const UnitClass& unit)
{
    return unit.IsRotating || unit.PrimaryFacing.Current_Facing() != unit.PrimaryFacing.Desired_Facing();
}

}  // namespace

bool UnitClass::Find_Deploy_Site()
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass* yard = Yard_Type();
    if (yard == nullptr || Destination != TARGET_NONE) return false;
    const CELL own = Cell_Of_Coord(Center_Coord());
    Mark_On_Map(MARK_LIFT);
    bool here = yard->Can_Place_At(own);
    CELL found = -1;
    if (!here) {
        for (const auto& offset : DEPLOY_SEARCH) {
            CELL cell = Offset_Cell(own, offset[0], offset[1]);
            if (cell >= 0 && yard->Can_Place_At(cell)) {
                found = cell;
                break;
            }
        }
    }
    Mark_On_Map(MARK_PLACE);
    if (found >= 0) Assign_Destination(Cell_As_Target(found));
    return here;
}

bool UnitClass::Try_To_Deploy()
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass* yard = Yard_Type();
    if (Class->ID != UNIT_MCV || yard == nullptr || Destination != TARGET_NONE || Is_Turning(*this)) return false;

    // The yard's top-left cell is the one up and left of the vehicle's; at
    // the map's edge there is none.
    const CELL origin = Offset_Cell(Cell_Of_Coord(Center_Coord()), -1, -1);
    Mark_On_Map(MARK_LIFT);
    const bool fits = origin >= 0 && yard->Can_Place_At(origin);
    if (fits) {
        Mark_On_Map(MARK_PLACE);
        if (PrimaryFacing.Current_Facing() != DEPLOY_FACING) {
            Turn_Toward(DEPLOY_FACING);
            IsDeploying = 1;
            return true;
        }
        Mark_On_Map(MARK_LIFT);
        BuildingClass* building = new BuildingClass(BUILDING_FACT, Owner());
        if (building != nullptr) {
            if (building->Unlimbo(Cell_Center_Coord(origin), 0)) {
                if (PlayerPtr != nullptr && House == PlayerPtr) Sound_Effect_At(VOC_PLACE, Coord);
                if (House.Is_Valid()) {
                    building->Revealed_To(House);
                    House->HasDeployed = 1;
                }
                building->Strength = int16_t(Health_Ratio() * int(building->Class->MaxStrength));
                if (building->Strength < 1) building->Strength = 1;
                Halt_All_Activity();
                if (IsTeleported && !CurrentScenario.IsFadingOut) {
                    CurrentScenario.IsFadingOut = 1;
                    CurrentScenario.IsFadingIn = 0;
                    CurrentScenario.FadeTimer = 90;
                }
                delete this;
                return true;
            }
            delete building;
        }
    } else {
        // The player hears it; a computer house's own units make room on
        // every machine alike, also when it is the local house (a player
        // who left hands his house to the computer).
        if (PlayerPtr != nullptr && House == PlayerPtr) Speak(VOX_NO_DEPLOY);
        if (House.Is_Valid() && !House->IsHuman && origin >= 0) yard->Clear_Footprint(origin, House);
    }
    Mark_On_Map(MARK_PLACE);
    IsDeploying = 0;
    return false;
}

int UnitClass::Deploy_Step()
{
    GAME_ASSERT(IsActive);
    switch (MissionStatus) {
    case 0:
        Clear_Path();
        MissionStatus = 1;
        return 1;
    case 1:
        if (IsDriving) return 1;
        Try_To_Deploy();
        if (!IsActive || IsInLimbo) return 1;
        if (IsDeploying) {
            MissionStatus = 2;
        } else {
            Assign_Mission(MISSION_GUARD);
        }
        return 1;
    default:
        if (!IsDeploying) Assign_Mission(MISSION_GUARD);
        return 1;
    }
}

int UnitClass::Deploy_Hunt()
{
    GAME_ASSERT(IsActive);
    if (MissionStatus == 0) {
        if (Find_Deploy_Site() && Try_To_Deploy()) {
            if (!IsActive || IsInLimbo) return 15;
            MissionStatus = 1;
        }
    } else if (!IsDeploying) {
        MissionStatus = 0;
    }
    return 15;
}

bool UnitClass::Let_Out_Passenger()
{
    GAME_ASSERT(IsActive);
    ObjectClass* object = Cargo.Detach_First();
    if (object == nullptr) return false;
    FootClass* passenger = Is_Foot_Kind(object->What_Am_I()) ? static_cast<FootClass*>(object) : nullptr;
    const CELL own = Cell_Of_Coord(Center_Coord());
    // From behind the vehicle round through the eight directions: the
    // first neighbour the passenger may walk into takes it.
    for (int turn = 0; passenger != nullptr && turn < 8; ++turn) {
        const int facing = (PrimaryFacing.Current_Facing() - 128 + turn * 32) & 0xFF;
        const CELL cell = Adjacent_Cell(own, ((facing + 16) >> 5) & 7);
        if (cell < 0 || passenger->Can_Enter_Cell(cell, -1) != MOVE_OK) continue;
        ++ScenarioInitDepth;
        const bool placed = passenger->Unlimbo(Move_Coord(Coord, uint8_t(facing), 128), facing);
        --ScenarioInitDepth;
        if (!placed) continue;
        passenger->Assign_Mission(MISSION_MOVE);
        passenger->Assign_Destination(Cell_As_Target(cell));
        return true;
    }
    // No room anywhere: it stays aboard.
    Cargo.Attach_Chain(object);
    return false;
}

int UnitClass::Unload_Passengers(bool door)
{
    GAME_ASSERT(IsActive);
    switch (MissionStatus) {
    case 0: {
        CELL cell = 0;
        const int facing = Best_Load_Direction(nullptr, cell);
        if (Cargo.How_Many() > 0 && cell != 0) {
            Turn_Toward(facing);
            MissionStatus = 1;
            return 1;
        }
        Assign_Mission(MISSION_GUARD);
        return 15;
    }
    case 1:
        if (!door) {
            if (Is_Turning(*this)) return 15;
            MissionStatus = 3;
            return 1;
        }
        return Open_Door_Step();
    case 2:
        return Door_Open_Wait();
    case 3:
        if (!Let_Out_Passenger()) MissionStatus = 4;
        return 15;
    default:
        if (!door) {
            Assign_Mission(MISSION_GUARD);
            return 15;
        }
        return Close_Door_Step();
    }
}

int UnitClass::Open_Door_Step()
{
    if (!Is_Turning(*this) && !IsDriving && Door.Is_Door_Closed()) {
        const int body = PrimaryFacing.Current_Facing();
        Door.Start_Opening(body == 32 || body == 224 ? 10 : 1, 2);
    }
    if (Door.State_Of() == DoorClass::DOOR_OPENING || Door.Is_Door_Open()) {
        MissionStatus = 2;
        return 1;
    }
    return 15;
}

int UnitClass::Door_Open_Wait()
{
    if (Door.Is_Door_Open()) {
        MissionStatus = 3;
        return 1;
    }
    if (Door.State_Of() != DoorClass::DOOR_OPENING) MissionStatus = 0;
    return 15;
}

int UnitClass::Close_Door_Step()
{
    if (Door.Is_Door_Open()) Door.Start_Closing(10, 2);
    if (Door.Is_Door_Closed()) Assign_Mission(MISSION_GUARD);
    return 15;
}

int UnitClass::Lay_Mine_Step()
{
    GAME_ASSERT(IsActive);
    switch (MissionStatus) {
    case 0:
        if (Ammo > 0) {
            Turn_Toward(MINE_FACING);
            MissionStatus = 1;
            return 1;
        }
        Assign_Mission(MISSION_GUARD);
        return 15;
    case 1: return Open_Door_Step();
    case 2: return Door_Open_Wait();
    case 3: {
        const CELL cell = Cell_Of_Coord(Center_Coord());
        if (Ammo > 0 && Map.Is_Valid_Cell(cell) && Map[cell].Building_Here() == nullptr && House.Is_Valid()) {
            Mark_On_Map(MARK_LIFT);
            const int kind = House->ActLike == ANTI_PERSONNEL_SIDE ? BUILDING_MINP : BUILDING_MINV;
            BuildingClass* mine = new BuildingClass(kind, Owner());
            if (mine != nullptr) {
                const int depth = ScenarioInitDepth;
                ScenarioInitDepth = 1;
                const bool laid = mine->Unlimbo(Coord, 0);
                ScenarioInitDepth = depth;
                if (laid) {
                    Sound_Effect_At(VOC_MINE_LAID, Coord);
                    mine->Revealed_To(House);
                    --Ammo;
                } else {
                    delete mine;
                }
            }
            Mark_On_Map(MARK_PLACE);
        }
        MissionStatus = 4;
        return 15;
    }
    default: return Close_Door_Step();
    }
}

void UnitClass::Shroud_Gap()
{
    GAME_ASSERT(IsActive);
    if (!Class->IsGapper || PlayerPtr == nullptr || House == PlayerPtr) return;
    // What it hid where it stood before comes back into view. A pattern
    // entry off the map's edge is no cell: it was never hidden.
    if (ShroudMask != ~0u) {
        uint32_t mask = ShroudMask;
        for (int entry = GAP_CELLS - 1; entry >= 0 && mask != 0; --entry, mask >>= 1) {
            if ((mask & 1) == 0) continue;
            const CELL cell = Offset_Cell(ShroudCell, GAP_PATTERN[entry][0], GAP_PATTERN[entry][1]);
            if (cell >= 0) Map.Map_Cell(cell, PlayerPtr);
        }
    }
    ShroudMask = 0;
    ShroudCell = Cell_Of_Coord(Center_Coord());
    for (const auto& offset : GAP_PATTERN) {
        ShroudMask <<= 1;
        const CELL cell = Offset_Cell(ShroudCell, offset[0], offset[1]);
        if (cell < 0 || !Map[cell].IsRevealed) continue;
        Map.Unmap_Cell(cell);
        ShroudMask |= 1;
    }
}
