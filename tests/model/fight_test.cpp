// A fight on a map, end to end: a vehicle finds an enemy, fires, the hit
// takes the warhead's share, the kill scores for both houses. Run once with
// each house as the local player in a network game, the two runs keep the
// same state and draw the same random numbers every frame.
#include <gtest/gtest.h>

#include <vector>

#include "model/combat.h"
#include "model/fightfixture.h"

namespace {

// What the synchronised game state holds after each frame.
struct FrameState {
    uint32_t Seed;
    int ShooterStrength, TargetStrength;
    TARGET ShooterTarget;
    uint32_t ArmTimer;
    int Ammo;
    int Bullets;
    bool operator==(const FrameState&) const = default;
};

struct FightResult {
    std::vector<FrameState> Frames;
    std::vector<int> Hits;  // the strength each hit took off the target
    int Kills, Losses, Points, EnemyPoints;
    int ShotsFired;
    int Armor;  // the target's armour class
};

FightResult Run_Fight(int local_house, GameType session)
{
    FightWorld world;
    Session.Type = session;
    PlayerPtr = HouseClass::Find_By_Type(local_house);
    UnitTypeClass* gunner = UnitTypeClass::Type_By_Index(2);
    gunner->Primary = world.Gun;
    gunner->MaxAmmo = -1;
    gunner->GuardRange = 0;  // the search reaches as far as the gun
    UnitTypeClass* prey = UnitTypeClass::Type_By_Index(3);
    prey->Primary = nullptr;
    prey->Points = 40;
    prey->ThreatPoints = 10;  // worth something as a target
    world.Gun->ROF = 12;
    world.Blast->Verses[prey->Armor] = FixedClass::From_Raw(200);
    world.Player->FirepowerBias = FixedClass::From_Raw(300);

    UnitClass* shooter = world.Place_Unit(2, 1, 50, 50, 64);
    UnitClass* target = world.Place_Unit(3, 2, 54, 51);
    UnitClass* bystander = world.Place_Unit(3, 2, 70, 70);
    EXPECT_TRUE(shooter && target && bystander);
    shooter->Ammo = 9;
    // Single-player searches take only what the player has seen; network
    // games know nothing of a local player.
    if (session == GAME_NORMAL) {
        target->IsDiscoveredByPlayer = 1;
        bystander->IsDiscoveredByPlayer = 1;
    }

    // A destroyed vehicle leaves its slot: its strength is then 0.
    const int target_id = target->ID;
    auto target_strength = [&] { return Units.Is_Allocated(target_id) ? int(target->Strength) : 0; };
    FightResult result{};
    result.Armor = prey->Armor;
    for (int frame = 0; frame < 200 && target_strength() > 0; ++frame) {
        if (shooter->Target == TARGET_NONE) {
            shooter->Assign_Target(shooter->Find_Best_Target(THREAT_IN_RANGE | THREAT_VEHICLES));
        }
        if (shooter->Target != TARGET_NONE && shooter->Can_Fire(shooter->Target, 0) == FIRE_OK) {
            EXPECT_EQ(shooter->Target, As_Target(target));
            BulletClass* bullet = shooter->Fire_At(shooter->Target, 0);
            EXPECT_NE(bullet, nullptr);
            if (bullet != nullptr) {
                EXPECT_EQ(bullet->Strength, (300 * 40 + 128) >> 8);
                EXPECT_EQ(bullet->Payback, shooter);
            }
            ++result.ShotsFired;
        }
        int before = target_strength();
        Logic.Process();  // the projectile strikes on its first frame
        if (target_strength() != before) result.Hits.push_back(before - target_strength());
        ++Frame;
        result.Frames.push_back({CurrentScenario.SyncRandom.Seed, shooter->Strength, target_strength(),
                                 shooter->Target, shooter->ArmTimer.Value(), shooter->Ammo, Bullets.Count()});
    }
    result.Kills = world.Player->UnitsDestroyed[2];
    result.Losses = world.Enemy->UnitsLost;
    result.Points = world.Player->PointTotal;
    result.EnemyPoints = world.Enemy->PointTotal;
    EXPECT_EQ(target_strength(), 0);
    EXPECT_EQ(bystander->Strength, 100);
    return result;
}

// The damage a hit at the point of impact takes, with the fight's warhead
// set up as in the fight.
int Modify_Damage_Here(int damage, int armor)
{
    FightWorld world;
    world.Blast->Verses[armor] = FixedClass::From_Raw(200);
    return Modify_Damage(damage, 1, armor, 0);
}

}  // namespace

TEST(Fight, AVehicleFindsFiresAndKills)
{
    FightResult fight = Run_Fight(1, GAME_NORMAL);
    ASSERT_FALSE(fight.Hits.empty());
    // Every hit but the last is the warhead's share of the scaled strength
    // at the point of impact.
    int expected = Modify_Damage_Here((300 * 40 + 128) >> 8, fight.Armor);
    for (size_t n = 0; n + 1 < fight.Hits.size(); ++n) EXPECT_EQ(fight.Hits[n], expected);
    EXPECT_LE(fight.Hits.back(), expected);
    EXPECT_EQ(int(fight.Hits.size()), fight.ShotsFired);
    // The rearm delay between shots, the ammunition used.
    EXPECT_EQ(fight.Frames.back().Ammo, 9 - fight.ShotsFired);
    EXPECT_EQ(fight.Kills, 1);
    EXPECT_EQ(fight.Losses, 1);
    EXPECT_EQ(fight.Points, 40);
    EXPECT_EQ(fight.EnemyPoints, -40);
    EXPECT_EQ(fight.Frames.back().Bullets, 0);
}

TEST(Fight, EveryMachineSeesTheSameFight)
{
    FightResult first = Run_Fight(1, GAME_IPX);
    FightResult second = Run_Fight(2, GAME_IPX);
    ASSERT_EQ(first.Frames.size(), second.Frames.size());
    for (size_t frame = 0; frame < first.Frames.size(); ++frame) {
        EXPECT_EQ(first.Frames[frame], second.Frames[frame]) << "frame " << frame;
    }
    EXPECT_EQ(first.Hits, second.Hits);
    EXPECT_EQ(first.Kills, second.Kills);
    EXPECT_EQ(first.Points, second.Points);
}
