// The computer player's picture of its base: the cost-weighted centre, the
// radius and the zones' defence; the zone of a coordinate at the edges of
// the core, the sides and the facings between them; the cells standing for
// the zones near the map's edge; where a new building goes against the
// house's own (the random zone and start, the whole-cell nearness rule, the
// probe cells a defence keeps clear, nothing placeable, cell 0); where a new
// unit stands guard; and the enemy vehicle an aircraft goes for.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/defencefixture.h"
#include "model/facing.h"

using namespace defence;

namespace {

constexpr int HARV = UNIT_HARVESTER;

class BaseZones : public ::testing::Test, public DefenceWorld {
protected:
    BaseZones()
    {
        // One-cell types without a bib, so that the footprints below are
        // plain; a silo is no defence, a gun is.
        for (int type : {SILO, GUN}) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->HasBib = 0;
            t->Adjacent = 2;
        }
    }

    // The computer house's base by hand: centre on a cell's centre.
    void Base_At(int x, int y, int radius)
    {
        Enemy->BaseCenter = Centre(x, y);
        Enemy->BaseRadius = radius;
    }

    // Draws the given ranges from a copy of the game's generator: the
    // state the game's generator must be in after the same draws.
    static uint32_t After(std::initializer_list<std::pair<int, int>> draws)
    {
        RandomClass copy = CurrentScenario.SyncRandom;
        for (auto [low, high] : draws) copy.Range(low, high);
        return copy.Seed;
    }
    // A seed whose first draw of the range is the value.
    static uint32_t Seed_Drawing(int low, int high, int value)
    {
        for (uint32_t seed = 1;; ++seed) {
            RandomClass copy(seed);
            if (copy.Range(low, high) == value) return seed;
        }
    }

    // A new building of the computer house waiting in limbo.
    BuildingClass* Waiting(int type) { return new BuildingClass(type, Enemy->Type_Number()); }
};

TEST_F(BaseZones, CentreRadiusAndZoneDefence)
{
    // The gun: worth something against armour, nothing against aircraft.
    BuildingTypeClass* gun = BuildingTypeClass::Type_By_Index(GUN);
    BuildingTypeClass* silo = BuildingTypeClass::Type_By_Index(SILO);

    // Nothing: no centre, no radius, every coordinate outside.
    Enemy->Recalc_Base_Center();
    EXPECT_EQ(Enemy->BaseCenter, 0u);
    EXPECT_EQ(Enemy->BaseRadius, 0);
    EXPECT_EQ(Enemy->Which_Zone(Centre(1, 1)), -1);

    // A single cheap building: radius 512, its ratings counted nowhere.
    gun->Cost = 999;
    BuildingClass* first = Place(GUN, Enemy, 40, 40);
    ASSERT_NE(first, nullptr);
    const int armour = first->Anti_Armor_Value();
    ASSERT_GT(armour, 0);
    EXPECT_EQ(Enemy->BaseCenter, first->Center_Coord());
    EXPECT_EQ(Enemy->BaseRadius, 512);
    EXPECT_EQ(Enemy->ZoneDefense[0].ArmorDefense, 0);

    // Costing 1000 it weighs 2: still radius 512, but its ratings are in
    // the core.
    gun->Cost = 1000;
    Enemy->Recalc_Base_Center();
    EXPECT_EQ(Enemy->BaseRadius, 512);
    EXPECT_EQ(Enemy->ZoneDefense[0].ArmorDefense, armour);

    // A silo (weight 1) 12 cells east and a heavy gun (cost 3000, weight 4)
    // 6 cells north of the first: the centre is their weighted mean, the
    // radius the plain sum of distances over the weighted count.
    silo->Cost = 500;
    ASSERT_NE(Place(SILO, Enemy, 52, 40), nullptr);
    gun->Cost = 3000;
    BuildingClass* north = Place(GUN, Enemy, 40, 34);
    ASSERT_NE(north, nullptr);
    // Weights 4 (the first gun now costs 3000 too), 1 and 4.
    const int x = (4 * (40 * 256 + 128) + 1 * (52 * 256 + 128) + 4 * (40 * 256 + 128)) / 9;
    const int y = (4 * (40 * 256 + 128) + 1 * (40 * 256 + 128) + 4 * (34 * 256 + 128)) / 9;
    EXPECT_EQ(Enemy->BaseCenter, XY_Coord(uint16_t(x), uint16_t(y)));
    const COORDINATE centre = Enemy->BaseCenter;
    const int radius = (Distance_Between(centre, Centre(40, 40)) + Distance_Between(centre, Centre(52, 40)) +
                        Distance_Between(centre, Centre(40, 34))) / 9;
    ASSERT_GT(radius, 512);
    EXPECT_EQ(Enemy->BaseRadius, radius);
    // Each gun's rating is in its own zone; the silo adds nothing.
    const int near_zone = Enemy->Which_Zone(first);
    const int north_zone = Enemy->Which_Zone(north);
    ASSERT_GT(near_zone, 0);
    ASSERT_GT(north_zone, 0);
    ASSERT_NE(near_zone, north_zone);
    int armour_seen = 0;
    for (const ZoneDefenseRecord& zone : Enemy->ZoneDefense) armour_seen += zone.ArmorDefense;
    EXPECT_EQ(armour_seen, 2 * armour);
    EXPECT_EQ(Enemy->ZoneDefense[near_zone].ArmorDefense, armour);
    EXPECT_EQ(Enemy->ZoneDefense[north_zone].ArmorDefense, armour);
}

TEST_F(BaseZones, ZoneOfACoordinate)
{
    Base_At(64, 64, 1000);
    const COORDINATE c = Enemy->BaseCenter;
    const int cx = Coord_X(c);
    const int cy = Coord_Y(c);
    auto at = [](int x, int y) { return XY_Coord(uint16_t(x), uint16_t(y)); };
    struct Row {
        const char* name;
        COORDINATE coord;
        int zone;
    } rows[] = {
        {"the centre", c, 0},
        {"one radius north", at(cx, cy - 1000), 0},
        {"just past one radius", at(cx, cy - 1001), 1},
        {"four radii east", at(cx + 4000, cy), 2},
        {"past four radii", at(cx + 4001, cy), -1},
        {"south", at(cx, cy + 2000), 3},
        {"west", at(cx - 2000, cy), 4},
        // The diagonals: facing 32 is east, 224 west.
        {"north-east", at(cx + 1500, cy - 1500), 2},
        {"north-west", at(cx - 1500, cy - 1520), 4},
        {"a step north of north-east", at(cx + 1500, cy - 1520), 1},
        {"a step north of north-west", at(cx - 1500, cy - 1600), 1},
        {"coordinate 0", 0, -1},
    };
    ASSERT_EQ(Facing256_Between(cx, cy, cx + 1500, cy - 1500), 32);
    ASSERT_EQ(Facing256_Between(cx, cy, cx - 1500, cy - 1520), 224);
    ASSERT_EQ(Facing256_Between(cx, cy, cx + 1500, cy - 1520), 31);
    ASSERT_EQ(Facing256_Between(cx, cy, cx - 1500, cy - 1600), 225);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Enemy->Which_Zone(row.coord), row.zone);
    }
    // The cell form takes the cell's centre, the object form the object's.
    EXPECT_EQ(Enemy->Which_Zone(Cell(64, 58)), 1);
    EXPECT_EQ(Enemy->Which_Zone(Cell(64, 80)), -1);
    EXPECT_EQ(Enemy->Which_Zone(static_cast<const ObjectClass*>(nullptr)), -1);
    UnitClass* tank = Place_Unit(0, Player->Type_Number(), 70, 64);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(Enemy->Which_Zone(tank), 2);
}

TEST_F(BaseZones, ZoneCellsStopAtTheMapsEdge)
{
    Base_At(60, 60, 512);
    EXPECT_EQ(Enemy->Zone_Cell(0), Cell(60, 60));
    EXPECT_EQ(Enemy->Zone_Cell(1), Cell(60, 54));
    EXPECT_EQ(Enemy->Zone_Cell(3), Cell(60, 66));
    EXPECT_EQ(Enemy->Zone_Cell(4), Cell(54, 60));
    EXPECT_EQ(Enemy->Zone_Cell(5), 0);
    EXPECT_EQ(Enemy->Zone_Cell(-1), 0);
    // Three radii west of a base three cells from the left edge lie past
    // it: the edge's cell on the same row, not a cell at the far right.
    Base_At(3, 60, 512);
    EXPECT_EQ(Enemy->Zone_Cell(4), Cell(0, 60));
    Base_At(70, 125, 512);
    EXPECT_EQ(Enemy->Zone_Cell(3), Cell(70, 127));
}

TEST_F(BaseZones, BuildingGoesAgainstTheBaseNearestTheZone)
{
    // A silo alone at (60, 60), the base's centre; a second silo (no
    // defence: every zone scores 0, so the drawn zone stands) is put
    // against it on the side nearest the zone's cell. A position must be
    // a whole cell nearer than the best so far to replace it.
    ASSERT_NE(Place(SILO, Enemy, 60, 60), nullptr);
    ASSERT_EQ(Enemy->BaseCenter, Centre(60, 60));
    ASSERT_EQ(Enemy->BaseRadius, 512);
    BuildingClass* silo = Waiting(SILO);
    ASSERT_NE(silo, nullptr);
    struct Row {
        int zone;
        CELL corner;
    } rows[] = {
        {0, Cell(59, 59)}, {1, Cell(59, 59)}, {2, Cell(61, 59)}, {3, Cell(59, 61)}, {4, Cell(59, 59)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        CurrentScenario.SyncRandom.Seed = Seed_Drawing(0, 4, row.zone);
        // The zone, then the building to start from (two live buildings).
        const uint32_t after = After({{0, 4}, {0, 1}});
        EXPECT_EQ(Enemy->Choose_AI_Build_Coord(silo), Cell_Center_Coord(row.corner));
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
    }
}

TEST_F(BaseZones, DefenceGoesWhereItsZoneIsShort)
{
    // The north and west sides have guns, the core its share: east and
    // south fall short of the sides' average and score alike, and the
    // lower-numbered of them (east) wins whatever the draw.
    ASSERT_NE(Place(SILO, Enemy, 60, 60), nullptr);
    BuildingClass* gun = Waiting(GUN);
    ASSERT_NE(gun, nullptr);
    const int armour = gun->Anti_Armor_Value();
    ASSERT_GT(armour, 0);
    Enemy->ZoneDefense[0].ArmorDefense = 2 * armour;
    Enemy->ZoneDefense[1].ArmorDefense = 4 * armour;
    Enemy->ZoneDefense[4].ArmorDefense = 4 * armour;
    for (int zone = 0; zone < 5; ++zone) {
        SCOPED_TRACE(zone);
        CurrentScenario.SyncRandom.Seed = Seed_Drawing(0, 4, zone);
        const uint32_t after = After({{0, 4}, {0, 1}});
        EXPECT_EQ(Enemy->Choose_AI_Build_Coord(gun), Centre(61, 59));
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
    }
}

TEST_F(BaseZones, DefenceKeepsItsProbeCellsClear)
{
    // Around the silo at (60, 60) only the four cells beside it are free:
    // the diagonal ones hold vehicles. Every free position has the silo in
    // one of its probe cells, so when the silo's type must stand next to
    // its kind (Adjacent 1) a defence finds no place at all, while any
    // other building does.
    ASSERT_NE(Place(SILO, Enemy, 60, 60), nullptr);
    for (auto [x, y] : {std::pair{59, 59}, {61, 59}, {59, 61}, {61, 61}}) {
        ASSERT_NE(Place_Unit(0, Player->Type_Number(), x, y), nullptr);
    }
    struct Row {
        const char* name;
        int type;
        int adjacent;
        bool placed;
    } rows[] = {
        {"a defence beside an adjacent-1 building", GUN, 1, false},
        {"a defence beside an adjacent-2 building", GUN, 2, true},
        {"a silo beside an adjacent-1 building", SILO, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildingTypeClass::Type_By_Index(SILO)->Adjacent = row.adjacent;
        BuildingClass* waiting = Waiting(row.type);
        ASSERT_NE(waiting, nullptr);
        const COORDINATE spot = Enemy->Choose_AI_Build_Coord(waiting);
        if (row.placed) {
            const CELL cell = Cell_Of_Coord(spot);
            EXPECT_EQ(Distance_Between(spot, Centre(60, 60)), 256) << cell;
        } else {
            EXPECT_EQ(spot, 0u);
        }
        delete waiting;
    }
}

TEST_F(BaseZones, NothingPlaceableAndCellZeroAreNoPlace)
{
    // A silo in the top-left corner of a map whose playfield reaches cell
    // 0: drawn toward the west zone (whose cell is the corner itself, the
    // base being at the edge), the best position is cell 0: no place.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    ASSERT_NE(Place(SILO, Enemy, 1, 0), nullptr);
    ASSERT_EQ(Enemy->Zone_Cell(4), Cell(0, 0));
    BuildingClass* silo = Waiting(SILO);
    ASSERT_NE(silo, nullptr);
    CurrentScenario.SyncRandom.Seed = Seed_Drawing(0, 4, 4);
    EXPECT_EQ(Enemy->Choose_AI_Build_Coord(silo), 0u);
    // Toward the south the corner is not the best: a position is found.
    CurrentScenario.SyncRandom.Seed = Seed_Drawing(0, 4, 3);
    EXPECT_EQ(Enemy->Choose_AI_Build_Coord(silo), Centre(0, 1));
    // A house whose buildings are all off the map has nowhere to build,
    // and still draws both numbers.
    Buildings.Active_Ptr(0)->Limbo();
    CurrentScenario.SyncRandom.Seed = 77;
    const uint32_t after = After({{0, 4}, {0, 1}});
    EXPECT_EQ(Enemy->Choose_AI_Build_Coord(silo), 0u);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
}

TEST_F(BaseZones, GuardCellsAroundTheBase)
{
    Base_At(60, 60, 1024);
    UnitTypeClass::Type_By_Index(0)->Primary = Gun;
    UnitClass* tank = Place_Unit(0, Enemy->Type_Number(), 20, 20);
    ASSERT_NE(tank, nullptr);
    ASSERT_GT(tank->Anti_Armor_Value(), 0);
    BuildingClass* silo = Waiting(SILO);
    ASSERT_NE(silo, nullptr);
    // Sides in facing ranges; north wraps round 0.
    const int lowest[5] = {0, -32, 32, 96, 160};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // A combat object: a side, two to three radii out, in its facings.
        CurrentScenario.SyncRandom.Seed = seed;
        RandomClass copy = CurrentScenario.SyncRandom;
        const int side = copy.Range(1, 4);
        copy.Range(2048, 3072);
        copy.Range(lowest[side], lowest[side] + 64);
        const CELL cell = Enemy->Choose_Build_Cell(tank);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, copy.Seed);
        const COORDINATE at = Cell_Center_Coord(cell);
        const int distance = Distance_Between(Enemy->BaseCenter, at);
        EXPECT_GE(distance, 2048 - 256);
        // The lepton distance counts a diagonal up to a sixteenth long.
        EXPECT_LE(distance, 3072 * 17 / 16 + 256);
        const COORDINATE c = Enemy->BaseCenter;
        const int facing = Facing256_Between(Coord_X(c), Coord_Y(c), Coord_X(at), Coord_Y(at));
        const int off = int8_t(uint8_t(facing - (lowest[side] + 32)));
        EXPECT_LE(std::abs(off), 32 + 8) << "side " << side << " facing " << facing;

        // Anything else: within the core, one draw for the reach and one
        // for the scatter's facing.
        CurrentScenario.SyncRandom.Seed = seed;
        const uint32_t after = After({{0, 1024}, {0, 255}});
        const CELL inner = Enemy->Choose_Build_Cell(silo);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
        EXPECT_LE(Distance_Between(Enemy->BaseCenter, Cell_Center_Coord(inner)), 1024 + 256);
    }
    // A base at the top edge sends its northern guards to the top rows,
    // not round to the bottom of the map.
    Base_At(60, 2, 512);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CurrentScenario.SyncRandom.Seed = seed;
        RandomClass copy(seed);
        if (copy.Range(1, 4) != 1) continue;
        EXPECT_LE(Enemy->Choose_Build_Cell(tank) / MAP_CELL_W, 3) << seed;
    }
}

TEST_F(BaseZones, VehicleTargetForAircraft)
{
    // An anti-aircraft vehicle type: its rating against aircraft is not 0.
    BulletTypeClass* flak = BulletTypeClass::Type_By_Index(2);
    flak->IsAntiAir = 1;
    WeaponTypeClass* aa = Arm(2, 100, 8 * 256, 10, Blast);
    aa->Projectile = flak;
    constexpr int AA = 3;
    UnitTypeClass::Type_By_Index(AA)->Primary = aa;

    // The player's base at (100, 100), radius 512: a vehicle there is at
    // home. The aircraft of the computer house look from (20, 20).
    Player->BaseCenter = Centre(100, 100);
    Player->BaseRadius = 512;
    const COORDINATE from = Centre(20, 20);
    struct Vehicle {
        int type;
        int x, y;
        bool limbo = false;
        bool own = false;
    };
    struct Row {
        const char* name;
        std::vector<Vehicle> vehicles;
        int chosen;  // index, -1 none
    } rows[] = {
        {"nothing", {}, -1},
        {"the nearer", {{0, 30, 20}, {0, 25, 20}}, 1},
        {"the first of equals", {{0, 25, 20}, {0, 20, 25}}, 0},
        {"anti-aircraft counts twice as far", {{AA, 25, 20}, {0, 29, 20}}, 1},
        {"a harvester half as far", {{0, 25, 20}, {HARV, 29, 20}}, 1},
        {"one on the spot is replaced by a farther one", {{0, 20, 20}, {0, 50, 50}}, 1},
        {"at home in its base", {{0, 100, 101}, {0, 90, 90}}, 1},
        {"in limbo", {{0, 21, 20, true}, {0, 90, 90}}, 1},
        {"its own", {{0, 21, 20, false, true}, {0, 90, 90}}, 1},
        {"only its own", {{0, 21, 20, false, true}}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<UnitClass*> made;
        for (const Vehicle& v : row.vehicles) {
            HouseClass* owner = v.own ? Enemy : Player;
            UnitClass* unit = Place_Unit(v.type, owner->Type_Number(), v.x, v.y);
            ASSERT_NE(unit, nullptr);
            if (v.limbo) unit->Limbo();
            made.push_back(unit);
        }
        const TARGET expected = row.chosen < 0 ? TARGET_NONE : As_Target(made[row.chosen]);
        EXPECT_EQ(Enemy->Find_Vehicle_Target(from), expected);
        for (UnitClass* unit : made) delete unit;
    }
}

TEST_F(BaseZones, GuardingAircraftGoesForTheVehicle)
{
    // A computer helicopter hovering below flying height on guard, a tank
    // of the player's in the open out of reach: it attacks the tank, unless its
    // house is alerted.
    AircraftTypeClass* type = AircraftTypeClass::Type_By_Index(0);
    type->Primary = Gun;
    type->MaxAmmo = -1;
    UnitClass* tank = Place_Unit(0, Player->Type_Number(), 40, 20);
    ASSERT_NE(tank, nullptr);
    for (int state : {0, 3}) {
        SCOPED_TRACE(state);
        Enemy->State = uint8_t(state);
        AircraftClass* heli = new AircraftClass(0, Enemy->Type_Number());
        ASSERT_NE(heli, nullptr);
        heli->Height = 100;
        ++ScenarioInitDepth;
        ASSERT_TRUE(heli->Unlimbo(Centre(20, 20), 0));
        --ScenarioInitDepth;
        heli->Mission_Guard();
        EXPECT_EQ(heli->Target, state == 3 ? TARGET_NONE : As_Target(tank));
        EXPECT_EQ(heli->MissionQueue == MISSION_ATTACK, state != 3);
        delete heli;
    }
}

}  // namespace
