// What a house owns: real leaf objects counting themselves in and out, the
// barrel without a bit, crew, capture, internet statistics, factory counts
// and productions, full airfields and the recount's active rule.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housefixture.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// Each test builds objects for a house number, and the constructors and destructors move that
// house's counters while the test reads them. Two kinds of bookkeeping are compared: counts, which
// follow each object at once, and the owned and active type sets, which Recount_House_Objects
// brings up to date. Tests put objects in play by setting flags by hand, so a recount must come
// between a flag change and a look at the active set. The England house comes from SetUp, and a
// test that needs a second house creates it before the objects that belong to it.
class Tracking : public ::testing::Test {
protected:
    void SetUp() override
    {
        House = HouseClass::Create(HOUSE_ENGLAND);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use House
        // without checking it again.
        ASSERT_NE(House, nullptr);
    }
    // Built with the fixture, so the world stands before SetUp creates a house in it.
    HouseWorld World;
    HouseClass* House = nullptr;
};

TEST_F(Tracking, LeafObjectsCountThemselvesInAndOut)
{
    UnitClass* tank = new UnitClass(3, HOUSE_ENGLAND);
    UnitClass* second = new UnitClass(3, HOUSE_ENGLAND);
    InfantryClass* rifle = new InfantryClass(0, HOUSE_ENGLAND);
    AircraftClass* yak = new AircraftClass(4, HOUSE_ENGLAND);
    VesselClass* boat = new VesselClass(2, HOUSE_ENGLAND);
    BuildingClass* refinery = new BuildingClass(12, HOUSE_ENGLAND);
    BuildingClass* wall = new BuildingClass(39, HOUSE_ENGLAND);
    UnitClass* nobodys = new UnitClass(3, HOUSE_USSR);  // a house that does not exist
    ASSERT_TRUE(tank && second && rifle && yak && boat && refinery && wall && nobodys);
    // Three units of type 3 exist by now, but one was made for USSR, so England's count must be 2
    // and not 3.
    EXPECT_EQ(House->LiveUnits, 2);
    EXPECT_EQ(House->UnitCount[3], 2);
    EXPECT_EQ(House->LiveInfantry, 1);
    EXPECT_EQ(House->InfantryCount[0], 1);
    EXPECT_EQ(House->AircraftCount[4], 1);
    EXPECT_EQ(House->VesselCount[2], 1);
    EXPECT_EQ(House->LiveBuildings, 2);
    EXPECT_EQ(House->Building_Count(12), 1);
    EXPECT_EQ(House->Building_Count(39), 1);
    // A new object's type is owned at once; in play only from the recount.
    EXPECT_EQ(House->UnitTypesOwned, 1u << 3);
    EXPECT_EQ(House->InfantryTypesOwned, 1u << 0);
    EXPECT_EQ(House->AircraftTypesOwned, 1u << 4);
    EXPECT_EQ(House->VesselTypesOwned, 1u << 2);
    // The wall raised LiveBuildings and its own type count above, yet the set holds the bit of
    // type 12 alone: type 39 adds none.
    EXPECT_EQ(House->BuildingTypesOwned, Building_Type_Bit(12));
    EXPECT_EQ(House->UnitTypesActive, 0u);

    delete tank;
    delete rifle;
    delete yak;
    delete boat;
    // Buildings count themselves out only while a game runs.
    GameRunning = true;
    delete refinery;
    delete wall;
    // The flag is a global, so it goes back to false as soon as the buildings are gone.
    GameRunning = false;
    EXPECT_EQ(House->LiveUnits, 1);
    EXPECT_EQ(House->UnitCount[3], 1);
    EXPECT_EQ(House->LiveInfantry + House->LiveAircraft + House->LiveVessels + House->LiveBuildings, 0);
    EXPECT_EQ(House->InfantryCount[0] + House->AircraftCount[4] + House->VesselCount[2], 0);
    EXPECT_EQ(House->Building_Count(12) + House->Building_Count(39), 0);
    // The sets wait for the recount.
    EXPECT_EQ(House->InfantryTypesOwned, 1u);
    Recount_House_Objects();
    EXPECT_EQ(House->InfantryTypesOwned, 0u);
    // The second tank is still alive, so the recount keeps bit 3 although the first was deleted.
    EXPECT_EQ(House->UnitTypesOwned, 1u << 3);

    // An object that outlives its house counts nowhere.
    delete House;
    House = nullptr;
    // The order matters: the house goes first, so this destructor finds no England house to count
    // itself out of.
    delete second;
}

TEST_F(Tracking, ABarrelCountsButHasNoBit)
{
    BuildingClass* barrel = new BuildingClass(82, HOUSE_ENGLAND);
    ASSERT_NE(barrel, nullptr);
    // Both flags are needed to put the barrel in play. With them set, the empty active set below
    // comes from the barrel's type and not from its being off the map; the dome in the capture
    // test gets its bit with the same two flags.
    barrel->IsInLimbo = 0;
    barrel->HasEnteredMap = 1;
    EXPECT_EQ(House->Building_Count(82), 1);
    EXPECT_EQ(House->LiveBuildings, 1);
    EXPECT_EQ(House->BuildingTypesOwned, 0u);
    Recount_House_Objects();
    EXPECT_EQ(House->BuildingTypesOwned, 0u);
    EXPECT_EQ(House->BuildingTypesActive, 0u);
}

TEST_F(Tracking, CrewCountOnlyAsSoldiersAlive)
{
    InfantryClass* crew = new InfantryClass(11, HOUSE_ENGLAND);
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(House->InfantryCount[11], 1);
    // Marking takes the soldier out of its type's count, 1 to 0, but leaves it among the living
    // infantry.
    crew->Set_Crew_Survivor(true);
    EXPECT_TRUE(crew->IsCrewSurvivor);
    EXPECT_EQ(House->LiveInfantry, 1);
    EXPECT_EQ(House->InfantryCount[11], 0);
    delete crew;
    EXPECT_EQ(House->LiveInfantry, 0);
    // The mark has already taken this soldier off the type count, so the destructor must not do so
    // again: 0 here, not -1.
    EXPECT_EQ(House->InfantryCount[11], 0);
    // Marked and unmarked again, a soldier is back in its type's count.
    InfantryClass* civilian = new InfantryClass(12, HOUSE_ENGLAND);
    ASSERT_NE(civilian, nullptr);
    civilian->Set_Crew_Survivor(true);
    civilian->Set_Crew_Survivor(false);
    EXPECT_EQ(House->InfantryCount[12], 1);
    EXPECT_EQ(House->LiveInfantry, 1);
}

TEST_F(Tracking, ACaptureMovesTheObjectBetweenTheHouses)
{
    HouseClass* thief = HouseClass::Create(HOUSE_USSR);
    ASSERT_NE(thief, nullptr);
    // The flag sits on the shared type, not on the one building, and is set before the capture
    // that has to succeed.
    BuildingTypeClass::Type_By_Index(6)->IsCapturable = 1;
    BuildingClass* dome = new BuildingClass(6, HOUSE_ENGLAND);
    ASSERT_NE(dome, nullptr);
    dome->IsInLimbo = 0;
    dome->HasEnteredMap = 1;
    // Gives England the active bit first, so that the check after the capture can show it staying
    // until the next recount.
    Recount_House_Objects();
    EXPECT_EQ(House->BuildingTypesActive, Building_Type_Bit(6));
    ASSERT_TRUE(dome->Captured(thief));
    EXPECT_EQ(dome->House, thief);
    EXPECT_EQ(House->Building_Count(6), 0);
    // The counts and the new owner's owned set move within Captured itself; only the active sets
    // lag behind.
    EXPECT_EQ(thief->Building_Count(6), 1);
    EXPECT_EQ(thief->BuildingTypesOwned, Building_Type_Bit(6));
    EXPECT_EQ(House->BuildingTypesActive, Building_Type_Bit(6));  // until the recount
    Recount_House_Objects();
    EXPECT_EQ(House->BuildingTypesActive, 0u);
    EXPECT_EQ(thief->BuildingTypesActive, Building_Type_Bit(6));
    // The dome was taken out of limbo by hand, so it is put back by hand before it is deleted.
    dome->IsInLimbo = 1;
    GameRunning = true;
    delete dome;
    GameRunning = false;
    EXPECT_EQ(thief->LiveBuildings, 0);
    // The dome counts out of its present house only: the thief goes from 1 to 0, and England stays
    // at 0 instead of dropping to -1.
    EXPECT_EQ(House->LiveBuildings, 0);
}

TEST_F(Tracking, InternetGamesCountWhatIsBuilt)
{
    // Set before the house is created, whose Statistics are read below. England's house dates from
    // SetUp, before this line.
    Session.Type = GAME_INTERNET;
    HouseClass* net = HouseClass::Create(HOUSE_MULTI5);
    ASSERT_NE(net, nullptr);
    ASSERT_NE(new InfantryClass(1, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new InfantryClass(1, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new InfantryClass(13, HOUSE_MULTI5), nullptr);  // a civilian is no soldier built
    ASSERT_NE(new UnitClass(7, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new AircraftClass(2, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new VesselClass(4, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new BuildingClass(83, HOUSE_MULTI5), nullptr);
    ASSERT_NE(new BuildingClass(12, HOUSE_ENGLAND), nullptr);  // a house without statistics
    EXPECT_EQ(net->Statistics[STAT_INFANTRY_BUILT]->Value(1), 2);
    EXPECT_EQ(net->Statistics[STAT_INFANTRY_BUILT]->Value(13), 0);
    // The civilian is missing from the built statistic but still counts as owned, so the two
    // tallies can differ for one type.
    EXPECT_EQ(net->InfantryCount[13], 1);
    EXPECT_EQ(net->Statistics[STAT_UNITS_BUILT]->Value(7), 1);
    EXPECT_EQ(net->Statistics[STAT_AIRCRAFT_BUILT]->Value(2), 1);
    EXPECT_EQ(net->Statistics[STAT_VESSELS_BUILT]->Value(4), 1);
    EXPECT_EQ(net->Statistics[STAT_BUILDINGS_BUILT]->Value(83), 1);
    // Counting out leaves the statistics alone.
    delete Units.Active_Ptr(0);
    EXPECT_EQ(net->Statistics[STAT_UNITS_BUILT]->Value(7), 1);
}

TEST_F(Tracking, FactoryBuildingsByProductKind)
{
    BuildingClass* weap = new BuildingClass(2, HOUSE_ENGLAND);
    BuildingClass* weap2 = new BuildingClass(2, HOUSE_ENGLAND);
    BuildingClass* tent = new BuildingClass(22, HOUSE_ENGLAND);
    BuildingClass* silo = new BuildingClass(13, HOUSE_ENGLAND);
    UnitClass* tank = new UnitClass(3, HOUSE_ENGLAND);
    ASSERT_TRUE(weap && weap2 && tent && silo && tank);
    // Constructing a building does not register it as a factory. That takes this call, which is
    // why weap2 stays out of the counts until it is added further down.
    House->Factory_Count_Add(weap);
    House->Factory_Count_Add(tent);
    House->Factory_Count_Add(silo);  // produces nothing
    House->Factory_Count_Add(tank);  // no building
    House->Factory_Count_Add(nullptr);
    EXPECT_EQ(House->Factories_Of_Kind(RTTI_UNIT), 1);
    // The object kind and its type kind lead to the same counter.
    EXPECT_EQ(House->Factories_Of_Kind(RTTI_UNITTYPE), 1);
    EXPECT_EQ(House->Factories_Of_Kind(RTTI_INFANTRY), 1);
    EXPECT_EQ(House->Factories_Of_Kind(RTTI_BUILDING), 0);
    // A kind without a counter reads as 0 here, while Factory_Counter answers with a null pointer.
    EXPECT_EQ(House->Factories_Of_Kind(RTTI_ANIM), 0);
    EXPECT_EQ(House->Factory_Counter(RTTI_HOUSE), nullptr);
    EXPECT_EQ(House->Factory_Counter(RTTI_VESSELTYPE), &House->VesselFactories);

    // A second war factory halves a vehicle's build time.
    UnitTypeClass::Type_By_Index(3)->Cost = 800;
    // Measured with one war factory registered and after the cost is set, since the comparison
    // below needs both times to rest on the same cost.
    int one = tank->Build_Time();
    House->Factory_Count_Add(weap2);
    EXPECT_EQ(tank->Build_Time(), one / 2);
    House->Factory_Count_Remove(weap2);
    House->Factory_Count_Remove(weap);
    // The count runs 2, 1, 0 over the three removals and the one before them, and this repeated
    // removal leaves it at 0.
    House->Factory_Count_Remove(weap);  // never below none
    EXPECT_EQ(House->UnitFactories, 0);
}

TEST_F(Tracking, ProductionsByKind)
{
    FactoryClass* factory = new FactoryClass();
    ASSERT_NE(factory, nullptr);
    House->Set_Factory(RTTI_UNIT, factory);
    // The house keeps the factory's ID rather than a pointer, so Get_Factory has to look it up and
    // can answer null once the factory is deleted.
    EXPECT_EQ(House->UnitFactory, factory->ID);
    EXPECT_EQ(House->Get_Factory(RTTI_UNITTYPE), factory);
    EXPECT_EQ(House->Get_Factory(RTTI_INFANTRY), nullptr);
    EXPECT_EQ(House->Get_Factory(RTTI_NONE), nullptr);
    EXPECT_EQ(House->Get_Factory(RTTI_TRIGGER), nullptr);
    delete factory;
    EXPECT_EQ(House->Get_Factory(RTTI_UNIT), nullptr);  // gone from its heap
    // Setting null is how a production is cleared; the stored ID then becomes -1.
    House->Set_Factory(RTTI_UNITTYPE, nullptr);
    EXPECT_EQ(House->UnitFactory, -1);
}

TEST_F(Tracking, AirfieldsFullAndTheAircraftLimit)
{
    BuildingClass* airfield = new BuildingClass(16, HOUSE_ENGLAND);
    BuildingClass* airfield2 = new BuildingClass(16, HOUSE_ENGLAND);
    AircraftClass* mig = new AircraftClass(3, HOUSE_ENGLAND);
    ASSERT_TRUE(airfield && airfield2 && mig);
    // One plane for two airfields leaves a place free. The second plane, of another type, makes it
    // two for two, which is full: both types share the same places.
    EXPECT_FALSE(House->Airfields_Full());
    AircraftClass* yak = new AircraftClass(4, HOUSE_ENGLAND);
    ASSERT_NE(yak, nullptr);
    EXPECT_TRUE(House->Airfields_Full());
    // The plane in production is counted already.
    FactoryClass* factory = new FactoryClass();
    ASSERT_NE(factory, nullptr);
    factory->Object = yak;
    House->Set_Factory(RTTI_AIRCRAFT, factory);
    // The yak is the factory's object and is left out: 2 planes less 1 is 1, below the 2
    // airfields.
    EXPECT_FALSE(House->Airfields_Full());
    // With the yak released both planes count again, so the fields are full, as the limited cases
    // below require.
    factory->Object = nullptr;
    struct Case {
        RTTIType Kind;
        int Type;
        bool Limited;
    };
    // Even with full airfields the limit holds for types 3 and 4 only, and only when asked by type
    // kind: the same number 3 as an object kind or as a unit type is not limited.
    for (const Case& c : {Case{RTTI_AIRCRAFTTYPE, 3, true}, Case{RTTI_AIRCRAFTTYPE, 4, true},
                          Case{RTTI_AIRCRAFTTYPE, 2, false}, Case{RTTI_AIRCRAFTTYPE, 6, false},
                          Case{RTTI_AIRCRAFT, 3, false}, Case{RTTI_UNITTYPE, 3, false}}) {
        EXPECT_EQ(House->Aircraft_Limit_Reached(c.Kind, c.Type), c.Limited) << int(c.Kind) << " " << c.Type;
    }
    delete airfield2;
    delete airfield;
    EXPECT_TRUE(House->Airfields_Full());  // no airfield at all
}

TEST_F(Tracking, TheRecountsActiveRuleInCampaignAndMultiplayer)
{
    House->IsHuman = 1;
    HouseClass* computer = HouseClass::Create(HOUSE_USSR);
    ASSERT_NE(computer, nullptr);
    // Each unit has a type of its own, so each bit in the sets below stands for exactly one of
    // them.
    UnitClass* unseen = new UnitClass(1, HOUSE_ENGLAND);
    UnitClass* seen = new UnitClass(2, HOUSE_ENGLAND);
    UnitClass* theirs = new UnitClass(4, HOUSE_USSR);
    UnitClass* never = new UnitClass(5, HOUSE_ENGLAND);  // on the map but never entered the playfield
    ASSERT_TRUE(unseen && seen && theirs && never);
    for (UnitClass* unit : {unseen, seen, theirs, never}) unit->IsInLimbo = 0;
    for (UnitClass* unit : {unseen, seen, theirs}) unit->HasEnteredMap = 1;
    seen->IsDiscoveredByPlayer = 1;
    struct Case {
        GameType Game;
        uint32_t Human, Computer;
    };
    // In the campaign a human house's unit must also be discovered by the player, so only type 2
    // is active (4). In the other two games types 1 and 2 both are (2 + 4 = 6). The computer's
    // undiscovered unit is active in all three.
    for (const Case& c : {Case{GAME_NORMAL, 1u << 2, 1u << 4}, Case{GAME_SKIRMISH, (1u << 1) | (1u << 2), 1u << 4},
                          Case{GAME_INTERNET, (1u << 1) | (1u << 2), 1u << 4}}) {
        Session.Type = c.Game;
        Recount_House_Objects();
        EXPECT_EQ(House->UnitTypesActive, c.Human) << int(c.Game);
        // Owning asks for neither discovery nor entry to the map, so type 5 is in this set in
        // every game: 2 + 4 + 32 = 38.
        EXPECT_EQ(House->UnitTypesOwned, (1u << 1) | (1u << 2) | (1u << 5));
        EXPECT_EQ(computer->UnitTypesActive, c.Computer);
    }
}

TEST_F(Tracking, TheObjectChainReadsTheRealHouse)
{
    House->IsPlayerControl = 1;
    House->IsHuman = 1;
    UnitClass* tank = new UnitClass(3, HOUSE_ENGLAND);
    ASSERT_NE(tank, nullptr);
    UnitTypeClass::Type_By_Index(3)->Cost = 1000;
    EXPECT_TRUE(tank->Can_Player_Move());
    EXPECT_EQ(tank->Owner(), HOUSE_ENGLAND);
    // The handicap's cost bias and the rules' refund share of a human house.
    House->CostBias = FixedClass::From_Raw(128);
    // Raw 128 is one half in this fixed-point form, so the cost of 1000 becomes 500 before the
    // refund share is taken.
    EXPECT_EQ(tank->Refund_Amount(), Rules.RefundPercent * 500);
    // The threat a house keeps is the threat its cells show it.
    Map.ArrayCellCount = MAP_CELL_TOTAL;
    Map.Alloc_Cells();
    // A cell number is the column plus the row times the map width: column 40, row 50.
    CELL cell = 40 + 50 * MAP_CELL_W;
    House->Add_Region_Threat(Map.Cell_Region(cell), 400);
    EXPECT_EQ(Map.Cell_Threat(cell, House), 400);
    // A cell spreads a house's threat to the others, but not to its human
    // allies.
    HouseClass* friendly = HouseClass::Create(HOUSE_GREECE);
    HouseClass* enemy = HouseClass::Create(HOUSE_USSR);
    ASSERT_TRUE(friendly && enemy);
    friendly->IsHuman = 1;
    friendly->Make_Ally(HOUSE_USSR);
    Map[cell].Spread_Threat(HOUSE_USSR, 100);
    // England is human too but no ally of USSR, so it takes the spread on top of its own: 400 +
    // 100 = 500. The spreading house and its human ally stay at 0.
    EXPECT_EQ(Map.Cell_Threat(cell, House), 500);
    EXPECT_EQ(enemy->Region_Threat(Map.Cell_Region(cell)), 0);
    EXPECT_EQ(friendly->Region_Threat(Map.Cell_Region(cell)), 0);
}

}  // namespace
