// What a hit does to a combat object: the armour biases, invulnerability,
// provocation, explosive deaths; the kill bookkeeping of both houses;
// capture; passengers lost with their carrier; the crew left behind.
#include <gtest/gtest.h>

#include "model/combat.h"
#include "model/fightfixture.h"
#include "houses/counter.h"
#include "houses/special.h"
#include "units/infantry.h"

namespace {

// Lets the player's Killer hit or be credited with the enemy's Victim, then reads the result from
// the objects and from both houses' counters. SetUp gives the victim's type 25 points and a rifle
// and places the two units two cells apart on one row. Type is the shared type record, so a change
// to it acts on units already placed. A fatal Take_Damage and a direct call of Record_Kill move
// the same kind of counters, which lets some tests score a kill without a fight. Once a hit has
// destroyed Victim, the tests no longer touch it.
class Deaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        Type = UnitTypeClass::Type_By_Index(3);
        Type->Points = 25;
        Type->Primary = World.Rifle;
        Victim = World.Place_Unit(3, 2, 30, 30);
        Killer = World.Place_Unit(2, 1, 32, 30);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // both pointers without checking them.
        ASSERT_NE(Victim, nullptr);
        ASSERT_NE(Killer, nullptr);
    }
    FightWorld World;
    UnitTypeClass* Type = nullptr;
    UnitClass* Victim = nullptr;
    UnitClass* Killer = nullptr;
};

}  // namespace

TEST_F(Deaths, ArmourBiasesScaleHarmButNotHealing)
{
    Victim->ArmorBias = FixedClass::From_Raw(128);  // half
    World.Enemy->ArmorBias = FixedClass::From_Raw(384);
    int damage = 40;
    Victim->Take_Damage(damage, 0, 0, Killer, false);
    // The object's bias comes first and the house's second, each rounded on its own: (5120 + 128)
    // >> 8 = 20, then (7680 + 128) >> 8 = 30. The armour is applied to that result.
    int scaled = (384 * ((40 * 128 + 128) >> 8) + 128) >> 8;  // 40 -> 20 -> 30
    EXPECT_EQ(100 - Victim->Strength, Modify_Damage(scaled, 0, Type->Armor, 0));
    // Forced damage skips the biases (and the armour).
    int strength = Victim->Strength;
    damage = 10;
    Victim->Take_Damage(damage, 0, 0, nullptr, true);
    // With the biases the 10 would have become 5 and then 8.
    EXPECT_EQ(strength - Victim->Strength, 10);
    // Healing comes as it is.
    damage = -10;
    Victim->Take_Damage(damage, 0, 0, nullptr, false);
    EXPECT_EQ(damage, -10);
}

TEST_F(Deaths, InvulnerableTakesNothingAndIsNotProvoked)
{
    Victim->InvulnerabilityTimer = 50;
    Victim->CloakState = CLOAKED;
    int damage = 60;
    EXPECT_EQ(Victim->Take_Damage(damage, 0, 0, Killer, false), DAMAGE_NONE);
    EXPECT_EQ(Victim->Strength, 100);
    EXPECT_FALSE(Victim->IsProvoked);
    // A hit that does nothing must not give a cloaked unit away either.
    EXPECT_EQ(Victim->CloakState, CLOAKED);

    Victim->InvulnerabilityTimer = 0;
    Victim->CloakState = UNCLOAKED;
    damage = 10;
    EXPECT_NE(Victim->Take_Damage(damage, 0, 0, Killer, false), DAMAGE_NONE);
    // The same attacker now provokes the unit, so it was the invulnerability that held this back
    // before.
    EXPECT_TRUE(Victim->IsProvoked);
    // An ally's hit provokes nothing.
    UnitClass* other = World.Place_Unit(3, 2, 31, 31);
    damage = 10;
    // The source is Victim, of the same house. The damage is the 10 that provoked Victim above, so
    // the source decides and not the amount.
    other->Take_Damage(damage, 0, 0, Victim, false);
    EXPECT_FALSE(other->IsProvoked);
}

TEST_F(Deaths, AnExplosiveDeathHurtsTheNeighbours)
{
    Type->IsExplosive = 1;
    Type->Primary = World.Gun;  // high explosive
    // Raw 128 is 0.5.
    Rules.ExpSpread = FixedClass::From_Raw(128);
    // One cell from the victim, inside the blast; the second recorder is six cells away, outside
    // it.
    HitRecorderClass* beside = World.Place_Recorder(FightWorld::Centre(31, 30));
    HitRecorderClass* far = World.Place_Recorder(FightWorld::Centre(36, 30));
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(far, nullptr);
    int damage = 500;
    EXPECT_EQ(Victim->Take_Damage(damage, 0, 1, Killer, false), DAMAGE_DESTROYED);
    // Radius (0.5 x 100 + 128) >> 8 leptons: one cell, the full strength
    // everywhere, with the primary weapon's warhead.
    ASSERT_FALSE(beside->Hits.empty());
    // Hits at other distances may be recorded too, and their damage is left unchecked. The flag
    // makes sure that one hit came at distance 0; without it the check of the full 100 might never
    // run.
    bool own = false;
    for (const RecordedHit& hit : beside->Hits) {
        EXPECT_EQ(hit.Warhead, 1);
        if (hit.Distance == 0) {
            own = true;
            EXPECT_EQ(hit.Damage, 100);
        }
    }
    EXPECT_TRUE(own);
    EXPECT_TRUE(far->Hits.empty());
    // The source is spared, though the blast's edge reaches it.
    EXPECT_EQ(Killer->Strength, 100);
}

TEST_F(Deaths, AKillScoresForBothHouses)
{
    int damage = 500;
    EXPECT_EQ(Victim->Take_Damage(damage, 0, 0, Killer, false), DAMAGE_DESTROYED);
    // The killer's count is kept by the house of the victim, here 2.
    EXPECT_EQ(World.Player->UnitsDestroyed[2], 1);
    EXPECT_EQ(World.Player->UnitsDestroyedTotal, 1);
    EXPECT_EQ(World.Player->PointTotal, 25);
    EXPECT_EQ(World.Enemy->UnitsLost, 1);
    // The owner loses as many points as the killer's house gains, the 25 set on the type.
    EXPECT_EQ(World.Enemy->PointTotal, -25);
    EXPECT_EQ(World.Enemy->LastDamagedBy, 1);
    EXPECT_EQ(World.Player->UnitsLost, 0);
}

TEST_F(Deaths, MinesAndBarrelsAreNoBuildingLosses)
{
    struct Case {
        int type;
        bool counts;
    } cases[] = {{43, false}, {44, false}, {82, false}, {83, false}, {0, true}};
    for (const Case& c : cases) {
        BuildingClass* building = new BuildingClass(c.type, 2);
        ASSERT_NE(building, nullptr);
        // Set by hand because no hit is dealt here; the loss count depends on it, as the second
        // half of the loop shows.
        building->LastAttackerHouse = 1;
        // The counters run on from case to case, so each case compares with the values just before
        // its own kill.
        int lost = World.Enemy->BuildingsLost;
        int kills = World.Player->BuildingsDestroyed[2];
        building->Record_Kill(Killer);
        EXPECT_EQ(World.Enemy->BuildingsLost - lost, c.counts ? 1 : 0) << c.type;
        EXPECT_EQ(World.Player->BuildingsDestroyed[2] - kills, c.counts ? 1 : 0) << c.type;
        // A building nobody attacked is no loss, but a kill.
        building->LastAttackerHouse = -1;
        lost = World.Enemy->BuildingsLost;
        building->Record_Kill(Killer);
        // This holds for type 0 as well, which did count as a loss while an attacker was known.
        EXPECT_EQ(World.Enemy->BuildingsLost, lost);
        delete building;
    }
}

TEST_F(Deaths, CaptureMovesTheObjectAndIsRefusedByItsOwnHouse)
{
    Killer->Assign_Target(As_Target(Victim));
    // The refusal must come before any bookkeeping: no loss is counted, and the killer keeps its
    // target.
    EXPECT_FALSE(Victim->Captured(World.Enemy));
    EXPECT_EQ(World.Enemy->UnitsLost, 0);
    EXPECT_EQ(Killer->Target, As_Target(Victim));

    EXPECT_TRUE(Victim->Captured(World.Player));
    EXPECT_EQ(Victim->House, World.Player);
    EXPECT_TRUE(Victim->IsOwnedByPlayer);
    EXPECT_EQ(World.Enemy->UnitsLost, 1);
    EXPECT_EQ(World.Enemy->PointTotal, -25);
    EXPECT_EQ(World.Player->PointTotal, 0);  // a capture scores no points
    // The count is kept under house 2, the former owner, although the unit belongs to the player
    // by now. A capture thus counts as a kill while the unit lives on.
    EXPECT_EQ(World.Player->UnitsDestroyed[2], 1);
    EXPECT_EQ(World.Enemy->LastDamagedBy, 1);
    EXPECT_EQ(Killer->Target, TARGET_NONE);  // others forget it
}

TEST_F(Deaths, PassengersDieWithTheirCarrier)
{
    InfantryClass* first = new InfantryClass(0, 2);
    InfantryClass* second = new InfantryClass(1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Passengers are linked through Next, and the cargo is handed the head of the chain; the count
    // of 2 shows that it follows the link.
    first->Next = second;
    Victim->Cargo.Attach_Chain(first);
    ASSERT_EQ(Victim->Cargo.How_Many(), 2);
    Victim->Destroy_Passengers(Killer);
    EXPECT_EQ(Victim->Cargo.How_Many(), 0);
    // The soldiers are removed from the game and not just unloaded, so first and second must not
    // be used from here on.
    EXPECT_EQ(Infantry.Count(), 0);
    // Two and not three: the passengers count, while the carrier itself is still alive.
    EXPECT_EQ(World.Enemy->UnitsLost, 2);
    EXPECT_EQ(World.Player->UnitsDestroyed[2], 2);
}

TEST_F(Deaths, TheCrewLeftBehind)
{
    Type->IsCrewed = 1;
    EXPECT_EQ(Victim->Crew_Count(), 1);
    // Armed: always a rifle soldier, drawing nothing.
    uint32_t seed = CurrentScenario.SyncRandom.Seed;
    for (int n = 0; n < 20; ++n) EXPECT_EQ(Victim->TechnoClass::Crew_Type(), 0);
    // An unchanged seed proves that no number was drawn. A needless draw would shift the later
    // results of this shared generator.
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
    // Unarmed: mostly rifle soldiers, else type 17 or 11.
    Type->Primary = nullptr;
    int riflemen = 0;
    for (int n = 0; n < 400; ++n) {
        int crew = Victim->TechnoClass::Crew_Type();
        EXPECT_TRUE(crew == 0 || crew == 11 || crew == 17) << crew;
        riflemen += crew == 0;
    }
    // The bounds allow from just over 75 to just under 95 percent of the 400 draws, wide enough
    // not to depend on one exact sequence.
    EXPECT_GT(riflemen, 300);
    EXPECT_LT(riflemen, 380);
    // A house that acts as the neutral one leaves civilians.
    World.Enemy->ActLike = HOUSE_NEUTRAL;
    for (int n = 0; n < 50; ++n) {
        int crew = Victim->TechnoClass::Crew_Type();
        // Type 0 is below the range, so the rifle soldier no longer appears.
        EXPECT_GE(crew, 11);
        EXPECT_LE(crew, 19);
    }
    Type->IsCrewed = 0;
    // The type is still unarmed and the house still neutral, so being uncrewed overrides both: -1
    // means that nobody gets out.
    EXPECT_EQ(Victim->TechnoClass::Crew_Type(), -1);
    EXPECT_EQ(Victim->Crew_Count(), 0);
}

TEST_F(Deaths, TheTeleportPickDyingEndsThePick)
{
    World.Enemy->ChronoObject = As_Target(Victim);
    // The targeting mode on the map belongs to the player at this machine, so the victim's house
    // has to be that player for the mode to be ended. It is put back at the end.
    PlayerPtr = World.Enemy;
    Map.SpecialTargetMode = SPC_CHRONO2;
    // Both fade flags start as the opposite of what is expected, so each must really be changed.
    CurrentScenario.IsFadingOut = 0;
    CurrentScenario.IsFadingIn = 1;
    int damage = 500;
    EXPECT_EQ(Victim->Take_Damage(damage, 0, 0, Killer, false), DAMAGE_DESTROYED);
    EXPECT_EQ(World.Enemy->ChronoObject, TARGET_NONE);
    EXPECT_TRUE(CurrentScenario.IsFadingOut);
    EXPECT_FALSE(CurrentScenario.IsFadingIn);
    EXPECT_EQ(CurrentScenario.FadeTimer.Value(), 90u);
    EXPECT_EQ(Map.SpecialTargetMode, SPC_NONE);
    // The scenario is global and not part of the fixture, so the fade is ended by hand.
    CurrentScenario.IsFadingOut = 0;
    CurrentScenario.FadeTimer = 0;
    PlayerPtr = World.Player;
}

TEST_F(Deaths, AnInternetGameCountsEachKillByType)
{
    Session.Type = GAME_INTERNET;
    for (int which : {STAT_UNITS_KILLED, STAT_INFANTRY_KILLED, STAT_BUILDINGS_KILLED}) {
        // The counters are made by hand for the three kinds that the test reads.
        World.Player->Statistics[which] = Make_House_Statistic(World.Player->ID, which);
        ASSERT_NE(World.Player->Statistics[which], nullptr);
    }
    int damage = 500;
    Victim->Take_Damage(damage, 0, 0, Killer, false);
    // Each statistic is indexed by the type of the victim, here vehicle type 3.
    EXPECT_EQ(World.Player->Statistics[STAT_UNITS_KILLED]->Value(3), 1);
    InfantryClass* soldier = new InfantryClass(2, 2);
    soldier->Record_Kill(Killer);
    EXPECT_EQ(World.Player->Statistics[STAT_INFANTRY_KILLED]->Value(2), 1);
    BuildingClass* building = new BuildingClass(5, 2);
    building->Record_Kill(Killer);
    EXPECT_EQ(World.Player->Statistics[STAT_BUILDINGS_KILLED]->Value(5), 1);
    // Without a killer nothing is counted; nor outside internet games.
    building->Record_Kill(nullptr);
    Session.Type = GAME_IPX;
    // There is a killer again, so the session type alone keeps the count at 1.
    building->Record_Kill(Killer);
    EXPECT_EQ(World.Player->Statistics[STAT_BUILDINGS_KILLED]->Value(5), 1);
    EXPECT_EQ(World.Player->Statistics[STAT_UNITS_KILLED]->Value(3), 1);
    Session.Type = GAME_NORMAL;
    delete building;
    delete soldier;
}

TEST_F(Deaths, AKillRedrawsThePlayerListOnTheRadarOnly)
{
    for (bool names : {false, true}) {
        SCOPED_TRACE(names ? "player list shown" : "map shown");
        Map.ShowingNames = names;
        // Cleared in each round, so a set flag can come only from the kill that follows.
        Map.RadarRedraw = 0;
        InfantryClass* soldier = new InfantryClass(2, 2);
        soldier->Record_Kill(Killer);
        // The redraw is asked for exactly when the list is shown, and the kill must not switch
        // between list and map.
        EXPECT_EQ(bool(Map.RadarRedraw), names);
        EXPECT_EQ(bool(Map.ShowingNames), names);
        delete soldier;
    }
    Map.ShowingNames = 0;
    Map.RadarRedraw = 0;
}
