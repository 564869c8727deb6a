// The connect screens of an internet game: the chat program has arranged
// the match and handed over its options, so neither screen shows any. The
// host waits for its one player and starts the game; the client joins the
// first game it hears of. Both speak the LAN set-up protocol, which the IPX
// manager carries over the UDP transport in internet sessions.
#pragma once

// The host's connect: true when the game starts. The stealth and open
// flags are as they were afterwards, and the settings are written, whatever
// the result.
bool Server_Remote_Connect();
// The client's connect: true when the game starts.
bool Client_Remote_Connect();
// The screens themselves: the host's true when the game starts, false when
// cancelled; the client's 0 when the game starts, -1 when cancelled or
// when the start failed.
bool Internet_Host_Dialog();
int Internet_Join_Dialog();

// How long the host waits after its player appeared before it starts.
constexpr int INTERNET_START_DELAY = 180;
