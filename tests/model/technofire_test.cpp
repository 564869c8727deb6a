// Firing: the range tests, the fire check, the rearm delay and the two
// barrels, the shot itself with its strength and bookkeeping, and the
// choice between two weapons.
#include <gtest/gtest.h>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "model/fightfixture.h"
#include "units/aircraft.h"

namespace {

class Firing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Type = UnitTypeClass::Type_By_Index(2);
        Type->Primary = World.Rifle;
        Type->Secondary = nullptr;
        // The combat layer alone: no turret and the muzzle at the centre.
        Type->HasTurret = 0;
        Type->MuzzleHeight = Type->PrimaryForward = Type->PrimarySideways = 0;
        Type->SecondaryForward = Type->SecondarySideways = 0;
        Shooter = World.Place_Unit(2, 1, 20, 20);
        Victim = World.Place_Unit(3, 2, 23, 20);  // 3 cells: the rifle's reach
        ASSERT_NE(Shooter, nullptr);
        ASSERT_NE(Victim, nullptr);
    }
    FightWorld World;
    UnitTypeClass* Type = nullptr;
    UnitClass* Shooter = nullptr;
    UnitClass* Victim = nullptr;
};

}  // namespace

TEST_F(Firing, InRangeOnlyOnceOnTheMapAndToTheWeaponsReach)
{
    TARGET victim = As_Target(Victim);
    EXPECT_TRUE(Shooter->In_Range_Of_Target(victim, 0));
    EXPECT_TRUE(Shooter->In_Range_Of_Object(Victim, 0));
    EXPECT_TRUE(Shooter->In_Range_Of_Coord(Victim->Center_Coord(), 0));
    EXPECT_FALSE(Shooter->In_Range_Of_Target(victim, 1));  // no secondary: reach 0
    Victim->Coord += 1;                                      // one lepton beyond
    EXPECT_FALSE(Shooter->In_Range_Of_Target(victim, 0));
    EXPECT_FALSE(Shooter->In_Range_Of_Object(Victim, 0));
    Victim->Coord -= 1;
    Shooter->HasEnteredMap = 0;  // still arriving at the map's edge
    EXPECT_FALSE(Shooter->In_Range_Of_Target(victim, 0));
    EXPECT_FALSE(Shooter->In_Range_Of_Object(Victim, 0));
    EXPECT_FALSE(Shooter->In_Range_Of_Coord(Victim->Center_Coord(), 0));
    Shooter->HasEnteredMap = 1;

    // A building is reached half a cell sooner for each cell of its width
    // and height.
    BuildingClass* building = new BuildingClass(0, 2);
    ASSERT_TRUE(building->Unlimbo(FightWorld::Centre(20, 30)));
    const BuildingTypeClass& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
    int reach = (type.Width() + type.Height()) * 64;
    int distance = Distance_Between(Shooter->Fire_Coord(0), building->Center_Coord());
    World.Rifle->Range = int16_t(distance - reach);
    EXPECT_TRUE(Shooter->In_Range_Of_Target(As_Target(building), 0));
    EXPECT_TRUE(Shooter->In_Range_Of_Object(building, 0));
    World.Rifle->Range = int16_t(distance - reach - 1);
    EXPECT_FALSE(Shooter->In_Range_Of_Target(As_Target(building), 0));
    EXPECT_FALSE(Shooter->In_Range_Of_Object(building, 0));
}

TEST_F(Firing, FireCheckInItsOrder)
{
    TARGET victim = As_Target(Victim);
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(TARGET_NONE, 0), FIRE_NO_TARGET);
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 1), FIRE_ILLEGAL);  // no such weapon
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_OK);

    // Each condition, with those before it passing.
    Shooter->CloakState = CLOAKING;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_CLOAKED);
    Shooter->Ammo = 0;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_NO_AMMO);
    Victim->Coord += 0x100;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_OUT_OF_RANGE);
    Shooter->ArmTimer = 5;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_REARMING);
    Shooter->IsFalling = 1;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_ILLEGAL);
    Shooter->IsFalling = 0;
    Victim->CloakState = CLOAKED;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_ILLEGAL);
    Victim->CloakState = UNCLOAKING;  // shimmering: still a target
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(victim, 0), FIRE_REARMING);
}

TEST_F(Firing, OnlyAntiAirWeaponsReachFlyingAircraft)
{
    AircraftClass* plane = new AircraftClass(0, 2);
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(plane->Unlimbo(FightWorld::Centre(21, 20)));
    TARGET target = As_Target(plane);
    plane->Height = 0;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(target, 0), FIRE_OK);  // landed
    plane->Height = 256;
    Shooter->HasEnteredMap = 1;
    World.Rifle->Range = 2000;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(target, 0), FIRE_ILLEGAL);
    World.Cannon->IsAntiAir = 1;
    EXPECT_EQ(Shooter->TechnoClass::Can_Fire(target, 0), FIRE_OK);
}

TEST_F(Firing, RearmDelaysAndTheTwoBarrels)
{
    TARGET victim = As_Target(Victim);
    World.Player->ROFBias = FixedClass::From_Raw(384);  // 1.5
    int full = (20 * 384 + 128) >> 8;                   // 30
    EXPECT_EQ(Shooter->Rearm_Delay(true), full);
    EXPECT_EQ(Shooter->Rearm_Delay(false), 3);

    // A single shooter waits the full delay after every shot.
    std::vector<int> delays;
    for (int shot = 0; shot < 3; ++shot) {
        Shooter->ArmTimer = 0;
        ASSERT_NE(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
        delays.push_back(int(Shooter->ArmTimer.Value()));
    }
    EXPECT_EQ(delays, (std::vector<int>{full, full, full}));

    // A two-shooter (both weapons one) alternates barrels: the full delay
    // after the right barrel, three frames after the left.
    Type->Secondary = World.Rifle;
    delays.clear();
    std::vector<int> barrels;
    for (int shot = 0; shot < 4; ++shot) {
        Shooter->ArmTimer = 0;
        barrels.push_back(Shooter->IsRightBarrel);
        ASSERT_NE(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
        delays.push_back(int(Shooter->ArmTimer.Value()));
    }
    EXPECT_EQ(delays, (std::vector<int>{full, 3, full, 3}));
    EXPECT_EQ(barrels, (std::vector<int>{1, 0, 1, 0}));

    // No primary: 3. A building with shots left fires them a frame apart.
    Type->Primary = nullptr;
    EXPECT_EQ(Shooter->Rearm_Delay(true), 3);
    BuildingClass* tower = new BuildingClass(0, 1);
    tower->Ammo = 3;
    EXPECT_EQ(tower->Rearm_Delay(true), 1);
    tower->Ammo = 1;
    EXPECT_EQ(tower->Rearm_Delay(false), 3);
}

TEST_F(Firing, AShotCarriesTheScaledStrengthAndCountsItsAmmunition)
{
    TARGET victim = As_Target(Victim);
    Shooter->FirepowerBias = FixedClass::From_Raw(384);  // 1.5
    World.Player->FirepowerBias = FixedClass::From_Raw(512);
    Shooter->Ammo = 2;
    BulletClass* bullet = Shooter->TechnoClass::Fire_At(victim, 0);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Strength, (512 * ((15 * 384 + 128) >> 8) + 128) >> 8);  // 15 -> 23 -> 46
    EXPECT_EQ(bullet->Target, victim);
    EXPECT_EQ(bullet->Payback, Shooter);
    EXPECT_EQ(bullet->Warhead, 0);
    EXPECT_EQ(bullet->Speed, 255);
    EXPECT_FALSE(bullet->IsInLimbo);
    EXPECT_EQ(Shooter->Ammo, 1);
    // A shot toward the east leaves eastward.
    EXPECT_GE(bullet->Facing.Current, 56);
    EXPECT_LE(bullet->Facing.Current, 72);

    // Healing is not scaled; unlimited ammunition stays unlimited.
    World.Rifle->Damage = -20;
    Shooter->Ammo = -1;
    Shooter->ArmTimer = 0;
    bullet = Shooter->TechnoClass::Fire_At(victim, 0);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Strength, -20);
    EXPECT_EQ(Shooter->Ammo, -1);

    // Nothing without the weapon, a target, or in the editor.
    EXPECT_EQ(Shooter->TechnoClass::Fire_At(victim, 1), nullptr);
    EXPECT_EQ(Shooter->TechnoClass::Fire_At(TARGET_NONE, 0), nullptr);
    EditorMode = true;
    EXPECT_EQ(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
    EditorMode = false;
}

TEST_F(Firing, MuzzleFlashFacesTheWayTheObjectDoesAndRecoils)
{
    TARGET victim = As_Target(Victim);
    World.Rifle->Anim = 25;  // eight facings of a flash
    Shooter->PrimaryFacing.Set_Current(64);
    Type->HasTurret = 1;
    int before = Anims.Count();
    ASSERT_NE(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
    ASSERT_EQ(Anims.Count(), before + 1);
    AnimClass* flash = Anims.Active_Ptr(Anims.Count() - 1);
    EXPECT_EQ(flash->Class->Type, 25 + 2);
    EXPECT_EQ(flash->Object, As_Target(Shooter));
    EXPECT_TRUE(Shooter->IsAnimAttached);
    EXPECT_TRUE(Shooter->IsRecoiling);

    // No projectile can be made: no shot, nothing else changes.
    Shooter->ArmTimer = 0;
    Shooter->Ammo = 4;
    int capacity = Bullets.Length();
    while (Bullets.Count() < capacity) ASSERT_NE(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
    Shooter->ArmTimer = 0;
    Shooter->Ammo = 4;
    EXPECT_EQ(Shooter->TechnoClass::Fire_At(victim, 0), nullptr);
    EXPECT_EQ(Shooter->Ammo, 4);
    EXPECT_EQ(Shooter->ArmTimer.Value(), 0u);
}

TEST_F(Firing, AnElectricShotRestartsTheFiringStagesAndFlashesTheVictim)
{
    World.Rifle->IsCharged = 1;
    Shooter->FiringStage.Step = 3;
    Shooter->FiringStage.Rate = 5;
    Shooter->FiringStage.Timer = 5;
    ASSERT_NE(Shooter->TechnoClass::Fire_At(As_Target(Victim), 0), nullptr);
    EXPECT_EQ(Shooter->FiringStage.Step, 0);
    EXPECT_EQ(Shooter->FiringStage.Rate, 0);
    EXPECT_EQ(Shooter->FiringStage.Timer.Value(), 0u);
    EXPECT_EQ(int(Victim->Flasher.FlashCount), 4);
    World.Rifle->IsCharged = 0;
}

TEST_F(Firing, TheSecondaryOnlyWhenStrictlyBetter)
{
    TARGET victim = As_Target(Victim);
    Type->Secondary = World.Gun;
    World.Gun->Range = World.Rifle->Range;
    // Same factor against the victim's armour, both in range: primary.
    Victim->Techno_Type_Class();
    int armor = Victim->Type_Class().Armor;
    World.Blast->Verses[armor] = World.Small->Verses[armor];
    EXPECT_EQ(Shooter->Choose_Weapon(victim), 0);
    World.Blast->Verses[armor] = FixedClass::From_Raw(uint16_t(World.Small->Verses[armor].Raw() + 1));
    EXPECT_EQ(Shooter->Choose_Weapon(victim), 1);
    // Out of the secondary's reach it counts half.
    World.Gun->Range = int16_t(World.Rifle->Range - 1);
    EXPECT_EQ(Shooter->Choose_Weapon(victim), 0);
    EXPECT_EQ(Shooter->Choose_Weapon(TARGET_NONE), 0);
}
