// The start text the chat program hands the game for an internet match
// (INI text): the transport's settings (the host's address, the port,
// whether this machine hosts) and the session's options. The text comes
// from outside the game: every value is checked before it is used.
#pragma once

#include <cstdint>

// Set when the chat program started this game with its start text.
extern int32_t ChatStarted;

// The transport settings from the text: the chain Address, Port, Host,
// each step taken only when its key is there and its value sound; a bad
// value stops the chain and alters nothing of it. False when the text is
// missing, longer than the game takes, or a value present is refused.
bool Read_Internet_Start_Settings(const char* text, int length);
// The session's options from the text (every key but the three above); a
// value out of its range keeps that option's default. False when the text
// is missing or too long.
bool Read_Game_Options(const char* text, int length);
// True for a dotted address or a host name (letters, digits, '-' and '.'
// in labels of at most 63 characters) that fits the host field.
bool Valid_Host_Text(const char* text);
