// The kit's first mission's script, started as the game starts it,
// in-process on the headless display and the manual clock: its triggers
// filed where their events are offered, the flare on its frame, the
// enemy's power plants springing their shared trigger with the last of
// them, the win for destroying the enemy and the loss for losing
// everything; two plays of the same frames sum alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "buildings/building.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The first allied mission prepared as the game prepares it, its script
// run frame by frame.
class KitScript : public testsupport::KitGame {
public:
    bool Begin()
    {
        PlayerWins = PlayerLoses = false;
        CurrentScenario.SyncRandom.Seed = 4711;
        Frame = 0;
        CurrentScenario.Set_Scenario_Name("SCG01EA.INI");
        return Prepare_Scenario(CurrentScenario.ScenarioFileName);
    }
    // One frame of the game's logic and its sum.
    uint32_t Step()
    {
        Logic.Process();
        Sum_Game_State();
        ++Frame;
        return StateCRC;
    }
};

// Destroys an object as a weapon would, with damage of its whole strength.
void Destroy(TechnoClass* object)
{
    if (object == nullptr || !object->IsActive || object->IsInLimbo || object->Strength <= 0) return;
    int damage = object->Strength;
    object->Take_Damage(damage, 0, 2, nullptr, true);
}

template <class T>
void Destroy_Of(TypedHeapClass<T>& heap, HousesType house)
{
    std::vector<T*> doomed;
    for (int i = 0; i < heap.Count(); ++i) {
        T* object = heap.Active_Ptr(i);
        if (object->IsActive && !object->IsInLimbo && object->Owner() == house) doomed.push_back(object);
    }
    for (T* object : doomed) Destroy(object);
}

void Destroy_Everything_Of(HousesType house)
{
    Destroy_Of(Units, house);
    Destroy_Of(Infantry, house);
    Destroy_Of(Aircraft, house);
    Destroy_Of(Vessels, house);
    Destroy_Of(Buildings, house);
}

std::vector<BuildingClass*> Enemy_Power_Plants()
{
    std::vector<BuildingClass*> plants;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (b->Owner() == HOUSE_USSR && std::strcmp(b->Class->IniName, "POWR") == 0) plants.push_back(b);
    }
    return plants;
}

// Frames until the flag is up, at most the given number.
bool Play_Until(KitScript& game, const bool& flag, int frames)
{
    for (int f = 0; f < frames && !flag; ++f) game.Step();
    return flag;
}

TEST(KitScript, TheMissionsTriggersAreFiledAndTheFlareComesOnItsFrame)
{
    KitScript game;
    ASSERT_TRUE(game.Begin());
    EXPECT_EQ(TriggerTypes.Count(), 11);
    auto names = [](const DynamicVectorClass<TriggerClass*>& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->Class_Of()->Name());
        return out;
    };
    EXPECT_EQ(names(LogicTriggers), (std::vector<std::string>{"alarm", "guard", "dark", "flare", "wing", "board"}));
    EXPECT_EQ(names(HouseTriggers[HOUSE_GREECE]), (std::vector<std::string>{"win", "lose"}));
    EXPECT_EQ(MapTriggers.Count(), 0);
    const TriggerClass* ambush = Map[CELL(36 * 128 + 26)].CellTrigger;
    ASSERT_NE(ambush, nullptr);
    EXPECT_STREQ(ambush->Class_Of()->Name(), "ambush");
    EXPECT_EQ(ambush->AttachCount, 2);
    ASSERT_EQ(Enemy_Power_Plants().size(), 3u);
    EXPECT_EQ(Enemy_Power_Plants()[0]->Trigger->AttachCount, 3);

    // Elapsed time of one tenth of a minute: 90 frames. The flare goes up
    // and the reinforcement's two tanks come in at the player's edge.
    int before = Anims.Count();
    auto players_vehicles = [] {
        std::vector<UnitClass*> out;
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == PlayerPtr && !unit->IsInLimbo) out.push_back(unit);
        }
        return out;
    };
    const size_t tanks_before = players_vehicles().size();
    for (int f = 0; f < 89; ++f) game.Step();
    EXPECT_NE(TriggerTypeClass::By_Name("flare"), nullptr);
    bool flare_waiting = false;
    for (int i = 0; i < LogicTriggers.Count(); ++i) flare_waiting |= std::strcmp(LogicTriggers[i]->Class_Of()->Name(), "flare") == 0;
    EXPECT_TRUE(flare_waiting);
    game.Step();
    game.Step();
    EXPECT_GT(Anims.Count(), before);
    for (int i = 0; i < LogicTriggers.Count(); ++i) EXPECT_STRNE(LogicTriggers[i]->Class_Of()->Name(), "flare");
    std::vector<UnitClass*> tanks = players_vehicles();
    ASSERT_EQ(tanks.size(), tanks_before + 2);
    // The newcomers stand at the north edge, far from the base.
    for (size_t i = tanks_before; i < tanks.size(); ++i) EXPECT_LT(Cell_Of_Coord(tanks[i]->Coord) >> 7, Map.PlayfieldY + 3);
}

TEST(KitScript, EnteringTheMarkedCellsSendsTheEnemysGuardsOutAsATeam)
{
    KitScript game;
    ASSERT_TRUE(game.Begin());
    // A player's vehicle drives onto the marked ground by the base.
    UnitClass* scout = nullptr;
    for (int i = 0; i < Units.Count() && scout == nullptr; ++i) {
        if (Units.Active_Ptr(i)->House == PlayerPtr && !Units.Active_Ptr(i)->IsInLimbo) scout = Units.Active_Ptr(i);
    }
    ASSERT_NE(scout, nullptr);
    // Ordered as an executed move event orders it (the script's frames
    // here run the logic pass alone).
    scout->Assign_Mission(MISSION_MOVE);
    scout->Assign_Destination(Cell_As_Target(CELL(36 * 128 + 26)));
    auto guards = [] {
        for (int i = 0; i < Teams.Count(); ++i) {
            TeamClass* team = Teams.Active_Ptr(i);
            if (std::strcmp(team->Class->Name(), "guards") == 0) return team;
        }
        return static_cast<TeamClass*>(nullptr);
    };
    EXPECT_EQ(guards(), nullptr);
    for (int f = 0; f < 2000 && CurrentScenario.GlobalFlags[1] == 0; ++f) game.Step();
    ASSERT_EQ(CurrentScenario.GlobalFlags[1], 1) << "the marked cells were never entered";
    game.Step();
    game.Step();
    TeamClass* team = guards();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->House, HouseClass::Find_By_Type(HOUSE_USSR));
    // The enemy's guards join it.
    for (int f = 0; f < 300 && team->MemberCount == 0; ++f) game.Step();
    EXPECT_GT(team->MemberCount, 0);
}

TEST(KitScript, TheLastPowerPlantRevealsTheMapAndDestroyingTheEnemyWins)
{
    KitScript game;
    ASSERT_TRUE(game.Begin());
    game.Step();
    std::vector<BuildingClass*> plants = Enemy_Power_Plants();
    ASSERT_EQ(plants.size(), 3u);
    Destroy(plants[0]);
    Destroy(plants[1]);
    game.Step();
    EXPECT_EQ(CurrentScenario.GlobalFlags[2], 0);
    Destroy(plants[2]);
    EXPECT_EQ(CurrentScenario.GlobalFlags[2], 1);
    game.Step();
    game.Step();
    EXPECT_TRUE(PlayerPtr->IsMapRevealed);

    Destroy_Everything_Of(HOUSE_USSR);
    EXPECT_TRUE(Play_Until(game, PlayerWins, 3000));
    EXPECT_FALSE(PlayerLoses);
}

TEST(KitScript, LosingEverythingLoses)
{
    KitScript game;
    ASSERT_TRUE(game.Begin());
    game.Step();
    Destroy_Everything_Of(HOUSE_GREECE);
    EXPECT_TRUE(Play_Until(game, PlayerLoses, 3000));
    EXPECT_FALSE(PlayerWins);
}

TEST(KitScript, TwoPlaysOfTheSameFramesSumAlike)
{
    KitScript game;
    auto play = [&] {
        std::vector<uint32_t> sums;
        EXPECT_TRUE(game.Begin());
        for (int f = 0; f < 120; ++f) {
            if (f == 30) Destroy_Of(Buildings, HOUSE_USSR);
            sums.push_back(game.Step());
        }
        return sums;
    };
    std::vector<uint32_t> first = play();
    std::vector<uint32_t> second = play();
    EXPECT_EQ(first, second);
}

}  // namespace
