// Buildings under fire: what the house notes of the attacker, the strike
// back by owner and "PlayerReturnFire", the fires by warhead and size, the
// destruction on every cell with its clean-up (base plan, cargo, selling,
// gap generators, shipyards, barrels) and the crew a building leaves.
#include <gtest/gtest.h>

#include <set>

#include "buildings/defencefixture.h"

using namespace defence;

namespace {

constexpr int WARHEAD_HE = 1;    // the world's blast: full damage on every armour
constexpr int WARHEAD_FIRE = 3;  // "Fire"
constexpr int ANIM_FBALL1 = 0, ANIM_FIRE3 = 13, ANIM_FIRE2 = 14, ANIM_BURN_S = 22, ANIM_BURN_M = 23,
              ANIM_BURN_L = 24, ANIM_FLMSPT = 52;

// The rows of a table share one world, since googletest builds a new fixture for each TEST_F and
// not for each row. That is why the loops below delete what they placed before the next row uses
// the same cells.
class BuildingDamage : public ::testing::Test, public DefenceWorld {};

// --- who hit it, and what it does about it ---

enum class Source { ITSELF, NONE, ALLY, VEHICLE, FAR_VEHICLE, AIRCRAFT, ENGINEER };

// Each row places one building, hits it once for 250 and reads the results with no Tick after the
// hit. The target and the desired facing are therefore what Take_Damage itself left, before any
// frame of the building's own logic.
TEST_F(BuildingDamage, TheHouseNotesTheAttackAndTheBuildingStrikesBack)
{
    // The fields up to busy set the scene; from result on they are what the hit must lead to. A
    // row that takes a target does not look about, as the random turn is for an attacker the
    // building cannot or may not shoot at.
    struct Row {
        const char* name;
        int type;
        Source source;
        bool human;
        bool return_fire;
        bool busy;         // already holds a target in reach
        ResultType result;
        bool noted;        // the house's attack records
        bool enemy;        // the attacker's house becomes the enemy
        bool takes_target;
        bool looks_about;  // the turret turns to a random facing
    };
    // Pairs of rows differ in one thing, so a failure points at a rule: the two person and vehicle
    // rows differ only in return_fire, and the far vehicle differs from the near one only in
    // distance. The 250 damage takes 400 down to 150, below the half mark of 200, hence
    // DAMAGE_HALF.
    const Row rows[] = {
        {"itself", GUN, Source::ITSELF, false, false, false, DAMAGE_NONE, false, false, false, false},
        {"no source", GUN, Source::NONE, false, false, false, DAMAGE_HALF, false, false, false, false},
        {"an ally", GUN, Source::ALLY, false, false, false, DAMAGE_HALF, true, false, false, false},
        {"computer, vehicle", GUN, Source::VEHICLE, false, false, false, DAMAGE_HALF, true, true, true, false},
        {"computer, engineer", GUN, Source::ENGINEER, false, false, false, DAMAGE_HALF, true, true, true, false},
        {"computer, vehicle beyond reach", GUN, Source::FAR_VEHICLE, false, false, false, DAMAGE_HALF, true, true,
         false, false},
        {"computer, aircraft", GUN, Source::AIRCRAFT, false, false, false, DAMAGE_HALF, true, true, false, true},
        {"computer, busy", GUN, Source::VEHICLE, false, false, true, DAMAGE_HALF, true, true, false, false},
        {"person, vehicle", GUN, Source::VEHICLE, true, false, false, DAMAGE_HALF, true, true, false, true},
        {"person, vehicle, return fire", GUN, Source::VEHICLE, true, true, false, DAMAGE_HALF, true, true, true,
         false},
        {"person, aircraft, return fire", GUN, Source::AIRCRAFT, true, true, false, DAMAGE_HALF, true, true, false,
         true},
        {"SAM keeps its own", SAM, Source::VEHICLE, false, false, false, DAMAGE_HALF, true, true, false, false},
        {"unarmed", POWR, Source::VEHICLE, false, false, false, DAMAGE_HALF, true, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Seeding again for each row keeps the random facing the same whatever rows ran before. A
        // drawn facing of 0 would look like no turn at all.
        CurrentScenario.SyncRandom.Seed = 77;
        Rules.IsSmartDefense = row.return_fire;
        HouseClass* owner = row.human ? Player : Enemy;
        HouseClass* other = row.human ? Enemy : Player;
        BuildingClass* building = Place(row.type, owner, 40, 40);
        ASSERT_NE(building, nullptr);
        // Both facings start at 0, so a desired facing other than 0 at the end can only come from
        // the turn to look about.
        building->PrimaryFacing.Set_Current(0);
        building->PrimaryFacing.Set_Desired(0);
        UnitClass* decoy = nullptr;
        if (row.busy) {
            decoy = Place_Unit(0, other->Type_Number(), 42, 40);
            // The decoy stands two cells off. The assertion after this makes sure the building
            // accepted it; otherwise the row would test an idle building and not a busy one.
            building->Assign_Target(As_Target(decoy));
            ASSERT_EQ(building->Target, As_Target(decoy));
        }

        TechnoClass* source = nullptr;
        switch (row.source) {
            case Source::ITSELF: source = building; break;
            case Source::NONE: break;
            case Source::ALLY: source = Place_Unit(0, owner->Type_Number(), 43, 40); break;
            // The near vehicle is three cells south of the building and the far one twelve, which
            // puts it beyond the gun's reach while it still counts as an attacker.
            case Source::VEHICLE: source = Place_Unit(0, other->Type_Number(), 40, 43); break;
            case Source::FAR_VEHICLE: source = Place_Unit(0, other->Type_Number(), 40, 52); break;
            // The aircraft is created but not put on the map. The house notes it as the attacker
            // all the same, and the gun does not take it as a target.
            case Source::AIRCRAFT: source = new AircraftClass(0, other->Type_Number()); break;
            case Source::ENGINEER:
                source = Place_Infantry(INFANTRY_ENGINEER, other, 40, 43);
                break;
        }
        if (row.source != Source::NONE) {
            ASSERT_NE(source, nullptr);
        }

        // Both houses serve many rows, so a record left by the row before could pass for this one.
        // The values -1 and 255 mean nothing noted, and the checks below compare against them.
        owner->LastAttackFrame = -1;
        owner->LastAttacker = 255;
        owner->Enemy = 255;
        int damage = 250;
        EXPECT_EQ(building->Take_Damage(damage, 0, WARHEAD_HE, source, false), row.result);
        EXPECT_EQ(building->Strength, row.result == DAMAGE_NONE ? 400 : 150);

        EXPECT_EQ(owner->LastAttackFrame, row.noted ? Frame : -1);
        // The source is read only in rows that expect a record. The row without a source has noted
        // false, so the null pointer is not followed.
        if (row.noted) {
            EXPECT_EQ(owner->LastAttackType, source->What_Am_I());
            EXPECT_EQ(owner->LastAttacker, source->Owner());
            EXPECT_EQ(building->LastAttackerHouse, source->Owner());
        }
        // The ally's hit is recorded like any other, yet Enemy stays at 255: a house does not
        // become its own enemy.
        EXPECT_EQ(owner->Enemy, row.enemy ? other->Type_Number() : 255);

        // A new target comes first, then the decoy already held, then none. The busy row thus
        // proves that the old target is kept, not merely that the new one is refused.
        TARGET expected = row.takes_target ? As_Target(source)
                          : row.busy       ? As_Target(decoy)
                                           : TARGET_NONE;
        EXPECT_EQ(building->Target, expected);
        EXPECT_EQ(building->PrimaryFacing.Desired_Facing() != 0, row.looks_about);

        delete building;
        // In the "itself" row source and building are the same object, which the line above has
        // already deleted.
        if (source != nullptr && source != building) delete source;
        if (decoy != nullptr) delete decoy;
        Rules.IsSmartDefense = false;
    }
}

// Hits a 3 x 3 yard once per seed, 30 seeds to a row, and counts the animations left. Kinds are
// gathered over all seeds because a single hit need not show each flame size.
TEST_F(BuildingDamage, FlamesByWarheadSizeAndSource)
{
    // At 400 strength the 250 damage lands on DAMAGE_HALF, the result the loop asserts.
    BuildingTypeClass::Type_By_Index(FACT)->MaxStrength = 400;
    // The two sources stand some thirty cells from the yard and serve all seeds. The blast and
    // engineer rows share a warhead, so the source alone makes the difference between them.
    UnitClass* tank = Place_Unit(0, Player->Type_Number(), 60, 60);
    InfantryClass* engineer = Place_Infantry(INFANTRY_ENGINEER, Player, 62, 60);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(engineer, nullptr);

    struct Row {
        const char* name;
        int warhead;
        TechnoClass* source;
    };
    const Row rows[] = {{"fire", WARHEAD_FIRE, tank}, {"blast", WARHEAD_HE, tank}, {"engineer", WARHEAD_HE, engineer}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<int> kinds;
        int most = 0;
        int total = 0;
        for (int seed = 1; seed <= 30; ++seed) {
            CurrentScenario.SyncRandom.Seed = uint32_t(seed);
            BuildingClass* yard = Place(FACT, Enemy, 30, 30);
            ASSERT_NE(yard, nullptr);
            int damage = 250;
            ASSERT_EQ(yard->Take_Damage(damage, 0, row.warhead, row.source, false), DAMAGE_HALF);
            int here = 0;
            for (int type = 0; type < ANIM_COUNT; ++type) {
                std::vector<AnimClass*> anims = Anims_Of(type);
                if (anims.empty()) continue;
                // Looking through every animation type, not just the expected ones, lets the
                // comparison of kinds catch a flame that should not be there.
                kinds.insert(type);
                // Every fire burns on the building and goes with it.
                EXPECT_EQ(Riding_On(anims, yard), int(anims.size())) << type;
                here += int(anims.size());
            }
            most = std::max(most, here);
            total += here;
            // The yard goes first and the loop after it clears any animation still alive, so the
            // next seed counts only its own fires.
            delete yard;
            while (Anims.Count() > 0) delete Anims.Active_Ptr(0);
        }
        // At most one fire a cell of the 3 x 3 foundation.
        EXPECT_LE(most, 9);
        if (row.warhead == WARHEAD_FIRE) {
            EXPECT_EQ(kinds, (std::set<int>{ANIM_BURN_S, ANIM_BURN_M, ANIM_BURN_L}));
        } else if (row.source == tank) {
            // Thirty yards of nine cells give 270 chances, so about 135 fires are expected. The
            // integer bounds below are 67 and 202, wide enough for chance but too narrow for every
            // cell or none burning.
            EXPECT_EQ(kinds, std::set<int>{ANIM_FIRE3});
            // About half the cells catch fire.
            EXPECT_GT(total, 30 * 9 / 4);
            EXPECT_LT(total, 30 * 9 * 3 / 4);
        } else {
            EXPECT_EQ(total, 0);
        }
    }
}

TEST_F(BuildingDamage, TheOilPumpFlamesOnlyAtHalf)
{
    // From 400 strength the hits leave 300, 150 and 1. The last passes the half mark too, but its
    // result is DAMAGE_ONE_LEFT and no flame starts: the result of the hit decides, not the
    // strength left.
    const struct {
        int damage;
        ResultType result;
        int flames;
    } rows[] = {{100, DAMAGE_LIGHT, 0}, {250, DAMAGE_HALF, 1}, {399, DAMAGE_ONE_LEFT, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.damage);
        BuildingClass* pump = Place(V19, Enemy, 50, 50);
        ASSERT_NE(pump, nullptr);
        int damage = row.damage;
        EXPECT_EQ(pump->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), row.result);
        std::vector<AnimClass*> flames = Anims_Of(ANIM_FLMSPT);
        // This must be an ASSERT, because the block below reads the first flame and would run past
        // an empty list.
        ASSERT_EQ(int(flames.size()), row.flames);
        if (row.flames == 1) {
            EXPECT_EQ(flames[0]->Object, As_Target(pump));
            EXPECT_EQ(flames[0]->Delay, 1);
        }
        delete pump;
        while (Anims.Count() > 0) delete Anims.Active_Ptr(0);
    }
}

// --- destruction ---

TEST_F(BuildingDamage, DestroyedItStandsEightFramesWithFireballsOnEveryCell)
{
    // Without a crew no survivors step out, and the test sees only the building, its fireballs and
    // the marks they leave.
    BuildingTypeClass::Type_By_Index(FACT)->IsCrewed = 0;
    BuildingClass* yard = Place(FACT, Enemy, 30, 30);
    UnitClass* tank = Place_Unit(0, Player->Type_Number(), 30, 36);
    // The cells are noted while the yard stands, as it no longer exists when the smudges are
    // checked at the end.
    std::vector<CELL> cells = Foundation(yard);
    ASSERT_EQ(cells.size(), 9u);
    int damage = 1000;
    EXPECT_EQ(yard->Take_Damage(damage, 0, WARHEAD_HE, tank, false), DAMAGE_DESTROYED);
    EXPECT_EQ(yard->Strength, 0);
    // A fireball for every cell, on none of them riding on the building.
    std::vector<AnimClass*> balls = Anims_Of(ANIM_FBALL1);
    EXPECT_EQ(balls.size(), 9u);
    // Fireballs tied to the yard would go with it, as the fires of a damaged building do. The
    // check after this one shows that a killing blow does not add those fires as well.
    EXPECT_EQ(Riding_On(balls, yard), 0);
    EXPECT_EQ(Riding_On(Anims_Of(ANIM_FIRE3), yard) + Riding_On(Anims_Of(ANIM_FIRE2), yard), 0);
    EXPECT_FALSE(yard->IsCrewLost);

    // More damage during the countdown does nothing.
    damage = 50;
    EXPECT_EQ(yard->Take_Damage(damage, 0, WARHEAD_HE, tank, false), DAMAGE_NONE);

    // The countdown is 8 frames. After 7 the yard must still be there and after 9 it must be gone,
    // which leaves the exact frame of removal open by one.
    Tick(7);
    ASSERT_EQ(Buildings.Count(), 1);
    Tick(2);
    EXPECT_EQ(Buildings.Count(), 0);
    // Craters and scorch marks on its cells.
    for (CELL cell : cells) EXPECT_NE(Map[cell].SmudgeType, CELL_SMUDGE_NONE) << cell;
}

TEST_F(BuildingDamage, SoldGoesOnTheNextPassForcedLeavesNoCrew)
{
    BuildingClass* sold = Place(POWR, Enemy, 20, 20);
    sold->Sell_Back(-1);
    ASSERT_EQ(sold->Mission, MISSION_DECONSTRUCTION);
    // A stage and rate set by hand show what the blow does to the selling animation: the rate
    // drops to 0 while the step stays at 5, so the picture freezes where it was.
    sold->FiringStage.Step = 5;
    sold->FiringStage.Rate = 2;
    int damage = 1000;
    ASSERT_EQ(sold->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
    // With the countdown at 0 instead of 8, a single Tick removes the building.
    EXPECT_EQ(sold->CountdownTimer.Value(), 0u);
    EXPECT_EQ(sold->FiringStage.Rate, 0);
    EXPECT_EQ(sold->FiringStage.Step, 5);
    Tick();
    EXPECT_EQ(Buildings.Count(), 0);

    // The crew count depends on the soldier's price, and a price of 0 gives no crew. With 100 set,
    // the count is above 0 before the blow, so the 0 after it is due to the forced damage.
    InfantryTypeClass::Type_By_Index(INFANTRY_E1)->Cost = 100;
    BuildingClass* blown = Place(POWR, Enemy, 20, 20);
    EXPECT_GT(blown->Crew_Count(), 0);
    damage = 1000;
    ASSERT_EQ(blown->Take_Damage(damage, 0, WARHEAD_FIRE, nullptr, true), DAMAGE_DESTROYED);
    EXPECT_EQ(blown->CountdownTimer.Value(), 8u);
    EXPECT_TRUE(blown->IsCrewLost);
    EXPECT_EQ(blown->Crew_Count(), 0);
    // Nine frames run past the countdown of 8, the time at which survivors would have come out.
    Tick(9);
    EXPECT_EQ(Buildings.Count(), 0);
    EXPECT_EQ(Infantry.Count(), 0);
}

TEST_F(BuildingDamage, ThePlanRebuildsOnlyWhatItMayAndTheCargoDies)
{
    // Only losses of this house go into the plan, which the row with the player's plant relies on.
    BasePlan.House = int8_t(Enemy->Type_Number());
    struct Row {
        const char* name;
        HouseClass* owner;
        bool rebuildable;
        int tech_level;
        int nodes_after;
    };
    // The order matters, as the plan is not cleared between rows. The first three must leave it
    // empty, the fourth adds one node, and the fifth loses the same type on the same cell and must
    // not add a second.
    const Row rows[] = {
        {"not rebuildable", Enemy, false, 1, 0},
        {"never buildable", Enemy, true, -1, 0},
        {"another house", Player, true, 1, 0},
        {"planned", Enemy, true, 1, 1},
        {"planned again", Enemy, true, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildingTypeClass::Type_By_Index(POWR)->TechLevel = row.tech_level;
        BuildingClass* plant = Place(POWR, row.owner, 20, 20);
        ASSERT_NE(plant, nullptr);
        plant->IsRebuildable = row.rebuildable;
        InfantryClass* inside = new InfantryClass(INFANTRY_E1, row.owner->Type_Number());
        plant->Cargo.Attach_Chain(inside);
        int damage = 1000;
        ASSERT_EQ(plant->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
        EXPECT_FALSE(plant->Cargo.Is_Something_Attached());
        // Checked before any Tick, so the passenger died in the hit itself and not when the wreck
        // was cleared away.
        EXPECT_EQ(Infantry.Count(), 0);
        ASSERT_EQ(BasePlan.Nodes.Count(), row.nodes_after);
        if (row.nodes_after == 1) {
            EXPECT_EQ(BasePlan.Nodes[0].Type, POWR);
            EXPECT_EQ(BasePlan.Nodes[0].Cell, Cell(20, 20));
        }
        // Deleting the plant at once skips its countdown and frees the cell for the next row.
        delete plant;
    }
}

TEST_F(BuildingDamage, OverlappingGapGeneratorsKeepTheOthersShroud)
{
    Rules.GapRadius = 4;
    // JammedBy holds one bit per house, so two generators of the same house set the same bit.
    // Clearing one area blindly would also wipe cells the other still covers.
    const uint16_t bit = uint16_t(1u << Enemy->Type_Number());
    auto jammed = [&] {
        std::set<int> cells;
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            if ((Map[CELL(cell)].JammedBy & bit) != 0) cells.insert(cell);
        }
        return cells;
    };
    BuildingClass* east = Place(GAP, Enemy, 45, 40);
    ASSERT_NE(east, nullptr);
    Tick();
    ASSERT_TRUE(east->IsJamming);
    // The area is measured, not worked out, so the test does not depend on the exact shape a
    // radius gives.
    const std::set<int> east_only = jammed();
    BuildingClass* west = Place(GAP, Enemy, 40, 40);
    ASSERT_NE(west, nullptr);
    Tick();
    ASSERT_TRUE(west->IsJamming);
    const std::set<int> both = jammed();
    // The two areas overlap, and each reaches cells the other does not.
    ASSERT_GT(both.size(), east_only.size());
    // Two equal areas that did not touch would add up to exactly twice one of them. Five columns
    // apart with a radius of 4, they share cells, and without shared cells the final check would
    // prove little.
    ASSERT_LT(both.size(), 2 * east_only.size());

    int damage = 1000;
    ASSERT_EQ(west->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
    EXPECT_EQ(jammed(), east_only);
}

TEST_F(BuildingDamage, ALostShipyardSendsItsShipsAway)
{
    BuildingClass* yard = Place(SYRD, Enemy, 50, 50);
    ASSERT_NE(yard, nullptr);
    COORDINATE centre = yard->Center_Coord();
    struct Ship {
        // In these units a cell is 256 wide. The yard's centre is at x = 51 * 256 + 128 = 13184;
        // the near ship at 13584 and the other house's at 12784 are both 400 away, inside the 512
        // asserted below.
        COORDINATE coord;
        HouseClass* house;
        bool kept;
    };
    // The yard's centre is the middle of cell (51, 51).
    const Ship ships[] = {{XY_Coord(53 * 256 + 16, 51 * 256 + 128), Enemy, false},   // close by
                          {Centre(60, 60), Enemy, true},                            // far off
                          {XY_Coord(49 * 256 + 240, 51 * 256 + 128), Player, true}}; // another house's
    std::vector<VesselClass*> placed;
    for (const Ship& s : ships) {
        VesselClass* ship = new VesselClass(0, s.house->Type_Number());
        ASSERT_TRUE(ship->Unlimbo(s.coord, 0));
        // Both flags are set on every ship beforehand, so a cleared flag shows that the yard's
        // loss reached that ship. The player's ship is just as near and must keep them.
        ship->IsToRepair = 1;
        ship->IsSelfRepairing = 1;
        placed.push_back(ship);
    }
    ASSERT_LT(Distance_Between(placed[0]->Center_Coord(), centre), 512);
    ASSERT_LT(Distance_Between(placed[2]->Center_Coord(), centre), 512);
    int damage = 1000;
    ASSERT_EQ(yard->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(bool(placed[i]->IsSelfRepairing), ships[i].kept) << i;
        EXPECT_EQ(bool(placed[i]->IsToRepair), ships[i].kept) << i;
    }
}

TEST_F(BuildingDamage, BarrelsBlowUpTheirNeighboursButNothingPastTheEdge)
{
    // At 20 strength a barrel dies from one neighbour's blast, which the chain down the row needs.
    BuildingTypeClass::Type_By_Index(BARL)->MaxStrength = 20;
    BuildingTypeClass::Type_By_Index(BARL)->IsCrewed = 0;
    std::vector<BuildingClass*> row;
    for (int x = 30; x < 34; ++x) row.push_back(Place(BARL, Enemy, x, 30));
    for (BuildingClass* barrel : row) ASSERT_NE(barrel, nullptr);
    int damage = 100;
    ASSERT_EQ(row[0]->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
    std::vector<BulletClass*> shots = Live_Bullets();
    ASSERT_EQ(shots.size(), 4u);
    std::set<TARGET> aims;
    for (BulletClass* shot : shots) {
        aims.insert(shot->Target);
        EXPECT_EQ(shot->Payback, nullptr);
        EXPECT_EQ(shot->Warhead, WARHEAD_FIRE);
        EXPECT_EQ(shot->Coord, row[0]->Center_Coord());
    }
    // The shots go to the four adjoining cells whether or not something stands there. Only (31,
    // 30) holds a barrel here.
    EXPECT_EQ(aims, (std::set<TARGET>{Cell_As_Target(Cell(30, 29)), Cell_As_Target(Cell(31, 30)),
                                      Cell_As_Target(Cell(30, 31)), Cell_As_Target(Cell(29, 30))}));
    // Each blast takes the next barrel of the row.
    for (int frame = 0; frame < 200 && Buildings.Count() > 0; ++frame) Tick();
    EXPECT_EQ(Buildings.Count(), 0);
    while (Bullets.Count() > 0) delete Bullets.Active_Ptr(0);

    // A barrel in the map's last column: east of it lies no cell of the map,
    // only the first cell of the next row.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    // Cells are numbered 128 to a row, so (127, 40) is 40 * 128 + 127 = 5247 and the number after
    // it, 5248, is (0, 41) at the far side of the map. Three aims must remain.
    BuildingClass* edge = Place(BARL, Enemy, 127, 40);
    ASSERT_NE(edge, nullptr);
    damage = 100;
    ASSERT_EQ(edge->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_DESTROYED);
    aims.clear();
    for (BulletClass* shot : Live_Bullets()) aims.insert(shot->Target);
    EXPECT_EQ(aims, (std::set<TARGET>{Cell_As_Target(Cell(127, 39)), Cell_As_Target(Cell(127, 41)),
                                      Cell_As_Target(Cell(126, 40))}));
}

// --- the crew ---

TEST_F(BuildingDamage, CrewCountByCostRateAndCapture)
{
    InfantryTypeClass* e1 = InfantryTypeClass::Type_By_Index(INFANTRY_E1);
    // The count is cost times rate over the soldier's price: 600 at 50 percent is 300, over 100
    // gives 3. Capture halves it, rounding down, so 3 becomes 1 and, for 2000 at 25 percent, 5
    // becomes 2.
    struct Row {
        int cost;
        int rate_percent;
        int e1_cost;
        bool captured;
        bool crewed;
        int survivors;
    };
    const Row rows[] = {
        {1000, 50, 100, false, true, 5},  // five at most
        {600, 50, 100, false, true, 3},   {600, 50, 100, true, true, 1},
        {100, 50, 100, false, true, 1},   // one at least
        {2000, 25, 100, true, true, 2},   {1000, 50, 0, false, true, 0},  // soldiers cost nothing
        {1000, 50, 100, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cost << " " << row.rate_percent << " " << row.captured);
        BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(POWR);
        type->Cost = row.cost;
        type->IsCrewed = row.crewed;
        e1->Cost = row.e1_cost;
        Rules.SurvivorFraction = FixedClass(uint32_t(row.rate_percent), 100);
        // The plant is not placed on the map; the count needs only its type, its capture flag and
        // the rules.
        BuildingClass* plant = new BuildingClass(POWR, Enemy->Type_Number());
        plant->IsCaptured = row.captured;
        EXPECT_EQ(plant->Crew_Count(), row.survivors);
        delete plant;
    }
}

TEST_F(BuildingDamage, CrewTypesOverSeeds)
{
    HouseClass* neutral = new HouseClass(HOUSE_NEUTRAL);
    // The turret needs a weapon to count as armed, which is what limits its crew to plain
    // soldiers.
    BuildingTypeClass::Type_By_Index(GUN)->Primary = Gun;
    struct Row {
        const char* name;
        int type;
        HouseClass* owner;
        bool captured;
        // A -1 in this set is an outcome too: the kennel sometimes gives a dog and sometimes
        // nobody.
        std::set<int> allowed;
        int engineer_percent;  // about how often an engineer comes out; -1 never looked at
    };
    const std::set<int> civilians = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    const Row rows[] = {
        {"person's yard", FACT, Player, false, {INFANTRY_ENGINEER, INFANTRY_E1, INFANTRY_C1, INFANTRY_C7}, 25},
        {"captured yard", FACT, Player, true, {INFANTRY_E1, INFANTRY_C1, INFANTRY_C7}, -1},
        {"computer's yard", FACT, Enemy, false, {INFANTRY_E1, INFANTRY_C1, INFANTRY_C7}, -1},
        {"silo", SILO, Enemy, false, {INFANTRY_C1, INFANTRY_C7}, -1},
        {"kennel", KENN, Enemy, false, {INFANTRY_DOG, -1}, -1},
        {"armed", GUN, Enemy, false, {INFANTRY_E1}, -1},
        {"neutral", POWR, neutral, false, civilians, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildingClass* building = new BuildingClass(row.type, row.owner->Type_Number());
        building->IsCaptured = row.captured;
        std::set<int> seen;
        int engineers = 0;
        for (int seed = 1; seed <= 400; ++seed) {
            CurrentScenario.SyncRandom.Seed = uint32_t(seed);
            int type = building->Crew_Type();
            seen.insert(type);
            engineers += type == INFANTRY_ENGINEER ? 1 : 0;
        }
        // Every kind allowed turns up, and nothing else.
        if (row.allowed == civilians) {
            // Nine civilian kinds are too many to demand each one, so the draw must stay inside
            // the set and show at least seven. std::includes needs sorted ranges, which std::set
            // provides.
            EXPECT_TRUE(std::includes(civilians.begin(), civilians.end(), seen.begin(), seen.end()));
            EXPECT_GE(seen.size(), 7u);
        } else {
            EXPECT_EQ(seen, row.allowed);
        }
        if (row.engineer_percent >= 0) {
            // For 25 percent of 400 draws about 100 engineers are expected, and the bounds are
            // half and double that, 50 and 200.
            EXPECT_GT(engineers, 400 * row.engineer_percent / 200);
            EXPECT_LT(engineers, 400 * row.engineer_percent * 2 / 100);
        }
        delete building;
    }
}

TEST_F(BuildingDamage, ADecoyIsWorthWhatItImitates)
{
    // The sums differ on purpose: 7 + 30 = 37 for the factory and 2 + 11 = 13 for the dome, while
    // a decoy's own points make 2. A wrong lookup therefore shows in the number.
    BuildingTypeClass* weap = BuildingTypeClass::Type_By_Index(WEAP);
    weap->ThreatPoints = 7;
    weap->ValuePoints = 30;
    BuildingTypeClass* dome = BuildingTypeClass::Type_By_Index(DOME);
    dome->ThreatPoints = 2;
    dome->ValuePoints = 11;
    for (int type : {WEAF, DOMF}) {
        BuildingTypeClass* fake = BuildingTypeClass::Type_By_Index(type);
        fake->ThreatPoints = 1;
        fake->ValuePoints = 1;
        fake->IsFake = 1;
    }
    BuildingClass* fake_factory = new BuildingClass(WEAF, Enemy->Type_Number());
    BuildingClass* fake_dome = new BuildingClass(DOMF, Enemy->Type_Number());
    BuildingClass* real = new BuildingClass(WEAP, Enemy->Type_Number());
    EXPECT_EQ(fake_factory->Target_Value(), 37);
    EXPECT_EQ(fake_dome->Target_Value(), 13);
    // A real building is compared with the base class's own answer, which shows that only decoys
    // borrow another type's points.
    EXPECT_EQ(real->Target_Value(), real->TechnoClass::Target_Value());
    delete fake_factory;
    delete fake_dome;
    delete real;
}

}  // namespace
