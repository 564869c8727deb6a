// Buildings on a real map: made and counted by their houses, placed and
// lifted, walls turned into overlays, their first activation, capture,
// the build-up and the sale, the logic pass, and the scenario section.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/ini.h"
#include "model/logic.h"
#include "model/saveload.h"
#include "terrain/overlay.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// These numbers index the type heap and the house's BuildingCount; those below 32 are also bit
// positions in the house's type masks, which WEAF and SBAG are too high for.
constexpr int ATEK = 0;
constexpr int WEAP = 2;
constexpr int DOME = 6;
constexpr int GAP = 7;
constexpr int FACT = 11;
constexpr int PROC = 12;
constexpr int SILO = 13;
constexpr int HPAD = 14;
constexpr int POWR = 17;
constexpr int FIX = 24;
constexpr int WEAF = 32;
constexpr int SBAG = 37;

// A stand-in for a build-up shape: the code only asks whether there is one.
const uint8_t FakeShape[1] = {0};

// Gives the building types one set of plain figures with a few exceptions, so that an expected sum
// can be worked out from the test alone: one plant makes 100 power, one dome drains 40, one silo
// stores 1500 and drains 10.
class Buildings_ : public ::testing::Test, public FightWorld {
protected:
    Buildings_()
    {
        // The type records are shared and the tests change them (owners, build-up shape,
        // ammunition), so these fields are set afresh for each test. A field not listed here, such
        // as HasBib, has to be put back by the test that changes it.
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->PowerOutput = 0;
            t->PowerDrain = 0;
            t->Storage = 0;
            t->Cost = 1000;
            t->IsCapturable = 1;
            t->Sight = 2;
            t->OwnerHouses = HOUSEF_ALL;
            t->MaxAmmo = -1;
            t->BuildupData = FakeShape;
            t->IsCrewed = 1;
        }
        BuildingTypeClass::Type_By_Index(POWR)->PowerOutput = 100;
        BuildingTypeClass::Type_By_Index(DOME)->PowerDrain = 40;
        BuildingTypeClass::Type_By_Index(SILO)->Storage = 1500;
        BuildingTypeClass::Type_By_Index(SILO)->PowerDrain = 10;
        Rules.RefundPercent = FixedClass(1, 2);
        Rules.IsMCVDeploy = false;
        // Everything in view: a single-player placement needs revealed cells.
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        for (LandRowClass& row : LandTable) row.Buildable = 1;
    }
    ~Buildings_() override
    {
        // A failed ASSERT returns from the test at once, possibly between raising and lowering the
        // depth, so it is put back to 0 here before anything is deleted.
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
    }

    // A building made for the house and put at a cell, finished at once
    // (as the scenario reader places them) unless asked to build up.
    BuildingClass* Place(int type, HouseClass* house, int x, int y, bool build_up = false)
    {
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        // A raised ScenarioInitDepth is what makes the placement finish the building at once. It
        // is raised around this one call and lowered before the result is looked at, so both ways
        // out leave it balanced.
        if (!build_up) ++ScenarioInitDepth;
        bool placed = building->Unlimbo(Centre(x, y), 0);
        if (!build_up) --ScenarioInitDepth;
        // A refused building would stay in the heap and in its house's counts, so it is deleted
        // and the caller gets null.
        if (!placed) {
            delete building;
            return nullptr;
        }
        // Meant for types that stay buildings: a wall's Unlimbo also answers true but takes the
        // building away, which would leave this pointer stale.
        return building;
    }

    // One logic pass over the logic list, a frame later each time.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The frame moves on before the pass, so a test that wants the pass of frame 1500 sets
            // Frame to 1499 first.
            ++Frame;
            Logic.Process();
        }
    }

    // What the house's standing, activated buildings add up to.
    struct Sums {
        int Output = 0;
        int Drain = 0;
        int Capacity = 0;
    };
    // Adds up from the buildings themselves what the house keeps as running totals, so that a
    // share counted twice or not taken back shows as a difference.
    static Sums Standing(const HouseClass* house)
    {
        Sums sums;
        for (int i = 0; i < Buildings.Count(); ++i) {
            const BuildingClass* b = Buildings.Active_Ptr(i);
            if (b->IsInLimbo || b->House != house) continue;
            // Output counts for a standing building whether or not it has begun operation; drain
            // and storage count once it has.
            sums.Output += b->Power_Output();
            if (b->HasBegunOperation) {
                sums.Drain += b->Class->PowerDrain;
                sums.Capacity += b->Class->Storage;
            }
        }
        return sums;
    }
    // Call it after a logic pass: a newly placed or captured building's output reaches the house's
    // total only then.
    void Expect_Sums(const HouseClass* house)
    {
        Sums sums = Standing(house);
        EXPECT_EQ(house->PowerOutput, sums.Output);
        EXPECT_EQ(house->PowerDrain, sums.Drain);
        EXPECT_EQ(house->StorageCapacity, sums.Capacity);
        EXPECT_LE(house->StoredOre, house->StorageCapacity);
    }
};

// --- made, counted, placed, lifted, deleted ---

TEST_F(Buildings_, ConstructionCountsTheBuildingAndDeletionTakesItBack)
{
    // The house counts a building from its construction, while it is still in limbo; placing it is
    // not needed.
    BuildingClass* b = new BuildingClass(POWR, Player->Type_Number());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsInLimbo);
    EXPECT_EQ(b->Strength, 400);
    EXPECT_EQ(b->AnimState, BANIM_NONE);
    EXPECT_EQ(b->LastAttackerHouse, Player->Type_Number());
    EXPECT_EQ(b->ActLike, Player->ActLike);
    // A type with a build-up shape is no candidate for the computer's sale.
    EXPECT_FALSE(b->IsAutoSellable);
    EXPECT_EQ(Player->BuildingCount[POWR], 1);
    EXPECT_EQ(Player->LiveBuildings, 1);
    delete b;
    EXPECT_EQ(Player->BuildingCount[POWR], 0);
    EXPECT_EQ(Player->LiveBuildings, 0);

    BuildingTypeClass::Type_By_Index(POWR)->BuildupData = nullptr;
    b = new BuildingClass(POWR, Player->Type_Number());
    EXPECT_TRUE(b->IsAutoSellable);
    // Outside a game the house's counts are left alone.
    GameRunning = false;
    // With GameRunning off the destructor leaves the count at 1. The flag goes back on before the
    // check so that later deletions run as usual.
    delete b;
    GameRunning = true;
    EXPECT_EQ(Player->BuildingCount[POWR], 1);
}

TEST_F(Buildings_, AFootprintAtTheEastEdgeTakesNoCellOfTheNextRow)
{
    // Cells are numbered row by row, 128 to a row, so on a map of full width the cell after 127 is
    // 128, column 0 of row 1. A 2 x 2 footprint added up without a column check would cover 127,
    // 128, 255 and 256.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    BuildingClass* b = new BuildingClass(POWR, Player->Type_Number());
    // Place_Object is called directly, without Unlimbo and its placement check, so the coordinate
    // has to be set by hand.
    b->Coord = Cell_Center_Coord(127);
    // Column 127 of rows 0 and 1; the footprint's second column is off the
    // map, not column 0 of the row below.
    ASSERT_TRUE(Map.Place_Object(127, b));
    EXPECT_EQ(Map[127].Cell_Occupier(), b);
    EXPECT_EQ(Map[255].Cell_Occupier(), b);
    EXPECT_EQ(Map[128].Cell_Occupier(), nullptr);
    EXPECT_EQ(Map[256].Cell_Occupier(), nullptr);
    Map.Remove_Object(127, b);
    EXPECT_EQ(Map[127].Cell_Occupier(), nullptr);
    EXPECT_EQ(Map[255].Cell_Occupier(), nullptr);
    delete b;
}

TEST_F(Buildings_, PlacingSetsTypeBitsFactoriesAndPowerOnTheNextTick)
{
    BuildingClass* plant = Place(POWR, Player, 10, 10);
    ASSERT_NE(plant, nullptr);
    EXPECT_FALSE(plant->IsInLimbo);
    EXPECT_NE(Player->BuildingTypesOwned & (1u << POWR), 0u);
    EXPECT_NE(Player->BuildingTypesActive & (1u << POWR), 0u);
    // The placement does not count the output itself: LastStrength is still 0, and the house gets
    // its 100 in the next logic pass.
    EXPECT_EQ(plant->LastStrength, 0);
    EXPECT_EQ(Player->PowerOutput, 0);
    Tick();
    EXPECT_EQ(Player->PowerOutput, 100);

    BuildingClass* factory = Place(WEAP, Player, 20, 10);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(Player->UnitFactories, 1);
    // Types from 32 on have no bit in the masks.
    uint32_t before = Player->BuildingTypesOwned;
    // Shifting a 32-bit 1 by 32 is undefined in C++; where the count is taken modulo 32 it would
    // set bit 0, which belongs to ATEK. So the mask must be unchanged by WEAF, and bit 0 is looked
    // for after ATEK is placed.
    ASSERT_NE(Place(WEAF, Player, 30, 10), nullptr);
    EXPECT_EQ(Player->BuildingTypesOwned, before);
    ASSERT_NE(Place(ATEK, Player, 40, 10), nullptr);
    EXPECT_NE(Player->BuildingTypesOwned & 1u, 0u);

    EXPECT_TRUE(factory->Limbo());
    EXPECT_EQ(Player->UnitFactories, 0);
    // A second lift answers false, since the building is already in limbo and has nothing more to
    // give back.
    EXPECT_FALSE(factory->Limbo());
}

TEST_F(Buildings_, ActLikeFollowsWhoMayOwnTheType)
{
    // The owners field is a mask with one bit per house number, and -1 in act_like means the
    // house's own value is expected. A type that no house may own comes out like one for the bad
    // side alone, as USSR.
    struct Case {
        uint32_t owners;
        int act_like;
    } cases[] = {
        {HOUSEF_ALL, -1},  // both sides: the owner's own
        {1u << HOUSE_GOOD, HOUSE_GREECE},
        {1u << HOUSE_BAD, HOUSE_USSR},
        {0, HOUSE_USSR},
    };
    int x = 10;
    for (const Case& c : cases) {
        BuildingTypeClass::Type_By_Index(POWR)->OwnerHouses = c.owners;
        BuildingClass* b = Place(POWR, Enemy, x, 20);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ActLike, c.act_like == -1 ? int(Enemy->ActLike) : c.act_like) << c.owners;
        // Four columns apart keeps the two-column footprints from touching: 10-11, 14-15 and so
        // on.
        x += 4;
    }
}

TEST_F(Buildings_, DiscoveryOnPlacementBySession)
{
    // The shroud covers columns and rows 50 to 59. The first building stands inside it, the second
    // at column 60 just outside, and the third inside again, where the skirmish session alone
    // accounts for its being discovered.
    for (int y = 50; y < 60; ++y) {
        for (int x = 50; x < 60; ++x) Map[Cell(x, y)].IsRevealed = 0;
    }
    BuildingClass* hidden = Place(POWR, Enemy, 50, 50);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsDiscoveredByPlayer);
    BuildingClass* seen = Place(POWR, Enemy, 60, 50);
    EXPECT_TRUE(seen->IsDiscoveredByPlayer);
    // A computer house always sees its own.
    EXPECT_TRUE(hidden->Is_Discovered_By(Enemy));

    Session.Type = GAME_SKIRMISH;
    BuildingClass* anywhere = Place(POWR, Enemy, 55, 55);
    ASSERT_NE(anywhere, nullptr);
    EXPECT_TRUE(anywhere->IsDiscoveredByPlayer);
}

TEST_F(Buildings_, LimboTakesBackOnlyWhatTheBuildingBrought)
{
    BuildingClass* plant = Place(POWR, Player, 10, 10);
    Tick();
    ASSERT_EQ(Player->PowerOutput, 100);
    // Output scales with strength: 100 * 200 / 400 = 50.
    plant->Strength = 200;
    Tick();
    EXPECT_EQ(Player->PowerOutput, 50);
    EXPECT_EQ(plant->Power_Output(), 50);
    // Lifting must take back the 50 now counted, not the type's full 100, which would leave the
    // house at -50.
    EXPECT_TRUE(plant->Limbo());
    EXPECT_EQ(Player->PowerOutput, 0);

    // A dome that never began operation drains nothing and gives nothing
    // back when lifted.
    BuildingClass* dome = new BuildingClass(DOME, Player->Type_Number());
    ASSERT_TRUE(dome->Unlimbo(Centre(30, 30), 0));
    // The state is forced by hand to that of a building still under construction, whatever the
    // placement has already started.
    dome->Assign_Mission(MISSION_CONSTRUCTION);
    dome->Start_Queued_Mission();
    dome->HasBegunOperation = 0;
    // Starting from 0, a drain wrongly given back would show as -40.
    Player->PowerDrain = 0;
    EXPECT_TRUE(dome->Limbo());
    EXPECT_EQ(Player->PowerDrain, 0);
}

// --- walls ---

TEST_F(Buildings_, AWallBecomesAnOverlayOfItsHouse)
{
    BuildingClass* wall = new BuildingClass(SBAG, Enemy->Type_Number());
    ASSERT_NE(wall, nullptr);
    int before = Buildings.Count();
    // The wall's building object is gone once this call returns, so the checks below read the map
    // and the count and leave the pointer alone.
    EXPECT_TRUE(wall->Unlimbo(Centre(15, 15), 0));
    EXPECT_EQ(Buildings.Count(), before - 1);
    EXPECT_EQ(Map[Cell(15, 15)].OverlayType, 0);  // "SBAG"
    EXPECT_EQ(Map[Cell(15, 15)].OwnerHouse, Enemy->Type_Number());
    EXPECT_EQ(Map[Cell(15, 15)].Building_Here(), nullptr);
}

// --- activation ---

TEST_F(Buildings_, FirstActivationOnceUnlessForced)
{
    BuildingClass* silo = Place(SILO, Player, 10, 10);
    ASSERT_NE(silo, nullptr);
    // Placed finished, seen by its human owner: working at once.
    EXPECT_TRUE(silo->HasBegunOperation);
    EXPECT_EQ(Player->PowerDrain, 10);
    EXPECT_EQ(Player->StorageCapacity, 1500);
    // An unforced call does nothing once operation has begun, so the drain stays at 10.
    silo->Begin_Operation(false);
    EXPECT_EQ(Player->PowerDrain, 10);
    // A forced call ignores the flag and adds the drain again, 10 + 10. It therefore suits a house
    // that has not counted the building yet, as after a capture.
    silo->Begin_Operation(true);
    EXPECT_EQ(Player->PowerDrain, 20);
}

TEST_F(Buildings_, RevealingAComputerBuildingToThePlayerDoesNotActivateIt)
{
    BuildingClass* silo = new BuildingClass(SILO, Enemy->Type_Number());
    ++ScenarioInitDepth;
    // Placed under the shroud of a campaign: not revealed to the player.
    Map[Cell(70, 70)].IsRevealed = 0;
    ASSERT_TRUE(silo->Unlimbo(Centre(70, 70), 0));
    --ScenarioInitDepth;
    // Its own house saw it on placement and it works.
    EXPECT_TRUE(silo->HasBegunOperation);
    EXPECT_EQ(Enemy->StorageCapacity, 1500);

    // The silo is put back to idle and undiscovered, and the storage it had added is cleared, so
    // that the next activation can be seen.
    silo->HasBegunOperation = 0;
    silo->DiscoveredBy = 0;
    Enemy->StorageCapacity = 0;
    // The answer tells whether the building is newly discovered by that house. The player's
    // discovery is new but starts nothing, because the silo is not his; the owner's starts it, and
    // a repeated one answers false.
    EXPECT_TRUE(silo->Revealed_To(Player));
    EXPECT_FALSE(silo->HasBegunOperation);
    EXPECT_TRUE(silo->Revealed_To(Enemy));
    EXPECT_TRUE(silo->HasBegunOperation);
    EXPECT_FALSE(silo->Revealed_To(Enemy));
}

TEST_F(Buildings_, TheFreeHarvesterComesOnlyOutsideSetUpAndWhenPaidFor)
{
    BuildingClass* during = Place(PROC, Player, 10, 10);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(Units.Count(), 0);

    BuildingClass* bought = new BuildingClass(PROC, Player->Type_Number());
    // A price equal to the base cost means that the refinery was bought without a harvester.
    bought->PurchasePrice = bought->Class->Base_Cost();
    ++ScenarioInitDepth;
    ASSERT_TRUE(bought->Unlimbo(Centre(20, 10), 0));
    --ScenarioInitDepth;
    // The flag is cleared so that the unforced call goes through the activation again, this time
    // with ScenarioInitDepth back at 0. Set-up can then no longer be what holds the harvester
    // back, and the price decides.
    bought->HasBegunOperation = 0;
    bought->Begin_Operation(false);
    EXPECT_EQ(Units.Count(), 0);  // a person paid for the refinery alone

    bought->HasBegunOperation = 0;
    bought->PurchasePrice = 0;
    bought->Begin_Operation(false);
    ASSERT_EQ(Units.Count(), 1);
    UnitClass* harvester = Units.Active_Ptr(0);
    EXPECT_EQ(harvester->Class->ID, UNIT_HARVESTER);
    EXPECT_FALSE(harvester->IsInLimbo);
    EXPECT_EQ(harvester->House, Player);

    // Forced (a capture) gives nothing free.
    bought->Begin_Operation(true);
    EXPECT_EQ(Units.Count(), 1);
}

TEST_F(Buildings_, TheHelipadsHelicopterByCountry)
{
    // The country is set before the pad is placed, because the placement brings the helicopter at
    // once and the type follows the country.
    Enemy->ActLike = HOUSE_USSR;
    BuildingClass* pad = Place(HPAD, Enemy, 10, 10);
    ASSERT_NE(pad, nullptr);
    // Set-up does not stop the helicopter.
    ASSERT_EQ(Aircraft.Count(), 1);
    EXPECT_EQ(Aircraft.Active_Ptr(0)->Class->ID, 6);  // "HIND"
    EXPECT_FALSE(Aircraft.Active_Ptr(0)->IsInLimbo);

    Player->ActLike = HOUSE_GREECE;
    ASSERT_NE(Place(HPAD, Player, 20, 10), nullptr);
    ASSERT_EQ(Aircraft.Count(), 2);
    EXPECT_EQ(Aircraft.Active_Ptr(1)->Class->ID, 5);  // "HELI"
}

// --- capture ---

TEST_F(Buildings_, CaptureMovesPowerStorageAndOre)
{
    BuildingClass* silo = Place(SILO, Enemy, 10, 10);
    BuildingClass* plant = Place(POWR, Enemy, 14, 10);
    // One pass is needed for the plant's output to reach the enemy's total before the capture
    // takes it away.
    Tick();
    Enemy->StoredOre = 1200;
    Player->StorageCapacity = 500;
    Player->StoredOre = 100;
    ASSERT_EQ(Enemy->PowerOutput, 100);

    EXPECT_TRUE(silo->Captured(Player));
    EXPECT_EQ(silo->House, Player);
    EXPECT_TRUE(silo->IsCaptured);
    EXPECT_EQ(Enemy->StorageCapacity, 0);
    EXPECT_EQ(Enemy->StoredOre, 0);
    // The ore that no longer fitted goes over up to the free room first,
    // then the silo's own storage counts for the new house.
    EXPECT_EQ(Player->StoredOre, 500);
    EXPECT_EQ(Player->StorageCapacity, 2000);
    EXPECT_EQ(Player->PowerDrain, 10);
    EXPECT_EQ(Enemy->PowerDrain, 0);
    EXPECT_EQ(Enemy->LostByCapture, As_Target(silo));
    EXPECT_EQ(Enemy->BuildingCount[SILO], 0);
    EXPECT_EQ(Player->BuildingCount[SILO], 1);

    EXPECT_TRUE(plant->Captured(Player));
    // The old owner loses the output in the capture itself, while the new owner counts it in the
    // next pass, as after a placement.
    EXPECT_EQ(Enemy->PowerOutput, 0);
    Tick();
    EXPECT_EQ(Player->PowerOutput, 100);
    EXPECT_EQ(Player->PowerDrain, 10);
    Expect_Sums(Enemy);

    // Two refusals: a house cannot capture what it already owns, and a type that is not capturable
    // is refused to any other house.
    EXPECT_FALSE(plant->Captured(Player));
    BuildingTypeClass::Type_By_Index(POWR)->IsCapturable = 0;
    EXPECT_FALSE(plant->Captured(Enemy));
}

TEST_F(Buildings_, CapturingASpiedDomeClearsTheCapturersRadarView)
{
    BuildingClass* dome = Place(DOME, Enemy, 10, 10);
    BuildingClass* other = Place(DOME, Enemy, 20, 10);
    uint32_t player_bit = 1u << Player->Type_Number();
    dome->SpiedByMask = player_bit;
    // Writing a dome's mask by hand does not reach the house, so its radar mask is brought up to
    // date explicitly.
    BuildingClass::Update_Radar_Spied(dome);
    EXPECT_EQ(Enemy->RadarSpiedByMask, player_bit);

    EXPECT_TRUE(dome->Captured(Player));
    EXPECT_EQ(dome->SpiedByMask & player_bit, 0u);
    EXPECT_EQ(Enemy->RadarSpiedByMask, 0u);

    // Another dome the player's spies entered keeps the view.
    BuildingClass* third = Place(DOME, Enemy, 30, 10);
    third->SpiedByMask = player_bit;
    // No update is called after these two lines and the house's mask was 0, so the bit expected
    // below can come only from the capture itself, which has to look at the domes the enemy still
    // holds.
    other->SpiedByMask = player_bit;
    EXPECT_TRUE(third->Captured(Player));
    EXPECT_EQ(Enemy->RadarSpiedByMask, player_bit);
}

// --- build-up, sale ---

TEST_F(Buildings_, APlacedBuildingBuildsUpThenWorks)
{
    // With build_up set the depth stays 0, so the silo goes through its construction mission and
    // adds no storage until that ends.
    BuildingClass* silo = Place(SILO, Player, 10, 10, true);
    ASSERT_NE(silo, nullptr);
    EXPECT_EQ(silo->Mission, MISSION_CONSTRUCTION);
    EXPECT_FALSE(silo->HasBegunOperation);
    EXPECT_FALSE(silo->Can_Sell());
    int frames = 0;
    // The limit keeps a build-up that never ends from hanging the run; the check after the loop
    // reports it.
    while (silo->Mission == MISSION_CONSTRUCTION && frames < 2000) {
        Tick();
        ++frames;
    }
    EXPECT_LT(frames, 2000);
    EXPECT_EQ(silo->Mission, MISSION_GUARD);
    EXPECT_EQ(silo->AnimState, BANIM_NORMAL);
    EXPECT_TRUE(silo->HasBegunOperation);
    EXPECT_EQ(Player->StorageCapacity, 1500);
    EXPECT_TRUE(silo->Can_Sell());
}

TEST_F(Buildings_, SellingRunsBackwardsReleasesTheCrewAndRefunds)
{
    // A soldier costs half what the silo's survivors are worth: one comes out.
    InfantryTypeClass::Type_By_Index(0)->Cost = 500;
    BuildingClass* silo = Place(SILO, Player, 10, 10);
    ASSERT_NE(silo, nullptr);
    Tick();
    int credits = Player->Credits;
    silo->Sell_Back(-1);
    EXPECT_EQ(silo->Mission, MISSION_DECONSTRUCTION);
    // The switch does not stop a sale once begun.
    silo->Sell_Back(0);
    EXPECT_EQ(silo->Mission, MISSION_DECONSTRUCTION);
    int frames = 0;
    // The silo is deleted at the end of its sale, so the loop watches the count and does not touch
    // the pointer again.
    while (Buildings.Count() > 0 && frames < 2000) {
        Tick();
        ++frames;
    }
    EXPECT_EQ(Buildings.Count(), 0);
    // Half the cost back for a person's house; the crew came out.
    EXPECT_EQ(Player->Credits, credits + 500);
    EXPECT_EQ(Infantry.Count(), 1);
    EXPECT_EQ(Player->StorageCapacity, 0);
    EXPECT_EQ(Player->PowerDrain, 0);
    EXPECT_EQ(Player->BuildingCount[SILO], 0);
}

TEST_F(Buildings_, TheSellSwitch)
{
    BuildingClass* silo = Place(SILO, Enemy, 10, 10);
    silo->Sell_Back(0);
    EXPECT_NE(silo->Mission, MISSION_DECONSTRUCTION);
    // A pending demolition holds back a call with 1 but not one with -1. The call that does sell
    // comes last, because a sale once begun cannot be called off.
    silo->IsDemolitionPending = 1;
    silo->Sell_Back(1);
    EXPECT_NE(silo->Mission, MISSION_DECONSTRUCTION);
    silo->Sell_Back(-1);
    EXPECT_EQ(silo->Mission, MISSION_DECONSTRUCTION);

    // A type without a build-up shape is never sold.
    BuildingTypeClass::Type_By_Index(POWR)->BuildupData = nullptr;
    BuildingClass* plant = Place(POWR, Enemy, 20, 10);
    plant->Sell_Back(-1);
    EXPECT_NE(plant->Mission, MISSION_DECONSTRUCTION);
    EXPECT_FALSE(plant->Can_Sell());
}

// --- the logic pass ---

TEST_F(Buildings_, PowerFollowsStrengthAndAmmunitionComesBack)
{
    BuildingClass* plant = Place(POWR, Player, 10, 10);
    // The ammunition is emptied and the type's limit raised after the placement. A single pass
    // must bring it from 0 to the full 3, not one round at a time.
    plant->Ammo = 0;
    BuildingTypeClass::Type_By_Index(POWR)->MaxAmmo = 3;
    Tick();
    EXPECT_EQ(plant->Ammo, 3);
    EXPECT_EQ(Player->PowerOutput, 100);
    // A quarter of the strength gives 25. The house's total has to move by the difference, down 75
    // and then up 75, so that it ends at 100 again without piling up.
    plant->Strength = 100;
    Tick();
    EXPECT_EQ(Player->PowerOutput, 25);
    plant->Strength = 400;
    Tick();
    EXPECT_EQ(Player->PowerOutput, 100);
}

TEST_F(Buildings_, ADestroyedBuildingLeavesAfterItsDelay)
{
    BuildingClass* plant = Place(POWR, Enemy, 10, 10);
    Tick();
    plant->Strength = 0;
    plant->CountdownTimer = 8;
    Tick(7);
    EXPECT_EQ(Buildings.Count(), 1);
    EXPECT_EQ(Enemy->PowerOutput, 0);
    Tick(2);
    EXPECT_EQ(Buildings.Count(), 0);
    // The output left the total when the strength fell to 0, so the deletion must not take it off
    // a second time.
    EXPECT_EQ(Enemy->PowerOutput, 0);
    EXPECT_EQ(Enemy->BuildingCount[POWR], 0);
}

TEST_F(Buildings_, TheGapShroudFollowsPower)
{
    BuildingClass* gap = Place(GAP, Enemy, 40, 40);
    BuildingTypeClass::Type_By_Index(GAP)->PowerDrain = 50;
    gap->Begin_Operation(true);
    // The house's totals are written by hand, and the generator's own output of 0 leaves them
    // alone. Power of 0 against a drain of 50 keeps the shroud down, 60 raises it and 10 drops it
    // again, each within one pass.
    Enemy->PowerOutput = 0;
    Enemy->PowerDrain = 50;
    Tick();
    EXPECT_FALSE(gap->IsJamming);
    Enemy->PowerOutput = 60;
    Tick();
    EXPECT_TRUE(gap->IsJamming);
    Enemy->PowerOutput = 10;
    Tick();
    EXPECT_FALSE(gap->IsJamming);
}

TEST_F(Buildings_, RadarJammersNearADome)
{
    BuildingClass* dome = Place(DOME, Player, 40, 40);
    COORDINATE centre = dome->Center_Coord();
    UnitClass* jammer = Place_Unit(UNIT_JAMMER, Enemy->Type_Number(), 40, 46);
    ASSERT_NE(jammer, nullptr);
    // The radius is exactly the distance between the two, so this also shows that the limit itself
    // counts as within range; one less puts the jammer outside.
    Rules.RadarJamRadius = Distance_Between(jammer->Target_Coord(), centre);
    Frame = 1499;
    Tick();  // frame 1500, a multiple of 15
    EXPECT_TRUE(dome->IsJammed);
    Rules.RadarJamRadius -= 1;
    Tick();  // not a test frame: it stays
    EXPECT_TRUE(dome->IsJammed);
    // Fourteen more passes after frame 1501 reach 1515, the next multiple of 15, where the jamming
    // is tested again.
    Tick(14);
    EXPECT_FALSE(dome->IsJammed);
}

TEST_F(Buildings_, RepairStepsOnMultiplesOfThePeriodAndStopAtFull)
{
    BuildingClass* plant = Place(POWR, Player, 10, 10);
    Rules.RepairRate = FixedClass::From_Raw(3);  // 10.5 frames -> 11
    Player->Credits = 1000;
    // Only five points are missing, so a larger repair step that is not held to the maximum would
    // show as more than 400.
    plant->Strength = 395;
    plant->IsRepairing = 1;
    Frame = 1099;
    Tick();  // frame 1100, a multiple of 11
    EXPECT_GT(plant->Strength, 395);
    EXPECT_LT(Player->Credits, 1000);
    while (plant->IsRepairing && Frame < 3000) Tick();
    EXPECT_EQ(plant->Strength, 400);

    // A period that rounds to nothing still repairs, every frame.
    Rules.RepairRate = FixedClass::From_Raw(0);
    plant->Strength = 390;
    plant->IsRepairing = 1;
    // A remainder by a period of 0 would be undefined, so the period must be held to at least one
    // frame; a single pass is then enough to see a step.
    Tick();
    EXPECT_GT(plant->Strength, 390);
}

// --- the record ---

TEST_F(Buildings_, TheSavedRecordGoesAndComesBack)
{
    BuildingClass* silo = Place(SILO, Player, 10, 10);
    // These fields get values a new building would not have by itself, so that one left out of the
    // record shows up.
    silo->IsRebuildable = 1;
    silo->IsJammed = 1;
    silo->SaboteurTarget = 0x05000003;
    silo->LastStrength = 321;
    RecordWriter writer;
    silo->Walk(writer);
    ASSERT_EQ(writer.Size(), BuildingClass::RecordSize);

    // The copy starts as another type in another house, so a match with the silo can come only
    // from the record.
    BuildingClass* copy = new BuildingClass(POWR, Enemy->Type_Number());
    RecordReader reader(writer.Data().data(), writer.Size());
    copy->Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    EXPECT_EQ(copy->Class->ID, SILO);
    EXPECT_TRUE(copy->IsRebuildable);
    EXPECT_TRUE(copy->IsJammed);
    EXPECT_TRUE(copy->HasBegunOperation);
    EXPECT_EQ(copy->SaboteurTarget, 0x05000003u);
    EXPECT_EQ(copy->LastStrength, 321);
    // The record makes the copy believe it stands on the map, although it was never put on any
    // cell. It goes back to limbo so that deleting it does not try to lift it from the silo's
    // cells.
    copy->IsInLimbo = 1;
    copy->IsDown = 0;
}

// --- the scenario section ---

TEST_F(Buildings_, StructuresReadWriteRead)
{
    INIClass ini;
    // The fields are house, type, strength in 256ths, cell, facing, trigger, and two flags for the
    // computer's sale and for rebuilding. Cell 642 is 5 * 128 + 2, row 5 and column 2.
    ini.Put_String("STRUCTURES", "0", "USSR,POWR,256,642,0,None,0,1");
    ini.Put_String("STRUCTURES", "1", "Greece,SILO,128,1300,64,None");
    ini.Put_String("STRUCTURES", "2", "Nowhere,POWR,256,2000,0,None");
    ini.Put_String("STRUCTURES", "3", "USSR,NOPE,256,2000,0,None");
    ini.Put_String("STRUCTURES", "4", "USSR,POWR,256");
    ini.Put_String("STRUCTURES", "5", "USSR,POWR,-5,,,3000,,32");
    ini.Put_String("STRUCTURES", "6", "USSR,POWR,300,127,0,None");  // reaches past the east edge
    ini.Put_String("STRUCTURES", "7", "USSR,SBAG,256,4000,0,None");
    ++ScenarioInitDepth;
    BuildingClass::Read_Scenario_Section(ini);
    --ScenarioInitDepth;

    // Entries 0, 1 and 5 become buildings. An unknown house, an unknown type and a missing cell
    // drop 2, 3 and 4, number 6 does not fit on the map, and 7 turns into an overlay.
    ASSERT_EQ(Buildings.Count(), 3);
    const BuildingClass* plant = Buildings.Active_Ptr(0);
    EXPECT_EQ(plant->Class->ID, POWR);
    EXPECT_EQ(plant->Owner(), HOUSE_USSR);
    EXPECT_EQ(Cell_Of_Coord(plant->Coord), 642);
    EXPECT_EQ(plant->Strength, 400);
    EXPECT_FALSE(plant->IsAutoSellable);
    EXPECT_TRUE(plant->IsRebuildable);
    EXPECT_FALSE(plant->Trigger.Is_Valid());
    const BuildingClass* silo = Buildings.Active_Ptr(1);
    EXPECT_EQ(silo->Strength, 200);
    EXPECT_EQ(silo->PrimaryFacing.Current_Facing(), 64);
    EXPECT_FALSE(silo->IsRebuildable);
    // Runs of commas are one: the strength held to 1.
    const BuildingClass* weak = Buildings.Active_Ptr(2);
    EXPECT_EQ(Cell_Of_Coord(weak->Coord), 3000);
    // One 256th of 400 is 1.56, which rounds to 2.
    EXPECT_EQ(weak->Strength, 2);
    EXPECT_EQ(Map[CELL(4000)].OverlayType, 0);

    INIClass out;
    // The writer has to clear the section first: with this entry left in, the count would be 4.
    out.Put_String("STRUCTURES", "99", "stale");
    BuildingClass::Write_Scenario_Section(out);
    EXPECT_EQ(out.Entry_Count("STRUCTURES"), 3);
    char text[128];
    out.Get_String("STRUCTURES", "0", "", text, sizeof(text));
    EXPECT_STREQ(text, "USSR,POWR,256,642,0,None,0,1");

    std::vector<std::string> before;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* b = Buildings.Active_Ptr(i);
        // Strength must survive the trip through 256ths: 2 of 400 is 1.28, written as 1, and that
        // reads back as 1.56, rounded to 2 again.
        before.push_back(std::to_string(b->Class->ID) + "/" + std::to_string(b->Owner()) + "/" +
                         std::to_string(Cell_Of_Coord(b->Coord)) + "/" + std::to_string(b->Strength));
    }
    while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
    ++ScenarioInitDepth;
    BuildingClass::Read_Scenario_Section(out);
    --ScenarioInitDepth;
    ASSERT_EQ(Buildings.Count(), int(before.size()));
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* b = Buildings.Active_Ptr(i);
        EXPECT_EQ(std::to_string(b->Class->ID) + "/" + std::to_string(b->Owner()) + "/" +
                      std::to_string(Cell_Of_Coord(b->Coord)) + "/" + std::to_string(b->Strength),
                  before[size_t(i)]);
    }

    // A building off the map is not written, and its number is skipped.
    Buildings.Active_Ptr(1)->Limbo();
    // An entry's number is the building's place in the heap, so lifting the middle one leaves 0
    // and 2. Entry 1 was still there from the earlier write, which shows that the section is
    // cleared each time.
    BuildingClass::Write_Scenario_Section(out);
    EXPECT_EQ(out.Entry_Count("STRUCTURES"), 2);
    EXPECT_TRUE(out.Is_Present("STRUCTURES", "2"));
    EXPECT_FALSE(out.Is_Present("STRUCTURES", "1"));
}

}  // namespace

TEST_F(Buildings_, ALiftedBuildingGoesBackOnItsCellWithItsProduction)
{
    // With its bib, which goes and comes with it.
    BuildingTypeClass* weap = BuildingTypeClass::Type_By_Index(WEAP);
    // The fixture does not reset HasBib, so the old value is kept and put back at the end.
    const uint32_t had_bib = weap->HasBib;
    weap->HasBib = 1;
    BuildingClass* factory = Place(WEAP, Player, 20, 10);
    ASSERT_NE(factory, nullptr);
    FactoryClass* production = new FactoryClass;
    ASSERT_NE(production, nullptr);
    ASSERT_TRUE(production->Set(UnitTypeClass::Type_By_Index(UNIT_TRUCK), Player));
    // From here the building owns the production, and the test does not delete it itself.
    factory->Factory = production;
    const COORDINATE at = factory->Coord;
    ASSERT_TRUE(factory->Limbo());
    EXPECT_EQ(factory->Factory, production) << "lifting dropped the production";
    // Had the lift left the factory or its bib marked on any cell, the building would now be
    // refused by its own remains.
    EXPECT_TRUE(factory->Unlimbo(at, 0)) << "it does not fit on its own cell again";
    EXPECT_FALSE(factory->IsInLimbo);
    EXPECT_EQ(factory->Factory, production);
    // Deleting the building still ends its production.
    delete factory;
    EXPECT_EQ(Factories.Count(), 0);
    weap->HasBib = had_bib;
}

TEST_F(Buildings_, NoBuildingIsPlacedOnASoldier)
{
    InfantryClass* man = new InfantryClass(INFANTRY_E1, Player->Type_Number());
    ASSERT_TRUE(man->Unlimbo(Centre(30, 30), 0));
    const BuildingTypeClass& silo = *BuildingTypeClass::Type_By_Index(SILO);
    // The question is put to the type first and then to a real building, since both ways must
    // refuse the occupied cell.
    EXPECT_FALSE(silo.Can_Place_At(Cell(30, 30)));
    BuildingClass* building = new BuildingClass(SILO, Player->Type_Number());
    EXPECT_FALSE(building->Unlimbo(Centre(30, 30), 0));
    // A building refused by Unlimbo still exists and is the caller's to delete.
    delete building;
    // Once the soldier has gone the cell takes it.
    delete man;
    // Deleting the soldier is enough to clear the cell, without lifting him first.
    EXPECT_TRUE(silo.Can_Place_At(Cell(30, 30)));
}
