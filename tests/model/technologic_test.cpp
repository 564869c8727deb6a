// The combat objects' logic pass on a map of cells: cloaking, self-healing,
// cell entry and discovery, the docking search and the radio answers.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "model/combatfixture.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"

namespace {

constexpr CELL Cell_At(int x, int y) { return CELL(y * 128 + x); }

// A refinery that takes every passenger asking: the docking search's
// candidate. Same record as every building, so it lives in the heap's slot.
class WelcomingBuilding : public BuildingClass {
public:
    WelcomingBuilding(int type, int house) : BuildingClass(type, house) {}
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override
    {
        if (message == RADIO_CAN_LOAD) return this == Refuser ? RADIO_NEGATIVE : RADIO_ROGER;
        return BuildingClass::Receive_Message(from, message, param);
    }
    // The one building that says no.
    static inline const BuildingClass* Refuser = nullptr;
};
static_assert(sizeof(WelcomingBuilding) == sizeof(BuildingClass));

class TechnoLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        Session.Type = GAME_NORMAL;
        CurrentScenario.SyncRandom.Seed = 1;
    }
    void TearDown() override
    {
        Unselect_All();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        EditorMode = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }

    UnitClass* Placed_Unit(int type, int house, CELL cell)
    {
        UnitClass* unit = new UnitClass(type, house);
        EXPECT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell), 0));
        return unit;
    }

    CombatWorld World;
};

// Runs the cloak's step once a frame until the state is reached; the frames
// it took, or -1 after the limit.
int Frames_Until(TechnoClass* object, uint8_t state, int limit = 200)
{
    for (int frame = 1; frame <= limit; ++frame) {
        ++Frame;
        object->Cloak_Logic();
        if (object->CloakState == state) return frame;
    }
    return -1;
}

}  // namespace

TEST_F(TechnoLogic, CloakingTakesThirtyEightStepsAndUncloakingStartsTheDelay)
{
    Rules.SubmergeDelay = FixedClass(1, 1);  // a minute: 900 frames
    UnitClass* unit = Placed_Unit(0, 2, Cell_At(30, 30));
    unit->CanCloak = 1;
    ASSERT_TRUE(unit->Can_Cloak_Now());
    unit->Cloak_Logic();
    EXPECT_EQ(unit->CloakState, CLOAKING);
    EXPECT_EQ(Frames_Until(unit, CLOAKED), 38);
    EXPECT_EQ(unit->CloakStage.Rate, 0);
    EXPECT_FALSE(unit->Can_Cloak_Now());

    unit->Force_Uncloak();
    EXPECT_EQ(unit->CloakState, UNCLOAKING);
    EXPECT_EQ(Frames_Until(unit, UNCLOAKED), 38);
    EXPECT_EQ(unit->CloakDelayTimer.Value(), 900u);
    EXPECT_FALSE(unit->Can_Cloak_Now());
    Frame += 899;
    EXPECT_FALSE(unit->Can_Cloak_Now());
    Frame += 1;
    EXPECT_TRUE(unit->Can_Cloak_Now());

    // Having fired lately keeps it in sight; so does a cloak it cannot do.
    unit->ArmTimer = 5;
    EXPECT_FALSE(unit->Can_Cloak_Now());
    unit->ArmTimer = 0;
    // So does an enemy within reach of its weapon.
    UnitTypeClass::Type_By_Index(0)->Primary = WeaponTypes.Active_Ptr(0);
    WeaponTypes.Active_Ptr(0)->Range = 4 * 256;
    UnitClass* near = Placed_Unit(1, 1, Cell_At(32, 30));
    unit->Assign_Target(As_Target(near));
    EXPECT_FALSE(unit->Can_Cloak_Now());
    near->Coord = Cell_Center_Coord(Cell_At(60, 30));
    EXPECT_TRUE(unit->Can_Cloak_Now());
    unit->Assign_Target(TARGET_NONE);
    unit->CanCloak = 0;
    EXPECT_FALSE(unit->Can_Cloak_Now());
    unit->Start_Cloak();
    EXPECT_EQ(unit->CloakState, UNCLOAKED);
}

TEST_F(TechnoLogic, CloakDrawModes)
{
    UnitClass* unit = new UnitClass(0, 2);
    struct Case {
        uint8_t state;
        int step;
        bool own, raw, invisible, editor;
        int mode;
    } cases[] = {
        {UNCLOAKED, 0, false, false, false, false, 0},
        {CLOAKED, 0, true, false, false, false, 3},  // the player sees his own shimmer
        {CLOAKED, 0, true, true, false, false, 5},
        {CLOAKED, 0, false, false, false, false, 5},
        {CLOAKED, 0, false, false, false, true, 0},  // the editor shows everything
        {CLOAKING, 0, false, false, false, false, 0},
        {CLOAKING, 1, false, false, false, false, 1},
        {CLOAKING, 10, false, false, false, false, 2},
        {CLOAKING, 20, false, false, false, false, 3},
        {CLOAKING, 30, false, false, false, false, 4},
        {CLOAKING, 30, true, false, false, false, 3},
        {CLOAKING, 37, false, false, false, false, 4},
        {CLOAKING, 38, false, false, false, false, 5},
        {CLOAKING, 38, true, false, false, false, 3},
        {CLOAKING, 38, true, true, false, false, 5},
        {UNCLOAKING, 0, false, false, false, false, 5},
        {UNCLOAKING, 37, false, false, false, false, 1},
        {UNCLOAKING, 38, false, false, false, false, 0},
        // Invisible types: hidden from others, not from their owner; the raw
        // answer is the cloak's own.
        {UNCLOAKED, 0, false, false, true, false, 5},
        {UNCLOAKED, 0, true, false, true, false, 0},
        {UNCLOAKED, 0, false, true, true, false, 0},
        {CLOAKED, 0, true, true, true, false, 5},
        {UNCLOAKED, 0, false, false, true, true, 0},
    };
    for (const Case& c : cases) {
        unit->CloakState = c.state;
        unit->CloakStage.Step = c.step;
        unit->IsOwnedByPlayer = c.own;
        UnitTypeClass::Type_By_Index(0)->IsInvisible = c.invisible;
        EditorMode = c.editor;
        EXPECT_EQ(unit->Cloak_Draw_Mode(c.raw), c.mode)
            << int(c.state) << " step " << c.step << (c.own ? " own" : "") << (c.raw ? " raw" : "")
            << (c.invisible ? " invisible" : "") << (c.editor ? " editor" : "");
    }
    EditorMode = false;
    delete unit;
}

TEST_F(TechnoLogic, ABadlyDamagedObjectCloaksSeldomAndMayFlickerBack)
{
    UnitClass* unit = Placed_Unit(0, 2, Cell_At(30, 30));
    unit->CanCloak = 1;
    int started = 0, turned_back = 0, healthy_turned_back = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        CurrentScenario.SyncRandom.Seed = seed;
        unit->Strength = 20;  // at or below "ConditionRed"
        unit->CloakState = UNCLOAKED;
        unit->CloakStage = StageCounter();
        unit->Cloak_Logic();
        started += unit->CloakState == CLOAKING;

        // Half way: the cloak shows mode 2 after this step.
        unit->CloakState = CLOAKING;
        unit->CloakStage.Step = 12;
        unit->CloakStage.Rate = 1;
        unit->CloakStage.Timer = 0;
        unit->Cloak_Logic();
        turned_back += unit->CloakState == UNCLOAKING;

        unit->Strength = 100;
        unit->CloakState = CLOAKING;
        unit->CloakStage.Step = 12;
        unit->CloakStage.Timer = 0;
        unit->Cloak_Logic();
        healthy_turned_back += unit->CloakState == UNCLOAKING;
    }
    // About 4 in 100 and 25 in 100.
    EXPECT_GT(started, 0);
    EXPECT_LT(started, 30);
    EXPECT_GT(turned_back, 25);
    EXPECT_LT(turned_back, 80);
    EXPECT_EQ(healthy_turned_back, 0);
}

TEST_F(TechnoLogic, AFlagCarrierCannotStayCloaked)
{
    UnitClass* unit = Placed_Unit(0, 1, Cell_At(30, 30));
    unit->CanCloak = 1;
    unit->FlagOwner = 3;
    unit->Start_Cloak();
    EXPECT_EQ(Frames_Until(unit, UNCLOAKING, 60), 38);
}

TEST_F(TechnoLogic, TheCloakRunsTheSameWhoeverThePlayerIs)
{
    // An invisible cloaker: its owner sees it always, others never; the
    // cloak itself must not care which of them looks.
    UnitTypeClass::Type_By_Index(0)->IsInvisible = 1;
    std::vector<int> runs[2];
    uint32_t seeds[2] = {};
    for (int run = 0; run < 2; ++run) {
        PlayerPtr = run == 0 ? World.Player : World.Enemy;
        CurrentScenario.SyncRandom.Seed = 7;
        UnitClass* unit = Placed_Unit(0, 2, Cell_At(30 + 5 * run, 30));
        unit->IsOwnedByPlayer = unit->House == PlayerPtr;
        unit->CanCloak = 1;
        unit->Strength = 10;  // draws a random number on most frames
        for (int frame = 0; frame < 300; ++frame) {
            ++Frame;
            unit->Cloak_Logic();
            if (unit->CloakState == CLOAKED) unit->Force_Uncloak();
            runs[run].push_back(unit->CloakState);
        }
        seeds[run] = CurrentScenario.SyncRandom.Seed;
    }
    PlayerPtr = World.Player;
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(seeds[0], seeds[1]);
}

TEST_F(TechnoLogic, SelfHealing)
{
    UnitTypeClass::Type_By_Index(0)->IsSelfHealing = 1;
    struct Case {
        uint16_t rate_raw;  // minutes in 256ths
        int strength, passes, healed;
    } cases[] = {
        {0, 40, 3, 43},   // a rate of 0 heals every pass
        {1, 40, 8, 42},   // every 4 frames
        {0, 60, 5, 60},   // above "ConditionYellow": never
        {0, 49, 5, 51},   // up to the yellow ratio and one past it
    };
    for (const Case& c : cases) {
        Rules.RepairRate = FixedClass::From_Raw(c.rate_raw);
        UnitClass* unit = new UnitClass(0, 1);
        unit->Strength = int16_t(c.strength);
        Frame = 1000;
        for (int pass = 0; pass < c.passes; ++pass, ++Frame) unit->Per_Tick_Logic();
        EXPECT_EQ(unit->Strength, c.healed) << "rate " << c.rate_raw << " from " << c.strength;
        delete unit;
    }
}

TEST_F(TechnoLogic, AComputerHouseDropsItsFriendsAsTargets)
{
    UnitClass* computer = Placed_Unit(0, 2, Cell_At(30, 30));
    UnitClass* friend_unit = Placed_Unit(0, 2, Cell_At(32, 30));
    UnitClass* player = Placed_Unit(0, 1, Cell_At(34, 30));
    UnitClass* own = Placed_Unit(0, 1, Cell_At(36, 30));
    computer->Assign_Target(As_Target(friend_unit));
    player->Assign_Target(As_Target(own));
    // Asleep, so that no mission sends the vehicles back to idle.
    computer->Mission = player->Mission = MISSION_SLEEP;
    computer->MissionQueue = player->MissionQueue = MISSION_NONE;
    computer->TechnoClass::Per_Tick_Logic();
    player->TechnoClass::Per_Tick_Logic();
    EXPECT_EQ(computer->Target, TARGET_NONE);
    EXPECT_EQ(player->Target, As_Target(own));  // the player may mean it

    player->IsRecoiling = 1;
    player->TechnoClass::Per_Tick_Logic();
    EXPECT_FALSE(player->IsRecoiling);
}

TEST_F(TechnoLogic, EnteringThePlayfieldAndBeingDiscovered)
{
    // Coming in from the edge: outside the playfield at first.
    ScenarioInitDepth = 1;
    UnitClass* unit = Placed_Unit(0, 2, Cell_At(0, 40));
    ScenarioInitDepth = 0;
    EXPECT_FALSE(unit->HasEnteredMap);
    unit->Cell_Entry_Process(2);
    EXPECT_FALSE(unit->HasEnteredMap);

    // Arriving in a cell of the playfield that the player has mapped.
    Map[Cell_At(1, 40)].IsRevealed = 1;
    unit->Coord = Cell_Center_Coord(Cell_At(1, 40));
    unit->Cell_Entry_Process(1);
    EXPECT_FALSE(unit->HasEnteredMap);  // only the arrival counts
    unit->Cell_Entry_Process(2);
    EXPECT_TRUE(unit->HasEnteredMap);
    EXPECT_TRUE(unit->IsDiscoveredByPlayer);
    EXPECT_TRUE(World.Enemy->IsDiscovered);
    EXPECT_FALSE(unit->Revealed_To(World.Player));  // once only

    // Out of sight again: a computer house's object is forgotten.
    unit->Hidden_From_View();
    EXPECT_FALSE(unit->IsDiscoveredByPlayer);
}

TEST_F(TechnoLogic, DiscoveryOfTheOwnObjectsAndByComputers)
{
    // Put down blind (its own house sees it at once), then seeing again.
    UnitTypeClass::Type_By_Index(0)->Sight = 0;
    UnitClass* own = Placed_Unit(0, 1, Cell_At(40, 40));
    EXPECT_TRUE(own->IsDiscoveredByPlayer);
    EXPECT_TRUE(own->Is_Discovered_By(World.Player));
    own->IsDiscoveredByPlayer = 0;
    own->DiscoveredBy = 0;
    UnitTypeClass::Type_By_Index(0)->Sight = 2;
    ASSERT_FALSE(Map[Cell_At(42, 40)].IsRevealed);
    own->Mission = MISSION_AMBUSH;
    EXPECT_TRUE(own->Revealed_To(World.Player));
    EXPECT_TRUE(own->IsDiscoveredByPlayer);
    EXPECT_TRUE(Map[Cell_At(42, 40)].IsRevealed);  // it looked around
    EXPECT_FALSE(World.Player->IsDiscovered);
    EXPECT_EQ(own->MissionQueue, MISSION_NONE);  // the player's house is human

    // A computer house springs the ambush.
    EXPECT_TRUE(own->Revealed_To(World.Enemy));
    EXPECT_TRUE(own->Is_Discovered_By(World.Enemy));
    EXPECT_EQ(own->MissionQueue, MISSION_HUNT);
    EXPECT_FALSE(own->Revealed_To(World.Enemy));

    // The player's own stay discovered out of sight.
    own->Hidden_From_View();
    EXPECT_TRUE(own->IsDiscoveredByPlayer);
}

TEST_F(TechnoLogic, InANetworkGameDiscoveryByTheLocalPlayerChangesNothingShared)
{
    Session.Type = GAME_IPX;
    UnitClass* enemy = Placed_Unit(0, 2, Cell_At(40, 40));
    EXPECT_TRUE(enemy->Revealed_To(World.Player));
    EXPECT_TRUE(enemy->IsDiscoveredByPlayer);
    EXPECT_FALSE(World.Enemy->IsDiscovered);
    Session.Type = GAME_SKIRMISH;
    UnitClass* other = Placed_Unit(0, 2, Cell_At(44, 40));
    EXPECT_TRUE(other->Revealed_To(World.Player));
    EXPECT_TRUE(World.Enemy->IsDiscovered);
}

TEST_F(TechnoLogic, InANetworkGameEachHouseDiscoversAloneWhoeverThePlayerIs)
{
    // Each machine of a network game has another player; the map's sight
    // is each machine's own. What the logic keeps of discovery, and what
    // follows from it, must come out alike on all of them.
    Session.Type = GAME_IPX;
    HouseClass* third = new HouseClass(3);
    struct Run {
        uint32_t Discovered = 0;
        int Mission = 0;
        std::vector<bool> Answers;
    } runs[3];
    HouseClass* locals[3] = {World.Player, World.Enemy, third};
    for (int run = 0; run < 3; ++run) {
        PlayerPtr = locals[run];
        UnitClass* ambusher = Placed_Unit(0, 1, Cell_At(30 + 5 * run, 30));
        ambusher->Mission = MISSION_AMBUSH;
        // This machine's map comes upon it: only what it draws changes.
        ambusher->Seen_On_Map(PlayerPtr);
        EXPECT_TRUE(ambusher->IsDiscoveredByPlayer);
        // The logic reveals it to each house in turn, twice.
        for (HouseClass* house : {third, World.Enemy, World.Player, World.Enemy}) {
            runs[run].Answers.push_back(ambusher->Revealed_To(house));
        }
        runs[run].Discovered = ambusher->DiscoveredBy;
        runs[run].Mission = ambusher->MissionQueue;
    }
    PlayerPtr = World.Player;
    Session.Type = GAME_NORMAL;
    const std::vector<bool> answers = {true, true, false, false};  // the owner knew its own at once
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(runs[run].Answers, answers);
        EXPECT_EQ(runs[run].Discovered, 1u << 1 | 1u << 2 | 1u << 3);
        EXPECT_EQ(runs[run].Mission, MISSION_HUNT);  // a computer house saw it
    }
}

TEST_F(TechnoLogic, SelectingNeedsDiscoveryOrControl)
{
    UnitTypeClass::Type_By_Index(0)->IsSelectable = 1;
    UnitClass* enemy = Placed_Unit(0, 2, Cell_At(40, 40));
    EXPECT_FALSE(enemy->Select());
    EditorMode = true;
    EXPECT_TRUE(enemy->Select());
    EditorMode = false;
    Unselect_All();
    enemy->IsDiscoveredByPlayer = 1;
    EXPECT_TRUE(enemy->Select());
    Unselect_All();
    UnitClass* own = Placed_Unit(0, 1, Cell_At(42, 40));
    EXPECT_TRUE(own->Select());  // the player's own, seen or not
}

TEST_F(TechnoLogic, TheDockingSearchPrefersThePrimaryThenTheNearest)
{
    constexpr int REFINERY = 12;
    World.Player->BuildingCount[REFINERY] = 3;
    UnitClass* unit = Placed_Unit(0, 1, Cell_At(20, 20));
    WelcomingBuilding* near = new WelcomingBuilding(REFINERY, 1);
    WelcomingBuilding* far = new WelcomingBuilding(REFINERY, 1);
    WelcomingBuilding* nearer = new WelcomingBuilding(REFINERY, 1);
    // Standing finished, as a scenario puts them (the player has not seen
    // those cells).
    ++ScenarioInitDepth;
    ASSERT_TRUE(near->Unlimbo(Cell_Center_Coord(Cell_At(24, 20)), 0));
    ASSERT_TRUE(far->Unlimbo(Cell_Center_Coord(Cell_At(60, 20)), 0));
    ASSERT_TRUE(nearer->Unlimbo(Cell_Center_Coord(Cell_At(21, 20)), 0));  // clear of the other footprint
    --ScenarioInitDepth;

    EXPECT_EQ(unit->Find_Docking_Building(REFINERY), nearer);
    // A later primary wins over a nearer choice; a later nearer one wins
    // over a primary.
    far->IsPrimary = 1;
    EXPECT_EQ(unit->Find_Docking_Building(REFINERY), nearer);
    WelcomingBuilding::Refuser = nearer;
    EXPECT_EQ(unit->Find_Docking_Building(REFINERY), far);

    // Only the same zone for a ground unit; an aircraft flies anywhere.
    for (int x = 50; x < 70; ++x) {
        for (int y = 10; y < 30; ++y) Map[Cell_At(x, y)].ZoneNumber = 7;
    }
    EXPECT_EQ(unit->Find_Docking_Building(REFINERY), near);
    AircraftClass* plane = new AircraftClass(0, 1);
    // Put down as a pad puts its own: the player's aircraft keep out of
    // cells he has not seen.
    ++ScenarioInitDepth;
    ASSERT_TRUE(plane->Unlimbo(Cell_Center_Coord(Cell_At(20, 22)), 0));
    --ScenarioInitDepth;
    EXPECT_EQ(plane->Find_Docking_Building(REFINERY), far);

    // Another house's, or none of the type counted: nothing.
    EXPECT_EQ(unit->Find_Docking_Building(REFINERY + 1), nullptr);
    World.Player->BuildingCount[REFINERY] = 0;
    EXPECT_EQ(unit->Find_Docking_Building(REFINERY), nullptr);
    World.Enemy->BuildingCount[REFINERY] = 1;
    UnitClass* enemy = Placed_Unit(0, 2, Cell_At(20, 24));
    EXPECT_EQ(enemy->Find_Docking_Building(REFINERY), nullptr);
    World.Enemy->Allies |= 1u << 1;
    EXPECT_EQ(enemy->Find_Docking_Building(REFINERY, true), near);
    WelcomingBuilding::Refuser = nullptr;
}

TEST_F(TechnoLogic, TetherMessages)
{
    UnitClass* a = Placed_Unit(0, 1, Cell_At(20, 20));
    UnitClass* b = Placed_Unit(1, 1, Cell_At(22, 20));
    int32_t param = 0;
    // The first sets the tether on both sides; a second is an ordinary
    // message.
    EXPECT_EQ(a->Receive_Message(b, RADIO_TETHER, param), RADIO_ROGER);
    EXPECT_TRUE(a->IsTethered);
    EXPECT_TRUE(b->IsTethered);
    EXPECT_EQ(a->Receive_Message(b, RADIO_TETHER, param), a->RadioClass::Receive_Message(b, RADIO_TETHER, param));

    // "I'm clear.": the tether breaks on both sides.
    ASSERT_EQ(a->Transmit_Message(RADIO_HELLO, b), RADIO_ROGER);
    EXPECT_EQ(a->Receive_Message(b, RADIO_UNLOADED, param), RADIO_ROGER);
    EXPECT_FALSE(a->IsTethered);
    EXPECT_FALSE(b->IsTethered);
    EXPECT_EQ(a->Contact_With_Whom(), nullptr);

    // The manoeuvre messages tether; "Over and out." breaks it.
    EXPECT_EQ(a->Receive_Message(b, RADIO_HOLD_STILL, param), RADIO_ROGER);
    EXPECT_TRUE(a->IsTethered && b->IsTethered);
    EXPECT_EQ(a->Receive_Message(b, RADIO_OVER_OUT, param), RADIO_ROGER);
    EXPECT_FALSE(a->IsTethered || b->IsTethered);
    EXPECT_EQ(a->Receive_Message(b, RADIO_UNTETHER, param), a->RadioClass::Receive_Message(b, RADIO_UNTETHER, param));
}

TEST_F(TechnoLogic, RepairAndReloadSteps)
{
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    type->Cost = 400;
    UnitClass* unit = Placed_Unit(0, 1, Cell_At(20, 20));
    UnitClass* depot = Placed_Unit(1, 1, Cell_At(22, 20));
    int price = type->Repair_Price() < 1 ? 1 : type->Repair_Price();
    int amount = type->Repair_Amount() < 1 ? 1 : type->Repair_Amount();
    int32_t param = 0;

    World.Player->Credits = 10 * price;
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_REPAIR, param), RADIO_NEGATIVE);  // whole already
    EXPECT_EQ(World.Player->Available_Money(), 10 * price);

    unit->Strength = int16_t(100 - amount - 1);
    World.Player->Credits = price - 1;
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_REPAIR, param), RADIO_CANT);
    EXPECT_EQ(unit->Strength, 100 - amount - 1);
    EXPECT_EQ(World.Player->Available_Money(), price - 1);

    World.Player->Credits = 10 * price;
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_REPAIR, param), RADIO_ROGER);
    EXPECT_EQ(unit->Strength, 100 - 1);
    // The last step stops at full strength.
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_REPAIR, param), RADIO_ALL_DONE);
    EXPECT_EQ(unit->Strength, 100);
    EXPECT_EQ(World.Player->Available_Money(), 8 * price);

    // Reloading up to the most the type carries.
    type->MaxAmmo = 2;
    unit->Ammo = 1;
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_RELOAD, param), RADIO_ROGER);
    EXPECT_EQ(unit->Ammo, 2);
    EXPECT_EQ(unit->Receive_Message(depot, RADIO_RELOAD, param), RADIO_NEGATIVE);

    // The mine layer takes its mines at once.
    UnitClass* layer = Placed_Unit(5, 1, Cell_At(24, 20));
    UnitTypeClass::Type_By_Index(5)->MaxAmmo = 5;
    layer->Ammo = 0;
    layer->Strength = 50;
    EXPECT_EQ(layer->Receive_Message(depot, RADIO_REPAIR, param), RADIO_NEGATIVE);
    EXPECT_EQ(layer->Ammo, 5);
    EXPECT_EQ(layer->Strength, 50);
}

TEST_F(TechnoLogic, AttackRequestsNeedAWeapon)
{
    UnitClass* unarmed = Placed_Unit(0, 1, Cell_At(20, 20));
    UnitClass* caller = Placed_Unit(1, 1, Cell_At(22, 20));
    UnitClass* enemy = Placed_Unit(2, 2, Cell_At(40, 20));
    int32_t param = int32_t(As_Target(enemy));
    UnitTypeClass::Type_By_Index(0)->Primary = nullptr;
    EXPECT_EQ(unarmed->Receive_Message(caller, RADIO_ATTACK_THIS, param),
              unarmed->RadioClass::Receive_Message(caller, RADIO_ATTACK_THIS, param));
    EXPECT_EQ(unarmed->Target, TARGET_NONE);

    ASSERT_GT(WeaponTypes.Count(), 0);
    UnitTypeClass::Type_By_Index(0)->Primary = WeaponTypes.Active_Ptr(0);
    EXPECT_EQ(unarmed->Receive_Message(caller, RADIO_ATTACK_THIS, param), RADIO_ROGER);
    EXPECT_EQ(unarmed->Target, As_Target(enemy));
    EXPECT_EQ(unarmed->MissionQueue, MISSION_ATTACK);
}
