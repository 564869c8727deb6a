// Ships fighting on a sea: the fire check (torpedoes only through water and
// at ships, depth charges only at submarines, a turretless ship holding fire
// under way, turning and facing with turning and straight projectiles), the
// submarine surfacing to fire, the cruiser's two turrets, the idle orders,
// damage and sinking, the clicks on beaches and bridges, and a ship sent
// off the map.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/team.h"
#include "library/random.h"
#include "units/unit.h"
#include "units/vesselfixture.h"

namespace {

// Fixture for the sea tests. Its constructor rewrites shared projectile and vessel types, so the
// tests start from known weapons and every ship of a type feels the change. Ships placed later
// take their arms from these types.
class NavalCombat : public ::testing::Test {
protected:
    // Sea is a member, so its world exists before this body runs. The body lays the water first,
    // then sets the projectile flags, then builds weapons round those projectiles and hands them
    // to the ship types.
    NavalCombat()
    {
        SeaWorld::Sea(10, 10, 40, 40);
        FightWorld& w = Sea.World;
        Torpedo = BulletTypeClass::Type_By_Index(3);
        // IsAntiGround is on as well, yet the fire check still refuses a truck ashore: the
        // underwater flag narrows what the torpedo may be aimed at.
        Torpedo->IsUnderWater = 1;
        Torpedo->IsAntiSub = 0;
        Torpedo->IsAntiGround = 1;
        Torpedo->IsInviso = 1;
        Torpedo->ROT = 0;
        Charge = BulletTypeClass::Type_By_Index(13);
        // The anti-submarine flag outweighs IsAntiGround: with both set, a shot at a destroyer is
        // still answered FIRE_ILLEGAL.
        Charge->IsAntiSub = 1;
        Charge->IsUnderWater = 0;
        Charge->IsAntiGround = 1;
        Charge->IsInviso = 1;
        Charge->ROT = 0;
        Missile = BulletTypeClass::Type_By_Index(5);
        Missile->IsAntiGround = 1;
        Missile->IsUnderWater = 0;
        Missile->IsAntiSub = 0;
        Missile->IsInviso = 1;
        // A non-zero ROT makes this the turning projectile. It loosens the aim from 8 steps to 35
        // and lets the gunboat fire while its turret is still rotating.
        Missile->ROT = 5;
        // Ranges are in leptons, 256 to a cell, so 10 * 256 reaches ten cells.
        TorpedoTube = w.Arm(10, 50, 10 * 256, 30, w.Blast);
        TorpedoTube->Projectile = Torpedo;
        DepthCharge = w.Arm(11, 50, 10 * 256, 30, w.Blast);
        DepthCharge->Projectile = Charge;
        Rocket = w.Arm(12, 30, 8 * 256, 30, w.Blast);
        Rocket->Projectile = Missile;
        Type(VESSEL_SS)->Primary = TorpedoTube;
        // The slot decides the weapon number used in the tests: Primary is weapon 0 and Secondary
        // is weapon 1. For the destroyer, 0 is the gun and 1 the depth charge.
        Type(VESSEL_DD)->Primary = w.Gun;
        Type(VESSEL_DD)->Secondary = DepthCharge;
        Type(VESSEL_PT)->Primary = Rocket;
        Type(VESSEL_CA)->Primary = w.Gun;
        Type(VESSEL_CA)->Secondary = w.Gun;
        // Eight cells of reach cover the destroyer's target in the fire check, which lies 6
        // columns and 4 rows away, about 7.2 cells.
        w.Gun->Range = 8 * 256;
    }

    static VesselTypeClass* Type(int type) { return VesselTypeClass::Type_By_Index(type); }
    static CELL Cell(int x, int y) { return FightWorld::Cell(x, y); }
    // Facing from one object's centre to the other's, in 256 steps to the circle: 0 is north, 64
    // east, 128 south.
    static int Facing_To(const ObjectClass* from, const ObjectClass* to)
    {
        COORDINATE a = from->Center_Coord();
        COORDINATE b = to->Center_Coord();
        return Facing256_Between(Coord_X(a), Coord_Y(a), Coord_X(b), Coord_Y(b));
    }
    // Points the ship's weapon (turret or hull) the steps off the target.
    static void Aim(VesselClass* ship, const ObjectClass* target, int off)
    {
        // The cast wraps the sum round the circle, so negative offsets work: a bearing of 4 with
        // an offset of -9 gives 251.
        uint8_t facing = uint8_t(Facing_To(ship, target) + off);
        // Current and desired are set alike on both turret and hull. No turn is left pending, and
        // the same helper serves ships with and without a turret.
        ship->TurretFacing.Set_Current(facing);
        ship->TurretFacing.Set_Desired(facing);
        ship->PrimaryFacing.Set_Current(facing);
        ship->PrimaryFacing.Set_Desired(facing);
    }

    SeaWorld Sea;
    BulletTypeClass* Torpedo;
    BulletTypeClass* Charge;
    BulletTypeClass* Missile;
    WeaponTypeClass* TorpedoTube;
    WeaponTypeClass* DepthCharge;
    WeaponTypeClass* Rocket;
};

}  // namespace

// Ships are set out so that a case fails for one reason at a time, then Can_Fire is asked
// directly; no shot is fired and no frame is run.
TEST_F(NavalCombat, TheFireCheck)
{
    VesselClass* sub = Sea.Place_Ship(VESSEL_SS, 1, 20, 20);
    VesselClass* destroyer = Sea.Place_Ship(VESSEL_DD, 1, 20, 24);
    VesselClass* gunboat = Sea.Place_Ship(VESSEL_PT, 1, 24, 24);
    VesselClass* enemy_dd = Sea.Place_Ship(VESSEL_DD, 2, 26, 20);
    VesselClass* enemy_sub = Sea.Place_Ship(VESSEL_SS, 2, 20, 28);
    VesselClass* behind_land = Sea.Place_Ship(VESSEL_DD, 2, 28, 30);
    ASSERT_TRUE(sub && destroyer && gunboat && enemy_dd && enemy_sub && behind_land);
    // A strip of land between the submarine and one target, and a truck
    // ashore within the torpedoes' reach.
    for (int y = 27; y <= 33; ++y) SeaWorld::Land(25, y);
    VesselClass* sub2 = Sea.Place_Ship(VESSEL_SS, 1, 22, 30);
    SeaWorld::Land(17, 20);
    // Three cells from the submarine, so distance cannot be what rules out the shot.
    UnitClass* truck = Sea.World.Place_Unit(UNIT_TRUCK, 2, 17, 20);
    ASSERT_TRUE(sub2 && truck);

    struct Case {
        const char* What;
        VesselClass* Shooter;
        int Which;
        ObjectClass* Target;
        int Off;  // facing steps off the target
        FireErrorType Answer;
    } cases[] = {
        {"torpedo through water at a ship", sub, 0, enemy_dd, 0, FIRE_OK},
        {"torpedo across land", sub2, 0, behind_land, 0, FIRE_OUT_OF_RANGE},
        {"torpedo at a truck ashore", sub, 0, truck, 0, FIRE_ILLEGAL},
        {"torpedo at a submarine", sub, 0, enemy_sub, 0, FIRE_ILLEGAL},
        {"depth charge at a submarine", destroyer, 1, enemy_sub, 0, FIRE_OK},
        {"depth charge at a destroyer", destroyer, 1, enemy_dd, 0, FIRE_ILLEGAL},
        {"gun at a submarine", destroyer, 0, enemy_sub, 0, FIRE_ILLEGAL},
        {"gun, turret 8 steps off", destroyer, 0, enemy_dd, 8, FIRE_OK},
        {"gun, turret 9 steps off", destroyer, 0, enemy_dd, -9, FIRE_FACING},
        {"rocket 35 steps off", gunboat, 0, enemy_dd, 35, FIRE_OK},
        {"rocket 36 steps off", gunboat, 0, enemy_dd, 36, FIRE_FACING},
        {"torpedo, hull 9 steps off", sub, 0, enemy_dd, 9, FIRE_FACING},
    };
    for (const Case& c : cases) {
        // Shooters are shared between cases, so each is aimed afresh; otherwise the facing left by
        // the case before would decide the answer.
        Aim(c.Shooter, c.Target, c.Off);
        EXPECT_EQ(c.Shooter->Can_Fire(As_Target(c.Target), c.Which), c.Answer) << c.What;
    }

    // A ship without a turret holds its fire while under way; a turret
    // does not. A straight shot waits for the turret to stop turning; a
    // turning one does not.
    Aim(sub, enemy_dd, 0);
    // A destination alone counts as being under way; the ship has not moved. It is cleared again
    // below so that the submarine is left at rest.
    sub->Destination = Cell_As_Target(Cell(30, 30));
    EXPECT_EQ(sub->Can_Fire(As_Target(enemy_dd), 0), FIRE_CANT);
    sub->Destination = TARGET_NONE;
    Aim(destroyer, enemy_dd, 0);
    destroyer->Destination = Cell_As_Target(Cell(30, 30));
    EXPECT_EQ(destroyer->Can_Fire(As_Target(enemy_dd), 0), FIRE_OK);
    destroyer->IsRotating = 1;
    EXPECT_EQ(destroyer->Can_Fire(As_Target(enemy_dd), 0), FIRE_ROTATING);
    // IsFiring lifts the wait for the turret: with IsRotating still set, the answer goes back to
    // FIRE_OK.
    destroyer->IsFiring = 1;
    EXPECT_EQ(destroyer->Can_Fire(As_Target(enemy_dd), 0), FIRE_OK);
    Aim(gunboat, enemy_dd, 0);
    gunboat->IsRotating = 1;
    EXPECT_EQ(gunboat->Can_Fire(As_Target(enemy_dd), 0), FIRE_OK);
}

TEST_F(NavalCombat, ASubmergedSubmarineSurfacesToFire)
{
    VesselClass* sub = Sea.Place_Ship(VESSEL_SS, 1, 20, 20);
    VesselClass* enemy = Sea.Place_Ship(VESSEL_DD, 2, 25, 20);
    ASSERT_TRUE(sub && enemy);
    // Lined up beforehand, so the cloak is the one thing that holds the shot back.
    Aim(sub, enemy, 0);
    sub->CanCloak = 1;
    sub->CloakState = CLOAKED;
    // Process_Fire takes no target of its own, so the ship must have one assigned first.
    sub->Assign_Target(As_Target(enemy));
    EXPECT_EQ(sub->Can_Fire(As_Target(enemy), 0), FIRE_CLOAKED);
    int bullets = Bullets.Count();
    sub->Process_Fire();
    EXPECT_EQ(sub->CloakState, UNCLOAKING);
    EXPECT_EQ(Bullets.Count(), bullets);  // no shot yet
    EXPECT_EQ(sub->ArmTimer.Value(), 0u);
    // Once up it fires, and a hull out of line turns to aim.
    sub->CloakState = UNCLOAKED;
    sub->Process_Fire();
    EXPECT_NE(sub->ArmTimer.Value(), 0u);
    // The shot just fired started the reload. It is cleared so that the next refusal comes from
    // the hull, 40 steps out of line, and not from the timer.
    sub->ArmTimer = 0;
    Aim(sub, enemy, 40);
    sub->Process_Fire();
    EXPECT_EQ(sub->PrimaryFacing.Desired_Facing(), uint8_t(Facing_To(sub, enemy)));
    // A surface ship's gun cannot fire at a submarine at all.
    VesselClass* destroyer = Sea.Place_Ship(VESSEL_DD, 2, 20, 23);
    ASSERT_NE(destroyer, nullptr);
    Aim(destroyer, sub, 0);
    EXPECT_EQ(destroyer->Can_Fire(As_Target(sub), 0), FIRE_ILLEGAL);
    // Weapon 1 is the depth charge, the destroyer's one weapon that may be used on a submarine.
    EXPECT_EQ(destroyer->Choose_Weapon(As_Target(sub)), 1);
}

TEST_F(NavalCombat, TheTurretTurnsToItsTarget)
{
    VesselClass* destroyer = Sea.Place_Ship(VESSEL_DD, 1, 20, 20, 0);
    VesselClass* enemy = Sea.Place_Ship(VESSEL_DD, 2, 20, 25);
    ASSERT_TRUE(destroyer && enemy);
    // One call therefore takes the turret from 0 to 8. The target lies due south, about 128, which
    // needs 16 calls; the 20 further calls below leave some to spare.
    Type(VESSEL_DD)->ROT = 7;  // turns 8 steps a frame
    destroyer->Assign_Target(As_Target(enemy));
    destroyer->Process_Turret();
    int want = Facing_To(destroyer, enemy);
    EXPECT_EQ(destroyer->TurretFacing.Desired_Facing(), want);
    EXPECT_EQ(destroyer->TurretFacing.Current_Facing(), 8);
    EXPECT_TRUE(destroyer->IsRotating);
    for (int frame = 0; frame < 20; ++frame) destroyer->Process_Turret();
    EXPECT_EQ(destroyer->TurretFacing.Current_Facing(), want);
    EXPECT_FALSE(destroyer->IsRotating);
    EXPECT_EQ(destroyer->Turret_Facing(), want);
    EXPECT_EQ(destroyer->PrimaryFacing.Current_Facing(), 0);  // the hull stays
    // A ship without a turret aims and shoots along its hull.
    VesselClass* sub = Sea.Place_Ship(VESSEL_SS, 1, 30, 30, 100);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Turret_Facing(), 100);
    EXPECT_EQ(sub->Fire_Direction(), 100);
}

TEST_F(NavalCombat, AShipPutDownHasItsTurretAlongItsHull)
{
    // Until there is something to aim at, the turret stays where the hull
    // points, whichever way the ship was put down.
    struct Case {
        int Type, Facing;
    };
    int x = 14;
    for (const Case& c : {Case{VESSEL_DD, 64}, Case{VESSEL_CA, 160}, Case{VESSEL_PT, 224}, Case{VESSEL_DD, 0}}) {
        SCOPED_TRACE(c.Facing);
        VesselClass* ship = Sea.Place_Ship(c.Type, 1, x, 20, c.Facing);
        x += 6;
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->TurretFacing.Current_Facing(), c.Facing);
        EXPECT_EQ(ship->TurretFacing.Desired_Facing(), c.Facing);
        // Frames with no target must not swing the turret away from the hull.
        SeaWorld::Run(5);
        EXPECT_EQ(ship->Turret_Facing(), c.Facing);
    }
}

// IsRightBarrel picks which turret Fire_Coord answers for: clear for the forward one, set for the
// one astern. The hull faces east, so the two differ in x and share the same y.
TEST_F(NavalCombat, TheCruisersTurretsFireInTurn)
{
    VesselClass* cruiser = Sea.Place_Ship(VESSEL_CA, 1, 20, 20, 64);
    ASSERT_NE(cruiser, nullptr);
    cruiser->TurretFacing.Set_Current(64);
    const COORDINATE centre = cruiser->Center_Coord();
    cruiser->IsRightBarrel = 0;
    COORDINATE bow = cruiser->Fire_Coord(0);
    cruiser->IsRightBarrel = 1;
    COORDINATE stern = cruiser->Fire_Coord(0);
    EXPECT_GT(Coord_X(bow), Coord_X(centre) + 256);
    EXPECT_LT(Coord_X(stern), Coord_X(centre) - 128);
    EXPECT_EQ(Coord_Y(bow), Coord_Y(centre) - 48);
    EXPECT_EQ(Coord_Y(stern), Coord_Y(centre) - 48);
    // Each shot hands the next to the other turret.
    VesselClass* enemy = Sea.Place_Ship(VESSEL_DD, 2, 25, 20);
    ASSERT_NE(enemy, nullptr);
    Aim(cruiser, enemy, 0);
    cruiser->IsRightBarrel = 0;
    // Called directly, past the fire check. A non-null result means that a shot was made, and only
    // then is the change of turret worth testing.
    ASSERT_NE(cruiser->Fire_At(As_Target(enemy), 0), nullptr);
    EXPECT_TRUE(cruiser->IsRightBarrel);
    // The gunboat's gun sits forward on the hull.
    VesselClass* gunboat = Sea.Place_Ship(VESSEL_PT, 1, 30, 30, 128);
    ASSERT_NE(gunboat, nullptr);
    // Facing south, forward means a larger y, while x stays on the centre line.
    gunboat->TurretFacing.Set_Current(128);
    COORDINATE gun = gunboat->Fire_Coord(0);
    EXPECT_GT(Coord_Y(gun), Coord_Y(gunboat->Center_Coord()) + 64);
    EXPECT_EQ(Coord_X(gun), Coord_X(gunboat->Center_Coord()));
}

// Enter_Idle_Mode is judged by the mission it queues, not by the current one, so both are set by
// hand before each call. MISSION_NONE in the last column means that nothing was queued.
TEST_F(NavalCombat, IdleShipsTakeTheirOrders)
{
    HouseClass* player = Sea.World.Player;
    HouseClass* enemy = Sea.World.Enemy;
    // Equality is enough for area guard; the end of the test takes one off and gets plain guard.
    enemy->IQ = Rules.IQGuardArea;
    struct Case {
        const char* What;
        int Type;
        HouseClass* House;
        MissionType Now;
        bool Loaner, Cargo, Destination;
        MissionType Queued;
    } cases[] = {
        {"armed, the player's", VESSEL_DD, player, MISSION_NONE, false, false, false, MISSION_GUARD},
        {"armed, asleep", VESSEL_DD, player, MISSION_SLEEP, false, false, false, MISSION_NONE},
        {"armed, computer", VESSEL_DD, enemy, MISSION_NONE, false, false, false, MISSION_GUARD_AREA},
        {"armed, hunting", VESSEL_DD, player, MISSION_HUNT, false, false, false, MISSION_GUARD},
        {"a loaner with a load", VESSEL_LST, player, MISSION_NONE, true, true, false, MISSION_UNLOAD},
        {"unarmed", VESSEL_LST, player, MISSION_NONE, true, false, false, MISSION_GUARD},
        {"with somewhere to go", VESSEL_LST, player, MISSION_NONE, false, false, true, MISSION_MOVE},
    };
    int x = 12;
    for (const Case& c : cases) {
        VesselClass* ship = Sea.Place_Ship(c.Type, c.House->Type_Number(), x, 12);
        x += 3;
        ASSERT_NE(ship, nullptr) << c.What;
        ship->Mission = c.Now;
        ship->MissionQueue = MISSION_NONE;
        ship->IsOnLoan = c.Loaner;
        if (c.Cargo) ship->Cargo.Attach_Chain(new InfantryClass(INFANTRY_E1, 1));
        if (c.Destination) ship->Destination = Cell_As_Target(Cell(30, 30));
        ship->Enter_Idle_Mode(false);
        EXPECT_EQ(ship->MissionQueue, c.Queued) << c.What;
    }
    // A computer house below the rule's IQ only guards.
    enemy->IQ = Rules.IQGuardArea - 1;
    VesselClass* ship = Sea.Place_Ship(VESSEL_DD, 2, 36, 12);
    ASSERT_NE(ship, nullptr);
    ship->Mission = MISSION_NONE;
    ship->MissionQueue = MISSION_NONE;
    ship->Enter_Idle_Mode(false);
    EXPECT_EQ(ship->MissionQueue, MISSION_GUARD);
}

// Smoke starts when strength falls below half, and once only. Of 200 points, 110 shows none, 90
// starts it, and 80 adds no second one.
TEST_F(NavalCombat, DamageSmokesOnceAndSinkingTakesThePassengers)
{
    VesselClass* ship = Sea.Place_Ship(VESSEL_DD, 1, 20, 20);
    ASSERT_NE(ship, nullptr);
    int anims = Anims.Count();
    int damage = 90;  // 200 to 110: still above half
    ship->Take_Damage(damage, 0, 1, nullptr, true);
    EXPECT_EQ(Anims.Count(), anims);
    damage = 20;
    ship->Take_Damage(damage, 0, 1, nullptr, true);
    ASSERT_EQ(Anims.Count(), anims + 1);
    EXPECT_TRUE(ship->IsAnimAttached);
    damage = 10;
    ship->Take_Damage(damage, 0, 1, nullptr, true);
    EXPECT_EQ(Anims.Count(), anims + 1);

    // Sinking: the fireball, and the passengers die with the ship, counted
    // against the attacker.
    auto sink = [&](int strength) {
        // Must come before the ship is placed, so that it is built with this strength and a hit of
        // the same size destroys it.
        Type(VESSEL_LST)->MaxStrength = uint16_t(strength);
        VesselClass* lst = Sea.Place_Ship(VESSEL_LST, 1, 30, 30);
        EXPECT_NE(lst, nullptr);
        // The ASSERT macros return nothing, so they cannot be used in a lambda that returns a
        // value; this check leaves by hand instead.
        if (lst == nullptr) return RandomClass();
        lst->Cargo.Attach_Chain(new InfantryClass(INFANTRY_E1, 1));
        lst->Cargo.Attach_Chain(new UnitClass(UNIT_TRUCK, 1));
        // Counted after the passengers are made, so a drop of one in each list is the passenger
        // lost with the ship.
        int infantry = Infantry.Count();
        int units = Units.Count();
        int before = Anims.Count();
        // Both sinkings start from the same seed, so a different seed at the end means a different
        // number of draws.
        CurrentScenario.SyncRandom.Seed = 777;
        int hit = strength;
        EXPECT_EQ(lst->Take_Damage(hit, 0, 1, ship, true), DAMAGE_DESTROYED);
        EXPECT_EQ(Infantry.Count(), infantry - 1);
        EXPECT_EQ(Units.Count(), units - 1);
        EXPECT_EQ(Anims.Count(), before + 1);
        // The cell must be given up as well; the second sinking places its ship there again.
        EXPECT_EQ(Map[Cell(30, 30)].Vessel_Here(), nullptr);
        return CurrentScenario.SyncRandom;
    };
    RandomClass calm = sink(400);
    RandomClass shaken = sink(600);
    // Only the ship above 400 shakes the screen, which draws its own
    // random numbers.
    EXPECT_NE(calm.Seed, shaken.Seed);
}

TEST_F(NavalCombat, ClicksOnBeachesAndBridges)
{
    VesselClass* sub = Sea.Place_Ship(VESSEL_SS, 1, 20, 20);
    VesselClass* destroyer = Sea.Place_Ship(VESSEL_DD, 1, 22, 20);
    ASSERT_TRUE(sub && destroyer);
    ASSERT_TRUE(sub->Select());
    // Both this cell and the bridge lie outside the water laid by the fixture. The last check, on
    // an untouched cell nearby, shows that plain ground is refused.
    CELL beach = Cell(50, 50);
    Map[beach].LandType = LAND_BEACH;
    EXPECT_EQ(sub->Action_On_Cell(beach), ACTION_MOVE);
    CELL bridge = Cell(52, 50);
    Map[bridge].TemplateType = 131;
    Map[bridge].LandType = LAND_ROAD;
    EXPECT_EQ(sub->Action_On_Cell(bridge), ACTION_ATTACK);
    EXPECT_EQ(destroyer->Action_On_Cell(bridge), ACTION_NOMOVE);
    EXPECT_EQ(sub->Action_On_Cell(Cell(54, 50)), ACTION_NOMOVE);
}

// The retreat is followed from order to removal: the ship goes on loan, gets a destination on its
// house's edge, sails there and is taken out of the list.
TEST_F(NavalCombat, ARetreatingShipLeavesTheMap)
{
    // Open water to the map's west edge.
    SeaWorld::Sea(0, 1, 12, 126);
    HouseClass* player = Sea.World.Player;
    player->Settings.Edge = 3;  // west
    VesselClass* ship = Sea.Place_Ship(VESSEL_LST, 1, 4, 60);
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->HasEnteredMap);
    ship->Assign_Mission(MISSION_RETREAT);
    ship->Start_Queued_Mission();
    SeaWorld::Run(1);
    EXPECT_TRUE(ship->IsOnLoan);
    ASSERT_NE(ship->Destination, TARGET_NONE);
    // Rows are 128 cells wide, so the low seven bits are the column. Column 0 of row 60 is cell
    // 7680, and 7680 & 127 is 0.
    EXPECT_EQ(As_Cell_Number(ship->Destination) & 127, 0);
    int frames = 0;
    // The frame limit ends the test if the ship never leaves. Once the count is 0 the ship pointer
    // is dead and must not be used.
    while (Vessels.Count() > 0 && frames < 3000) {
        SeaWorld::Run(1);
        ++frames;
    }
    EXPECT_EQ(Vessels.Count(), 0);
}
