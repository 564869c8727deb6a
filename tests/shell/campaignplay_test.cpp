// Each campaign mission of the data kit played to its win as a simple
// player plays it, in-process on the headless display and the manual
// clock: through the player's own events only (what the sidebar's and the
// map's clicks send), it buys what the sidebar offers to fight with, a
// soldier, a vehicle and an aircraft at a time, and sends every idle
// fighter at the nearest enemy building, vehicle or soldier: an attack on
// what it sees, a move towards what lies under the shroud. The mission's
// own script decides the win.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "display/display.h"
#include "display/sidebar.h"
#include "houses/house.h"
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
        if (frame % 150 == 0) Buy();
        if (frame % 60 == 30) Send_Idle();
    }

private:
    // Each factory that stands idle is given the next fighter the sidebar
    // offers of its kind.
    void Buy()
    {
        const StripClass& strip = Map.Column[1];
        if (strip.BuildableCount == 0) return;
        bool asked[RTTI_COUNT] = {};
        for (int n = 0; n < strip.BuildableCount; ++n) {
            const StripClass::BuildType& entry = strip.Buildables[(Next + n) % strip.BuildableCount];
            const TechnoTypeClass* type = StripClass::Entry_Type(entry);
            if (type == nullptr || type->Primary == nullptr) continue;  // harvesters, engineers and the like
            const RTTIType kind = RTTIType(entry.BuildableType);
            if (asked[kind] || PlayerPtr->Get_Factory(kind) != nullptr) continue;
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

    void Send_Idle()
    {
        Send_Idle(Units);
        Send_Idle(Infantry);
        Send_Idle(Aircraft);
    }

    HouseClass* Enemy;
    int Next = 0;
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
                         ::testing::Values(Mission{"SCG01EA.INI", HOUSE_USSR}, Mission{"SCU01EA.INI", HOUSE_GREECE}),
                         [](const ::testing::TestParamInfo<Mission>& info) {
                             return std::string(info.param.Name, 7);
                         });

}  // namespace
