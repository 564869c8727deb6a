// The results of an internet game, reported to the chat program that
// started it: a packet of tagged fields with the game's settings, the
// machine's particulars and each of the two players' money and counts,
// sent as the chat link's packet type 1 and copied to "packet.net". A
// stopwatch started with each internet game gives its length.
#pragma once

#include <cstdint>

#include "library/timer.h"

class TaggedPacketClass;

extern TickTimerClass GameTimer;
extern int32_t GameTimed;
extern int32_t GameDuration;
extern int32_t ResultsSent;
extern uint8_t* CachedResults;
extern int32_t CachedResultsLength;
extern int32_t ConnectionLost;

// An internet game begins: the stopwatch from zero, the report not yet sent.
void Start_Game_Results();
void Start_Game_Timer();
void Stop_Game_Timer();
// System ticks on the stopwatch; 0 while no game is timed.
uint32_t Results_Timer_Elapsed();

// The results packet of the game as it stands, and its completion code.
TaggedPacketClass* Build_Statistics_Packet(int& completion);
int Game_Completion_Code();
// Builds (or takes the held-back) results and delivers them; a game whose
// outcome is not final yet (completion 3 or 6) is held back until the
// frame loop ends.
void Send_Statistics_Packet();
// The frame loop ended: a held-back report goes now.
void Send_Held_Results();
