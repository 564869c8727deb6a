// The per-frame recount of the houses' type sets and the first step of a
// house's own logic.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "houses/house.h"
#include "model/combatfixture.h"
#include "shell/rules.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

TEST(HouseRecount, TypeSetsAreRebuiltFromTheLiveObjects)
{
    CombatWorld world;
    UnitClass* waiting = new UnitClass(3, 1);  // the player's, still in limbo
    UnitClass* hidden = new UnitClass(5, 1);   // the player's, on the map, not discovered
    hidden->HasEnteredMap = 1;
    hidden->IsInLimbo = 0;
    UnitClass* seen = new UnitClass(6, 1);
    seen->HasEnteredMap = 1;
    seen->IsInLimbo = 0;
    seen->IsDiscoveredByPlayer = 1;
    InfantryClass* enemy = new InfantryClass(2, 2);  // a computer house needs no discovery
    enemy->HasEnteredMap = 1;
    enemy->IsInLimbo = 0;
    BuildingClass* large = new BuildingClass(40, 2);  // types from 32 on have no bit
    world.Player->UnitTypesActive = 0x80000000u;      // left from an earlier frame
    world.Enemy->BuildingTypesOwned = 1;

    Recount_House_Objects();
    EXPECT_EQ(world.Player->UnitTypesOwned, (1u << 3) | (1u << 5) | (1u << 6));
    EXPECT_EQ(world.Player->UnitTypesActive, 1u << 6);
    EXPECT_EQ(world.Enemy->InfantryTypesOwned, 1u << 2);
    EXPECT_EQ(world.Enemy->InfantryTypesActive, 1u << 2);
    EXPECT_EQ(world.Enemy->BuildingTypesOwned, 0u);
    EXPECT_EQ(world.Enemy->UnitTypesOwned, 0u);
    delete waiting;
    delete hidden;
    delete seen;
    delete enemy;
    delete large;
}

TEST(HouseLogic, ProductionTurnsOnFromTheRulesIqOrForABaseBuilder)
{
    CombatWorld world;
    world.Enemy->IQ = Rules.IQProduction;
    world.Player->IQ = Rules.IQProduction - 1;
    world.Enemy->Per_Tick_Logic();
    world.Player->Per_Tick_Logic();
    EXPECT_TRUE(world.Enemy->IsProducing && world.Enemy->IsAutocreating && world.Enemy->IsBaseBuilding);
    EXPECT_FALSE(world.Player->IsProducing || world.Player->IsAutocreating || world.Player->IsBaseBuilding);
    world.Player->IsBaseBuilding = 1;
    world.Player->Per_Tick_Logic();
    EXPECT_TRUE(world.Player->IsProducing && world.Player->IsAutocreating);
}

}  // namespace
