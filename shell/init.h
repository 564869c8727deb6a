// Game initialisation: keys, archives in their search order, fonts, text
// tables, palettes, the colour schemes, the type heaps and their prototypes,
// the rules, the object heaps, the logo movie and the title, and the
// one-time set-up of every subsystem.
#pragma once

#include <string>

#include "shell/rules.h"

class MixArchiveClass;

// The eleven fonts, in the order they are loaded; null when absent.
constexpr int GAME_FONT_COUNT = 11;
extern const char* const GameFontNames[GAME_FONT_COUNT];
extern const void* GameFonts[GAME_FONT_COUNT];
// The current font after the fonts are loaded ("8POINT.FNT").
constexpr int FONT_8POINT = 5;
// The score screens' font ("SCOREFNT.FNT").
constexpr int FONT_SCORE = 7;

// The archives held by name: reopened after a disc change.
extern MixArchiveClass* GeneralArchive;
extern MixArchiveClass* MoviesArchive;
extern MixArchiveClass* ScoresArchive;

extern uint8_t* SpeechBuffer;
constexpr int SPEECH_BUFFER_SIZE = 50000;
constexpr int SHAPE_WORK_BUFFER_SIZE = 65000;

// Runs once before the first game is chosen; true.
bool Initialize_Game();
// Frees what the initialisation made (archives, fonts, texts, buffers), in
// the reverse order; the end of the program runs it.
void Free_Game_Data();

void Load_Builtin_Keys();
void Bootstrap();
void Init_Mouse();
void Register_Boot_Archives();
void Register_Expansion_Archives();
void Register_Archives();
void Load_Fonts();
void Prepare_Movie_Player();
void Load_Remap_Tables();
void Load_Title_Screen(bool show);
// Step 0 plays the logo; later steps play the movies backwards from 91
// (skipping 66), wrapping past 0 back to 91.
void Show_Logo_Movie(int step);
void Cache_Main_Archives();
void One_Time_Init();
// The type heaps sized and given their prototypes, "RULES.INI" read over
// them (the shipped rules beneath; without the file only its maxima), the
// heap shortages reported, the player slots and the object heaps sized by
// the rules. The start does it once; whoever finds the types gone after it
// makes them again with this and One_Time_Init.
void Create_Types_And_Rules();

// Opens an archive with the built-in key and keeps it until
// Free_Game_Data; null when the file is missing or damaged.
MixArchiveClass* Open_Archive(const char* name);
// Closes a kept archive.
void Close_Archive(MixArchiveClass* archive);
// The bytes of a data file: inside a cached archive, or else read whole
// from its file (kept until Free_Game_Data); null when absent.
const void* Game_Data_File(const char* name, int* size = nullptr);

// Gives each type heap as many slots as its static type table has types,
// before the prototypes are copied in.
void Size_Type_Heaps();
// After "RULES.INI" is read: gives each object heap its [Maximums] capacity
// (the houses always 21), each owning its slots; then the speech buffer.
void Size_Object_Heaps();
// When the rules are read: gives the warhead and weapon type heaps their
// [Maximums] capacities ("Warhead", "Weapon"), before the rules create the
// types in them.
void Size_Rules_Type_Heaps(const RulesClass& rules = Rules);
// The shortages of heap slots that the rules maxima cause and that nothing
// else reports: fewer warhead or weapon slots than the rules create types,
// and no trigger type slots at all. Each shortage is one line of the
// result (empty when there is none) and is written to the debugger output.
std::string Check_Heap_Shortages();
