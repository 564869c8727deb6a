// The set-up protocol between a hosting machine (the game's IPX manager)
// and a joining one, each on its own loopback address.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "houses/housetype.h"
#include "net/ipxmgr.h"
#include "net/netdlg.h"
#include "net/netsetup.h"
#include "net/nettest.h"
#include "net/session.h"
#include "shell/globals.h"

namespace {

using nettest::Local_Address;
using nettest::Test_Port;
using nettest::Wait_Until;

// The host and the joiner on loopback addresses of their own: the game's
// own network manager stays bound to the host's after a test, where the
// other network tests bind theirs.
constexpr int HOST = 12;
constexpr int JOINER = 13;

// A host's options that every joiner takes, with that many computers.
SetupPacketClass Host_Options(int computers)
{
    SetupPacketClass options;
    options.Set_Command(NET_GAME_OPTIONS);
    options.Put32(setup::CREDITS, 5000);
    options.Put8(setup::BUILD_LEVEL, 10);
    options.Put8(setup::UNIT_COUNT, 10);
    options.Put8(setup::COMPUTERS, uint8_t(computers));
    options.Put32(setup::GAME_SPEED, 3);
    options.Put_Text(setup::FILE_NAME, SETUP_NAME_SIZE, "SCM01EA.INI");
    return options;
}

class SetupTest : public nettest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        Session.Type = GAME_IPX;
        platform::Net_Set_Bind_Address(Local_Address(HOST));
        platform::Net_Set_IPX_Port(Test_Port());
        char first[16];
        platform::Net_Dotted(Local_Address(HOST), first);
        ASSERT_TRUE(platform::Net_Set_Broadcast((std::string(first) + "-" + std::to_string(JOINER)).c_str()));
        ASSERT_TRUE(Init_Network());
        Joiner = std::make_unique<IPXManagerClass>(198, 520, 10, 8, 0x8813, 0xAA00);
        Joiner->Set_Network_Address(Local_Address(JOINER), Test_Port());
        ASSERT_TRUE(Joiner->Init());
        VersionInfo.Init_Clipping();
        Session.Free_Lists();
        auto* host = new NetNode;
        std::strcpy(host->Name, "Host");
        Session.Players.Add(host);
        std::strcpy(Session.Handle, "Host");
        std::strcpy(Session.GameTitle, "Host");
        Session.GameOpen = 1;
        Session.PlayerSlots = 8;
        Session.Stealth = false;
    }
    void TearDown() override
    {
        Joiner.reset();
        // The game's manager lets its address go for the other tests.
        IpxManager.Endpoint().Shut_Down();
        Session.Free_Lists();
        Session.GameTitle[0] = '\0';
        Session.GameOpen = 0;
        Session.Stealth = false;
        Session.Type = GAME_NORMAL;
        for (int i = 0; i < Session.GameList.Count(); ++i) delete Session.GameList[i];
        Session.GameList.Clear();
        ClockTest::TearDown();
    }
    // The joiner's packet to the host (directed) or to all.
    void Joiner_Sends(const SetupPacketClass& packet, bool directed)
    {
        uint8_t network[4];
        uint8_t node[6];
        IpxManager.Endpoint().Local_Address(network, node);
        IPXAddressClass host(network, node);
        ASSERT_TRUE(Joiner->Send_Global_Message(packet.Bytes, 133, directed, directed ? &host : nullptr));
    }
    // Runs the host until its packet handling gives a result other than 0
    // or the joiner has an answer.
    int Host_Handles(SetupPacketClass* answer)
    {
        int result = 0;
        bool answered = false;
        Wait_Until([&] {
            Joiner->Service();
            IpxManager.Service();
            result = Process_Host_Packet(Used);
            int length = 0;
            IPXAddressClass from;
            uint16_t product = 0;
            if (answer != nullptr && Joiner->Get_Global_Message(answer->Bytes, &length, &from, &product)) {
                answered = true;
            }
            return result != 0 || answered;
        });
        return result;
    }
    // Waits for the joiner's next packet from the host.
    bool Joiner_Hears(SetupPacketClass& answer)
    {
        return Wait_Until([&] {
            Joiner->Service();
            IpxManager.Service();
            int length = 0;
            IPXAddressClass from;
            uint16_t product = 0;
            return Joiner->Get_Global_Message(answer.Bytes, &length, &from, &product);
        });
    }
    static SetupPacketClass Join_Request(const char* name, uint8_t color)
    {
        SetupPacketClass packet;
        packet.Set_Command(NET_JOIN_REQUEST);
        packet.Set_Name(name);
        packet.Put8(setup::SIDE, 9);
        packet.Put8(setup::COLOR, color);
        packet.Put32(setup::MIN_VERSION, VersionInfo.Lowest_Accepted());
        packet.Put32(setup::MAX_VERSION, VersionInfo.Highest_Accepted());
        return packet;
    }

    // The host's game of one scenario, the joiner among its players; the
    // joiner's address.
    IPXAddressClass Host_A_Game_With_The_Joiner()
    {
        uint8_t network[4];
        uint8_t node[6];
        Joiner->Endpoint().Local_Address(network, node);
        const IPXAddressClass joiner(network, node);
        NetNode* player = Make_Node("Joiner", 9, 4);
        player->Address = joiner;
        Session.Players.Add(player);
        auto* scenario = new ScenarioDescription;
        std::strcpy(scenario->FileName, "SCM01EA.INI");
        Session.ScenarioList.Add(scenario);
        Session.ScenarioSlot = 0;
        return joiner;
    }

    std::unique_ptr<IPXManagerClass> Joiner;
    bool Used[8] = {true, false, false, false, false, false, false, false};
};

TEST_F(SetupTest, TheHostAnswersAGameQueryUnlessStealthy)
{
    // The broadcast reaches the host only, not the asking machine itself.
    char host[16];
    platform::Net_Dotted(Local_Address(HOST), host);
    ASSERT_TRUE(platform::Net_Set_Broadcast(host));
    SetupPacketClass query;
    query.Set_Command(NET_GAME_QUERY);
    Joiner_Sends(query, false);
    SetupPacketClass answer;
    EXPECT_EQ(Host_Handles(&answer), 0);
    ASSERT_EQ(answer.Command(), NET_GAME_ANSWER);
    char name[12];
    answer.Name(name);
    EXPECT_STREQ(name, "Host");
    EXPECT_EQ(answer.Get32(setup::FLAGS), 1u) << "open";

    Session.Stealth = true;
    EXPECT_FALSE(Answer_Network_Queries(query, Session.SetupSender)) << "the caller goes on with the packet";
    Session.Stealth = false;
    SetupPacketClass players;
    players.Set_Command(NET_PLAYER_QUERY);
    players.Set_Name("Other");
    EXPECT_FALSE(Answer_Network_Queries(players, Session.SetupSender)) << "a query about another game";
}

TEST_F(SetupTest, AJoinerGetsTheLowestFreeColourAndARepeatIsIgnored)
{
    Joiner_Sends(Join_Request("Bea", 0), true);
    SetupPacketClass answer;
    EXPECT_EQ(Host_Handles(nullptr), 3);
    ASSERT_EQ(Session.Players.Count(), 2);
    EXPECT_EQ(Session.Players[1]->Color, 1) << "colour 0 is the host's";
    EXPECT_TRUE(Used[1]);
    ASSERT_TRUE(Joiner_Hears(answer));
    EXPECT_EQ(answer.Command(), NET_JOIN_ACCEPT);
    EXPECT_EQ(answer.Get8(setup::COLOR), 1);
    EXPECT_EQ(answer.Get8(setup::SIDE), 9);

    // The same request again (as a resend would bring it) changes nothing.
    SetupPacketClass again = Join_Request("Bea", 0);
    again.Put8(setup::COLOR, 5);
    Joiner_Sends(again, true);
    SetupPacketClass reply;
    Host_Handles(&reply);
    EXPECT_EQ(Session.Players.Count(), 2);
    EXPECT_EQ(Session.Players[1]->Color, 1) << "the repeat's colour is not taken";
    EXPECT_FALSE(Used[5]);
    // An accepted joiner is never refused for asking twice: that would
    // drop it from a game the host still counts it in.
    EXPECT_NE(reply.Command(), NET_JOIN_REFUSE);

    // The host's own name is refused.
    Joiner_Sends(Join_Request("Host", 2), true);
    SetupPacketClass refusal;
    EXPECT_EQ(Host_Handles(&refusal), 0);
    EXPECT_EQ(refusal.Command(), NET_JOIN_REFUSE);
    EXPECT_EQ(refusal.Get32(setup::REASON), uint32_t(REFUSE_NAME_TAKEN));
    EXPECT_EQ(Session.Players.Count(), 2);
}

// The colour a joiner asks for is an index from the wire: a free one is
// kept, a taken one or one past the eight colours gives the lowest free one
// (never an index past the host's table), and with all eight taken the
// joiner cannot be told apart: refused as full.
TEST_F(SetupTest, AJoinersColourIsKeptWhenFreeElseTheLowestFreeOne)
{
    const struct {
        const char* Name;
        uint8_t Asked;
        bool Taken[8];
        int Given;  // -1: refused
    } cases[] = {
        {"Ada", 5, {true}, 5},
        {"Bo", 0, {true}, 1},
        {"Cy", 8, {true, true, false, true}, 2},
        {"Di", 200, {true, true, true}, 3},
        {"Ed", 255, {true, true, true, true, true, true, true, true}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::copy(std::begin(c.Taken), std::end(c.Taken), Used);
        Joiner_Sends(Join_Request(c.Name, c.Asked), true);
        SetupPacketClass answer;
        if (c.Given < 0) {
            EXPECT_EQ(Host_Handles(&answer), 0);
            EXPECT_EQ(answer.Command(), NET_JOIN_REFUSE);
            EXPECT_EQ(answer.Get32(setup::REASON), uint32_t(REFUSE_GAME_FULL));
            continue;
        }
        EXPECT_EQ(Host_Handles(nullptr), 3);
        ASSERT_TRUE(Joiner_Hears(answer));
        EXPECT_EQ(answer.Command(), NET_JOIN_ACCEPT);
        EXPECT_EQ(answer.Get8(setup::COLOR), c.Given);
        EXPECT_EQ(Session.Players[Session.Players.Count() - 1]->Color, c.Given);
        for (int colour = 0; colour < 8; ++colour) EXPECT_EQ(Used[colour], c.Taken[colour] || colour == c.Given);
    }
}

TEST_F(SetupTest, SevenJoinersFillAGameOfEightAndTheNextIsRefused)
{
    const char* names[] = {"Bea", "Cal", "Dan", "Eve", "Fay", "Gus", "Hal"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Joiner_Sends(Join_Request(name, 0), true);
        EXPECT_EQ(Host_Handles(nullptr), 3);
        SetupPacketClass answer;
        ASSERT_TRUE(Joiner_Hears(answer));
        EXPECT_EQ(answer.Command(), NET_JOIN_ACCEPT);
    }
    EXPECT_EQ(Session.Players.Count(), 8);
    Joiner_Sends(Join_Request("Ivy", 0), true);
    SetupPacketClass refusal;
    EXPECT_EQ(Host_Handles(&refusal), 0);
    EXPECT_EQ(refusal.Command(), NET_JOIN_REFUSE);
    EXPECT_EQ(refusal.Get32(setup::REASON), uint32_t(REFUSE_GAME_FULL));
    EXPECT_EQ(Session.Players.Count(), 8);
    // Every other player gets a connection of the game's manager.
    for (int i = 1; i < 8; ++i) {
        EXPECT_TRUE(
            IpxManager.Create_Connection(HOUSE_MULTI1 + i, Session.Players[i]->Name, Session.Players[i]->Address));
    }
    EXPECT_FALSE(IpxManager.Create_Connection(HOUSE_MULTI1 + 8, "Ivy", Session.Players[1]->Address));
    while (IpxManager.Num_Connections() > 0) IpxManager.Delete_Connection(IpxManager.Connection_ID(0));
}

TEST_F(SetupTest, SigningOffTellsEveryoneAndEmptiesTheTitle)
{
    Send_Sign_Off();
    EXPECT_EQ(Session.GameTitle[0], '\0');
    EXPECT_EQ(IpxManager.Global_Send_Count(), 0);
    SetupPacketClass packet;
    ASSERT_TRUE(Wait_Until([&] {
        Joiner->Service();
        int length = 0;
        IPXAddressClass from;
        uint16_t product = 0;
        return Joiner->Get_Global_Message(packet.Bytes, &length, &from, &product);
    }));
    EXPECT_EQ(packet.Command(), NET_SIGN_OFF);
    char name[12];
    packet.Name(name);
    EXPECT_STREQ(name, "Host");
}

// The game's machine joins a game the other machine hosts.
TEST_F(SetupTest, AJoinerFindsAGameIsAcceptedAndHearsItsHostLeave)
{
    Session.GameTitle[0] = '\0';
    Session.GameOpen = 0;
    uint8_t network[4];
    uint8_t node[6];
    IpxManager.Endpoint().Local_Address(network, node);
    IPXAddressClass me(network, node);
    auto host_sends = [&](SetupPacketClass packet) {
        packet.Set_Name("Remote");
        ASSERT_TRUE(Joiner->Send_Global_Message(packet.Bytes, 133, true, &me));
    };
    int state = 0;
    int reason = -1;
    auto handle = [&](int game_index) {
        int result = 0;
        Wait_Until([&] {
            Joiner->Service();
            IpxManager.Service();
            result = Process_Join_Packet(state, game_index, "Me", reason);
            return result != 0;
        });
        return result;
    };

    SetupPacketClass answer;
    answer.Set_Command(NET_GAME_ANSWER);
    answer.Put32(setup::FLAGS, 1);
    host_sends(answer);
    EXPECT_EQ(handle(0), 2);
    ASSERT_EQ(Session.GameList.Count(), 2) << "the lobby and the game";
    EXPECT_STREQ(Session.GameList[1]->Name, "Remote");
    EXPECT_EQ(Session.GameList[1]->Side, 1) << "open";

    ASSERT_TRUE(Ask_To_Join("Me", 1, 8, 2));
    state = 1;
    SetupPacketClass request;
    ASSERT_TRUE(Wait_Until([&] {
        IpxManager.Service();
        Joiner->Service();
        int length = 0;
        IPXAddressClass from;
        uint16_t product = 0;
        return Joiner->Get_Global_Message(request.Bytes, &length, &from, &product);
    }));
    EXPECT_EQ(request.Command(), NET_JOIN_REQUEST);
    EXPECT_EQ(request.Get8(setup::COLOR), 2);
    EXPECT_EQ(request.Get32(setup::MAX_VERSION), VersionInfo.Highest_Accepted());
    EXPECT_FALSE(Ask_To_Join("Me", 0, 8, 2)) << "the lobby is no game";

    SetupPacketClass accept;
    accept.Set_Command(NET_JOIN_ACCEPT);
    accept.Put8(setup::SIDE, 9);
    accept.Put8(setup::COLOR, 4);
    host_sends(accept);
    EXPECT_EQ(handle(1), 1);
    EXPECT_EQ(state, 2);
    EXPECT_STREQ(Session.GameTitle, "Remote");
    EXPECT_EQ(Session.Color, 4);

    SetupPacketClass message;
    message.Set_Command(NET_MESSAGE);
    message.Put_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, "hi");
    message.Put32(setup::MESSAGE_CRC, Compute_Name_CRC("Elsewhere"));
    host_sends(message);
    message.Put32(setup::MESSAGE_CRC, Compute_Name_CRC("Remote"));
    host_sends(message);
    EXPECT_EQ(handle(1), 7) << "the line of another game is dropped, ours is shown";

    SetupPacketClass off;
    off.Set_Command(NET_SIGN_OFF);
    host_sends(off);
    EXPECT_EQ(handle(1), 1);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(reason, int(REFUSE_HOST_LEFT));
    EXPECT_EQ(Session.GameList.Count(), 1);
}

// Only the host this machine asked to join is heard, and only with values
// a host can send; other machines' packets cannot grow the lists for ever.
TEST_F(SetupTest, AJoinerHearsOnlyItsHostAndOnlyValuesInRange)
{
    Session.GameTitle[0] = '\0';
    Session.GameOpen = 0;
    // Credits the host's options do not hold (a test before may have
    // taken them), so that a bad packet taken whole would show.
    Session.Credits = 1000;
    uint8_t network[4];
    uint8_t node[6];
    IpxManager.Endpoint().Local_Address(network, node);
    IPXAddressClass me(network, node);
    IPXManagerClass stranger(198, 520, 10, 8, 0x8813, 0xAA00);
    stranger.Set_Network_Address(Local_Address(4), Test_Port());
    ASSERT_TRUE(stranger.Init());
    auto from = [&](IPXManagerClass& sender, SetupPacketClass packet, const char* name = "Remote") {
        packet.Set_Name(name);
        ASSERT_TRUE(sender.Send_Global_Message(packet.Bytes, 133, true, &me));
    };
    int state = 0;
    int reason = -1;
    // Runs until a packet was handled (a result) or rejected.
    auto handle = [&] {
        const int rejected = RejectedSetupPackets;
        int result = 0;
        Wait_Until([&] {
            Joiner->Service();
            stranger.Service();
            IpxManager.Service();
            result = Process_Join_Packet(state, 1, "Me", reason);
            return result != 0 || RejectedSetupPackets != rejected;
        });
        return RejectedSetupPackets != rejected ? -1 : result;
    };
    SetupPacketClass answer;
    answer.Set_Command(NET_GAME_ANSWER);
    answer.Put32(setup::FLAGS, 1);
    from(*Joiner, answer);
    EXPECT_EQ(handle(), 2);
    ASSERT_TRUE(Ask_To_Join("Me", 1, 8, 2));
    state = 1;

    SetupPacketClass accept;
    accept.Set_Command(NET_JOIN_ACCEPT);
    accept.Put8(setup::SIDE, 9);
    accept.Put8(setup::COLOR, 4);
    from(stranger, accept);
    EXPECT_EQ(handle(), -1) << "an accept from another machine";
    EXPECT_EQ(state, 1);
    SetupPacketClass bad_colour = accept;
    bad_colour.Put8(setup::COLOR, 200);
    from(*Joiner, bad_colour);
    EXPECT_EQ(handle(), -1) << "a colour no player has";
    from(*Joiner, accept);
    EXPECT_EQ(handle(), 1);
    EXPECT_EQ(state, 2);
    SetupPacketClass other;
    other.Set_Command(NET_PLAYER_ANSWER);
    other.Put8(setup::SIDE, 9);
    other.Put8(setup::COLOR, 8);
    from(*Joiner, other, "Other");
    EXPECT_EQ(handle(), -1) << "another player with a colour no player has";

    SetupPacketClass options = Host_Options(2);
    struct {
        const char* why;
        int at;
        int size;
        uint32_t value;
        const char* file;
    } bad[] = {
        {"credits below 0", setup::CREDITS, 4, 0xFFFFFFF0u, nullptr},
        {"a computer for every house and more", setup::COMPUTERS, 1, 200, nullptr},
        {"tech level 0", setup::BUILD_LEVEL, 1, 0, nullptr},
        {"a game speed past the slowest", setup::GAME_SPEED, 4, 99, nullptr},
        {"a scenario up the directory tree", 0, 0, 0, "../../X.INI"},
        {"a scenario in another directory", 0, 0, 0, "/etc/passwd"},
        {"a hidden file", 0, 0, 0, ".profile"},
    };
    // Credits of an earlier game are not those of the options.
    Session.Credits = 0;
    for (const auto& row : bad) {
        SetupPacketClass packet = options;
        if (row.file != nullptr) {
            packet.Put_Text(setup::FILE_NAME, SETUP_NAME_SIZE, row.file);
        } else if (row.size == 1) {
            packet.Put8(row.at, uint8_t(row.value));
        } else {
            packet.Put32(row.at, row.value);
        }
        from(*Joiner, packet);
        EXPECT_EQ(handle(), -1) << row.why;
    }
    EXPECT_NE(Session.Credits, 5000) << "nothing of the bad options was taken";
    from(stranger, options);
    EXPECT_EQ(handle(), -1) << "options from another machine";
    from(*Joiner, options);
    EXPECT_EQ(handle(), 6);
    EXPECT_EQ(Session.Credits, 5000);
    EXPECT_STREQ(Session.ScenarioFileName, "SCM01EA.INI");

    SetupPacketClass go;
    go.Set_Command(NET_GO);
    go.Put32(setup::MAX_AHEAD, 8);
    from(stranger, go);
    EXPECT_EQ(handle(), -1) << "GO from another machine";
    for (uint32_t ahead : {0u, MAX_AHEAD_LIMIT + 1, 0x80000000u}) {
        go.Put32(setup::MAX_AHEAD, ahead);
        from(*Joiner, go);
        EXPECT_EQ(handle(), -1) << "MaxAhead " << ahead;
    }
    EXPECT_EQ(state, 2);

    // A flood of games from one machine fills the list to its bound only.
    SetupPacketClass flood;
    flood.Set_Command(NET_GAME_ANSWER);
    flood.Put32(setup::FLAGS, 1);
    for (int i = 0; i < MAX_LISTED_GAMES + 8; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "G%d", i);
        from(stranger, flood, title);
        handle();
    }
    EXPECT_EQ(Session.GameList.Count(), MAX_LISTED_GAMES + 1);

    go.Put32(setup::MAX_AHEAD, 8);
    from(*Joiner, go);
    EXPECT_EQ(handle(), 1);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(Session.MaxAhead, 8);
}

// A host's acknowledged packet comes again when its acknowledgement was
// lost; once more packets came in between than the transport remembers, it
// comes in as new. Older options coming again after newer ones leave the
// newer in force; a new join takes the options of the host as they come.
TEST_F(SetupTest, AJoinerKeepsTheHostsNewestOptionsWhenOlderOnesComeAgain)
{
    Session.GameTitle[0] = '\0';
    Session.GameOpen = 0;
    uint8_t network[4];
    uint8_t node[6];
    IpxManager.Endpoint().Local_Address(network, node);
    // The host's packets with the ids it gave them, as they come off the
    // wire (a resend is the same packet with the same id).
    auto host_sends = [&](SetupPacketClass packet, uint32_t id) {
        packet.Set_Name("Remote");
        uint8_t bytes[9 + sizeof packet.Bytes];
        const uint8_t header[9] = {0x35, 0x12, 0, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16),
                                   uint8_t(id >> 24), 0x00, 0xAA};
        std::memcpy(bytes, header, 9);
        std::memcpy(bytes + 9, packet.Bytes, sizeof packet.Bytes);
        ASSERT_NE(Joiner->Endpoint().Send_Packet(node, bytes, int(sizeof bytes), network, node), 0);
    };
    int state = 0;
    int reason = -1;
    int last = 0;
    // Everything that came is handled.
    auto handle_all = [&] {
        Wait_Until([&] {
            Joiner->Service();
            IpxManager.Service();
            const int result = Process_Join_Packet(state, 1, "Me", reason);
            if (result != 0) last = result;
            return false;
        });
    };
    SetupPacketClass answer;
    answer.Set_Command(NET_GAME_ANSWER);
    answer.Put32(setup::FLAGS, 1);
    host_sends(answer, 1);
    handle_all();
    ASSERT_EQ(Session.GameList.Count(), 2);
    ASSERT_TRUE(Ask_To_Join("Me", 1, 8, 2));
    state = 1;
    SetupPacketClass accept;
    accept.Set_Command(NET_JOIN_ACCEPT);
    accept.Put8(setup::SIDE, 9);
    accept.Put8(setup::COLOR, 4);
    host_sends(accept, 2);
    handle_all();
    ASSERT_EQ(state, 2);

    const SetupPacketClass options = Host_Options(0);
    const SetupPacketClass newer = Host_Options(1);
    host_sends(options, 3);
    host_sends(newer, 4);
    // Four more packets between (lines of chat), then the first options
    // again.
    SetupPacketClass line;
    line.Set_Command(NET_MESSAGE);
    line.Put_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, "hi");
    line.Put32(setup::MESSAGE_CRC, Compute_Name_CRC("Remote"));
    for (uint32_t id = 5; id < 9; ++id) host_sends(line, id);
    host_sends(options, 3);
    handle_all();
    EXPECT_EQ(Session.AIPlayers, 1) << "the older options were taken over the newer";

    // The host started again counts its packets from the start: a new
    // join takes its options.
    state = 0;
    host_sends(answer, 0);
    handle_all();
    ASSERT_TRUE(Ask_To_Join("Me", 1, 8, 2));
    state = 1;
    host_sends(accept, 1);
    handle_all();
    ASSERT_EQ(state, 2);
    host_sends(options, 2);
    last = 0;
    handle_all();
    EXPECT_EQ(last, 6);
    EXPECT_EQ(Session.AIPlayers, 0);
}

// The host's options just changed when the host starts: the first copy of
// the options is lost on the way, and the joiner (on a thread of its own,
// which moves the clock on) must still hear them before GO, for a joiner
// takes no options after GO and would start another game than the host's.
TEST_F(SetupTest, TheHostsNewestOptionsReachAJoinerBeforeGoWhenTheirFirstCopyIsLost)
{
    Session.GameTitle[0] = '\0';
    Session.GameOpen = 0;
    const IPXAddressClass joiner = Host_A_Game_With_The_Joiner();
    uint8_t network[4];
    uint8_t node[6];
    IpxManager.Endpoint().Local_Address(network, node);
    const IPXAddressClass host(network, node);

    ASSERT_TRUE(Send_Setup_Packet(Host_Options(1), &joiner));
    IpxManager.Service();
    uint8_t lost[platform::IPX_BUFFER_SIZE];
    ASSERT_TRUE(Wait_Until([&] { return Joiner->Endpoint().Get_Outstanding_Buffer(lost) != 0; }));

    std::mutex lock;
    std::vector<int> heard;
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        while (!stop) {
            Advance_Ticks(1);
            Joiner->Service();
            SetupPacketClass packet;
            int length = 0;
            IPXAddressClass from;
            uint16_t product = 0;
            while (Joiner->Get_Global_Message(packet.Bytes, &length, &from, &product)) {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    heard.push_back(packet.Command());
                }
                if (packet.Command() != NET_GO) continue;
                SetupPacketClass answer;
                answer.Set_Command(NET_SCENARIO_OK);
                answer.Set_Name("Joiner");
                Joiner->Send_Global_Message(answer.Bytes, int(sizeof answer.Bytes), true, &host);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_TRUE(Start_Hosted_Game(false));
    stop = true;
    peer.join();
    const auto options = std::find(heard.begin(), heard.end(), int(NET_GAME_OPTIONS));
    const auto go = std::find(heard.begin(), heard.end(), int(NET_GO));
    ASSERT_NE(go, heard.end()) << "no GO";
    EXPECT_LT(options - heard.begin(), go - heard.begin()) << "GO came before the options";
}

// A host whose send queue is full (its players' machines take their
// packets late) is told that its options did not go, so that it sends
// them again, and again they reach the player once there is room.
TEST_F(SetupTest, OptionsThatFindTheSendQueueFullAreReportedAndGoAgain)
{
    const IPXAddressClass joiner = Host_A_Game_With_The_Joiner();
    SetupPacketClass ping;
    ping.Set_Command(NET_PING);
    int queued = 0;
    while (queued < 100 && Send_Setup_Packet(ping, &joiner)) ++queued;
    ASSERT_LT(queued, 100);
    EXPECT_FALSE(Send_Game_Options(false));

    bool options = false;
    // The joiner takes what came, acknowledging it, and the clock moves on.
    auto serve = [&] {
        Joiner->Service();
        IpxManager.Service();
        SetupPacketClass packet;
        int length = 0;
        IPXAddressClass from;
        uint16_t product = 0;
        while (Joiner->Get_Global_Message(packet.Bytes, &length, &from, &product)) {
            options |= packet.Command() == NET_GAME_OPTIONS;
        }
        Advance_Ticks(1);
    };
    ASSERT_TRUE(Wait_Until([&] {
        serve();
        return IpxManager.Global_Send_Count() == 0;
    }));
    EXPECT_FALSE(options) << "options came that were reported unsent";
    EXPECT_TRUE(Send_Game_Options(false));
    EXPECT_TRUE(Wait_Until([&] {
        serve();
        return options;
    }));
}

TEST(SetupNames, TheNameCrcIgnoresCase)
{
    // rotate(0) + 'A' = 65, then rotate(65) + 'B' = 196.
    EXPECT_EQ(Compute_Name_CRC("ab"), 196u);
    EXPECT_EQ(Compute_Name_CRC("AB"), 196u);
    EXPECT_EQ(Compute_Name_CRC(""), 0u);
    SetupPacketClass packet;
    packet.Set_Name("A name far longer than eleven");
    char name[12];
    packet.Name(name);
    EXPECT_STREQ(name, "A name far ");
}

}  // namespace
