// A LAN or internet player taken out of a running game, and the box the
// event exchange shows while it waits for players who are late.
#pragma once

// The player of a multiplayer house (Multi1..Multi8, also its connection id)
// leaves: reason 1 the connection was lost, 0 the player signed off, any
// other value leaves no notice. The house goes to the computer and the
// connection is deleted. Nothing happens for a house no person plays.
void Player_Left(int house, int reason);

// The waiting box: on the first call of a wait the whole box (waiting for
// one player, the connection at index, or for all), later only the seconds
// left.
void Draw_Waiting_Box(bool one_player, bool first_call, int index, int seconds);
