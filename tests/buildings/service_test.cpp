// Buildings' service work: the repair switch, the service depot repairing a
// docked vehicle a step per working loop until it is whole or its owner
// cannot pay, a minelayer refilled, the pads reloading at a pace their
// house's power sets, a harvester emptied into its refinery, and the war
// factory letting a vehicle out through its door past a blocked exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "buildings/radiopeer.h"
#include "model/target.h"
#include "shell/scenario.h"
#include "support/announcer.h"

namespace {

constexpr int WEAP = 2, PROC = 12, HPAD = 14, FIX = 24, POWR = 17;
constexpr int HELI = 5;
constexpr int TANK = 1, MNLY = 5, HARV = 7;
constexpr int VOX_NO_FUNDS = 9, VOX_REPAIRING = 26, VOX_UNIT_REPAIRED = 76;

class BuildingService : public ::testing::Test, public DockWorld {
protected:
    BuildingService()
    {
        Rules.URepairStep = 10;
        Player->Credits = 100000;
        Player->StoredOre = 0;
        Player->StorageCapacity = 100000;
    }
    ~BuildingService() override { Rules.URepairStep = RulesClass().URepairStep; }

    // A vehicle on the depot's pad, in contact and docked, with the
    // strength given.
    PeerUnit* Dock(BuildingClass* fix, int type, int strength)
    {
        PeerUnit* unit = Make<PeerUnit>(type, Player, fix->Center_Coord());
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        unit->Strength = int16_t(strength);
        EXPECT_EQ(unit->Transmit_Message(RADIO_HELLO, fix), RADIO_ROGER);
        EXPECT_EQ(unit->Transmit_Message(RADIO_IM_IN, fix), RADIO_ROGER);
        return unit;
    }

    // Runs frames until the unit hears the message (or the limit), keeping
    // the lines the announcer was asked for and the frames of the repair
    // steps.
    void Run_Until(PeerUnit* unit, RadioMessageType message, int limit = 3000)
    {
        for (int i = 0; i < limit && unit->Log().Count(message) == 0; ++i) {
            Tick();
            int line = Announcer.Take();
            if (line != VOX_NONE) Spoken.push_back(line);
            int steps = unit->Log().Count(RADIO_REPAIR);
            if (steps > int(StepFrames.size())) StepFrames.push_back(Frame);
        }
    }

    testsupport::BusyAnnouncer Announcer;
    std::vector<int> Spoken;
    std::vector<int> StepFrames;
};

}  // namespace

TEST_F(BuildingService, TheRepairSwitch)
{
    struct Case {
        bool On;
        bool Damaged;
        int Control;
        bool NowOn;
        bool Wrench;
        bool Flash;
    } cases[] = {
        {false, true, -1, true, true, true},   {true, true, -1, false, false, false},
        {false, true, 1, true, true, true},    {true, true, 1, true, false, false},
        {false, true, 0, false, false, false}, {true, true, 0, false, false, false},
        {false, false, 1, true, false, false}, {false, true, 5, false, false, false},
    };
    for (const Case& c : cases) {
        BuildingClass* power = Place(POWR, Player, 20, 20);
        ASSERT_NE(power, nullptr);
        power->IsRepairing = c.On;
        power->IsWrenchVisible = 0;
        power->Flasher.FlashCount = 0;
        if (c.Damaged) power->Strength = 100;
        power->Repair(c.Control);
        EXPECT_EQ(bool(power->IsRepairing), c.NowOn) << c.On << c.Damaged << c.Control;
        EXPECT_EQ(bool(power->IsWrenchVisible), c.Wrench) << c.On << c.Damaged << c.Control;
        EXPECT_EQ(power->Flasher.FlashCount != 0, c.Flash) << c.On << c.Damaged << c.Control;
        delete power;
    }

    // Turned on whole, it stays on until the next repair step finds it so.
    BuildingClass* power = Place(POWR, Player, 20, 20);
    power->Repair(1);
    ASSERT_TRUE(power->IsRepairing);
    const int period = int((uint32_t(Rules.RepairRate.Raw()) * 900u + 128u) >> 8);
    for (int i = 0; i <= period + 1 && power->IsRepairing; ++i) Tick();
    EXPECT_FALSE(power->IsRepairing);
    EXPECT_EQ(power->Strength, 400);

    // A computer house's building flashes for nobody.
    BuildingClass* theirs = Place(POWR, Enemy, 40, 20);
    theirs->Strength = 100;
    theirs->Repair(-1);
    EXPECT_TRUE(theirs->IsRepairing);
    EXPECT_TRUE(theirs->IsWrenchVisible);
    EXPECT_EQ(theirs->Flasher.FlashCount, 0u);
}

TEST_F(BuildingService, TheDepotRepairsAStepPerWorkingLoopUntilWhole)
{
    BuildingClass* fix = Place(FIX, Player, 20, 20);
    PeerUnit* tank = Dock(fix, TANK, 40);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->MissionQueue, MISSION_SLEEP);
    const int price = std::max(1, tank->Techno_Type_Class().Repair_Price());
    const int credits = Player->Credits;

    Run_Until(tank, RADIO_RUN_AWAY);
    EXPECT_EQ(tank->Strength, 100);
    // 40 to 100 by tens: six steps, each paid.
    EXPECT_EQ(tank->Log().Count(RADIO_REPAIR), 6);
    EXPECT_EQ(Player->Credits, credits - 6 * price);
    ASSERT_EQ(StepFrames.size(), 6u);
    // After the first, one step for each loop of the working animation.
    const BuildingAnimControl& working = fix->Class->AnimControls[BANIM_WORKING];
    for (size_t i = 2; i < StepFrames.size(); ++i) {
        EXPECT_GE(StepFrames[i] - StepFrames[i - 1], working.Count * fix->FiringStage.Rate) << i;
    }
    EXPECT_EQ(Spoken, (std::vector<int>{VOX_REPAIRING, VOX_UNIT_REPAIRED}));
    EXPECT_EQ(fix->MissionStatus, 1);
    EXPECT_TRUE(fix->AnimState == BANIM_NORMAL || fix->QueuedAnimState == BANIM_NORMAL);
    // Sent away, it wakes: the sleep ends in guard.
    EXPECT_EQ(tank->MissionQueue == MISSION_GUARD || tank->Mission == MISSION_GUARD, true);

    // The contact gone, the depot stands guard.
    tank->Transmit_Message(RADIO_OVER_OUT, fix);
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(fix->Mission, MISSION_GUARD);
}

TEST_F(BuildingService, AVehicleSentToTheDepotDrivesOnItsPadAndIsRepairedWhileItsHousePays)
{
    BuildingClass* fix = Place(FIX, Player, 20, 20);
    ASSERT_NE(fix, nullptr);
    UnitTypeClass::Type_By_Index(TANK)->MaxSpeed = 60;
    UnitTypeClass::Type_By_Index(TANK)->ROT = 10;
    UnitTypeClass::Type_By_Index(TANK)->Cost = 800;
    PeerUnit* tank = Make<PeerUnit>(TANK, Player, Centre(30, 26));
    ASSERT_NE(tank, nullptr);
    tank->Strength = 50;
    const int price = tank->Techno_Type_Class().Repair_Price();
    ASSERT_GT(price, 1);
    const int credits = Player->Credits;

    // Sent in as a player sends it: the vehicle calls the depot, drives to
    // the pad the depot names and says it is in; the depot takes it and
    // works on it, paying from its house step by step.
    tank->Assign_Mission(MISSION_ENTER);
    tank->Assign_Destination(As_Target(fix));
    bool docked = false;
    std::vector<int> paid;
    for (int i = 0; i < 6000 && tank->Log().Count(RADIO_RUN_AWAY) == 0; ++i) {
        const int strength = tank->Strength;
        const int money = Player->Credits;
        Tick();
        Announcer.Take();
        docked = docked || (fix->Contact_With_Whom() == tank &&
                            Cell_Of_Coord(tank->Coord) == Cell_Of_Coord(fix->Center_Coord()));
        if (tank->Strength > strength) {
            // Every point of strength gained is paid for in the same step.
            EXPECT_TRUE(docked) << "repaired before it docked";
            paid.push_back(money - Player->Credits);
        }
    }
    EXPECT_TRUE(docked);
    EXPECT_EQ(tank->Strength, 100);
    // 50 to 100 by tens: five steps at the type's repair price.
    EXPECT_EQ(paid, std::vector<int>(5, price));
    EXPECT_EQ(Player->Credits, credits - 5 * price);
    EXPECT_GE(tank->Log().First(RADIO_REPAIR), 0);
}

TEST_F(BuildingService, ADepotStopsWhenTheMoneyRunsOut)
{
    BuildingClass* fix = Place(FIX, Player, 20, 20);
    PeerUnit* tank = Dock(fix, TANK, 40);
    ASSERT_NE(tank, nullptr);
    const int price = std::max(1, tank->Techno_Type_Class().Repair_Price());
    Player->Credits = 2 * price;

    Run_Until(tank, RADIO_RUN_AWAY);
    EXPECT_EQ(tank->Strength, 60);
    EXPECT_EQ(Player->Available_Money(), 0);
    // Two steps paid, the third refused; back at the question, the next
    // refusal sends it away.
    EXPECT_EQ(tank->Log().Count(RADIO_REPAIR), 4);
    EXPECT_EQ(Spoken, (std::vector<int>{VOX_REPAIRING, VOX_NO_FUNDS}));
    EXPECT_EQ(fix->MissionStatus, 1);
}

TEST_F(BuildingService, ADepotRefillsAMinelayerAndSendsItAway)
{
    UnitTypeClass::Type_By_Index(MNLY)->MaxAmmo = 5;
    for (int strength : {100, 50}) {
        BuildingClass* fix = Place(FIX, Player, 20, 20);
        PeerUnit* layer = Dock(fix, MNLY, strength);
        ASSERT_NE(layer, nullptr);
        layer->Ammo = 1;
        const int credits = Player->Credits;
        Run_Until(layer, RADIO_RUN_AWAY);
        EXPECT_EQ(layer->Ammo, 5) << strength;
        EXPECT_EQ(layer->Strength, strength);
        EXPECT_EQ(Player->Credits, credits);
        EXPECT_EQ(layer->Log().Count(RADIO_REPAIR), 1);
        EXPECT_TRUE(Spoken.empty());
        layer->Transmit_Message(RADIO_OVER_OUT, fix);
        delete layer;
        delete fix;
    }
}

TEST_F(BuildingService, PadsReloadAtAPaceTheirPowerSets)
{
    AircraftTypeClass::Type_By_Index(HELI)->MaxAmmo = 4;
    Rules.ReloadRate = FixedClass::From_Raw(64);  // a quarter minute: 225 frames
    BuildingClass* pad = Place(HPAD, Player, 20, 20);
    PeerAircraft* heli = Make<PeerAircraft>(HELI, Player);
    ASSERT_EQ(heli->Transmit_Message(RADIO_HELLO, pad), RADIO_ROGER);
    heli->Ammo = 0;

    // Needing ammunition, it is put to sleep while the pad works.
    pad->Set_Mission(MISSION_REPAIR);
    pad->MissionStatus = 0;
    heli->MissionQueue = MISSION_NONE;
    EXPECT_EQ(pad->Mission_Repair(), 1);
    EXPECT_EQ(pad->MissionStatus, 1);
    EXPECT_EQ(heli->MissionQueue, MISSION_SLEEP);

    struct Case {
        int Output, Drain;
        int Delay;
    } cases[] = {{100, 100, 225}, {200, 100, 225}, {75, 100, 299}, {50, 100, 450}, {25, 100, 450}, {0, 100, 450}};
    int ammo = 0;
    for (const Case& c : cases) {
        Player->PowerOutput = c.Output;
        Player->PowerDrain = c.Drain;
        pad->IsCycleComplete = 1;
        EXPECT_EQ(pad->Mission_Repair(), c.Delay) << c.Output;
        EXPECT_FALSE(pad->IsCycleComplete);
        if (ammo < 4) ++ammo;
        EXPECT_EQ(heli->Ammo, ammo);
        heli->Ammo = ammo = 1;
        // The step waits for the loop's end.
        EXPECT_EQ(pad->Mission_Repair(), 3);
    }

    // Full: both stand guard.
    heli->Ammo = 4;
    pad->IsCycleComplete = 1;
    pad->MissionQueue = heli->MissionQueue = MISSION_NONE;
    EXPECT_EQ(pad->Mission_Repair(), 1);
    EXPECT_EQ(pad->MissionQueue, MISSION_GUARD);
    EXPECT_EQ(heli->MissionQueue, MISSION_GUARD);
    // A full aircraft arriving is not served.
    pad->Set_Mission(MISSION_REPAIR);
    pad->MissionStatus = 0;
    pad->MissionQueue = MISSION_NONE;
    EXPECT_EQ(pad->Mission_Repair(), 3);
    EXPECT_EQ(pad->MissionQueue, MISSION_GUARD);
    EXPECT_EQ(pad->MissionStatus, 0);
    Rules.ReloadRate = RulesClass().ReloadRate;
}

TEST_F(BuildingService, AHarvesterEmptiesItsLoadIntoTheRefinery)
{
    BuildingClass* proc = Place(PROC, Player, 20, 20);
    PeerUnit* harv = Make<PeerUnit>(HARV, Player, Cell_Center_Coord(CELL(Cell_Of_Coord(proc->Center_Coord()) + 128)));
    ASSERT_NE(harv, nullptr);
    harv->GoldBails = 10;
    harv->GemBails = 2;
    ASSERT_EQ(harv->Transmit_Message(RADIO_HELLO, proc), RADIO_ROGER);
    ASSERT_EQ(harv->Transmit_Message(RADIO_IM_IN, proc), RADIO_ROGER);
    EXPECT_EQ(harv->MissionQueue, MISSION_UNLOAD);
    const int ore = Player->StoredOre;
    for (int i = 0; i < 60 && harv->In_Radio_Contact(); ++i) Tick();
    EXPECT_EQ(Player->StoredOre - ore, 10 * Rules.GoldValue + 2 * Rules.GemValue);
    EXPECT_FALSE(proc->In_Radio_Contact());
    EXPECT_EQ(harv->GoldBails, 0);
    EXPECT_TRUE(harv->Mission == MISSION_HARVEST || harv->MissionQueue == MISSION_HARVEST);
    EXPECT_TRUE(proc->AnimState == BANIM_NORMAL || proc->QueuedAnimState == BANIM_NORMAL);
}

TEST_F(BuildingService, AWarFactoryWaitsForAClearExitThenLetsItsVehicleOut)
{
    for (HouseClass* house : {Player, Enemy}) {
        house->IQ = house == Enemy ? Rules.IQGuardArea : 0;
        BuildingClass* weap = Place(WEAP, house, 20, 20);
        ASSERT_NE(weap, nullptr);
        const CELL exit = Cell_Plus_Offset(Cell_Of_Coord(weap->Coord), weap->Class->ExitList[0]);
        PeerUnit* tank = Make<PeerUnit>(TANK, house, weap->Exit_Coord());
        ASSERT_NE(tank, nullptr);
        ASSERT_EQ(weap->Transmit_Message(RADIO_HELLO, tank), RADIO_ROGER);
        weap->Transmit_Message(RADIO_TETHER, tank);
        ASSERT_TRUE(weap->IsTethered);
        PeerUnit* blocker = Make<PeerUnit>(TANK, house, Cell_Center_Coord(exit));
        PeerUnit* beside = Make<PeerUnit>(TANK, house, Cell_Center_Coord(Offset_Cell(exit, 1, 1)));
        ASSERT_NE(blocker, nullptr);
        ASSERT_NE(beside, nullptr);

        weap->Set_Mission(MISSION_UNLOAD);
        weap->MissionStatus = 0;
        EXPECT_EQ(weap->Mission_Unload(), 7);
        EXPECT_EQ(weap->MissionStatus, 1);
        EXPECT_EQ(tank->Mission, MISSION_GUARD);
        EXPECT_EQ(weap->Door.State_Of(), DoorClass::DOOR_OPENING);

        // Held for as long as something stands in the exit; it and its
        // neighbours out of the factory are told to move.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(weap->Mission_Unload(), 7);
        EXPECT_EQ(weap->MissionStatus, 1);
        EXPECT_EQ(blocker->Log().Scatters, 3);
        EXPECT_EQ(beside->Log().Scatters, 3);
        EXPECT_EQ(tank->Log().Scatters, 0);
        blocker->Limbo();
        delete blocker;
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionStatus, 2);

        // Nothing until the door is open.
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionStatus, 2);
        for (int i = 0; i < 100 && !weap->Door.Is_Door_Open(); ++i) {
            ++Frame;
            weap->Door.Process();
        }
        ASSERT_TRUE(weap->Door.Is_Door_Open());
        tank->MissionQueue = MISSION_NONE;
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionStatus, 3);
        EXPECT_EQ(tank->TrackNumber, 66);
        EXPECT_EQ(tank->Speed, 128);
        if (house == Enemy) {
            EXPECT_EQ(tank->MissionQueue, MISSION_GUARD_AREA);
            EXPECT_EQ(tank->ArchiveTarget, Cell_As_Target(house->Choose_Build_Cell(tank)));
        } else {
            EXPECT_EQ(tank->MissionQueue, MISSION_MOVE);
        }

        // Out and the tether broken, the door closes and the factory idles.
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionStatus, 3);
        tank->Transmit_Message(RADIO_UNTETHER, weap);
        ASSERT_FALSE(weap->IsTethered);
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionStatus, 4);
        EXPECT_EQ(weap->Door.State_Of(), DoorClass::DOOR_CLOSING);
        for (int i = 0; i < 100 && !weap->Door.Is_Door_Closed(); ++i) {
            ++Frame;
            weap->Door.Process();
        }
        weap->MissionQueue = MISSION_NONE;
        weap->Mission_Unload();
        EXPECT_EQ(weap->MissionQueue, MISSION_GUARD);
        delete tank;
        delete beside;
        delete weap;
    }
}

TEST_F(BuildingService, AWarFactoryWhoseVehicleIsGoneClosesAgain)
{
    BuildingClass* weap = Place(WEAP, Player, 20, 20);
    weap->Set_Mission(MISSION_UNLOAD);
    weap->MissionStatus = 0;
    weap->Mission_Unload();
    weap->Mission_Unload();
    EXPECT_EQ(weap->MissionStatus, 2);
    for (int i = 0; i < 100 && !weap->Door.Is_Door_Open(); ++i) {
        ++Frame;
        weap->Door.Process();
    }
    weap->Mission_Unload();
    EXPECT_EQ(weap->MissionStatus, 4);
    EXPECT_EQ(weap->Door.State_Of(), DoorClass::DOOR_CLOSING);

    // Any other building has nothing to unload.
    BuildingClass* power = Place(POWR, Player, 40, 20);
    power->Set_Mission(MISSION_UNLOAD);
    EXPECT_EQ(power->Mission_Unload(), 15);
    EXPECT_EQ(power->MissionQueue, MISSION_GUARD);
    EXPECT_EQ(power->Mission_Repair(), 15);
}

TEST_F(BuildingService, AVehicleSentIntoADepotKeepsItAsItsDestination)
{
    BuildingClass* fix = Place(FIX, Player, 20, 20);
    const TARGET depot = As_Target(fix);
    // Its own contact with the depot, made on the way in, is no reason to
    // give up the order.
    PeerUnit* tank = Make<PeerUnit>(TANK, Player, Centre(40, 40));
    tank->Strength = 50;
    tank->Assign_Mission(MISSION_ENTER);
    tank->Assign_Destination(depot);
    EXPECT_EQ(tank->Contact_With_Whom(), fix);
    EXPECT_EQ(tank->Destination, depot);
    // A depot busy with another vehicle turns the order into none.
    PeerUnit* other = Make<PeerUnit>(TANK, Player, Centre(45, 40));
    other->Assign_Mission(MISSION_ENTER);
    other->Assign_Destination(depot);
    EXPECT_FALSE(other->In_Radio_Contact());
    EXPECT_EQ(other->Destination, TARGET_NONE);
}

TEST_F(BuildingService, AnExitOnTheMapsLastRowClearsOnlyCellsOnTheMap)
{
    BuildingClass* weap = Place(WEAP, Player, 20, 125);
    ASSERT_NE(weap, nullptr);
    const CELL exit = Cell_Plus_Offset(Cell_Of_Coord(weap->Coord), weap->Class->ExitList[0]);
    ASSERT_EQ(exit, Cell(21, 127));
    PeerUnit* blocker = Make<PeerUnit>(TANK, Player, Cell_Center_Coord(exit));
    PeerUnit* beside = Make<PeerUnit>(TANK, Player, Centre(22, 127));
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(beside, nullptr);
    weap->Set_Mission(MISSION_UNLOAD);
    weap->MissionStatus = 1;
    weap->Mission_Unload();
    EXPECT_EQ(weap->MissionStatus, 1);
    EXPECT_EQ(blocker->Log().Scatters, 1);
    EXPECT_EQ(beside->Log().Scatters, 1);
}
