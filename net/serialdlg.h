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

// What a serial set-up screen keeps of its link to the other side: its
// own options, sent at most every 30 ticks while they are due; the timing
// packet, every 40 ticks; when the other side was last heard, and the
// silence that ends the screen (1,200 ticks until it is first heard, 600
// after); and a notice of a file on its way, at most every 60 ticks.
struct SerialDialogLink {
    bool OptionsDue = true;
    uint32_t LastOptions = 0;
    uint32_t LastTiming = 0;
    uint32_t LastReceive = 0;
    uint32_t LastTransferNotice = 0;
    uint32_t SilenceLimit = 1200;

    // The options go out at the next chance, however lately they went.
    void Options_Now()
    {
        OptionsDue = true;
        LastOptions = 0;
    }
    // True, once, when the options are due and may go out now.
    bool Options_Go_Out();
    void Send_Timing();
    // The silence counted from now.
    void Heard_Now();
    // The next packet from the other side; true for a set-up packet. Any
    // packet heard counts the silence from now.
    bool Receive(SerialPacketType& packet);
    bool Silent() const;
    // True when a packet of a file transfer comes and the last notice of
    // one is 60 ticks old.
    bool Transfer_Notice(uint16_t command);
};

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
