// The set-up protocol of LAN and internet games: 133-byte packets on the
// IPX manager's global channel with which machines find games, gather in a
// lobby, join a hosted game, agree on its options and start it. The join
// and host dialogs call these every pass; during play the network service
// keeps answering queries with them.
#pragma once

#include <cstdint>

#include "net/ipx.h"

class IPXManagerClass;

enum SetupCommand : uint16_t {
    NET_GAME_QUERY = 0,
    NET_GAME_ANSWER = 1,
    NET_PLAYER_QUERY = 2,
    NET_PLAYER_ANSWER = 3,
    NET_CHAT_HELLO = 4,
    NET_CHAT_PROBE = 5,
    NET_JOIN_REQUEST = 6,
    NET_JOIN_ACCEPT = 7,
    NET_JOIN_REFUSE = 8,
    NET_GAME_OPTIONS = 9,
    NET_SIGN_OFF = 10,
    NET_GO = 11,
    NET_MESSAGE = 12,
    NET_PING = 13,
    NET_LOADGAME = 14,
    NET_SCENARIO_REQUEST = 1000,
    NET_SCENARIO_OK = 1003,
};

// Why a join was refused (JOIN_REFUSE, and what a joiner records).
enum JoinRefusal : uint8_t {
    REFUSE_NAME_TAKEN = 0,
    REFUSE_GAME_FULL = 1,
    REFUSE_VERSION_LOW = 2,
    REFUSE_VERSION_HIGH = 3,
    REFUSE_REMOVED = 4,
    REFUSE_HOST_LEFT = 5,
};

constexpr int SETUP_NAME_SIZE = 12;

// A set-up packet: the command, the name, and the fields of each command at
// their offsets, read and written little-endian. A packet starts cleared.
struct SetupPacketClass {
    uint8_t Bytes[133] = {};

    uint16_t Command() const { return Get16(0); }
    void Set_Command(uint16_t command) { Put16(0, command); }
    // The name, at most 11 characters and always terminated when read.
    void Name(char* out) const;
    void Set_Name(const char* name);
    uint8_t Get8(int at) const { return Bytes[at]; }
    void Put8(int at, uint8_t value) { Bytes[at] = value; }
    uint16_t Get16(int at) const { return uint16_t(Bytes[at] | (Bytes[at + 1] << 8)); }
    void Put16(int at, uint16_t value);
    uint32_t Get32(int at) const;
    void Put32(int at, uint32_t value);
    // A text field of size bytes, read always terminated.
    void Get_Text(int at, int size, char* out) const;
    void Put_Text(int at, int size, const char* text);
};
static_assert(sizeof(SetupPacketClass) == 133);

// The packet's field offsets.
namespace setup {
constexpr int FLAGS = 14;           // GAME_ANSWER
constexpr int SIDE = 14;            // PLAYER_ANSWER, JOIN_REQUEST, JOIN_ACCEPT
constexpr int COLOR = 15;
constexpr int NAME_CRC = 16;        // PLAYER_ANSWER
constexpr int MACHINE_ID = 14;      // CHAT_HELLO
constexpr int HELLO_COLOR = 18;
constexpr int MIN_VERSION = 20;     // JOIN_REQUEST
constexpr int MAX_VERSION = 24;
constexpr int REASON = 14;          // JOIN_REFUSE
constexpr int MAX_AHEAD = 14;       // GO, LOADGAME
constexpr int GO_PLAYERS = 18;      // GO, LOADGAME: the game's players (0: not told)
constexpr int MESSAGE_TEXT = 14;    // MESSAGE
constexpr int MESSAGE_TEXT_SIZE = 40;
constexpr int MESSAGE_COLOR = 54;
constexpr int MESSAGE_CRC = 55;
constexpr int DESCRIPTION = 14;     // GAME_OPTIONS
constexpr int CREDITS = 58;
constexpr int OPTION_BITS = 62;
constexpr int BUILD_LEVEL = 66;
constexpr int UNIT_COUNT = 67;
constexpr int COMPUTERS = 68;
constexpr int SEED = 69;
constexpr int SPECIAL = 73;
constexpr int GAME_SPEED = 77;
constexpr int VERSION = 81;
constexpr int FILE_LENGTH = 85;
constexpr int FILE_NAME = 89;
constexpr int DIGEST = 101;
}  // namespace setup

// The lists of the session keep their own things in a node's last fields:
// a game's open flag in Side and its time last heard in LastHeard; a chat
// partner's time last heard in LastHeard and its probe flag in HouseID.
// Nothing stores these two lists.

// The number of players a host's GO named (0 when it named none).
extern int32_t AnnouncedPlayers;
// The random seed the host's options announced.
extern int32_t AnnouncedSeed;
// Set-up packets dropped because they broke their command's rules (a sender
// that is not the host joined, a value out of range, a list full).
extern int32_t RejectedSetupPackets;

// The lists that other machines' packets fill hold at most this many
// entries; MaxAhead from a host is at most this many frames.
constexpr int MAX_LISTED_GAMES = 32;
constexpr int MAX_LISTED_PARTNERS = 32;
constexpr uint32_t MAX_AHEAD_LIMIT = 64;

// A file name with no directory, drive or leading dot, of printable
// characters only.
bool Is_Plain_File_Name(const char* name);

// Starts the IPX manager for a LAN or internet game (and the bridge of
// "-DESTNET"); false when the network cannot be used.
bool Init_Network();
// Tells everyone this machine leaves: SIGN_OFF broadcast twice (and bridged),
// then the global channel serviced until it has sent everything.
void Send_Sign_Off();
// A CRC of the name upper-cased (a..z), each byte signed.
uint32_t Compute_Name_CRC(const char* name);
// Answers the game and player queries a member of a game answers; true
// when the packet was a query this machine deals with.
bool Answer_Network_Queries(const SetupPacketClass& packet, const IPXAddressClass& sender);
// Broadcasts the lobby's queries and hellos when their times come.
void Poll_Network_Games(int game_index, int join_state, bool game_now, bool player_now, bool chat_now,
                        const char* own_name, bool reset);
// A joining machine asks the host of GameList[game_index] to take it; false
// (with a notice) when the choice cannot be asked for.
bool Ask_To_Join(const char* name, int game_index, uint8_t side, uint8_t color);
// A joining machine's handling of one set-up packet, if one waits: 0
// nothing for the dialog, 1 the join state changed, 2 the games list
// changed, 3 the players list changed, 4 or 5 an entry before or after the
// selected game went, 6 the game's options came, 7 a message came.
// game_index is the game the dialog shows.
int Process_Join_Packet(int& join_state, int game_index, const char* own_name, int& reason);
// Leaves the joined game: SIGN_OFF to its players, the own entry dropped,
// the title forgotten, then a hello to the lobby.
void Leave_Joined_Game(const char* name);
// The host's handling of one set-up packet, if one waits: 3 a player
// joined, 7 a message came, 0 anything else. used[] are the colours taken.
int Process_Host_Packet(bool used[8]);
// The same for a packet already taken, from that sender.
int Handle_Join_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender, int& join_state,
                       int game_index, const char* own_name, int& reason);
int Handle_Host_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender, bool used[8]);
// Takes the next set-up packet of the global channel into the session
// (SetupPacket, its length, sender and product id); false when none waits
// or it is not a whole set-up packet of this program.
bool Get_Setup_Packet(SetupPacketClass& packet);
// Sends a set-up packet: directed (and acknowledged) to an address, or
// broadcast with none (also to the bridge with bridged).
bool Send_Setup_Packet(const SetupPacketClass& packet, const IPXAddressClass* address, bool bridged = false);
