// Damage to objects, the factory search of the types, and distances to
// buildings, over the game's own combat objects.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "combatfixture.h"
#include "model/object.h"
#include "model/target.h"
#include "shell/select.h"

namespace {

constexpr int WARHEAD_HE = 1;  // full damage on every armour until the warhead rules are read

int Type_Number(const char* name) { return UnitTypeClass::Type_From_Name(name); }

}  // namespace

TEST(ObjectDamage, ResultsByStrength)
{
    CombatWorld world;
    struct Case {
        int strength, damage;
        ResultType result;
        int left, taken;
    } cases[] = {
        {60, 5, DAMAGE_LIGHT, 55, 5},
        {55, 15, DAMAGE_HALF, 40, 15},   // 55 >= 50, 40 < 50
        {50, 1, DAMAGE_HALF, 49, 1},
        {49, 1, DAMAGE_LIGHT, 48, 1},    // below half already
        {10, 9, DAMAGE_ONE_LEFT, 1, 9},
        {10, 10, DAMAGE_DESTROYED, 0, 10},
        {10, 25, DAMAGE_DESTROYED, 0, 10},  // cut to what was left
        {0, 25, DAMAGE_NONE, 0, 25},
        {10, 0, DAMAGE_NONE, 10, 0},
    };
    for (const Case& c : cases) {
        UnitClass* unit = new UnitClass(0, 1);  // MaxStrength 100
        ASSERT_NE(unit, nullptr);
        unit->Strength = int16_t(c.strength);
        int damage = c.damage;
        EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), c.result) << c.strength << "/" << c.damage;
        EXPECT_EQ(unit->Strength, c.left) << c.strength << "/" << c.damage;
        EXPECT_EQ(damage, c.taken) << c.strength << "/" << c.damage;
        delete unit;
    }
}

TEST(ObjectDamage, NegativeDamageHealsOnlyInfantry)
{
    CombatWorld world;
    UnitClass* unit = new UnitClass(0, 1);
    unit->Strength = 40;
    int damage = -5;
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(unit->Strength, 40);

    InfantryClass* soldier = new InfantryClass(0, 1);  // MaxStrength 50
    ASSERT_NE(soldier, nullptr);
    soldier->Strength = 40;
    damage = -5;
    EXPECT_EQ(soldier->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(soldier->Strength, 45);
    damage = -30;
    EXPECT_EQ(soldier->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(soldier->Strength, 50);  // not above the maximum
    damage = -30;
    EXPECT_EQ(soldier->Take_Damage(damage, 8, WARHEAD_HE, nullptr, false), DAMAGE_NONE);  // away from the impact
    delete unit;
    delete soldier;
}

TEST(ObjectDamage, ImmuneTypesTakeOnlyForcedDamage)
{
    CombatWorld world;
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    type->IsImmune = 1;
    UnitClass* unit = new UnitClass(0, 1);
    int damage = 10;
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(unit->Strength, 100);
    damage = 10;
    EXPECT_EQ(unit->Take_Damage(damage, 0, -1, nullptr, true), DAMAGE_LIGHT);  // forced: no warhead needed
    EXPECT_EQ(unit->Strength, 90);
    type->IsImmune = 0;
    damage = 10;
    EXPECT_EQ(unit->Take_Damage(damage, 0, -1, nullptr, false), DAMAGE_NONE);  // no warhead
    delete unit;
}

TEST(ObjectDamage, ADogKillsItsTargetAndHarmsNothingElse)
{
    CombatWorld world;
    int dog_type = InfantryTypeClass::Type_From_Name("DOG");
    ASSERT_GE(dog_type, 0);
    InfantryClass* dog = new InfantryClass(dog_type, 2);
    InfantryClass* prey = new InfantryClass(0, 1);
    InfantryClass* bystander = new InfantryClass(0, 1);
    dog->Target = As_Target(prey);
    int damage = 1;
    EXPECT_EQ(bystander->Take_Damage(damage, 0, WARHEAD_HE, dog, false), DAMAGE_NONE);
    EXPECT_EQ(bystander->Strength, 50);
    damage = 1;
    EXPECT_EQ(prey->Take_Damage(damage, 0, WARHEAD_HE, dog, false), DAMAGE_DESTROYED);
    EXPECT_EQ(damage, 50);
    // Another soldier's shot is an ordinary shot.
    InfantryClass* rifle = new InfantryClass(0, 2);
    rifle->Target = As_Target(bystander);
    damage = 1;
    EXPECT_EQ(bystander->Take_Damage(damage, 0, WARHEAD_HE, rifle, false), DAMAGE_LIGHT);
    EXPECT_EQ(bystander->Strength, 49);
    delete dog;
    delete prey;
    delete bystander;
    delete rifle;
}

TEST(ObjectDamage, DestroyedObjectLeavesTheTeleportPickAndEveryHolder)
{
    CombatWorld world;
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* hunter = new UnitClass(0, 2);
    world.Player->ChronoObject = As_Target(unit);
    hunter->Target = As_Target(unit);
    int damage = 500;
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, hunter, false), DAMAGE_DESTROYED);
    EXPECT_EQ(world.Player->ChronoObject, TARGET_NONE);
    EXPECT_EQ(hunter->Target, TARGET_NONE);  // detached from every object
    delete unit;
    delete hunter;
}

namespace {

// A building of a type standing for a house (on the map as far as the
// factory search is concerned).
BuildingClass* Standing(const char* type, int house)
{
    BuildingClass* building = new BuildingClass(BuildingTypeClass::Type_From_Name(type), house);
    building->IsInLimbo = 0;
    return building;
}

}  // namespace

TEST(FindFactory, LaterFactoryUnlessAnEarlierIsPrimary)
{
    CombatWorld world;
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    type->OwnerHouses = HOUSEF_ALL;
    BuildingClass* first = Standing("WEAP", 1);
    BuildingClass* second = Standing("WEAP", 1);
    Standing("WEAP", 2);  // another house's
    Standing("BARR", 1);  // another kind's
    BuildingClass* limbo = new BuildingClass(BuildingTypeClass::Type_From_Name("WEAP"), 1);
    (void)limbo;
    EXPECT_EQ(type->Find_Factory(true, false, 1), second);
    first->IsPrimary = 1;
    EXPECT_EQ(type->Find_Factory(true, false, 1), first);
    EXPECT_EQ(type->Find_Factory(true, false, 3), nullptr);
    // Checking asks the house whether it may build the type: tech level -1
    // never can.
    type->TechLevel = -1;
    EXPECT_EQ(type->Find_Factory(true, true, 1), nullptr);
    type->TechLevel = 1;
    EXPECT_EQ(type->Find_Factory(true, true, 1), first);
    // A type the house's country may not own has no factory.
    type->OwnerHouses = 0;
    EXPECT_EQ(type->Find_Factory(true, false, 1), nullptr);
}

TEST(FindFactory, DogsComeFromTheKennelOnly)
{
    CombatWorld world;
    InfantryTypeClass* dog = InfantryTypeClass::Type_By_Index(InfantryTypeClass::Type_From_Name("DOG"));
    InfantryTypeClass* soldier = InfantryTypeClass::Type_By_Index(0);
    dog->OwnerHouses = HOUSEF_ALL;
    soldier->OwnerHouses = HOUSEF_ALL;
    BuildingClass* kennel = Standing("KENN", 1);
    BuildingClass* barracks = Standing("BARR", 1);
    EXPECT_EQ(dog->Find_Factory(true, false, 1), kennel);
    EXPECT_EQ(soldier->Find_Factory(true, false, 1), barracks);
}

TEST(FindFactory, ObjectAsksItsTypeForItsOwner)
{
    CombatWorld world;
    UnitTypeClass::Type_By_Index(0)->OwnerHouses = HOUSEF_ALL;
    BuildingClass* factory = Standing("WEAP", 1);
    UnitClass* unit = new UnitClass(0, 1);
    EXPECT_EQ(unit->Find_Factory(true, false), factory);
    UnitClass* other = new UnitClass(0, 2);
    EXPECT_EQ(other->Find_Factory(true, false), nullptr);
    delete unit;
    delete other;
}

TEST(ObjectDistance, ABuildingCountsFromItsFoundation)
{
    CombatWorld world;
    UnitClass* unit = new UnitClass(0, 1);
    unit->Coord = Cell_Center_Coord(CELL(10 + 128 * 10));
    UnitClass* far = new UnitClass(0, 1);
    far->Coord = Cell_Center_Coord(CELL(20 + 128 * 10));
    EXPECT_EQ(unit->Distance_To_Target(As_Target(far)), 10 * 256);
    BuildingClass* factory = Standing("WEAP", 2);  // 3 x 2 cells
    factory->Coord = Cell_Center_Coord(CELL(20 + 128 * 10));
    EXPECT_EQ(unit->Distance_To_Target(As_Target(factory)), 10 * 256 - 5 * 64);
    factory->Coord = unit->Coord;
    EXPECT_EQ(unit->Distance_To_Target(As_Target(factory)), 0);  // never below 0
    (void)Type_Number;
    delete unit;
    delete far;
}
