// The special weapons at work on a real map: granted and taken away by the
// buildings a house has, held while power is short, the satellite launched,
// each weapon fired at a cell (the falling nuke striking it, the teleport's
// refusals and random draws counted), and the computer's choice of what to
// fire at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "effects/bullet.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/fightfixture.h"
#include "model/logic.h"
#include "shell/speech.h"
#include "support/announcer.h"
#include "support/placed.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// Runs the special weapons on a real map through three calls: Special_Weapons_AI grants, removes
// and charges a house's weapons and lets a computer house fire them, Place_Special_Blast uses one
// weapon at a cell, and Special_Weapon_AI makes the computer's choice for one weapon. Grants
// depend on the house's BuildingTypesActive bits, which Place sets by hand. Where something has to
// fly or fall, a test raises Frame and calls Logic.Process in a loop with a limit. Much of the
// state is global, so the constructor sets known values and the destructor empties the object
// lists.
constexpr int ATEK = 0, IRON = 1, POWR = 17, WEAP = 2, PDOX = 3, AFLD = 16, SPEN = 28, MSLO = 29;
constexpr int TANK = 3;
// House numbers that the tests also use as ActLike values, to choose the side whose weapons a
// house may get.
constexpr int GREECE = 1, USSR = 2;

// FightWorld supplies the map and the two houses, Player and Enemy. It is a public base so that
// the lambdas in the case tables can reach both houses through a SpecialAI reference.
class SpecialAI : public ::testing::Test, public FightWorld {
public:
    SpecialAI()
    {
        // Building types are levelled first: the same strength, no power made or used, no value
        // and no threat. A test then sets just the figures it is about, such as the ValuePoints
        // that steer the computer's aim.
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->PowerOutput = t->PowerDrain = 0;
            t->ValuePoints = 0;
            t->ThreatPoints = 0;
        }
        // Enemy's IQ of 5 is above this threshold of 4, and both houses' tech level of 10 just
        // meets the two limits below, so a case has to lower a value to lose a weapon.
        Rules.IQSuperWeapons = 4;
        Rules.SpyPlaneTech = 10;
        Rules.ParaTech = 10;
        Player->Settings.TechLevel = 10;
        Enemy->Settings.TechLevel = 10;
        Enemy->IQ = 5;
        // This is the number of soldiers in a full plane; the paratrooper tests expect five.
        AircraftTypeClass::Type_By_Index(AIRCRAFT_BADGER)->Passengers = 5;
        CurrentScenario.IsNoSpyPlane = 0;
        // Waypoints are cleared because firing paratroopers writes one, number 100, which a later
        // test must not find set.
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
        Map.SpecialTargetMode = SPC_NONE;
        PendingQuake = 0;
        Vortex.Stop();
        Session.UnitCount = 10;
    }
    ~SpecialAI() override
    {
        Map.SpecialTargetMode = SPC_NONE;
        PendingQuake = 0;
        Vortex.Stop();
        CurrentScenario.IsFadingOut = 0;
        // Teams go before the team types they were made from, and before the units that are their
        // members.
        TeamClass::Clear_All();
        TeamTypeClass::Clear_All();
        ScenarioInitDepth = 0;
        BulletClass::Clear_All();
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
    }

    // Places a building and marks its type as active for the house. Special_Weapons_AI goes by
    // that mark, so a test that deletes the building and wants the weapon gone must clear the bit
    // as well.
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        BuildingClass* building = testsupport::Place_Building(type, house, Centre(x, y));
        // The type number is used as a bit position in a 32-bit mask, so it has to stay below 32;
        // the highest used here is MSLO, bit 29.
        house->BuildingTypesActive |= 1u << type;
        return building;
    }
    // Puts a rifleman on the map. A failed placement is reported by EXPECT, and the caller still
    // gets the object.
    InfantryClass* Place_Man(HouseClass* house, int x, int y)
    {
        InfantryClass* man = new InfantryClass(INFANTRY_E1, house->Type_Number());
        EXPECT_TRUE(man->Unlimbo(Centre(x, y)));
        return man;
    }
    // A weapon of the house present and ready (one-time or repeating).
    static void Arm(HouseClass* house, SpecialWeaponType weapon, bool one_time = false)
    {
        // Enable has to come first, since Make_Ready does nothing to a weapon that is not present.
        // Tests that arm the same weapon again with other terms put a fresh Of_Type there
        // beforehand.
        house->SpecialWeapons[weapon].Enable(one_time);
        house->SpecialWeapons[weapon].Make_Ready();
    }
    // The cell under the object's centre. For a building this need not be the cell a test passed
    // to Place, which is why tests ask for it.
    static int Cell_Of(const ObjectClass* object) { return Cell_Of_Coord(object->Center_Coord()); }

    testsupport::BusyAnnouncer Announcer;
};

TEST_F(SpecialAI, BuildingsGrantTheirWeaponsAndTakeThemAway)
{
    // One row: what Setup changes on the house, session or scenario, the one building the house
    // then owns, and whether that must grant the weapon.
    struct Case {
        const char* What;
        int Building;
        SpecialWeaponType Weapon;
        std::function<void(SpecialAI&)> Setup;
        bool Granted;
    };
    // The makers here return the Setup for a row, so that a row reads as its side or level. This
    // one leaves the session a campaign.
    auto side = [](int act_like) { return [act_like](SpecialAI& t) { t.Enemy->ActLike = uint8_t(act_like); }; };
    auto multiplayer = [](int act_like) {
        return [act_like](SpecialAI& t) {
            t.Enemy->ActLike = uint8_t(act_like);
            Session.Type = GAME_SKIRMISH;
        };
    };
    // The Chronosphere is checked against the building type's own TechLevel, so both numbers are
    // set: 10 against 10 grants it, 9 against 10 does not.
    auto chrono_level = [](int house_level) {
        return [house_level](SpecialAI& t) {
            BuildingTypeClass::Type_By_Index(PDOX)->TechLevel = 10;
            t.Enemy->Settings.TechLevel = house_level;
        };
    };
    auto tech = [](int level) { return [level](SpecialAI& t) { t.Enemy->Settings.TechLevel = level; }; };
    const Case cases[] = {
        {"a silo gives an allied side the nuke", MSLO, SPC_NUKE, side(GREECE), true},
        {"but not the Soviet side in a campaign", MSLO, SPC_NUKE, side(USSR), false},
        {"a multiplayer game gives the Soviet side the nuke", MSLO, SPC_NUKE, multiplayer(USSR), true},
        {"the Iron Curtain for the Soviet side", IRON, SPC_IRON_CURTAIN, side(USSR), true},
        {"not for an allied side in a campaign", IRON, SPC_IRON_CURTAIN, side(GREECE), false},
        {"a multiplayer game gives every side the Iron Curtain", IRON, SPC_IRON_CURTAIN, multiplayer(GREECE), true},
        {"a computer below the super weapons IQ gets none", MSLO, SPC_NUKE,
         [](SpecialAI& t) {
             t.Enemy->ActLike = GREECE;
             // One below the IQSuperWeapons of 4 set in the constructor.
             t.Enemy->IQ = 3;
         },
         false},
        {"a human house whatever its IQ", MSLO, SPC_NUKE,
         [](SpecialAI& t) {
             t.Enemy->ActLike = GREECE;
             t.Enemy->IQ = 0;
             // The human mark alone makes the difference: with an IQ of 0 a computer house would
             // be refused.
             t.Enemy->IsHuman = 1;
         },
         true},
        {"the Chronosphere at its tech level", PDOX, SPC_CHRONO, chrono_level(10), true},
        {"not below it", PDOX, SPC_CHRONO, chrono_level(9), false},
        {"a recon plane from an airfield, whatever the IQ", AFLD, SPC_SPY_PLANE,
         [](SpecialAI& t) { t.Enemy->IQ = 0; }, true},
        {"none where the scenario forbids it", AFLD, SPC_SPY_PLANE,
         [](SpecialAI&) { CurrentScenario.IsNoSpyPlane = 1; }, false},
        {"none below its tech level", AFLD, SPC_SPY_PLANE, tech(9), false},
        {"paratroopers from an airfield", AFLD, SPC_PARATROOPERS, tech(10), true},
        {"none below their tech level", AFLD, SPC_PARATROOPERS, tech(9), false},
        {"no building grants the parachute bombs", AFLD, SPC_PARABOMB, tech(10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Setup(*this);
        // Just the active bit is set and no building stands on the map; granting looks at the bit.
        // Assigning the mask, not adding to it, leaves out buildings of other rows.
        Enemy->BuildingTypesActive = 1u << c.Building;
        Enemy->Special_Weapons_AI();
        EXPECT_EQ(Enemy->SpecialWeapons[c.Weapon].Is_Present(), c.Granted);
        EXPECT_FALSE(Enemy->SpecialWeapons[c.Weapon].Is_One_Time());
        // The building gone, so is the weapon.
        Enemy->BuildingTypesActive = 0;
        Enemy->Special_Weapons_AI();
        EXPECT_FALSE(Enemy->SpecialWeapons[c.Weapon].Is_Present());

        // Weapons and settings go back to the constructor's values, so that the order of the rows
        // does not matter. A new Setup that touches further state of the house, session or
        // scenario needs its reset here.
        for (int type = 0; type < SPC_COUNT; ++type) {
            Enemy->SpecialWeapons[type] = SpecialWeaponClass::Of_Type(SpecialWeaponType(type));
        }
        Session.Type = GAME_NORMAL;
        Enemy->ActLike = USSR;
        Enemy->IQ = 5;
        Enemy->IsHuman = 0;
        Enemy->Settings.TechLevel = 10;
        CurrentScenario.IsNoSpyPlane = 0;
    }

    // A one-time weapon (a crate's, a trigger's) stays without any building.
    Enemy->SpecialWeapons[SPC_NUKE].Enable(true);
    // Granted by hand as a repeating weapon with no building behind it, so the next pass takes it
    // away, while the one-time nuke beside it stays.
    Enemy->SpecialWeapons[SPC_IRON_CURTAIN].Enable(false);
    Enemy->Special_Weapons_AI();
    EXPECT_TRUE(Enemy->SpecialWeapons[SPC_NUKE].Is_Present());
    EXPECT_FALSE(Enemy->SpecialWeapons[SPC_IRON_CURTAIN].Is_Present());
}

TEST_F(SpecialAI, TheSonarPulseLastsWhileItsSpyHasBeenInAnotherHousesPen)
{
    // The pen belongs to Player and the pulse to Enemy; the mask in the pen has one bit for each
    // house that spied on it.
    BuildingClass* pen = Place(SPEN, Player, 40, 40);
    Enemy->SpecialWeapons[SPC_SONAR].Enable(false);
    pen->SpiedByMask = 1u << Enemy->Type_Number();
    Enemy->Special_Weapons_AI();
    EXPECT_TRUE(Enemy->SpecialWeapons[SPC_SONAR].Is_Present());
    // Its own pen spied on by itself keeps nothing.
    pen->SpiedByMask = 0;
    // Enemy's own pen carries Enemy's bit. The foreign pen's mask has just been cleared, so this
    // is the sole mark left and it must not count.
    Place(SPEN, Enemy, 50, 50)->SpiedByMask = 1u << Enemy->Type_Number();
    Enemy->Special_Weapons_AI();
    EXPECT_FALSE(Enemy->SpecialWeapons[SPC_SONAR].Is_Present());
}

TEST_F(SpecialAI, AWeaponGrantedWhilePowerIsShortWaitsForPower)
{
    Place(MSLO, Player, 40, 40);
    // Half the power needed. This has to be set before the first pass, because the weapon is
    // granted and suspended in the same call.
    Player->PowerOutput = 50;
    Player->PowerDrain = 100;
    Player->Special_Weapons_AI();
    // A reference into the house's array, so the checks below see what later passes do to the
    // weapon.
    SpecialWeaponClass& nuke = Player->SpecialWeapons[SPC_NUKE];
    ASSERT_TRUE(nuke.Is_Present());
    EXPECT_TRUE(nuke.Is_Suspended());
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), VOX_NONE) << "no charging line while suspended";
    // The player's sidebar offers the icon.
    const StripClass& strip = Map.Column[SidebarClass::Which_Column(RTTI_SPECIAL)];
    bool offered = false;
    for (int i = 0; i < strip.BuildableCount; ++i) {
        offered |= strip.Buildables[i].BuildableType == RTTI_SPECIAL && strip.Buildables[i].BuildableID == SPC_NUKE;
    }
    EXPECT_TRUE(offered);

    // A whole recharge time goes by without power, and the stage is still 0.
    Frame += nuke.RechargeTime;
    Player->Special_Weapons_AI();
    EXPECT_FALSE(nuke.Is_Ready());
    EXPECT_EQ(nuke.Charge_Stage(), 0);

    // Output equal to drain, 100 against 100, is enough to let the charge run.
    Player->PowerOutput = 100;
    Player->Special_Weapons_AI();
    EXPECT_FALSE(nuke.Is_Suspended());
    Frame += nuke.RechargeTime / 2;
    Player->Special_Weapons_AI();
    EXPECT_EQ(nuke.Charge_Stage(), 27);
    // Short again: the charge stops where it was.
    Player->PowerOutput = 0;
    // The pass has to come before the jump in Frame: it is what notices the shortage and stops the
    // timer at half.
    Player->Special_Weapons_AI();
    Frame += nuke.RechargeTime;
    Player->Special_Weapons_AI();
    EXPECT_EQ(nuke.Charge_Stage(), 27);
    EXPECT_FALSE(nuke.Is_Ready());
    // Power back: the charge goes on from there.
    Player->PowerOutput = 100;
    Player->Special_Weapons_AI();
    // Half was still to go, so a full recharge time is more than enough to finish.
    Frame += nuke.RechargeTime;
    Player->Special_Weapons_AI();
    EXPECT_TRUE(nuke.Is_Ready());
    Player->PowerOutput = 0;
    Player->Special_Weapons_AI();
    EXPECT_TRUE(nuke.Is_Ready()) << "a ready weapon stays ready without power";
}

TEST_F(SpecialAI, TheSatelliteGoesUpFromTheTechCentreAndTurnsOnItsHousesRadarOnly)
{
    BuildingClass* centre = Place(ATEK, Enemy, 40, 40);
    Enemy->Special_Weapons_AI();
    SpecialWeaponClass& gps = Enemy->SpecialWeapons[SPC_GPS];
    ASSERT_TRUE(gps.Is_Present());
    // Skips the charge. The next pass then launches by itself, since no target has to be chosen.
    gps.Make_Ready();
    Enemy->Special_Weapons_AI();
    EXPECT_FALSE(gps.Is_Present());
    EXPECT_TRUE(centre->IsSatelliteLaunched);
    EXPECT_EQ(centre->MissionQueue, MISSION_MISSILE);
    // One satellite a tech centre: it is not offered again.
    Enemy->Special_Weapons_AI();
    // The centre is still active, so without its IsSatelliteLaunched mark this pass would grant
    // the weapon again.
    EXPECT_FALSE(gps.Is_Present());

    // The launch plays out over many frames. The loop ends when the radar comes on, or after 3000
    // frames, and then the check below fails.
    for (int frame = 0; frame < 3000 && !Enemy->IsGPSActive; ++frame) {
        ++Frame;
        Logic.Process();
    }
    EXPECT_TRUE(Enemy->IsGPSActive) << "the launcher's radar works on every machine";
    EXPECT_TRUE(Enemy->IsMapRevealed);
    EXPECT_FALSE(Player->IsGPSActive);
    EXPECT_FALSE(Map[Cell(100, 100)].IsRevealed) << "only the launcher's own screen is uncovered";
    // With the satellite up, a new tech centre offers none.
    Place(ATEK, Enemy, 60, 40);
    // The second centre has launched nothing itself; here it is the house's IsGPSActive that holds
    // the weapon back.
    Enemy->Special_Weapons_AI();
    EXPECT_FALSE(gps.Is_Present());
}

TEST_F(SpecialAI, TheNukeGoesFromTheSiloOrFallsFromTheSky)
{
    // A repeating nuke: the silo launches at the cell.
    BuildingClass* silo = Place(MSLO, Enemy, 40, 40);
    Arm(Enemy, SPC_NUKE);
    EXPECT_TRUE(Enemy->Place_Special_Blast(SPC_NUKE, Cell(70, 60)));
    // No missile is checked here: the silo is put on its launch mission and the cell is kept in
    // the house's NukeTarget for it.
    EXPECT_EQ(silo->Mission, MISSION_MISSILE);
    EXPECT_EQ(Enemy->NukeTarget, Cell(70, 60));
    EXPECT_TRUE(Enemy->SpecialWeapons[SPC_NUKE].Is_Present());
    EXPECT_FALSE(Enemy->SpecialWeapons[SPC_NUKE].Is_Ready());
    // A silo lost meanwhile: the charge is used up all the same.
    delete silo;
    // Deleted by hand, the silo leaves its bit set, so the bit is cleared here to match the map.
    Enemy->BuildingTypesActive = 0;
    Enemy->SpecialWeapons[SPC_NUKE].Make_Ready();
    Enemy->Place_Special_Blast(SPC_NUKE, Cell(71, 60));
    EXPECT_FALSE(Enemy->SpecialWeapons[SPC_NUKE].Is_Ready());
    // A repeating nuke without a silo brings nothing down either; falling from the sky belongs to
    // the one-time kind.
    EXPECT_EQ(Bullets.Count(), 0);

    // A one-time nuke comes down 15 rows north of its target, never above
    // row 1.
    struct Case {
        int X, Y, FromY;
    };
    // The start row is the target row less 15, held at 1 or more: 60 - 15 = 45, while 9 - 15 = -6
    // becomes 1. The column stays the same.
    for (const Case& c : {Case{70, 60, 45}, Case{30, 9, 1}}) {
        SCOPED_TRACE(c.Y);
        // A fresh weapon is needed because the repeating nuke from above is still present, and
        // this part is about a one-time one.
        Enemy->SpecialWeapons[SPC_NUKE] = SpecialWeaponClass::Of_Type(SPC_NUKE);
        Arm(Enemy, SPC_NUKE, true);
        Enemy->Place_Special_Blast(SPC_NUKE, Cell(c.X, c.Y));
        ASSERT_EQ(Bullets.Count(), 1);
        BulletClass* bomb = Bullets.Active_Ptr(0);
        EXPECT_EQ(bomb->Class->ID, BULLET_NUKE_DOWN);
        EXPECT_EQ(bomb->Target, Cell_As_Target(Cell(c.X, c.Y)));
        EXPECT_EQ(bomb->Warhead, 7);
        EXPECT_EQ(Cell_Of(bomb), Cell(c.X, c.FromY));
        EXPECT_FALSE(Enemy->SpecialWeapons[SPC_NUKE].Is_Present()) << "a one-time weapon is gone once used";
        // The bomb is taken away before it lands, so the next round again finds exactly one.
        BulletClass::Clear_All();
    }
}

TEST_F(SpecialAI, PlanesComeForTheWeaponsThatFly)
{
    // One row: the weapon, the conditions it is fired under, and the planes that must appear with
    // their type, whether they get a destination and how many they carry.
    struct Case {
        const char* What;
        SpecialWeaponType Weapon;
        std::function<void()> Setup;
        int Planes;
        int Type;
        bool Destination;
        int Passengers;
    };
    // In a campaign the number of bombers follows the tech level of the house: 2 gives one plane,
    // 7 gives two, and 13 stops at three.
    auto level = [this](int tech) { return [this, tech] { Player->Settings.TechLevel = tech; }; };
    // In a skirmish the session's unit count decides instead: 14 gives two planes, and 0 still
    // gives one. The constructor's tech level of 10 stays as it is.
    auto units = [](int count) {
        return [count] {
            Session.Type = GAME_SKIRMISH;
            Session.UnitCount = count;
        };
    };
    const Case cases[] = {
        {"parachute bombs at tech level 2", SPC_PARABOMB, level(2), 1, AIRCRAFT_BADGER, false, 0},
        {"at tech level 7", SPC_PARABOMB, level(7), 2, AIRCRAFT_BADGER, false, 0},
        {"at tech level 13 no more than three", SPC_PARABOMB, level(13), 3, AIRCRAFT_BADGER, false, 0},
        {"in a skirmish by its unit count", SPC_PARABOMB, units(14), 2, AIRCRAFT_BADGER, false, 0},
        {"and at least one", SPC_PARABOMB, units(0), 1, AIRCRAFT_BADGER, false, 0},
        {"the saboteur's plane", SPC_SABOTEUR, [] {}, 1, AIRCRAFT_BADGER, false, 0},
        {"the recon plane flies to its target", SPC_SPY_PLANE, [] {}, 1, AIRCRAFT_U2, true, 0},
        {"paratroopers, a plane full", SPC_PARATROOPERS, [] {}, 1, AIRCRAFT_BADGER, false, 5},
    };
    const CELL at = Cell(80, 70);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Setup();
        Arm(Player, c.Weapon, true);
        // Set as if the player were choosing a target, so that the check after the blast shows
        // this mode being ended.
        Map.SpecialTargetMode = int8_t(c.Weapon);
        EXPECT_TRUE(Player->Place_Special_Blast(c.Weapon, at));
        ASSERT_EQ(Aircraft.Count(), c.Planes);
        for (int i = 0; i < Aircraft.Count(); ++i) {
            AircraftClass* plane = Aircraft.Active_Ptr(i);
            EXPECT_EQ(plane->Class->ID, c.Type);
            EXPECT_FALSE(plane->IsInLimbo);
            EXPECT_EQ(plane->Cargo.How_Many(), c.Passengers);
            // A plane without passengers carries the target cell itself. The paratroopers' plane
            // is left out here, as it flies as part of a team and its orders come from there.
            if (c.Passengers == 0) {
                EXPECT_EQ(plane->Target, Cell_As_Target(at));
                // Just the recon plane is also sent to the cell as a destination; the bombers have
                // the cell as a target and nothing more.
                EXPECT_EQ(plane->Destination, c.Destination ? Cell_As_Target(at) : TARGET_NONE);
            }
        }
        EXPECT_FALSE(Player->SpecialWeapons[c.Weapon].Is_Present()) << "a one-time weapon is gone once used";
        EXPECT_EQ(Map.SpecialTargetMode, SPC_NONE);

        // Session and level go back for the next row, and planes, soldiers and teams are removed
        // so that Aircraft.Count again counts one row's planes. The team types stay, because the
        // checks after the loop need one.
        Session.Type = GAME_NORMAL;
        Player->Settings.TechLevel = 10;
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        TeamClass::Clear_All();
    }
    // The paratroopers' team type attacks the waypoint set to the cell.
    const TeamTypeClass* team = TeamTypeClass::By_Name("@PINF");
    // Firing the paratroopers made this type. It outlives the team, which was cleared at the end
    // of the last row.
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->House, Player->Type_Number());
    // Firing writes the chosen cell into waypoint 100 and the type refers to it by number, so a
    // later drop moves the aim by rewriting the waypoint.
    EXPECT_EQ(team->StartWaypoint, 100);
    EXPECT_EQ(CurrentScenario.Waypoints[100], at);
    ASSERT_EQ(team->StepCount, 1);
    EXPECT_EQ(team->Steps[0].Mission, TMISSION_ATTACK_WAYPOINT);
    EXPECT_EQ(team->Steps[0].Argument, 100);
    ASSERT_EQ(team->ClassCount, 2);
    EXPECT_EQ(team->Members[0].Class, InfantryTypeClass::Type_By_Index(INFANTRY_E1));
    // Five soldiers, the capacity set in the constructor, and as the second member one plane to
    // carry them.
    EXPECT_EQ(team->Members[0].Count, 5);
    EXPECT_EQ(team->Members[1].Count, 1);
}

TEST_F(SpecialAI, TheIronCurtainProtectsWhatStandsInTheCellButNoSoldier)
{
    UnitClass* tank = Place_Unit(TANK, Enemy->Type_Number(), 50, 50);
    BuildingClass* power = Place(POWR, Enemy, 60, 50);
    Place_Man(Enemy, 70, 50);
    // The rule is a time in minutes; Recharge_Frames turns it into the frame count that the timer
    // is compared with.
    const uint32_t frames = uint32_t(Recharge_Frames(Rules.IronCurtainDuration));
    struct Case {
        const char* What;
        CELL Cell;
        // Null where nothing must be protected; the loop then expects the charge to be kept.
        TechnoClass* Protected;
    };
    const Case cases[] = {
        {"a vehicle", Cell(50, 50), tank},
        {"a building", CELL(Cell_Of(power)), power},
        {"a soldier: nothing is used up", Cell(70, 50), nullptr},
        {"nothing there: nothing is used up", Cell(80, 50), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A new weapon each round, since the rows that protect something have used theirs up.
        Enemy->SpecialWeapons[SPC_IRON_CURTAIN] = SpecialWeaponClass::Of_Type(SPC_IRON_CURTAIN);
        Arm(Enemy, SPC_IRON_CURTAIN);
        Enemy->Place_Special_Blast(SPC_IRON_CURTAIN, c.Cell);
        // The charge is spent exactly when something was protected: a vehicle leaves the weapon
        // not ready, an empty cell leaves it ready.
        EXPECT_EQ(Enemy->SpecialWeapons[SPC_IRON_CURTAIN].Is_Ready(), c.Protected == nullptr);
        if (c.Protected != nullptr) { EXPECT_EQ(c.Protected->InvulnerabilityTimer.Value(), frames); }
    }
}

TEST_F(SpecialAI, TheChronosphereSendsWhatItPickedAndMayShakeTheWorld)
{
    // A quake already pending and a vortex already about each save one draw, so the four
    // combinations cover the different numbers of draws.
    struct Case {
        const char* What;
        bool QuakePending;
        bool VortexActive;
    };
    // The draws are replayed on a copy of the generator: one 0..99 for the
    // quake unless one is pending, one for the vortex unless it is about,
    // and the vortex's own two when it appears.
    const Case cases[] = {
        {"quake and vortex both drawn for", false, false},
        {"a quake pending: only the vortex", true, false},
        {"a vortex about: only the quake", false, true},
        {"both: nothing drawn", true, true},
    };
    int quakes = 0, vortices = 0;
    // Forty seeds by four rows make 160 jumps. A quake can be drawn in 80 of them, and so can a
    // vortex.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            PendingQuake = c.QuakePending;
            Vortex.Stop();
            // Done well before the seed is set below, so what the vortex draws on appearing here
            // does not disturb the comparison.
            if (c.VortexActive) Vortex.Appear(Centre(10, 10));
            UnitClass* tank = Place_Unit(TANK, Player->Type_Number(), 50, 50);
            ASSERT_NE(tank, nullptr);
            // An unusual strength, so that the unit found at the destination can be shown to carry
            // on the state of the one that was picked.
            tank->Strength = 77;
            Player->SpecialWeapons[SPC_CHRONO] = SpecialWeaponClass::Of_Type(SPC_CHRONO);
            Arm(Player, SPC_CHRONO);

            // The first of two calls picks the vehicle. It stores the pick in the house and moves
            // the cursor to the destination mode.
            Player->Place_Special_Blast(SPC_CHRONO, Cell(50, 50));
            EXPECT_EQ(Player->ChronoObject, As_Target(tank));
            EXPECT_EQ(Map.SpecialTargetMode, SPC_CHRONO2);
            EXPECT_TRUE(Player->SpecialWeapons[SPC_CHRONO].Is_Ready()) << "picking uses nothing up";

            // Seeded right before the second call and copied into replay, so the two generators
            // start level and just the jump's own draws count.
            CurrentScenario.SyncRandom.Seed = seed;
            RandomClass replay(seed);
            // The order matters: the quake is drawn first, then the vortex. The test on the left
            // of && skips the draw itself, not just its result. Values 0 to 19 out of 0 to 99
            // count as a hit, one in five.
            bool quake = !c.QuakePending && replay.Range(0, 99) < 20;
            bool vortex = !c.VortexActive && replay.Range(0, 99) < 20;
            if (vortex) {
                // A vortex that appears takes two more numbers. Their values are not needed here,
                // but leaving them out would put replay two steps behind.
                replay.Range(-Vortex.MaxSpeed, Vortex.MaxSpeed);
                replay.Range(-Vortex.MaxSpeed, Vortex.MaxSpeed);
            }
            Player->Place_Special_Blast(SPC_CHRONO2, Cell(90, 80));

            // There is one unit before and one after: the vehicle arrives as a new unit and the
            // old one is gone, so tank must not be used from here on.
            ASSERT_EQ(Units.Count(), 1);
            UnitClass* copy = Units.Active_Ptr(0);
            EXPECT_EQ(copy->Center_Coord(), Centre(90, 80));
            EXPECT_EQ(copy->Strength, 77);
            EXPECT_TRUE(copy->IsTeleported);
            EXPECT_EQ(copy->TeleportOrigin, Centre(50, 50));
            EXPECT_EQ(copy->TeleportTimer.Value(), 2700u);
            EXPECT_TRUE(CurrentScenario.IsFadingOut);
            EXPECT_EQ(Player->ChronoObject, TARGET_NONE);
            EXPECT_EQ(Map.SpecialTargetMode, SPC_NONE);
            EXPECT_FALSE(Player->SpecialWeapons[SPC_CHRONO].Is_Ready());
            EXPECT_EQ(PendingQuake != 0, c.QuakePending || quake);
            EXPECT_EQ(Vortex.Is_Active(), c.VortexActive || vortex);
            // Equal seeds show that the game drew as many numbers as the replay, neither more nor
            // fewer. One extra draw would put machines in a network game out of step.
            EXPECT_EQ(CurrentScenario.SyncRandom.Seed, replay.Seed);
            quakes += quake;
            vortices += vortex;
            // Removed so that the next round can place its own tank and again count one unit.
            delete copy;
            CurrentScenario.IsFadingOut = 0;
        }
    }
    // Guards the test itself: without a hit in these seeds the branches for a quake and a vortex
    // would have gone unchecked.
    EXPECT_GT(quakes, 0);
    EXPECT_GT(vortices, 0);
}

TEST_F(SpecialAI, AChronosphereDestinationWithoutAPickOrARoomDoesNothing)
{
    UnitClass* tank = Place_Unit(TANK, Player->Type_Number(), 50, 50);
    InfantryClass* man = Place_Man(Player, 52, 50);
    BuildingClass* power = Place(POWR, Enemy, 60, 50);
    // One row: the state before the call, the house that sends it, the weapon number and the cell.
    // Sender is a plain function pointer, so the lambdas used for it must not capture anything.
    struct Case {
        const char* What;
        std::function<void(SpecialAI&)> Setup;
        HouseClass* (*Sender)(SpecialAI&);
        int Weapon;
        CELL Cell;
    };
    auto player = [](SpecialAI& t) { return t.Player; };
    auto enemy = [](SpecialAI& t) { return t.Enemy; };
    // Writes the pick straight into the house, without the first call, so a row tests the
    // destination step alone.
    auto pick = [tank](SpecialAI& t) { t.Player->ChronoObject = As_Target(tank); };
    // Makes units until new returns null, which is how a full pool shows. With no place left the
    // copy cannot be made, and the original must stay where it is.
    auto fill_units = [tank](SpecialAI& t) {
        t.Player->ChronoObject = As_Target(tank);
        while (new UnitClass(TANK, t.Player->Type_Number()) != nullptr) {
        }
    };
    const Case cases[] = {
        {"a destination with nothing picked", [](SpecialAI&) {}, player, SPC_CHRONO2, Cell(90, 80)},
        {"another house's destination for the player's pick", pick, enemy, SPC_CHRONO2, Cell(90, 80)},
        {"a pick of a Chronosphere not ready",
         [tank](SpecialAI& t) {
             t.Player->ChronoObject = As_Target(tank);
             t.Player->SpecialWeapons[SPC_CHRONO].Discharged();
         },
         player, SPC_CHRONO2, Cell(90, 80)},
        {"a destination the vehicle cannot enter", pick, player, SPC_CHRONO2, CELL(Cell_Of(power))},
        {"no room for the copy", fill_units, player, SPC_CHRONO2, Cell(90, 80)},
        {"a building is not picked", [](SpecialAI&) {}, player, SPC_CHRONO, CELL(Cell_Of(power))},
        {"an empty cell picks nothing", [](SpecialAI&) {}, player, SPC_CHRONO, Cell(90, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Both houses get a ready weapon and no pick. When Enemy sends the call, a refusal can
        // then not be put down to a missing charge.
        for (HouseClass* house : {Player, Enemy}) {
            house->SpecialWeapons[SPC_CHRONO] = SpecialWeaponClass::Of_Type(SPC_CHRONO);
            Arm(house, SPC_CHRONO);
            house->ChronoObject = TARGET_NONE;
        }
        c.Setup(*this);
        // Taken after Setup, so that what Setup changed does not count as an effect of the call.
        const TARGET picked = Player->ChronoObject;
        const bool ready = Player->SpecialWeapons[SPC_CHRONO].Is_Ready();
        const uint32_t seed = CurrentScenario.SyncRandom.Seed;
        const int units = Units.Count();
        c.Sender(*this)->Place_Special_Blast(c.Weapon, c.Cell);
        // The pick is kept as well as the charge, so the player can choose another cell after a
        // refusal.
        EXPECT_EQ(Player->ChronoObject, picked);
        EXPECT_EQ(Enemy->ChronoObject, TARGET_NONE);
        EXPECT_EQ(Player->SpecialWeapons[SPC_CHRONO].Is_Ready(), ready);
        EXPECT_TRUE(Enemy->SpecialWeapons[SPC_CHRONO].Is_Ready());
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed) << "nothing drawn";
        EXPECT_EQ(Units.Count(), units);
        EXPECT_EQ(tank->Center_Coord(), Centre(50, 50));
        EXPECT_FALSE(PendingQuake);
        // Goes from the end because deleting an entry shortens the list. The tank is spared, as
        // the rows' lambdas hold a pointer to it; the units that filled the pool are removed.
        for (int i = Units.Count() - 1; i >= 0; --i) {
            if (Units.Active_Ptr(i) != tank) delete Units.Active_Ptr(i);
        }
    }

    // A soldier does not survive the jump.
    Player->Place_Special_Blast(SPC_CHRONO, Cell(52, 50));
    // Unlike a building, a soldier can be picked; what happens to him shows at the second step.
    ASSERT_EQ(Player->ChronoObject, As_Target(man));
    Player->Place_Special_Blast(SPC_CHRONO2, Cell(90, 80));
    // Either sign of death will do: the object has been given back, or it is still there with no
    // strength left.
    EXPECT_TRUE(!man->IsActive || man->Strength == 0);
    // The jump took place, so the charge is spent although nobody arrived.
    EXPECT_FALSE(Player->SpecialWeapons[SPC_CHRONO].Is_Ready());
}

TEST_F(SpecialAI, TheComputerFiresAtTheMostValuableBuildingOfAnotherSide)
{
    auto worth = [](int type, int value) { BuildingTypeClass::Type_By_Index(type)->ValuePoints = value; };
    HouseClass* friend_house = new HouseClass(3);
    Enemy->Make_Ally(3);
    // The values rise from 10 to 99 so that the buildings that must be passed over, at 50, 90 and
    // 99, are worth more than the right answer at 30. Letting one of them in would change the
    // result.
    worth(POWR, 10);
    worth(WEAP, 30);
    worth(IRON, 50);
    worth(ATEK, 90);
    worth(PDOX, 99);
    Place(POWR, Player, 20, 20);
    // Two buildings share the top value of 30 among those allowed, and the first one found is
    // kept.
    BuildingClass* best = Place(WEAP, Player, 30, 20);
    Place(WEAP, Player, 40, 20);                       // as good, found later
    Place(IRON, friend_house, 50, 20);                 // an ally's
    Place(ATEK, Enemy, 60, 20);                        // its own
    Place(PDOX, Player, 70, 20)->Strength = 0;         // destroyed
    // Lets Enemy keep its paratroopers when its frame runs below; without an airfield they would
    // be taken away before they could be fired.
    Place(AFLD, Enemy, 80, 40);

    // A ready nuke without a silo shows the aim.
    Arm(Enemy, SPC_NUKE);
    Enemy->Special_Weapon_AI(SPC_NUKE);
    // The aim is stored before a silo is looked for, so it can be read here although nothing is
    // launched.
    EXPECT_EQ(Enemy->NukeTarget, Cell_Of(best));

    // The house's frame fires its ready paratroopers at the same place; a
    // human house fires nothing of itself.
    Player->BuildingTypesActive |= 1u << AFLD;
    // The weapon is made ready and its airfield marked, so when no plane comes it is because the
    // house is human.
    Player->SpecialWeapons[SPC_PARATROOPERS].Enable(false);
    Player->SpecialWeapons[SPC_PARATROOPERS].Make_Ready();
    Player->Special_Weapons_AI();
    EXPECT_EQ(Aircraft.Count(), 0);
    Enemy->SpecialWeapons[SPC_PARATROOPERS].Enable(false);
    Enemy->SpecialWeapons[SPC_PARATROOPERS].Make_Ready();
    Enemy->Special_Weapons_AI();
    EXPECT_EQ(Aircraft.Count(), 1);
    // The waypoint written for the drop shows where the computer aimed, the same building as for
    // the nuke.
    EXPECT_EQ(CurrentScenario.Waypoints[100], Cell_Of(best));
    EXPECT_FALSE(Enemy->SpecialWeapons[SPC_PARATROOPERS].Is_Ready());
}

// The one-time nuke has no firer: its blast's kills go to the house that
// dropped it.
TEST_F(SpecialAI, TheFallingNukeStrikesItsCellForItsHouse)
{
    BuildingClass* target = Place(POWR, Player, 70, 60);
    UnitClass* tank = Place_Unit(TANK, Player->Type_Number(), 75, 60);
    Place(POWR, Enemy, 20, 20);
    // Taken now, while the building still stands; after the blast its centre could no longer be
    // relied on.
    const CELL at = CELL(Cell_Of(target));
    Arm(Enemy, SPC_NUKE, true);
    Enemy->Place_Special_Blast(SPC_NUKE, at);
    // Ends when the missile is gone from the list, or after 600 frames, and then the count below
    // fails.
    for (int frame = 0; frame < 600 && Bullets.Count() > 0; ++frame) {
        ++Frame;
        Logic.Process();
    }
    EXPECT_EQ(Bullets.Count(), 0) << "the missile came down";
    // The building may have been destroyed or just damaged, and both count. The 400 is the full
    // strength the constructor gave every building type.
    EXPECT_TRUE(!target->IsActive || target->Strength < 400) << "and hit what stood there";

    // The next one comes down on the tank.
    Enemy->SpecialWeapons[SPC_NUKE] = SpecialWeaponClass::Of_Type(SPC_NUKE);
    Arm(Enemy, SPC_NUKE, true);
    // Preset to a number that is not Enemy's, so the match at the end can come from this blast and
    // not from the first one.
    Player->LastDamagedBy = 255;
    Enemy->Place_Special_Blast(SPC_NUKE, CELL(Cell_Of(tank)));
    ASSERT_EQ(Bullets.Count(), 1);
    // With no firing unit to ask, the bomb itself has to carry the house; this is where the credit
    // for the kill comes from.
    EXPECT_EQ(Bullets.Active_Ptr(0)->FiringHouse, Enemy->Type_Number());
    for (int frame = 0; frame < 600 && Bullets.Count() > 0; ++frame) {
        ++Frame;
        Logic.Process();
    }
    EXPECT_FALSE(tank->IsActive) << "the bomb destroyed the tank";
    EXPECT_EQ(Player->LastDamagedBy, Enemy->Type_Number()) << "the kill is the dropping house's";
}

}  // namespace

// The paratroopers' plane flies its team to the cell and the soldiers come
// down there: the team lives while they are carried, in a campaign and in
// a skirmish alike.
TEST_F(SpecialAI, ParatroopersFlyInAndComeDownAtTheirCell)
{
    AircraftTypeClass* badger = AircraftTypeClass::Type_By_Index(AIRCRAFT_BADGER);
    // The aircraft type is shared by the tests, so a full copy is kept and written back at the
    // end.
    const AircraftTypeClass kept = *badger;
    // A speed and a turning rate are set so that the plane can cover the way to the cell within
    // the frames allowed.
    badger->MaxSpeed = 40;
    badger->ROT = 5;
    const CELL at = Cell(60, 60);
    for (GameType session : {GAME_NORMAL, GAME_SKIRMISH}) {
        SCOPED_TRACE(session == GAME_NORMAL ? "campaign" : "skirmish");
        Session.Type = session;
        // A one-time weapon is gone after use, so the second round can arm it again from nothing.
        Arm(Enemy, SPC_PARATROOPERS, true);
        ASSERT_TRUE(Enemy->Place_Special_Blast(SPC_PARATROOPERS, at));
        ASSERT_EQ(Aircraft.Count(), 1);
        ASSERT_EQ(Aircraft.Active_Ptr(0)->Cargo.How_Many(), 5);
        ASSERT_EQ(Teams.Count(), 1);
        // Kept to make sure below that it is the same team that lives on, and not a new one in its
        // place.
        const TeamClass* team = Teams.Active_Ptr(0);
        int landed = 0;
        int near = 0;
        for (int frame = 0; frame < 3000 && landed < 5; ++frame) {
            ++Frame;
            Logic.Process();
            // Checked in the first frames, while the soldiers are still carried: members in limbo
            // must not make the team look empty and be dropped.
            if (frame < 20) {
                ASSERT_EQ(Teams.Count(), 1) << "the team went at frame " << frame;
                ASSERT_EQ(Teams.Active_Ptr(0), team);
            }
            // Counted afresh each frame, so a man who has landed is not added twice.
            landed = near = 0;
            for (int i = 0; i < Infantry.Count(); ++i) {
                const InfantryClass* man = Infantry.Active_Ptr(i);
                // In limbo means still aboard and a height above 0 means still falling; soldiers
                // of other houses are passed over.
                if (man->IsInLimbo || man->Height > 0 || !(man->House == Enemy)) continue;
                ++landed;
                // A cell is 256 units wide, so this accepts a landing less than five cells, 1280
                // units, from the centre of the target cell.
                if (Distance_Between(man->Center_Coord(), Cell_Center_Coord(at)) < 5 * 256) ++near;
            }
        }
        EXPECT_EQ(landed, 5) << "the paratroopers did not all come down";
        EXPECT_EQ(near, 5) << "they came down away from their cell";
        TeamClass::Clear_All();
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
    }
    Session.Type = GAME_NORMAL;
    *badger = kept;
}
