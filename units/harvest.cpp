// The harvester's cycle: it looks for ore, fills its hold bail by bail,
// finds a refinery of its side, backs in, dumps its load for its house's
// money and goes back to where it left off. A harvester that finds every
// refinery busy waits beside the nearest one and asks again.
#include "units/unit.h"

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/speech.h"
#include "terrain/overlay.h"

namespace {

constexpr int VOX_SILOS_NEEDED = 24;  // "SILOND1"

// The steps of the harvest mission.
enum {
    HARVEST_FIND_ORE = 0,
    HARVEST_DIGGING = 1,
    HARVEST_FIND_REFINERY = 2,
    HARVEST_ENTER = 3,
    HARVEST_NO_ORE = 4,
};

// The hold's size in bails. The bail counts by kind have room for 31 each
// and the fill ratio divides by it, so a rules value outside 1..31 is held
// to that.
int Bail_Capacity()
{
    int count = Rules.BailCount;
    if (count < 1) return 1;
    if (count > 31) return 31;
    return count;
}

bool Is_Gold_Overlay(int type) { return type >= OVERLAY_GOLD1 && type < OVERLAY_GOLD1 + 4; }
bool Is_Gem_Overlay(int type) { return type >= OVERLAY_GEM1 && type < OVERLAY_GEM1 + 4; }

void Restart_Stage(StageCounter& stage, int countdown, int rate)
{
    stage.Step = 0;
    stage.Timer = uint32_t(countdown < 0 ? 0 : countdown);
    stage.Rate = rate;
}

// The nearest refinery of the house or an ally in the vehicle's zone,
// whether or not it is busy with another vehicle; null when none.
BuildingClass* Nearest_Refinery(const UnitClass& unit)
{
    if (!unit.House.Is_Valid()) return nullptr;
    const CELL own = Cell_Of_Coord(unit.Center_Coord());
    const uint8_t zone = Map.Is_Valid_Cell(own) ? Map[own].ZoneNumber : 0;
    BuildingClass* best = nullptr;
    int best_distance = 0;
    for (int position = 0; position < Buildings.Count(); ++position) {
        BuildingClass* building = Buildings.Active_Ptr(position);
        if (building == nullptr || !building->IsActive || building->IsInLimbo) continue;
        if (!building->Class.Is_Valid() || building->Class->ID != BUILDING_PROC) continue;
        if (!building->House.Is_Valid() || !unit.House->Is_Ally(building)) continue;
        const CELL cell = Cell_Of_Coord(building->Center_Coord());
        if (!Map.Is_Valid_Cell(cell) || Map[cell].ZoneNumber != zone) continue;
        int distance = Distance_Between(unit.Center_Coord(), building->Target_Coord());
        if (best == nullptr || distance < best_distance) {
            best = building;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

FixedClass UnitClass::Load_Ratio() const
{
    GAME_ASSERT(IsActive);
    if (!Class->IsHarvester) return FixedClass();
    int bails = Bails < 0 ? 0 : Bails;
    const int capacity = Bail_Capacity();
    if (bails > capacity) bails = capacity;
    return FixedClass(unsigned(bails), unsigned(capacity));
}

int UnitClass::Offload_Cargo_Step(FootClass*)
{
    GAME_ASSERT(IsActive);
    if (Bails > 0) --Bails;
    return 0;
}

int UnitClass::Bail_Value() const
{
    GAME_ASSERT(IsActive);
    return GoldBails * Rules.GoldValue + GemBails * Rules.GemValue;
}

bool UnitClass::Is_Ore_Cell(CELL& cell, int dx, int dy) const
{
    GAME_ASSERT(IsActive);
    // Rings that reach past the map's edge find nothing there.
    const CELL moved = Offset_Cell(cell, dx, dy);
    if (moved < 0 || !Map.In_Playfield(moved)) return false;
    cell = moved;
    const CellClass& at = Map[moved];
    if (Session.Type == GAME_NORMAL && IsOwnedByPlayer && !at.IsRevealed) return false;
    if (at.Techno_At_Point(12, 12) != nullptr) return false;
    return at.LandType == LAND_ORE;
}

bool UnitClass::Find_Ore(int radius)
{
    GAME_ASSERT(IsActive);
    if (Destination != TARGET_NONE) return false;
    const CELL own = Cell_Of_Coord(Center_Coord());
    if (!Map.Is_Valid_Cell(own)) return false;
    if (Map[own].LandType == LAND_ORE) return true;
    for (int ring = 1; ring < radius; ++ring) {
        for (int j = -ring; j <= ring; ++j) {
            const int offsets[4][2] = {{j, -ring}, {j, ring}, {-ring, j}, {ring, j}};
            for (const auto& offset : offsets) {
                CELL cell = own;
                if (Is_Ore_Cell(cell, offset[0], offset[1])) {
                    Assign_Destination(Cell_As_Target(cell));
                    return false;
                }
            }
        }
    }
    return false;
}

bool UnitClass::Harvest_Step()
{
    GAME_ASSERT(IsActive);
    if (Destination != TARGET_NONE) return true;
    const CELL own = Cell_Of_Coord(Center_Coord());
    const int capacity = Bail_Capacity();
    if (Bails < capacity && Map.Is_Valid_Cell(own) && Map[own].LandType == LAND_ORE) {
        CellClass& cell = Map[own];
        // The kind is read before the bail is taken: the last one clears
        // the overlay.
        const int overlay = cell.OverlayType;
        cell.Take_Ore(1);
        ++Bails;
        if (Is_Gold_Overlay(overlay)) {
            GoldBails = uint8_t(GoldBails + 1);
        } else if (Is_Gem_Overlay(overlay)) {
            GemBails = uint8_t(GemBails + 1);
            // A gem bail counts four times where there is room for it.
            for (int more = 0; more < 3 && Bails < capacity; ++more) {
                ++Bails;
                GemBails = uint8_t(GemBails + 1);
            }
        }
        Restart_Stage(FiringStage, Rules.OreTruckRate, Rules.OreTruckRate);
        return true;
    }
    Restart_Stage(FiringStage, 0, 0);
    return false;
}

int UnitClass::Mission_Harvest()
{
    GAME_ASSERT(IsActive);
    if (!Class->IsHarvester) return 450;
    if (!House.Is_Valid() || House->Building_Count(BUILDING_PROC) == 0) Assign_Mission(MISSION_GUARD);

    // Ore found again: the house's no-ore flag tells what is so now, so a
    // computer house replaces a lost harvester first again.
    auto found_ore = [this] {
        IsOutOfOre = 0;
        if (House.Is_Valid()) House->IsOreExhausted = 0;
    };
    switch (MissionStatus) {
    case HARVEST_FIND_ORE:
        IsHarvesting = 0;
        if (Find_Ore(Rules.OreFarScan / 256)) {
            if (House.Is_Valid()) House->IsOreExhausted = 0;
            IsHarvesting = 1;
            Restart_Stage(FiringStage, 2, 2);
            MissionStatus = HARVEST_DIGGING;
            return 1;
        }
        if (!IsActive) return 1;
        if (Destination != TARGET_NONE) {
            found_ore();
            return 15;
        }
        if (ArchiveTarget != TARGET_NONE) {
            Assign_Destination(ArchiveTarget);
            return 15;
        }
        // A computer house's harvester looks over the whole map before it
        // gives up: once the fields near its refinery are mined out, gold
        // grows back only where some is left, often beyond the far scan,
        // and a house that stops harvesting there never earns again.
        if (House.Is_Valid() && !House->IsHuman) {
            Find_Ore(MAP_CELL_W);
            if (!IsActive) return 1;
            if (Destination != TARGET_NONE) {
                found_ore();
                return 15;
            }
        }
        MissionStatus = HARVEST_NO_ORE;
        IsOutOfOre = 1;
        if (House.Is_Valid()) House->IsOreExhausted = 1;
        return 105;

    case HARVEST_DIGGING:
        if (FiringStage.Rate == 0) Restart_Stage(FiringStage, Rules.OreTruckRate, Rules.OreTruckRate);
        if (FiringStage.Step < 9) return 1;
        if (Harvest_Step()) return 1;
        IsHarvesting = 0;
        if (Load_Ratio().Raw() >= 256) {
            MissionStatus = HARVEST_FIND_REFINERY;
            ArchiveTarget = Cell_As_Target(Cell_Of_Coord(Center_Coord()));
        } else if (!Find_Ore(Rules.OreNearScan / 256) && Destination == TARGET_NONE) {
            // Nothing more close by: home with a part load.
            ArchiveTarget = TARGET_NONE;
            MissionStatus = HARVEST_FIND_REFINERY;
        } else {
            IsHarvesting = 1;
        }
        return 1;

    case HARVEST_FIND_REFINERY: {
        if (Destination != TARGET_NONE) return 15;
        BuildingClass* refinery = Find_Docking_Building(BUILDING_PROC, true);
        if (!IsActive) return 1;
        if (refinery != nullptr && Transmit_Message(RADIO_HELLO, refinery) == RADIO_ROGER) {
            MissionStatus = HARVEST_ENTER;
            HouseClass* owner = refinery->House;
            if (owner != nullptr && owner == PlayerPtr && owner->StorageCapacity > 500 &&
                owner->StorageCapacity - owner->StoredOre < 300 &&
                (owner->Building_Count(BUILDING_FACT) > 0 || owner->Building_Count(BUILDING_PROC) > 0)) {
                Speak(VOX_SILOS_NEEDED);
            }
            return 15;
        }
        // Every refinery is busy: wait beside the nearest.
        if (BuildingClass* busy = Nearest_Refinery(*this)) {
            const CELL wait = busy->Nearest_Clear_Cell();
            if (wait > 0 && wait != Cell_Of_Coord(Center_Coord())) Assign_Destination(Cell_As_Target(wait));
        }
        return 15;
    }

    case HARVEST_ENTER:
        Assign_Mission(MISSION_ENTER);
        return 1;

    case HARVEST_NO_ORE:
        // A house's harvester that runs out of ore stands guard; the
        // computer player learns of it from the house's flag.
        Assign_Mission(MISSION_GUARD);
        return 15;

    default: break;
    }
    return 15;
}

int UnitClass::Dump_Load()
{
    GAME_ASSERT(IsActive);
    if (PrimaryFacing.Current_Facing() != 192) {
        if (PrimaryFacing.Desired_Facing() != 192) Turn_Toward(192);
        return 5;
    }
    if (!IsDumping) {
        IsDumping = true;
        Restart_Stage(FiringStage, Rules.OreTruckRate, Rules.OreTruckRate);
        return 15;
    }
    if (FiringStage.Step <= 20) return 15;
    IsDumping = false;
    if (Bails != 0) {
        Bails = 0;
        if (House.Is_Valid()) House->Harvested(Bail_Value());
        GoldBails = 0;
        GemBails = 0;
    }
    Transmit_Message(RADIO_OVER_OUT);
    Assign_Mission(MISSION_HARVEST);
    return 15;
}
