// A LAN or internet game while it runs: the set-up channel read between
// frames (players signing off, chat lines, queries of machines looking for
// games), players taken out of the game, the box shown while the game waits
// for late players, and the connections let go when the game ends.
#pragma once

#include <cstdint>

#include "net/playerloss.h"

// The IPX manager serviced and, outside the set-up dialogs, one set-up
// packet read and acted on.
void Service_IPX_Messages();
// One set-up packet of a game that runs, from that sender.
struct SetupPacketClass;
class IPXAddressClass;
void Handle_Game_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender);


// Every connection of the game is let go.
void Delete_Game_Connections();

// A chat line typed in a game goes to every other player, or to the one
// player of that house (-1: all); true when it went.
bool Send_Game_Message(const char* text, int house_id);

// A key of the game's chat line: Return opens it to every player, F1..F5
// to the player of that connection; while it is open it takes the typed
// keys, and a finished line goes out. True when the key was taken.
bool Game_Chat_Input(int& key);

// The text of the last chat line that arrived in the game.
const char* Last_Game_Message();
void Keep_Game_Message(const char* text);
// How long a chat line or notice of the game stays: the rules' message
// time in frames.
int32_t Game_Message_Ticks();
