// Waiting for the chat program: the "Connecting...." box the internet
// choice of the menu shows until the chat program hands over a start text,
// and the start of the chat program itself.
#pragma once

// How long the box waits for the start text before it gives up: the chat
// program may be there and never arrange a game.
constexpr int CONNECT_TIMEOUT_TICKS = 60 * 60;

// True when a start text arrived; false when the player cancelled, the
// chat program could not be reached, or the time ran out.
bool Internet_Connect_Dialog();
// How long the box waits for a chat program to come onto the link when none
// is there and none could be started.
constexpr int CHAT_REACH_TICKS = 180;
// Reaches the chat program: true when it is on the link, or when it could
// be started from the path the registry gives.
bool Spawn_Parlo();
// The internet start from the chat program's start text: the text copied
// to "FROMCHAT.TXT" and read, the UDP transport opened as host or client,
// the options taken, then the host's or the client's connect. True when the
// two machines are connected and the game can start; false leaves the
// transport closed, the start text freed and the session a single player's
// again.
bool Start_Internet_Game();
// After a game the chat program started: the transport closed, the start
// text freed, the session a single player's, and the chat program brought
// back (started again when it is gone).
void End_Internet_Game();
