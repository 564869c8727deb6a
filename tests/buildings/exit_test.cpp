// Objects leaving buildings: the exit cells in their order (lists and the
// ring around the foundation, cells off the map skipped), each kind of
// object through each kind of building with its first orders, and the
// computer house's new building on its planned site.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "houses/base.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/target.h"
#include "terrain/overlay.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

constexpr int WEAP = 2, FACT = 11, PROC = 12, HPAD = 14, POWR = 17, BARR = 21, KENN = 23, FIX = 24, SYRD = 27,
              SPEN = 28, SBAG = 37;
constexpr int E1 = 0, TANK = 2, DESTROYER = 2;

struct Offset {
    int X;
    int Y;
};

class BuildingExit : public ::testing::Test, public FightWorld {
protected:
    BuildingExit()
    {
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->OwnerHouses = HOUSEF_ALL;
            t->PowerOutput = t->PowerDrain = t->Storage = 0;
        }
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        BasePlan.Clear();
        Enemy->IsHuman = 0;
        Enemy->BuildBuilding = -1;
        Player->IQ = 0;
        Enemy->IQ = 0;
    }
    ~BuildingExit() override
    {
        BasePlan.Clear();
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
    }

    // A building standing finished with its corner at a cell.
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = building->Unlimbo(Centre(x, y), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        return building;
    }
    // Parks a friendly vehicle in a cell: no one else may enter it.
    void Block(int x, int y) { ASSERT_NE(Place_Unit(TANK, 1, x, y), nullptr) << x << "," << y; }

    // The cells the building's exit search gives one after another, each
    // blocked once found by a vehicle, for an object that is not on the map.
    std::vector<CELL> Exits(BuildingClass* building, TechnoClass* object, int limit = 20)
    {
        std::vector<CELL> found;
        for (int i = 0; i < limit; ++i) {
            CELL cell = building->Find_Exit_Cell(object);
            if (cell == 0) break;
            found.push_back(cell);
            if (Place_Unit(TANK, 1, cell & 127, cell >> 7) == nullptr) break;
        }
        return found;
    }
    static std::vector<CELL> Cells_From(int x, int y, const std::vector<Offset>& offsets)
    {
        std::vector<CELL> cells;
        for (const Offset& o : offsets) cells.push_back(Cell(x + o.X, y + o.Y));
        return cells;
    }
    static MissionType Ordered(const TechnoClass* object)
    {
        return object->MissionQueue != MISSION_NONE ? object->MissionQueue : object->Mission;
    }
};

TEST_F(BuildingExit, ExitCellsComeInTheListsOrderOrRoundTheFoundation)
{
    InfantryClass* soldier = new InfantryClass(E1, 1);
    UnitClass* tank = new UnitClass(TANK, 1);
    ASSERT_TRUE(soldier && tank);

    // The barracks' list, its repeated entry found once.
    BuildingClass* barracks = Place(BARR, Player, 20, 20);
    ASSERT_NE(barracks, nullptr);
    EXPECT_EQ(Exits(barracks, soldier), Cells_From(20, 20,
                                                   {{1, 2}, {2, 2}, {0, 2}, {-1, 2}, {-1, -1}, {0, -1}, {1, -1},
                                                    {2, -1}, {-1, 0}, {2, 0}, {2, 1}, {-1, 1}}));

    // A power plant has no list: the ring, above and below by column,
    // then left and right by row (the corners come first the first time).
    BuildingClass* power = Place(POWR, Player, 40, 40);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(Exits(power, tank), Cells_From(40, 40,
                                             {{-1, -1}, {-1, 2}, {0, -1}, {0, 2}, {1, -1}, {1, 2}, {2, -1}, {2, 2},
                                              {-1, 0}, {2, 0}, {-1, 1}, {2, 1}}));

    // The sub pen keeps its own list (its fourth entry lies under its own
    // foundation); the shipyard has none and rings.
    BuildingClass* pen = Place(SPEN, Player, 60, 20);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(Exits(pen, tank, 4), Cells_From(60, 20, {{0, 2}, {2, 2}, {-1, 2}, {3, 2}}));
    BuildingClass* yard = Place(SYRD, Player, 80, 20);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(Exits(yard, tank, 3), Cells_From(80, 20, {{-1, -1}, {-1, 3}, {0, -1}}));
}

TEST_F(BuildingExit, CellsOffTheMapOrPlayfieldAreNoExits)
{
    InfantryClass* soldier = new InfantryClass(E1, 1);
    ASSERT_NE(soldier, nullptr);
    // At the playfield's left edge the list's first column lies outside.
    BuildingClass* west = Place(BARR, Player, 1, 30);
    ASSERT_NE(west, nullptr);
    EXPECT_EQ(Exits(west, soldier), Cells_From(1, 30,
                                               {{1, 2}, {2, 2}, {0, 2}, {0, -1}, {1, -1}, {2, -1}, {2, 0},
                                                {2, 1}}));

    // With the playfield the whole map, a cell past the last column would
    // fall onto the first of a lower row: it is skipped.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    BuildingClass* east = Place(BARR, Player, 126, 60);
    ASSERT_NE(east, nullptr);
    Block(127, 62);
    EXPECT_EQ(east->Find_Exit_Cell(soldier), Cell(126, 62));

    // A ring around a building in the map's corner keeps to the map.
    BuildingClass* corner = Place(POWR, Player, 0, 0);
    ASSERT_NE(corner, nullptr);
    UnitClass* tank = new UnitClass(TANK, 1);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(Exits(corner, tank), Cells_From(0, 0, {{0, 2}, {1, 2}, {2, 2}, {2, 0}, {2, 1}}));
}

TEST_F(BuildingExit, EachKindLeavesItsWayWithItsFirstOrders)
{
    // A soldier out of the barracks heads for the first exit cell, facing
    // it, from the barracks' exit point; the barracks talks it out.
    BuildingClass* barracks = Place(BARR, Player, 20, 20);
    ASSERT_NE(barracks, nullptr);
    InfantryClass* soldier = new InfantryClass(E1, 1);
    ASSERT_EQ(barracks->Exit_Object(soldier), EXIT_DONE);
    EXPECT_FALSE(soldier->IsInLimbo);
    EXPECT_EQ(Ordered(soldier), MISSION_MOVE);
    EXPECT_EQ(soldier->Destination, Cell_As_Target(Cell(21, 22)));
    // Two rows down and one across is south-east.
    EXPECT_EQ(soldier->PrimaryFacing.Current_Facing(), 96);
    EXPECT_EQ(Cell_Of_Coord(soldier->Coord), Cell_Of_Coord(barracks->Exit_Coord()));

    // A house clever enough sends it on to guard a cell of its base.
    Player->IQ = Rules.IQGuardArea;
    Player->BaseCenter = Centre(30, 30);
    InfantryClass* guard = new InfantryClass(E1, 1);
    ASSERT_EQ(barracks->Exit_Object(guard), EXIT_DONE);
    EXPECT_EQ(Ordered(guard), MISSION_GUARD_AREA);
    // Where exactly it guards is the house's choice, tested with the house.
    EXPECT_EQ(Target_Kind(guard->ArchiveTarget), RTTI_CELL);
    Player->IQ = 0;

    // A vehicle of the weapons factory stands exactly in its door facing
    // south; the factory unloads it.
    BuildingClass* weap = Place(WEAP, Player, 40, 20);
    ASSERT_NE(weap, nullptr);
    UnitClass* tank = new UnitClass(TANK, 1);
    ASSERT_EQ(weap->Exit_Object(tank), EXIT_DONE);
    EXPECT_EQ(tank->Coord, weap->Exit_Coord());
    EXPECT_EQ(tank->PrimaryFacing.Current_Facing(), 128);
    EXPECT_EQ(Ordered(weap), MISSION_UNLOAD);
    EXPECT_EQ(weap->Radio, tank);

    // A refinery's vehicle docks below it to harvest; a soldier is sent off.
    BuildingClass* proc = Place(PROC, Player, 60, 20);
    ASSERT_NE(proc, nullptr);
    UnitClass* harvester = new UnitClass(UNIT_HARVESTER, 1);
    ASSERT_EQ(proc->Exit_Object(harvester), EXIT_DONE);
    CELL centre = Cell_Of_Coord(proc->Center_Coord());
    EXPECT_EQ(harvester->Coord, Cell_Center_Coord(centre - 1 + 2 * 128));
    EXPECT_EQ(harvester->PrimaryFacing.Current_Facing(), 128);
    EXPECT_EQ(harvester->PrimaryFacing.Desired_Facing(), 128);
    EXPECT_EQ(Ordered(harvester), MISSION_HARVEST);
    InfantryClass* visitor = new InfantryClass(E1, 1);
    EXPECT_EQ(proc->Exit_Object(visitor), EXIT_REFUSED);
    EXPECT_TRUE(visitor->IsInLimbo);
    delete visitor;

    // A kennel lets its dog out by its list, without a word.
    BuildingClass* kennel = Place(KENN, Player, 80, 20);
    ASSERT_NE(kennel, nullptr);
    InfantryClass* dog = new InfantryClass(INFANTRY_DOG, 1);
    ASSERT_EQ(kennel->Exit_Object(dog), EXIT_DONE);
    EXPECT_EQ(dog->Destination, Cell_As_Target(Cell(81, 22)));
    EXPECT_EQ(kennel->Radio, nullptr);

    // Any other building lets a vehicle out into its ring.
    BuildingClass* depot = Place(FIX, Player, 20, 50);
    ASSERT_NE(depot, nullptr);
    UnitClass* jeep = new UnitClass(UNIT_JEEP, 1);
    ASSERT_EQ(depot->Exit_Object(jeep), EXIT_DONE);
    EXPECT_EQ(jeep->Destination, Cell_As_Target(Cell(19, 49)));

    // Ships leave only shipyards and sub pens, facing away from them.
    BuildingClass* yard = Place(SYRD, Player, 60, 50);
    ASSERT_NE(yard, nullptr);
    VesselClass* ship = new VesselClass(DESTROYER, 1);
    EXPECT_EQ(depot->Exit_Object(ship), EXIT_REFUSED);
    ASSERT_EQ(yard->Exit_Object(ship), EXIT_DONE);
    EXPECT_EQ(ship->Coord, Centre(59, 49));
    EXPECT_EQ(Ordered(ship), MISSION_GUARD);

    // Nothing, and a building for a person's house, stay where they are.
    EXPECT_EQ(barracks->Exit_Object(nullptr), EXIT_REFUSED);
    BuildingClass* fact = Place(FACT, Player, 90, 50);
    ASSERT_NE(fact, nullptr);
    BuildingClass* product = new BuildingClass(POWR, 1);
    EXPECT_EQ(fact->Exit_Object(product), EXIT_REFUSED);
    EXPECT_TRUE(product->IsInLimbo);
}

TEST_F(BuildingExit, ABarracksWithEveryExitBlockedKeepsItsSoldier)
{
    BuildingClass* barracks = Place(BARR, Player, 20, 20);
    ASSERT_NE(barracks, nullptr);
    for (const Offset& o : std::vector<Offset>{{1, 2}, {2, 2}, {0, 2}, {-1, 2}, {-1, -1}, {0, -1}, {1, -1},
                                               {2, -1}, {-1, 0}, {2, 0}, {2, 1}, {-1, 1}}) {
        Block(20 + o.X, 20 + o.Y);
    }
    InfantryClass* soldier = new InfantryClass(E1, 1);
    EXPECT_EQ(barracks->Exit_Object(soldier), EXIT_REFUSED);
    EXPECT_TRUE(soldier->IsInLimbo);
    delete soldier;
}

TEST_F(BuildingExit, AWeaponsFactoryWithItsDoorBlockedStillTakesTheVehicleIn)
{
    BuildingClass* weap = Place(WEAP, Player, 40, 20);
    ASSERT_NE(weap, nullptr);
    // Every cell it could drive out to is taken: the new one is put down
    // in the door all the same, and the unload sequence deals with it.
    for (const Offset& o : std::vector<Offset>{{1, 2}, {-1, 3}, {0, 3}, {1, 3}, {-2, 3}, {2, 3}}) {
        Block(40 + o.X, 20 + o.Y);
    }
    UnitClass* tank = new UnitClass(TANK, 1);
    ASSERT_EQ(weap->Exit_Object(tank), EXIT_DONE);
    EXPECT_FALSE(tank->IsInLimbo);
    EXPECT_EQ(tank->Coord, weap->Exit_Coord());
    EXPECT_EQ(Ordered(weap), MISSION_UNLOAD);
    EXPECT_EQ(ScenarioInitDepth, 0);
}

TEST_F(BuildingExit, AircraftLandOnAFreePadOrFlyInFromTheNearerEdge)
{
    BuildingClass* pad = Place(HPAD, Player, 20, 40);
    ASSERT_NE(pad, nullptr);
    // The pad came with a helicopter of its own: send it away.
    ASSERT_NE(pad->Radio, nullptr);
    RadioClass* own = pad->Radio;
    pad->Transmit_Message(RADIO_OVER_OUT);
    own->Limbo();
    ASSERT_EQ(pad->Radio, nullptr);
    AircraftClass* first = new AircraftClass(5, 1);
    ASSERT_EQ(pad->Exit_Object(first), EXIT_DONE);
    EXPECT_EQ(first->Coord, pad->Docking_Coord());
    EXPECT_EQ(first->Height, 0);
    EXPECT_EQ(pad->Radio, first);

    // The pad is taken: the next enters from the map's side nearer the
    // pad, just outside the playfield (1..126), at a row within it.
    struct Case {
        int PadX;
        int Column;
        bool WholeMap;
    };
    const Case cases[] = {{20, 0, false}, {100, 127, false}, {20, 0, true}, {100, 127, true}};
    int row_of_pad = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pad at " << c.PadX << (c.WholeMap ? " whole map" : ""));
        // With the playfield the whole map the column beyond it is the
        // map's edge.
        if (c.WholeMap) Map.Set_Map_Dimensions(0, 0, 128, 128);
        row_of_pad += 10;
        BuildingClass* busy = c.PadX == 20 ? pad : Place(HPAD, Player, c.PadX, row_of_pad);
        ASSERT_NE(busy, nullptr);
        uint32_t seed = CurrentScenario.SyncRandom.Seed;
        AircraftClass* second = new AircraftClass(5, 1);
        ASSERT_EQ(busy->Exit_Object(second), EXIT_DONE);
        EXPECT_NE(CurrentScenario.SyncRandom.Seed, seed);
        CELL entry = Cell_Of_Coord(second->Coord);
        EXPECT_EQ(entry & 127, c.Column);
        int row = entry >> 7;
        EXPECT_GE(row, Map.PlayfieldY);
        EXPECT_LT(row, Map.PlayfieldY + Map.PlayfieldHeight);
        EXPECT_EQ(Ordered(second), MISSION_MOVE);
        EXPECT_EQ(second->Destination, Cell_As_Target(busy->Nearest_Clear_Cell()));
        EXPECT_NE(busy->Radio, second);
    }
}

TEST_F(BuildingExit, AComputerHousesBuildingGoesOnItsPlannedSite)
{
    BuildingClass* fact = Place(FACT, Enemy, 20, 20);
    ASSERT_NE(fact, nullptr);

    // No plan: it goes where the house itself chooses, by its base.
    BuildingClass* own_choice = new BuildingClass(POWR, 2);
    EXPECT_EQ(fact->Exit_Object(own_choice), EXIT_DONE);
    EXPECT_FALSE(own_choice->IsInLimbo);
    BuildingClass* power = new BuildingClass(POWR, 2);

    // The first unbuilt node of its type; the choice it was made for is
    // taken back.
    BasePlan.Nodes.Add(BaseNodeClass{uint8_t(POWR), int16_t(Cell(30, 20))});
    BasePlan.Nodes.Add(BaseNodeClass{uint8_t(POWR), int16_t(Cell(40, 20))});
    Enemy->BuildBuilding = POWR;
    ASSERT_EQ(fact->Exit_Object(power), EXIT_DONE);
    EXPECT_EQ(Cell_Of_Coord(power->Coord), Cell(30, 20));
    EXPECT_EQ(Enemy->BuildBuilding, -1);
    EXPECT_TRUE(BasePlan.Is_Built(0));
    EXPECT_EQ(BasePlan.Next_Buildable(POWR), &BasePlan.Nodes[1]);

    // A friendly vehicle on the next site: it is told to move (by a house
    // clever enough to scatter), and the building waits.
    Enemy->IQ = Rules.IQScatter;
    UnitClass* parked = Place_Unit(TANK, 2, 41, 21);
    ASSERT_NE(parked, nullptr);
    BuildingClass* second = new BuildingClass(POWR, 2);
    EXPECT_EQ(fact->Exit_Object(second), EXIT_RETRY);
    EXPECT_TRUE(second->IsInLimbo);
    EXPECT_NE(parked->Destination, TARGET_NONE);
    parked->Limbo();
    ASSERT_EQ(fact->Exit_Object(second), EXIT_DONE);
    EXPECT_EQ(Cell_Of_Coord(second->Coord), Cell(40, 20));

    // A wall is an overlay once placed: its object is gone, and the choice
    // is still taken back by the type it had.
    BasePlan.Nodes.Add(BaseNodeClass{uint8_t(SBAG), int16_t(Cell(50, 20))});
    Enemy->BuildBuilding = SBAG;
    BuildingClass* wall = new BuildingClass(SBAG, 2);
    ASSERT_EQ(fact->Exit_Object(wall), EXIT_DONE);
    EXPECT_EQ(Enemy->BuildBuilding, -1);
    EXPECT_NE(Map[Cell(50, 20)].OverlayType, CELL_OVERLAY_NONE);
}

}  // namespace

// What a factory of the player offers goes onto the sidebar: every type of
// its kind the house may build, dogs only from kennels and soldiers only
// from barracks; an undiscovered or a computer's factory offers nothing.
TEST_F(BuildingExit, FactoriesOfferWhatThePlayerMayBuild)
{
    auto offered = [](int kind) {
        std::vector<int> ids;
        for (int column = 0; column < 2; ++column) {
            const auto& strip = Map.Column[column];
            for (int i = 0; i < strip.BuildableCount; ++i) {
                if (strip.Buildables[i].BuildableType == kind) ids.push_back(strip.Buildables[i].BuildableID);
            }
        }
        return ids;
    };
    auto clear = [] {
        Map.Column[0].Init_Clear();
        Map.Column[1].Init_Clear();
    };
    for (int id = 0; id < INFANTRY_COUNT; ++id) {
        InfantryTypeClass* type = InfantryTypeClass::Type_By_Index(id);
        type->TechLevel = 1;
        type->OwnerHouses = HOUSEF_ALL;
        type->Prerequisite = 0;
    }
    Player->Settings.TechLevel = 10;
    clear();
    ++ScenarioInitDepth;

    BuildingClass* kennel = Place(BUILDING_KENNEL, Player, 20, 20);
    BuildingClass* barracks = Place(BUILDING_TENT, Player, 30, 20);
    BuildingClass* theirs = Place(BUILDING_TENT, Enemy, 40, 20);
    ASSERT_NE(kennel, nullptr);
    ASSERT_NE(barracks, nullptr);
    ASSERT_NE(theirs, nullptr);

    theirs->IsDiscoveredByPlayer = 1;
    theirs->Update_Buildables();
    barracks->IsDiscoveredByPlayer = 0;
    barracks->Update_Buildables();
    EXPECT_TRUE(offered(RTTI_INFANTRYTYPE).empty());

    kennel->IsDiscoveredByPlayer = 1;
    kennel->Update_Buildables();
    std::vector<int> dogs = offered(RTTI_INFANTRYTYPE);
    ASSERT_FALSE(dogs.empty());
    for (int id : dogs) EXPECT_TRUE(InfantryTypeClass::Type_By_Index(id)->IsCanine) << id;

    clear();
    barracks->IsDiscoveredByPlayer = 1;
    barracks->Update_Buildables();
    std::vector<int> soldiers = offered(RTTI_INFANTRYTYPE);
    int expected = 0;
    for (int id = 0; id < INFANTRY_COUNT; ++id) {
        if (!InfantryTypeClass::Type_By_Index(id)->IsCanine) ++expected;
    }
    EXPECT_EQ(int(soldiers.size()), expected);
    for (int id : soldiers) EXPECT_FALSE(InfantryTypeClass::Type_By_Index(id)->IsCanine) << id;

    --ScenarioInitDepth;
    clear();
}
