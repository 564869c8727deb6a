// Objects of several heaps saved as a saved game's body holds them and
// loaded into empty heaps: each returns to its slot with its references to
// objects, houses and triggers resolved, and a damaged body is refused with
// nothing left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bytepipes.h"
#include "editor/mapedit.h"
#include "buildings/building.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "model/combatfixture.h"
#include "model/heapsave.h"
#include "model/logic.h"
#include "model/saveload.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

std::vector<uint8_t> Save_Body()
{
    Code_Heap_Pointers();
    VectorPipe pipe;
    EXPECT_TRUE(Save_Heaps(pipe));
    std::string why;
    // The saved game's decode pass after writing: play goes on untouched.
    EXPECT_TRUE(Decode_Heap_Pointers(why)) << why;
    return pipe.Bytes;
}

int Live_Objects()
{
    return Houses.Count() + Triggers.Count() + Units.Count() + Infantry.Count() + Buildings.Count();
}

// Two houses, a trigger, a transport carrying two soldiers, a tank in radio
// contact with the transport aiming at a third soldier, that soldier
// carrying the trigger, and an enemy building aiming at the transport.
class SavedBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnitClass* gap = new UnitClass(0, 1);  // slot 0, freed again: the live ones start at 1
        Transport = new UnitClass(4, 1);
        Tank = new UnitClass(2, 2);
        delete gap;
        Rear = new InfantryClass(1, 1);
        Front = new InfantryClass(0, 1);
        Aimed = new InfantryClass(3, 2);
        Trigger = new TriggerClass;
        Transport->Cargo.Attach_Chain(Rear);
        Transport->Cargo.Attach_Chain(Front);
        Tank->Radio = Transport;
        Transport->Radio = Tank;
        Tank->Target = As_Target(Aimed);
        Aimed->Attach_Trigger(Trigger);
        Aimed->Strength = 17;
        Depot = new BuildingClass(5, 2);
        Depot->Target = As_Target(Transport);
    }

    CombatWorld World;
    UnitClass* Transport = nullptr;
    UnitClass* Tank = nullptr;
    InfantryClass* Rear = nullptr;
    InfantryClass* Front = nullptr;
    InfantryClass* Aimed = nullptr;
    TriggerClass* Trigger = nullptr;
    BuildingClass* Depot = nullptr;
};

TEST_F(SavedBody, ObjectsReturnToTheirSlotsWithTheirReferencesResolved)
{
    ASSERT_EQ(Transport->Cargo.How_Many(), 2);
    const int transport = Transport->ID, tank = Tank->ID, rear = Rear->ID, front = Front->ID, aimed = Aimed->ID;
    const int player = World.Player->ID, enemy = World.Enemy->ID;
    Tank->IdleTimer = 500;
    Tank->CloakStage.Step = 4;
    Tank->CloakStage.Rate = 2;
    std::vector<uint8_t> body = Save_Body();
    EXPECT_EQ(Tank->Radio, Transport);  // play goes on after the save
    Frame += 25;  // the game is loaded later

    Release_Saved_Heaps();
    ASSERT_EQ(Live_Objects(), 0);
    VectorStraw straw(body);
    std::string why;
    ASSERT_TRUE(Load_Heaps(straw, why)) << why;
    EXPECT_EQ(straw.Position, int(body.size()));

    UnitClass* transport_back = Units.Raw_Ptr(transport);
    UnitClass* tank_back = Units.Raw_Ptr(tank);
    InfantryClass* aimed_back = Infantry.Raw_Ptr(aimed);
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_EQ(Units.Active_Ptr(0), transport_back);  // in the order they were made
    EXPECT_EQ(Units.Active_Ptr(1), tank_back);
    EXPECT_EQ(tank_back->Radio, transport_back);
    EXPECT_EQ(transport_back->Radio, tank_back);
    EXPECT_EQ(transport_back->Cargo.How_Many(), 2);
    EXPECT_EQ(transport_back->Cargo.First_Object(), Infantry.Raw_Ptr(front));
    EXPECT_EQ(Infantry.Raw_Ptr(front)->Next, Infantry.Raw_Ptr(rear));
    EXPECT_EQ(Infantry.Raw_Ptr(rear)->Next, nullptr);
    EXPECT_TRUE(transport_back->Cargo.Is_Chain_Sound());
    EXPECT_EQ(tank_back->Target, As_Target(aimed_back));
    EXPECT_EQ(static_cast<TriggerClass*>(aimed_back->Trigger), Triggers.Raw_Ptr(Trigger->ID));
    EXPECT_EQ(Triggers.Raw_Ptr(Trigger->ID)->AttachCount, 1);
    EXPECT_EQ(static_cast<HouseClass*>(transport_back->House), Houses.Raw_Ptr(player));
    EXPECT_EQ(static_cast<HouseClass*>(tank_back->House), Houses.Raw_Ptr(enemy));
    EXPECT_EQ(aimed_back->Strength, 17);
    ASSERT_EQ(Buildings.Count(), 1);
    BuildingClass* depot_back = Buildings.Raw_Ptr(Depot->ID);
    EXPECT_EQ(depot_back->Target, As_Target(transport_back));
    EXPECT_EQ(static_cast<HouseClass*>(depot_back->House), Houses.Raw_Ptr(enemy));
    // Nothing is rebuilt afresh: the idle countdown and the cloak stages
    // come back as saved, so that the game goes on as it would have.
    // (The countdowns are packed records: their fields are read by value.)
    const int32_t idle_start = tank_back->IdleTimer.Started;
    const uint32_t idle_left = tank_back->IdleTimer.Value();
    const int cloak_step = tank_back->CloakStage.Step;
    const int cloak_rate = tank_back->CloakStage.Rate;
    EXPECT_EQ(idle_start, Frame - 25);
    EXPECT_EQ(idle_left, 475u);
    EXPECT_EQ(cloak_step, 4);
    EXPECT_EQ(cloak_rate, 2);
    EXPECT_TRUE(Houses.Raw_Ptr(player)->IsHuman);
    // The class chains are back: the virtual operations answer.
    EXPECT_EQ(aimed_back->What_Am_I(), RTTI_INFANTRY);
    EXPECT_STREQ(tank_back->Name(), Tank->Name());

    // Saving what was loaded, and loading that again, gives the same bytes.
    std::vector<uint8_t> again = Save_Body();
    Release_Saved_Heaps();
    VectorStraw again_straw(again);
    ASSERT_TRUE(Load_Heaps(again_straw, why)) << why;
    EXPECT_EQ(Save_Body(), again);
    // The next vehicle takes the lowest free slot, the one used once before.
    UnitClass* next = new UnitClass(0, 1);
    EXPECT_EQ(next->ID, 0);
}

// A loaded game names its things anew: what a loaded field names is
// forgotten when it leaves, though nothing was named since the load.
TEST_F(SavedBody, WhatALoadedFieldNamesIsForgottenWhenItLeaves)
{
    const int transport = Transport->ID, tank = Tank->ID, aimed = Aimed->ID, depot = Depot->ID;
    std::vector<uint8_t> body = Save_Body();
    Release_Saved_Heaps();
    Forget_Named();  // as in a program that has just started
    VectorStraw straw(body);
    std::string why;
    ASSERT_TRUE(Load_Heaps(straw, why)) << why;
    UnitClass* tank_back = Units.Raw_Ptr(tank);
    BuildingClass* depot_back = Buildings.Raw_Ptr(depot);
    ASSERT_EQ(tank_back->Target, As_Target(Infantry.Raw_Ptr(aimed)));
    Detach_From_All(As_Target(Infantry.Raw_Ptr(aimed)));
    EXPECT_EQ(tank_back->Target, TARGET_NONE);
    Detach_From_All(As_Target(Units.Raw_Ptr(transport)));
    EXPECT_EQ(tank_back->Radio, nullptr);
    EXPECT_EQ(depot_back->Target, TARGET_NONE);
}

// Every field of every record damaged in turn: the load is refused or
// survives, never crashes, and a refused load leaves every heap empty.
TEST_F(SavedBody, DamagedBodiesAreRefusedOrSurvivedNeverHalfLoaded)
{
    std::vector<uint8_t> body = Save_Body();
    int refused = 0;
    for (size_t at = 0; at < body.size(); ++at) {
        for (uint8_t value : {uint8_t(0xFF), uint8_t(0x7F)}) {
            std::vector<uint8_t> damaged = body;
            if (damaged[at] == value) continue;
            damaged[at] = value;
            Release_Saved_Heaps();
            VectorStraw straw(damaged);
            std::string why;
            if (!Load_Heaps(straw, why)) {
                ++refused;
                ASSERT_EQ(Live_Objects(), 0) << "byte " << at;
                ASSERT_FALSE(why.empty());
            }
        }
    }
    EXPECT_GT(refused, 0);
    // A body cut short anywhere is refused.
    for (size_t length : {size_t(0), size_t(3), body.size() / 2, body.size() - 1}) {
        std::vector<uint8_t> cut(body.begin(), body.begin() + long(length));
        Release_Saved_Heaps();
        VectorStraw straw(cut);
        std::string why;
        EXPECT_FALSE(Load_Heaps(straw, why)) << length;
        EXPECT_EQ(Live_Objects(), 0);
    }
}

TEST_F(SavedBody, AReferenceToSomethingNotSavedRefusesTheLoad)
{
    // The tank aims at a soldier; the soldier's slot is cut from the body by
    // saving without him.
    InfantryClass* lone = new InfantryClass(2, 2);
    Tank->Target = As_Target(lone);
    delete lone;  // gone, but the tank was never told
    std::vector<uint8_t> body = Save_Body();
    Release_Saved_Heaps();
    VectorStraw straw(body);
    std::string why;
    EXPECT_FALSE(Load_Heaps(straw, why));
    EXPECT_NE(why.find("Target"), std::string::npos) << why;
    EXPECT_EQ(Live_Objects(), 0);
}

TEST(HouseRecordSize, TheWalkWritesTheRecordSize)
{
    CombatWorld world;
    EXPECT_EQ(Record_Size(*world.Player), HouseClass::RecordSize);
    TriggerClass trigger;
    EXPECT_EQ(Record_Size(trigger), TriggerClass::RecordSize);
}

}  // namespace

namespace {

// The same body with the cell the tank and the aimed soldier stand in and
// the logic layer, read back as the loader reads them: heaps first, then
// the cell and the layer, each turned back from its target numbers.
TEST_F(SavedBody, CellOccupiersAndTheLogicLayerComeBackToTheLoadedObjects)
{
    Map.Alloc_Cells();
    const CELL cell = 600;
    ASSERT_TRUE(Map[cell].Occupy_Down(Depot));
    ASSERT_TRUE(Map[cell].Occupy_Down(Tank));
    ASSERT_TRUE(Map[cell].Occupy_Down(Aimed));
    ASSERT_EQ(Map[cell].OccupierPtr, Aimed);
    ASSERT_EQ(Aimed->Next, Tank);
    ASSERT_EQ(Tank->Next, Depot);
    Logic.Clear();
    Logic.Submit(Tank);
    Logic.Submit(Aimed);

    std::vector<uint8_t> body = Save_Body();
    RecordWriter cell_record;
    Map[cell].Walk(cell_record);
    ASSERT_TRUE(cell_record.Ok());
    Logic.Code_Pointers();
    VectorPipe layer;
    ASSERT_TRUE(Logic.Save(layer));

    Release_Saved_Heaps();
    Map[cell].OccupierPtr = nullptr;
    Logic.Clear();

    VectorStraw straw(body);
    std::string why;
    ASSERT_TRUE(Load_Heaps(straw, why)) << why;
    RecordReader reader(cell_record.Data().data(), cell_record.Size());
    Map[cell].Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    ASSERT_TRUE(Map[cell].Decode_Pointers());
    VectorStraw layer_straw(layer.Bytes);
    ASSERT_TRUE(Logic.Load(layer_straw, Units.Length() + Infantry.Length()));
    ASSERT_TRUE(Logic.Decode_Pointers());

    InfantryClass* aimed_back = Infantry.Raw_Ptr(Aimed->ID);
    UnitClass* tank_back = Units.Raw_Ptr(Tank->ID);
    EXPECT_EQ(Map[cell].OccupierPtr, aimed_back);
    EXPECT_EQ(aimed_back->Next, tank_back);
    EXPECT_EQ(tank_back->Next, Buildings.Raw_Ptr(Depot->ID));
    EXPECT_EQ(Buildings.Raw_Ptr(Depot->ID)->Next, nullptr);
    ASSERT_EQ(Logic.Count(), 2);
    EXPECT_EQ(Logic[0], tank_back);
    EXPECT_EQ(Logic[1], aimed_back);

    // A cell naming an object that the body does not hold is refused.
    Release_Saved_Heaps();
    Map[cell].OccupierPtr = nullptr;
    RecordReader again(cell_record.Data().data(), cell_record.Size());
    Map[cell].Walk(again);
    EXPECT_FALSE(Map[cell].Decode_Pointers());
    Map[cell].OccupierPtr = nullptr;
    Logic.Clear();
    Map.Free_Cells();
}

}  // namespace
