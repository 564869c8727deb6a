// The harvester's cycle against a real refinery on the manual clock: it
// fills with gold and gems, drives home, backs in, dumps and is paid; the
// hold's size as the rules give it (held to what the hold can count); the
// ore search's rings at the map's edge and in the unexplored; a harvester
// that finds its refinery busy waits beside it and docks once it is free.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/radiopeer.h"
#include "library/buffstraw.h"
#include "model/qvini.h"
#include "model/target.h"
#include "terrain/overlay.h"

namespace {

constexpr int PROC = 12;

class Harvest : public ::testing::Test, public DockWorld {
protected:
    Harvest()
    {
        UnitTypeClass* harv = UnitTypeClass::Type_By_Index(UNIT_HARVESTER);
        harv->MaxSpeed = 60;
        harv->ROT = 8;
        Player->StoredOre = 0;
        Player->StorageCapacity = 100000;
    }
    ~Harvest() override { Rules = RulesClass(); }

    static void Ore(int x, int y, int overlay, int data)
    {
        CellClass& cell = Map[FightWorld::Cell(x, y)];
        cell.OverlayType = uint8_t(overlay);
        cell.OverlayData = uint8_t(data);
        cell.LandType = LAND_ORE;
    }

    UnitClass* Harvester(int x, int y, HouseClass* house = nullptr)
    {
        UnitClass* unit = new UnitClass(UNIT_HARVESTER, (house != nullptr ? house : Player)->Type_Number());
        if (unit == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = unit->Unlimbo(FightWorld::Centre(x, y), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete unit;
            return nullptr;
        }
        return unit;
    }

    static void Read_General(const std::string& text)
    {
        QVINIClass ini;
        BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
        ini.Parse(straw);
        Rules.Read_General(ini);
    }
};

}  // namespace

TEST_F(Harvest, TenGoldAndFourGemBailsArePaidAtTheRefinery)
{
    BuildingClass* proc = Place(PROC, Player, 20, 20);
    ASSERT_NE(proc, nullptr);
    // Ten bails of gold under the harvester and one take of gems beside it
    // (four bails): a part load, as nothing else lies near.
    Ore(24, 27, OVERLAY_GOLD1, 9);
    Ore(25, 27, OVERLAY_GEM1, 0);
    UnitClass* harv = Harvester(24, 27);
    ASSERT_NE(harv, nullptr);
    harv->Assign_Mission(MISSION_HARVEST);

    const CELL dock = Offset_Cell(Cell_Of_Coord(proc->Center_Coord()), 0, 1);
    bool dumped_at_dock = false;
    bool held_while_dumping = true;
    int paid_frame = -1;
    for (int frame = 0; frame < 4000 && paid_frame < 0; ++frame) {
        Tick();
        ASSERT_TRUE(harv->IsActive);
        if (harv->IsDumping) {
            dumped_at_dock = Cell_Of_Coord(harv->Center_Coord()) == dock && harv->PrimaryFacing.Current_Facing() == 192;
            EXPECT_EQ(harv->GoldBails, 10);
            EXPECT_EQ(harv->GemBails, 4);
            EXPECT_EQ(harv->Bails, 14);
            // The refinery keeps the harvester as its contact until the
            // dump is done, so no second harvester is let in meanwhile.
            held_while_dumping = held_while_dumping && proc->Contact_With_Whom() == harv;
        }
        if (Player->StoredOre != 0) paid_frame = frame;
    }
    ASSERT_GE(paid_frame, 0) << "never paid";
    EXPECT_TRUE(dumped_at_dock);
    EXPECT_TRUE(held_while_dumping);
    EXPECT_EQ(Player->StoredOre, 10 * Rules.GoldValue + 4 * Rules.GemValue);
    EXPECT_EQ(harv->Bails, 0);
    EXPECT_EQ(harv->GoldBails + harv->GemBails, 0);
    EXPECT_EQ(Map[FightWorld::Cell(24, 27)].LandType, LAND_CLEAR);
    EXPECT_EQ(Map[FightWorld::Cell(25, 27)].LandType, LAND_CLEAR);

    // Paid once; with no ore left it stands guard and its house knows.
    Tick(300);
    EXPECT_EQ(Player->StoredOre, 10 * Rules.GoldValue + 4 * Rules.GemValue);
    EXPECT_EQ(harv->Mission, MISSION_GUARD);
    EXPECT_TRUE(harv->IsOutOfOre);
    EXPECT_TRUE(Player->IsOreExhausted);
    EXPECT_FALSE(proc->In_Radio_Contact());
}

TEST_F(Harvest, TheHoldFillsToTheBailCountHeldToWhatItCanCount)
{
    struct Case {
        const char* BailCount;
        int Overlay;
        int Takes;  // bails taken from the cell before the hold is full
        int Bails, Gold, Gems;
    } cases[] = {
        {"28", OVERLAY_GOLD1, 28, 28, 28, 0},
        {"28", OVERLAY_GEM1, 7, 28, 0, 28},
        {"26", OVERLAY_GEM1, 7, 26, 0, 26},  // the last gem bail finds room for two
        {"40", OVERLAY_GOLD1, 31, 31, 31, 0},
        {"40", OVERLAY_GEM1, 8, 31, 0, 31},
        {"0", OVERLAY_GOLD1, 1, 1, 1, 0},
        {"0", OVERLAY_GEM1, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("BailCount=") + c.BailCount + (c.Overlay == OVERLAY_GEM1 ? " gems" : " gold"));
        Rules = RulesClass();
        Read_General(std::string("[General]\nBailCount=") + c.BailCount + "\n");
        Ore(60, 60, c.Overlay + 3, 50);
        UnitClass* harv = Harvester(60, 60);
        ASSERT_NE(harv, nullptr);
        int takes = 0;
        while (takes < 40 && harv->Harvest_Step()) ++takes;
        EXPECT_EQ(takes, c.Takes);
        EXPECT_EQ(harv->Bails, c.Bails);
        EXPECT_EQ(harv->GoldBails, c.Gold);
        EXPECT_EQ(harv->GemBails, c.Gems);
        EXPECT_EQ(harv->Load_Ratio().Raw(), 256);
        EXPECT_EQ(harv->Bail_Value(), c.Gold * Rules.GoldValue + c.Gems * Rules.GemValue);
        EXPECT_EQ(Map[FightWorld::Cell(60, 60)].OverlayData, 50 - takes);
        EXPECT_EQ(harv->FiringStage.Rate, 0);  // the digging stopped

        // Full on ore: it heads home and remembers where it was digging.
        harv->Set_Mission(MISSION_HARVEST);
        harv->MissionStatus = 1;
        harv->FiringStage.Step = 9;
        harv->FiringStage.Rate = 2;
        harv->Mission_Harvest();
        EXPECT_EQ(harv->MissionStatus, 2);
        EXPECT_EQ(harv->ArchiveTarget, Cell_As_Target(FightWorld::Cell(60, 60)));
        Remove(harv);
    }
}

TEST_F(Harvest, TheOreSearchKeepsToTheMapAndToWhatItsOwnerHasSeen)
{
    // The whole map is playfield: a ring stepping west of column 0 finds
    // nothing, where a folded one would take the last cell of the row above.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    Ore(127, 49, OVERLAY_GOLD1, 5);
    UnitClass* edge = Harvester(0, 50);
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(edge->Find_Ore(32));
    EXPECT_EQ(edge->Destination, TARGET_NONE);
    Remove(edge);
    Map[FightWorld::Cell(127, 49)].LandType = LAND_CLEAR;
    Map.Set_Map_Dimensions(1, 1, 126, 126);

    // The first hit of the nearest ring wins; the local player's harvester
    // in a single-player game passes by ore it has not seen.
    Ore(70, 37, OVERLAY_GOLD1, 5);  // ring 3, north-west
    Ore(72, 38, OVERLAY_GOLD1, 5);  // ring 2, straight north: first
    Ore(71, 40, OVERLAY_GOLD1, 5);  // ring 1, west, unexplored
    Map[FightWorld::Cell(71, 40)].IsRevealed = 0;
    struct Case {
        GameType Session;
        HouseClass* Owner;
        CELL Found;
    } cases[] = {
        {GAME_NORMAL, Player, FightWorld::Cell(72, 38)},
        {GAME_NORMAL, Enemy, FightWorld::Cell(71, 40)},
        {GAME_IPX, Player, FightWorld::Cell(71, 40)},
    };
    for (const Case& c : cases) {
        Session.Type = c.Session;
        UnitClass* harv = Harvester(72, 40, c.Owner);
        ASSERT_NE(harv, nullptr);
        EXPECT_FALSE(harv->Find_Ore(32));
        EXPECT_EQ(harv->Destination, Cell_As_Target(c.Found)) << int(c.Session) << " " << c.Owner->Type_Number();
        // With a destination already it looks no further.
        EXPECT_FALSE(harv->Find_Ore(32));
        Remove(harv);
    }
    Session.Type = GAME_NORMAL;

    // Standing on ore is a find without a destination; someone standing on
    // the ore keeps the others off it.
    UnitClass* on = Harvester(72, 38);
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->Find_Ore(32));
    EXPECT_EQ(on->Destination, TARGET_NONE);
    UnitClass* other = Harvester(72, 40);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Find_Ore(3));
    EXPECT_EQ(other->Destination, TARGET_NONE);  // 72,38 is taken, 70,37 beyond ring 2
    Remove(on);
    Remove(other);
}

TEST_F(Harvest, AHarvesterWaitsBesideABusyRefineryAndDocksWhenItIsFree)
{
    BuildingClass* proc = Place(PROC, Player, 20, 20);
    ASSERT_NE(proc, nullptr);
    UnitClass* first = Harvester(30, 30);
    UnitClass* second = Harvester(40, 40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->Transmit_Message(RADIO_HELLO, proc), RADIO_ROGER);

    second->Bails = second->GoldBails = 28;
    second->Set_Mission(MISSION_HARVEST);
    second->MissionStatus = 2;
    EXPECT_EQ(second->Mission_Harvest(), 15);
    EXPECT_EQ(second->MissionStatus, 2);
    EXPECT_FALSE(second->In_Radio_Contact());
    EXPECT_EQ(second->Destination, Cell_As_Target(proc->Nearest_Clear_Cell()));

    // On its way it does not ask again.
    EXPECT_EQ(second->Mission_Harvest(), 15);
    EXPECT_EQ(second->MissionStatus, 2);

    // Once the refinery is free, the next call from where it waits lets
    // it in.
    second->Assign_Destination(TARGET_NONE);
    first->Transmit_Message(RADIO_OVER_OUT, proc);
    EXPECT_EQ(second->Mission_Harvest(), 15);
    EXPECT_EQ(second->MissionStatus, 3);
    EXPECT_EQ(second->Contact_With_Whom(), proc);
    EXPECT_EQ(second->Mission_Harvest(), 1);
    EXPECT_EQ(second->MissionQueue, MISSION_ENTER);

    // Without a refinery of its house a harvester is queued to guard.
    Remove(proc);
    second->Set_Mission(MISSION_HARVEST);
    second->MissionStatus = 2;
    second->MissionQueue = MISSION_NONE;
    second->Mission_Harvest();
    EXPECT_EQ(second->MissionQueue, MISSION_GUARD);
}

// Ore beyond the far scan: a computer house's harvester looks over the
// whole map and drives there (its house's no-ore flag cleared, so it
// replaces a lost harvester first again); the player's gives up and stands
// guard, its house told there is no ore.
TEST_F(Harvest, AComputerHarvesterFindsOreBeyondItsFarScanThePlayersGivesUp)
{
    Ore(118, 40, OVERLAY_GOLD1, 5);  // 46 cells east
    Player->IsHuman = 1;
    Enemy->IsHuman = 0;
    struct Case {
        HouseClass* Owner;
        bool Goes;
    } cases[] = {{Enemy, true}, {Player, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Owner->Type_Number());
        BuildingClass* proc = Place(PROC, c.Owner, 60, 30);
        ASSERT_NE(proc, nullptr);
        UnitClass* harv = Harvester(72, 40, c.Owner);
        ASSERT_NE(harv, nullptr);
        c.Owner->IsOreExhausted = c.Goes ? 1 : 0;
        harv->Set_Mission(MISSION_HARVEST);
        harv->MissionStatus = 0;
        harv->Mission_Harvest();
        if (c.Goes) {
            EXPECT_EQ(harv->Destination, Cell_As_Target(FightWorld::Cell(118, 40)));
            EXPECT_EQ(harv->MissionStatus, 0);
            EXPECT_FALSE(c.Owner->IsOreExhausted);
        } else {
            EXPECT_EQ(harv->Destination, TARGET_NONE);
            EXPECT_EQ(harv->MissionStatus, 4);
            EXPECT_TRUE(c.Owner->IsOreExhausted);
        }
        Remove(harv);
        Remove(proc);
    }
}
