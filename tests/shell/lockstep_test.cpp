// The lockstep of a LAN game in-process: this test process is the first
// player, on the kit's skirmish map on the manual clock, and a scripted
// peer on a thread of its own plays the second over its own IPX manager on
// another loopback address. The peer speaks the event packets, echoes the
// sums this machine sends, and moves the clock on while this machine waits
// for it, so that waits, boxes and time-outs run in manual time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "houses/house.h"
#include "library/buffer.h"
#include "model/logic.h"
#include "model/target.h"
#include "net/ipxmgr.h"
#include "net/nettest.h"
#include "net/session.h"
#include "platform/timer.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/queuepacket.h"
#include "shell/startup.h"
#include "support/scripted.h"
#include "support/kitgame.h"
#include "units/unit.h"

namespace {

using nettest::Local_Address;
using nettest::Test_Port;

using nettest::Node_Of;

uint32_t Word(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The second player, as its machine's lockstep would play it: a frame-sync
// message at the start, then on each of its send frames one packet with the
// events scripted for that frame, stamped a lead ahead, and the sum this
// machine reported for that frame. It runs only as far as this machine's
// reports let it.
class ScriptedPeer {
public:
    ScriptedPeer(int host, int protocol, int lead, int send_rate, uint32_t own_id, uint32_t local_id)
        : Protocol(protocol), Lead(lead), Step(protocol == COMM_PROTOCOL_MULTI_E_COMP ? send_rate : 1), OwnID(own_id),
          LocalID(local_id),
          // Room for every packet this machine sends while a loaded test
          // machine keeps the peer's thread waiting: a frame whose sum it
          // never read would hold it for good.
          Manager(198, 520, 10, 64, 0x8813, 0xAA00)
    {
        Manager.Set_Network_Address(Local_Address(host), Test_Port());
        Ready = Manager.Init() && Manager.Create_Connection(HOUSE_MULTI1, "Local", Node_Of(2));
    }
    ~ScriptedPeer() { Stop(); }

    // The waits counted from before this machine's first: a wait that began
    // before the thread did is still seen.
    void Start()
    {
        uint64_t waits = platform::Manual_Clock_Waits();
        Thread = std::thread([this, waits] { Run(waits); });
    }
    void Stop()
    {
        Done = true;
        if (Thread.joinable()) Thread.join();
    }

    // Script, set before Start.
    std::map<int, std::vector<EventClass>> Orders;  // by the peer's frame
    int HoldAt = -1;              // the frame the peer falls silent at
    uint32_t HoldFor = 0;         // for so many ms of the manual clock (0: for good)
    bool TalksWhileHeld = false;  // held, it still sends its frame-sync message
    int WrongSumFrom = 1 << 30;   // from this frame on the sums it reports differ
    int GarbageAt = -1;           // from this frame on four send frames each
                                  // send a malformed packet first
    // When it hears this machine give a player up, it gives the same one up
    // on the frame heard plus this shift, and hands over the lost player's
    // events (their frames as offsets from the frame heard).
    bool AnswersLoss = false;
    int LossShift = 0;
    std::vector<EventClass> HandOver;
    int LostHouse = -1;
    uint32_t LostID = 0;

    bool Ready = false;
    // What the peer heard of this machine: its events, by the frame they
    // were stamped for.
    std::mutex Lock;
    std::map<uint32_t, std::vector<EventClass>> Heard;
    // This machine's claim on a lost player (-1 none yet), and the lost
    // player's events it handed over, with the frame they were for.
    int HeardClaim = -1;
    int HeardLost = -1;
    int HeardHandFrame = -1;
    std::vector<EventClass> HeardHandOver;

private:
    uint32_t Stamp(int frame) const
    {
        int stamped = frame + Lead;
        if (Protocol == COMM_PROTOCOL_MULTI_E_COMP) stamped = (stamped + Step - 1) / Step * Step;
        return uint32_t(stamped);
    }
    void Send(const uint8_t* bytes, int length, bool ack) { Manager.Send_Message(bytes, length, ack, HOUSE_MULTI1); }

    // A malformed packet, one of four kinds: too short; of no packet type;
    // the header of another sender; an event of no type.
    void Send_Garbage(int kind)
    {
        uint8_t bytes[60] = {};
        EventClass info(EventClass::FRAMEINFO);
        info.Frame = Stamp(Frame);
        info.ID = kind == 2 ? LocalID : OwnID;
        int taken = 0;
        int length = Pack_Events(Protocol, bytes, sizeof bytes, info, nullptr, 0, taken);
        switch (kind) {
        case 0: length = 5; break;
        case 1: bytes[0] = 0xEE; break;
        case 3:
            bytes[length] = EventClass::LAST_EVENT;
            length += Protocol == 0 ? EventClass::SIZE : 1;
            break;
        default: break;
        }
        Send(bytes, length, true);
    }

    void Send_Frame(int frame, uint32_t sum)
    {
        std::vector<EventClass> events = Orders[frame];
        for (EventClass& event : events) {
            event.Frame = Stamp(frame);
            event.ID = OwnID;
        }
        EventClass info(EventClass::FRAMEINFO);
        info.Frame = Stamp(frame);
        info.ID = OwnID;
        if (frame >= WrongSumFrom) sum += 1;
        for (int i = 0; i < 4; ++i) info.Data[i] = uint8_t(sum >> (8 * i));
        info.Data[4] = uint8_t(Sent);
        info.Data[5] = uint8_t(Sent >> 8);
        info.Data[6] = uint8_t(Stamp(frame) - uint32_t(frame));
        uint8_t bytes[EVENT_PACKET_SIZE];
        int taken = 0;
        int length = Pack_Events(Protocol, bytes, sizeof bytes, info, events.data(), int(events.size()), taken);
        Send(bytes, length, !events.empty());
        Sent = uint16_t(Sent + taken);
    }

    void Absorb_Loss(const uint8_t* bytes, int length)
    {
        LossPacket packet;
        if (!Unpack_Loss(bytes, length, packet)) return;
        std::lock_guard<std::mutex> guard(Lock);
        if (packet.Kind == LOSS_EVENTS) {
            HeardHandFrame = int(packet.Frame);
            for (int i = 0; i < packet.Count; ++i) HeardHandOver.push_back(packet.Events[i]);
            return;
        }
        HeardClaim = int(packet.Frame);
        HeardLost = packet.Lost;
        if (!AnswersLoss || packet.Lost != LostHouse) return;
        const uint32_t claim = packet.Frame + uint32_t(LossShift);
        uint8_t out[LOSS_HEADER_SIZE + LOSS_PACKET_EVENTS * EventClass::SIZE];
        Send(out, Pack_Loss_Claim(out, claim, OwnID, LostHouse, LostID), true);
        if (LossShift <= 0) return;
        std::vector<EventClass> events = HandOver;
        for (EventClass& event : events) {
            event.Frame = packet.Frame + event.Frame;
            event.ID = LostID;
        }
        Send(out, Pack_Loss_Events(out, claim, OwnID, LostHouse, LostID, int(events.size()), 0, events.data(),
                                   int(events.size())),
             true);
    }

    void Absorb(const uint8_t* bytes, int length)
    {
        if (length >= 1 && (bytes[0] == LOSS_CLAIM || bytes[0] == LOSS_EVENTS)) {
            Absorb_Loss(bytes, length);
            return;
        }
        if (length < FRAME_SYNC_SIZE) return;
        int reached = int(Word(bytes + 1) & EventClass::FRAME_MASK) - bytes[11];
        if (bytes[0] == EventClass::FRAMESYNC) return;
        EventClass events[MAX_PACKET_EVENTS];
        int count = Unpack_Events(Protocol, bytes, length, int(LocalID), events, MAX_PACKET_EVENTS);
        if (count <= 0) return;
        Sums[reached] = events[0].Word_At(5);
        std::lock_guard<std::mutex> guard(Lock);
        for (int i = 1; i < count; ++i) Heard[events[i].Frame].push_back(events[i]);
    }

    void Run(uint64_t waits)
    {
        bool holding = false;
        uint32_t held_since = 0;
        uint32_t talked = 0;
        uint8_t sync[FRAME_SYNC_SIZE];
        Pack_Frame_Sync(sync, Stamp(0), OwnID, 0, 0, uint8_t(Stamp(0)));
        Send(sync, FRAME_SYNC_SIZE, false);
        while (!Done) {
            Manager.Service();
            uint8_t bytes[EVENT_PACKET_SIZE];
            int length = sizeof bytes;
            int sender = 0;
            while (Manager.Get_Message(bytes, &length, &sender)) {
                Absorb(bytes, length);
                length = sizeof bytes;
            }
            bool held = Frame == HoldAt;
            if (held && !holding) {
                holding = true;
                held_since = platform::Clock_Milliseconds();
            }
            if (held && HoldFor != 0 && platform::Clock_Milliseconds() - held_since >= HoldFor) {
                HoldAt = -1;
                held = false;
            }
            if (held && TalksWhileHeld && platform::Clock_Milliseconds() - talked >= 100) {
                talked = platform::Clock_Milliseconds();
                Pack_Frame_Sync(sync, Stamp(Frame), OwnID, 0, Sent, uint8_t(Stamp(Frame) - uint32_t(Frame)));
                Send(sync, FRAME_SYNC_SIZE, false);
            }
            auto sum = Sums.find(Frame);
            if (!held && sum != Sums.end()) {
                if (GarbageAt >= 0 && Frame >= GarbageAt && Frame < GarbageAt + 4 * Step) {
                    Send_Garbage((Frame - GarbageAt) / Step);
                }
                Send_Frame(Frame, sum->second);
                Frame += Step;
            }
            // This machine waits on the clock: a tick goes by for each wait.
            uint64_t now = platform::Manual_Clock_Waits();
            if (now != waits) {
                waits = now;
                platform::Manual_Clock_Advance(17);
            } else {
                usleep(50);
            }
        }
    }

    const int Protocol;
    const int Lead;
    const int Step;
    const uint32_t OwnID;
    const uint32_t LocalID;
    IPXManagerClass Manager;
    std::thread Thread;
    std::atomic<bool> Done{false};
    int Frame = 0;
    uint16_t Sent = 0;
    std::map<int, uint32_t> Sums;
};

int Answer_Go_On(const char*, const char*, unsigned) { return platform::IDYES; }

class Lockstep : public ::testing::TestWithParam<int>, public testsupport::KitGame {
public:
    Lockstep() : KitGame(Answer_Go_On) { std::remove("OUT.TXT"); }
    ~Lockstep() override
    {
        Peer.reset();
        Third.reset();
        while (IpxManager.Num_Connections() > 0) IpxManager.Delete_Connection(IpxManager.Connection_ID(0));
        // The game's manager lets its address go and takes the settings'
        // again for the next test.
        IpxManager.Endpoint().Shut_Down();
        IpxManager.Set_Network_Address(0, 0);
        Session.Type = GAME_NORMAL;
        Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
        Session.MaxAhead = 5;
        Session.SendRate = 3;
        OutList.Clear();
        DoList.Clear();
        std::remove("OUT.TXT");
    }

    // The two players' skirmish begun on both machines alike; this machine
    // the first multiplayer house, the peer the second.
    void Begin_Game(int protocol, int players = 2)
    {
        Session.Free_Lists();
        const char* const names[] = {"Local", "Peer", "Third"};
        for (int n = 0; n < players; ++n) {
            const char* name = names[n];
            NetNode* node = new NetNode;
            std::snprintf(node->Name, sizeof node->Name, "%s", name);
            node->Color = uint8_t(Session.Players.Count() * 2 + 1);
            node->Side = HOUSE_GREECE;
            Session.Players.Add(node);
        }
        Session.NumPlayers = players;
        Session.AIPlayers = 1;
        Session.Credits = 10000;
        Session.Bases = true;
        Session.UnitCount = 6;
        BuildLevel = 10;
        Session.Type = GAME_IPX;
        Session.Protocol = protocol;
        Session.MaxAhead = 6;
        Session.SendRate = 3;
        GameRunning = true;
        OutList.Clear();
        DoList.Clear();
        CurrentScenario.SyncRandom.Seed = 4711;
        ASSERT_TRUE(Begin("SCM01EA.INI"));
        Frame = 0;
        // The game reads the mouse while it waits: it rests over the map,
        // away from the edges that scroll it.
        platform::InputEvent move;
        move.Kind = platform::InputEvent::POINTER_MOVE;
        move.X = 240;
        move.Y = 200;
        platform::Inject_Input_Event(move);
        Pump_Messages();
        ASSERT_EQ(PlayerPtr, HouseClass::Find_By_Type(HOUSE_MULTI1));
        Other = HouseClass::Find_By_Type(HOUSE_MULTI2);
        ASSERT_NE(Other, nullptr);
        ASSERT_TRUE(Other->IsHuman);
        IpxManager.Set_Network_Address(Local_Address(2), Test_Port());
        ASSERT_TRUE(IpxManager.Init());
        // Each test's peer on an address of its own: what the last one sent
        // after its test had ended is not taken for this game's.
        static int host = 2;
        host = host < 250 ? host + 1 : 3;
        ASSERT_TRUE(IpxManager.Create_Connection(HOUSE_MULTI2, "Peer", Node_Of(host)));
        Peer = std::make_unique<ScriptedPeer>(host, protocol, Session.MaxAhead, Session.SendRate, uint32_t(Other->ID),
                                              uint32_t(PlayerPtr->ID));
        ASSERT_TRUE(Peer->Ready);
        if (players < 3) return;
        ThirdHouse = HouseClass::Find_By_Type(HOUSE_MULTI3);
        ASSERT_NE(ThirdHouse, nullptr);
        ASSERT_TRUE(ThirdHouse->IsHuman);
        host = host < 250 ? host + 1 : 3;
        ASSERT_TRUE(IpxManager.Create_Connection(HOUSE_MULTI3, "Third", Node_Of(host)));
        Third = std::make_unique<ScriptedPeer>(host, protocol, Session.MaxAhead, Session.SendRate,
                                               uint32_t(ThirdHouse->ID), uint32_t(PlayerPtr->ID));
        ASSERT_TRUE(Third->Ready);
    }

    // One frame as the game loop plays it; the ticks of the system timer it
    // took.
    uint32_t Play_Frame()
    {
        uint32_t start = SystemTickSource::Now();
        Logic.Process();
        Process_Event_Queue();
        if (GameRunning) ++Frame;
        return SystemTickSource::Now() - start;
    }

    UnitClass* Vehicle_Of(HouseClass* house)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            if (Units.Active_Ptr(i)->House == house) return Units.Active_Ptr(i);
        }
        return nullptr;
    }

    HouseClass* Other = nullptr;
    HouseClass* ThirdHouse = nullptr;
    std::unique_ptr<ScriptedPeer> Peer;
    std::unique_ptr<ScriptedPeer> Third;
};

INSTANTIATE_TEST_SUITE_P(Protocols, Lockstep, ::testing::Values(0, 1, 2));

// Orders of both players take effect on the frame they were stamped for, a
// lead after they were given, on this machine as on the peer's.
TEST_P(Lockstep, OrdersOfBothPlayersTakeEffectALeadAfterTheyWereGiven)
{
    Begin_Game(GetParam());
    UnitClass* mine = Vehicle_Of(PlayerPtr);
    UnitClass* theirs = Vehicle_Of(Other);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    const TARGET goal = Cell_As_Target(Cell_Of_Coord(mine->Center_Coord()) + 3);
    const TARGET their_goal = Cell_As_Target(Cell_Of_Coord(theirs->Center_Coord()) + 3);
    // Three objects with one order travel as one run in the compressed
    // forms.
    for (int i = 0; i < 3; ++i) {
        Peer->Orders[9].push_back(EventClass(i == 0 ? As_Target(theirs) : TARGET(0x12345600 + i), MISSION_MOVE,
                                             TARGET_NONE, their_goal));
    }
    Peer->Start();
    // The lead is 6, a multiple of protocol 2's send rate.
    const uint32_t order_frame = 9 + 6;
    uint32_t my_order_frame = 0;
    for (int f = 0; f < 24 && GameRunning; ++f) {
        if (Frame == 6) {
            ASSERT_TRUE(Queue_Mission_Event(As_Target(mine), MISSION_MOVE, TARGET_NONE, goal));
            my_order_frame = 6 + 6;
        }
        int frame = Frame;
        Play_Frame();
        if (uint32_t(frame) + 1 == order_frame) {
            EXPECT_NE(theirs->Destination, their_goal) << "frame " << frame;
        }
        if (uint32_t(frame) == order_frame) {
            EXPECT_EQ(theirs->Destination, their_goal) << "frame " << frame;
        }
        if (my_order_frame != 0 && uint32_t(frame) + 1 == my_order_frame) {
            EXPECT_NE(mine->Destination, goal);
        }
        if (my_order_frame != 0 && uint32_t(frame) == my_order_frame) {
            EXPECT_EQ(mine->Destination, goal);
        }
    }
    EXPECT_TRUE(GameRunning);
    Peer->Stop();
    std::lock_guard<std::mutex> guard(Peer->Lock);
    ASSERT_EQ(Peer->Heard[my_order_frame].size(), 1u);
    EXPECT_EQ(Peer->Heard[my_order_frame][0].Word_At(14), goal);
    EXPECT_EQ(Peer->Heard[my_order_frame][0].ID, uint32_t(PlayerPtr->ID));
}

// A peer that falls silent for a while holds this machine at the frame its
// reports no longer cover, with the waiting box shown; once it answers the
// game goes on and nobody has been dropped.
TEST_P(Lockstep, ALatePeerIsWaitedForWithTheWaitingBox)
{
    Begin_Game(GetParam());
    const int hold = GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 12 : 10;
    Peer->HoldAt = hold;
    Peer->HoldFor = 5000;
    Peer->Start();
    std::map<int, uint32_t> took;
    for (int f = 0; f < 30 && GameRunning; ++f) {
        int frame = Frame;
        took[frame] = Play_Frame();
    }
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(Frame, 30);
    // The frame that needed the silent frame's report waited the whole
    // silence; none before it waited long.
    int waited = -1;
    for (const auto& [frame, ticks] : took) {
        if (ticks >= 240) {
            waited = frame;
            break;
        }
    }
    // The peer's last report was of the frame before the silence (in
    // protocol 2 of the send frame before); the lead covers the frames up to
    // a lead past it.
    EXPECT_EQ(waited, GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? hold + 3 : hold - 1 + Session.MaxAhead);
    EXPECT_EQ(IpxManager.Num_Connections(), 1);
    EXPECT_TRUE(Other->IsHuman);
    EXPECT_EQ(Session.NumPlayers, 2);
}

// A peer silent past the time-out is taken out of the game: its house goes
// to the computer and this machine plays on alone.
TEST_P(Lockstep, APeerSilentPastTheTimeOutIsDroppedAndTheGameGoesOn)
{
    Begin_Game(GetParam());
    Peer->HoldAt = 10 - 10 % (GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 3 : 1);
    Peer->Start();
    uint32_t longest = 0;
    for (int f = 0; f < 40 && GameRunning; ++f) longest = std::max(longest, Play_Frame());
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(Frame, 40);
    // The time-out is 900 ticks.
    EXPECT_GE(longest, 900u);
    EXPECT_LT(longest, 960u);
    EXPECT_EQ(IpxManager.Num_Connections(), 0);
    EXPECT_FALSE(Other->IsHuman);
    EXPECT_EQ(Session.NumPlayers, 1);
}

// Three players, the third of whom falls silent for good, sending no exit.
// This machine and the second hold different amounts of its last events
// and each gives it up on a frame of its own: they agree on the later of
// the two, the machine standing there hands the other the lost player's
// events it lacks, and both take the house over on that frame having
// executed the same events. shift: where the second machine stands,
// against this one.
void Lose_The_Third(Lockstep& game, int shift)
{
    const int step = game.GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 3 : 1;
    game.Begin_Game(game.GetParam(), 3);
    if (::testing::Test::HasFatalFailure()) return;
    HouseClass* lost = game.ThirdHouse;
    UnitClass* unit = game.Vehicle_Of(lost);
    ASSERT_NE(unit, nullptr);
    const TARGET goal = Cell_As_Target(Cell_Of_Coord(unit->Center_Coord()) + 3);
    const EventClass order(As_Target(unit), MISSION_MOVE, TARGET_NONE, goal);
    const int hold = 12;
    game.Third->HoldAt = hold;
    if (shift < 0) {
        // Its last but one packet, which this machine has and the other not.
        game.Third->Orders[hold - 2 * step].push_back(order);
    } else {
        EventClass handed = order;
        handed.Frame = uint32_t(step);
        game.Peer->HandOver.push_back(handed);
    }
    game.Peer->AnswersLoss = true;
    game.Peer->LossShift = shift;
    game.Peer->LostHouse = HOUSE_MULTI3;
    game.Peer->LostID = uint32_t(lost->ID);
    game.Peer->Start();
    game.Third->Start();
    int ordered = -1;
    int left = -1;
    for (int f = 0; f < 80 && GameRunning; ++f) {
        const int frame = Frame;
        game.Play_Frame();
        // The vehicle as long as it is in the game.
        bool here = false;
        for (int i = 0; i < Units.Count(); ++i) here |= Units.Active_Ptr(i) == unit;
        if (ordered < 0 && here && unit->Destination == goal) ordered = frame;
        if (left < 0 && !lost->IsHuman) left = frame;
    }
    game.Peer->Stop();
    game.Third->Stop();
    EXPECT_TRUE(GameRunning);
    const int claim = game.Peer->HeardClaim;
    ASSERT_GT(claim, hold);
    EXPECT_EQ(left, claim + std::max(shift, 0));
    EXPECT_EQ(ordered, shift > 0 ? claim + step : claim - step);
    if (shift < 0) {
        EXPECT_EQ(game.Peer->HeardHandFrame, claim);
        ASSERT_EQ(game.Peer->HeardHandOver.size(), 1u);
        const EventClass& handed = game.Peer->HeardHandOver[0];
        EXPECT_EQ(int(handed.Frame), claim - step);
        EXPECT_EQ(handed.ID, uint32_t(lost->ID));
        EXPECT_EQ(handed.Word_At(14), goal);
    } else {
        EXPECT_TRUE(game.Peer->HeardHandOver.empty());
    }
    EXPECT_EQ(Session.NumPlayers, 2);
    EXPECT_EQ(IpxManager.Num_Connections(), 1);
    EXPECT_TRUE(game.Other->IsHuman);
    EXPECT_FALSE(std::ifstream("OUT.TXT").good());
}

TEST_P(Lockstep, ALostPlayerLeavesOnTheFrameOfTheSurvivorFurtherOn)
{
    Lose_The_Third(*this, 2 * (GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 3 : 1));
}

TEST_P(Lockstep, ALostPlayersEventsAreHandedToTheSurvivorBehind)
{
    Lose_The_Third(*this, -2 * (GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 3 : 1));
}

// The third player's machine dies while the second stands behind it, still
// talking (it waits for the third's last packet, which reached this machine
// alone): the time-out gives up the silent third, not the second, and the
// game goes on with the second once it has joined the claim.
TEST_P(Lockstep, TheTimeOutGivesUpTheSilentPlayerNotOneThatWaitsBehindIt)
{
    const int step = GetParam() == COMM_PROTOCOL_MULTI_E_COMP ? 3 : 1;
    Begin_Game(GetParam(), 3);
    Third->HoldAt = 12;
    Peer->HoldAt = 12 - 2 * step;
    Peer->HoldFor = 17000;
    Peer->TalksWhileHeld = true;
    Peer->AnswersLoss = true;
    Peer->LostHouse = HOUSE_MULTI3;
    Peer->LostID = uint32_t(ThirdHouse->ID);
    Peer->Start();
    Third->Start();
    for (int f = 0; f < 60 && GameRunning; ++f) Play_Frame();
    Peer->Stop();
    Third->Stop();
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(Peer->HeardLost, HOUSE_MULTI3);
    EXPECT_EQ(IpxManager.Num_Connections(), 1);
    EXPECT_EQ(IpxManager.Connection_Index(HOUSE_MULTI2), 0);
    EXPECT_TRUE(Other->IsHuman);
    EXPECT_FALSE(ThirdHouse->IsHuman);
    EXPECT_EQ(Session.NumPlayers, 2);
}

// A peer whose sums part from this machine's after the first 32 frames
// brings up the out-of-sync report; going on, this machine plays alone.
TEST_P(Lockstep, ADivergedPeerGivesTheOutOfSyncReport)
{
    Begin_Game(GetParam());
    Peer->WrongSumFrom = 36;
    Peer->Start();
    {
        // The game's box asks; the player goes on alone (its first button).
        testsupport::ScriptedPlayer alone({[] { testsupport::Inject_Key(testsupport::USB_RETURN); }});
        for (int f = 0; f < 36 + 9 && GameRunning; ++f) {
            Play_Frame();
            if (IpxManager.Num_Connections() == 0) break;
        }
        ASSERT_EQ(IpxManager.Num_Connections(), 0);
        std::ifstream report("OUT.TXT");
        ASSERT_TRUE(report.good());
        std::stringstream written;
        written << report.rdbuf();
        EXPECT_NE(written.str().find("CRC[0]="), std::string::npos);
        // The sums the peer sent before it was left, up to its lead, are
        // not compared: the box does not ask again, nor is the report
        // written again.
        for (int f = 0; f < 12 && GameRunning; ++f) Play_Frame();
        std::ifstream again("OUT.TXT");
        std::stringstream rewritten;
        rewritten << again.rdbuf();
        EXPECT_EQ(rewritten.str(), written.str()) << "asked again on a later frame";
    }
    EXPECT_TRUE(GameRunning);
}

// Malformed packets from the peer are dropped and counted; the game goes on
// in step, its sums agreeing.
TEST_P(Lockstep, MalformedPacketsAreDroppedAndCounted)
{
    Begin_Game(GetParam());
    Peer->GarbageAt = 6;
    Peer->Start();
    const int32_t bad = BadEventPackets;
    for (int f = 0; f < 40 && GameRunning; ++f) Play_Frame();
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(Frame, 40);
    EXPECT_EQ(BadEventPackets - bad, 4);
    EXPECT_EQ(IpxManager.Num_Connections(), 1);
    std::ifstream report("OUT.TXT");
    EXPECT_FALSE(report.good());
}

// A peer that never answers the start: after a minute the game gives up.
TEST(LockstepStart, APeerThatNeverAnswersTheStartEndsTheGame)
{
    struct Silent : testsupport::KitGame {} game;
    // No scripted peer at all: a connection to an address nobody listens on.
    Session.Free_Lists();
    for (const char* name : {"Local", "Peer"}) {
        NetNode* node = new NetNode;
        std::snprintf(node->Name, sizeof node->Name, "%s", name);
        node->Color = uint8_t(Session.Players.Count() * 2 + 1);
        Session.Players.Add(node);
    }
    Session.NumPlayers = 2;
    Session.AIPlayers = 0;
    Session.Type = GAME_IPX;
    Session.Protocol = COMM_PROTOCOL_SINGLE_E_COMP;
    GameRunning = true;
    ASSERT_TRUE(testsupport::KitGame::Begin("SCM01EA.INI"));
    Frame = 0;
    IpxManager.Set_Network_Address(Local_Address(2), Test_Port());
    ASSERT_TRUE(IpxManager.Init());
    ASSERT_TRUE(IpxManager.Create_Connection(HOUSE_MULTI2, "Peer", Node_Of(3)));
    std::atomic<bool> done{false};
    uint64_t waits = platform::Manual_Clock_Waits();
    std::thread clock([&] {
        while (!done) {
            uint64_t now = platform::Manual_Clock_Waits();
            if (now != waits) {
                waits = now;
                platform::Manual_Clock_Advance(17);
            } else {
                usleep(50);
            }
        }
    });
    uint32_t start = SystemTickSource::Now();
    uint32_t took = 0;
    {
        // The game's box tells why; the player takes its one button.
        testsupport::ScriptedPlayer ok({[] { testsupport::Inject_Key(testsupport::USB_RETURN); }});
        Process_Event_Queue();
        took = SystemTickSource::Now() - start;
    }
    done = true;
    clock.join();
    EXPECT_FALSE(GameRunning);
    EXPECT_GE(took, 3600u);
    EXPECT_LT(took, 3660u);
    while (IpxManager.Num_Connections() > 0) IpxManager.Delete_Connection(IpxManager.Connection_ID(0));
    IpxManager.Endpoint().Shut_Down();
    IpxManager.Set_Network_Address(0, 0);
    Session.Type = GAME_NORMAL;
    Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
}

}  // namespace
