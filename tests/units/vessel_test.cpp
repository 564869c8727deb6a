// Ships on a sea: their types' table, where they may sail and how they sail
// there, the hull's frames, the landing craft's ramp and its passengers put
// ashore from every hull facing, repair beside a shipyard, the saved
// record, and the scenario's "SHIPS" section read and written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytepipes.h"
#include "houses/housetype.h"
#include "library/buffstraw.h"
#include "library/random.h"
#include "model/ini.h"
#include "platform/debug.h"
#include "terrain/terrain.h"
#include "units/unit.h"
#include "units/vesselfixture.h"

namespace {

constexpr int SHIPYARD = 27;

class Ships : public ::testing::Test {
protected:
    static CELL Cell(int x, int y) { return FightWorld::Cell(x, y); }

    InfantryClass* Soldier(int house)
    {
        InfantryClass* soldier = new InfantryClass(INFANTRY_E1, house);
        return soldier;
    }

    SeaWorld Sea;
};

std::string Captured;
void Capture(const char* text)
{
    Captured += text;
}

}  // namespace

TEST_F(Ships, TheTypeTable)
{
    struct Row {
        int Type;
        const char* Name;
        int Text;
        bool Turret;
        int Frames;
    } rows[] = {
        {0, "SS", 379, false, 8}, {1, "DD", 380, true, 8}, {2, "CA", 381, true, 8},
        {3, "LST", 382, false, 0}, {4, "PT", 383, true, 8},
    };
    for (const Row& r : rows) {
        const VesselTypeClass* type = VesselTypeClass::Type_By_Index(r.Type);
        SCOPED_TRACE(r.Name);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->IniName, r.Name);
        EXPECT_EQ(type->Type, r.Type);
        EXPECT_EQ(type->Full_Name(), r.Text);
        EXPECT_EQ(bool(type->HasTurret), r.Turret);
        EXPECT_EQ(type->FacingFrames, r.Frames);
        EXPECT_EQ(type->What_Am_I(), RTTI_VESSELTYPE);
        EXPECT_EQ(type->MovementKind, SPEED_FLOAT);
        EXPECT_EQ(type->ExplosionAnim, 0);
        EXPECT_TRUE(type->HasSensors);
        EXPECT_TRUE(type->IsRepairable);
        EXPECT_FALSE(type->IsCrewed || type->IsInvisible || type->IsSelfHealing || type->IsExplosive);
        EXPECT_TRUE(type->IsSelectable && type->IsTargetable && type->IsLogicObject && type->UsesCellLists);
        EXPECT_FALSE(type->IsImmune || type->IsCrushable || type->IsHarmlessSource);
        // Enemy ships show their own names; hulls take the house colours.
        EXPECT_TRUE(type->IsGenericName);
        EXPECT_TRUE(type->IsRemappable);
        EXPECT_EQ(type->RemapKind, 1);
        int w = 0, h = 0;
        type->Pixel_Size(w, h);
        EXPECT_EQ(w, 48);
        EXPECT_EQ(h, 48);
        EXPECT_EQ(type->Pip_Count(), type->Passengers);
    }
    const int16_t expected[] = {-3, -2, -1, 1, 2, 3, -128, -129, -127, -130, -126, 128, 129, 127, 130, 126, REFRESH_EOL};
    const int16_t* list = VesselTypeClass::Type_By_Index(2)->Overlapped_Cells();
    for (int i = 0; i < 17; ++i) EXPECT_EQ(list[i], expected[i]) << i;

    EXPECT_EQ(VesselTypeClass::Type_From_Name("lst"), 3);
    EXPECT_EQ(VesselTypeClass::Type_From_Name("Pt"), 4);
    EXPECT_EQ(VesselTypeClass::Type_From_Name(""), -1);
    EXPECT_EQ(VesselTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_EQ(VesselTypeClass::Type_From_Name("SUB"), -1);
}

TEST_F(Ships, AShipMadeAtACellLiesAtItsCentreWithARandomFacing)
{
    SeaWorld::Sea(10, 10, 20, 20);
    RandomClass copy = CurrentScenario.SyncRandom;
    int facing = copy.Range(0, 255);
    ASSERT_TRUE(VesselTypeClass::Type_By_Index(VESSEL_DD)->Create_At_Cell(Cell(12, 13), HousesType(1)));
    ASSERT_EQ(Vessels.Count(), 1);
    VesselClass* ship = Vessels.Active_Ptr(0);
    EXPECT_EQ(ship->Coord, FightWorld::Centre(12, 13));
    EXPECT_EQ(ship->PrimaryFacing.Current_Facing(), facing);
    // Land refuses it and leaves nothing behind.
    EXPECT_FALSE(VesselTypeClass::Type_By_Index(VESSEL_DD)->Create_At_Cell(Cell(30, 30), HousesType(1)));
    EXPECT_EQ(Vessels.Count(), 1);
}

TEST_F(Ships, ShipsSailOnlyOnWaterAndWaitForOtherShips)
{
    SeaWorld::Sea(10, 10, 20, 20);
    SeaWorld::Sea(0, 10, 0, 10);  // water outside the playfield
    VesselClass* ship = Sea.Place_Ship(VESSEL_DD, 1, 12, 12);
    ASSERT_NE(ship, nullptr);
    VesselClass* other = Sea.Place_Ship(VESSEL_PT, 2, 14, 12);
    ASSERT_NE(other, nullptr);
    UnitClass* truck = Sea.World.Place_Unit(UNIT_TRUCK, 1, 22, 12);
    ASSERT_NE(truck, nullptr);
    BuildingClass* yard = Sea.Place_Building(SHIPYARD, 1, 16, 16);
    ASSERT_NE(yard, nullptr);
    CELL yard_cell = Cell(17, 17);  // the middle of its foundation
    // A tree standing in the water.
    TerrainClass* tree = new TerrainClass(0, Cell(18, 11));
    bool tree_stands = tree != nullptr && Terrains.Count() > 0 && Map[Cell(18, 11)].Terrain_Here() != nullptr;

    struct Case {
        const char* What;
        CELL Where;
        MoveResult Answer;
    } cases[] = {
        {"open water", Cell(13, 13), MOVE_OK},
        {"land", Cell(25, 12), MOVE_NO},
        {"the truck ashore", Cell(22, 12), MOVE_NO},
        {"another ship", Cell(14, 12), MOVE_MOVING_BLOCK},
        {"the shipyard", yard_cell, MOVE_NO},
        {"outside the playfield", Cell(0, 10), MOVE_NO},
        {"no cell", CELL(-1), MOVE_NO},
    };
    for (const Case& c : cases) EXPECT_EQ(ship->Can_Enter_Cell(c.Where), c.Answer) << c.What;
    if (tree_stands) {
        EXPECT_EQ(ship->Can_Enter_Cell(Cell(18, 11)), MOVE_NO) << "a tree";
    }
    // A cell whose track another ship has reserved is waited for too.
    Map[Cell(15, 15)].OccupancyBits |= OCCUPY_VEHICLE;
    EXPECT_EQ(ship->Can_Enter_Cell(Cell(15, 15)), MOVE_MOVING_BLOCK);
    Map[Cell(15, 15)].OccupancyBits &= ~OCCUPY_VEHICLE;
    // Setting up a scenario may place ships outside the playfield.
    ScenarioInitDepth = 1;
    EXPECT_EQ(ship->Can_Enter_Cell(Cell(0, 10)), MOVE_OK);
    ScenarioInitDepth = 0;
}

TEST_F(Ships, AShipSailsAroundACape)
{
    // A sea with a spit of land from the north: the ship goes round its
    // southern tip.
    SeaWorld::Sea(10, 10, 30, 25);
    for (int y = 10; y <= 20; ++y) SeaWorld::Land(20, y);
    VesselClass* ship = Sea.Place_Ship(VESSEL_DD, 1, 15, 12, 0);
    ASSERT_NE(ship, nullptr);
    ship->Assign_Mission(MISSION_MOVE);
    ship->Assign_Destination(Cell_As_Target(Cell(25, 12)));
    ship->Start_Queued_Mission();
    int last_facing = ship->PrimaryFacing.Current_Facing();
    bool turned = false;
    for (int frame = 0; frame < 1500 && Cell_Of_Coord(ship->Coord) != Cell(25, 12); ++frame) {
        SeaWorld::Run(1);
        ASSERT_TRUE(ship->IsActive);
        CELL here = Cell_Of_Coord(ship->Coord);
        ASSERT_EQ(Map[here].LandType, LAND_WATER) << "at " << (here & 127) << "," << (here >> 7);
        int facing = ship->PrimaryFacing.Current_Facing();
        turned = turned || facing != last_facing;
        last_facing = facing;
    }
    EXPECT_EQ(Cell_Of_Coord(ship->Coord), Cell(25, 12));
    EXPECT_TRUE(turned);
}

TEST_F(Ships, TheHullShowsOneOfSixteenDirections)
{
    SeaWorld::Sea(10, 10, 20, 20);
    VesselClass* ship = Sea.Place_Ship(VESSEL_CA, 1, 12, 12);
    ASSERT_NE(ship, nullptr);
    struct Case {
        int Facing, Frame;
    } cases[] = {{0, 0}, {7, 0}, {8, 15}, {64, 12}, {128, 8}, {192, 4}, {247, 1}, {248, 0}, {255, 0}};
    for (const Case& c : cases) {
        ship->PrimaryFacing.Set_Current(uint8_t(c.Facing));
        EXPECT_EQ(ship->Shape_Number(), c.Frame) << c.Facing;
    }
    // Turning in place goes at the type's rate, the short way round (the
    // opposite facing counter-clockwise).
    ship->PrimaryFacing.Set_Current(0);
    ship->Turn_Toward(128);
    SeaWorld::Run(1);
    EXPECT_EQ(ship->PrimaryFacing.Current_Facing(), 248);
    SeaWorld::Run(15);
    EXPECT_EQ(ship->PrimaryFacing.Current_Facing(), 128);

    // The landing craft has one picture, and the ramp's stages while it
    // moves.
    VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 15, 15, 64);
    ASSERT_NE(lst, nullptr);
    EXPECT_EQ(lst->Shape_Number(), 0);
    lst->Open_Door();
    EXPECT_EQ(lst->Shape_Number(), 0);
    for (int stage = 1; stage <= 5; ++stage) {
        Frame += 5;
        lst->Door.Process();
        EXPECT_EQ(lst->Shape_Number(), stage < 5 ? stage : 4) << stage;
    }
    EXPECT_TRUE(lst->Door.Is_Door_Open());
    // Turrets: the cruiser's front one 22 pixels ahead and 4 up, its rear
    // one as far behind; the destroyer's 8 behind.
    ship->PrimaryFacing.Set_Current(64);
    int x = 100, y = 100;
    ship->Turret_Offset(x, y, false);
    EXPECT_EQ(x, 121);
    EXPECT_EQ(y, 96);
    x = 100, y = 100;
    ship->Turret_Offset(x, y, true);
    EXPECT_EQ(x, 78);
    EXPECT_EQ(y, 96);
}

TEST_F(Ships, TheRampWaitsForBoardersAndClosesWhenTheHoldIsFull)
{
    SeaWorld::Sea(10, 10, 20, 20);
    VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 12, 12);
    ASSERT_NE(lst, nullptr);
    lst->Assign_Mission(MISSION_GUARD);
    lst->Start_Queued_Mission();
    // A truck on its way aboard keeps the ramp open.
    UnitClass* truck = new UnitClass(UNIT_TRUCK, 1);
    truck->Set_Mission(MISSION_ENTER);
    ASSERT_EQ(lst->Transmit_Message(RADIO_HELLO, truck), RADIO_ROGER);
    // Neither driving nor turning: the ramp opens in five stages of five
    // frames.
    lst->Open_Door();
    ASSERT_EQ(lst->Door.State_Of(), DoorClass::DOOR_OPENING);
    SeaWorld::Run(26);
    ASSERT_TRUE(lst->Door.Is_Door_Open());
    SeaWorld::Run(50);
    EXPECT_TRUE(lst->Door.Is_Door_Open());

    // Each boarder restarts the wait of 15 frames; once nobody boards, the
    // ramp closes when the wait is over.
    int32_t param = 0;
    truck->Set_Mission(MISSION_GUARD);
    for (int boarder = 0; boarder < 2; ++boarder) {
        InfantryClass* soldier = Soldier(1);
        EXPECT_EQ(lst->Receive_Message(soldier, RADIO_IM_IN, param), RADIO_ATTACH);
        lst->Cargo.Attach_Chain(soldier);
        SeaWorld::Run(14);
        EXPECT_TRUE(lst->Door.Is_Door_Open()) << boarder;
    }
    SeaWorld::Run(2);
    EXPECT_EQ(lst->Door.State_Of(), DoorClass::DOOR_CLOSING);
    SeaWorld::Run(30);
    EXPECT_TRUE(lst->Door.Is_Door_Closed());

    // A boarder reporting in to a full hold shuts the ramp at once and
    // stays out.
    while (lst->Cargo.How_Many() < 5) lst->Cargo.Attach_Chain(Soldier(1));
    truck->Set_Mission(MISSION_ENTER);
    lst->Open_Door();
    SeaWorld::Run(26);
    ASSERT_TRUE(lst->Door.Is_Door_Open());
    InfantryClass* late = Soldier(1);
    EXPECT_EQ(lst->Receive_Message(late, RADIO_IM_IN, param), RADIO_NEGATIVE);
    EXPECT_EQ(lst->Door.State_Of(), DoorClass::DOOR_CLOSING);
    EXPECT_EQ(lst->Cargo.How_Many(), 5);
    delete late;

    // No ramp opens while the ship drives.
    VesselClass* moving = Sea.Place_Ship(VESSEL_LST, 1, 18, 18);
    ASSERT_NE(moving, nullptr);
    moving->IsDriving = 1;
    moving->Open_Door();
    EXPECT_TRUE(moving->Door.Is_Door_Closed());
}

TEST_F(Ships, TheLandingCraftPutsItsPassengersAshoreFromEveryEighthFacing)
{
    // A sea with the shore east of the craft's cell.
    SeaWorld::Sea(10, 10, 20, 30);
    for (int facing = 0; facing < 256; facing += 32) {
        for (bool still_turning : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "facing " << facing << (still_turning ? ", still turning" : ""));
            VesselTypeClass::Type_By_Index(VESSEL_LST)->ROT = still_turning ? 1 : 64;
            VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 20, 20, facing);
            ASSERT_NE(lst, nullptr);
            InfantryClass* soldier = Soldier(1);
            UnitClass* truck = new UnitClass(UNIT_TRUCK, 1);
            lst->Cargo.Attach_Chain(soldier);
            lst->Cargo.Attach_Chain(truck);
            lst->Assign_Mission(MISSION_UNLOAD);
            lst->Start_Queued_Mission();
            bool out_while_turning = false;
            bool truck_seen = false;
            for (int frame = 0; frame < 600 && lst->Mission == MISSION_UNLOAD; ++frame) {
                int before = lst->Cargo.How_Many();
                SeaWorld::Run(1);
                ASSERT_TRUE(lst->IsActive);
                if (!truck->IsInLimbo && !truck_seen) {
                    // A vehicle put ashore scatters once it stands idle.
                    truck_seen = true;
                    EXPECT_TRUE(truck->ScatterWhenIdle);
                }
                if (lst->Cargo.How_Many() < before &&
                    lst->PrimaryFacing.Current_Facing() != lst->PrimaryFacing.Desired_Facing()) {
                    out_while_turning = true;
                }
            }
            EXPECT_EQ(lst->Mission, MISSION_GUARD);
            EXPECT_EQ(lst->Cargo.How_Many(), 0);
            EXPECT_TRUE(lst->Door.Is_Door_Closed());
            // Ashore lies north-east and east: the hull turns to 160.
            if (still_turning && std::abs(int(int8_t(uint8_t(160 - facing)))) > 40) {
                EXPECT_TRUE(out_while_turning);
            }
            for (FootClass* passenger : {static_cast<FootClass*>(soldier), static_cast<FootClass*>(truck)}) {
                ASSERT_TRUE(passenger->IsActive);
                EXPECT_FALSE(passenger->IsInLimbo);
                CELL cell = Cell_Of_Coord(passenger->Coord);
                EXPECT_NE(Map[cell].LandType, LAND_WATER);
                EXPECT_GE(cell & 127, 21);
            }
            // Clear the shore for the next round.
            delete soldier;
            delete truck;
            delete lst;
            SeaWorld::Run(1);
        }
    }
}

TEST_F(Ships, ALandingCraftWithoutAShoreWaits)
{
    SeaWorld::Sea(10, 10, 30, 30);
    VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 20, 20);
    ASSERT_NE(lst, nullptr);
    lst->Cargo.Attach_Chain(Soldier(1));
    CELL cell = 1;
    EXPECT_EQ(lst->Best_Load_Direction(nullptr, cell), 0);
    EXPECT_EQ(cell, 0);
    lst->Assign_Mission(MISSION_UNLOAD);
    lst->Start_Queued_Mission();
    SeaWorld::Run(100);
    EXPECT_EQ(lst->Mission, MISSION_UNLOAD);
    EXPECT_EQ(lst->MissionStatus, 0);
    EXPECT_EQ(lst->Cargo.How_Many(), 1);
    EXPECT_TRUE(lst->Door.Is_Door_Closed());
    // Picked alone it offers no unloading without a shore, and with one it
    // does.
    ASSERT_TRUE(lst->Select());
    EXPECT_EQ(lst->Action_On_Object(lst), ACTION_NOMOVE);
    SeaWorld::Land(21, 21);
    EXPECT_EQ(lst->Action_On_Object(lst), ACTION_SELF);
}

TEST_F(Ships, ShoreCellsFaceTheRamp)
{
    // Land in only one neighbour at a time: the answer is the facing for
    // that direction, the cell that neighbour.
    const int facing_of[8] = {128, 160, 224, 224, 32, 32, 32, 96};
    for (int direction = 0; direction < 8; ++direction) {
        SeaWorld::Sea(10, 10, 30, 30);
        CELL shore = Adjacent_Cell(Cell(20, 20), direction);
        SeaWorld::Land(shore & 127, shore >> 7);
        VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 20, 20);
        ASSERT_NE(lst, nullptr);
        CELL cell = 0;
        EXPECT_EQ(lst->Best_Load_Direction(nullptr, cell), facing_of[direction]) << direction;
        EXPECT_EQ(cell, shore) << direction;
        delete lst;
    }
    // The map's edge is no shore: the row above row 0 does not wrap.
    SeaWorld::Sea(0, 0, 5, 5);
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 3, 0);
    ASSERT_NE(lst, nullptr);
    SeaWorld::Land(3, 127);
    CELL cell = 0;
    EXPECT_EQ(lst->Best_Load_Direction(nullptr, cell), 0);
}

TEST_F(Ships, AShipBesideAShipyardIsRepairedWhileItsHousePays)
{
    SeaWorld::Sea(10, 10, 30, 30);
    BuildingClass* yard = Sea.Place_Building(SHIPYARD, 1, 20, 20);
    ASSERT_NE(yard, nullptr);
    Rules.URepairStep = 7;
    Rules.URepairPercent = FixedClass::From_Raw(64);
    VesselTypeClass* type = VesselTypeClass::Type_By_Index(VESSEL_DD);
    type->Cost = 1000;
    const int price = type->Repair_Price();
    ASSERT_GT(price, 0);

    // Sent to the yard, it is marked for repair when the order is carried
    // out; arriving beside the yard starts the repair.
    VesselClass* ship = Sea.Place_Ship(VESSEL_DD, 1, 19, 20);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Action_On_Object(yard), ACTION_ENTER);
    ship->Assign_Mission(MISSION_MOVE);
    ship->Assign_Destination(As_Target(yard));
    EXPECT_TRUE(ship->IsToRepair);
    ship->Cell_Entry_Process(2);
    EXPECT_FALSE(ship->IsToRepair);
    ASSERT_TRUE(ship->IsSelfRepairing);

    // With money: a step on every frame of the period.
    Rules.RepairRate = FixedClass::From_Raw(2);  // (2 * 900 + 128) >> 8 = 7 frames
    ship->Strength = 100;
    Sea.World.Player->Credits = 10 * price;
    Frame = 7000;
    ship->Repair_Step();
    EXPECT_EQ(ship->Strength, 107);
    EXPECT_EQ(Sea.World.Player->Credits, 9 * price);
    Frame = 7001;
    ship->Repair_Step();
    EXPECT_EQ(ship->Strength, 107);
    // Without money nothing happens, and the ship stays marked.
    Sea.World.Player->Credits = price - 1;
    Frame = 7007;
    ship->Repair_Step();
    EXPECT_EQ(ship->Strength, 107);
    EXPECT_TRUE(ship->IsSelfRepairing);
    // A rate of 0 repairs every frame, up to full strength exactly.
    Rules.RepairRate = FixedClass::From_Raw(0);
    Sea.World.Player->Credits = 1000 * price;
    ship->Strength = int16_t(type->MaxStrength - 3);
    Frame = 7009;
    ship->Repair_Step();
    EXPECT_EQ(ship->Strength, type->MaxStrength);
    EXPECT_FALSE(ship->IsSelfRepairing);
    EXPECT_FALSE(ship->IsToRepair);

    // An order elsewhere gives the repair up; an enemy's yard is no repair.
    ship->Assign_Destination(TARGET_NONE);
    ship->Assign_Destination(As_Target(yard));
    EXPECT_TRUE(ship->IsToRepair);
    ship->Assign_Destination(Cell_As_Target(Cell(12, 12)));
    EXPECT_FALSE(ship->IsToRepair);
    BuildingClass* theirs = Sea.Place_Building(SHIPYARD, 2, 12, 24);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(ship->Action_On_Object(theirs), ACTION_ENTER);
    ship->Assign_Destination(As_Target(theirs));
    EXPECT_FALSE(ship->IsToRepair);
}

// A yard sold stops the repair of its house's ships that lie within 512
// leptons of its centre; others keep theirs.
TEST_F(Ships, ASoldYardEndsTheRepairOfTheShipsBesideIt)
{
    SeaWorld::Sea(10, 10, 30, 30);
    BuildingClass* yard = Sea.Place_Building(SHIPYARD, 1, 20, 20);
    ASSERT_NE(yard, nullptr);
    VesselClass* near = Sea.Place_Ship(VESSEL_DD, 1, 19, 21);
    VesselClass* far = Sea.Place_Ship(VESSEL_DD, 1, 12, 12);
    VesselClass* theirs = Sea.Place_Ship(VESSEL_DD, 2, 24, 21);
    ASSERT_TRUE(near != nullptr && far != nullptr && theirs != nullptr);
    for (VesselClass* ship : {near, far, theirs}) ship->IsSelfRepairing = 1;
    // The near ship lies a cell from the yard's centre for the sale.
    const COORDINATE kept = near->Coord;
    const COORDINATE centre = yard->Center_Coord();
    near->Coord = XY_Coord(uint16_t(Coord_X(centre) - 256), Coord_Y(centre));
    ASSERT_LT(Distance_Between(near->Center_Coord(), yard->Center_Coord()), 512);
    yard->Set_Mission(MISSION_DECONSTRUCTION);
    yard->MissionStatus = 0;
    yard->Mission_Selling();
    near->Coord = kept;
    EXPECT_FALSE(near->IsSelfRepairing);
    EXPECT_FALSE(near->IsToRepair);
    EXPECT_TRUE(far->IsSelfRepairing);
    EXPECT_TRUE(theirs->IsSelfRepairing) << "another house's ship";
}

TEST_F(Ships, TheSavedRecordKeepsTheShipAndItsCountdowns)
{
    VesselClass* ship = new VesselClass(VESSEL_CA, 2);
    ship->TurretFacing.Set_Current(0x40);
    ship->TurretFacing.Set_Desired(0x90);
    ship->IsSelfRepairing = 1;
    ship->DoorTimer = 12;
    ship->DiveTimer = 40;
    ship->Strength = 77;
    EXPECT_EQ(Record_Size(*ship), VesselClass::RecordSize);

    VectorPipe pipe;
    ASSERT_TRUE(Vessels.Save(pipe));
    EXPECT_EQ(int(pipe.Bytes.size()), 4 + 4 + VesselClass::RecordSize);
    Vessels.Release_All();
    VectorStraw straw(pipe.Bytes);
    std::string why;
    ASSERT_TRUE(Vessels.Load(straw, &why)) << why;
    Decode_Reset();
    ASSERT_TRUE(Vessels.Decode_Pointers());
    ASSERT_TRUE(Decode_Ok()) << Decode_Error();
    ASSERT_EQ(Vessels.Count(), 1);
    VesselClass* back = Vessels.Active_Ptr(0);
    EXPECT_EQ(&back->Type_Class(), VesselTypeClass::Type_By_Index(VESSEL_CA));
    EXPECT_EQ(back->TurretFacing.Current_Facing(), 0x40);
    EXPECT_EQ(back->TurretFacing.Desired_Facing(), 0x90);
    EXPECT_TRUE(back->IsSelfRepairing);
    EXPECT_FALSE(back->IsToRepair);
    EXPECT_EQ(back->Strength, 77);
    EXPECT_EQ(back->House, Sea.World.Enemy);
    EXPECT_EQ(back->DoorTimer.Value(), 12u);
    EXPECT_EQ(back->DiveTimer.Value(), 40u);

    // A record naming no ship type is refused.
    std::vector<uint8_t> bad = pipe.Bytes;
    bad[8 + DriveClass::RecordSize] = VESSEL_COUNT;
    Vessels.Release_All();
    VectorStraw bad_straw(bad);
    EXPECT_FALSE(Vessels.Load(bad_straw, &why));
}

TEST_F(Ships, TheShipsSectionReadsWhatItCanAndSaysWhatItSkipped)
{
    SeaWorld::Sea(10, 10, 30, 30);
    VesselTypeClass::Type_By_Index(VESSEL_DD)->MaxStrength = 600;
    const char* greece = HouseTypeClass::By_Index(1)->Name();
    const char* ussr = HouseTypeClass::By_Index(2)->Name();
    std::string text = "[SHIPS]\n";
    auto entry = [&](int key, const std::string& value) { text += std::to_string(key) + "=" + value + "\n"; };
    entry(0, std::string(greece) + ",DD,255," + std::to_string(Cell(12, 12)) + ",64,Guard,None");
    entry(1, std::string(ussr) + ",SS,250," + std::to_string(Cell(14, 12)) + ",0,Hunt,None");
    entry(2, std::string(greece) + ",DD,256," + std::to_string(Cell(16, 12)));                       // short
    entry(3, std::string(greece) + ",XX,256," + std::to_string(Cell(18, 12)) + ",0,Guard,None");    // no such type
    entry(4, "Nowhere,DD,256," + std::to_string(Cell(18, 12)) + ",0,Guard,None");                   // no such house
    entry(5, std::string(greece) + ",DD,256,16384,0,Guard,None");                                  // past the map
    entry(6, std::string(greece) + ",DD,256,-1,0,Guard,None");
    entry(7, std::string(greece) + ",PT,0," + std::to_string(Cell(20, 12)) + ",0,Guard,None");     // held to 1
    entry(8, std::string(greece) + ",PT,900," + std::to_string(Cell(22, 12)) + ",0,Guard,None");   // held to 256
    entry(9, std::string(greece) + ",PT,256," + std::to_string(Cell(24, 12)) + ",0,Dance,None");   // idles
    entry(10, std::string(greece) + ",PT,256," + std::to_string(Cell(40, 40)) + ",0,Guard,None");  // on land
    INIClass ini;
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_TRUE(ini.Parse(straw));

    Captured.clear();
    platform::DebugSink old = platform::Set_Debug_Sink(Capture);
    VesselClass::Read_Scenario_Section(ini);
    platform::Set_Debug_Sink(old);
    for (const char* said : {"[SHIPS] 2 skipped", "[SHIPS] 3 skipped", "[SHIPS] 4 skipped", "[SHIPS] 5 skipped",
                             "[SHIPS] 6 skipped", "[SHIPS] 7: strength", "[SHIPS] 8: strength",
                             "[SHIPS] 9: unknown mission", "[SHIPS] 10 skipped"}) {
        EXPECT_NE(Captured.find(said), std::string::npos) << said << "\n" << Captured;
    }

    ASSERT_EQ(Vessels.Count(), 5);
    VesselClass* dd = Vessels.Active_Ptr(0);
    EXPECT_EQ(dd->Strength, 600);  // 598, within 3 of full
    EXPECT_EQ(dd->Coord, FightWorld::Centre(12, 12));
    EXPECT_EQ(dd->PrimaryFacing.Current_Facing(), 64);
    EXPECT_EQ(dd->Mission, MISSION_GUARD);
    EXPECT_EQ(dd->Owner(), 1);
    VesselClass* ss = Vessels.Active_Ptr(1);
    EXPECT_EQ(ss->Strength, 195);  // (200 * 250 + 128) >> 8
    EXPECT_EQ(ss->Mission, MISSION_HUNT);
    EXPECT_EQ(Vessels.Active_Ptr(2)->Strength, 1);
    EXPECT_EQ(Vessels.Active_Ptr(3)->Strength, 200);
    EXPECT_EQ(VesselTypeClass::Type_By_Index(VESSEL_DD)->MaxStrength, 600);
    const int strength_595 = (600 * 254 + 128) >> 8;
    EXPECT_EQ(strength_595, 595);

    // Written back: the keys are the places in the heap's list, and a ship
    // in limbo leaves a gap.
    Vessels.Active_Ptr(1)->Limbo();
    INIClass out;
    VesselClass::Write_Scenario_Section(out);
    char value[128];
    EXPECT_GT(out.Get_String("SHIPS", "0", "", value, sizeof(value)), 0);
    EXPECT_EQ(std::string(value), std::string(greece) + ",DD,256," + std::to_string(Cell(12, 12)) + ",64,Guard,None");
    EXPECT_EQ(out.Get_String("SHIPS", "1", "", value, sizeof(value)), 0);
    EXPECT_EQ(out.Entry_Count("SHIPS"), 4);

    // And read again they are the same ships.
    while (Vessels.Count() > 0) delete Vessels.Active_Ptr(0);
    VesselClass::Read_Scenario_Section(out);
    EXPECT_EQ(Vessels.Count(), 4);
    INIClass again;
    VesselClass::Write_Scenario_Section(again);
    for (int key = 0; key < 4; ++key) {
        char first[128], second[128];
        out.Get_String("SHIPS", out.Get_Entry("SHIPS", key), "", first, sizeof(first));
        again.Get_String("SHIPS", again.Get_Entry("SHIPS", key), "", second, sizeof(second));
        EXPECT_STREQ(first, second) << key;
    }
}

TEST_F(Ships, ATruckDrivesUpTheRampAndTheRampCloses)
{
    SeaWorld::Sea(10, 10, 20, 30);
    VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 20, 20, 0);
    ASSERT_NE(lst, nullptr);
    lst->Assign_Mission(MISSION_GUARD);
    lst->Start_Queued_Mission();
    UnitClass* truck = Sea.World.Place_Unit(UNIT_TRUCK, 1, 23, 20);
    ASSERT_NE(truck, nullptr);
    truck->Assign_Mission(MISSION_GUARD);
    truck->Start_Queued_Mission();
    SeaWorld::Run(2);
    EXPECT_EQ(truck->Action_On_Object(lst), ACTION_ENTER);
    truck->Assign_Mission(MISSION_ENTER);
    truck->Assign_Destination(As_Target(lst));
    // The ship's answer sends the truck to the ramp's cell, and it keeps
    // that course instead of heading for the ship's own cell.
    CELL ramp = 0;
    lst->Best_Load_Direction(truck, ramp);
    ASSERT_NE(ramp, 0);
    EXPECT_EQ(truck->Destination, Cell_As_Target(ramp));
    bool opened = false;
    int frame = 0;
    for (; frame < 2000 && !truck->IsInLimbo; ++frame) {
        SeaWorld::Run(1);
        ASSERT_TRUE(lst->IsActive && truck->IsActive);
        opened = opened || lst->Door.Is_Door_Open();
    }
    EXPECT_TRUE(opened);
    ASSERT_TRUE(truck->IsInLimbo);
    EXPECT_LT(frame, 100) << "slow boarding";
    EXPECT_EQ(lst->Cargo.How_Many(), 1);
    EXPECT_EQ(lst->Cargo.First_Object(), truck);
    // Nobody else boards: the ramp closes once the wait is over.
    SeaWorld::Run(VESSEL_BOARDING_FRAMES + VESSEL_RAMP_RATE * VESSEL_RAMP_STAGES + 2);
    EXPECT_TRUE(lst->Door.Is_Door_Closed());
    // A full hold refuses a newcomer's request.
    while (lst->Cargo.How_Many() < 5) lst->Cargo.Attach_Chain(new InfantryClass(INFANTRY_E1, 1));
    UnitClass* late = Sea.World.Place_Unit(UNIT_TRUCK, 1, 23, 22);
    ASSERT_NE(late, nullptr);
    int32_t param = 0;
    EXPECT_EQ(lst->Receive_Message(late, RADIO_CAN_LOAD, param), RADIO_NEGATIVE);
}
