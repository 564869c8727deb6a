// Buildings defending themselves: the fire check by facing, power and
// charge, the attack that waits, drops or turns, the guard's search, which
// targets a building keeps, the surface-to-air site's sequence, and a
// computer base under attack by vehicles that fires back and crumbles.
#include <gtest/gtest.h>

#include "buildings/defencefixture.h"

using namespace defence;

namespace {

class BuildingDefence : public ::testing::Test, public DefenceWorld {
protected:
    // A turret gun of the computer's house at (40, 40), its turret on a
    // vehicle of the player four cells south of it (in reach).
    void Gun_And_Tank()
    {
        Gun_Site = Place(GUN, Enemy, 40, 40);
        Tank = Place_Unit(0, Player->Type_Number(), 40, 44);
        ASSERT_NE(Gun_Site, nullptr);
        ASSERT_NE(Tank, nullptr);
        Aim = Direction(Gun_Site, Tank);
        Gun_Site->PrimaryFacing.Set_Current(uint8_t(Aim));
        Gun_Site->PrimaryFacing.Set_Desired(uint8_t(Aim));
        Gun_Site->Assign_Target(As_Target(Tank));
        ASSERT_EQ(Gun_Site->Target, As_Target(Tank));
    }
    // Takes a mission at once, as the mission machinery does.
    static void Start(BuildingClass* building, MissionType mission)
    {
        building->Assign_Mission(mission);
        building->Start_Queued_Mission();
        ASSERT_EQ(building->Mission, mission);
    }

    BuildingClass* Gun_Site = nullptr;
    UnitClass* Tank = nullptr;
    int Aim = 0;
};

TEST_F(BuildingDefence, CanFireByFacingPowerAndCharge)
{
    Gun_And_Tank();
    struct Row {
        const char* name;
        int current;  // turret facing, steps off the target
        int desired;
        bool powered;
        int output;  // the house's power against a drain of 100
        bool charges;
        bool charged;
        FireErrorType answer;
    };
    const Row rows[] = {
        {"on target", 0, 0, false, 0, false, false, FIRE_OK},
        {"8 steps off", 8, 8, false, 0, false, false, FIRE_OK},
        {"8 steps off the other way", -8, -8, false, 0, false, false, FIRE_OK},
        {"9 steps off", 9, 9, false, 0, false, false, FIRE_FACING},
        {"9 steps off the other way", -9, -9, false, 0, false, false, FIRE_FACING},
        {"turning", 0, 2, false, 0, false, false, FIRE_ROTATING},
        {"powered at 99%", 0, 0, true, 99, false, false, FIRE_BUSY},
        {"powered at full", 0, 0, true, 100, false, false, FIRE_OK},
        {"unpowered type at 99%", 0, 0, false, 99, false, false, FIRE_OK},
        {"uncharged", 0, 0, false, 100, true, false, FIRE_BUSY},
        {"charged", 0, 0, false, 100, true, true, FIRE_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Gun_Site->PrimaryFacing.Set_Current(uint8_t(Aim + row.current));
        Gun_Site->PrimaryFacing.Set_Desired(uint8_t(Aim + row.desired));
        Gun_Site->Class->IsPowered = row.powered;
        Enemy->PowerOutput = row.output;
        Enemy->PowerDrain = 100;
        Gun->IsCharged = row.charges;
        Gun_Site->IsCharged = row.charged;
        EXPECT_EQ(Gun_Site->Can_Fire(Gun_Site->Target, 0), row.answer);
    }
    Gun->IsCharged = 0;
    // The base check comes first: rearming beats a turret off its target.
    Gun_Site->PrimaryFacing.Set_Current(uint8_t(Aim + 64));
    Gun_Site->PrimaryFacing.Set_Desired(uint8_t(Aim + 64));
    Gun_Site->ArmTimer = 10;
    EXPECT_EQ(Gun_Site->Can_Fire(Gun_Site->Target, 0), FIRE_REARMING);
}

TEST_F(BuildingDefence, TheAttackFiresWaitsTurnsOrDrops)
{
    Gun_And_Tank();
    Start(Gun_Site, MISSION_ATTACK);

    // Low power: it keeps its target and waits a frame.
    Gun_Site->Class->IsPowered = 1;
    Enemy->PowerOutput = 99;
    Enemy->PowerDrain = 100;
    EXPECT_EQ(Gun_Site->Mission_Attack(), 1);
    EXPECT_EQ(Gun_Site->Target, As_Target(Tank));
    EXPECT_EQ(Gun_Site->ArmTimer.Value(), 0u);

    // Full power: one shot, and the rearm countdown runs.
    Enemy->PowerOutput = 100;
    EXPECT_EQ(Gun_Site->Mission_Attack(), 1);
    EXPECT_EQ(Gun_Site->ArmTimer.Value(), uint32_t(Gun->ROF));
    EXPECT_TRUE(Gun_Site->IsCycleComplete);
    // Rearming: it waits.
    EXPECT_EQ(Gun_Site->Mission_Attack(), 1);
    EXPECT_EQ(Gun_Site->Target, As_Target(Tank));
    Gun_Site->ArmTimer = 0;

    // Off its target: the turret turns toward it.
    Gun_Site->PrimaryFacing.Set_Current(uint8_t(Aim + 64));
    Gun_Site->PrimaryFacing.Set_Desired(uint8_t(Aim + 64));
    EXPECT_EQ(Gun_Site->Mission_Attack(), 2);
    EXPECT_EQ(Gun_Site->PrimaryFacing.Desired_Facing(), Aim);
    EXPECT_EQ(Gun_Site->Target, As_Target(Tank));

    // Out of reach (it drove off): target dropped, back on guard, the
    // turret left alone.
    Gun_Site->PrimaryFacing.Set_Desired(uint8_t(Aim + 64));
    Tank->Limbo();
    ASSERT_TRUE(Tank->Unlimbo(Centre(40, 60), 0));
    Gun_Site->TechnoClass::Assign_Target(As_Target(Tank));
    EXPECT_EQ(Gun_Site->Mission_Attack(), 2);
    EXPECT_EQ(Gun_Site->Target, TARGET_NONE);
    EXPECT_EQ(Gun_Site->Mission, MISSION_GUARD);
    EXPECT_EQ(Gun_Site->PrimaryFacing.Desired_Facing(), uint8_t(Aim + 64));

    // Without a target the attack ends at once.
    Start(Gun_Site, MISSION_ATTACK);
    EXPECT_EQ(Gun_Site->Mission_Attack(), 1);
    EXPECT_EQ(Gun_Site->Mission, MISSION_GUARD);
}

TEST_F(BuildingDefence, TheGuardSearchesWithinReachAndPeopleSpareBuildings)
{
    BuildingTypeClass::Type_By_Index(POWR)->ValuePoints = 5;
    // Nothing near: it looks again in 8 to 17 frames.
    BuildingClass* mine = Place(GUN, Player, 40, 40);
    BuildingClass* theirs = Place(GUN, Enemy, 60, 40);
    for (int i = 0; i < 20; ++i) {
        int delay = theirs->Mission_Guard();
        EXPECT_GE(delay, 8);
        EXPECT_LE(delay, 17);
    }
    EXPECT_EQ(theirs->Target, TARGET_NONE);
    // A vehicle beyond reach is not taken.
    UnitClass* far = Place_Unit(0, Player->Type_Number(), 60, 50);
    theirs->Mission_Guard();
    EXPECT_EQ(theirs->Target, TARGET_NONE);

    // A building in reach of each: the computer's gun takes the player's,
    // the player's gun leaves the computer's alone.
    BuildingClass* plant = Place(POWR, Player, 60, 43);
    BuildingClass* enemy_plant = Place(POWR, Enemy, 40, 43);
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(enemy_plant, nullptr);
    EXPECT_EQ(theirs->Mission_Guard(), 1);
    EXPECT_EQ(theirs->Target, As_Target(plant));
    EXPECT_EQ(theirs->MissionQueue, MISSION_ATTACK);
    mine->Mission_Guard();
    EXPECT_EQ(mine->Target, TARGET_NONE);
    // A vehicle it takes.
    UnitClass* near = Place_Unit(0, Enemy->Type_Number(), 42, 42);
    ASSERT_NE(near, nullptr);
    near->Revealed_To(Player);
    EXPECT_EQ(mine->Mission_Guard(), 1);
    EXPECT_EQ(mine->Target, As_Target(near));
    (void)far;
}

TEST_F(BuildingDefence, OnlyTheAntiAircraftSitesKeepATargetBeyondReach)
{
    UnitClass* far = Place_Unit(0, Player->Type_Number(), 40, 60);
    UnitClass* near = Place_Unit(0, Player->Type_Number(), 40, 43);
    for (int type : {GUN, AGUN, SAM, POWR}) {
        SCOPED_TRACE(type);
        BuildingClass* site = Place(type, Enemy, 40, 40);
        ASSERT_NE(site, nullptr);
        const bool keeps = type == AGUN || type == SAM;
        site->Assign_Target(As_Target(far));
        EXPECT_EQ(site->Target, keeps ? As_Target(far) : TARGET_NONE);
        site->Assign_Target(As_Target(near));
        EXPECT_EQ(site->Target, type == POWR ? TARGET_NONE : As_Target(near));
        delete site;
    }
}

TEST_F(BuildingDefence, APersonsGunStrikesBackOnlyWithPlayerReturnFire)
{
    for (bool return_fire : {false, true}) {
        SCOPED_TRACE(return_fire);
        Rules.IsSmartDefense = return_fire;
        BuildingClass* gun = Place(GUN, Player, 40, 40);
        UnitClass* raider = Place_Unit(0, Enemy->Type_Number(), 40, 43);
        int damage = 10;
        gun->Take_Damage(damage, 0, 1, raider, false);
        EXPECT_EQ(gun->Target, return_fire ? As_Target(raider) : TARGET_NONE);
        delete gun;
        delete raider;
    }
}

// --- the surface-to-air site ---

class SamSite : public BuildingDefence {
protected:
    SamSite()
    {
        Cannon->IsAntiAir = 1;
        // Slow enough to count the shots in flight.
        Gun->Speed = 20;
        Site = Place(SAM, Enemy, 40, 40);
        Plane = new AircraftClass(0, Player->Type_Number());
        EXPECT_NE(Site, nullptr);
        EXPECT_TRUE(Plane->Unlimbo(Centre(43, 40), 0));
        Plane->Height = 256;
        Site->Assign_Target(As_Target(Plane));
        Start(Site, MISSION_ATTACK);
    }
    // The frames pass for the site's stage and turret only.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++Frame;
            Site->Advance_Animation();
            Site->Turret_Logic();
        }
    }
    // Calls the attack until its step is reached (or a limit), the frames
    // passing between calls as the handler asks.
    int Attack_Until(int status, int limit = 200)
    {
        int delay = 0;
        for (int i = 0; i < limit && Site->MissionStatus != status; ++i) {
            delay = Site->Mission_Attack();
            if (Site->MissionStatus != status) Frames(delay);
        }
        return delay;
    }

    BuildingClass* Site;
    AircraftClass* Plane;
};

TEST_F(SamSite, RaisesAimsFiresAndLowersWithoutPower)
{
    EXPECT_EQ(Site->Mission_Attack(), 1);
    EXPECT_EQ(Site->FiringStage.Step, 33);
    EXPECT_EQ(Site->FiringStage.Rate, 2);
    // One step up and held there, the turret set to north.
    Attack_Until(2);
    EXPECT_EQ(Site->FiringStage.Step, 34);
    EXPECT_EQ(Site->FiringStage.Rate, 0);
    EXPECT_EQ(Site->PrimaryFacing.Current_Facing(), 0);
    // It turns onto the aircraft and fires.
    Attack_Until(3);
    EXPECT_EQ(Site->PrimaryFacing.Current_Facing(), Direction(Site, Plane));
    EXPECT_EQ(Bullets.Count(), 0);
    Site->Mission_Attack();
    EXPECT_EQ(Bullets.Count(), 1);
    EXPECT_EQ(Site->MissionStatus, 2);

    // The power fails: back to north, the stage run from 32 to 34, then 0.
    Site->Class->IsPowered = 1;
    Enemy->PowerOutput = 10;
    Enemy->PowerDrain = 100;
    EXPECT_EQ(Site->Mission_Attack(), 1);
    EXPECT_EQ(Site->MissionStatus, 4);
    Attack_Until(5);
    EXPECT_EQ(Site->PrimaryFacing.Current_Facing(), 0);
    EXPECT_EQ(Site->FiringStage.Step, 32);
    EXPECT_EQ(Attack_Until(0), 15);
    EXPECT_EQ(Site->FiringStage.Step, 0);
    EXPECT_EQ(Site->FiringStage.Rate, 0);
    // Without power it stays down.
    EXPECT_EQ(Site->Mission_Attack(), 7);
    EXPECT_EQ(Site->MissionStatus, 0);
    EXPECT_EQ(Bullets.Count(), 1);
}

TEST_F(SamSite, ATargetOnTheGroundIsDroppedWithoutAShot)
{
    Plane->Height = 0;
    Attack_Until(2);
    EXPECT_EQ(Site->Mission_Attack(), 15);
    EXPECT_EQ(Site->Target, TARGET_NONE);
    EXPECT_EQ(Site->Mission, MISSION_GUARD);
    EXPECT_EQ(Site->FiringStage.Step, 34);
    EXPECT_EQ(Bullets.Count(), 0);
}

// --- a base under attack ---

TEST_F(BuildingDefence, VehiclesAttackAComputerBaseThatFiresBackAndCrumbles)
{
    BuildingTypeClass::Type_By_Index(POWR)->MaxStrength = 100;
    BuildingTypeClass::Type_By_Index(POWR)->IsCrewed = 0;
    UnitTypeClass::Type_By_Index(0)->Primary = Gun;
    BuildingClass* gun = Place(GUN, Enemy, 40, 40);
    BuildingClass* plant = Place(POWR, Enemy, 44, 40);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(plant, nullptr);
    std::vector<CELL> cells = Foundation(plant);
    UnitClass* first = Place_Unit(0, Player->Type_Number(), 42, 43);
    UnitClass* second = Place_Unit(0, Player->Type_Number(), 45, 44);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (UnitClass* unit : {first, second}) {
        unit->Assign_Target(As_Target(plant));
        unit->Assign_Mission(MISSION_ATTACK);
    }

    bool hit_back = false;
    bool gone = false;
    for (int frame = 0; frame < 900 && !gone; ++frame) {
        Tick();
        for (int i = 0; i < Units.Count(); ++i) {
            hit_back |= Units.Active_Ptr(i)->Strength < Units.Active_Ptr(i)->Class->MaxStrength;
        }
        gone = true;
        for (int i = 0; i < Buildings.Count(); ++i) gone &= Buildings.Active_Ptr(i) != plant;
    }
    EXPECT_TRUE(hit_back);
    ASSERT_TRUE(gone);
    for (CELL cell : cells) EXPECT_NE(Map[cell].SmudgeType, CELL_SMUDGE_NONE) << cell;
}

}  // namespace
