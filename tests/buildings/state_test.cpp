// Buildings' placement questions, animation loops and queued states, the
// frames they draw by state, damage and turret, and their coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "model/combatfixture.h"
#include "model/facing.h"
#include "model/logic.h"
#include "model/target.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "ui/options.h"

namespace {

constexpr int PDOX = 3, HBOX = 5, GUN = 8, FACT = 11, PROC = 12, SILO = 13, SAM = 15, AFLD = 16, POWR = 17,
              IRON = 1, TSLA = 31, WEAP = 2, HPAD = 14, FIX = 24, ATEK = 0;

CELL Cell_At(int x, int y) { return CELL(x + 128 * y); }

class BuildingState : public ::testing::Test {
protected:
    void SetUp() override
    {
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        CurrentScenario.SyncRandom.Seed = 1;
        BuildingTypeClass::Apply_Anim_Table();
        for (LandRowClass& row : LandTable) row.Buildable = 1;
        for (int n = 0; n < BUILDING_COUNT; ++n) BuildingTypeClass::Type_By_Index(n)->MaxStrength = 400;
    }
    void TearDown() override
    {
        Unselect_All();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        ScenarioInitDepth = 0;
        Map.Free_Cells();
    }

    // A building of the player's house, not on the map, its corner at a cell.
    BuildingClass* Made(int type, CELL cell = Cell_At(20, 20), int house = 1)
    {
        BuildingClass* building = new BuildingClass(type, house);
        EXPECT_NE(building, nullptr);
        building->Coord = XY_Coord(uint16_t((cell & 127) * 256), uint16_t((cell >> 7) * 256));
        return building;
    }

    // Lets the game frames pass and steps the animation once a frame.
    void Run(BuildingClass* building, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ++Frame;
            building->Advance_Animation();
        }
    }

    // The frames until the stage next changes, and the stage then.
    int Next_Stage(BuildingClass* building, int limit = 50)
    {
        int before = building->FiringStage.Step;
        for (int i = 0; i < limit; ++i) {
            ++Frame;
            building->Advance_Animation();
            if (building->FiringStage.Step != before) return building->FiringStage.Step;
        }
        return -1;
    }

    CombatWorld World;
};

TEST_F(BuildingState, PlacementRefusesTheEdgeAndOccupiedCells)
{
    const BuildingTypeClass& fact = *BuildingTypeClass::Type_By_Index(FACT);
    EXPECT_FALSE(fact.Can_Place_At(-1));
    EXPECT_TRUE(fact.Can_Place_At(Cell_At(30, 30)));
    // The footprint leaves the playfield, or would wrap onto the next row.
    EXPECT_FALSE(fact.Can_Place_At(Cell_At(125, 30)));
    EXPECT_FALSE(fact.Can_Place_At(Cell_At(126, 30)));
    EXPECT_FALSE(fact.Can_Place_At(Cell_At(30, 125)));
    EXPECT_FALSE(BuildingTypeClass::Type_By_Index(SILO)->Can_Place_At(Cell_At(127, 30)));
    // A vehicle on a cell of the footprint refuses it; one beside does not.
    UnitClass* parked = new UnitClass(0, 1);
    ASSERT_TRUE(parked->Unlimbo(Cell_Center_Coord(Cell_At(32, 32)), 0));
    EXPECT_FALSE(fact.Can_Place_At(Cell_At(30, 30)));
    EXPECT_TRUE(fact.Can_Place_At(Cell_At(33, 30)));
    // With its bib the footprint reaches a row further down.
    BuildingTypeClass::Type_By_Index(FACT)->HasBib = true;
    EXPECT_FALSE(fact.Can_Place_At(Cell_At(30, 29)));
    EXPECT_TRUE(fact.Can_Place_At(Cell_At(30, 20)));

    // Clearing: nothing looked at for cell 0; an ally is told to move, an
    // enemy is left, and either counts.
    EXPECT_FALSE(fact.Clear_Footprint(0, World.Player));
    EXPECT_FALSE(fact.Clear_Footprint(Cell_At(50, 50), World.Player));
    EXPECT_TRUE(fact.Clear_Footprint(Cell_At(31, 30), World.Player));
    UnitClass* enemy = new UnitClass(0, 2);
    ASSERT_TRUE(enemy->Unlimbo(Cell_Center_Coord(Cell_At(61, 61)), 0));
    EXPECT_TRUE(fact.Clear_Footprint(Cell_At(60, 60), World.Player));
    EXPECT_EQ(enemy->Coord, Cell_Center_Coord(Cell_At(61, 61)));
}

TEST_F(BuildingState, ALoopStepsRunsThroughAndStartsOver)
{
    BuildingClass* pdox = Made(PDOX);
    EXPECT_EQ(pdox->AnimState, BANIM_NONE);
    // The first state takes effect at once, its delay by the game speed.
    pdox->Set_Anim_State(BANIM_WORKING);
    EXPECT_EQ(pdox->AnimState, BANIM_WORKING);
    EXPECT_EQ(pdox->QueuedAnimState, BANIM_NONE);
    const int rate = PlayerOptions.Normalize_Delay(3);
    ASSERT_GT(rate, 0);
    EXPECT_EQ(pdox->FiringStage.Rate, rate);
    EXPECT_EQ(pdox->FiringStage.Step, 4);
    std::vector<int> seen = {4};
    pdox->IsCycleComplete = false;
    for (int stage = 5; stage <= 19; ++stage) {
        EXPECT_EQ(Next_Stage(pdox), stage);
        seen.push_back(stage);
        EXPECT_EQ(bool(pdox->IsCycleComplete), stage == 19) << stage;
    }
    // The step past the last frame starts the loop again in the same tick:
    // 20 is never there to draw.
    pdox->IsCycleComplete = false;
    EXPECT_EQ(Next_Stage(pdox), 4);
    EXPECT_FALSE(pdox->IsCycleComplete);
    delete pdox;
}

TEST_F(BuildingState, StillLoopsReportDoneAndSingleFramesNever)
{
    // A record that does not advance is done on every tick.
    BuildingClass* weap = Made(WEAP);
    weap->Set_Anim_State(BANIM_NORMAL);
    Run(weap, 1);
    EXPECT_TRUE(weap->IsCycleComplete);
    weap->IsCycleComplete = false;
    Run(weap, 5);
    EXPECT_TRUE(weap->IsCycleComplete);
    EXPECT_EQ(weap->FiringStage.Step, 0);
    // Nothing entered yet: done as well.
    BuildingClass* none = Made(ATEK);
    Run(none, 1);
    EXPECT_TRUE(none->IsCycleComplete);
    // One frame with a delay: each step passes it and the restart puts it
    // back, so it never reports the end.
    BuildingTypeClass::Type_By_Index(ATEK)->Init_Anim(BANIM_WORKING, 0, 1, 2);
    none->Set_Anim_State(BANIM_WORKING);
    ScenarioInitDepth = 1;
    none->Set_Anim_State(BANIM_WORKING);
    ScenarioInitDepth = 0;
    none->IsCycleComplete = false;
    Run(none, 30);
    EXPECT_FALSE(none->IsCycleComplete);
    EXPECT_EQ(none->FiringStage.Step, 0);
    // A refinery unloading shows frame 0 and is done at once.
    BuildingClass* proc = Made(PROC);
    ScenarioInitDepth = 1;
    proc->Set_Anim_State(BANIM_UNLOADING);
    ScenarioInitDepth = 0;
    Run(proc, 1);
    EXPECT_TRUE(proc->IsCycleComplete);
    EXPECT_EQ(proc->Body_Frame(), 0);
    delete weap;
    delete none;
    delete proc;
}

TEST_F(BuildingState, LaterStatesWaitForTheQueuedEntry)
{
    BuildingClass* fact = Made(FACT);
    fact->Set_Anim_State(BANIM_NORMAL);
    fact->Set_Anim_State(BANIM_WORKING);
    EXPECT_EQ(fact->AnimState, BANIM_NORMAL);
    EXPECT_EQ(fact->QueuedAnimState, BANIM_WORKING);
    fact->Enter_Queued_Anim_State();
    EXPECT_EQ(fact->AnimState, BANIM_WORKING);
    EXPECT_EQ(fact->QueuedAnimState, BANIM_NONE);
    EXPECT_EQ(fact->FiringStage.Rate, 3);  // the working loop keeps its own delay here
    Run(fact, 20);
    const int stage = fact->FiringStage.Step;
    ASSERT_GT(stage, 0);
    // The same state again leaves the frames where they are.
    fact->Set_Anim_State(BANIM_WORKING);
    fact->Enter_Queued_Anim_State();
    EXPECT_EQ(fact->FiringStage.Step, stage);
    // A build-up takes effect at once, and so does anything while a
    // scenario is set up.
    fact->Set_Anim_State(BANIM_BUILDUP);
    EXPECT_EQ(fact->AnimState, BANIM_BUILDUP);
    ScenarioInitDepth = 1;
    fact->Set_Anim_State(BANIM_NORMAL);
    EXPECT_EQ(fact->AnimState, BANIM_NORMAL);
    delete fact;
}

TEST_F(BuildingState, NewBuildingsBuildUpUnlessTheScenarioPlacesThem)
{
    BuildingClass* built = Made(POWR);
    built->Enter_Idle_Mode(true);
    EXPECT_EQ(built->AnimState, BANIM_BUILDUP);
    EXPECT_EQ(built->MissionQueue, MISSION_CONSTRUCTION);
    BuildingClass* read = Made(POWR);
    ScenarioInitDepth = 1;
    read->Enter_Idle_Mode(true);
    ScenarioInitDepth = 0;
    EXPECT_EQ(read->AnimState, BANIM_NORMAL);
    EXPECT_EQ(read->MissionQueue, MISSION_GUARD);
    BuildingClass* edited = Made(POWR);
    EditorMode = true;
    edited->Enter_Idle_Mode(true);
    EditorMode = false;
    EXPECT_EQ(edited->AnimState, BANIM_NORMAL);
    BuildingClass* idle = Made(POWR);
    idle->Enter_Idle_Mode(false);
    EXPECT_EQ(idle->MissionQueue, MISSION_GUARD);
    for (BuildingClass* b : {built, read, edited, idle}) delete b;
}

TEST_F(BuildingState, TurretsRunTheirOwnStagesBetweenBuildUpAndSale)
{
    BuildingClass* gun = Made(GUN);
    gun->Set_Anim_State(BANIM_NORMAL);
    gun->Set_Mission(MISSION_GUARD);
    Run(gun, 10);
    EXPECT_FALSE(gun->IsCycleComplete);
    gun->Set_Mission(MISSION_CONSTRUCTION);
    Run(gun, 1);
    EXPECT_TRUE(gun->IsCycleComplete);
    delete gun;
}

TEST_F(BuildingState, FramesByStateDamageAndTurret)
{
    auto damage = [](BuildingClass* b) { b->Strength = 200; };  // half of 400: "ConditionYellow"

    // Sold, the build-up runs from its last frame back.
    BuildingClass* powr = Made(POWR);
    BuildingTypeClass::Type_By_Index(POWR)->Init_Anim(BANIM_BUILDUP, 0, 14, 3);
    powr->Set_Anim_State(BANIM_BUILDUP);
    damage(powr);
    EXPECT_EQ(powr->Body_Frame(), 0);
    powr->Set_Mission(MISSION_DECONSTRUCTION);
    EXPECT_EQ(powr->Body_Frame(), 13);
    powr->FiringStage.Step = 3;
    EXPECT_EQ(powr->Body_Frame(), 10);
    EXPECT_EQ(powr->Image_Data(), BuildingTypeClass::Type_By_Index(POWR)->BuildupData);
    // Standing, a damaged power plant shows its loop after the last frame.
    powr->Set_Mission(MISSION_GUARD);
    powr->Set_Anim_State(BANIM_NORMAL);
    powr->Enter_Queued_Anim_State();
    EXPECT_EQ(powr->Body_Frame(), 0 + BuildingTypeClass::Type_By_Index(POWR)->Loop_End());

    // A damaged gun facing north; recoiling; the "SAM" site's own offset.
    BuildingClass* gun = Made(GUN);
    gun->Set_Anim_State(BANIM_NORMAL);
    gun->PrimaryFacing.Set_Current(0);
    EXPECT_EQ(gun->Body_Frame(), 0);
    gun->PrimaryFacing.Set_Current(64);  // east: direction 8, frame 24
    EXPECT_EQ(gun->Body_Frame(), (32 - Facing32[64]) % 32);
    gun->PrimaryFacing.Set_Current(0);
    damage(gun);
    EXPECT_EQ(gun->Body_Frame(), 64);
    gun->IsRecoiling = 1;
    EXPECT_EQ(gun->Body_Frame(), 96);
    BuildingClass* sam = Made(SAM);
    sam->Set_Anim_State(BANIM_NORMAL);
    sam->PrimaryFacing.Set_Current(128);
    damage(sam);
    EXPECT_EQ(sam->Body_Frame(), 16 + 35);
    sam->MissionStatus = 3;
    sam->FiringStage.Step = 33;
    EXPECT_EQ(sam->Body_Frame(), 33 + 35);

    // The silo by its house's ore.
    BuildingClass* silo = Made(SILO);
    silo->Set_Anim_State(BANIM_NORMAL);
    World.Player->StorageCapacity = 1000;
    for (auto [ore, fill] : {std::pair{0, 0}, {600, 3}, {799, 3}, {800, 4}, {1000, 4}}) {
        World.Player->StoredOre = ore;
        EXPECT_EQ(silo->Body_Frame(), fill) << ore;
    }
    damage(silo);
    EXPECT_EQ(silo->Body_Frame(), 4 + 5);
    World.Player->StorageCapacity = 0;
    EXPECT_EQ(silo->Body_Frame(), 5);

    // Another house's pillbox is a frame on; the player's own is not.
    BuildingClass* own = Made(HBOX);
    BuildingClass* theirs = Made(HBOX, Cell_At(30, 30), 2);
    own->Set_Anim_State(BANIM_NORMAL);
    theirs->Set_Anim_State(BANIM_NORMAL);
    EXPECT_EQ(own->Body_Frame(), 0);
    EXPECT_EQ(theirs->Body_Frame(), 1);

    // The tesla coil: charging, charged, idle; damaged past its loop.
    BuildingClass* tesla = Made(TSLA);
    tesla->Set_Anim_State(BANIM_NORMAL);
    tesla->FiringStage.Step = 7;
    EXPECT_EQ(tesla->Body_Frame(), 0);
    tesla->IsCharging = 1;
    EXPECT_EQ(tesla->Body_Frame(), 7);
    tesla->IsCharged = 1;
    EXPECT_EQ(tesla->Body_Frame(), 3);
    damage(tesla);
    EXPECT_EQ(tesla->Body_Frame(), 3 + 10);

    // The weapons factory: its damage alone.
    BuildingClass* weap = Made(WEAP);
    weap->Set_Anim_State(BANIM_NORMAL);
    weap->FiringStage.Step = 5;
    EXPECT_EQ(weap->Body_Frame(), 0);
    damage(weap);
    EXPECT_EQ(weap->Body_Frame(), 1);

    for (BuildingClass* b : {powr, gun, sam, silo, own, theirs, tesla, weap}) delete b;
}

TEST_F(BuildingState, CoordinatesFromTheCorner)
{
    BuildingClass* powr = Made(POWR, Cell_At(10, 10));
    EXPECT_EQ(powr->Center_Coord(), XY_Coord(10 * 256 + 255, 10 * 256 + 255));
    EXPECT_EQ(powr->Target_Coord(), XY_Coord(10 * 256 + 128, 11 * 256 + 128));
    EXPECT_EQ(powr->Sort_Coord(), XY_Coord(10 * 256 + 255, 10 * 256 + 255 + 2 * 256 / 3));
    BuildingClass* fact = Made(FACT, Cell_At(10, 10));
    EXPECT_EQ(fact->Center_Coord(), XY_Coord(11 * 256 + 128, 11 * 256 + 128));
    EXPECT_EQ(fact->Target_Coord(), fact->Center_Coord());
    BuildingClass* iron = Made(IRON, Cell_At(10, 10));
    // Aimed at the middle of the cell below its centre's.
    EXPECT_EQ(Cell_Of_Coord(iron->Target_Coord()), Cell_At(10, 11));
    EXPECT_EQ(iron->Target_Coord() & 0x00FF00FFu, 0x00800080u);
    BuildingClass* afld = Made(AFLD, Cell_At(10, 10));
    EXPECT_EQ(afld->Docking_Coord(), XY_Coord(10 * 256 + 341, 10 * 256 + 299));
    BuildingClass* hpad = Made(HPAD, Cell_At(10, 10));
    EXPECT_EQ(hpad->Docking_Coord(), XY_Coord(10 * 256 + 256, 10 * 256 + 192));
    EXPECT_EQ(powr->Docking_Coord(), powr->Center_Coord());
    BuildingClass* weap = Made(WEAP, Cell_At(10, 10));
    EXPECT_EQ(weap->Exit_Coord(), XY_Coord(10 * 256 + 0x180, 10 * 256 + 0x100));
    EXPECT_EQ(fact->Exit_Coord(), fact->Center_Coord());
    BuildingClass* fix = Made(FIX, Cell_At(10, 10));
    EXPECT_EQ(fix->Sort_Coord(), fix->Coord);
    BuildingClass* proc = Made(PROC, Cell_At(10, 10));
    EXPECT_EQ(proc->Sort_Coord(), proc->Center_Coord());

    // Facings: a turret's own, else toward the target.
    BuildingClass* gun = Made(GUN, Cell_At(10, 10));
    gun->PrimaryFacing.Set_Current(100);
    EXPECT_EQ(gun->Turret_Facing(), 100);
    EXPECT_EQ(gun->Fire_Direction(), 100);
    BuildingClass* tesla = Made(TSLA, Cell_At(10, 10));
    tesla->PrimaryFacing.Set_Current(100);
    EXPECT_EQ(tesla->Turret_Facing(), 100);
    tesla->Target = Cell_As_Target(Cell_At(10, 1));  // due north
    EXPECT_EQ(tesla->Turret_Facing(), 0);
    EXPECT_EQ(tesla->Fire_Direction(), 0);

    // Pips: the house's ore fill of the type's pips.
    World.Player->StorageCapacity = 1000;
    World.Player->StoredOre = 500;
    BuildingTypeClass::Type_By_Index(PROC)->Storage = 2000;
    EXPECT_EQ(proc->Pip_Fill_Count(), (World.Player->Ore_Fraction() * 18));

    for (BuildingClass* b : {powr, fact, iron, afld, hpad, weap, fix, proc, gun, tesla}) delete b;
}

}  // namespace
