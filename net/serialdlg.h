// What the serial host and join dialogs share: the other player as its
// options told, the lead from the link's response time, the chat line, the
// two players of the game, and the ways the dialogs end.
#pragma once

#include <cstdint>

#include "net/serialsetup.h"

struct RemotePlayerType {
    char Name[12] = {};
    uint8_t Color = 0;
    uint8_t House = 8;
};
extern RemotePlayerType RemotePlayer;

// The guest's set-up screen; true when the host started the game.
bool Serial_Join_Dialog();

// The lead of a serial game from a response time in ticks.
int Serial_Max_Ahead(uint32_t response_time);
// The two players of the game: this one, then the other.
void Make_Serial_Players();
// After a saved serial game is loaded: this machine's player keeps the
// house its own file was saved from, the other player takes the other human
// house. The load pairs players with houses by name, which cannot tell two
// players of one name apart (both still "Noname", say).
void Take_Loaded_Serial_Houses();
// Services the link until the send queue is empty or max_ticks passed, and
// at least 60 ticks.
void Flush_Serial_Sends(int max_ticks);
// Leaves a set-up dialog without a game: unless the link went (an echo,
// the other side's sign-off, silence) a SIGN_OFF goes out and is waited
// for; then the port is shut down.
void Leave_Serial_Dialog(bool sign_off);
// A typed chat line to the other player and into the chat area.
void Send_Serial_Chat(const char* text);
// A chat line that came: name and text in the sender's colour.
void Show_Serial_Chat(const SerialPacketType& packet);
// The modem's connect notice, shown once in the chat area.
void Show_Connect_Notice();
// The options of a host's GAME_OPTIONS taken into the session.
void Take_Host_Options(const SerialPacketType& packet);
// The host's GAME_OPTIONS from the session and the chosen scenario.
void Fill_Host_Options(SerialPacketType& packet);
