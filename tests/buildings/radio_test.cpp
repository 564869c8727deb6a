// Buildings on the radio: who may dock where, what a building answers as an
// object leaves it, the docking conversation with its place and tether,
// the refinery's shipment question, the missions "I'm a passenger now."
// starts, construction keeping the yard busy, and the cells of a plane's
// approach.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/radiopeer.h"
#include "model/target.h"
#include "shell/scenario.h"

namespace {

constexpr int WEAP = 2, FACT = 11, PROC = 12, HPAD = 14, AFLD = 16, POWR = 17, BARR = 21, FIX = 24;
constexpr int TRAN = 0, MIG = 3, HELI = 5;
constexpr int TANK = 1, HARV = 7;
constexpr int E1 = 0;

class BuildingRadio : public ::testing::Test, public DockWorld {};

// The cell and the point of a building's centre.
CELL Centre_Cell(const BuildingClass* building) { return Cell_Of_Coord(building->Center_Coord()); }

}  // namespace

TEST_F(BuildingRadio, WhoMayBecomeAPassengerWhere)
{
    enum Kind { UNIT, AIRCRAFT, INFANTRY };
    // An unsuitable sender gets static, except at the depot, which answers negative to the MIG and
    // to infantry. The house counts before that: an enemy tank gets static from the depot that
    // takes the player's own tank.
    struct Case {
        int Building;
        Kind Sender;
        int Type;
        bool Enemy;
        RadioMessageType Answer;
    } cases[] = {
        {HPAD, AIRCRAFT, HELI, false, RADIO_ROGER},     {HPAD, AIRCRAFT, TRAN, false, RADIO_ROGER},
        {HPAD, AIRCRAFT, MIG, false, RADIO_STATIC},     {HPAD, UNIT, TANK, false, RADIO_STATIC},
        {AFLD, AIRCRAFT, MIG, false, RADIO_ROGER},      {AFLD, AIRCRAFT, HELI, false, RADIO_STATIC},
        {AFLD, UNIT, TANK, false, RADIO_STATIC},        {FIX, UNIT, TANK, false, RADIO_ROGER},
        {FIX, UNIT, HARV, false, RADIO_ROGER},          {FIX, AIRCRAFT, HELI, false, RADIO_ROGER},
        {FIX, AIRCRAFT, MIG, false, RADIO_NEGATIVE},    {FIX, INFANTRY, E1, false, RADIO_NEGATIVE},
        {PROC, UNIT, HARV, false, RADIO_ROGER},         {PROC, UNIT, TANK, false, RADIO_STATIC},
        {PROC, AIRCRAFT, HELI, false, RADIO_STATIC},    {POWR, AIRCRAFT, HELI, false, RADIO_STATIC},
        {FIX, UNIT, TANK, true, RADIO_STATIC},          {HPAD, AIRCRAFT, HELI, true, RADIO_STATIC},
    };
    for (const Case& c : cases) {
        BuildingClass* building = Place(c.Building, Player, 20, 20);
        ASSERT_NE(building, nullptr);
        HouseClass* owner = c.Enemy ? Enemy : Player;
        RadioClass* sender = nullptr;
        switch (c.Sender) {
            case UNIT: sender = Make<PeerUnit>(c.Type, owner); break;
            case AIRCRAFT: sender = Make<PeerAircraft>(c.Type, owner); break;
            case INFANTRY: sender = Make<PeerInfantry>(c.Type, owner); break;
        }
        ASSERT_NE(sender, nullptr);
        // No hello comes first, so the question is answered without a contact being open.
        EXPECT_EQ(sender->Transmit_Message(RADIO_CAN_LOAD, building), c.Answer)
            << "building " << c.Building << " sender kind " << c.Sender << " type " << c.Type;
        // The question enters the building's history whatever the answer was, even static. The
        // refinery question in the shipment test leaves no such trace.
        EXPECT_EQ(building->LastMessages[0], RADIO_CAN_LOAD);
        delete sender;
        delete building;
    }
}

TEST_F(BuildingRadio, ABusyOrUnfinishedPadTurnsOthersAwayExceptDuringSetUp)
{
    BuildingClass* pad = Place(HPAD, Player, 20, 20);
    PeerAircraft* first = Make<PeerAircraft>(HELI, Player);
    PeerAircraft* second = Make<PeerAircraft>(HELI, Player);

    pad->Set_Anim_State(BANIM_BUILDUP);
    EXPECT_EQ(first->Transmit_Message(RADIO_CAN_LOAD, pad), RADIO_NEGATIVE);
    ScenarioInitDepth = 1;
    pad->Set_Anim_State(BANIM_NORMAL);
    ScenarioInitDepth = 0;

    ASSERT_EQ(first->Transmit_Message(RADIO_HELLO, pad), RADIO_ROGER);
    EXPECT_EQ(pad->Contact_With_Whom(), first);
    // Busy means busy for others: the aircraft already in contact may ask again and is still
    // accepted, while the second one is refused until ScenarioInitDepth is raised.
    EXPECT_EQ(first->Transmit_Message(RADIO_CAN_LOAD, pad), RADIO_ROGER);
    EXPECT_EQ(second->Transmit_Message(RADIO_CAN_LOAD, pad), RADIO_NEGATIVE);
    ScenarioInitDepth = 1;
    EXPECT_EQ(second->Transmit_Message(RADIO_CAN_LOAD, pad), RADIO_ROGER);
    ScenarioInitDepth = 0;

    // A refinery with a harvester inside takes no other, except while the
    // scenario is set up.
    BuildingClass* proc = Place(PROC, Player, 40, 20);
    PeerUnit* inside = Make<PeerUnit>(HARV, Player);
    PeerUnit* outside = Make<PeerUnit>(HARV, Player);
    // Put straight into the cargo, without a word on the radio, so the refusal that follows comes
    // from the load and not from an open contact. Unlike the busy pad, the full refinery answers
    // static, not negative.
    proc->Cargo.Attach_Chain(inside);
    EXPECT_EQ(outside->Transmit_Message(RADIO_CAN_LOAD, proc), RADIO_STATIC);
    ScenarioInitDepth = 1;
    EXPECT_EQ(outside->Transmit_Message(RADIO_CAN_LOAD, proc), RADIO_ROGER);
    ScenarioInitDepth = 0;
    proc->Cargo.Detach_First();
}

TEST_F(BuildingRadio, ShipmentGoesOnlyToAFreeRefineryOfTheSendersHouse)
{
    BuildingClass* proc = Place(PROC, Player, 20, 20);
    BuildingClass* fix = Place(FIX, Player, 40, 20);
    PeerUnit* harv = Make<PeerUnit>(HARV, Player);
    PeerUnit* enemy = Make<PeerUnit>(HARV, Enemy);
    PeerUnit* other = Make<PeerUnit>(HARV, Player);

    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_ROGER);
    // Each refusal here changes one thing from the accepted case above: first the sender's house,
    // then the kind of building asked.
    EXPECT_EQ(enemy->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_NEGATIVE);
    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, fix), RADIO_NEGATIVE);
    // The question is not history: the base never hears it.
    EXPECT_NE(proc->LastMessages[0], RADIO_ARE_REFINERY);

    // A load without a contact is enough for a refusal. The block after it tests the reverse, a
    // contact without a load.
    proc->Cargo.Attach_Chain(other);
    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_NEGATIVE);
    proc->Cargo.Detach_First();

    ASSERT_EQ(other->Transmit_Message(RADIO_HELLO, proc), RADIO_ROGER);
    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_NEGATIVE);
    other->Transmit_Message(RADIO_OVER_OUT, proc);
    // Accepted again once the other harvester has signed off, which shows that the contact alone
    // caused the refusal before.
    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_ROGER);

    // Off the map, the refinery refuses even though it is empty, out of contact and of the right
    // house.
    proc->Limbo();
    EXPECT_EQ(harv->Transmit_Message(RADIO_ARE_REFINERY, proc), RADIO_NEGATIVE);
}

TEST_F(BuildingRadio, LeavingADepotPadKeepsTheContactOnlyWhileNear)
{
    BuildingClass* fix = Place(FIX, Player, 20, 20);
    const COORDINATE centre = fix->Center_Coord();
    struct Case {
        int Cells;  // east of the depot's centre
        RadioMessageType Answer;
        bool Kept;
    } cases[] = {{0, RADIO_ROGER, true}, {1, RADIO_ROGER, true}, {2, RADIO_RUN_AWAY, false}};
    for (const Case& c : cases) {
        // A cell is 256 units wide, so the three cases stand 0, 256 and 512 units from the centre.
        // The limit for keeping the contact lies somewhere between the last two.
        PeerUnit* tank = Make<PeerUnit>(TANK, Player, XY_Coord(uint16_t(Coord_X(centre) + 256 * c.Cells), Coord_Y(centre)));
        ASSERT_NE(tank, nullptr);
        ASSERT_EQ(tank->Transmit_Message(RADIO_HELLO, fix), RADIO_ROGER);
        tank->Transmit_Message(RADIO_TETHER, fix);
        // The tether must be in place before the tank reports leaving; otherwise the check that it
        // is dropped at two cells would pass without showing anything.
        ASSERT_TRUE(fix->IsTethered);
        EXPECT_EQ(tank->Transmit_Message(RADIO_UNLOADED, fix), c.Answer) << c.Cells;
        EXPECT_EQ(fix->Contact_With_Whom() == tank, c.Kept) << c.Cells;
        EXPECT_EQ(bool(fix->IsTethered), c.Kept) << c.Cells;
        // When the tank is too far off it is the depot that signs off, so the tank hears one
        // over-and-out. Near the depot it hears none and the contact stays open.
        EXPECT_EQ(tank->Log().Count(RADIO_OVER_OUT), c.Kept ? 0 : 1) << c.Cells;
        // Closes the contact that the two near cases leave open, so that the tank is not deleted
        // while the depot still talks to it.
        tank->Transmit_Message(RADIO_OVER_OUT, fix);
        delete tank;
    }

    // Everything else: the base ends the contact; the factory and the
    // airfield send the object clear of their doors.
    struct Other {
        int Building;
        RadioMessageType Answer;
    } others[] = {{BARR, RADIO_ROGER}, {POWR, RADIO_ROGER}, {WEAP, RADIO_RUN_AWAY}, {AFLD, RADIO_RUN_AWAY}};
    for (const Other& o : others) {
        BuildingClass* building = Place(o.Building, Player, 60, 20);
        ASSERT_NE(building, nullptr);
        PeerUnit* tank = Make<PeerUnit>(TANK, Player);
        ASSERT_EQ(tank->Transmit_Message(RADIO_HELLO, building), RADIO_ROGER);
        EXPECT_EQ(tank->Transmit_Message(RADIO_UNLOADED, building), o.Answer) << o.Building;
        // The contact ends for all four buildings, whichever of the two answers the tank got.
        EXPECT_FALSE(building->In_Radio_Contact()) << o.Building;
        delete tank;
        delete building;
    }
}

TEST_F(BuildingRadio, ARefineryCallsItsHarvesterInBacksItUpOrSendsItAway)
{
    BuildingClass* proc = Place(PROC, Player, 20, 20);
    // Adding 128 to a cell number moves one row down in the same column, so this is the cell
    // directly south of the centre's.
    const CELL south = CELL(Centre_Cell(proc) + 128);
    // The harvester already stands on the docking cell. That lets one docking message run through
    // the whole conversation, up to the order to back up.
    PeerUnit* harv = Make<PeerUnit>(HARV, Player, Cell_Center_Coord(south));
    ASSERT_NE(harv, nullptr);

    int32_t place = 0;
    // The parameter works both ways: it goes in as 0 and the refinery writes the docking cell into
    // it as a target. The harvester did not say hello first; the refinery opens the contact
    // itself.
    EXPECT_EQ(harv->Transmit_Message_With_Param(RADIO_DOCKING, place, proc), RADIO_ROGER);
    EXPECT_EQ(TARGET(place), Cell_As_Target(south));
    EXPECT_EQ(proc->Contact_With_Whom(), harv);
    EXPECT_EQ(harv->Contact_With_Whom(), proc);
    // A new animation state may be waiting in the queue instead of showing already, so either
    // place counts.
    EXPECT_TRUE(proc->AnimState == BANIM_UNLOADING || proc->QueuedAnimState == BANIM_UNLOADING);
    // The tether (with its echo) comes between the arrival and the order
    // to back up.
    const RadioPeerLog& log = harv->Log();
    const std::vector<RadioMessageType> heard = log.Sequence({RADIO_TETHER, RADIO_UNTETHER});
    const std::vector<RadioMessageType> expected = {RADIO_HELLO, RADIO_NEED_TO_MOVE, RADIO_MOVE_HERE, RADIO_BACKUP_NOW};
    EXPECT_EQ(heard, expected);
    // First gives a message's position in the log, or -1 if it was not heard, so a missing tether
    // fails this check as well.
    EXPECT_GT(log.First(RADIO_TETHER), log.First(RADIO_MOVE_HERE));
    EXPECT_LT(log.First(RADIO_TETHER), log.First(RADIO_BACKUP_NOW));
    EXPECT_TRUE(harv->IsTethered);
    EXPECT_EQ(harv->Log().Scatters, 0);

    // Refusing to back up gets it told to scatter.
    harv->Answer(RADIO_BACKUP_NOW, RADIO_NEGATIVE);
    // The contact from the first docking is still open, so this runs the conversation again, now
    // with a harvester that refuses the last order.
    harv->Transmit_Message_With_Param(RADIO_DOCKING, place, proc);
    EXPECT_EQ(harv->Log().Scatters, 1);

    // A harvester with somewhere to go is only heard.
    PeerUnit* busy = Make<PeerUnit>(HARV, Player, Cell_Center_Coord(Offset_Cell(south, 10, 0)));
    busy->Answer(RADIO_NEED_TO_MOVE, RADIO_NEGATIVE);
    // The first harvester has to sign off before the next one docks, since a refinery takes one
    // contact at a time.
    harv->Transmit_Message(RADIO_OVER_OUT, proc);
    // Cleared because the earlier docking wrote a cell into it. Still being 0 after the call shows
    // that the refinery gave the busy harvester no place, although it did open the contact.
    place = 0;
    EXPECT_EQ(busy->Transmit_Message_With_Param(RADIO_DOCKING, place, proc), RADIO_ROGER);
    EXPECT_EQ(place, 0);
    EXPECT_EQ(busy->Log().Count(RADIO_MOVE_HERE), 0);
    EXPECT_EQ(proc->Contact_With_Whom(), busy);
}

TEST_F(BuildingRadio, PadsAndTheDepotPassTheirDockingPlace)
{
    struct Case {
        int Building;
        bool Aircraft;
    } cases[] = {{HPAD, true}, {AFLD, true}, {FIX, false}};
    for (const Case& c : cases) {
        BuildingClass* building = Place(c.Building, Player, 20, 20);
        ASSERT_NE(building, nullptr);
        RadioClass* sender = nullptr;
        // The sender is held as a plain RadioClass pointer, so the log is fetched while the
        // concrete peer type is still known.
        RadioPeerLog* log = nullptr;
        if (c.Aircraft) {
            PeerAircraft* plane = Make<PeerAircraft>(c.Building == AFLD ? MIG : HELI, Player);
            sender = plane;
            log = &plane->Log();
        } else {
            // Placed far from the depot, so that it has to be sent to the docking cell and does
            // not already stand on it.
            PeerUnit* tank = Make<PeerUnit>(TANK, Player, Centre(50, 50));
            sender = tank;
            log = &tank->Log();
        }
        int32_t place = 0;
        EXPECT_EQ(sender->Transmit_Message_With_Param(RADIO_DOCKING, place, building), RADIO_ROGER);
        // Aircraft are sent to the building itself as a target, the tank to the cell under the
        // depot's centre. The two are encoded differently, so they cannot be swapped.
        const TARGET expected =
            c.Aircraft ? As_Target(building) : Cell_As_Target(Cell_Of_Coord(building->Center_Coord()));
        EXPECT_EQ(TARGET(place), expected) << c.Building;
        // The last Move to location X. carried the place.
        ASSERT_GT(log->Count(RADIO_MOVE_HERE), 0);
        for (const RadioPeerLog::Heard& heard : log->Messages) {
            if (heard.Message == RADIO_MOVE_HERE) { EXPECT_EQ(TARGET(heard.Param), expected); }
        }
        // The depot tethers its contact before it sends it on.
        if (c.Building == FIX) {
            // This must come first: an unheard tether gives -1, which would also count as earlier
            // than the move and let the next check pass.
            ASSERT_GE(log->First(RADIO_TETHER), 0);
            EXPECT_LT(log->First(RADIO_TETHER), log->First(RADIO_MOVE_HERE));
        } else {
            EXPECT_EQ(log->First(RADIO_TETHER), -1) << c.Building;
        }
        sender->Transmit_Message(RADIO_OVER_OUT, building);
        delete sender;
        delete building;
    }
}

TEST_F(BuildingRadio, APassengerStartsTheMissionsOfItsBuilding)
{
    // The refinery queues nothing for itself and sets the harvester unloading. Pads and depot
    // queue a repair and put their visitor to sleep. The power plant answers static and leaves
    // both queues alone.
    struct Case {
        int Building;
        bool Aircraft;
        int Type;
        RadioMessageType Answer;
        MissionType BuildingQueue;
        MissionType SenderQueue;
    } cases[] = {
        {PROC, false, HARV, RADIO_ROGER, MISSION_NONE, MISSION_UNLOAD},
        {HPAD, true, HELI, RADIO_ROGER, MISSION_REPAIR, MISSION_SLEEP},
        {AFLD, true, MIG, RADIO_ROGER, MISSION_REPAIR, MISSION_SLEEP},
        {FIX, false, TANK, RADIO_ROGER, MISSION_REPAIR, MISSION_SLEEP},
        {POWR, false, TANK, RADIO_STATIC, MISSION_NONE, MISSION_NONE},
    };
    for (const Case& c : cases) {
        BuildingClass* building = Place(c.Building, Player, 20, 20);
        ASSERT_NE(building, nullptr);
        TechnoClass* sender = nullptr;
        if (c.Aircraft) {
            sender = Make<PeerAircraft>(c.Type, Player);
        } else {
            sender = Make<PeerUnit>(c.Type, Player, Centre(50, 50));
        }
        ASSERT_NE(sender, nullptr);
        // Both queues and the flag are cleared first, so that what is read after the message can
        // only have come from it.
        sender->MissionQueue = MISSION_NONE;
        building->MissionQueue = MISSION_NONE;
        building->IsCycleComplete = 0;
        EXPECT_EQ(sender->Transmit_Message(RADIO_IM_IN, building), c.Answer) << c.Building;
        EXPECT_EQ(building->MissionQueue, c.BuildingQueue) << c.Building;
        EXPECT_EQ(sender->MissionQueue, c.SenderQueue) << c.Building;
        // The depot alone sets this flag; the two pads queue the same repair without it.
        EXPECT_EQ(bool(building->IsCycleComplete), c.Building == FIX) << c.Building;

        // Being sold, it takes nobody in.
        building->Set_Mission(MISSION_DECONSTRUCTION);
        building->MissionQueue = MISSION_NONE;
        sender->MissionQueue = MISSION_NONE;
        // Even the power plant, which answered static a moment ago, now says negative: the sale is
        // tested before the kind of building.
        EXPECT_EQ(sender->Transmit_Message(RADIO_IM_IN, building), RADIO_NEGATIVE) << c.Building;
        EXPECT_EQ(building->MissionQueue, MISSION_NONE);
        EXPECT_EQ(sender->MissionQueue, MISSION_NONE);
        delete sender;
        delete building;
    }
}

TEST_F(BuildingRadio, ConstructionKeepsTheYardBusyAndOverAndOutEndsTheLoop)
{
    BuildingClass* fact = Place(FACT, Player, 20, 20);
    BuildingClass* power = Place(POWR, Player, 30, 20);
    // The sender here is a building too: the power plant under construction talks to the yard that
    // builds it.
    ASSERT_EQ(power->Transmit_Message(RADIO_HELLO, fact), RADIO_ROGER);
    EXPECT_EQ(power->Transmit_Message(RADIO_BUILDING, fact), RADIO_ROGER);
    EXPECT_EQ(fact->MissionQueue, MISSION_REPAIR);
    fact->Start_Queued_Mission();
    // The busy loop: working, and on for as long as the contact lasts.
    EXPECT_EQ(fact->Mission_Repair(), 1);
    EXPECT_TRUE(fact->AnimState == BANIM_WORKING || fact->QueuedAnimState == BANIM_WORKING);
    EXPECT_EQ(fact->Mission_Repair(), 1);
    EXPECT_EQ(fact->MissionQueue, MISSION_NONE);

    EXPECT_EQ(power->Transmit_Message(RADIO_COMPLETE, fact), RADIO_ROGER);
    EXPECT_EQ(fact->MissionQueue, MISSION_GUARD);
    // Takes up the waiting animation state first, so that the normal state found in the queue
    // below was put there by the over-and-out.
    fact->Enter_Queued_Anim_State();
    EXPECT_EQ(power->Transmit_Message(RADIO_OVER_OUT, fact), RADIO_ROGER);
    EXPECT_FALSE(fact->In_Radio_Contact());
    EXPECT_EQ(fact->QueuedAnimState, BANIM_NORMAL);
    // Starting the queued guard mission empties the queue, so the guard order checked at the end
    // is a new one, given by Mission_Repair because the contact is gone.
    fact->Start_Queued_Mission();
    // Set by hand to put the yard past the first step of the repair mission, where it looks
    // whether the contact still lasts.
    fact->MissionStatus = 1;
    fact->Set_Mission(MISSION_REPAIR);
    fact->Mission_Repair();
    EXPECT_EQ(fact->MissionQueue, MISSION_GUARD);

    // A yard being sold stays at its sale.
    fact->Set_Mission(MISSION_DECONSTRUCTION);
    fact->MissionQueue = MISSION_NONE;
    // The yard still answers roger, though the contact is closed and it is being sold; only the
    // return to guard is left out.
    EXPECT_EQ(power->Transmit_Message(RADIO_COMPLETE, fact), RADIO_ROGER);
    EXPECT_EQ(fact->MissionQueue, MISSION_NONE);
}

TEST_F(BuildingRadio, APlaneApproachesTowardTheMiddleOfThePlayfield)
{
    // The playfield runs from column and row 1, 126 cells each: its middle
    // is 63 cells in.
    struct Case {
        int X, Y, Axis;
        int ToX, ToY;
    } cases[] = {
        {20, 20, 1, 26, 25},  {20, 20, 0, 20, 25},  {20, 20, 2, 26, 20},   {20, 20, 7, 26, 25},
        {100, 100, 1, 94, 95}, {100, 100, 2, 94, 100}, {100, 20, 1, 94, 25}, {64, 64, 1, 70, 69},
        {65, 65, 1, 59, 60},
    };
    PeerUnit* object = Make<PeerUnit>(TANK, Player);
    for (const Case& c : cases) {
        // Only the coordinate matters to the function, so a tank can stand in for the plane, and
        // it is set directly without moving the object on the map.
        object->Coord = Centre(c.X, c.Y);
        EXPECT_EQ(Cell_Toward_Map_Center(object, c.Axis), Cell(c.ToX, c.ToY)) << c.X << "," << c.Y << " " << c.Axis;
    }
    // A playfield smaller than a step at the map's corner: the step stops
    // at the map's edge instead of wrapping to the far side.
    const int x = Map.PlayfieldX, y = Map.PlayfieldY, w = Map.PlayfieldWidth, h = Map.PlayfieldHeight;
    Map.PlayfieldX = 1;
    Map.PlayfieldY = 1;
    Map.PlayfieldWidth = 4;
    Map.PlayfieldHeight = 4;
    object->Coord = Centre(4, 4);
    // The middle is now 1 + 2 = 3, so a plane at 4 steps back: 4 - 6 = -2 and 4 - 5 = -1, both
    // held at 0.
    EXPECT_EQ(Cell_Toward_Map_Center(object, 1), Cell(0, 0));
    Map.PlayfieldX = 122;
    Map.PlayfieldY = 122;
    object->Coord = Centre(123, 123);
    // The middle is 122 + 2 = 124, so the plane at 123 steps forward: 123 + 6 = 129 and 123 + 5 =
    // 128, both held at 127. Kept to seven bits, 129 would have become column 1.
    EXPECT_EQ(Cell_Toward_Map_Center(object, 1), Cell(127, 127));
    Map.PlayfieldX = x;
    Map.PlayfieldY = y;
    Map.PlayfieldWidth = w;
    Map.PlayfieldHeight = h;
}
