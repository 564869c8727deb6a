// The event queue of a game on one machine: once a frame the player's new
// events move from OutList into DoList, are recorded when a recording is
// made, and those due are executed in order, house by house; a playback
// feeds the recorded events in their place. The state sum of every frame
// shows whether two runs of a game went alike.
#pragma once

#include <cstdint>

#include "shell/event.h"

class ConnectionManagerClass;

// The game state sum of the current frame, and those of the last 32
// frames (entry Frame & 31).
extern uint32_t StateCRC;
extern uint32_t StateCRCRing[32];
// The check value every machine's frame-sync message carries: 0 for a game
// begun from its scenario, the state sum of a loaded game.
extern uint32_t StartCRC;
// Packets from peers refused as malformed (and dropped) since the program
// started.
extern int32_t BadEventPackets;

// crc rotated left by one bit, plus the value.
void Add_CRC(uint32_t& crc, uint32_t value);
// Sums the positions and facings of the infantry, vehicles and buildings,
// the objects of the map layers and of the logic layer, and the state of
// the synchronised random numbers into StateCRC. Only a network game (and
// its playback) draws a number for it; a game on one machine takes the
// generator's state without drawing, so that summing changes nothing.
void Sum_Game_State();

// The single-player and skirmish pass: the state summed, the player's
// events into DoList, recorded, the due ones executed and the done ones
// purged. A late event ends the game.
void Process_Local_Events();
// Executes the due events of count houses from the house type first on:
// for each house, the events of DoList that it sent, whose frame has come
// and which were not executed yet, oldest first. False when an event is
// late (of an earlier frame), after telling the player, or when the player
// stops the game over state sums that differ. In a network game the
// manager's players who quit are taken out; with after_grace the sums of
// the game's first frames are not compared.
bool Execute_Due_Events(int count, int first, ConnectionManagerClass* manager = nullptr, bool after_grace = false);
// Takes the executed events, and those of earlier frames, off DoList's
// head, up to the first that still waits.
void Purge_DoList();

// Appends the current frame's unexecuted events of DoList to the recording
// file: a 4-byte count, then each event's 20 bytes.
void Record_Frame_Events();
// The playback's pass in place of the queue: Esc (any key, or the mouse
// moving, in attract mode) ends it; the state is summed; the frame's
// recorded events are read into DoList and executed. A short or broken
// recording ends the playback.
void Replay_Frame_Events();

// Stops the game at once.
void Abort_Game();

// This machine leaves a running network game at once (its window was
// closed): its exit event goes to the others in the lockstep, so that
// every one of them takes its house over on the same frame. Waits a second
// at most for the peers to have it.
void Leave_Network_Game();
// In a running network game, whether the house's player left through its
// exit event (it waits in DoList; the peers' packets waiting here are taken
// in first): its sign-off then takes nothing out, the exit does.
bool Leaves_By_Exit_Event(int house_type);
