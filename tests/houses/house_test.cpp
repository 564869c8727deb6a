// The house record: construction, house numbers from outside, the handicap,
// the build permission, money, power, the region threat, finding and
// deleting, and the saved record.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "buildings/building.h"
#include "houses/detach.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housefixture.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/mono.h"
#include "shell/remaps.h"
#include "shell/rules.h"
#include "ui/scheme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

constexpr int ONE = 256;  // 1.0 in 8.8

// The world starts without houses: each test creates the ones it needs, and some rely on the exact
// count.
class Houses_ : public ::testing::Test {
protected:
    HouseWorld World;
};

TEST_F(Houses_, ConstructionDefaults)
{
    // Set before Create, because a new house takes its difficulty from the scenario as it is
    // constructed.
    CurrentScenario.ComputerDifficulty = 2;
    HouseClass* house = HouseClass::Create(HOUSE_GERMANY);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->RTTI, RTTI_HOUSE);
    EXPECT_EQ(house->ID, Houses.ID(house));
    EXPECT_EQ(house->Type_Number(), HOUSE_GERMANY);
    EXPECT_EQ(house->ActLike, HOUSE_GERMANY);
    EXPECT_EQ(house->Difficulty, 2);
    EXPECT_EQ(house->ColorScheme, 5);
    EXPECT_STREQ(house->PlayerName, "Commander");  // text 294
    house->Set_Player_Name("A name much longer than twelve");
    // The name holds twelve bytes with its terminator, so a longer one is cut to eleven
    // characters.
    EXPECT_STREQ(house->PlayerName, "A name much");
    house->Set_Player_Name(nullptr);
    EXPECT_STREQ(house->PlayerName, "");
    // The alliance set has one bit for each house number, and a new house is allied with itself
    // alone.
    EXPECT_EQ(house->Allies, 1u << HOUSE_GERMANY);
    EXPECT_EQ(house->LastDamagedBy, HOUSE_GERMANY);
    // Only its heap flag and the sidebar's recalculation are set.
    EXPECT_TRUE(house->IsActive && house->IsSidebarDirty);
    EXPECT_FALSE(house->IsHuman || house->IsDefeated || house->IsGPSActive || house->ResultFlag);
    // The value for none is -1, since 0 is a valid type number.
    for (int8_t last : {house->LastBuiltBuilding, house->LastBuiltInfantry, house->LastBuiltUnit,
                        house->LastBuiltAircraft, house->LastBuiltVessel, house->BuildBuilding, house->BuildUnit,
                        house->BuildInfantry, house->BuildAircraft, house->BuildVessel}) {
        EXPECT_EQ(last, -1);
    }
    for (RTTIType kind : {RTTI_AIRCRAFT, RTTI_INFANTRY, RTTI_UNIT, RTTI_VESSEL, RTTI_BUILDING}) {
        EXPECT_EQ(house->Get_Factory(kind), nullptr);
    }
    EXPECT_EQ(house->AircraftFactory, -1);
    EXPECT_EQ(house->LastAttackZone, -1);
    EXPECT_EQ(house->LastAttacker, HOUSE_NO_HOUSE);
    EXPECT_EQ(house->Enemy, HOUSE_NO_HOUSE);
    EXPECT_EQ(house->PreferredTarget, 1);
    EXPECT_EQ(house->AttackTimer.Value(), 900u);
    // Rule minutes become frames: 0.6 minutes of team delay, 1 of damage delay.
    EXPECT_EQ(house->TeamTimer.Value(), (uint32_t(Rules.TeamDelay.Raw()) * 900 + 128) >> 8);
    // A minute is 900 frames. The conversion rounds an 8.8 number to the nearest frame: a raw
    // delay of 256 gives (256 * 900 + 128) >> 8 = 900.
    EXPECT_EQ(house->PowerDamageTimer.Value(), 900u);
    for (auto* timer : {&house->BaseAlertTimer, &house->LowPowerTimer, &house->MoneyTimer, &house->SiloTimer}) {
        EXPECT_EQ(timer->Value(), 1u);
    }
    EXPECT_EQ(house->AITimer.Value(), 0u);
    EXPECT_EQ(house->SpecialWeapons[SPC_NUKE].RechargeTime, Recharge_Frames(Rules.NukeTime));
    EXPECT_TRUE(house->SpecialWeapons[SPC_GPS].IsPowered);
    EXPECT_FALSE(house->SpecialWeapons[SPC_SONAR].Is_Present());
    EXPECT_EQ(house->Settings.TechLevel, 1);
    // A new house starts with a sixth of the rules' maximum, rounded down by the integer division.
    EXPECT_EQ(house->Settings.MaxUnit, Rules.MaxUnit / 6);
    EXPECT_EQ(house->Settings.MaxAircraft, Rules.MaxUnit / 6);  // the vehicle maximum
    EXPECT_EQ(house->Settings.MaxVessel, Rules.MaxVessel / 6);
    // The arrays are made for internet games only, so code that counts must be ready for a null
    // pointer here.
    for (CounterArrayClass* statistic : house->Statistics) EXPECT_EQ(statistic, nullptr);

    // The special side refuses allies outside the set-up, but not itself.
    HouseClass* special = HouseClass::Create(HOUSE_SPECIAL);
    ASSERT_NE(special, nullptr);
    // A house's own bit is in its alliance set even for the special side, while the allies in its
    // settings stay empty.
    EXPECT_TRUE(special->Is_Ally(HOUSE_SPECIAL));
    EXPECT_EQ(special->Settings.Allies, 0u);
    HouseClass::Init_Once();
    EXPECT_EQ(BuildOptions.Length(), BUILDING_COUNT);  // one choice a building type
    // A second house of a type is not made.
    EXPECT_EQ(HouseClass::Create(HOUSE_GERMANY), nullptr);
}

TEST_F(Houses_, InternetGamesKeepTwelveStatisticArrays)
{
    // The session type has to be set before Create, because the constructor decides there whether
    // to make the arrays.
    Session.Type = GAME_INTERNET;
    HouseClass* house = HouseClass::Create(HOUSE_MULTI1);
    ASSERT_NE(house, nullptr);
    // The first ten sizes are two runs of the type counts: 7 aircraft, 24 infantry, 14 vehicles,
    // 84 buildings and 5 vessels.
    const int sizes[STAT_COUNT] = {7, 24, 14, 84, 5, 7, 24, 14, 84, 5, 84, 18};
    for (int which = 0; which < STAT_COUNT; ++which) {
        ASSERT_NE(house->Statistics[which], nullptr);
        EXPECT_EQ(house->Statistics[which]->Count(), sizes[which]);
    }
    // Deleting the house gives them back (the sanitizer sees any left over).
    delete house;
}

TEST_F(Houses_, HouseNumbersFromOutsideAreChecked)
{
    HouseClass* house = HouseClass::Create(HOUSE_SPAIN);
    ASSERT_NE(house, nullptr);
    const uint32_t allies = house->Allies;
    // 20 is the first number past the houses. 31 and 32 lie on either side of the width of a
    // 32-bit set, where a shift by the number would stop being defined, and 254 and 255 are what
    // -2 and -1 become in a byte.
    for (int number : {-1, 20, 31, 32, 254, 255}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(HouseClass::Create(number), nullptr);
        EXPECT_EQ(HouseClass::Find_By_Type(number), nullptr);
        EXPECT_FALSE(house->Is_Ally(number));
        house->Make_Ally(number);
        house->Make_Enemy(number);
        EXPECT_EQ(house->Allies, allies);
        // The arguments are checked one by one: a bad house number leaves ActLike alone, yet the
        // colour and the credits in the same call are still taken.
        house->Init_Data(3, number, 500);
        EXPECT_EQ(house->ActLike, HOUSE_SPAIN);
        EXPECT_EQ(house->Credits, 500);
        // The other way round: the bad colour is ignored, so 3 stays from the call before, while
        // the house number is taken.
        house->Init_Data(number, HOUSE_USSR, 0);
        EXPECT_EQ(house->ColorScheme, 3);
        EXPECT_EQ(house->ActLike, HOUSE_USSR);
        // Put back for the next round, whose first check expects a refused number to leave Spain
        // in place.
        house->ActLike = HOUSE_SPAIN;
        EXPECT_FALSE(house->Can_Build(UnitTypeClass::Type_By_Index(0), number));
    }
    for (int difficulty : {-1, 3, 255}) {
        // The return value is the difficulty held before the call. A refused number changes
        // nothing, so it is 1 each time.
        EXPECT_EQ(house->Assign_Handicap(difficulty), 1);
        EXPECT_EQ(house->Difficulty, 1);
    }
    // None of the refused Create calls may leave a half-made house in the heap.
    EXPECT_EQ(Houses.Count(), 1);
}

TEST_F(Houses_, HandicapMultipliesTheTypeBiasesByTheDifficultyRow)
{
    RulesClass rules;
    rules.GameSpeedBias = FixedClass::From_Raw(320);  // 1.25
    DifficultyRecord& easy = rules.Diff[0];
    easy.FirepowerBias = FixedClass::From_Raw(307);  // 1.2
    easy.GroundspeedBias = FixedClass::From_Raw(307);
    easy.AirspeedBias = FixedClass::From_Raw(204);  // 0.8
    easy.ArmorBias = FixedClass::From_Raw(192);
    easy.ROFBias = FixedClass::From_Raw(230);
    easy.CostBias = FixedClass::From_Raw(128);
    easy.BuildSpeedBias = FixedClass::From_Raw(205);
    easy.RepairDelay = FixedClass::From_Raw(5);
    easy.BuildDelay = FixedClass::From_Raw(8);
    // Rules must be in place before the handicap is assigned, because the house stores the
    // finished products and does not look them up later.
    Rules = rules;
    HouseTypeClass* type = HouseTypeClass::By_Index(HOUSE_ITALY);
    type->FirepowerBias = FixedClass::From_Raw(384);  // 1.5
    type->GroundspeedBias = FixedClass::From_Raw(300);
    type->AirspeedBias = FixedClass::From_Raw(ONE);
    type->ArmorBias = FixedClass::From_Raw(200);
    type->ROFBias = FixedClass::From_Raw(ONE);
    type->CostBias = FixedClass::From_Raw(600);
    type->BuildTimeBias = FixedClass::From_Raw(100);
    HouseClass* house = HouseClass::Create(HOUSE_ITALY);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->Assign_Handicap(0), 1);
    EXPECT_EQ(house->Difficulty, 0);
    // Each product truncated: (a x b) >> 8, the speeds and build time once
    // more by the game speed bias.
    EXPECT_EQ(house->FirepowerBias.Raw(), (384 * 307) >> 8);
    EXPECT_EQ(house->ArmorBias.Raw(), (200 * 192) >> 8);
    EXPECT_EQ(house->ROFBias.Raw(), 230);
    EXPECT_EQ(house->CostBias.Raw(), 300);
    // The order of truncation matters: 300 * 307 >> 8 is 359, and 359 * 320 >> 8 is 448.
    // Multiplying all three first and shifting once by 16 would give 449.
    EXPECT_EQ(house->GroundspeedBias.Raw(), ((((300 * 307) >> 8)) * 320) >> 8);
    EXPECT_EQ(house->AirspeedBias.Raw(), (204 * 320) >> 8);
    // Worked through: 100 * 205 >> 8 is 80, and 80 * 320 >> 8 is 100.
    EXPECT_EQ(house->BuildTimeBias.Raw(), (((100 * 205) >> 8) * 320) >> 8);
    // The two delays are copied from the difficulty row as they are; neither the house type nor
    // the game speed scales them.
    EXPECT_EQ(house->RepairDelay.Raw(), 5);
    EXPECT_EQ(house->BuildDelay.Raw(), 8);
    // A product beyond the 8.8 range stops at its top rather than wrapping.
    type->CostBias = FixedClass::From_Raw(0xFFFF);
    // The product is 0xFFFF * 0x1000 >> 8 = 0xFFFF0, which does not fit in 16 bits and is held at
    // 0xFFFF.
    Rules.Diff[2].CostBias = FixedClass::From_Raw(0x1000);
    // Biases are worked out afresh from the type and the new row, not multiplied onto the old
    // ones, so changing the difficulty repeatedly does not compound them.
    EXPECT_EQ(house->Assign_Handicap(2), 0);
    EXPECT_EQ(house->CostBias.Raw(), 0xFFFF);
}

TEST_F(Houses_, BuildPermission)
{
    HouseClass* house = HouseClass::Create(HOUSE_GREECE);
    ASSERT_NE(house, nullptr);
    UnitTypeClass* tank = UnitTypeClass::Type_By_Index(3);
    // Ownership is tested against the house number passed in, not against the house asked, so the
    // cases can vary the owner on one house.
    tank->OwnerHouses = House_Bit(HOUSE_GREECE) | House_Bit(HOUSE_ENGLAND);
    const uint32_t weap_power = Building_Type_Bit(2) | Building_Type_Bit(17);
    struct Case {
        const char* Name;
        GameType Game;
        bool Human;
        int TechLevel;          // the type's
        int HouseLevel;         // Settings.TechLevel
        uint32_t Prerequisite;  // the type's
        uint32_t Active;        // BuildingTypesActive
        int Owner;
        bool BuildAll;
        bool Expected;
    };
    // In order of strength: a level of -1 and a wrong owner refuse even the campaign computer,
    // which is excused from levels and prerequisites. A human needs both, and any multiplayer
    // house does too. Build anything helps only a human in the campaign, up to level 98.
    const Case cases[] = {
        {"never buildable", GAME_NORMAL, false, -1, 10, 0, 0, HOUSE_GREECE, false, false},
        {"not among the owners", GAME_NORMAL, false, 1, 10, 0, 0, HOUSE_USSR, false, false},
        {"owner number of no house", GAME_NORMAL, false, 1, 10, 0, 0, 40, false, false},
        {"campaign computer needs nothing", GAME_NORMAL, false, 12, 1, weap_power, 0, HOUSE_ENGLAND, false, true},
        {"human: prerequisites missing", GAME_NORMAL, true, 2, 10, weap_power, Building_Type_Bit(2), HOUSE_GREECE,
         false, false},
        {"human: advanced power stands for power", GAME_NORMAL, true, 2, 10, weap_power,
         Building_Type_Bit(2) | Building_Type_Bit(18), HOUSE_GREECE, false, true},
        {"human: owned but not active", GAME_NORMAL, true, 2, 10, weap_power, 0, HOUSE_GREECE, false, false},
        {"human: tech level above the house's", GAME_NORMAL, true, 11, 10, 0, 0, HOUSE_GREECE, false, false},
        {"human: build anything", GAME_NORMAL, true, 98, 1, weap_power, 0, HOUSE_GREECE, true, true},
        {"human: build anything stops at 98", GAME_NORMAL, true, 99, 1, 0, 0, HOUSE_GREECE, true, false},
        {"multiplayer computer needs prerequisites", GAME_SKIRMISH, false, 2, 10, weap_power, 0, HOUSE_GREECE,
         false, false},
        {"multiplayer level", GAME_IPX, true, 5, 5, weap_power, weap_power, HOUSE_GREECE, false, true},
        {"multiplayer level above", GAME_IPX, true, 6, 5, 0, 0, HOUSE_GREECE, false, false},
        {"multiplayer ignores build anything", GAME_IPX, true, 6, 5, 0, 0, HOUSE_GREECE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Session.Type = c.Game;
        house->IsHuman = c.Human;
        tank->TechLevel = c.TechLevel;
        house->Settings.TechLevel = c.HouseLevel;
        tank->Prerequisite = c.Prerequisite;
        house->BuildingTypesActive = c.Active;
        // The prerequisites are owned in every case, so a refusal for missing buildings shows that
        // the active set decides and not the owned one.
        house->BuildingTypesOwned = weap_power;
        DebugBuildAll = c.BuildAll;
        EXPECT_EQ(house->Can_Build(tank, c.Owner), c.Expected);
    }
    EXPECT_FALSE(house->Can_Build(nullptr, HOUSE_GREECE));
}

TEST_F(Houses_, MoneyOreFirstRefundsToCreditsStorageLimits)
{
    HouseClass* house = HouseClass::Create(HOUSE_ENGLAND);
    ASSERT_NE(house, nullptr);
    house->StorageCapacity = 1000;
    house->Harvested(700);
    EXPECT_EQ(house->StoredOre, 700);
    house->Harvested(500);  // overfills: the storage keeps its capacity
    // Of the 500 only 300 fit. The other 200 are lost and do not become credits, but the harvest
    // total below still counts the full amount.
    EXPECT_EQ(house->StoredOre, 1000);
    EXPECT_TRUE(house->IsStorageFull);
    EXPECT_EQ(house->TotalHarvested, 1200);
    EXPECT_EQ(house->Ore_Fraction().Raw(), ONE);

    house->StoredOre = 500;
    house->Credits = 1000;
    // Stored ore is used up first: 500 from the storage, then the remaining 200 from the credits.
    house->Spend_Money(700);
    EXPECT_EQ(house->StoredOre, 0);
    EXPECT_EQ(house->Credits, 800);
    house->Spend_Money(900);  // callers ask first; the credits may go below
    EXPECT_EQ(house->Credits, -100);
    house->Refund_Money(300);
    EXPECT_EQ(house->StoredOre, 0);
    EXPECT_EQ(house->Available_Money(), 200);
    // With 200 already there, a plain addition would overflow a signed 32-bit number.
    house->Refund_Money(INT32_MAX);  // stops at the top
    EXPECT_EQ(house->Credits, INT32_MAX);

    house->Credits = 0;
    house->StoredOre = 800;
    // Cleared by hand because the overfull harvest above set it; otherwise the later check on this
    // flag would say nothing about Adjust_Capacity.
    house->IsStorageFull = 0;
    EXPECT_EQ(house->Ore_Fraction().Raw(), 800 * 256 / 1000);
    // The capacity falls to 600 with 800 stored, so 200 move to the credits. The return value is
    // the ore lost, which is 0 here.
    EXPECT_EQ(house->Adjust_Capacity(-400), 0);  // the excess goes to the credits
    EXPECT_EQ(house->StorageCapacity, 600);
    EXPECT_EQ(house->StoredOre, 600);
    EXPECT_EQ(house->Credits, 200);
    EXPECT_FALSE(house->IsStorageFull);
    EXPECT_EQ(house->Adjust_Capacity(-500, true), 500);  // in anger it is lost
    EXPECT_EQ(house->StoredOre, 100);
    EXPECT_EQ(house->Credits, 200);
    EXPECT_TRUE(house->IsStorageFull);
    // The capacity stops at zero instead of going negative, and only the 100 still stored can be
    // lost.
    EXPECT_EQ(house->Adjust_Capacity(-5000, true), 100);
    EXPECT_EQ(house->StorageCapacity, 0);
    // With no capacity the fraction is 0, which avoids a division by zero.
    EXPECT_EQ(house->Ore_Fraction().Raw(), 0);
    // Negative amounts go into their own field, so the harvest total is not reduced by them.
    house->Add_Harvest_Statistic(-250);
    EXPECT_EQ(house->HarvestAdjustment, -250);
}

TEST_F(Houses_, SilosAreRedrawnWhenTheFillLevelInFifthsChanges)
{
    HouseClass* house = HouseClass::Create(HOUSE_ENGLAND);
    ASSERT_NE(house, nullptr);
    house->StorageCapacity = 1000;
    BuildingClass* silo = new BuildingClass(13, HOUSE_ENGLAND);
    BuildingClass* refinery = new BuildingClass(12, HOUSE_ENGLAND);
    ASSERT_TRUE(silo && refinery);
    for (BuildingClass* building : {silo, refinery}) {
        // The flags are set directly, without placing the building on the map; one still in limbo
        // would not stand in for a silo on the ground.
        building->IsInLimbo = 0;
        building->IsDown = 1;
    }
    // The level is the stored ore in fifths of the capacity, rounded down: 100 of 1000 is still
    // level 0, and 250 is level 1. Without a change of level there is no need to redraw.
    house->Harvested(100);  // 0 -> 0 fifths
    EXPECT_FALSE(silo->NeedsRedraw);
    house->Harvested(150);  // 0 -> 1 fifth
    EXPECT_TRUE(silo->NeedsRedraw);
    EXPECT_FALSE(refinery->NeedsRedraw);
}

TEST_F(Houses_, PowerFraction)
{
    HouseClass* house = HouseClass::Create(HOUSE_ENGLAND);
    ASSERT_NE(house, nullptr);
    struct Case {
        int Output, Drain, Raw;
    };
    // Without drain the fraction is 1.0 whatever the output, so nothing is divided by zero. A
    // surplus is capped at 1.0, and 1 of 3 is 256 / 3 = 85, rounded down.
    for (const Case& c : {Case{0, 0, ONE}, Case{100, 0, ONE}, Case{0, 100, 0}, Case{50, 100, 128},
                          Case{150, 100, ONE}, Case{1, 3, 85}}) {
        house->PowerOutput = c.Output;
        house->PowerDrain = c.Drain;
        EXPECT_EQ(house->Power_Fraction().Raw(), c.Raw) << c.Output << "/" << c.Drain;
    }
}

TEST_F(Houses_, RemapTables)
{
    HouseClass* house = HouseClass::Create(HOUSE_USSR);
    ASSERT_NE(house, nullptr);
    // Flashing wins over the second argument. Without it, 0 asks for no table at all and 1 gives
    // the house's colour scheme.
    EXPECT_EQ(house->Remap_Table(true, 0), Flashing_Remap_Table());
    EXPECT_EQ(house->Remap_Table(true, 1), Flashing_Remap_Table());
    EXPECT_EQ(house->Remap_Table(false, 0), nullptr);
    EXPECT_EQ(house->Remap_Table(false, 1), ColorSchemes[2].RemapTable);
}

TEST_F(Houses_, RegionThreatAgainstAGridModel)
{
    HouseClass* house = HouseClass::Create(HOUSE_ENGLAND);
    ASSERT_NE(house, nullptr);
    // The model: a 34 x 34 grid by row and column, each add spread over
    // the 3 x 3 block with weights 1/4 at the corners, 1/2 at the sides.
    int64_t model[34][34] = {};
    // A fixed seed makes a failing sequence repeat on the next run.
    std::mt19937 random(7);
    // The range runs past both ends of the 34 * 34 = 1156 regions, so refused numbers are part of
    // the sequence.
    std::uniform_int_distribution<int> region_of(-40, 1200);
    std::uniform_int_distribution<int> amount_of(-5000, 5000);
    for (int step = 0; step < 4000; ++step) {
        // Most steps use the region of a real cell. Every tenth takes any number, which also
        // reaches the border ring and values outside the grid.
        int region = step % 10 == 0 ? region_of(random) : Map.Cell_Region(CELL(random() % MAP_CELL_TOTAL));
        int amount = amount_of(random);
        house->Add_Region_Threat(region, amount);
        int row = region / 34, column = region % 34;
        // A region in the border ring is refused as a centre, since its 3 x 3 block would leave
        // the grid. The ring still receives shares from the regions next to it.
        if (region < 0 || row < 1 || row > 32 || column < 1 || column > 32) continue;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int shift = (dx != 0) + (dy != 0);
                // The share is taken from the magnitude and the sign is put back afterwards.
                // Shifting a negative number directly rounds downwards: -5 >> 1 is -3, while
                // adding 5 put in 2, so taking a threat off again would leave a remainder.
                int64_t share = std::abs(amount) >> shift;
                model[row + dy][column + dx] += amount < 0 ? -share : share;
            }
        }
    }
    for (int row = 0; row < 34; ++row) {
        for (int column = 0; column < 34; ++column) {
            ASSERT_EQ(house->Region_Threat(row * 34 + column), model[row][column]) << row << "," << column;
        }
    }
    EXPECT_EQ(house->Region_Threat(-1), 0);
    EXPECT_EQ(house->Region_Threat(REGION_COUNT), 0);
    // The cells' corners fall in the grid's inner ring.
    EXPECT_EQ(Map.Cell_Region(0), 35);
    // 35 is row 1, column 1, and 1120 is 32 * 34 + 32, so a region taken from a cell is never
    // refused as a centre.
    EXPECT_EQ(Map.Cell_Region(MAP_CELL_TOTAL - 1), 1120);
    // Sums stop at the ends of 32 bits.
    house->Add_Region_Threat(500, INT32_MAX);
    // The second addition is needed because the random steps may have left this region below zero,
    // and a single one might then not reach the top.
    house->Add_Region_Threat(500, INT32_MAX);
    EXPECT_EQ(house->Region_Threat(500), INT32_MAX);
    house->Add_Region_Threat(600, INT32_MIN);
    // Region 600 lies outside the block around 500, so the model still holds for it. A positive
    // sum there lifts the result above the minimum; a negative one would pass it and is held.
    EXPECT_EQ(house->Region_Threat(600), model[600 / 34][600 % 34] > 0 ? INT32_MIN + model[600 / 34][600 % 34] : INT32_MIN);
}

TEST_F(Houses_, FindBuildingByTypeAndActiveSet)
{
    HouseClass* house = HouseClass::Create(HOUSE_ENGLAND);
    HouseClass* other = HouseClass::Create(HOUSE_USSR);
    ASSERT_TRUE(house && other);
    // Made before the others so that a search in heap order meets the building in limbo and the
    // enemy's one first and has to pass over them.
    BuildingClass* waiting = new BuildingClass(12, HOUSE_ENGLAND);  // in limbo
    BuildingClass* theirs = new BuildingClass(12, HOUSE_USSR);
    theirs->IsInLimbo = 0;
    BuildingClass* refinery = new BuildingClass(12, HOUSE_ENGLAND);
    refinery->IsInLimbo = 0;
    BuildingClass* wall = new BuildingClass(39, HOUSE_ENGLAND);
    wall->IsInLimbo = 0;
    ASSERT_TRUE(waiting && theirs && refinery && wall);
    EXPECT_EQ(house->Find_Building(12), nullptr);  // not active yet
    // The active set is a quick first test: while the bit is missing the heap is not trusted to
    // have a usable building, even though one is out of limbo.
    house->BuildingTypesActive = Building_Type_Bit(12);
    EXPECT_EQ(house->Find_Building(12), refinery);
    EXPECT_EQ(house->Find_Building(39), wall);  // above 31: no bit needed
    EXPECT_EQ(house->Find_Building(12, 0), nullptr);  // in no zone
    EXPECT_EQ(house->Find_Building(-1), nullptr);
    // 84 is the first number past the building types, and is refused as -1 is.
    EXPECT_EQ(house->Find_Building(84), nullptr);

    other->BuildingTypesActive = Building_Type_Bit(12);
    EXPECT_TRUE(house->Enemy_Has_Building(Building_Type_Bit(12)));
    EXPECT_FALSE(house->Enemy_Has_Building(Building_Type_Bit(11)));
    // The alliance is declared by the asking house alone, and that is enough for the other's
    // buildings no longer to count as an enemy's.
    house->Make_Ally(HOUSE_USSR);
    EXPECT_FALSE(house->Enemy_Has_Building(Building_Type_Bit(12)));
}

TEST_F(Houses_, DeleteEverythingTakesTheHouseAndAllItHas)
{
    HouseClass* house = HouseClass::Create(HOUSE_MULTI3);
    HouseClass* other = HouseClass::Create(HOUSE_MULTI4);
    ASSERT_TRUE(house && other);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(new UnitClass(i, HOUSE_MULTI3), nullptr);
        ASSERT_NE(new InfantryClass(i, HOUSE_MULTI3), nullptr);
    }
    ASSERT_NE(new AircraftClass(1, HOUSE_MULTI3), nullptr);
    ASSERT_NE(new VesselClass(1, HOUSE_MULTI3), nullptr);
    ASSERT_NE(new BuildingClass(11, HOUSE_MULTI3), nullptr);
    // Objects of a second house stand next to those of the first, to show that the deletion goes
    // by owner and does not simply empty the heaps.
    UnitClass* kept = new UnitClass(0, HOUSE_MULTI4);
    TeamTypeClass* team = new TeamTypeClass("team");
    team->House = HOUSE_MULTI3;
    TeamTypeClass* other_team = new TeamTypeClass("kept");
    other_team->House = HOUSE_MULTI4;
    TriggerTypeClass* trigger_type = new TriggerTypeClass("trig");
    trigger_type->House = HOUSE_MULTI3;
    TriggerClass* trigger = TriggerClass::Instance_Of(trigger_type);
    ASSERT_TRUE(team && other_team && trigger_type && trigger);
    // The trigger is also put into the house's list, which must not keep a pointer to it once the
    // trigger has been deleted.
    HouseTriggers[HOUSE_MULTI3].Add(trigger);

    // The house deletes itself last of all, so the pointer must not be used after this call.
    house->Delete_Everything();
    EXPECT_EQ(HouseClass::Find_By_Type(HOUSE_MULTI3), nullptr);
    EXPECT_EQ(Units.Count(), 1);
    EXPECT_EQ(Units.Active_Ptr(0), kept);
    EXPECT_EQ(Infantry.Count() + Aircraft.Count() + Vessels.Count() + Buildings.Count(), 0);
    EXPECT_EQ(TeamTypes.Count(), 1);
    EXPECT_EQ(TeamTypes.Active_Ptr(0), other_team);
    EXPECT_EQ(Triggers.Count(), 0);
    EXPECT_EQ(TriggerTypes.Count(), 0);
    EXPECT_EQ(HouseTriggers[HOUSE_MULTI3].Count(), 0);  // the trigger left the list as it went
    // The other house's count of live units must not be touched by the deletions.
    EXPECT_EQ(other->LiveUnits, 1);

    HouseClass::Clear_All();
    EXPECT_EQ(Houses.Count(), 0);
    // Clearing the houses also clears the player's pointer, which would otherwise point at a
    // deleted house.
    EXPECT_EQ(PlayerPtr, nullptr);
}

TEST_F(Houses_, NoTeamIsSuggestedOfATypeWithoutRoomForATeam)
{
    HouseClass* house = HouseClass::Create(HOUSE_USSR);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->Suggest_New_Team(false), nullptr);  // no team types at all
    TeamTypeClass* type = new TeamTypeClass("full");
    ASSERT_NE(type, nullptr);
    type->House = HOUSE_USSR;
    ASSERT_NE(new UnitClass(0, HOUSE_USSR), nullptr);
    // The unit has to be counted before asking, so that the refusal comes from the team limit and
    // not from a house that has nothing.
    Recount_House_Objects();
    // A new team type allows no teams until its limit is set.
    EXPECT_EQ(house->Suggest_New_Team(false), nullptr);
    EXPECT_EQ(house->Suggest_New_Team(true), nullptr);
}

TEST_F(Houses_, DetachForgetsTheCaptureTargetAndTheTrigger)
{
    HouseClass* house = HouseClass::Create(HOUSE_BAD);
    ASSERT_NE(house, nullptr);
    UnitClass* truck = new UnitClass(13, HOUSE_GOOD);
    TriggerClass* first = new TriggerClass();
    TriggerClass* second = new TriggerClass();
    ASSERT_TRUE(truck && first && second);
    HouseTriggers[HOUSE_BAD].Add(first);
    HouseTriggers[HOUSE_BAD].Add(second);
    house->ToCapture = As_Target(truck);
    // Detaching a target removes only what matches it: the other trigger and the capture target
    // stay.
    house->Detach(As_Target(first));
    EXPECT_EQ(house->ToCapture, As_Target(truck));
    ASSERT_EQ(HouseTriggers[HOUSE_BAD].Count(), 1);
    EXPECT_EQ(HouseTriggers[HOUSE_BAD][0], second);
    Detach_From_All(As_Target(truck));  // a leaving object is forgotten by every house
    EXPECT_EQ(house->ToCapture, TARGET_NONE);
    // Deleting a trigger takes it out of the house's list without a separate Detach call from the
    // test.
    delete second;
    EXPECT_EQ(HouseTriggers[HOUSE_BAD].Count(), 0);
}

TEST_F(Houses_, DebugDumpShowsTheZones)
{
    HouseClass* house = HouseClass::Create(HOUSE_TURKEY);
    ASSERT_NE(house, nullptr);
    house->ZoneDefense[0] = {12, 34, 56};  // air, armour, infantry
    house->IsGPSActive = 1;
    bool was_on = DebugScreenOn;
    // Switched on for the dump and put back afterwards, since the switch is shared by the whole
    // program.
    DebugScreenOn = true;
    DebugScreenClass mono;
    house->Debug_Dump(&mono);
    std::string screen;
    const uint8_t* page = Debug_Screen_Memory() + mono.Get_Page() * DEBUG_PAGE_BYTES;
    for (int y = 0; y < 25; ++y) {
        // The page is 25 rows of 80 cells, two bytes to a cell with the character first, so a row
        // is 160 bytes and the second byte is skipped.
        for (int x = 0; x < 80; ++x) screen += char(page[y * 160 + x * 2]);
        screen += '\n';
    }
    DebugScreenOn = was_on;
    // The dump prints infantry before vehicles, while the zone holds them the other way round, so
    // 56 comes ahead of 34.
    EXPECT_NE(screen.find("A:12    I:56    V:34"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Turkey"), std::string::npos);
    // Flags that are set appear in capitals: this house is active but not human.
    EXPECT_NE(screen.find("ACTIVE human"), std::string::npos);
    EXPECT_NE(screen.find("GPS"), std::string::npos);
}

// Every field given a value that differs from its default and from its
// neighbours'.
void Change_Every_Field(HouseClass& h)
{
    h.Difficulty = 2;
    h.FirepowerBias = FixedClass::From_Raw(301);
    h.GroundspeedBias = FixedClass::From_Raw(302);
    h.AirspeedBias = FixedClass::From_Raw(303);
    h.ArmorBias = FixedClass::From_Raw(304);
    h.ROFBias = FixedClass::From_Raw(305);
    h.CostBias = FixedClass::From_Raw(306);
    h.BuildTimeBias = FixedClass::From_Raw(307);
    h.RepairDelay = FixedClass::From_Raw(7);
    h.BuildDelay = FixedClass::From_Raw(9);
    h.Settings.IQ = 3;
    h.Settings.TechLevel = 7;
    h.Settings.Allies = 0x30;
    h.Settings.MaxUnit = 11;
    h.Settings.MaxBuilding = 12;
    h.Settings.MaxInfantry = 13;
    h.Settings.MaxVessel = 14;
    h.Settings.MaxAircraft = 15;
    h.Settings.InitialCredits = 4321;
    h.Settings.Edge = 2;
    h.ActLike = HOUSE_USSR;
    // These flags are clear in a new house, and the sidebar flag below is set in one, so both
    // groups are turned round.
    h.IsHuman = h.IsDefeated = h.IsGPSActive = h.ResultFlag = h.WasThieved = 1;
    h.IsSidebarDirty = 0;
    h.IQ = 4;
    h.State = 3;
    // The two weapons get different states, so a record that mixed up the entries would not pass.
    h.SpecialWeapons[SPC_NUKE].Enable(false);
    h.SpecialWeapons[SPC_GPS].Enable(true);
    h.SpecialWeapons[SPC_GPS].Make_Ready();
    // The highest valid number of each kind, to show that the range checks on loading accept their
    // upper ends.
    h.LastBuiltBuilding = 83;
    h.LastBuiltInfantry = 23;
    h.LastBuiltUnit = 13;
    h.LastBuiltAircraft = 6;
    h.LastBuiltVessel = 4;
    h.WinBlockers = 2;
    h.RepairTimer = 17;
    h.AutocreateTimer = 18;
    // A stopped timer is a state of its own, which the record has to keep as well as a running
    // one.
    h.EndTimer.Stop();
    // The addresses are gathered so that the ten sets get ten consecutive values, and a swapped
    // pair shows up in the comparison.
    uint32_t* sets[] = {&h.BuildingTypesOwned, &h.BuildingTypesActive, &h.UnitTypesOwned, &h.UnitTypesActive,
                        &h.InfantryTypesOwned, &h.InfantryTypesActive, &h.AircraftTypesOwned,
                        &h.AircraftTypesActive, &h.VesselTypesOwned, &h.VesselTypesActive};
    for (int i = 0; i < 10; ++i) *sets[i] = 0x100u + uint32_t(i);
    h.TotalSpent = 1;
    h.TotalHarvested = 2;
    h.HarvestAdjustment = -3;
    h.LiveUnits = 4;
    h.LiveBuildings = 5;
    h.LiveInfantry = 6;
    h.LiveVessels = 7;
    h.LiveAircraft = 8;
    h.StoredOre = 900;
    // Credits may be below zero, so the record has to keep the sign.
    h.Credits = -10;
    h.StorageCapacity = 1000;
    h.AircraftFactories = 1;
    h.InfantryFactories = 2;
    h.UnitFactories = 3;
    h.VesselFactories = 4;
    h.BuildingFactories = 5;
    h.PowerOutput = 100;
    h.PowerDrain = 150;
    h.FlagCarrier = Cell_As_Target(1000);
    h.FlagCell = 1001;
    for (int i = 0; i < HOUSE_COUNT; ++i) {
        h.UnitsDestroyed[i] = i + 1;
        h.BuildingsDestroyed[i] = i + 30;
    }
    h.UnitsDestroyedTotal = 210;
    h.BuildingsDestroyedTotal = 790;
    h.LastDamagedBy = HOUSE_NO_HOUSE;
    h.BaseCenter = 0x12345678;
    h.BaseRadius = 768;
    for (int z = 0; z < HOUSE_ZONE_COUNT; ++z) h.ZoneDefense[z] = {z + 1, z + 10, z + 20};
    h.LastAttackFrame = 12345;
    h.LastAttackType = RTTI_UNIT;
    h.LastAttackZone = 3;
    h.LastAttacker = HOUSE_GREECE;
    h.ToCapture = Cell_As_Target(77);
    h.RatingA = -5;
    h.RatingB = 6;
    h.PreferredTarget = 4;
    for (int i = 0; i < HOUSE_BUILDING_TYPES; ++i) h.BuildingCount[i] = i;
    for (int i = 0; i < HOUSE_UNIT_TYPES; ++i) h.UnitCount[i] = i + 1;
    for (int i = 0; i < HOUSE_INFANTRY_TYPES; ++i) h.InfantryCount[i] = i + 2;
    for (int i = 0; i < HOUSE_AIRCRAFT_TYPES; ++i) h.AircraftCount[i] = i + 3;
    for (int i = 0; i < HOUSE_VESSEL_TYPES; ++i) h.VesselCount[i] = i + 4;
    h.AttackTimer = 44;
    h.Enemy = HOUSE_ENGLAND;
    h.AITimer = 55;
    h.ChronoObject = Cell_As_Target(78);
    h.BuildBuilding = 1;
    h.BuildUnit = 2;
    h.BuildInfantry = 3;
    h.BuildAircraft = 4;
    h.BuildVessel = 0;
    // Runs from -500 upwards, giving both signs. Region 600 becomes 100, which the test on the
    // loaded house looks for.
    for (int r = 0; r < REGION_COUNT; ++r) h.RegionThreat[r] = r - 500;
    h.NukeTarget = 2000;
    h.Allies = 0x7;
    h.PowerDamageTimer = 61;
    h.TeamTimer = 62;
    h.BuildTimer = 63;
    h.BaseAlertTimer = 64;
    h.LowPowerTimer = 65;
    h.MoneyTimer = 66;
    h.SiloTimer = 67;
    h.ColorScheme = 6;
    // Eleven characters and the terminator fill the name exactly.
    std::strcpy(h.PlayerName, "Eleven Char");
    h.UnitsLost = 31;
    h.BuildingsLost = 32;
    h.PointTotal = -33;
}

TEST_F(Houses_, SavedRecordRoundTripsEveryField)
{
    // An internet game is needed for the house to have statistic arrays to save.
    Session.Type = GAME_INTERNET;
    HouseClass* house = HouseClass::Create(HOUSE_GERMANY);
    ASSERT_NE(house, nullptr);
    Change_Every_Field(*house);
    house->Statistics[STAT_CRATES_FOUND]->Increment(17);
    house->Statistics[STAT_BUILDINGS_BUILT]->Increment(83);
    house->Statistics[STAT_BUILDINGS_BUILT]->To_Network_Order();  // saved by value, in host order
    house->Statistics[STAT_VESSELS_KILLED] = nullptr;  // one that could not be made

    RecordWriter writer;
    house->Walk(writer);
    ASSERT_TRUE(writer.Ok());
    EXPECT_EQ(writer.Size(), HouseClass::RecordSize);
    RecordDumper before;
    // The dump lists the fields as text, so one comparison covers the whole record, and a failure
    // shows which field differs.
    house->Walk(before);

    alignas(HouseClass) unsigned char memory[sizeof(HouseClass)] = {};
    // The house is built in a local buffer by global placement new, so it does not take a slot in
    // the Houses heap. It therefore has to be destroyed by an explicit destructor call.
    HouseClass* loaded = ::new (memory) HouseClass(NoInitClass());
    loaded->ID = house->ID;  // the slot's statistic arrays are the ones read
    RecordReader reader(writer.Data().data(), writer.Size());
    loaded->Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    // The reader must take exactly the bytes that were written; a remainder would put whatever
    // follows in a save out of step.
    EXPECT_EQ(reader.Remaining(), 0);
    RecordDumper after;
    loaded->Walk(after);
    EXPECT_EQ(after.Text(), before.Text());
    EXPECT_EQ(loaded->Statistics[STAT_CRATES_FOUND]->Value(17), 1);
    EXPECT_EQ(loaded->Statistics[STAT_BUILDINGS_BUILT]->Value(83), 1);
    EXPECT_FALSE(loaded->Statistics[STAT_BUILDINGS_BUILT]->Is_Network_Order());
    // A missing array is saved as missing and is not made again on loading.
    EXPECT_EQ(loaded->Statistics[STAT_VESSELS_KILLED], nullptr);
    EXPECT_TRUE(loaded->SpecialWeapons[SPC_GPS].Is_Ready());
    EXPECT_STREQ(loaded->PlayerName, "Eleven Char");
    // The threat map comes back as it was: the objects' moves take off
    // what they added before the save.
    EXPECT_EQ(loaded->Region_Threat(600), 100);
    // A timer is compared by its remaining time; no frame has passed since it was set, so all 62
    // are left.
    EXPECT_EQ(loaded->TeamTimer.Value(), 62u);
    loaded->~HouseClass();
}

TEST_F(Houses_, SavedRecordRefusesWhatNamesNothing)
{
    HouseClass* house = HouseClass::Create(HOUSE_GERMANY);
    ASSERT_NE(house, nullptr);
    RecordWriter writer;
    house->Walk(writer);
    ASSERT_EQ(writer.Size(), HouseClass::RecordSize);
    // The byte offsets of a few one-byte fields, found by walking.
    struct Probe : RecordWalker {
        // Walks in writing mode, so the house is read and not changed. It visits the fields in the
        // order the writer did, and the sizes added up are therefore the offsets in the record.
        Probe() : RecordWalker(WRITE) {}
        void Bytes(const char*, void*, int size) override { Offset += size; }
        void Value(const char* name, int64_t&, int width, bool) override
        {
            // Only the first field of a name is kept, because a name can come up several times, as
            // with the entries of an array.
            if (Found.count(name) == 0) Found[name] = Offset;
            Offset += width;
        }
        int Offset = 0;
        std::map<std::string, int> Found;
    } probe;
    house->Walk(probe);
    struct Damage {
        const char* Field;
        uint8_t Byte;
        bool Refused;
    };
    // The same byte can be right in one field and wrong in another: 255 means no house, which
    // Enemy may hold but ActLike may not. 19 is the last house and 20 the first number past it;
    // the other limits are tested one past their last value.
    const Damage damages[] = {
        {"Class", 20, true},        {"ActLike", 255, true},       {"ActLike", 19, false},
        {"Enemy", 255, false},      {"Enemy", 20, true},          {"LastDamagedBy", 254, true},
        {"Difficulty", 3, true},    {"LastBuiltVessel", 5, true}, {"ColorScheme", SCHEME_COUNT, true},
        {"BuildInfantry", 24, true}, {"LastAttackZone", 5, true},  {"Statistic", 2, true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.Field) + " " + std::to_string(d.Byte));
        // Without this check a name the walk does not know would be inserted with offset 0, and
        // the damage would land in the wrong field.
        ASSERT_EQ(probe.Found.count(d.Field), 1u);
        // A new copy for each case, so that exactly one field is damaged at a time.
        std::vector<uint8_t> bytes = writer.Data();
        bytes[size_t(probe.Found[d.Field])] = d.Byte;
        alignas(HouseClass) unsigned char memory[sizeof(HouseClass)] = {};
        HouseClass* loaded = ::new (memory) HouseClass(NoInitClass());
        RecordReader reader(bytes.data(), int(bytes.size()));
        loaded->Walk(reader);
        EXPECT_EQ(!reader.Ok(), d.Refused) << reader.Error_Text();
        loaded->~HouseClass();
    }
}

}  // namespace
