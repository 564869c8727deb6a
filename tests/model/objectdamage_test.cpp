// Damage to objects, the factory search of the types, and distances to
// buildings, over the game's own combat objects.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "combatfixture.h"
#include "editor/mapedit.h"
#include "model/logic.h"
#include "model/object.h"
#include "model/target.h"
#include "shell/loop.h"
#include "shell/select.h"

namespace {

constexpr int WARHEAD_HE = 1;  // full damage on every armour until the warhead rules are read

int Type_Number(const char* name) { return UnitTypeClass::Type_From_Name(name); }

}  // namespace

TEST(ObjectDamage, ResultsByStrength)
{
    CombatWorld world;
    // DAMAGE_HALF reports the hit that crosses half of 100, from 50 or more to below it. Later
    // hits are light again until the strength is exactly 1 or 0.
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
        // Take_Damage writes back through this argument, so it needs a variable of its own. After
        // 25 on a strength of 10 it holds 10, while an object already at 0 leaves it at 25.
        int damage = c.damage;
        // Read before the hit, because the unit may no longer exist afterwards.
        const int id = unit->ID;
        ResultType result = unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false);
        EXPECT_EQ(result, c.result) << c.strength << "/" << c.damage;
        EXPECT_EQ(damage, c.taken) << c.strength << "/" << c.damage;
        // A destroyed vehicle deletes itself.
        if (result == DAMAGE_DESTROYED) {
            // Asks the heap by ID, since the pointer must not be followed once the vehicle has
            // deleted itself.
            EXPECT_FALSE(Units.Is_Allocated(id));
            continue;
        }
        EXPECT_EQ(unit->Strength, c.left) << c.strength << "/" << c.damage;
        delete unit;
    }
}

TEST(ObjectDamage, NegativeDamageHealsOnlyInfantry)
{
    CombatWorld world;
    UnitClass* unit = new UnitClass(0, 1);
    unit->Strength = 40;
    int damage = -5;
    // Negative damage leaves a vehicle as it was, neither healed nor harmed.
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(unit->Strength, 40);

    InfantryClass* soldier = new InfantryClass(0, 1);  // MaxStrength 50
    ASSERT_NE(soldier, nullptr);
    soldier->Strength = 40;
    // Set again before each call because the argument may have been changed by the one before.
    damage = -5;
    EXPECT_EQ(soldier->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(soldier->Strength, 45);
    damage = -30;
    EXPECT_EQ(soldier->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    // 45 + 30 would be 75, and the type's maximum cuts it to 50.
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
    // The flag belongs to the type and so covers each vehicle of type 0. It is cleared again
    // below, before the last check.
    type->IsImmune = 1;
    UnitClass* unit = new UnitClass(0, 1);
    int damage = 10;
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_NONE);
    EXPECT_EQ(unit->Strength, 100);
    damage = 10;
    // Force gets past two barriers at once, the immunity and the missing warhead (-1).
    EXPECT_EQ(unit->Take_Damage(damage, 0, -1, nullptr, true), DAMAGE_LIGHT);  // forced: no warhead needed
    EXPECT_EQ(unit->Strength, 90);
    type->IsImmune = 0;
    damage = 10;
    // The type is no longer immune here, so the missing warhead alone stops the damage.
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
    // The dog's Target decides the outcome: the same shot of 1 does nothing to the bystander and
    // kills the prey.
    dog->Target = As_Target(prey);
    int damage = 1;
    EXPECT_EQ(bystander->Take_Damage(damage, 0, WARHEAD_HE, dog, false), DAMAGE_NONE);
    EXPECT_EQ(bystander->Strength, 50);
    damage = 1;
    EXPECT_EQ(prey->Take_Damage(damage, 0, WARHEAD_HE, dog, false), DAMAGE_DESTROYED);
    // The damage of 1 was raised to the prey's whole strength, and that figure is handed back.
    EXPECT_EQ(damage, 50);
    // Killed by a warhead without a death animation, the soldier is gone.
    EXPECT_EQ(Infantry.Count(), 2);
    // Another soldier's shot is an ordinary shot.
    InfantryClass* rifle = new InfantryClass(0, 2);
    // The rifleman aims at its victim just as the dog did, so the kind of shooter is the one
    // difference: 50 - 1 = 49.
    rifle->Target = As_Target(bystander);
    damage = 1;
    EXPECT_EQ(bystander->Take_Damage(damage, 0, WARHEAD_HE, rifle, false), DAMAGE_LIGHT);
    EXPECT_EQ(bystander->Strength, 49);
    delete dog;
    delete bystander;
    delete rifle;
}

TEST(ObjectDamage, DestroyedObjectLeavesTheTeleportPickAndEveryHolder)
{
    CombatWorld world;
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* hunter = new UnitClass(0, 2);
    // Two different holders of the same target number, a house's teleport pick and another
    // vehicle's Target. Both must be cleared when the unit dies.
    world.Player->ChronoObject = As_Target(unit);
    hunter->Target = As_Target(unit);
    // Five times the unit's strength, so the hit is sure to destroy it. The pointer is dead after
    // the call, and the checks below read the holders alone.
    int damage = 500;
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, hunter, false), DAMAGE_DESTROYED);
    EXPECT_EQ(world.Player->ChronoObject, TARGET_NONE);
    EXPECT_EQ(hunter->Target, TARGET_NONE);  // detached from every object
    // The destroyed vehicle deleted itself.
    delete hunter;
}

namespace {

// A building of a type standing for a house (on the map as far as the
// factory search is concerned).
BuildingClass* Standing(const char* type, int house)
{
    BuildingClass* building = new BuildingClass(BuildingTypeClass::Type_From_Name(type), house);
    // Only the flag is changed. The building is not entered into map cells, so these tests need no
    // allocated map.
    building->IsInLimbo = 0;
    return building;
}

}  // namespace

TEST(FindFactory, LaterFactoryUnlessAnEarlierIsPrimary)
{
    CombatWorld world;
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    // The type must be ownable by the house before a search can succeed, as the last check in this
    // test shows by taking the right away.
    type->OwnerHouses = HOUSEF_ALL;
    BuildingClass* first = Standing("WEAP", 1);
    BuildingClass* second = Standing("WEAP", 1);
    Standing("WEAP", 2);  // another house's
    Standing("BARR", 1);  // another kind's
    // Left in limbo on purpose. It is the newest factory of house 1, so it would win the search if
    // limbo were not ruled out.
    BuildingClass* limbo = new BuildingClass(BuildingTypeClass::Type_From_Name("WEAP"), 1);
    (void)limbo;
    // With no primary among them, the later of the two standing factories is taken.
    EXPECT_EQ(type->Find_Factory(true, false, 1), second);
    first->IsPrimary = 1;
    EXPECT_EQ(type->Find_Factory(true, false, 1), first);
    // House 3 has no building at all, and a primary factory of house 1 does not help it.
    EXPECT_EQ(type->Find_Factory(true, false, 3), nullptr);
    // Checking asks the house whether it may build the type: tech level -1
    // never can.
    type->TechLevel = -1;
    EXPECT_EQ(type->Find_Factory(true, true, 1), nullptr);
    type->TechLevel = 1;
    EXPECT_EQ(type->Find_Factory(true, true, 1), first);
    // A type the house's country may not own has no factory.
    type->OwnerHouses = 0;
    // Ownership is tested even with the second argument false, and a primary factory does not get
    // round it.
    EXPECT_EQ(type->Find_Factory(true, false, 1), nullptr);
}

TEST(FindFactory, DogsComeFromTheKennelOnly)
{
    CombatWorld world;
    InfantryTypeClass* dog = InfantryTypeClass::Type_By_Index(InfantryTypeClass::Type_From_Name("DOG"));
    InfantryTypeClass* soldier = InfantryTypeClass::Type_By_Index(0);
    dog->OwnerHouses = HOUSEF_ALL;
    soldier->OwnerHouses = HOUSEF_ALL;
    // Both buildings stand for the same house, so the infantry type alone decides which one is
    // found.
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
    // The object's version takes no house and uses its owner. House 2 has no factory, so the
    // second vehicle of the same type finds none.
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
    // A cell is 256 leptons wide, and the two centres are ten cells apart in one row.
    EXPECT_EQ(unit->Distance_To_Target(As_Target(far)), 10 * 256);
    BuildingClass* factory = Standing("WEAP", 2);  // 3 x 2 cells
    // Its coordinate is its corner: placed so that its centre is where the
    // far unit stood.
    factory->Coord = Cell_Center_Coord(CELL(20 + 128 * 10)) - XY_Coord(384, 255);
    // The allowance for the foundation is 64 for each cell of width and height: 3 + 2 = 5, and
    // 2560 - 320 = 2240.
    EXPECT_EQ(unit->Distance_To_Target(As_Target(factory)), 10 * 256 - 5 * 64);
    factory->Coord = unit->Coord - XY_Coord(384, 255);
    // The centre lies on the unit, so 0 - 320 is held at 0.
    EXPECT_EQ(unit->Distance_To_Target(As_Target(factory)), 0);  // never below 0
    (void)Type_Number;
    delete unit;
    delete far;
}

TEST(ObjectSelect, SelectionFollowsThePlayerControlClass)
{
    CombatWorld world;
    UnitClass* mine = new UnitClass(0, 1);
    UnitClass* mine2 = new UnitClass(0, 1);
    UnitClass* theirs = new UnitClass(0, 2);
    theirs->IsDiscoveredByPlayer = 1;  // an enemy is selectable once seen
    ASSERT_TRUE(mine->Select());
    ASSERT_TRUE(mine2->Select());  // same class: added
    EXPECT_EQ(CurrentObject.Count(), 2);
    // The player's own objects form one group. Selecting an enemy drops them all and clears their
    // flags, so list and flag stay in step.
    ASSERT_TRUE(theirs->Select());  // another class: replaces
    EXPECT_EQ(CurrentObject.Count(), 1);
    EXPECT_FALSE(mine->IsSelected);
    EXPECT_FALSE(mine2->IsSelected);
    UnitClass* theirs2 = new UnitClass(0, 2);
    theirs2->IsDiscoveredByPlayer = 1;
    // Two vehicles of the same enemy house do not gather either. Just the player's own can be
    // selected together.
    ASSERT_TRUE(theirs2->Select());  // the lead's house is not the player's: replaces again
    EXPECT_EQ(CurrentObject.Count(), 1);
    EXPECT_EQ(CurrentObject[0], theirs2);
    Unselect_All();
    EXPECT_FALSE(theirs2->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 0);
    delete mine;
    delete mine2;
    delete theirs;
    delete theirs2;
}

TEST(ObjectSelect, ArmedObjectsLead)
{
    CombatWorld world;
    UnitTypeClass* unarmed_type = UnitTypeClass::Type_By_Index(0);
    UnitTypeClass* armed_type = UnitTypeClass::Type_By_Index(1);
    // Only type 1 is marked as armed here, which sets the gun apart from a and b.
    armed_type->IsArmed = 1;
    UnitClass* a = new UnitClass(0, 1);
    UnitClass* b = new UnitClass(0, 1);
    UnitClass* gun = new UnitClass(1, 1);
    ASSERT_TRUE(a->Select());
    ASSERT_TRUE(b->Select());
    ASSERT_TRUE(gun->Select());
    ASSERT_EQ(CurrentObject.Count(), 3);
    // The gun was selected last but goes to the front, and the others keep their order behind it.
    EXPECT_EQ(CurrentObject[0], gun);
    EXPECT_EQ(CurrentObject[1], a);
    EXPECT_EQ(CurrentObject[2], b);
    // Leaves by itself, taking one entry from the list and clearing its own flag.
    b->Unselect();
    EXPECT_EQ(CurrentObject.Count(), 2);
    EXPECT_FALSE(b->IsSelected);
    Unselect_All();
    (void)unarmed_type;
    delete a;
    delete b;
    delete gun;
}

TEST(ObjectSelect, Refusals)
{
    CombatWorld world;
    UnitClass* flying = new UnitClass(0, 1);
    flying->Height = 1;  // dropping by parachute
    // Any height above the ground rules a vehicle out, while an aircraft at 256 is accepted.
    EXPECT_FALSE(flying->Select());
    AircraftClass* plane = new AircraftClass(0, 1);
    plane->Height = 256;
    EXPECT_TRUE(plane->Select());  // aircraft fly
    Unselect_All();

    UnitClass* unit = new UnitClass(0, 1);
    // Set on the type, so it is put back before the later checks, which use the same unit.
    UnitTypeClass::Type_By_Index(0)->IsSelectable = 0;
    EXPECT_FALSE(unit->Select());
    // A global switch that overrides the type's flag, on for this one call.
    EditorMode = true;  // the editor selects anything
    EXPECT_TRUE(unit->Select());
    EditorMode = false;
    UnitTypeClass::Type_By_Index(0)->IsSelectable = 1;
    // Empties the selection, or the next refusal could come from the unit being selected already.
    Unselect_All();

    // A building being placed blocks selecting.
    Map.PendingObject = BuildingTypeClass::Type_By_Index(0);
    EXPECT_FALSE(unit->Select());
    Map.PendingObject = nullptr;
    EXPECT_TRUE(unit->Select());
    EXPECT_FALSE(unit->Select());  // already selected
    Unselect_All();

    // On loan to the player: not the player's to order; another house's
    // loaned object is shown like any other.
    unit->IsOnLoan = 1;
    EXPECT_FALSE(unit->Select());
    UnitClass* lent = new UnitClass(0, 2);
    lent->IsOnLoan = 1;
    // As an enemy's object it must have been seen, or it would be refused for that and not for the
    // loan.
    lent->IsDiscoveredByPlayer = 1;
    EXPECT_TRUE(lent->Select());
    Unselect_All();
    delete lent;
    delete flying;
    delete plane;
    delete unit;
}

TEST(ObjectLife, AVehicleOnTheMapFromMakingToDeleting)
{
    CombatWorld world;
    Map.Alloc_Cells();
    // The playfield starts one cell in from each edge, and cell (40, 30) lies well inside it.
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    GameRunning = true;
    UnitClass* unit = new UnitClass(0, 1);
    ASSERT_NE(unit, nullptr);
    const CELL cell = CELL(40 + 128 * 30);
    // Unlimbo enters the unit in three places: its cell, the ground display layer and the logic
    // list. Each is checked here and again after Limbo, as an entry left behind would point at a
    // deleted unit.
    ASSERT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell), 64));
    EXPECT_EQ(Map[cell].Cell_Occupier(), unit);
    EXPECT_NE(DisplayLayers[LAYER_GROUND].Find(unit), -1);
    EXPECT_NE(Logic.Find(unit), -1);
    ASSERT_TRUE(unit->Select());
    int damage = 30;
    // 100 - 30 = 70 stays above half, so the hit is light and the unit lives on.
    EXPECT_EQ(unit->Take_Damage(damage, 0, WARHEAD_HE, nullptr, false), DAMAGE_LIGHT);
    EXPECT_EQ(unit->Strength, 70);
    // Taking the unit off the map also drops it from the selection, though nothing here calls
    // Unselect.
    ASSERT_TRUE(unit->Limbo());
    EXPECT_FALSE(unit->IsSelected);
    EXPECT_EQ(Map[cell].Cell_Occupier(), nullptr);
    EXPECT_EQ(DisplayLayers[LAYER_GROUND].Find(unit), -1);
    EXPECT_EQ(Logic.Find(unit), -1);
    // Deleted after Limbo, when neither the map nor the lists refer to it any more.
    delete unit;
    EXPECT_EQ(Units.Count(), 0);
    GameRunning = false;
    // The lists are globals and outlive this test, so they are emptied by hand, as MoveWorld's
    // destructor does for the movement tests.
    Logic.Clear();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
}
