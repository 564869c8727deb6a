// The LAN game's set-up screens: the lobby in which a player finds and
// joins a game or chooses to host one, and the host's screen on which the
// game's options are set and the game is started for everyone.
#pragma once

#include <cstdint>
#include <functional>

class GadgetClass;
class TextButtonClass;
struct NetNode;

// The redraw levels of the set-up screens, each drawing what the lower ones
// draw.
enum : int { REDRAW_NONE, REDRAW_VALUES, REDRAW_CHAT, REDRAW_COLORS, REDRAW_GADGETS, REDRAW_ALL };

// The whole set-up: true when a game was joined or hosted and starts.
bool Network_Game_Setup();
// -1 cancelled, 0 a joined game starts, 1 the player hosts a game.
int Net_Join_Dialog();
// True when the hosted game starts; false when the host backs out.
bool Net_Host_Dialog();

// A joiner's look-up of the scenario the host announced among its own
// (description, plain file name, length and digest); true when found.
bool Find_Local_Scenario();

// The steps the LAN and internet set-up screens share.
// A player entry of the name, side and colour.
NetNode* Make_Node(const char* name, uint8_t side, uint8_t color);
// The global channel's queued packets go out.
void Flush_Global();
// Services the IPX manager for the ticks given.
void Service_For(int ticks);
// The IPX timing of a game that starts, from the measured response time.
void Game_Timing();
// The host's options to every player (the AI flag in bit 3 with with_ai).
// False when the send queue had no room for every player's copy.
bool Send_Game_Options(bool with_ai);
// The host's PING to every player, more than 15 ticks after the last.
void Ping_Players(int32_t& last_ping);
// A host that backs out: SIGN_OFF broadcast twice, then to every player.
void Host_Sign_Off();
// The end of every set-up dialog: the title picture back and, to resume,
// the saved network game loaded (with lockstep its next frame is the first
// played). False when the saved game was refused (told of in a box).
bool Close_Setup_Screen(bool resume, bool lockstep = true);
// A key for a set-up screen's chat edit line: a line ended (or run over
// the edge) goes to send and the edit line starts again in the colour and
// style given. True when the chat area must be drawn again.
bool Chat_Key(int key, int color, int style, const std::function<void(const char*)>& send);
// One turn of a set-up screen's loop: everything drawn again when the
// surfaces were restored, the level due drawn and cleared, and the gadget
// list's next input, which it returns.
int Setup_Screen_Turn(int& level, const std::function<void(int)>& draw, GadgetClass& list);
// The two side buttons of a set-up screen. As it opens: a side other than
// the allies or the soviets taken as the allies, and the side's button on.
// A side chosen: taken into the session, its button on, the other's off.
void Show_Side(TextButtonClass& goodguy, TextButtonClass& badguy);
void Choose_Side(bool good, TextButtonClass& goodguy, TextButtonClass& badguy);
// GO (or LOADGAME) to every player, then their answers; true.
bool Start_Hosted_Game(bool resume);
// A joiner's start after GO: every player met, the scenario found and the
// host told; false (the player signed off) when that fails.
bool Start_Joined_Game(int viewed, const char* name, int& reason);
