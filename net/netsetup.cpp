#include "net/netsetup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "library/timer.h"
#include "shell/loop.h"
#include "net/internet.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/special.h"
#include "shell/textstring.h"
#include "ui/options.h"
#include "shell/queue.h"
#include "shell/soundfx.h"
#include "ui/msglist.h"

int32_t AnnouncedSeed = 0;
int32_t AnnouncedPlayers = 0;
int32_t RejectedSetupPackets = 0;

namespace {

// The id its sender gave the last set-up packet taken, and that of the
// newest options taken from the host joined (none yet: a fresh join).
uint32_t SetupPacketID = 0;
uint32_t HostOptionsID = 0;
bool HostOptionsTaken = false;

}  // namespace

bool Is_Plain_File_Name(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    for (const char* c = name; *c != '\0'; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch < 0x20 || ch >= 0x7F || ch == '/' || ch == '\\' || ch == ':') return false;
    }
    return true;
}

namespace {

// A packet that breaks the rules of its command is dropped whole.
int Reject()
{
    ++RejectedSetupPackets;
    return 0;
}

bool Is_Side(uint8_t side) { return side == 8 || side == 9; }

void Bleep(const char* name) { Play_Sound_Effect(Sound_Effect_By_Name(name)); }

// The node of the player list with the name; -1 none.
int Player_Named(const char* name, int from)
{
    for (int i = from; i < Session.Players.Count(); ++i) {
        if (std::strncmp(Session.Players[i]->Name, name, SETUP_NAME_SIZE) == 0) return i;
    }
    return -1;
}

}  // namespace

void SetupPacketClass::Name(char* out) const { Get_Text(2, SETUP_NAME_SIZE, out); }

void SetupPacketClass::Set_Name(const char* name) { Put_Text(2, SETUP_NAME_SIZE, name); }

void SetupPacketClass::Put16(int at, uint16_t value)
{
    Bytes[at] = uint8_t(value);
    Bytes[at + 1] = uint8_t(value >> 8);
}

uint32_t SetupPacketClass::Get32(int at) const
{
    return uint32_t(Bytes[at]) | (uint32_t(Bytes[at + 1]) << 8) | (uint32_t(Bytes[at + 2]) << 16) |
           (uint32_t(Bytes[at + 3]) << 24);
}

void SetupPacketClass::Put32(int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) Bytes[at + i] = uint8_t(value >> (8 * i));
}

void SetupPacketClass::Get_Text(int at, int size, char* out) const
{
    std::memcpy(out, Bytes + at, size_t(size));
    out[size - 1] = '\0';
}

void SetupPacketClass::Put_Text(int at, int size, const char* text)
{
    std::memset(Bytes + at, 0, size_t(size));
    if (text != nullptr) std::memcpy(Bytes + at, text, strnlen(text, size_t(size - 1)));
}

// ---------------------------------------------------------------------------

bool Init_Network()
{
    IpxManager.Set_Socket(IPXSocket);
    if (!IpxManager.Init()) return false;
    if (Session.Type != GAME_INTERNET && Session.DestNetPresent) IpxManager.Set_Bridge(Session.DestNet);
    return true;
}

bool Send_Setup_Packet(const SetupPacketClass& packet, const IPXAddressClass* address, bool bridged)
{
    bool sent = IpxManager.Send_Global_Message(packet.Bytes, int(sizeof(packet.Bytes)), address != nullptr, address);
    if (address == nullptr && bridged && Session.DestNetPresent) {
        IPXAddressClass bridge = Session.Bridge_Address();
        IpxManager.Send_Global_Message(packet.Bytes, int(sizeof(packet.Bytes)), false, &bridge);
    }
    return sent;
}

bool Get_Setup_Packet(SetupPacketClass& packet)
{
    int length = 0;
    IPXAddressClass sender;
    uint16_t product = 0;
    uint8_t buffer[256];
    if (!IpxManager.Get_Global_Message(buffer, &length, &sender, &product, &SetupPacketID)) return false;
    // A packet of another length or program is no set-up packet of ours.
    if (product != 0xAA00 || length != int(sizeof(packet.Bytes))) return false;
    std::memcpy(packet.Bytes, buffer, sizeof(packet.Bytes));
    std::memcpy(Session.SetupPacket, buffer, sizeof(packet.Bytes));
    Session.SetupPacketLength = length;
    Session.SetupSender = sender;
    Session.SetupProductID = product;
    return true;
}

void Send_Sign_Off()
{
    if (Session.Players.Count() > 0) {
        SetupPacketClass packet;
        packet.Set_Command(NET_SIGN_OFF);
        packet.Set_Name(Session.Players[0]->Name);
        Send_Setup_Packet(packet, nullptr);
        Send_Setup_Packet(packet, nullptr);
        if (Session.DestNetPresent && !InternetTransport.Connected) {
            IPXAddressClass bridge = Session.Bridge_Address();
            IpxManager.Send_Global_Message(packet.Bytes, int(sizeof(packet.Bytes)), false, &bridge);
            IpxManager.Send_Global_Message(packet.Bytes, int(sizeof(packet.Bytes)), false, &bridge);
        }
        // Everything queued goes out; a packet nobody takes is given up by
        // the manager, so this ends.
        for (int pass = 0; pass < 1000 && IpxManager.Global_Send_Count() > 0; ++pass) IpxManager.Service();
    }
    Session.GameTitle[0] = '\0';
}

uint32_t Compute_Name_CRC(const char* name)
{
    char copy[256] = {};
    if (name != nullptr) std::strncpy(copy, name, sizeof(copy) - 1);
    uint32_t crc = 0;
    for (char* p = copy; *p != '\0'; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
        Add_CRC(crc, uint32_t(int32_t(static_cast<signed char>(*p))));
    }
    return crc;
}

bool Answer_Network_Queries(const SetupPacketClass& packet, const IPXAddressClass& sender)
{
    if (Session.Players.Count() == 0) return true;
    char title[SETUP_NAME_SIZE + 1] = {};
    std::memcpy(title, Session.GameTitle, SETUP_NAME_SIZE);
    char own[SETUP_NAME_SIZE + 1] = {};
    std::memcpy(own, Session.Players[0]->Name, SETUP_NAME_SIZE);
    switch (packet.Command()) {
    case NET_GAME_QUERY: {
        if (Session.Stealth) return false;
        // While the game takes players only the host answers; in play every
        // member does, so the game shows as closed.
        bool answer = title[0] != '\0' && (!Session.GameOpen || std::strcmp(own, title) == 0);
        if (answer) {
            SetupPacketClass reply;
            reply.Set_Command(NET_GAME_ANSWER);
            reply.Set_Name(title);
            reply.Put32(setup::FLAGS, Session.GameOpen ? 1u : 0u);
            Send_Setup_Packet(reply, &sender);
        }
        return true;
    }
    case NET_PLAYER_QUERY: {
        char asked[SETUP_NAME_SIZE];
        packet.Name(asked);
        if (Session.Stealth || title[0] == '\0' || std::strcmp(asked, title) != 0) return false;
        SetupPacketClass reply;
        reply.Set_Command(NET_PLAYER_ANSWER);
        reply.Set_Name(own);
        reply.Put8(setup::SIDE, Session.PlayerHouse);
        reply.Put8(setup::COLOR, Session.Color);
        reply.Put32(setup::NAME_CRC, Compute_Name_CRC(title));
        Send_Setup_Packet(reply, &sender);
        return true;
    }
    default:
        return false;
    }
}

void Poll_Network_Games(int game_index, int join_state, bool game_now, bool player_now, bool chat_now,
                        const char* own_name, bool reset)
{
    static TickCountdownClass* game_timer = nullptr;
    static TickCountdownClass* player_timer = nullptr;
    static TickCountdownClass* chat_timer = nullptr;
    if (game_timer == nullptr) {
        game_timer = new TickCountdownClass(TICK_SYSTEM, 0, true);
        player_timer = new TickCountdownClass(TICK_SYSTEM, 0, true);
        chat_timer = new TickCountdownClass(TICK_SYSTEM, 0, true);
    }
    if (reset) {
        game_timer->Set(0);
        player_timer->Set(0);
        chat_timer->Set(0);
    }
    if (game_timer->Remaining() == 0 || game_now) {
        game_timer->Set(120);
        SetupPacketClass packet;
        packet.Set_Command(NET_GAME_QUERY);
        Send_Setup_Packet(packet, nullptr, true);
    }
    bool index_ok = game_index >= 0 && game_index < Session.GameList.Count();
    if ((player_now && index_ok) || (game_index > 0 && index_ok && player_timer->Remaining() == 0)) {
        player_timer->Set(35);
        SetupPacketClass packet;
        packet.Set_Command(NET_PLAYER_QUERY);
        packet.Set_Name(Session.GameList[game_index]->Name);
        Send_Setup_Packet(packet, nullptr, true);
    }
    if ((chat_timer->Remaining() == 0 && join_state != 2) || chat_now) {
        chat_timer->Set(83);
        SetupPacketClass packet;
        packet.Set_Command(NET_CHAT_HELLO);
        packet.Set_Name(own_name);
        packet.Put32(setup::MACHINE_ID, Session.MachineID);
        packet.Put8(setup::HELLO_COLOR, Session.Color);
        Send_Setup_Packet(packet, nullptr, true);
    }
}

int Process_Host_Packet(bool used[8])
{
    SetupPacketClass packet;
    if (!Get_Setup_Packet(packet)) return 0;
    return Handle_Host_Packet(packet, Session.SetupSender, used);
}

int Handle_Host_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender, bool used[8])
{
    if (Answer_Network_Queries(packet, sender)) return 0;
    char name[SETUP_NAME_SIZE];
    packet.Name(name);
    switch (packet.Command()) {
    case NET_JOIN_REQUEST: {
        auto refuse = [&](uint8_t reason) {
            SetupPacketClass reply;
            reply.Set_Command(NET_JOIN_REFUSE);
            reply.Put32(setup::REASON, reason);
            Send_Setup_Packet(reply, &sender);
            return 0;
        };
        if (!Is_Side(packet.Get8(setup::SIDE))) return Reject();
        int same = Player_Named(name, 1);
        if (same >= 0 && Session.Players[same]->Address == sender) return 0;  // a resend
        bool own = Session.Players.Count() > 0 && std::strncmp(Session.Players[0]->Name, name, SETUP_NAME_SIZE) == 0;
        if (same >= 0 || own || name[0] == '\0') return refuse(REFUSE_NAME_TAKEN);
        // Every other player needs a connection of the manager. (The slots
        // themselves stay: the start positions are drawn from them.)
        const int limit = std::min(Session.PlayerSlots, IPXManagerClass::MAX_CONNECTIONS + 1);
        if (Session.Players.Count() >= limit) return refuse(REFUSE_GAME_FULL);
        uint32_t narrowed = VersionInfo.Clip_Version(packet.Get32(setup::MIN_VERSION), packet.Get32(setup::MAX_VERSION));
        if (narrowed == 0) return refuse(REFUSE_VERSION_LOW);
        if (narrowed == 0xFFFFFFFFu) return refuse(REFUSE_VERSION_HIGH);
        Session.Protocol = VersionClass::Version_Protocol(narrowed);
        uint8_t color = packet.Get8(setup::COLOR);
        if (color >= 8 || used[color]) {
            // The lowest free colour; with all eight taken (a limit above
            // eight players) the joiner cannot be told apart: refused as full.
            color = 8;
            for (uint8_t c = 0; c < 8; ++c) {
                if (!used[c]) {
                    color = c;
                    break;
                }
            }
            if (color == 8) return refuse(REFUSE_GAME_FULL);
        }
        used[color] = true;
        auto* node = new NetNode;
        std::memcpy(node->Name, name, SETUP_NAME_SIZE);
        node->Address = sender;
        node->Side = packet.Get8(setup::SIDE);
        node->Color = color;
        Session.Players.Add(node);
        SetupPacketClass reply;
        reply.Set_Command(NET_JOIN_ACCEPT);
        reply.Set_Name(Session.Handle);
        reply.Put8(setup::SIDE, node->Side);
        reply.Put8(setup::COLOR, color);
        Send_Setup_Packet(reply, &sender);
        Bleep("BLEEP11");
        return 3;
    }
    case NET_SIGN_OFF:
        for (int i = 1; i < Session.Players.Count(); ++i) {
            NetNode* node = Session.Players[i];
            if (std::strncmp(node->Name, name, SETUP_NAME_SIZE) != 0 || !(node->Address == sender)) continue;
            if (node->Color < 8) used[node->Color] = false;
            Session.Players.Delete_Index(i);
            delete node;
            Bleep("BLEEP12");
            break;
        }
        return 0;
    case NET_MESSAGE: {
        char text[setup::MESSAGE_TEXT_SIZE];
        packet.Get_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, text);
        MessageList.Add_Message(name, 0, text, packet.Get8(setup::MESSAGE_COLOR) & 7, 22, -1);
        Bleep("BLEEP6");
        return 7;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------

namespace {

int32_t Now() { return int32_t(TickClock.Elapsed()); }

// A line of the message list with no sender, for a while.
void Notice(int text)
{
    MessageList.Add_Message(nullptr, 0, Text_String(text), 7, 22, 1200);
    Bleep("BLEEP5");
}

void Drop_Chat_Entries(const IPXAddressClass& address, int from)
{
    for (int i = Session.ChatList.Count() - 1; i >= from; --i) {
        if (Session.ChatList[i]->Address == address) {
            delete Session.ChatList[i];
            Session.ChatList.Delete_Index(i);
        }
    }
}

// SIGN_OFF to every other player, each followed by a service.
void Sign_Off_To_Players(const char* name)
{
    SetupPacketClass packet;
    packet.Set_Command(NET_SIGN_OFF);
    packet.Set_Name(name);
    for (int i = 1; i < Session.Players.Count(); ++i) {
        Send_Setup_Packet(packet, &Session.Players[i]->Address);
        IpxManager.Service();
    }
}

}  // namespace

bool Ask_To_Join(const char* name, int game_index, uint8_t side, uint8_t color)
{
    if (game_index <= 0) {
        Notice(388);
        return false;
    }
    if (Session.GameList.Count() < 2 || Session.GameList.Count() <= game_index) {
        Notice(208);
        return false;
    }
    if (name == nullptr || name[0] == '\0') {
        Notice(209);
        return false;
    }
    const NetNode& game = *Session.GameList[game_index];
    if (!game.Side) {
        Notice(315);
        return false;
    }
    SetupPacketClass packet;
    packet.Set_Command(NET_JOIN_REQUEST);
    packet.Set_Name(name);
    packet.Put8(setup::SIDE, side);
    packet.Put8(setup::COLOR, color);
    packet.Put32(setup::MIN_VERSION, VersionInfo.Lowest_Accepted());
    packet.Put32(setup::MAX_VERSION, VersionInfo.Highest_Accepted());
    // The game's host is the one machine whose answers count from now on.
    Session.HostAddress = game.Address;
    HostOptionsTaken = false;
    return Send_Setup_Packet(packet, &game.Address);
}

void Leave_Joined_Game(const char* name)
{
    Sign_Off_To_Players(name);
    if (Session.Players.Count() > 0) {
        delete Session.Players[0];
        Session.Players.Delete_Index(0);
    }
    Session.GameTitle[0] = '\0';
    Poll_Network_Games(0, 0, false, false, true, name, false);
}

int Process_Join_Packet(int& join_state, int game_index, const char* own_name, int& reason)
{
    SetupPacketClass packet;
    if (!Get_Setup_Packet(packet)) return 0;
    // A host's options are sent again until acknowledged, and a resend
    // whose first copy is no longer remembered as seen comes in as new,
    // after newer options maybe: the host numbers its packets upwards, so
    // options numbered below the newest taken are old and stay unused.
    const bool options = packet.Command() == NET_GAME_OPTIONS && Session.SetupSender == Session.HostAddress;
    const uint32_t id = SetupPacketID;
    if (options && HostOptionsTaken && int32_t(id - HostOptionsID) < 0) return 0;
    const int result = Handle_Join_Packet(packet, Session.SetupSender, join_state, game_index, own_name, reason);
    if (options && result == 6) {
        HostOptionsID = id;
        HostOptionsTaken = true;
    }
    return result;
}

int Handle_Join_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender, int& join_state,
                       int game_index, const char* own_name, int& reason)
{
    if (join_state == 2 && Answer_Network_Queries(packet, sender)) return 0;
    char name[SETUP_NAME_SIZE];
    packet.Name(name);
    switch (packet.Command()) {
    case NET_GAME_ANSWER: {
        bool open = (packet.Get32(setup::FLAGS) & 1) != 0;
        // Entry 0 stands for the lobby.
        if (Session.GameList.Count() == 0) Session.GameList.Add(new NetNode);
        for (int i = 1; i < Session.GameList.Count(); ++i) {
            NetNode& game = *Session.GameList[i];
            if (std::strncmp(game.Name, name, SETUP_NAME_SIZE) != 0) continue;
            game.LastHeard = Now();
            if (bool(game.Side) != open) {
                game.Side = open;
                if (open) game.Address = sender;
                if (join_state < 2) {
                    Notice(open ? 392 : 393);
                    Bleep(open ? "BLEEP13" : "BLEEP9");
                }
            }
            return 2;
        }
        // A flood of answers cannot grow the list without end.
        if (Session.GameList.Count() > MAX_LISTED_GAMES) return Reject();
        auto* game = new NetNode;
        std::memcpy(game->Name, name, SETUP_NAME_SIZE);
        game->Address = sender;
        game->Side = open;
        game->LastHeard = Now();
        Session.GameList.Add(game);
        Drop_Chat_Entries(sender, 0);
        if (open && join_state < 2) Bleep("BLEEP13");
        return 2;
    }
    case NET_PLAYER_ANSWER: {
        if (!Is_Side(packet.Get8(setup::SIDE)) || packet.Get8(setup::COLOR) >= 8) return Reject();
        for (int i = 0; i < Session.Players.Count(); ++i) {
            NetNode& player = *Session.Players[i];
            if (!(player.Address == sender)) continue;
            std::memcpy(player.Name, name, SETUP_NAME_SIZE);
            player.Side = packet.Get8(setup::SIDE);
            player.Color = packet.Get8(setup::COLOR);
            return 3;
        }
        bool ours = game_index >= 0 && game_index < Session.GameList.Count() &&
                    packet.Get32(setup::NAME_CRC) == Compute_Name_CRC(Session.GameList[game_index]->Name);
        if (ours && Session.Players.Count() >= MAX_PLAYERS) return Reject();
        if (ours && std::strncmp(name, own_name, SETUP_NAME_SIZE) != 0) {
            auto* player = new NetNode;
            std::memcpy(player->Name, name, SETUP_NAME_SIZE);
            player->Address = sender;
            player->Side = packet.Get8(setup::SIDE);
            player->Color = packet.Get8(setup::COLOR);
            Session.Players.Add(player);
            Drop_Chat_Entries(sender, 0);
            if (join_state >= 2) Bleep("BLEEP11");
        }
        return 3;
    }
    case NET_CHAT_HELLO: {
        if (packet.Get32(setup::MACHINE_ID) == Session.MachineID) return 0;
        if (packet.Get8(setup::HELLO_COLOR) >= 8) return Reject();
        NetNode* partner = nullptr;
        for (int i = 0; i < Session.ChatList.Count(); ++i) {
            if (Session.ChatList[i]->Address == sender) partner = Session.ChatList[i];
        }
        if (partner == nullptr) {
            if (Session.ChatList.Count() > MAX_LISTED_PARTNERS) return Reject();
            partner = new NetNode;
            partner->Address = sender;
            Session.ChatList.Add(partner);
        }
        std::memcpy(partner->Name, name, SETUP_NAME_SIZE);
        partner->LastHeard = Now();
        partner->HouseID = 0;
        partner->Color = packet.Get8(setup::HELLO_COLOR);
        return 0;
    }
    case NET_CHAT_PROBE: {
        SetupPacketClass hello;
        hello.Set_Command(NET_CHAT_HELLO);
        hello.Set_Name(own_name);
        hello.Put32(setup::MACHINE_ID, Session.MachineID);
        hello.Put8(setup::HELLO_COLOR, Session.Color);
        Send_Setup_Packet(hello, &sender);
        IpxManager.Service();
        return 0;
    }
    case NET_JOIN_ACCEPT:
        // Only the host asked, while the request waits, and with a side
        // and colour a player can have.
        if (join_state != 1 || !(sender == Session.HostAddress)) return Reject();
        if (!Is_Side(packet.Get8(setup::SIDE)) || packet.Get8(setup::COLOR) >= 8) return Reject();
        std::memcpy(Session.GameTitle, name, SETUP_NAME_SIZE);
        Session.PlayerHouse = packet.Get8(setup::SIDE);
        Session.Color = packet.Get8(setup::COLOR);
        join_state = 2;
        return 1;
    case NET_JOIN_REFUSE:
        if ((join_state != 1 && join_state != 2) || !(sender == Session.HostAddress)) return Reject();
        if (join_state == 2) {
            // The host removed this player.
            Sign_Off_To_Players(own_name);
            SetupPacketClass off;
            off.Set_Command(NET_SIGN_OFF);
            off.Set_Name(own_name);
            Send_Setup_Packet(off, nullptr, true);
            for (int pass = 0; pass < 1000 && IpxManager.Global_Send_Count() > 0; ++pass) IpxManager.Service();
            Session.GameTitle[0] = '\0';
            if (Session.Players.Count() > 0) {
                delete Session.Players[0];
                Session.Players.Delete_Index(0);
            }
            join_state = -1;
            reason = REFUSE_REMOVED;
        } else if (join_state == 1) {
            join_state = -1;
            reason = packet.Get8(setup::REASON);
            if (reason > REFUSE_HOST_LEFT) reason = REFUSE_NAME_TAKEN;
        }
        return 1;
    case NET_GAME_OPTIONS: {
        if (join_state != 1 && join_state != 2) return 0;
        if (!(sender == Session.HostAddress)) return Reject();
        uint32_t bits = packet.Get32(setup::OPTION_BITS);
        {
            // Every value within what a host can set; the scenario a plain
            // file name (the joiner looks it up among its own, never opens
            // a path it was sent).
            const int32_t credits = int32_t(packet.Get32(setup::CREDITS));
            const int computers = packet.Get8(setup::COMPUTERS);
            const int level = packet.Get8(setup::BUILD_LEVEL);
            const int units = packet.Get8(setup::UNIT_COUNT);
            const int32_t speed = int32_t(packet.Get32(setup::GAME_SPEED));
            const int32_t length = int32_t(packet.Get32(setup::FILE_LENGTH));
            char file[SETUP_NAME_SIZE];
            packet.Get_Text(setup::FILE_NAME, SETUP_NAME_SIZE, file);
            if (credits < 0 || credits > 10000000 || computers >= MAX_PLAYERS || level < 1 || level > 99 ||
                units > 50 || speed < 0 || speed > SLOWEST_GAME_SPEED || length < 0 || !Is_Plain_File_Name(file)) {
                return Reject();
            }
        }
        Session.Credits = int32_t(packet.Get32(setup::CREDITS));
        Session.Bases = (bits & 1) != 0;
        Session.Gravlite = (bits & 2) != 0;
        Session.Goodies = (bits & 4) != 0;
        Session.AIPlayers = packet.Get8(setup::COMPUTERS);
        BuildLevel = packet.Get8(setup::BUILD_LEVEL);
        Session.UnitCount = packet.Get8(setup::UNIT_COUNT);
        AnnouncedSeed = int32_t(packet.Get32(setup::SEED));
        SpecialFlags = packet.Get32(setup::SPECIAL);
        PlayerOptions.GameSpeed = int32_t(packet.Get32(setup::GAME_SPEED));
        Session.Protocol = VersionClass::Version_Protocol(packet.Get32(setup::VERSION));
        packet.Get_Text(setup::DESCRIPTION, 44, Session.Scenario);
        char file[SETUP_NAME_SIZE];
        packet.Get_Text(setup::FILE_NAME, SETUP_NAME_SIZE, file);
        std::memset(Session.ScenarioFileName, 0, sizeof(Session.ScenarioFileName));
        std::memcpy(Session.ScenarioFileName, file, sizeof(file));
        packet.Get_Text(setup::DIGEST, int(sizeof(Session.ScenarioDigest)), Session.ScenarioDigest);
        Session.ScenarioFileLength = int32_t(packet.Get32(setup::FILE_LENGTH));
        // The host's ore option rules its two special bits; beginning the
        // scenario makes them the rules' ore flags.
        if (bits & 2) {
            SpecialFlags |= SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS;
        } else {
            SpecialFlags &= ~(SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS);
        }
        return 6;
    }
    case NET_SIGN_OFF: {
        int result = 0;
        for (int i = Session.GameList.Count() - 1; i >= 1; --i) {
            NetNode* game = Session.GameList[i];
            if (std::strncmp(game->Name, name, SETUP_NAME_SIZE) != 0 || !(game->Address == sender)) continue;
            bool joined = i == game_index;
            delete game;
            Session.GameList.Delete_Index(i);
            if (joined && join_state > 0) {
                join_state = -1;
                reason = REFUSE_HOST_LEFT;
                result = 1;
            } else if (result == 0) {
                result = game_index < i ? 5 : 4;
            }
        }
        for (int i = Session.Players.Count() - 1; i >= 0; --i) {
            if (!(Session.Players[i]->Address == sender)) continue;
            delete Session.Players[i];
            Session.Players.Delete_Index(i);
            if (join_state >= 2) Bleep("BLEEP12");
            if (result == 0) result = 4;
        }
        int before = Session.ChatList.Count();
        Drop_Chat_Entries(sender, 1);
        if (result == 0 && Session.ChatList.Count() != before) result = 4;
        return result;
    }
    case NET_GO:
    case NET_LOADGAME:
        if (join_state != 2) return 0;
        if (!(sender == Session.HostAddress) || packet.Get32(setup::MAX_AHEAD) < 1 ||
            packet.Get32(setup::MAX_AHEAD) > MAX_AHEAD_LIMIT) {
            return Reject();
        }
        if (packet.Get8(setup::GO_PLAYERS) > MAX_PLAYERS) return Reject();
        Session.MaxAhead = int32_t(packet.Get32(setup::MAX_AHEAD));
        AnnouncedPlayers = packet.Get8(setup::GO_PLAYERS);
        Session.HostAddress = sender;
        join_state = packet.Command() == NET_GO ? 3 : 4;
        return 1;
    case NET_MESSAGE: {
        char title[SETUP_NAME_SIZE + 1] = {};
        std::memcpy(title, Session.GameTitle, SETUP_NAME_SIZE);
        if (join_state == 2 && packet.Get32(setup::MESSAGE_CRC) != Compute_Name_CRC(title)) return 0;
        char text[setup::MESSAGE_TEXT_SIZE];
        packet.Get_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, text);
        MessageList.Add_Message(name, 0, text, packet.Get8(setup::MESSAGE_COLOR) & 7, 22, -1);
        return 7;
    }
    default:
        return 0;
    }
}
