// A seeded run of two houses' buildings: placed finished or to build up,
// damaged, repaired, captured, sold and destroyed, some of it before they
// first worked, with ore coming in. After every frame each house's power,
// drain, storage and ore are what its standing buildings add up to.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/logic.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int DOME = 6;
constexpr int FACT = 11;
constexpr int SILO = 13;
constexpr int POWR = 17;

// A stand-in for a build-up shape: the code only asks whether there is one.
const uint8_t FakeShape[1] = {0};

class BuildingRun : public ::testing::TestWithParam<int>, public FightWorld {
protected:
    BuildingRun()
    {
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
        BuildingTypeClass::Type_By_Index(FACT)->PowerDrain = 15;
        BuildingTypeClass::Type_By_Index(FACT)->Storage = 500;
        Rules.RefundPercent = FixedClass(1, 2);
        Rules.IsMCVDeploy = false;
        Player->Credits = Enemy->Credits = 100000;
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        for (LandRowClass& row : LandTable) row.Buildable = 1;
    }
    ~BuildingRun() override
    {
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
    }

    // What a house's standing buildings add up to: the power of each by its
    // strength, the drain and storage of those that began to work.
    void Expect_Sums(const HouseClass* house, const std::string& where)
    {
        int output = 0;
        int drain = 0;
        int capacity = 0;
        for (int i = 0; i < Buildings.Count(); ++i) {
            const BuildingClass* b = Buildings.Active_Ptr(i);
            if (b->IsInLimbo || b->House != house) continue;
            output += b->Power_Output();
            if (b->HasBegunOperation) {
                drain += b->Class->PowerDrain;
                capacity += b->Class->Storage;
            }
        }
        EXPECT_EQ(house->PowerOutput, output) << where;
        EXPECT_EQ(house->PowerDrain, drain) << where;
        EXPECT_EQ(house->StorageCapacity, capacity) << where;
        EXPECT_GE(house->StoredOre, 0) << where;
        EXPECT_LE(house->StoredOre, house->StorageCapacity) << where;
    }

    // A standing building picked by the number, or null when none stands.
    static BuildingClass* Pick(unsigned number)
    {
        std::vector<BuildingClass*> standing;
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* b = Buildings.Active_Ptr(i);
            if (!b->IsInLimbo && b->Strength > 0) standing.push_back(b);
        }
        return standing.empty() ? nullptr : standing[number % standing.size()];
    }
};

TEST_P(BuildingRun, PowerDrainStorageAndOreAreTheStandingBuildingsSums)
{
    std::mt19937 pick(static_cast<unsigned>(GetParam()));
    const int types[4] = {POWR, DOME, SILO, FACT};
    int placed = 0, built_up = 0, captured = 0, sold = 0, destroyed = 0, early = 0;
    for (int step = 0; step < 160 && !HasFailure(); ++step) {
        HouseClass* house = pick() % 2 ? Player : Enemy;
        HouseClass* other = house == Player ? Enemy : Player;
        unsigned action = pick() % 9;
        std::string where = "step " + std::to_string(step) + " action " + std::to_string(action);
        BuildingClass* b = Pick(pick());
        switch (action) {
        case 0:
        case 1: {
            // Finished, as a scenario puts it down; or to build up first.
            int slot = int(pick() % 36);
            BuildingClass* made = new BuildingClass(types[pick() % 4], house->Type_Number());
            ASSERT_NE(made, nullptr);
            if (action == 0) ++ScenarioInitDepth;
            bool down = made->Unlimbo(Centre(10 + 5 * (slot % 6), 10 + 5 * (slot / 6)), 0);
            if (action == 0) --ScenarioInitDepth;
            if (!down) {
                delete made;
                break;
            }
            ++(action == 0 ? placed : built_up);
            // Now and then what is still being put down is taken, hit or
            // destroyed before it first works.
            if (action == 1 && !made->HasBegunOperation && pick() % 2 == 0) {
                ++early;
                int damage = pick() % 2 ? 10000 : 150;
                if (pick() % 2) {
                    if (made->Captured(other)) ++captured;
                } else {
                    made->Take_Damage(damage, 0, 1, nullptr, true);
                    destroyed += damage > 400 ? 1 : 0;
                }
            }
            break;
        }
        case 2:
            if (b != nullptr) {
                int damage = 20 + int(pick() % 200);
                b->Take_Damage(damage, 0, 1, nullptr, false);
            }
            break;
        case 3:
            if (b != nullptr) b->IsRepairing = 1;
            break;
        case 4:
            if (b != nullptr && b->House.Is_Valid()) {
                HouseClass* to = b->House == Player ? Enemy : Player;
                if (b->Captured(to)) ++captured;
            }
            break;
        case 5:
            if (b != nullptr && b->Can_Sell()) {
                b->Sell_Back(-1);
                ++sold;
            }
            break;
        case 6:
            if (b != nullptr) {
                int damage = 10000;
                b->Take_Damage(damage, 0, 1, nullptr, true);
                ++destroyed;
            }
            break;
        case 7:
            house->Harvested(int(pick() % 900));
            break;
        default:
            other->Spend_Money(int(pick() % 300));
            break;
        }
        int frames = 1 + int(pick() % 12);
        for (int f = 0; f < frames && !HasFailure(); ++f) {
            ++Frame;
            Logic.Process();
            Expect_Sums(Player, where);
            Expect_Sums(Enemy, where);
        }
    }
    // The run did what it is for.
    EXPECT_GT(placed, 0);
    EXPECT_GT(built_up, 0);
    EXPECT_GT(captured, 0);
    EXPECT_GT(sold, 0);
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(early, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BuildingRun, ::testing::Range(1, 7));

}  // namespace
