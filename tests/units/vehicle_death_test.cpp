// A vehicle's end: a destroyed or deleted vehicle leaves the map, the
// display layers, the logic list and its team, and the logic pass goes on
// over the others; its crew may bail out, soldiers aboard get out, and
// anything else aboard dies with it.
#include <gtest/gtest.h>

#include "houses/team.h"
#include "model/fightfixture.h"

namespace {

// The tests end vehicles by one huge hit, by a plain delete or by gunfire inside the logic pass,
// and then look for traces in the pools, the layers, the logic list and the map. A dead vehicle's
// pointer may be compared but not followed, so this search looks at addresses alone, and slot or
// cell numbers are saved before the kill. World sets up the two houses, and the counts rely on
// each test starting with no vehicles or soldiers.
bool In_Layer(const LayerClass& layer, const ObjectClass* object)
{
    for (int i = 0; i < layer.Count(); ++i) {
        if (layer[i] == object) return true;
    }
    return false;
}

class VehicleDeath : public ::testing::Test {
protected:
    // A hit that takes the whole strength, through no armour.
    static ResultType Kill(UnitClass* unit, TechnoClass* source = nullptr)
    {
        // Far more than the strength of the vehicles here, so one hit is enough. The vehicle is
        // deleted inside the call, and callers must not use its pointer afterwards.
        int damage = 10000;
        return unit->Take_Damage(damage, 0, 0, source, true);
    }

    FightWorld World;
};

}  // namespace

TEST_F(VehicleDeath, ADestroyedVehicleLeavesEverythingThatNamedIt)
{
    // A crew member bailing out could stand in the vehicle's cell and spoil the check that it is
    // empty.
    UnitTypeClass::Type_By_Index(3)->IsCrewed = 0;
    UnitClass* doomed = World.Place_Unit(3, 2, 30, 30);
    UnitClass* other = World.Place_Unit(3, 2, 34, 30);
    ASSERT_TRUE(doomed && other);
    const CELL cell = FightWorld::Cell(30, 30);
    // Saved now, because the vehicle can no longer be asked for it after the kill.
    const int slot = doomed->ID;
    // Proves that the search finds a living vehicle, so that not finding it later means something.
    ASSERT_TRUE(In_Layer(Logic, doomed));

    EXPECT_EQ(Kill(doomed), DAMAGE_DESTROYED);
    EXPECT_FALSE(Units.Is_Allocated(slot));
    EXPECT_EQ(Units.Count(), 1);
    EXPECT_FALSE(In_Layer(Logic, doomed));
    for (int layer = 0; layer < LAYER_COUNT; ++layer) EXPECT_FALSE(In_Layer(DisplayLayers[layer], doomed));
    EXPECT_EQ(Map[cell].Cell_Occupier(), nullptr);
    // The pass goes on over what is left.
    for (int frame = 0; frame < 5; ++frame) {
        Logic.Process();
        ++Frame;
    }
    EXPECT_TRUE(other->IsActive);
}

TEST_F(VehicleDeath, AVehicleKilledInTheLogicPassIsNotVisitedAgain)
{
    // Two guards shooting each other's side: each kill happens inside the
    // pass, in the middle of the logic list.
    World.Gun->Damage = 100;
    for (int type : {2, 3}) {
        UnitTypeClass* gunner = UnitTypeClass::Type_By_Index(type);
        gunner->Primary = World.Gun;
        gunner->MaxAmmo = -1;
        // A very high turning rate, so hardly any time goes into aiming.
        gunner->ROT = 255;
        gunner->ThreatPoints = 10;
        gunner->IsCrewed = 0;
    }
    // Six pairs on rows 40 to 50, three columns apart and facing each other: 64 is east and 192 is
    // west.
    for (int n = 0; n < 6; ++n) {
        UnitClass* west = World.Place_Unit(2, 1, 40, 40 + 2 * n, 64);
        UnitClass* east = World.Place_Unit(3, 2, 43, 40 + 2 * n, 192);
        ASSERT_TRUE(west && east);
        west->IsDiscoveredByPlayer = east->IsDiscoveredByPlayer = 1;
        west->Assign_Mission(MISSION_GUARD);
        east->Assign_Mission(MISSION_GUARD);
    }
    int frame = 0;
    // Twelve vehicles start, and the loop ends once at least six are gone. More than one may die
    // in the same pass, hence the check for at most 6.
    for (; frame < 600 && Units.Count() > 6; ++frame) {
        Logic.Process();
        ++Frame;
    }
    EXPECT_LE(Units.Count(), 6);
    int vehicles = 0;
    for (int i = 0; i < Logic.Count(); ++i) {
        if (Logic[i]->What_Am_I() != RTTI_UNIT) continue;
        ++vehicles;
        // An entry left behind by a killed vehicle would show up here as inactive.
        EXPECT_TRUE(Logic[i]->IsActive);
    }
    // Equal counts mean that no living vehicle was dropped from the list and no dead one was kept.
    EXPECT_EQ(vehicles, Units.Count());
}

TEST_F(VehicleDeath, DeletingAVehicleTakesItOutOfItsTeamAndItsPassengersWithIt)
{
    TeamClass* team = New_Test_Team();
    ASSERT_NE(team, nullptr);
    UnitClass* carrier = World.Place_Unit(4, 1, 30, 30);
    ASSERT_NE(carrier, nullptr);
    carrier->Team = team;
    InfantryClass* soldier = new InfantryClass(0, 1);
    // The soldier was never placed on the map. From here on it exists only in the carrier's hold.
    carrier->Cargo.Attach_Chain(soldier);
    ASSERT_EQ(Infantry.Count(), 1);

    // Deleted without Limbo first, so the destructor itself has to take the vehicle off the map
    // and out of the lists.
    delete carrier;
    EXPECT_EQ(Units.Count(), 0);
    EXPECT_EQ(Infantry.Count(), 0);
    EXPECT_EQ(Logic.Count(), 0);
    EXPECT_EQ(Map[FightWorld::Cell(30, 30)].Cell_Occupier(), nullptr);
}

TEST_F(VehicleDeath, TheCrewBailsOutEveryOtherTimeOrSoAsARiflemanOrASurvivor)
{
    // The crew depends on the weapon: an armed type leaves soldier type 0, an unarmed one type 11
    // marked as a survivor.
    struct Case {
        bool Armed;
        int CrewType;
        bool Survivor;
    } cases[] = {{true, 0, false}, {false, 11, true}};
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(3);
    type->IsCrewed = 1;
    // The two maxima differ, so the allowed strength differs too: 5 to 25 for type 0 and 5 to 15
    // for type 11.
    InfantryTypeClass::Type_By_Index(0)->MaxStrength = 50;
    InfantryTypeClass::Type_By_Index(11)->MaxStrength = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Armed ? "armed" : "unarmed");
        type->Primary = c.Armed ? World.Gun : nullptr;
        int bailed = 0;
        for (int n = 0; n < 60; ++n) {
            UnitClass* tank = World.Place_Unit(3, 2, 30 + (n % 4) * 4, 30);
            ASSERT_NE(tank, nullptr);
            Kill(tank);
            ASSERT_EQ(Units.Count(), 0);
            // No one got out this time, which is a valid result.
            if (Infantry.Count() == 0) continue;
            ASSERT_EQ(Infantry.Count(), 1);
            ++bailed;
            InfantryClass* crew = Infantry.Active_Ptr(0);
            EXPECT_EQ(crew->Class->ID, c.CrewType);
            EXPECT_EQ(bool(crew->IsCrewSurvivor), c.Survivor);
            EXPECT_EQ(crew->Owner(), 2);
            EXPECT_FALSE(crew->IsInLimbo);
            EXPECT_GE(crew->Strength, 5);
            EXPECT_LE(crew->Strength, crew->Class->MaxStrength / 2);
            // A computer house's survivor hunts.
            EXPECT_TRUE(crew->Mission == MISSION_HUNT || crew->MissionQueue == MISSION_HUNT);
            // The soldier has to go before the next round, which expects at most one in the pool.
            crew->Limbo();
            delete crew;
        }
        // Chance decides each time. Half of 60 is 30, and the wide margin keeps an unlucky run
        // from failing the test.
        EXPECT_GT(bailed, 15);
        EXPECT_LT(bailed, 45);
    }
}

TEST_F(VehicleDeath, SoldiersAboardGetOutAndTheSelectionGoesToThem)
{
    UnitTypeClass* apc = UnitTypeClass::Type_By_Index(4);
    apc->Passengers = 5;
    apc->IsCrewed = 1;  // a transport leaves its passengers, never a crew
    UnitClass* carrier = World.Place_Unit(4, 1, 30, 30);
    ASSERT_NE(carrier, nullptr);
    carrier->IsDiscoveredByPlayer = 1;
    InfantryClass* first = new InfantryClass(0, 1);
    InfantryClass* second = new InfantryClass(1, 1);
    carrier->Cargo.Attach_Chain(first);
    carrier->Cargo.Attach_Chain(second);
    // Must succeed, since the test is about passing this selection on.
    ASSERT_TRUE(carrier->Select());

    Kill(carrier);
    EXPECT_EQ(Units.Count(), 0);
    ASSERT_EQ(Infantry.Count(), 2);
    // Both pointers are still valid because the passengers outlive the carrier.
    for (InfantryClass* soldier : {first, second}) {
        EXPECT_TRUE(soldier->IsActive);
        EXPECT_FALSE(soldier->IsInLimbo);
        EXPECT_TRUE(soldier->IsSelected);
    }
}

TEST_F(VehicleDeath, AVehicleAboardDiesWithItsCarrierAndCountsAsKilled)
{
    UnitTypeClass::Type_By_Index(4)->Passengers = 5;
    UnitClass* carrier = World.Place_Unit(4, 2, 30, 30);
    UnitClass* killer = World.Place_Unit(2, 1, 34, 30);
    ASSERT_TRUE(carrier && killer);
    // Made without being placed on the map, so its only tie to the game is the carrier's hold.
    UnitClass* cargo = new UnitClass(6, 2);
    carrier->Cargo.Attach_Chain(cargo);
    const int lost = World.Enemy->UnitsLost;

    Kill(carrier, killer);
    // Only the killer is left.
    EXPECT_EQ(Units.Count(), 1);
    // Two losses from one hit: the carrier and the vehicle in its hold.
    EXPECT_EQ(World.Enemy->UnitsLost, lost + 2);
}
