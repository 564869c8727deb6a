// Projectiles on a map of cells: the launch (aim, scatter, fuse, speed,
// arc and drop) against the launch rules worked out apart, flight until
// the burst for each kind of projectile, what the burst hurts and leaves,
// the satellite, the dog's leap, full heaps, and a shot saved in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "library/buffer.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/draw.h"
#include "library/keyframe.h"
#include "library/textwin.h"
#include "model/fightfixture.h"
#include "model/tables.h"
#include "terrain/smudge.h"
#include "tools/datakit/shapewriter.h"
#include "ui/options.h"

namespace {

constexpr int TYPE = 1;  // the projectile type the tests shape by hand

class Projectiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedSpeed = PlayerOptions.GameSpeed;
        PlayerOptions.GameSpeed = 3;
        Rules.Gravity = 3;
        Rules.BallisticScatter = 256;
        Rules.HomingScatter = 512;
        Shot = Plain();
        World.Blast->Explosion = 0;
    }
    void TearDown() override { PlayerOptions.GameSpeed = SavedSpeed; }

    // The test type with every flag off: flies straight, drawn with one
    // picture, no shadow.
    static BulletTypeClass* Plain()
    {
        BulletTypeClass* type = BulletTypeClass::Type_By_Index(TYPE);
        type->IsHigh = type->IsShadow = type->IsArcing = type->IsDropping = type->IsInviso = 0;
        type->IsAnimating = type->IsRanged = type->IsInaccurate = type->IsAntiAir = 0;
        type->IsDegenerating = type->IsUnderWater = type->IsParachuted = type->IsGigundo = 0;
        type->IsNonRotating = 1;
        type->IsAntiGround = 1;
        type->ROT = 0;
        type->Arm = 0;
        type->Frames = 0;
        return type;
    }

    // A launched shot of the test type, or null when the launch failed.
    static BulletClass* Launch(COORDINATE from, TARGET target, int speed, int strength = 10, int warhead = 1,
                               TechnoClass* firer = nullptr, bool inaccurate = false, int facing = 0)
    {
        BulletClass* bullet = new BulletClass(TYPE, target, firer, strength, warhead, speed);
        if (bullet == nullptr) return nullptr;
        bullet->IsInaccurateShot = inaccurate;
        if (!bullet->Unlimbo(from, facing)) {
            delete bullet;
            return nullptr;
        }
        return bullet;
    }
    static bool Alive(const BulletClass* bullet, int id)
    {
        return Bullets.Is_Allocated(id) && Bullets.Raw_Ptr(id) == bullet && bullet->IsActive;
    }
    // Frames of flight until the shot is gone: their count, and where it
    // stood before the last (the burst point of a shot that does not move
    // when it bursts).
    struct Flown {
        int Frames = 0;
        COORDINATE Last = 0;
        COORDINATE Burst = 0;  // where it was when it went
        std::vector<COORDINATE> Path;
    };
    static Flown Fly(BulletClass* bullet, int limit = 2000)
    {
        Flown flown;
        int id = bullet->ID;
        while (Alive(bullet, id) && flown.Frames < limit) {
            flown.Last = bullet->Coord;
            flown.Path.push_back(bullet->Coord);
            // A freed heap slot keeps its bytes: the burst's place is still
            // there once the shot is gone.
            const COORDINATE* where = &bullet->Coord;
            bullet->Per_Tick_Logic();
            flown.Burst = *where;
            ++Frame;
            ++flown.Frames;
        }
        return flown;
    }
    // An enemy aircraft flying at height over the cell's centre.
    static AircraftClass* Airborne_Plane(int x, int y)
    {
        AircraftClass* plane = new AircraftClass(0, 2);
        if (plane == nullptr) return nullptr;
        if (!plane->Unlimbo(FightWorld::Centre(x, y), 0)) {
            delete plane;
            return nullptr;
        }
        Map.Remove(plane, plane->Display_Layer());
        plane->Height = 256;
        Map.Submit(plane, plane->Display_Layer());
        return plane;
    }
    // An enemy vehicle to aim at with a recorder of the hits at its centre
    // (the recorders cannot be targets themselves).
    struct Mark {
        HitRecorderClass* Recorder;
        TARGET Target;
    };
    Mark Mark_At(int x, int y)
    {
        UnitClass* unit = World.Place_Unit(0, 2, x, y);
        EXPECT_NE(unit, nullptr);
        return {World.Place_Recorder(unit->Center_Coord()), As_Target(unit)};
    }
    static void Clear_Anims()
    {
        while (Anims.Count() > 0) delete Anims.Active_Ptr(Anims.Count() - 1);
    }

    FightWorld World;
    BulletTypeClass* Shot = nullptr;
    int SavedSpeed = 0;
};

}  // namespace

TEST_F(Projectiles, LaunchSetsFuseSpeedAndFallAsTheRulesSay)
{
    struct Case {
        const char* Name;
        int Cells;
        int Speed;
        bool Arcing;
        bool Dropping;
    };
    const Case cases[] = {
        {"straight", 5, 40, false, false},   {"instant", 5, 255, false, false}, {"standing", 5, 0, false, false},
        {"lob 10 cells", 10, 20, true, false}, {"fast lob", 4, 230, true, false}, {"near lob", 1, 5, true, false},
        {"drop", 3, 30, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Shot->IsArcing = c.Arcing;
        Shot->IsDropping = c.Dropping;
        Shot->Arm = 2;
        COORDINATE from = FightWorld::Centre(20, 20);
        TARGET target = Cell_As_Target(FightWorld::Cell(20 + c.Cells, 20));
        COORDINATE aim = As_Coord(target);
        BulletClass* bullet = Launch(from, target, c.Speed);
        ASSERT_NE(bullet, nullptr);

        int d = Distance_Between(from, aim);
        int timer = c.Dropping ? 255 : std::min(d / std::max(1, c.Speed) + 4, 255);
        int v = c.Speed == 255 ? 0 : c.Speed;
        if (c.Arcing) v = std::min(std::max(d / 32 + c.Speed, 25), 255);
        EXPECT_EQ(int(bullet->Fuse.Timer), timer);
        EXPECT_EQ(int(bullet->Fuse.ArmingDelay), 2);
        EXPECT_EQ(bullet->Fuse.TargetCoord, aim);
        EXPECT_EQ(int(bullet->Flight.Speed), c.Dropping ? 0 : (255 * v + 128) >> 8);
        if (c.Arcing) {
            EXPECT_TRUE(bullet->IsFalling);
            EXPECT_EQ(bullet->Height, 1);
            EXPECT_EQ(bullet->FallingSpeed, std::max((d / 2) / (v + 1) * 3, 10));
        } else if (c.Dropping) {
            EXPECT_TRUE(bullet->IsFalling);
            EXPECT_EQ(bullet->Height, 256);
            EXPECT_EQ(bullet->FallingSpeed, 0);
        } else {
            EXPECT_FALSE(bullet->IsFalling);
            EXPECT_EQ(bullet->Height, 0);
        }
        int east = Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(aim), Coord_Y(aim));
        if (!c.Dropping) {
            EXPECT_EQ(int(bullet->Facing.Current), east);  // toward the aim
        }
        EXPECT_EQ(bullet->Facing.Desired, bullet->Facing.Current);
        EXPECT_NE(Logic.Find(bullet), -1);
        EXPECT_NE(DisplayLayers[bullet->Display_Layer()].Find(bullet), -1);
        delete bullet;
        EXPECT_EQ(Logic.Find(bullet), -1);
    }
    Shot->IsDropping = 0;
    // The worked examples: ten cells at speed 20 fly at 100 leptons a
    // frame; a lob of speed 230 at four cells flies at full speed, not 6.
    Shot->IsArcing = 1;
    BulletClass* lob = Launch(FightWorld::Centre(20, 30), Cell_As_Target(FightWorld::Cell(30, 30)), 20);
    EXPECT_EQ(int(lob->Flight.Speed), 100);
    BulletClass* fast = Launch(FightWorld::Centre(20, 31), Cell_As_Target(FightWorld::Cell(24, 31)), 230);
    EXPECT_EQ(int(fast->Flight.Speed), 254);
}

TEST_F(Projectiles, AShotWithoutAPlaceToGoIsNotLaunched)
{
    EXPECT_EQ(Launch(FightWorld::Centre(20, 20), TARGET_NONE, 40), nullptr);
    EXPECT_EQ(Launch(FightWorld::Centre(20, 20), Build_Target(RTTI_CELL, 0xFFFFFF), 40), nullptr);
    EXPECT_EQ(Bullets.Count(), 0);
    EXPECT_EQ(Logic.Count(), 0);
}

TEST_F(Projectiles, ScatterDrawsAsOrderedAndStaysInItsLimits)
{
    COORDINATE from = FightWorld::Centre(20, 40);
    // Straight shots from a moving firer: along the line, never short of
    // the aim and never beyond the ballistic scatter; one draw each.
    TARGET far = Cell_As_Target(FightWorld::Cell(45, 40));
    COORDINATE aim = As_Coord(far);
    int limit = std::min(Distance_Between(from, aim) / 16 - 64, Rules.BallisticScatter);
    uint8_t east = uint8_t(Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(aim), Coord_Y(aim)));
    bool moved = false;
    for (int shot = 0; shot < 100; ++shot) {
        RandomClass replica = CurrentScenario.SyncRandom;
        BulletClass* bullet = Launch(from, far, 40, 10, 1, nullptr, true);
        ASSERT_NE(bullet, nullptr);
        int drawn = replica.Range(0, limit);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, replica.Seed);
        COORDINATE hit = bullet->Fuse.TargetCoord;
        EXPECT_GE(Distance_Between(from, hit), Distance_Between(from, aim) - 1);
        EXPECT_LE(Distance_Between(aim, hit), Rules.BallisticScatter + 1);
        EXPECT_EQ(hit, Move_Coord(aim, east, int16_t(drawn)));
        moved = moved || hit != aim;
        delete bullet;
    }
    EXPECT_TRUE(moved);

    // From four cells the limit is 0: the aim stays; an arcing shot is
    // still turned by -5 .. +5 and draws three numbers.
    Shot->IsArcing = 1;
    Shot->IsInaccurate = 1;
    TARGET near = Cell_As_Target(FightWorld::Cell(24, 40));
    std::vector<int> turns;
    for (int shot = 0; shot < 60; ++shot) {
        RandomClass replica = CurrentScenario.SyncRandom;
        BulletClass* bullet = Launch(from, near, 40);
        ASSERT_NE(bullet, nullptr);
        int turn = replica.Range(0, 10) - 5;
        replica.Range(0, 0);
        replica.Range(0, 255);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, replica.Seed);
        EXPECT_EQ(bullet->Fuse.TargetCoord, As_Coord(near));
        EXPECT_EQ(int(bullet->Facing.Current), uint8_t(east + turn));
        turns.push_back(turn);
        delete bullet;
    }
    EXPECT_EQ(*std::min_element(turns.begin(), turns.end()), -5);
    EXPECT_EQ(*std::max_element(turns.begin(), turns.end()), 5);

    // An accurate straight shot at a vehicle draws nothing.
    Shot->IsArcing = 0;
    Shot->IsInaccurate = 0;
    UnitClass* unit = World.Place_Unit(0, 2, 30, 40);
    uint32_t seed = CurrentScenario.SyncRandom.Seed;
    BulletClass* bullet = Launch(from, As_Target(unit), 40, 10, 2);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
    EXPECT_EQ(bullet->Fuse.TargetCoord, unit->Target_Coord());
}

TEST_F(Projectiles, EveryFastLobBurstsAtItsAimPointInEveryDirection)
{
    // Lobs whose speed would pass one byte: 1 to 30 cells along a row, a
    // column and both diagonals, stored speeds up to 255. Each bursts
    // within the fuse's 16 leptons of where it was aimed.
    Shot->IsArcing = 1;
    Rules.Gravity = 3;
    struct Direction {
        const char* What;
        int DX, DY;
    };
    const Direction directions[] = {{"row", 1, 0}, {"column", 0, 1}, {"diagonal", 1, 1}, {"back diagonal", -1, 1}};
    int lobs = 0;
    for (const Direction& way : directions) {
        for (int cells = 1; cells <= 30; ++cells) {
            COORDINATE from = FightWorld::Centre(40, 20);
            TARGET target = Cell_As_Target(FightWorld::Cell(40 + way.DX * cells, 20 + way.DY * cells));
            COORDINATE aim = As_Coord(target);
            int d = Distance_Between(from, aim);
            for (int speed = 0; speed <= 255; speed += 3) {
                if (d / 32 + speed <= 255) continue;
                SCOPED_TRACE(testing::Message() << way.What << " " << cells << " cells at speed " << speed);
                BulletClass* bullet = Launch(from, target, speed);
                ASSERT_NE(bullet, nullptr);
                Flown flown = Fly(bullet);
                ASSERT_LT(flown.Frames, 2000);
                EXPECT_LE(Distance_Between(flown.Burst, aim), 16);
                ++lobs;
            }
        }
    }
    EXPECT_GT(lobs, 1000);
}

TEST_F(Projectiles, InstantShotsStrikeAtTheAimPoint)
{
    COORDINATE from = FightWorld::Centre(30, 30);
    Mark mark = Mark_At(36, 30);
    HitRecorderClass* victim = mark.Recorder;
    ASSERT_NE(victim, nullptr);
    TARGET target = mark.Target;

    // A visible shot at speed 255 stands where it was fired and bursts at
    // the aim point when its fuse runs out.
    BulletClass* standing = Launch(from, target, 255);
    int timer = standing->Fuse.Timer;
    EXPECT_EQ(timer, Distance_Between(from, victim->Target_Coord()) / 255 + 4);
    Flown flown = Fly(standing);
    EXPECT_EQ(flown.Frames, timer);
    for (COORDINATE point : flown.Path) EXPECT_EQ(point, from);
    ASSERT_EQ(victim->Hits.size(), 1u);
    EXPECT_EQ(victim->Hits[0].Distance, 0);

    // An invisible one is at the aim at once and strikes on the first
    // frame after its arming delay; its explosion is 32 leptons off.
    victim->Hits.clear();
    Shot->IsInviso = 1;
    Shot->Arm = 3;
    World.Blast->Explosion = 5;
    BulletClass* invisible = Launch(from, target, 255);
    EXPECT_EQ(invisible->Coord, victim->Target_Coord());
    flown = Fly(invisible);
    EXPECT_EQ(flown.Frames, 4);
    ASSERT_EQ(victim->Hits.size(), 1u);
    EXPECT_EQ(victim->Hits[0].Distance, 0);
    ASSERT_EQ(Anims.Count(), 1);
    int off = Distance_Between(Anims.Active_Ptr(0)->Coord, victim->Target_Coord());
    EXPECT_GE(off, 28);
    EXPECT_LE(off, 36);
}

TEST_F(Projectiles, TorpedoesBurstInTheFirstCellThatIsNotWater)
{
    {
        for (int x = 20; x <= 30; ++x) Map[FightWorld::Cell(x, 70)].LandType = LAND_WATER;
        Shot->IsUnderWater = 1;
        Mark mark = Mark_At(36, 70);
        HitRecorderClass* beyond = mark.Recorder;
        BulletClass* torpedo = Launch(FightWorld::Centre(20, 70), mark.Target, 40);
        ASSERT_NE(torpedo, nullptr);
        int id = torpedo->ID;
        COORDINATE burst = 0;
        for (int frame = 0; frame < 400 && Alive(torpedo, id); ++frame) {
            COORDINATE before = torpedo->Coord;
            torpedo->Per_Tick_Logic();
            ++Frame;
            if (!Alive(torpedo, id)) burst = before;
        }
        EXPECT_FALSE(Alive(torpedo, id));
        EXPECT_TRUE(beyond->Hits.empty());
        // It bursts from the last point it reached over the water.
        EXPECT_EQ(Cell_Of_Coord(burst), FightWorld::Cell(30, 70));
    }
}

TEST_F(Projectiles, ABurstUnderABridgeIsAtTheCellsCentre)
{
    for (int x = 20; x <= 30; ++x) Map[FightWorld::Cell(x, 72)].LandType = LAND_WATER;
    Map[FightWorld::Cell(31, 72)].TemplateType = 131;
    HitRecorderClass* centre = World.Place_Recorder(FightWorld::Centre(31, 72));
    Shot->IsUnderWater = 1;
    BulletClass* torpedo = Launch(FightWorld::Centre(20, 72), Cell_As_Target(FightWorld::Cell(36, 72)), 40);
    Fly(torpedo);
    ASSERT_EQ(centre->Hits.size(), 1u);
    EXPECT_EQ(centre->Hits[0].Distance, 0);
}

TEST_F(Projectiles, ShotsAtAirborneAircraftHitOnlyWithin128Leptons)
{
    struct Case {
        int Miss;
        bool Hit;
    };
    for (Case c : {Case{0, true}, Case{127, true}, Case{128, false}, Case{400, false}}) {
        SCOPED_TRACE(c.Miss);
        AircraftClass* plane = Airborne_Plane(50, 50);
        ASSERT_NE(plane, nullptr);
        ASSERT_NE(plane->Display_Layer(), LAYER_GROUND);
        HitRecorderClass* below = World.Place_Recorder(plane->Target_Coord());
        int strength = plane->Strength;
        Shot->IsInviso = 1;
        BulletClass* shot = Launch(FightWorld::Centre(45, 50), As_Target(plane), 255, 20);
        ASSERT_NE(shot, nullptr);
        plane->Coord = XY_Coord(uint16_t(Coord_X(plane->Coord) + c.Miss), Coord_Y(plane->Coord));
        Fly(shot);
        EXPECT_EQ(plane->Strength < strength, c.Hit);
        EXPECT_TRUE(below->Hits.empty());  // nothing on the ground is touched
        plane->Coord = FightWorld::Centre(50, 50);
        plane->Limbo();
        delete plane;
        below->Limbo();
        delete below;
        Clear_Anims();
    }
}

TEST_F(Projectiles, AShotThatDestroysAnAircraftInTheAirBurstsOverTheGroundBelow)
{
    AircraftClass* plane = Airborne_Plane(50, 50);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->Display_Layer(), LAYER_TOP);
    const int id = plane->ID;
    // A blast that shows as flak in the air and as a vehicle hit on land.
    World.Blast->Explosion = 4;
    Shot->IsInviso = 1;
    BulletClass* shot = Launch(FightWorld::Centre(45, 50), As_Target(plane), 255, 5000);
    ASSERT_NE(shot, nullptr);
    Fly(shot);
    EXPECT_FALSE(Aircraft.Is_Allocated(id) && Aircraft.Raw_Ptr(id) == plane && plane->IsActive) << "it still flies";
    // The shot's target went with the aircraft: the burst is shown as one
    // over the land.
    constexpr int FRAG1 = 2, VEH_HIT3 = 5, FLAK = 69;  // the land list is FRAG1, VEH-HIT1..3
    bool flak = false, land = false;
    for (int i = 0; i < Anims.Count(); ++i) {
        const int type = Anims.Active_Ptr(i)->Class->ID;
        flak = flak || type == FLAK;
        land = land || (type >= FRAG1 && type <= VEH_HIT3);
    }
    EXPECT_FALSE(flak);
    EXPECT_TRUE(land);
    Clear_Anims();
}

TEST_F(Projectiles, DegeneratingShotsKeepFivePoints)
{
    Shot->IsDegenerating = 1;
    BulletClass* flame = Launch(FightWorld::Centre(20, 80), Cell_As_Target(FightWorld::Cell(40, 80)), 10, 9);
    int id = flame->ID;
    int lowest = flame->Strength;
    for (int frame = 0; frame < 300 && Alive(flame, id); ++frame) {
        lowest = std::min<int>(lowest, flame->Strength);
        flame->Per_Tick_Logic();
        ++Frame;
    }
    EXPECT_EQ(lowest, 5);
}

TEST_F(Projectiles, HomingShotsTurnTowardTheirTarget)
{
    Shot->ROT = 8;
    UnitClass* unit = World.Place_Unit(0, 2, 30, 20);
    // Launched north, it comes round to the east where its target stands.
    BulletClass* missile = Launch(FightWorld::Centre(20, 20), As_Target(unit), 30, 10, 1, nullptr, false, 0);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->Facing.Current, 0);
    int id = missile->ID;
    for (int frame = 0; frame < 40 && Alive(missile, id); ++frame) {
        missile->Per_Tick_Logic();
        ++Frame;
    }
    ASSERT_TRUE(Alive(missile, id));
    EXPECT_NEAR(int(missile->Facing.Current), 64, 8);
    // Its target leaving the game leaves it flying to the aim point.
    unit->Limbo();
    EXPECT_EQ(missile->Target, TARGET_NONE);
    Fly(missile);
    EXPECT_FALSE(Alive(missile, id));
}

TEST_F(Projectiles, DroppedAndParachutedBombsFallOntoTheirAim)
{
    for (bool chute : {false, true}) {
        SCOPED_TRACE(chute ? "parachute" : "bomb");
        Shot->IsDropping = 1;
        Shot->IsParachuted = chute;
        HitRecorderClass* ground = World.Place_Recorder(FightWorld::Centre(60, 20));
        BulletClass* bomb = Launch(FightWorld::Centre(60, 20), Cell_As_Target(FightWorld::Cell(62, 20)), 30);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->IsAnimAttached, chute);
        if (chute) {
            ASSERT_EQ(Anims.Count(), 1);
            EXPECT_EQ(Anims.Active_Ptr(0)->Class->Type, ANIM_PARACHUTE);
            EXPECT_EQ(Anims.Active_Ptr(0)->Object, As_Target(bomb));
        }
        Flown flown = Fly(bomb);
        // It falls where it was let go, not at the aim (it has no flight).
        ASSERT_EQ(ground->Hits.size(), 1u);
        EXPECT_EQ(ground->Hits[0].Distance, 0);
        // The fall: the height grows by the speed, which then drops by the
        // gravity (to -100), or under a parachute by 1 (to -3).
        int height = 256, speed = 0, frames = 0;
        while (true) {
            ++frames;
            height += speed;
            if (height <= 0) break;
            speed = chute ? std::max(speed - 1, -3) : std::max(speed - 3, -100);
        }
        EXPECT_EQ(flown.Frames, frames);
        if (chute) {
            EXPECT_TRUE(Anims.Count() == 0 || Anims.Active_Ptr(0)->IsToDelete);  // the chute goes with it
        }
        ground->Limbo();
        delete ground;
        Clear_Anims();
    }
}

TEST_F(Projectiles, TheSatelliteRevealsTheMapToItsFirersHouse)
{
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "the player's" : "another house's");
        for (HouseClass* house : {World.Player, World.Enemy}) house->IsMapRevealed = house->IsGPSActive = 0;
        Map.Radar_Activate(4);  // no dome: the radar is dark
        BulletClass* satellite = nullptr;
        UnitClass* firer = World.Place_Unit(0, own ? 1 : 2, 40, 4);
        satellite = new BulletClass(BULLET_GPS_SATELLITE, Cell_As_Target(FightWorld::Cell(40, 0)), firer, 0, 1, 100);
        BulletTypeClass* type = BulletTypeClass::Type_By_Index(BULLET_GPS_SATELLITE);
        type->Arm = 255;  // it never bursts: it leaves the map
        type->IsInviso = 1;
        ASSERT_TRUE(satellite->Unlimbo(FightWorld::Centre(40, 3), 0));
        Flown flown = Fly(satellite);
        EXPECT_LT(flown.Frames, 20);
        HouseClass* house = own ? World.Player : World.Enemy;
        HouseClass* other = own ? World.Enemy : World.Player;
        EXPECT_TRUE(house->IsMapRevealed);
        EXPECT_TRUE(house->IsGPSActive);
        EXPECT_FALSE(other->IsMapRevealed);
        EXPECT_EQ(bool(Map[FightWorld::Cell(100, 100)].IsRevealed), own);
        EXPECT_EQ(Map.RadarOn || Map.TurningOn, own) << "only the player's own satellite lights its radar";
        firer->Limbo();
        delete firer;
    }
}

TEST_F(Projectiles, TheDogComesDownWhereItsLeapEnds)
{
    InfantryClass* dog = new InfantryClass(10, 1);
    ASSERT_NE(dog, nullptr);
    ASSERT_TRUE(dog->Class->IsCanine);
    ASSERT_TRUE(dog->Unlimbo(FightWorld::Centre(70, 70), 0));
    dog->PrimaryFacing.Current = 96;
    dog->Limbo();  // the leap takes it off the map
    Mark mark = Mark_At(72, 70);
    HitRecorderClass* prey = mark.Recorder;
    Shot->IsInviso = 1;
    BulletClass* leap = Launch(dog->Coord, mark.Target, 40, 10, 1, dog);
    ASSERT_NE(leap, nullptr);
    // The dog stays with its shot though it leaves the map.
    leap->Detach(As_Target(dog), true);
    EXPECT_EQ(leap->Payback, dog);
    Fly(leap);
    ASSERT_EQ(prey->Hits.size(), 1u);
    EXPECT_FALSE(dog->IsInLimbo);
    EXPECT_EQ(Cell_Of_Coord(dog->Coord), FightWorld::Cell(72, 70));
    EXPECT_EQ(dog->PrimaryFacing.Current, 96);
}

TEST_F(Projectiles, AFirerLeavingIsForgotten)
{
    UnitClass* firer = World.Place_Unit(0, 1, 20, 90);
    BulletClass* bullet = Launch(FightWorld::Centre(20, 90), Cell_As_Target(FightWorld::Cell(30, 90)), 20, 10, 1, firer);
    firer->Limbo();
    EXPECT_EQ(bullet->Payback, nullptr);
    EXPECT_NE(bullet->Target, TARGET_NONE);  // a cell never leaves
    Fly(bullet);
    EXPECT_EQ(Bullets.Count(), 0);
}

TEST_F(Projectiles, TheCellsAShotTouches)
{
    BulletClass* bullet = Launch(FightWorld::Centre(20, 20), Cell_As_Target(FightWorld::Cell(30, 20)), 20);
    auto cells = [](const int16_t* list) {
        std::vector<int> out;
        for (; *list != REFRESH_EOL; ++list) out.push_back(*list);
        return out;
    };
    std::vector<int> ground = cells(bullet->Occupy_List());
    EXPECT_EQ(ground, cells(Overlap_Cell_List(bullet->Coord, 10)));
    // High up its picture also touches the cells above.
    bullet->Height = 256;
    std::vector<int> air = cells(bullet->Occupy_List());
    EXPECT_NE(std::find(air.begin(), air.end(), 0), air.end());
    EXPECT_NE(std::find(air.begin(), air.end(), -128), air.end());
    bullet->Height = 0;
    Shot->IsGigundo = 1;
    EXPECT_EQ(cells(bullet->Occupy_List()), cells(Overlap_Cell_List(bullet->Coord, 64)));
}

TEST_F(Projectiles, PicturesFollowTheFacingAndTheFrame)
{
    BulletClass* bullet = Launch(FightWorld::Centre(20, 20), Cell_As_Target(FightWorld::Cell(30, 20)), 20);
    EXPECT_EQ(bullet->Shape_Number(), 0);  // one picture for all facings
    Shot->IsNonRotating = 0;
    struct Case {
        int Facing;
        int Shape;
    };
    for (Case c : {Case{0, 0}, Case{64, 24}, Case{128, 16}, Case{192, 8}}) {
        bullet->Facing.Current = uint8_t(c.Facing);
        EXPECT_EQ(bullet->Shape_Number(), c.Shape) << c.Facing;
    }
    Shot->Frames = 4;
    bullet->Facing.Current = 0;
    Frame = 1001;
    EXPECT_EQ(bullet->Shape_Number(), 1);
}

TEST_F(Projectiles, AFiredShotFliesHurtsAndLeavesItsMark)
{
    // A vehicle fires a cannon shell at an enemy vehicle four cells off.
    World.Gun->Speed = 40;
    World.Gun->Damage = 40;
    World.Blast->Explosion = 5;
    if (SmudgeTypes.Count() == 0) SmudgeTypeClass::Populate_Heap();
    // Craters form only on ground tracked vehicles can cross.
    LandRowClass clear = LandTable[LAND_CLEAR];
    LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(255);
    // As though "VEH-HIT1" had a shape of 10 frames.
    AnimTypeClass::Type_By_Index(3)->Stages = 10;
    AnimTypeClass::Type_By_Index(3)->LoopEnd = 10;
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(2);
    type->Primary = World.Gun;
    UnitClass* shooter = World.Place_Unit(2, 1, 40, 100, 64);
    UnitClass* target = World.Place_Unit(3, 2, 44, 100);
    ASSERT_TRUE(shooter && target);
    BulletClass* shell = shooter->Fire_At(As_Target(target), 0);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(int(shell->Flight.Speed), 40);
    int id = shell->ID;
    std::vector<COORDINATE> path;
    int strength = target->Strength;
    for (int frame = 0; frame < 100 && Alive(shell, id); ++frame) {
        path.push_back(shell->Coord);
        Logic.Process();
        ++Frame;
    }
    EXPECT_FALSE(Alive(shell, id));
    ASSERT_GE(path.size(), 20u);  // 1,024 leptons at 40 a frame
    for (size_t step = 1; step < path.size(); ++step) EXPECT_GT(Coord_X(path[step]), Coord_X(path[step - 1]));
    EXPECT_LT(target->Strength, strength);
    // "VEH-HIT1" plays where the shell burst and leaves a crater.
    AnimClass* blast = nullptr;
    for (int position = 0; position < Anims.Count(); ++position) {
        if (Anims.Active_Ptr(position)->Class->Type == 3) blast = Anims.Active_Ptr(position);
    }
    ASSERT_NE(blast, nullptr);
    CELL cell = Cell_Of_Coord(blast->Center_Coord());
    // A crater forms only in a cell no vehicle stands in: the hit one
    // drives off.
    if (Map[cell].Cell_Occupier() == target) target->Limbo();
    for (int frame = 0; frame < 100 && Map[cell].SmudgeType == 255; ++frame) {
        Logic.Process();
        ++Frame;
    }
    EXPECT_EQ(Map[cell].SmudgeType, 0);  // "CR1"
    LandTable[LAND_CLEAR] = clear;
}

TEST_F(Projectiles, FullHeapsDropTheEffectButNotTheAtomBlast)
{
    COORDINATE from = FightWorld::Centre(80, 80);
    Mark mark = Mark_At(82, 80);
    // The marked vehicle outlives the blasts: a destroyed one would be gone.
    As_Unit(mark.Target)->InvulnerabilityTimer = 100000;
    HitRecorderClass* victim = mark.Recorder;
    World.Blast->Explosion = 5;
    while (new AnimClass(ANIM_SMOKE_M, FightWorld::Centre(10, 10), 0, 1) != nullptr) {
    }
    int anims = Anims.Count();
    BulletClass* shell = Launch(from, mark.Target, 40, 30);
    Fly(shell);
    EXPECT_EQ(victim->Hits.size(), 1u);
    EXPECT_EQ(Anims.Count(), anims);

    // The atom bomb's blast lands without its animation.
    victim->Hits.clear();
    World.Blast->Explosion = 6;
    Rules.AtomDamage = 700;
    UnitClass* silo = World.Place_Unit(0, 2, 90, 90);
    BulletClass* bomb = Launch(from, mark.Target, 40, 30, 1, silo);
    Fly(bomb);
    bool atom = false;
    for (const RecordedHit& hit : victim->Hits) atom = atom || (hit.Warhead == 3 && hit.Damage == 700);
    EXPECT_TRUE(atom);

    // With room, the blast is an animation acting for the firer's house.
    Clear_Anims();
    BulletClass* second = Launch(from, mark.Target, 40, 30, 1, silo);
    Fly(second);
    ASSERT_EQ(Anims.Count(), 1);
    EXPECT_EQ(Anims.Active_Ptr(0)->Class->Type, ANIM_ATOM_BLAST);
    EXPECT_EQ(Anims.Active_Ptr(0)->OwnerHouse, 2);
    // A firer that dies in flight leaves its house with the shot.
    Clear_Anims();
    BulletClass* orphan = Launch(from, mark.Target, 40, 30, 1, silo);
    orphan->Detach(As_Target(static_cast<ObjectClass*>(silo)));
    ASSERT_EQ(orphan->Payback, nullptr);
    Fly(orphan);
    ASSERT_EQ(Anims.Count(), 1);
    EXPECT_EQ(Anims.Active_Ptr(0)->OwnerHouse, 2);

    // A full projectile heap fires nothing, without error.
    while (new BulletClass(TYPE, mark.Target, nullptr, 1, 1, 40) != nullptr) {
    }
    EXPECT_EQ(Launch(from, mark.Target, 40), nullptr);
}

TEST_F(Projectiles, NapalmDrawsItsFiresInOrder)
{
    for (uint32_t seed : {1u, 7u, 99u, 12345u, 4242u}) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (full ? " full heap" : ""));
            Clear_Anims();
            AnimClass* napalm = new AnimClass(8, FightWorld::Centre(50, 110), 0, 1);
            ASSERT_NE(napalm, nullptr);
            if (full) {
                while (new AnimClass(ANIM_SMOKE_M, FightWorld::Centre(10, 10), 0, 1) != nullptr) {
                }
            }
            int before = Anims.Count();
            CurrentScenario.SyncRandom.Seed = seed;
            RandomClass replica(seed);
            bool room = Smudges.Count() < Smudges.Length();
            if (room) replica.Range(6, 11);
            int fires = 0;
            // A fire's passes and place; "FIRE2" starts with its scorch mark
            // and a small fire of its own.
            auto fire = [&](bool medium) {
                if (full) return;
                replica.Range(1, 2);
                replica.Range(0, 255);
                ++fires;
                if (!medium) return;
                if (room) replica.Range(6, 11);
                replica.Range(1, 2);
                ++fires;
            };
            fire(false);
            if (replica.Range(0, 99) < 50) fire(false);
            if (replica.Range(0, 99) < 50) fire(true);
            napalm->Middle();
            EXPECT_EQ(CurrentScenario.SyncRandom.Seed, replica.Seed);
            EXPECT_EQ(Anims.Count() - before, fires);
        }
    }
}

TEST_F(Projectiles, AShotSavedInFlightFliesOnAsTheUnsavedOne)
{
    World.Blast->Explosion = 5;
    for (bool with_firer : {false, true}) {
        SCOPED_TRACE(with_firer ? "with firer" : "without firer");
        UnitClass* firer = with_firer ? World.Place_Unit(0, 1, 30, 50) : nullptr;
        Mark mark = Mark_At(38, 53);
        HitRecorderClass* victim = mark.Recorder;
        Shot->ROT = 5;
        Shot->IsAnimating = 1;
        BulletClass* bullet = Launch(FightWorld::Centre(30, 50), mark.Target, 30, 25, 1, firer, true, 200);
        ASSERT_NE(bullet, nullptr);
        for (int frame = 0; frame < 5; ++frame) {
            bullet->Per_Tick_Logic();
            ++Frame;
        }
        Clear_Anims();
        std::vector<uint8_t> saved(4096);
        BufferPipeClass pipe(saved.data(), int(saved.size()));
        ASSERT_TRUE(Bullets.Save(pipe));
        int32_t frame = Frame;
        uint32_t seed = CurrentScenario.SyncRandom.Seed;
        Flown original = Fly(bullet);
        std::vector<RecordedHit> hits = victim->Hits;
        uint32_t after = CurrentScenario.SyncRandom.Seed;
        ASSERT_EQ(Bullets.Count(), 0);
        Clear_Anims();

        Frame = frame;
        CurrentScenario.SyncRandom.Seed = seed;
        victim->Hits.clear();
        BufferStrawClass straw(saved.data(), int(saved.size()));
        std::string why;
        ASSERT_TRUE(Bullets.Load(straw, &why)) << why;
        ASSERT_TRUE(Bullets.Decode_Pointers());
        ASSERT_EQ(Bullets.Count(), 1);
        BulletClass* copy = Bullets.Active_Ptr(0);
        EXPECT_EQ(copy->Payback, firer);
        Flown again = Fly(copy);
        EXPECT_EQ(again.Path, original.Path);
        ASSERT_EQ(victim->Hits.size(), hits.size());
        for (size_t hit = 0; hit < hits.size(); ++hit) EXPECT_EQ(victim->Hits[hit].Damage, hits[hit].Damage);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
        Clear_Anims();
        victim->Limbo();
        delete victim;
        UnitClass* aimed = As_Unit(mark.Target);
        aimed->Limbo();
        delete aimed;
        if (firer != nullptr) {
            firer->Limbo();
            delete firer;
        }
    }
}

TEST_F(Projectiles, ALoadedShotIsCheckedField)
{
    UnitClass* firer = World.Place_Unit(0, 1, 30, 60);
    BulletClass* bullet = Launch(FightWorld::Centre(30, 60), Cell_As_Target(FightWorld::Cell(40, 60)), 30, 25, 1, firer);
    RecordWriter writer;
    bullet->Walk(writer);
    ASSERT_EQ(writer.Size(), BulletClass::RecordSize);

    auto read = [](std::vector<uint8_t> bytes, BulletClass& into) {
        RecordReader reader(bytes.data(), int(bytes.size()));
        into.Walk(reader);
        return reader.Ok();
    };
    const int own = OBJECT_RECORD_SIZE;
    // The type is read in range; the firer and target resolve after.
    std::vector<uint8_t> bad_type = writer.Data();
    bad_type[own + 13] = 40;
    BulletClass broken{NoInitClass()};
    EXPECT_FALSE(read(bad_type, broken));

    BulletClass copy{NoInitClass()};
    ASSERT_TRUE(read(writer.Data(), copy));
    Decode_Reset();
    copy.Decode_Pointers();
    EXPECT_TRUE(Decode_Ok()) << Decode_Error();
    EXPECT_EQ(copy.Payback, firer);
    EXPECT_EQ(copy.Facing.Current, bullet->Facing.Current);
    EXPECT_EQ(copy.Fuse.TargetCoord, bullet->Fuse.TargetCoord);

    // A firer that is not there refuses the load; none is no firer.
    std::vector<uint8_t> dead = writer.Data();
    dead[own + 17] = 77;  // the firer's ID
    BulletClass orphan{NoInitClass()};
    ASSERT_TRUE(read(dead, orphan));
    Decode_Reset();
    orphan.Decode_Pointers();
    EXPECT_FALSE(Decode_Ok());
    std::vector<uint8_t> none = writer.Data();
    for (int b = 0; b < 4; ++b) none[own + 17 + b] = 0;
    BulletClass alone{NoInitClass()};
    ASSERT_TRUE(read(none, alone));
    Decode_Reset();
    alone.Decode_Pointers();
    EXPECT_TRUE(Decode_Ok());
    EXPECT_EQ(alone.Payback, nullptr);
    // A warhead that does not exist refuses it too.
    std::vector<uint8_t> warhead = writer.Data();
    warhead[own + 35] = 100;
    BulletClass unarmed{NoInitClass()};
    ASSERT_TRUE(read(warhead, unarmed));
    Decode_Reset();
    unarmed.Decode_Pointers();
    EXPECT_FALSE(Decode_Ok());
    Decode_Reset();
    for (BulletClass* image : {&broken, &copy, &orphan, &alone, &unarmed}) {
        image->IsInLimbo = 1;
        image->Payback = nullptr;
    }
}

namespace {

// A page of 64 x 48 pixels drawn into through window 5 (the whole page), and
// a shape of 16 x 16 frames each filled with its own colour (frame n: 20 + n).
class EffectDrawing : public Projectiles {
protected:
    void SetUp() override
    {
        Projectiles::SetUp();
        Page = std::make_unique<PixelBufferClass>(64, 48, static_cast<unsigned>(0));
        View = std::make_unique<ViewPortClass>(Page.get(), 0, 0, 64, 48);
        Old = Set_Draw_Page(View.get());
        for (int i = 0; i < WINDOW_FIELDS; ++i) Saved[i] = TextWindowTable[5][i];
        TextWindowTable[5][WINDOWX] = 0;
        TextWindowTable[5][WINDOWY] = 0;
        TextWindowTable[5][WINDOWWIDTH] = 64;
        TextWindowTable[5][WINDOWHEIGHT] = 48;
        std::vector<datakit::Picture> frames;
        for (int n = 0; n < 4; ++n) {
            datakit::Picture frame(16, 16);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) frame.Set(x, y, uint8_t(20 + n));
            }
            frames.push_back(frame);
        }
        Shape = datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(4, datakit::FrameKind::KEY));
        Reset_Keyframe_Cache();
    }
    void TearDown() override
    {
        for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[5][i] = Saved[i];
        Set_Draw_Page(Old);
        View.reset();
        Page.reset();
        Reset_Keyframe_Cache();
        Projectiles::TearDown();
    }
    int At(int x, int y) { return Get_View_Pixel(*Page, x, y); }
    void Clear() { Clear_View_Locked(*Page, 0); }

    std::vector<uint8_t> Shape;
    std::unique_ptr<PixelBufferClass> Page;
    std::unique_ptr<ViewPortClass> View;
    ViewPortClass* Old = nullptr;
    int32_t Saved[WINDOW_FIELDS];
};

}  // namespace

TEST_F(EffectDrawing, AnAnimationShowsItsStageFrameCentredUnlessInvisible)
{
    AnimTypeClass* type = AnimTypeClass::Type_By_Index(0);
    type->ImageData = Shape.data();
    type->Stages = 4;
    type->LoopEnd = 4;
    AnimClass* anim = new AnimClass(0, FightWorld::Centre(10, 10), 0, 1);
    ASSERT_NE(anim, nullptr);
    anim->Stage = 2;
    Clear();
    anim->Draw_At(32, 24, 5);
    EXPECT_EQ(At(32, 24), 22);
    EXPECT_EQ(At(24, 16), 22);  // centred: 8 pixels each way
    EXPECT_EQ(At(23, 24), 0);
    Clear();
    anim->IsInvisible = 1;
    anim->Draw_At(32, 24, 5);
    EXPECT_EQ(At(32, 24), 0);
    type->ImageData = nullptr;
}

TEST_F(EffectDrawing, AShotHighUpIsDrawnAboveItsShadow)
{
    Shot->ImageData = Shape.data();
    Shot->IsShadow = 1;
    BulletClass* bullet = Launch(FightWorld::Centre(20, 20), Cell_As_Target(FightWorld::Cell(30, 20)), 20);
    ASSERT_NE(bullet, nullptr);
    // On the ground: the picture at its place.
    Clear();
    bullet->Draw_At(32, 30, 5);
    EXPECT_EQ(At(32, 30), 20);
    // 256 leptons up: raised by 24 pixels, a shadow left at its place.
    bullet->Height = 256;
    Clear();
    bullet->Draw_At(32, 30, 5);
    EXPECT_EQ(At(32, 6), 20);
    EXPECT_EQ(At(32, 20), 0);  // between the two
    // Without a shadow it stays at its ground place whatever its height.
    Shot->IsShadow = 0;
    Clear();
    bullet->Draw_At(32, 30, 5);
    EXPECT_EQ(At(32, 30), 20);
    EXPECT_EQ(At(32, 6), 0);
    // Invisible types are never drawn.
    Shot->IsInviso = 1;
    Clear();
    bullet->Draw_At(32, 30, 5);
    EXPECT_EQ(At(32, 30), 0);
    Shot->ImageData = nullptr;
}
