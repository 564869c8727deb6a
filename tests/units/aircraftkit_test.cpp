// The data kit's first mission with its aircraft and ships: started as the
// game starts it, in-process on the headless display and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "display/sidebar.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/reinf.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// What every machine must hold alike of the things that move: each
// aircraft's, ship's and vehicle's type, owner, place, height, facings,
// strength, mission and ammunition, and each house's money.
uint32_t Moving_State()
{
    uint32_t sum = StateCRC;
    for (int i = 0; i < Aircraft.Count(); ++i) {
        const AircraftClass* a = Aircraft.Active_Ptr(i);
        for (uint32_t value : {uint32_t(a->Class->ID), uint32_t(a->Owner()), uint32_t(a->Coord), uint32_t(a->Height),
                               uint32_t(a->PrimaryFacing.Current_Facing()), uint32_t(a->BodyFacing.Current_Facing()),
                               uint32_t(a->Strength), uint32_t(a->Mission), uint32_t(a->Ammo), uint32_t(a->IsInLimbo)}) {
            Add_CRC(sum, value);
        }
    }
    testsupport::Add_Objects(sum, Vessels, [](const VesselClass& v) {
        return std::vector<uint32_t>{uint32_t(v.TurretFacing.Current_Facing())};
    });
    testsupport::Add_Objects(sum, Units);
    for (int i = 0; i < Houses.Count(); ++i) Add_CRC(sum, uint32_t(Houses.Active_Ptr(i)->Credits));
    return sum;
}

// The mission read as a network game reads it, the local player the given
// house; the helipad's helicopter sent at the enemy's scout, a plane of each
// side flown in at the other's ground; then frames of the logic, each
// summed.
std::vector<uint32_t> Fly_As(QVINIClass& ini, HousesType local, int frames, int* least_ammo = nullptr)
{
    testsupport::Read_As_Network_Game(ini, local, {.Infantry = true, .Vessels = true});

    HouseClass* greece = HouseClass::Find_By_Type(HOUSE_GREECE);
    HouseClass* ussr = HouseClass::Find_By_Type(HOUSE_USSR);
    UnitClass* scout = nullptr;
    UnitClass* tank = nullptr;
    for (int i = 0; i < Units.Count(); ++i) {
        UnitClass* u = Units.Active_Ptr(i);
        if (Cell_Of_Coord(u->Coord) == CELL(datakit::KIT_ENEMY_CELLS[0])) scout = u;
        if (Cell_Of_Coord(u->Coord) == CELL(datakit::KIT_PLAYER_CELLS[0])) tank = u;
    }
    EXPECT_TRUE(scout != nullptr && tank != nullptr && Aircraft.Count() == 1);
    if (scout == nullptr || tank == nullptr || Aircraft.Count() != 1) return {};
    AircraftClass* helicopter = Aircraft.Active_Ptr(0);
    helicopter->Assign_Target(As_Target(scout));
    helicopter->Assign_Mission(MISSION_ATTACK);
    EXPECT_EQ(Deliver_Aircraft(greece, AIRCRAFT_YAK, 1, MISSION_ATTACK, As_Target(scout), TARGET_NONE, -1), 1);
    EXPECT_EQ(Deliver_Aircraft(ussr, AIRCRAFT_MIG, 1, MISSION_ATTACK, As_Target(tank), TARGET_NONE, -1), 1);

    return testsupport::Sum_Frames(frames, [&] {
        if (least_ammo != nullptr && helicopter->IsActive) *least_ammo = std::min(*least_ammo, int(helicopter->Ammo));
        return Moving_State();
    });
}

using KitAir = testsupport::KitGameTest;

// The player's plane flies in at the start and lands on the airfield; the
// helipad and the shipyard offer their helicopter and ships.
TEST_F(KitAir, ThePlaneLandsOnItsAirfieldAndTheSidebarOffersHelicoptersAndShips)
{
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        ASSERT_TRUE(Begin_First_Mission(soviet));
        std::vector<std::string> offered;
        const StripClass& strip = Map.Column[1];
        for (int i = 0; i < strip.BuildableCount; ++i) {
            const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[i]);
            if (type != nullptr) offered.emplace_back(type->IniName);
        }
        for (const char* name : {soviet ? "HIND" : "HELI", soviet ? "SS" : "PT"}) {
            EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
        }

        BuildingClass* field = nullptr;
        for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
            if (std::strcmp(s.Type, "AFLD") == 0) field = Map[CELL(s.Cell)].Building_Here();
        }
        ASSERT_NE(field, nullptr);
        AircraftClass* plane = nullptr;
        for (int frame = 0; frame < 900; ++frame) {
            ASSERT_FALSE(Main_Loop());
            for (int i = 0; i < Aircraft.Count(); ++i) {
                AircraftClass* a = Aircraft.Active_Ptr(i);
                if (a->Class->IsPlane && a->House == PlayerPtr && !a->IsInLimbo) plane = a;
            }
            if (plane != nullptr && plane->Height == 0) break;
        }
        ASSERT_NE(plane, nullptr) << "no plane came";
        EXPECT_STREQ(plane->Class->IniName, "YAK");
        EXPECT_EQ(plane->Height, 0);
        EXPECT_FALSE(plane->IsOnLoan);
        // A plane glides in and rolls to a stop on the field, short of its
        // docking point.
        EXPECT_LT(Distance_Between(plane->Center_Coord(), field->Docking_Coord()), 384);
        EXPECT_EQ(plane->Contact_With_Whom(), field);
        Clear_Scenario();
    }
}

TEST_F(KitAir, AsANetworkGameItsAircraftFlyAndFightAlikeWhicheverHouseIsTheLocalPlayer)
{
    Session.Type = GAME_IPX;
    QVINIClass ini;
    ASSERT_EQ(testsupport::Load_First_Mission(ini), QVINIClass::LOAD_OK);

    int least_ammo = 99;
    std::vector<uint32_t> greece = Fly_As(ini, HOUSE_GREECE, 900, &least_ammo);
    ASSERT_EQ(greece.size(), 900u);
    // They fought: the helicopter fired what it carried, and the scout and
    // the player's tank were hit.
    EXPECT_EQ(least_ammo, 0);
    int hurt = 0;
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* u = Units.Active_Ptr(i);
        hurt += u->Strength < u->Class->MaxStrength ? 1 : 0;
    }
    EXPECT_GE(hurt, 2);
    for (HousesType local : {HOUSE_USSR, HOUSE_NEUTRAL}) {
        ASSERT_TRUE(testsupport::Same_Sums(greece, Fly_As(ini, local, 900))) << "house " << int(local);
    }
}

}  // namespace

// The player's helipad holds its helicopter: one more bought flies in from
// the map's edge and sets down by the pad, instead of waiting in the
// sidebar for a pad that never frees.
TEST_F(KitAir, AHelicopterBoughtWhileThePadIsTakenFliesInFromTheMapsEdge)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    ASSERT_EQ(Aircraft.Count(), 1);
    AircraftClass* docked = Aircraft.Active_Ptr(0);
    BuildingClass* pad = nullptr;
    for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
        if (std::strcmp(s.Type, "HPAD") == 0) pad = Map[CELL(s.Cell)].Building_Here();
    }
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->Contact_With_Whom(), docked);

    ASSERT_TRUE(OutList.Add(EventClass(EventClass::PRODUCE, int8_t(RTTI_AIRCRAFTTYPE), int32_t(AIRCRAFT_HELI))));
    AircraftClass* bought = nullptr;
    int frame = 0;
    for (; frame < 900 && bought == nullptr; ++frame) {
        ASSERT_FALSE(Main_Loop());
        for (int i = 0; i < Aircraft.Count(); ++i) {
            AircraftClass* a = Aircraft.Active_Ptr(i);
            if (a != docked && a->House == PlayerPtr && !a->IsInLimbo && !a->Class->IsPlane) bought = a;
        }
    }
    ASSERT_NE(bought, nullptr) << "the helicopter never left the factory";
    EXPECT_EQ(PlayerPtr->Get_Factory(RTTI_AIRCRAFT), nullptr) << "the production is not done with";
    // It came in over the edge nearer to the pad, the map's west.
    EXPECT_EQ(Cell_Of_Coord(bought->Coord) & 127, Map.PlayfieldX - 1);
    EXPECT_EQ(bought->Mission, MISSION_MOVE);
    // The pad keeps its own helicopter.
    EXPECT_EQ(pad->Contact_With_Whom(), docked);
    // It sets down on the nearest clear ground by the pad.
    for (int f = 0; f < 900 && (bought->Height > 0 || bought->Mission == MISSION_MOVE); ++f) ASSERT_FALSE(Main_Loop());
    EXPECT_EQ(bought->Height, 0) << "it did not set down";
    EXPECT_LE(Distance_Between(bought->Center_Coord(), pad->Center_Coord()), 6 * 256) << "it set down far from the pad";
}
