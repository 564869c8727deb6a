// The single-player event queue on the manual clock: orders reach their
// vehicles on their frame and in their order, a late event ends the game,
// events that name what is gone, is another's or is out of range do
// nothing, the game state sum, and a game recorded and played back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "buildings/building.h"
#include "effects/anim.h"
#include "library/memfile.h"
#include "model/fightfixture.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/queue.h"
#include "shell/special.h"
#include "terrain/overlay.h"
#include "ui/options.h"

namespace {

// An event as a sender other than the local player would send it.
EventClass From(int id, EventClass event)
{
    event.ID = uint32_t(id) & EventClass::ID_MASK;
    return event;
}

class Queue : public ::testing::Test {
protected:
    Queue()
    {
        OutList.Clear();
        DoList.Clear();
        UnitTypeClass* tank = UnitTypeClass::Type_By_Index(3);
        tank->MaxSpeed = 60;
        tank->ROT = 8;
        Tank = World.Place_Unit(3, 1, 22, 30);
        Foe = World.Place_Unit(3, 2, 40, 30);
        Foe->IsDiscoveredByPlayer = 1;
    }
    ~Queue() override
    {
        OutList.Clear();
        DoList.Clear();
        // What the events set beside the objects: the next test's game
        // would open the options dialog or run at another speed.
        PlayerOptions.GameSpeed = Speed;
        SpecialFlags = Special;
        Session.MaxAhead = Ahead;
        Session.FrameRate = Rate;
        PendingDialog = Dialog;
    }

    FightWorld World;
    UnitClass* Tank;
    UnitClass* Foe;
    int32_t Speed = PlayerOptions.GameSpeed;
    uint32_t Special = SpecialFlags;
    int Ahead = Session.MaxAhead, Rate = Session.FrameRate, Dialog = PendingDialog;
};

// What an event may change, taken whole, to see that it changed nothing.
struct Snapshot {
    explicit Snapshot(const std::vector<UnitClass*>& units)
    {
        Sum_Game_State();
        Sum = StateCRC;
        Seed = CurrentScenario.SyncRandom.Seed;
        for (UnitClass* unit : units) {
            Missions.push_back(unit->MissionQueue);
            Targets.push_back(unit->Target);
            Destinations.push_back(unit->Destination);
            Archives.push_back(unit->ArchiveTarget);
            NavQueues.push_back(unit->NavQueue[0]);
        }
        for (int i = 0; i < Houses.Count(); ++i) {
            Allies.push_back(Houses.Active_Ptr(i)->Allies);
            Credits.push_back(Houses.Active_Ptr(i)->Credits);
        }
        Speed = PlayerOptions.GameSpeed;
        Special = SpecialFlags;
        Ahead = Session.MaxAhead;
        Rate = Session.FrameRate;
        Dialog = PendingDialog;
        AnimCount = Anims.Count();
    }
    bool operator==(const Snapshot&) const = default;

    uint32_t Sum;
    uint32_t Seed;
    std::vector<int> Missions;
    std::vector<TARGET> Targets, Destinations, Archives, NavQueues;
    std::vector<uint32_t> Allies;
    std::vector<int32_t> Credits;
    int32_t Speed;
    uint32_t Special;
    int Ahead, Rate, Dialog, AnimCount;
};

}  // namespace

TEST_F(Queue, OrdersReachTheirVehicleOnTheirFrame)
{
    const TARGET goal = Cell_As_Target(FightWorld::Cell(30, 30));
    ASSERT_TRUE(Queue_Mission_Event(As_Target(Tank), MISSION_MOVE, TARGET_NONE, goal));
    EXPECT_NE(Tank->Destination, goal);  // nothing happens before the queue's step
    Process_Event_Queue();
    EXPECT_EQ(Tank->MissionQueue, MISSION_MOVE);
    EXPECT_EQ(Tank->Destination, goal);
    EXPECT_EQ(OutList.Count, 0);
    EXPECT_EQ(DoList.Count, 0);  // executed and purged

    ++Frame;
    ASSERT_TRUE(Queue_Mission_Event(As_Target(Tank), MISSION_ATTACK, As_Target(Foe), TARGET_NONE));
    Process_Event_Queue();
    EXPECT_EQ(Tank->MissionQueue, MISSION_ATTACK);
    EXPECT_EQ(Tank->Target, As_Target(Foe));
    EXPECT_TRUE(GameRunning);
}

TEST_F(Queue, AQueuedMoveJoinsTheQueueAndAreaGuardGoesToItsTarget)
{
    const TARGET first = Cell_As_Target(FightWorld::Cell(30, 30));
    const TARGET second = Cell_As_Target(FightWorld::Cell(30, 40));
    Queue_Mission_Event(As_Target(Tank), MISSION_MOVE, TARGET_NONE, first);
    Queue_Mission_Event(As_Target(Tank), MISSION_QMOVE, TARGET_NONE, second);
    Process_Event_Queue();
    EXPECT_EQ(Tank->Destination, first);
    EXPECT_EQ(Tank->NavQueue[0], second);

    // Any other order empties the queue first.
    Queue_Mission_Event(As_Target(Tank), MISSION_MOVE, TARGET_NONE, first);
    Process_Event_Queue();
    EXPECT_EQ(Tank->NavQueue[0], TARGET_NONE);

    Queue_Mission_Event(As_Target(Tank), MISSION_GUARD_AREA, second, first);
    Process_Event_Queue();
    EXPECT_EQ(Tank->Destination, second);
    EXPECT_EQ(Tank->ArchiveTarget, second);
    EXPECT_EQ(Tank->Target, TARGET_NONE);
}

TEST_F(Queue, EventsWaitForTheirFrameAndRunInOrder)
{
    const TARGET here = Cell_As_Target(FightWorld::Cell(25, 30));
    const TARGET there = Cell_As_Target(FightWorld::Cell(30, 30));
    // Built for a later frame: it waits in DoList until that frame.
    Frame += 2;
    EventClass later(As_Target(Tank), MISSION_MOVE, TARGET_NONE, there);
    Frame -= 2;
    OutList.Add(later);
    // Two orders of this frame: the second one stands.
    Queue_Mission_Event(As_Target(Tank), MISSION_MOVE, TARGET_NONE, here);
    OutList.Add(EventClass(EventClass::IDLE, As_Target(Tank)));
    Process_Event_Queue();
    EXPECT_EQ(Tank->Destination, TARGET_NONE);
    // The waiting event at the head keeps the two done ones behind it.
    EXPECT_EQ(DoList.Count, 3);
    ++Frame;
    Process_Event_Queue();
    EXPECT_EQ(Tank->Destination, TARGET_NONE);
    EXPECT_EQ(DoList.Count, 3);
    ++Frame;
    Process_Event_Queue();
    EXPECT_EQ(Tank->Destination, there);
    EXPECT_EQ(DoList.Count, 0);
    EXPECT_TRUE(GameRunning);
}

TEST_F(Queue, ALateEventEndsTheGame)
{
    Frame -= 1;
    EventClass late(As_Target(Tank), MISSION_MOVE, TARGET_NONE, Cell_As_Target(FightWorld::Cell(30, 30)));
    Frame += 1;
    DoList.Add(late);
    Process_Event_Queue();
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(Tank->Destination, TARGET_NONE);
}

TEST_F(Queue, AFullDoListDropsTheNewEvent)
{
    Frame += 100;
    EventClass waiting(EventClass::IDLE, As_Target(Tank));
    Frame -= 100;
    while (DoList.Add(waiting)) {
    }
    ASSERT_EQ(DoList.Count, DO_LIST_SIZE);
    Queue_Mission_Event(As_Target(Tank), MISSION_MOVE, TARGET_NONE, Cell_As_Target(FightWorld::Cell(30, 30)));
    Process_Event_Queue();
    EXPECT_EQ(OutList.Count, 0);
    EXPECT_EQ(DoList.Count, DO_LIST_SIZE);
    EXPECT_EQ(Tank->Destination, TARGET_NONE);
    EXPECT_TRUE(GameRunning);
}

TEST_F(Queue, CraftedEventsDoNothing)
{
    const TARGET tank = As_Target(Tank);
    const TARGET foe = As_Target(Foe);
    const TARGET cell = Cell_As_Target(FightWorld::Cell(30, 30));
    // A vehicle that was here once: its slot is free now.
    UnitClass* gone = World.Place_Unit(3, 1, 60, 60);
    const TARGET dead = As_Target(gone);
    gone->Limbo();
    delete gone;
    auto with_byte = [](EventClass event, int offset, uint8_t value) {
        event.Data[offset - 5] = value;
        return event;
    };
    struct Case {
        const char* What;
        EventClass Event;
    } cases[] = {
        {"another house's vehicle", EventClass(foe, MISSION_MOVE, TARGET_NONE, cell)},
        {"another house's vehicle, in formation", EventClass(foe, MISSION_MOVE, TARGET_NONE, cell, 2, 50)},
        {"mission 99", with_byte(EventClass(tank, MISSION_MOVE, TARGET_NONE, cell), 9, 99)},
        {"a dead target", EventClass(tank, MISSION_ATTACK, dead, TARGET_NONE)},
        {"a dead destination", EventClass(tank, MISSION_MOVE, TARGET_NONE, dead)},
        {"a house as target", EventClass(tank, MISSION_ATTACK, Build_Target(RTTI_HOUSE, 1), TARGET_NONE)},
        {"whom dead", EventClass(dead, MISSION_MOVE, TARGET_NONE, cell)},
        {"whom garbage", EventClass(0xFFFFFFFFu, MISSION_MOVE, TARGET_NONE, cell)},
        {"a sender without a house", From(9, EventClass(tank, MISSION_MOVE, TARGET_NONE, cell))},
        {"idle for another's", EventClass(EventClass::IDLE, foe)},
        {"scatter for another's", EventClass(EventClass::SCATTER, foe)},
        {"repair for another's", EventClass(EventClass::REPAIR, foe)},
        {"sell another's", EventClass(EventClass::SELL, foe)},
        {"sell a vehicle off a building", EventClass(EventClass::SELL, tank)},
        {"primary of a vehicle", EventClass(EventClass::PRIMARY, tank)},
        {"archive for another's", EventClass(EventClass::ARCHIVE, foe, cell)},
        {"archive of a dead target", EventClass(EventClass::ARCHIVE, tank, dead)},
        {"ally with house 200", EventClass(EventClass::ALLY, int32_t(200))},
        {"ally with itself", EventClass(EventClass::ALLY, int32_t(World.Player->Type_Number()))},
        {"ally with a house not there", EventClass(EventClass::ALLY, int32_t(7))},
        {"place at cell 20000", EventClass(EventClass::PLACE, int8_t(RTTI_BUILDING), int32_t(20000))},
        {"place kind 99", EventClass(EventClass::PLACE, int8_t(99), int32_t(100))},
        {"produce type 999", EventClass(EventClass::PRODUCE, int8_t(RTTI_UNITTYPE), int32_t(999))},
        {"produce kind 99", EventClass(EventClass::PRODUCE, int8_t(99), int32_t(1))},
        {"game speed 1000", EventClass(EventClass::GAMESPEED, int32_t(1000))},
        {"game speed -1", EventClass(EventClass::GAMESPEED, int32_t(-1))},
        {"special weapon 50", EventClass(EventClass::SPECIAL_PLACE, int32_t(50), int16_t(100))},
        {"special weapon at cell -5", EventClass(EventClass::SPECIAL_PLACE, int32_t(1), int16_t(-5))},
        {"sell the wall at cell 20000", EventClass(EventClass::SELLCELL, int16_t(20000))},
        {"animation 120", EventClass(int8_t(120), int8_t(-1), FightWorld::Centre(30, 30))},
        {"animation for house 50", EventClass(int8_t(0), int8_t(50), FightWorld::Centre(30, 30))},
        {"animation off the map", EventClass(int8_t(0), int8_t(-1), XY_Coord(200 * 256, 10))},
        {"timing at rate 1000",
         with_byte(with_byte(with_byte(EventClass(EventClass::TIMING, int32_t(0)), 5, 0xE8), 6, 3), 7, 10)},
        {"options from another player", From(World.Enemy->ID, EventClass(EventClass::OPTIONS))},
        {"code 200", with_byte(EventClass(EventClass::EMPTY), 5, 1)},
    };
    cases[std::size(cases) - 1].Event.Type = EventClass::EventType(200);
    for (Case& c : cases) {
        SCOPED_TRACE(c.What);
        Snapshot before({Tank, Foe});
        c.Event.Execute();
        EXPECT_TRUE(Snapshot({Tank, Foe}) == before);
        EXPECT_TRUE(Tank->IsActive && Foe->IsActive);
    }
}

TEST_F(Queue, RandomRecordsNeverBreakTheGame)
{
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        uint8_t bytes[EventClass::SIZE];
        for (uint8_t& b : bytes) b = uint8_t(random());
        // Mostly the houses that exist, and whom often a real object.
        bytes[4] = uint8_t((bytes[4] & 0x87) | (random() % 4) << 3);
        if (random() % 2) {
            TARGET whom = As_Target(random() % 2 ? Tank : Foe);
            std::memcpy(&bytes[5], &whom, 4);
        }
        EventClass event;
        event.Decode(bytes);
        // Leaving the game is real: keep it out.
        if (event.Type == EventClass::EXIT) continue;
        // The sanitizers watch every one of them.
        event.Execute();
    }
}

TEST_F(Queue, KnownEventsDoWhatTheySay)
{
    const int enemy = World.Enemy->Type_Number();
    EventClass(EventClass::ALLY, int32_t(enemy)).Execute();
    EXPECT_TRUE(World.Player->Is_Ally(World.Enemy));
    EventClass(EventClass::ALLY, int32_t(enemy)).Execute();
    EXPECT_FALSE(World.Player->Is_Ally(World.Enemy));

    int32_t speed = PlayerOptions.GameSpeed;
    EventClass(EventClass::GAMESPEED, int32_t(6)).Execute();
    EXPECT_EQ(PlayerOptions.GameSpeed, 6);
    PlayerOptions.GameSpeed = speed;

    const TARGET cell = Cell_As_Target(FightWorld::Cell(25, 25));
    EventClass(EventClass::ARCHIVE, As_Target(Tank), cell).Execute();
    EXPECT_EQ(Tank->ArchiveTarget, cell);

    Tank->Assign_Mission(MISSION_MOVE);
    Tank->Assign_Destination(cell);
    EventClass(EventClass::IDLE, As_Target(Tank)).Execute();
    EXPECT_EQ(Tank->Destination, TARGET_NONE);

    uint32_t flags = SpecialFlags;
    EventClass(SPECIAL_SHROUD_REGROWS | SPECIAL_NO_DAMAGE).Execute();
    EXPECT_EQ(SpecialFlags, SPECIAL_SHROUD_REGROWS | SPECIAL_NO_DAMAGE);
    SpecialFlags = flags;

    // An animation another house owns runs here unseen.
    int anims = Anims.Count();
    EventClass(int8_t(0), int8_t(enemy), FightWorld::Centre(30, 30)).Execute();
    EventClass(int8_t(0), int8_t(-1), FightWorld::Centre(31, 30)).Execute();
    ASSERT_EQ(Anims.Count(), anims + 2);
    EXPECT_TRUE(Anims.Active_Ptr(anims)->IsInvisible);
    EXPECT_FALSE(Anims.Active_Ptr(anims + 1)->IsInvisible);

    int ahead = Session.MaxAhead;
    EventClass timing(EventClass::TIMING, int32_t(0));
    timing.Data[0] = 30;  // frame rate
    timing.Data[2] = 12;  // lead
    timing.Execute();
    EXPECT_EQ(Session.FrameRate, 30);
    EXPECT_EQ(Session.MaxAhead, 12);
    Session.MaxAhead = ahead;
    Session.FrameRate = 60;

    int dialog = PendingDialog;
    Queue_Options_Event();
    Process_Event_Queue();
    EXPECT_EQ(PendingDialog, 1);
    PendingDialog = uint8_t(dialog);

    EventClass(EventClass::DESTRUCT).Execute();
    EXPECT_TRUE(World.Player->IsDying);
}

TEST_F(Queue, TheStateSumFollowsTheState)
{
    Sum_Game_State();
    const uint32_t first = StateCRC;
    const uint32_t seed = CurrentScenario.SyncRandom.Seed;
    Sum_Game_State();
    EXPECT_EQ(StateCRC, first);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);  // a game on one machine draws nothing

    Tank->TurretFacing.Set_Current(64);
    Sum_Game_State();
    EXPECT_NE(StateCRC, first);
    Tank->TurretFacing.Set_Current(0);
    Sum_Game_State();
    EXPECT_EQ(StateCRC, first);

    CurrentScenario.SyncRandom.Next();
    Sum_Game_State();
    EXPECT_NE(StateCRC, first);

    // A network game draws a number each time.
    GameType type = Session.Type;
    Session.Type = GAME_IPX;
    uint32_t before = CurrentScenario.SyncRandom.Seed;
    Sum_Game_State();
    EXPECT_NE(CurrentScenario.SyncRandom.Seed, before);
    Session.Type = type;
}

namespace {

// A short game: the player's tank drives toward the enemy's guarding tank
// and is told to attack it, and both fire. The state sum of every frame is
// taken before the frame's events are executed, as the playback sums it.
struct Game {
    static constexpr int FRAMES = 240;

    // recording: the events go to the file; playing: they come from it;
    // hostile: the player also orders the enemy's tank about; summing: the
    // state is summed on every frame (and always once at the end).
    static std::vector<uint32_t> Run(MemoryFileClass* file, bool recording, bool playing, bool hostile,
                                     bool summing = true)
    {
        FightWorld world;
        OutList.Clear();
        DoList.Clear();
        UnitTypeClass* type = UnitTypeClass::Type_By_Index(3);
        type->MaxSpeed = 60;
        type->ROT = 8;
        // Shots too weak to destroy either tank in the time.
        type->Primary = world.Arm(2, 1, 5 * 256, 30, world.Small);
        type->MaxAmmo = -1;
        UnitClass* tank = world.Place_Unit(3, 1, 22, 30);
        UnitClass* foe = world.Place_Unit(3, 2, 34, 30);
        foe->IsDiscoveredByPlayer = 1;
        tank->IsDiscoveredByPlayer = 1;
        foe->Assign_Mission(MISSION_GUARD);
        Session.Record = recording;
        Session.Play = playing;
        Session.RecordFile = file;
        std::vector<uint32_t> sums;
        for (int f = 0; f < FRAMES && GameRunning; ++f) {
            if (!playing) {
                if (f == 3) {
                    Queue_Mission_Event(As_Target(tank), MISSION_MOVE, TARGET_NONE,
                                        Cell_As_Target(FightWorld::Cell(28, 32)));
                }
                if (f == 40) Queue_Mission_Event(As_Target(tank), MISSION_ATTACK, As_Target(foe), TARGET_NONE);
                if (hostile && f % 20 == 5) {
                    Queue_Mission_Event(As_Target(foe), MISSION_MOVE, TARGET_NONE,
                                        Cell_As_Target(FightWorld::Cell(60, 60)));
                    OutList.Add(EventClass(EventClass::SCATTER, As_Target(foe)));
                }
            }
            Logic.Process();
            if (!playing && summing) {
                Sum_Game_State();
                sums.push_back(StateCRC);
            }
            Process_Event_Queue();
            // The queue sums the frame at the same point.
            if (!playing && summing) { EXPECT_EQ(StateCRCRing[Frame & 31], sums.back()); }
            if (playing && GameRunning) sums.push_back(StateCRC);
            ++Frame;
        }
        Session.Record = false;
        Session.Play = false;
        Session.RecordFile = nullptr;
        OutList.Clear();
        DoList.Clear();
        // The state the game ended in, last.
        Sum_Game_State();
        sums.push_back(StateCRC);
        return sums;
    }
};

}  // namespace

TEST(QueueGame, APlaybackGivesTheSameStateSumsAtEveryFrame)
{
    MemoryFileClass file(nullptr, 1 << 16);
    ASSERT_TRUE(file.Open(WRITE));
    std::vector<uint32_t> recorded = Game::Run(&file, true, false, false);
    file.Close();
    ASSERT_EQ(recorded.size(), size_t(Game::FRAMES + 1));
    // The game did something: the sums move.
    EXPECT_NE(recorded.front(), recorded.back());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(file.Open(READ));
        std::vector<uint32_t> played = Game::Run(&file, false, true, false);
        file.Close();
        ASSERT_EQ(played.size(), recorded.size());
        for (size_t f = 0; f < recorded.size(); ++f) ASSERT_EQ(played[f], recorded[f]) << "frame " << f;
    }
}

TEST(QueueGame, SummingTheStateChangesNothing)
{
    // The state after the last frame, with a sum on every frame and without.
    std::vector<uint32_t> summed = Game::Run(nullptr, false, false, false);
    std::vector<uint32_t> unsummed = Game::Run(nullptr, false, false, false, false);
    ASSERT_EQ(unsummed.size(), 1u);
    EXPECT_EQ(summed.back(), unsummed.back());
}

TEST(QueueGame, OrdersForAnEnemyVehicleChangeNoStateSum)
{
    std::vector<uint32_t> plain = Game::Run(nullptr, false, false, false);
    std::vector<uint32_t> hostile = Game::Run(nullptr, false, false, true);
    EXPECT_EQ(plain, hostile);
}

TEST(QueueGame, ABrokenRecordingEndsThePlayback)
{
    // Frame 0 names more events than the ring holds.
    uint8_t bytes[4] = {0x01, 0x02, 0x00, 0x00};
    MemoryFileClass file(bytes, sizeof(bytes));
    ASSERT_TRUE(file.Open(READ));
    std::vector<uint32_t> played = Game::Run(&file, false, true, false);
    EXPECT_EQ(played.size(), 1u);  // no frame, only the end state
    EXPECT_EQ(DoList.Count, 0);
}

namespace {

// A building of the house standing on the map as far as its house's
// factories go.
BuildingClass* Standing(const char* type, int house)
{
    BuildingClass* building = new BuildingClass(BuildingTypeClass::Type_From_Name(type), house);
    building->IsInLimbo = 0;
    return building;
}

}  // namespace

TEST_F(Queue, PrimaryMakesTheFactoryTheHousesOwnOfItsKind)
{
    BuildingClass* first = Standing("WEAP", 1);
    BuildingClass* second = Standing("WEAP", 1);
    BuildingClass* barracks = Standing("BARR", 1);
    BuildingClass* theirs = Standing("WEAP", 2);
    barracks->IsPrimary = 1;
    theirs->IsPrimary = 1;
    EventClass(EventClass::PRIMARY, As_Target(first)).Execute();
    EXPECT_TRUE(first->IsPrimary);
    EventClass(EventClass::PRIMARY, As_Target(second)).Execute();
    EXPECT_FALSE(first->IsPrimary);
    EXPECT_TRUE(second->IsPrimary);
    EXPECT_TRUE(barracks->IsPrimary);  // another kind's
    EXPECT_TRUE(theirs->IsPrimary);    // another house's
    // Not the sender's to choose.
    EventClass(EventClass::PRIMARY, As_Target(theirs)).Execute();
    EXPECT_TRUE(theirs->IsPrimary);
    EventClass(EventClass::PRIMARY, As_Target(second)).Execute();
    EXPECT_FALSE(second->IsPrimary);
}

TEST_F(Queue, AWallCellIsSoldForHalfItsBuildingsCost)
{
    BuildingTypeClass::Type_By_Index(39)->Cost = 101;
    const CELL ours = FightWorld::Cell(50, 50);
    const CELL theirs = FightWorld::Cell(51, 50);
    for (CELL cell : {ours, theirs}) {
        Map[cell].OverlayType = 2;
        Map[cell].OverlayData = 0;
    }
    Map[ours].OwnerHouse = int8_t(World.Player->Type_Number());
    Map[theirs].OwnerHouse = int8_t(World.Enemy->Type_Number());
    ASSERT_TRUE(OverlayTypeClass::From_Index(2)->IsWall);
    const int32_t credits = World.Player->Credits;
    EventClass(EventClass::SELLCELL, int16_t(theirs)).Execute();
    EXPECT_EQ(Map[theirs].OverlayType, 2);
    EXPECT_EQ(World.Player->Credits, credits);
    // What aimed at the wall forgets it with the wall.
    Foe->Assign_Target(Cell_As_Target(ours));
    ASSERT_EQ(Foe->Target, Cell_As_Target(ours));
    EventClass(EventClass::SELLCELL, int16_t(ours)).Execute();
    EXPECT_EQ(Map[ours].OverlayType, 255);
    EXPECT_EQ(Map[ours].OwnerHouse, -1);
    EXPECT_EQ(World.Player->Credits, credits + 50);
    EXPECT_EQ(Foe->Target, TARGET_NONE);
}
