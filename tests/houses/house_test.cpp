// The house services the object chain calls: finding a house, alliances,
// money, factories, the build permission and the object counts.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "model/combatfixture.h"

namespace {

class HouseServices : public ::testing::Test {
protected:
    CombatWorld World;
};

}  // namespace

TEST_F(HouseServices, FindByType)
{
    EXPECT_EQ(HouseClass::Find_By_Type(1), World.Player);
    EXPECT_EQ(HouseClass::Find_By_Type(2), World.Enemy);
    EXPECT_EQ(HouseClass::Find_By_Type(3), nullptr);
    EXPECT_EQ(HouseClass::Find_By_Type(-1), nullptr);
    EXPECT_EQ(HouseClass::Find_By_Type(20), nullptr);
    EXPECT_EQ(World.Player->Type_Number(), 1);
    EXPECT_EQ(World.Player->Type_Class(), HouseTypeClass::By_Index(1));
}

TEST_F(HouseServices, AlliesByHouseTypeAndObject)
{
    EXPECT_TRUE(World.Player->Is_Ally(World.Player));
    EXPECT_FALSE(World.Player->Is_Ally(World.Enemy));
    EXPECT_FALSE(World.Player->Is_Ally(static_cast<HouseClass*>(nullptr)));
    EXPECT_FALSE(World.Player->Is_Ally(25));
    World.Player->Allies |= 1u << 2;
    EXPECT_TRUE(World.Player->Is_Ally(2));
    EXPECT_FALSE(World.Enemy->Is_Ally(1));  // alliance is each house's own word
    UnitClass* theirs = new UnitClass(0, 2);
    EXPECT_TRUE(World.Player->Is_Ally(theirs));
    EXPECT_FALSE(World.Player->Is_Ally(static_cast<ObjectClass*>(nullptr)));
}

TEST_F(HouseServices, MoneyComesFromOreFirst)
{
    World.Player->StoredOre = 300;
    World.Player->Credits = 1000;
    EXPECT_EQ(World.Player->Available_Money(), 1300);
    World.Player->Spend_Money(200);
    EXPECT_EQ(World.Player->StoredOre, 100);
    EXPECT_EQ(World.Player->Credits, 1000);
    World.Player->Spend_Money(400);
    EXPECT_EQ(World.Player->StoredOre, 0);
    EXPECT_EQ(World.Player->Credits, 700);
    World.Player->Refund_Money(50);
    EXPECT_EQ(World.Player->Available_Money(), 750);
}

TEST_F(HouseServices, FactoriesByKind)
{
    World.Player->UnitFactories = 2;
    World.Player->BuildingFactories = 1;
    EXPECT_EQ(World.Player->Factories_Of_Kind(RTTI_UNIT), 2);
    EXPECT_EQ(World.Player->Factories_Of_Kind(RTTI_BUILDING), 1);
    EXPECT_EQ(World.Player->Factories_Of_Kind(RTTI_INFANTRY), 0);
    EXPECT_EQ(World.Player->Factories_Of_Kind(RTTI_ANIM), 0);
    EXPECT_EQ(World.Player->Building_Count(-1), 0);
    EXPECT_EQ(World.Player->Building_Count(BUILDING_COUNT), 0);
}

TEST_F(HouseServices, BuildPermission)
{
    UnitTypeClass* tank = UnitTypeClass::Type_By_Index(3);
    tank->TechLevel = 2;
    tank->OwnerHouses = 1u << 1;
    tank->Prerequisite = Building_Type_Bit(2) | Building_Type_Bit(12);  // WEAP, PROC
    EXPECT_FALSE(World.Player->Can_Build(tank, 1));
    World.Player->BuildingTypesOwned = Building_Type_Bit(2);
    EXPECT_FALSE(World.Player->Can_Build(tank, 1));
    World.Player->BuildingTypesOwned |= Building_Type_Bit(12);
    EXPECT_TRUE(World.Player->Can_Build(tank, 1));
    EXPECT_FALSE(World.Player->Can_Build(tank, 2));  // not an owner of the type
    EXPECT_FALSE(World.Player->Can_Build(tank, -1));
    tank->TechLevel = -1;
    EXPECT_FALSE(World.Player->Can_Build(tank, 1));
    EXPECT_FALSE(World.Player->Can_Build(nullptr, 1));
}

TEST_F(HouseServices, TrackingCountsByKindAndType)
{
    UnitClass* tank = new UnitClass(3, 1);
    BuildingClass* refinery = new BuildingClass(12, 1);
    World.Player->Tracking_Add(tank);
    World.Player->Tracking_Add(refinery);
    World.Player->Tracking_Add(tank);
    EXPECT_EQ(World.Player->LiveUnits, 2);
    EXPECT_EQ(World.Player->UnitCount[3], 2);
    EXPECT_EQ(World.Player->Building_Count(12), 1);
    World.Player->Tracking_Remove(refinery);
    World.Player->Tracking_Remove(refinery);  // never below none
    EXPECT_EQ(World.Player->LiveBuildings, 0);
    EXPECT_EQ(World.Player->Building_Count(12), 0);
    World.Player->Tracking_Add(nullptr);
    EXPECT_EQ(World.Player->LiveUnits, 2);
}
