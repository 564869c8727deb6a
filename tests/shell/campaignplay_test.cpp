// Each campaign mission of the data kit played to its win as a simple
// player plays it, in-process on the headless display and the manual
// clock: through the player's own events only (what the sidebar's and the
// map's clicks send), it sets up a base where the yard can build one
// (power, a refinery by the ore, a war factory), sends an idle harvester
// to the ore and buys another when it is lost, buys what the sidebar
// offers to fight with, a soldier, a vehicle and an aircraft at a time
// (soldiers that shoot aircraft while the enemy has a helicopter), and
// once its army is big enough sends every idle fighter at the nearest
// enemy building, vehicle or soldier: an attack on what it sees, a move
// towards what lies under the shroud. The mission's own script decides
// the win.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "display/sidebar.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/placement.h"
#include "model/logic.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

class SimplePlayer {
public:
    explicit SimplePlayer(HouseClass* enemy) : Enemy(enemy) {}

    // One frame of play: now and then a look at the sidebar and the army.
    void Play(int frame)
    {
        // The base comes first: soldiers and vehicles are bought with
        // what it leaves.
        if (frame % 150 == 0 && !Build()) Buy();
        if (frame % 60 == 30) Send_Idle();
    }

private:
    // The base a player sets up first: enough power, a refinery, then a
    // war factory; each building put by the yard where the placement
    // cursor shows it may stand, open ground all round it. Whether the
    // base still wants a building.
    bool Build()
    {
        FactoryClass* factory = PlayerPtr->Get_Factory(RTTI_BUILDING);
        if (factory != nullptr) {
            if (factory->Has_Completed()) Place(static_cast<const BuildingClass*>(factory->Get_Object()));
            return true;
        }
        const char* wanted = nullptr;
        if (PlayerPtr->PowerOutput < PlayerPtr->PowerDrain + 50) {
            wanted = "POWR";
        } else if (PlayerPtr->Find_Building(BuildingTypeClass::Type_From_Name("PROC")) == nullptr) {
            wanted = "PROC";
        } else if (PlayerPtr->Find_Building(BuildingTypeClass::Type_From_Name("WEAP")) == nullptr) {
            wanted = "WEAP";
        }
        if (wanted == nullptr) return false;
        const StripClass& strip = Map.Column[0];
        for (int n = 0; n < strip.BuildableCount; ++n) {
            const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[n]);
            if (type == nullptr || std::strcmp(type->IniName, wanted) != 0) continue;
            OutList.Add(EventClass(EventClass::PRODUCE, int8_t(strip.Buildables[n].BuildableType),
                                   int32_t(strip.Buildables[n].BuildableID)));
            return true;
        }
        return false;  // not offered (no yard): the army is all there is
    }

    // By the yard; a refinery as near as it may stand to the ore nearest
    // the yard, so that its harvester sees the ore.
    void Place(const BuildingClass* building)
    {
        const BuildingClass* yard = PlayerPtr->Find_Building(BuildingTypeClass::Type_From_Name("FACT"));
        if (building == nullptr || yard == nullptr) return;
        const BuildingTypeClass* type = building->Class;
        const CELL centre = Cell_Of_Coord(yard->Center_Coord());
        COORDINATE goal = yard->Center_Coord();
        if (std::strcmp(type->IniName, "PROC") == 0) {
            int nearest = 0;
            for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
                if (!Map.In_Playfield(cell) || Map[cell].LandType != LAND_ORE) continue;
                const int distance = Distance_Between(Cell_Center_Coord(cell), yard->Center_Coord());
                if (nearest == 0 || distance < nearest) {
                    nearest = distance;
                    goal = Cell_Center_Coord(cell);
                }
            }
        }
        CELL best = -1;
        int best_distance = 0;
        for (int dy = -11; dy <= 11; ++dy) {
            for (int dx = -11; dx <= 11; ++dx) {
                const CELL cell = CELL(centre + dy * 128 + dx);
                if (!type->Can_Place_At(cell) || !Passes_Proximity_Check(type, cell, PlayerPtr)) continue;
                if (!Clear_Round(type, cell)) continue;
                const int distance = Distance_Between(Cell_Center_Coord(cell), goal);
                if (best == -1 || distance < best_distance) {
                    best = cell;
                    best_distance = distance;
                }
            }
        }
        if (best != -1) OutList.Add(EventClass(EventClass::PLACE, int8_t(RTTI_BUILDING), int32_t(uint16_t(best))));
    }

    // Open ground round the footprint, free of buildings, of the army and
    // of the map's edge, so that no building walls in a door or a road.
    static bool Clear_Round(const BuildingTypeClass* type, CELL cell)
    {
        for (const int16_t* offset = type->Occupied_Cells(true); *offset != REFRESH_EOL; ++offset) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const CELL round = CELL(Cell_Plus_Offset(cell, *offset) + dy * 128 + dx);
                    if (!Map.In_Playfield(round) || Map[round].Building_Here() != nullptr ||
                        !Map[round].Is_Clear_To_Move(SPEED_TRACK)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // Each factory that stands idle is given the next fighter the sidebar
    // offers of its kind.
    void Buy()
    {
        const StripClass& strip = Map.Column[1];
        if (strip.BuildableCount == 0) return;
        bool asked[RTTI_COUNT] = {};
        // A refinery without a harvester gets one first.
        if (PlayerPtr->Find_Building(BuildingTypeClass::Type_From_Name("PROC")) != nullptr && !Has_Harvester() &&
            PlayerPtr->Get_Factory(RTTI_UNITTYPE) == nullptr) {
            for (int n = 0; n < strip.BuildableCount; ++n) {
                const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[n]);
                if (type == nullptr || type->What_Am_I() != RTTI_UNITTYPE ||
                    !static_cast<const UnitTypeClass*>(type)->IsHarvester) {
                    continue;
                }
                OutList.Add(EventClass(EventClass::PRODUCE, int8_t(RTTI_UNITTYPE), int32_t(strip.Buildables[n].BuildableID)));
                asked[RTTI_UNITTYPE] = true;
            }
        }
        for (int n = 0; n < strip.BuildableCount; ++n) {
            const StripClass::BuildType& entry = strip.Buildables[(Next + n) % strip.BuildableCount];
            const TechnoTypeClass* type = StripClass::Entry_Type(entry);
            if (type == nullptr || type->Primary == nullptr) continue;  // harvesters, engineers and the like
            const RTTIType kind = RTTIType(entry.BuildableType);
            // Against an enemy's helicopter, soldiers that shoot it down.
            if (kind == RTTI_INFANTRYTYPE && Enemy_Flies() && !type->Primary->Projectile->IsAntiAir) continue;
            if (asked[kind]) continue;
            // What waits ready at a blocked door is sent out again, as a
            // click on its ready icon does.
            if (const FactoryClass* busy = PlayerPtr->Get_Factory(kind)) {
                if (busy->Has_Completed()) {
                    OutList.Add(EventClass(EventClass::PLACE, int8_t(busy->Get_Object()->What_Am_I()), int32_t(-1)));
                }
                asked[kind] = true;
                continue;
            }
            if (PlayerPtr->Credits + PlayerPtr->StoredOre < type->Cost) continue;
            asked[kind] = true;
            OutList.Add(EventClass(EventClass::PRODUCE, int8_t(kind), int32_t(entry.BuildableID)));
        }
        ++Next;
    }

    // The enemy's object nearest to the coordinate that its win counts:
    // its buildings, vehicles and soldiers.
    const ObjectClass* Nearest_Enemy(COORDINATE from) const
    {
        const ObjectClass* best = nullptr;
        int best_distance = 0;
        auto consider = [&](const auto& heap) {
            for (int i = 0; i < heap.Count(); ++i) {
                const auto* object = heap.Active_Ptr(i);
                if (object->House != Enemy || object->IsInLimbo || object->Strength <= 0) continue;
                const int distance = Distance_Between(from, object->Center_Coord());
                if (best == nullptr || distance < best_distance) {
                    best = object;
                    best_distance = distance;
                }
            }
        };
        consider(Units);
        consider(Infantry);
        consider(Buildings);
        return best;
    }

    bool Enemy_Flies() const
    {
        for (int i = 0; i < Aircraft.Count(); ++i) {
            const AircraftClass* aircraft = Aircraft.Active_Ptr(i);
            if (aircraft->House == Enemy && !aircraft->Class->IsPlane) return true;
        }
        return false;
    }

    static bool Has_Harvester()
    {
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == PlayerPtr && unit->Class->IsHarvester) return true;
        }
        return false;
    }

    // A harvester standing idle is sent to the ore nearest it, as a click
    // on the ore does.
    static void Send_Harvesters()
    {
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House != PlayerPtr || unit->IsInLimbo || !unit->Class->IsHarvester) continue;
            if (unit->Get_Mission() != MISSION_GUARD || unit->Destination != TARGET_NONE) continue;
            CELL ore = -1;
            int nearest = 0;
            for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
                if (!Map.In_Playfield(cell) || Map[cell].LandType != LAND_ORE) continue;
                const int distance = Distance_Between(Cell_Center_Coord(cell), unit->Center_Coord());
                if (ore == -1 || distance < nearest) {
                    ore = cell;
                    nearest = distance;
                }
            }
            if (ore != -1) Queue_Mission_Event(As_Target(unit), MISSION_HARVEST, TARGET_NONE, Cell_As_Target(ore));
        }
    }

    template <class Heap>
    static int Fighters(const Heap& heap)
    {
        int count = 0;
        for (int i = 0; i < heap.Count(); ++i) {
            const auto* fighter = heap.Active_Ptr(i);
            count += fighter->House == PlayerPtr && !fighter->IsInLimbo && fighter->Class->Primary != nullptr ? 1 : 0;
        }
        return count;
    }

    template <class Heap>
    void Send_Idle(const Heap& heap)
    {
        for (int i = 0; i < heap.Count(); ++i) {
            const auto* fighter = heap.Active_Ptr(i);
            if (fighter->House != PlayerPtr || fighter->IsInLimbo || fighter->Class->Primary == nullptr) continue;
            const MissionType mission = fighter->Get_Mission();
            if (mission != MISSION_GUARD && mission != MISSION_GUARD_AREA) continue;
            if (fighter->Target != TARGET_NONE || fighter->Destination != TARGET_NONE) continue;
            const ObjectClass* foe = Nearest_Enemy(fighter->Center_Coord());
            if (foe == nullptr) return;
            const CELL cell = Cell_Of_Coord(foe->Center_Coord());
            if (Map[cell].IsRevealed) {
                Queue_Mission_Event(As_Target(fighter), MISSION_ATTACK, As_Target(foe), TARGET_NONE);
            } else {
                Queue_Mission_Event(As_Target(fighter), MISSION_MOVE, TARGET_NONE, Cell_As_Target(cell));
            }
        }
    }

    // The army waits at home, where it guards the base, until it is big
    // enough to attack; once it has shrunk to a few it gathers again.
    void Send_Idle()
    {
        Send_Harvesters();
        const int army = Fighters(Units) + Fighters(Infantry) + Fighters(Aircraft);
        if (army >= ATTACK) Attacking = true;
        if (army <= REGROUP) Attacking = false;
        // What is left of an enemy without buildings is hunted down.
        if (Enemy->BuildingTypesActive == 0) Attacking = true;
        if (!Attacking) return;
        Send_Idle(Units);
        Send_Idle(Infantry);
        Send_Idle(Aircraft);
    }

    static constexpr int ATTACK = 12;
    static constexpr int REGROUP = 3;
    HouseClass* Enemy;
    int Next = 0;
    bool Attacking = false;
};

template <class Heap>
int Count(const Heap& heap, const HouseClass* house)
{
    int count = 0;
    for (int i = 0; i < heap.Count(); ++i) count += heap.Active_Ptr(i)->House == house ? 1 : 0;
    return count;
}

struct Mission {
    const char* Name;
    HousesType Enemy;
};

class CampaignPlay : public testsupport::KitGameTest, public ::testing::WithParamInterface<Mission> {};

TEST_P(CampaignPlay, ASimplePlayerWinsTheMissionWithWhatItOffers)
{
    const Mission& mission = GetParam();
    // The scenario's name and number are the game's to keep: put back.
    char was[sizeof CurrentScenario.ScenarioFileName];
    std::memcpy(was, CurrentScenario.ScenarioFileName, sizeof was);
    const int number = ScenarioNumber;
    CurrentScenario.SyncRandom.Seed = 4242;
    Frame = 0;
    ASSERT_TRUE(Begin(mission.Name));
    ASSERT_NE(PlayerPtr, nullptr);
    HouseClass* enemy = HouseClass::Find_By_Type(mission.Enemy);
    ASSERT_NE(enemy, nullptr);
    SimplePlayer player(enemy);
    constexpr int LIMIT = 30000;
    int frame = 0;
    for (; frame < LIMIT && !PlayerWins && !PlayerLoses; ++frame) {
        player.Play(frame);
        // The game loop's input pass without its drawing: the sidebar
        // sends a finished soldier or vehicle out of its factory.
        int key = 0, x = 0, y = 0;
        Map.Input(key, x, y);
        Logic.Process();
        Process_Event_Queue();
        ++Frame;
    }
    std::memcpy(CurrentScenario.ScenarioFileName, was, sizeof was);
    ScenarioNumber = number;
    EXPECT_FALSE(PlayerLoses) << "lost at frame " << frame;
    ASSERT_TRUE(PlayerWins) << "not won by frame " << frame << ": the enemy still has " << Count(Buildings, enemy)
                            << " buildings, " << Count(Units, enemy) << " vehicles, " << Count(Infantry, enemy)
                            << " soldiers";
    std::printf("%s won at frame %d.\n", mission.Name, frame);
}

INSTANTIATE_TEST_SUITE_P(Kit, CampaignPlay,
                         ::testing::Values(Mission{"SCG01EA.INI", HOUSE_USSR}, Mission{"SCU01EA.INI", HOUSE_GREECE},
                                           Mission{"SCG02EA.INI", HOUSE_USSR}, Mission{"SCU02EA.INI", HOUSE_GREECE},
                                           Mission{"SCU02EB.INI", HOUSE_GREECE}),
                         [](const ::testing::TestParamInfo<Mission>& info) {
                             return std::string(info.param.Name, 7);
                         });

}  // namespace
