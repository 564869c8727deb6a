// The serial set-up protocol and the life of a serial link: the packet the
// serial dialogs trade before a game, opening and closing the port, the
// cable link test that decides who hosts, the sign-off at a game's end, the
// reconnect after a lost link, dialling and answering a modem, and the
// removal of a player who left.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

struct SerialSettingsRecord;

// Set-up commands; the scenario transfer uses 1000..1003 on the same link.
enum SerialCommand : uint16_t {
    SERIAL_CONNECT = 100,
    SERIAL_GAME_OPTIONS = 101,
    SERIAL_SIGN_OFF = 102,
    SERIAL_GO = 103,
    SERIAL_MESSAGE = 104,
    SERIAL_TIMING = 105,
    SERIAL_SCORE_SCREEN = 106,
    SERIAL_LOADGAME = 107,
    SERIAL_LAST_COMMAND = 108,
    SERIAL_SCENARIO_OK = 1003,
};

// How this machine made the link.
enum SerialRoleType : uint8_t {
    ROLE_NULL_HOST = 0,
    ROLE_NULL_GUEST = 1,
    ROLE_DIALLED = 2,
    ROLE_ANSWERED = 3,
};

// The set-up packet: 184 bytes, little-endian, always sent whole. Texts
// from the other end may come unterminated: Bound_Texts cuts each to its
// field before anything reads them.
#pragma pack(push, 1)
struct SerialPacketType {
    uint16_t Command;
    char Name[12];
    uint32_t MinVersion;
    uint32_t MaxVersion;
    uint8_t House;
    uint8_t Color;
    char Description[44];
    uint32_t Credits;
    uint32_t Options;  // bit 0 bases, bit 1 ore, bit 2 crates
    uint8_t BuildLevel;
    uint8_t UnitCount;
    uint8_t AI;
    uint32_t Seed;
    uint32_t Special;
    uint32_t GameSpeed;
    uint32_t ResponseTime;
    char Message[40];
    uint8_t ID;
    uint32_t FileLength;
    char FileName[12];
    char Digest[32];
};
#pragma pack(pop)
static_assert(sizeof(SerialPacketType) == 184);
static_assert(offsetof(SerialPacketType, Description) == 24);
static_assert(offsetof(SerialPacketType, Seed) == 79);
static_assert(offsetof(SerialPacketType, ResponseTime) == 91);
static_assert(offsetof(SerialPacketType, ID) == 135);
static_assert(offsetof(SerialPacketType, Digest) == 152);
static_assert(std::endian::native == std::endian::little, "the set-up packet is kept in the machine's order");

constexpr int SERIAL_PACKET_SIZE = int(sizeof(SerialPacketType));

// A received packet into the record: false when it is no set-up packet
// (shorter than the record). The texts are cut to their fields (the
// last byte of each made its terminator).
bool Read_Serial_Packet(const void* data, int length, SerialPacketType& packet);
// The commands a role byte checks: 100..107 except MESSAGE.
bool Carries_Role(uint16_t command);

// The link's port from the settings: no parity, 8 data bits, 1 stop bit.
bool Init_Serial_Port(const SerialSettingsRecord& settings);
void Shutdown_Serial_Port();
void Serial_Sign_Off();
// 0 failed or cancelled, 1 this side hosts, 2 the other side does, 3 no
// decision.
int Null_Modem_Link_Test();
bool Null_Modem_Reconnect();
bool Serial_Reconnect();
// A player's connection goes: reason 1 or 0 a player who left (two
// wordings), -1 a lost link (no notice, the connection deleted).
void Drop_Player_Connection(int house, int reason);

// Dialling and answering a modem; true when connected.
extern char DialString[36];
bool Dial_Modem(const SerialSettingsRecord& settings, bool reconnect);
bool Answer_Modem(const SerialSettingsRecord& settings, bool reconnect);
void Modem_Echo_Callback(char character);

// The next packet from the serial link read as a set-up packet: false when
// none waits (heard false) or it is none (heard true).
bool Receive_Serial_Packet(SerialPacketType& packet, bool& heard);
// A set-up packet sent whole through the serial manager.
bool Send_Serial_Packet(const SerialPacketType& packet, bool wants_ack);
// Services the serial link for ticks ticks (the clock of the connections).
void Service_Serial_For(int ticks);

// A message that came over the serial link while a game runs, before the
// event exchange reads it: 4 handled (a set-up or transfer packet, a chat
// line), 5 the other player left, 6 this machine's own game packet came
// back, 0 a game packet.
int Sort_Serial_Message(const uint8_t* message, int length, bool start_mode, uint32_t local_id);
// A chat line of the game to the other player.
bool Send_Serial_Game_Message(const char* text);
enum SortResult { SERIAL_GAME_PACKET = 0, SERIAL_HANDLED = 4, SERIAL_LEFT = 5, SERIAL_ECHO = 6 };

// The clock of the serial link's timing, in ticks.
uint32_t Serial_Time();
// On a score screen: a SCORE_SCREEN every more than 40 ticks since
// last_sent, one received packet taken and dropped, the link serviced.
void Serial_Score_Keep_Alive(uint32_t& last_sent);
