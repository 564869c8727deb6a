// Saved games: the whole state of a running game in one file, "SAVEGAME.%03d"
// for the numbered slots (0..999) and "SAVEGAME.NET" (slot -1) for a network
// game. The file is a plain header of 73 bytes (description, scenario
// number, the player's house, the version, the SHA-1 digest of everything
// after the header), then the body: compressed with LZO in 4,096-byte
// blocks and enciphered with Blowfish.
//
// A saved game is outside input. Loading checks the header, the digest and
// every record before the game it replaces is given up: a file that is cut
// short, damaged, of another version, or whose body does not agree with its
// header is refused, and the running game goes on as it was. A save is
// written under another name and renamed over the slot only once it is
// whole, so a failed save never spoils the one it would have replaced.
#pragma once

#include <cstdint>
#include <string>

class PipeClass;
class StrawClass;

constexpr uint32_t SaveGameVersion = 0x10056AB;
constexpr int SAVE_DESCRIPTION_SIZE = 44;
// The longest description a save takes.
constexpr int SAVE_DESCRIPTION_MAX = 40;
constexpr int SAVE_HEADER_SIZE = 73;
constexpr int SAVE_DIGEST_OFFSET = 53;
// The slot of the network game's file.
constexpr int NET_SAVE_SLOT = -1;

// "SAVEGAME.NET" for slot -1, else "SAVEGAME.%03d"; the name has room for
// 16 characters.
void Save_Game_Name(int slot, char* name);

// Saves the running game into the slot with the description (at most 40
// characters; a longer one is cut). False when the file could not be
// written whole: the slot then holds what it held before.
bool Save_Game(int slot, const char* description);
// Loads the slot's game over the running one. False when the file is
// missing or refused (why says what was wrong): the running game is then
// as it was. A network game's file whose players cannot be matched with
// the session's is false after the game was replaced.
bool Load_Game(int slot, std::string* why = nullptr);
// Whether the slot's file would be taken: present, of this version, its
// digest whole and its body open; why not otherwise. Nothing is loaded.
bool Check_Saved_Game(int slot, std::string& why);
// The plain header of "SAVEGAME.%03d": the description without its line
// end (room for 44 characters), the scenario number and the player's house.
// True when every field was read whole and the version is this program's.
bool Read_Game_Header(int slot, char* description, int& scenario, int& house);

// The network game's players matched with the houses of the loaded game:
// each player takes the human house of the same name; a house whose player
// is gone is given to the computer. True when every player has his house.
bool Reconnect_Players();

// Around a save: references become numbers that survive a new run of the
// program, and back; after a load the numbers become references again.
// Decoding is false, with the first bad reference in error, when a number
// names nothing live of the kind it needs.
void Code_All_Pointers();
bool Decode_All_Pointers(std::string& error);

// The body of a saved game, as it goes into the compressor: the scenario,
// the map, the heaps, the lists, the base plan, the survivors of the last
// mission and the player's view, and for a network game the session.
bool Save_Game_Body(PipeClass& pipe, bool network);
// Reads such a body over a cleared game and decodes it; false, with why,
// when any part is short, out of bounds or names nothing, or bytes follow
// its end. The game is then half read: the caller puts one back.
bool Load_Game_Body(StrawClass& straw, bool network, std::string& why);

// A whole saved-game file in memory: its header for the description, the
// house and the scenario number, then the sealed body. Writing gives the
// bytes; reading checks the header and the digest and opens the body.
std::string Make_Saved_Game(const char* description, bool network);
// The file of a body: the header of the description, scenario number and
// house, and the body compressed, enciphered and digested.
std::string Seal_Saved_Game(const char* description, int scenario, int house, const std::string& body);
// The checked body of a saved-game file, or false with why (a short or
// foreign header, a wrong digest, a damaged compressed stream, a header
// that does not agree with the body's scenario and house).
bool Open_Saved_Game(const uint8_t* file, int size, std::string& body, std::string& why);
// Loads the file's game over the running one as Load_Game does.
bool Load_Saved_Game(const uint8_t* file, int size, bool network, std::string& why);
