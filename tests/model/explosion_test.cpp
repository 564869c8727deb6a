// Explosions on a map of cells: who an explosion at a point reaches and
// how far it stands, walls, ore and bridges, the shares of a large blast,
// and the animation that shows an explosion.
#include <gtest/gtest.h>

#include <climits>

#include "model/combat.h"
#include "model/fightfixture.h"
#include "model/tables.h"
#include "shell/special.h"
#include "terrain/overlay.h"

namespace {

class Explosions : public ::testing::Test {
protected:
    FightWorld World;
};

// The damage of each cell of a large blast by an independent reading of
// the rule: the share is the inverse of radius over distance, both in 8.8
// fixed point, so it comes out as distance / radius with the truncations
// of each step.
int Blast_Share_Damage(int r, int i, int j, int damage)
{
    int dx = std::abs(i), dy = std::abs(j);
    int dist = std::max(dx, dy) + std::min(dx, dy) / 2;
    long long share = 256;
    if (dist != 0) {
        long long inverse = (long long)r * 256 / dist;
        if (inverse != 256 && inverse != 0) share = 65536 / inverse;
    }
    long long result = (share * damage + 128) >> 8;
    return result > INT_MAX ? INT_MAX : int(result);
}

}  // namespace

TEST_F(Explosions, ReachEveryoneWithinACellAndAHalfButTheSource)
{
    COORDINATE point = FightWorld::Centre(20, 20);
    // The vehicle first: it may not drive into a cell the recorder holds.
    UnitClass* source = World.Place_Unit(0, 1, 20, 20);
    HitRecorderClass* centre = World.Place_Recorder(point);
    HitRecorderClass* east = World.Place_Recorder(FightWorld::Centre(21, 20));           // 256 away
    HitRecorderClass* corner = World.Place_Recorder(FightWorld::Centre(21, 21));         // 384 away: out
    HitRecorderClass* near_corner = World.Place_Recorder(FightWorld::Centre(21, 21) - 0x00010001);  // 382
    HitRecorderClass* far = World.Place_Recorder(FightWorld::Centre(22, 20));            // not a neighbour
    ASSERT_TRUE(centre && east && corner && near_corner && far && source);

    Damage_At_Coord(point, 90, source, 1);
    ASSERT_EQ(centre->Hits.size(), 1u);
    EXPECT_EQ(centre->Hits[0].Damage, 90);
    EXPECT_EQ(centre->Hits[0].Distance, 0);
    EXPECT_EQ(centre->Hits[0].Warhead, 1);
    ASSERT_EQ(east->Hits.size(), 1u);
    EXPECT_EQ(east->Hits[0].Distance, 256);
    ASSERT_EQ(near_corner->Hits.size(), 1u);
    EXPECT_EQ(near_corner->Hits[0].Distance, 382);
    EXPECT_TRUE(corner->Hits.empty());
    EXPECT_TRUE(far->Hits.empty());
    EXPECT_EQ(source->Strength, 100);
    EXPECT_FALSE(centre->IsToDamage || east->IsToDamage || corner->IsToDamage);

    // No damage, no warhead, a number that names none, weapons switched off.
    Damage_At_Coord(point, 0, nullptr, 1);
    Damage_At_Coord(point, 50, nullptr, -1);
    Damage_At_Coord(point, 50, nullptr, 99);
    SpecialFlags |= SPECIAL_NO_DAMAGE;
    Damage_At_Coord(point, 50, nullptr, 1);
    SpecialFlags &= ~SPECIAL_NO_DAMAGE;
    EXPECT_EQ(centre->Hits.size(), 1u);
    // The source is hurt by another's explosion.
    Damage_At_Coord(point, 30, nullptr, 1);
    EXPECT_LT(source->Strength, 100);
}

TEST_F(Explosions, TakeAtMostThirtyTwoInCollectionOrder)
{
    // Five in the centre cell and five in each neighbour: 45 candidates.
    std::vector<HitRecorderClass*> by_cell[9];
    CELL centre = FightWorld::Cell(30, 30);
    for (int direction = -1; direction < 8; ++direction) {
        CELL cell = direction < 0 ? centre : Adjacent_Cell(centre, direction);
        for (int n = 0; n < 5; ++n) {
            // Spread within the cell so that every one stands within reach.
            COORDINATE coord = Cell_Center_Coord(cell);
            if (direction >= 0) coord = Move_Coord(coord, uint8_t(direction * 32 + 128), 100);
            HitRecorderClass* recorder = World.Place_Recorder(coord + n);
            ASSERT_NE(recorder, nullptr);
            by_cell[direction + 1].push_back(recorder);
        }
    }
    Damage_At_Coord(Cell_Center_Coord(centre), 10, nullptr, 1);
    int hit = 0;
    for (int c = 0; c < 9; ++c) {
        for (HitRecorderClass* recorder : by_cell[c]) {
            // The centre and the first five neighbours (north .. south) make
            // 30; two of the south-west cell's follow, the last placed first
            // as the cell lists them.
            bool expected = c <= 5 || (c == 6 && (recorder == by_cell[6][4] || recorder == by_cell[6][3]));
            EXPECT_EQ(!recorder->Hits.empty(), expected) << "cell " << c;
            hit += !recorder->Hits.empty();
            EXPECT_FALSE(recorder->IsToDamage);
        }
    }
    EXPECT_EQ(hit, 32);
}

TEST_F(Explosions, ABuildingInTheCentreCellIsHitAtDistanceZero)
{
    BuildingTypeClass::Type_By_Index(0)->MaxStrength = 400;
    BuildingClass* building = new BuildingClass(0, 2);
    ASSERT_NE(building, nullptr);
    ASSERT_TRUE(building->Unlimbo(FightWorld::Centre(40, 40)));
    int before = building->Strength;
    // In a corner of the building's first cell, away from its centre.
    CELL cell = Cell_Of_Coord(building->Coord);
    COORDINATE corner = XY_Coord(uint16_t((cell & 127) * 256 + 250), uint16_t((cell >> 7) * 256 + 2));
    ASSERT_NE(Distance_Between(corner, building->Center_Coord()), 0);
    ASSERT_EQ(Map[Cell_Of_Coord(corner)].Cell_Occupier(), building);
    Damage_At_Coord(corner, 60, nullptr, 1);
    int armor = building->Type_Class().Armor;
    EXPECT_EQ(before - building->Strength, Modify_Damage(60, 1, armor, 0));
}

TEST_F(Explosions, OreWallsAndBridges)
{
    CELL cell = FightWorld::Cell(50, 50);
    CellClass& place = Map[cell];
    // Ore goes only to a warhead that breaks ore: a tenth of the damage.
    int ore = OverlayTypeClass::Type_From_Name("GOLD01");
    ASSERT_GE(ore, 0);
    place.OverlayType = uint8_t(ore);
    place.OverlayData = 11;
    place.Recalc_Land_Type();
    World.Blast->IsOreBreaker = 0;
    Damage_At_Coord(place.Cell_Coord(), 50, nullptr, 1);
    EXPECT_EQ(place.OverlayData, 11);
    World.Blast->IsOreBreaker = 1;
    Damage_At_Coord(place.Cell_Coord(), 50, nullptr, 1);
    EXPECT_EQ(place.OverlayData, 6);

    // A bridge piece draws from the game's random numbers only for a high
    // explosive or armour-piercing warhead.
    place.OverlayType = CELL_OVERLAY_NONE;
    place.TemplateType = 131;
    uint32_t seed = CurrentScenario.SyncRandom.Seed;
    Damage_At_Coord(place.Cell_Coord(), 50, nullptr, 0);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
    Damage_At_Coord(place.Cell_Coord(), 50, nullptr, 1);
    EXPECT_NE(CurrentScenario.SyncRandom.Seed, seed);
    seed = CurrentScenario.SyncRandom.Seed;
    place.TemplateType = 132;  // no bridge piece
    Damage_At_Coord(place.Cell_Coord(), 50, nullptr, 2);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
}

TEST_F(Explosions, AreaSharesGrowWithDistanceOverTheRadius)
{
    struct Case {
        int radius, damage;
    } cases[] = {{256, 100}, {512, 100}, {700, 90}, {512, 2000000000}, {1, 37}};
    for (const Case& c : cases) {
        int r = (c.radius + 255) >> 8;
        std::vector<std::pair<HitRecorderClass*, std::pair<int, int>>> recorders;
        for (int i = -r; i <= r; ++i) {
            for (int j = -r; j <= r; ++j) {
                recorders.push_back({World.Place_Recorder(FightWorld::Centre(60 + i, 60 + j)), {i, j}});
            }
        }
        Damage_Area(FightWorld::Centre(60, 60), uint16_t(c.radius), c.damage, nullptr, 1);
        for (auto& [recorder, offset] : recorders) {
            ASSERT_NE(recorder, nullptr);
            // The explosion at its own cell's centre is the one at distance 0.
            int own = -1;
            for (const RecordedHit& hit : recorder->Hits) {
                if (hit.Distance == 0) own = hit.Damage;
            }
            EXPECT_EQ(own, Blast_Share_Damage(r, offset.first, offset.second, c.damage))
                << "radius " << c.radius << " at " << offset.first << "," << offset.second;
            recorder->Limbo();
            delete recorder;
        }
    }
    // Worked values: radius 2 gives 50 one step out, 100 at (2, 1), 150 at the corners.
    EXPECT_EQ(Blast_Share_Damage(2, 1, 0, 100), 50);
    EXPECT_EQ(Blast_Share_Damage(2, 2, 1, 100), 100);
    EXPECT_EQ(Blast_Share_Damage(2, 2, 2, 100), 150);
}

TEST_F(Explosions, AreaStopsAtTheMapAndThePlayfield)
{
    // Column 0 lies outside the playfield: its cell gets no explosion of its
    // own, only the reach of its neighbour's.
    HitRecorderClass* outside = World.Place_Recorder(FightWorld::Centre(0, 5));
    HitRecorderClass* wrapped = World.Place_Recorder(FightWorld::Centre(127, 4));
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(wrapped, nullptr);
    Damage_Area(FightWorld::Centre(1, 5), 256, 100, nullptr, 1);
    for (const RecordedHit& hit : outside->Hits) EXPECT_NE(hit.Distance, 0);
    EXPECT_FALSE(outside->Hits.empty());
    // The row above does not continue at the far end of the map.
    EXPECT_TRUE(wrapped->Hits.empty());
}

TEST_F(Explosions, FireScorchesWhereItIsStrong)
{
    SmudgeTypeClass::Populate_Heap();
    // Marks are laid only on ground tracked vehicles can cross.
    LandRowClass saved = LandTable[LAND_CLEAR];
    LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(255);
    Damage_Area(FightWorld::Centre(70, 70), 256, 101, nullptr, 3);
    int scorched = 0;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            int smudge = Map[FightWorld::Cell(70 + i, 70 + j)].SmudgeType;
            if (smudge != CELL_SMUDGE_NONE) {
                EXPECT_GE(smudge, 6);
                EXPECT_LE(smudge, 11);
                ++scorched;
            }
        }
    }
    EXPECT_EQ(scorched, 9);
    EXPECT_EQ(Smudges.Count(), 0);
    // At 100 or below nothing scorches.
    Damage_Area(FightWorld::Centre(80, 80), 256, 100, nullptr, 3);
    EXPECT_EQ(Map[FightWorld::Cell(80, 80)].SmudgeType, CELL_SMUDGE_NONE);
    LandTable[LAND_CLEAR] = saved;
}

TEST(ExplosionAnim, ByKindDamageAndLand)
{
    GameHeaps heaps(RulesClass(), true);
    WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(1);
    ASSERT_NE(head, nullptr);
    struct Case {
        int kind, damage, land, anim;
    } cases[] = {
        {1, 500, 0, 11},  {2, 15, 0, 11},   {2, 16, 0, 12},    {3, 10, -1, 69},  {3, 10, 0, 7},
        {3, 100, 0, 8},   {3, 150, 0, 9},   {3, 900, 2, 70},   {3, 10, 2, 72},   {4, 10, 0, 5},
        {4, 45, 0, 4},    {4, 90, 0, 2},    {4, 500, -1, 69},  {5, 10, 0, 3},    {5, 65, 0, 4},
        {5, 130, 0, 6},   {5, 60, 2, 71},   {6, 1, 0, 60},     {6, 1, -1, 60},   {0, 100, 0, -1},
        {7, 100, 0, -1},
    };
    for (const Case& c : cases) {
        head->Explosion = c.kind;
        EXPECT_EQ(Choose_Explosion_Anim(c.damage, 1, c.land), c.anim) << c.kind << " " << c.damage << " " << c.land;
    }
    head->Explosion = 1;
    EXPECT_EQ(Choose_Explosion_Anim(0, 1, 0), -1);
    EXPECT_EQ(Choose_Explosion_Anim(10, -1, 0), -1);
}
