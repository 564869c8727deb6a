// The screens between missions and what they read: the score record of the
// scenario being played, the self-running pieces the score screens are
// drawn with, the score screen with the hall of fame, the multiplayer score
// table, the campaign's map selection and the closing of the campaign.
#pragma once

#include <cstdint>
#include <string>

#include "library/timer.h"

class PipeClass;
class StrawClass;
class RecordWalker;
class PixelBufferClass;

// ---------------------------------------------------------------------------
// The score record.

constexpr int SCORE_RECORD_SIZE = 57;
// The side groups of the casualty counts.
constexpr int SCORE_SOVIET = 0;
constexpr int SCORE_ALLIED = 1;
constexpr int SCORE_GROUPS = 3;

#pragma pack(push, 1)
// The record of the scenario being played: its game clock, which the game
// loop moves, and the casualty counts, which the score screen adds the
// houses' own counters into. Saved games store its 57 bytes whole.
class ScoreClass {
public:
    // Every field 0, the stopwatch running from now.
    ScoreClass();
    // The scenario's start: counts and clock 0, the stopwatch from now.
    void Init();
    // The screen after a won single-player scenario.
    void Show_Score_Screen();

    // The record's fields in saved order. Reading refuses negative
    // casualty counts.
    void Walk(RecordWalker& w);
    // The 57 bytes into the saved game.
    bool Save(PipeClass& pipe);
    // The 57 bytes back from a saved game; a short or bad record leaves the
    // record as it was and gives false and why.
    bool Load(StrawClass& straw, std::string& error);

    int32_t SpareCount;
    int32_t UnitsLost[SCORE_GROUPS];      // [0] Soviet, [1] Allied, [2] nobody
    int32_t BuildingsLost[SCORE_GROUPS];  // indexed as UnitsLost
    int32_t SpareTotals[SCORE_GROUPS];
    // 1/60 second of play at 15 frames a second: 4 a game frame.
    uint32_t GameTime;
    StopwatchClass<SystemTickSource> RunStopwatch;
    int32_t SpareWord;
};
#pragma pack(pop)
static_assert(sizeof(ScoreClass) == SCORE_RECORD_SIZE);

extern ScoreClass Score;

// ---------------------------------------------------------------------------
// The score screens' running elements. Positions given to the constructors
// are on the 320 x 200 grid and are doubled into the 640 x 400 views.

class ScoreElementClass {
public:
    ScoreElementClass(int x, int y, const void* data);
    virtual void Update() {}
    virtual ~ScoreElementClass();
    ScoreElementClass(const ScoreElementClass&) = delete;
    ScoreElementClass& operator=(const ScoreElementClass&) = delete;

    int32_t X;
    int32_t Y;
    CountdownClass<SystemTickSource> Timer;
    const void* Data;  // the shape set or the text; not owned

protected:
    // Empties every slot that holds this element.
    void Leave_List();
};

// A looping shape animation.
class ScoreLoopClass : public ScoreElementClass {
public:
    ScoreLoopClass(int x, int y, const void* shapes, int frames, int delay);
    void Update() override;

    int32_t Frame = 0;
    int32_t FrameCount;
    int32_t FrameDelay;

protected:
    // True when the frame stepped (and was drawn).
    bool Step();
};

// The same with a click on every frame.
class ScoreTickerClass : public ScoreLoopClass {
public:
    ScoreTickerClass(int x, int y, const void* shapes, int frames, int delay);
    void Update() override;

    const void* ClickSample;
};

// A text typed one character a tick.
class ScoreTypewriterClass : public ScoreElementClass {
public:
    ScoreTypewriterClass(int text_number, int x, int y, const uint8_t* colours);
    ScoreTypewriterClass(const char* text, int x, int y, const uint8_t* colours);
    void Update() override;

    int32_t Index = 0;
    const uint8_t* Colors;
};

// A text stamped in one go.
class ScoreStampClass : public ScoreElementClass {
public:
    ScoreStampClass(const char* text, int x, int y, const uint8_t* colours);
    void Update() override;

    const uint8_t* Colors;
};

constexpr int SCORE_ELEMENT_SLOTS = 8;
extern ScoreElementClass* ScoreElements[SCORE_ELEMENT_SLOTS];
// Set after an update pass exactly when some text is still being typed.
extern int32_t ScoreTypingActive;
// Set by Ctrl with F2: every wait is then zero-length.
extern int32_t ScoreSkip;
// The copy of the screen the visible view is repainted from after the
// display surfaces were lost; made and deleted by the running score screen.
extern PixelBufferClass* ScoreWorkPage;

// Enters the element in the first empty slot and returns the slot. With all
// slots taken the element is deleted at once and -1 returned, so that it
// neither runs nor leaks, and a later removal by that index removes nothing.
int Add_Score_Element(ScoreElementClass* element);
// Deletes the element of the slot (nothing for -1 or an empty slot).
void Remove_Score_Element(int slot);
// Deletes every element left.
void Remove_Score_Elements();
void Update_Score_Elements();
// Waits the system ticks while the elements run (zero while ScoreSkip).
void Score_Wait(int ticks);
// Waits for a key or click (or ScoreSkip) while the elements run.
void Score_Wait_For_Input();

// ---------------------------------------------------------------------------
// The screens.

// The font colour tables of the score screen (16 entries each).
extern const uint8_t ScoreGreen[16];
extern const uint8_t ScoreAllied[16];
extern const uint8_t ScoreSoviet[16];
extern const uint8_t ScorePrompt[16];

// The values the score screen computes from the houses and the record.
struct ScoreRatings {
    int32_t Rating1 = 0;  // survivors against own losses, percent, at most 150
    int32_t Rating2 = 0;  // money kept against money had, percent, at most 999
    int32_t Points = 0;
    int32_t Total = 0;    // the resulting score, -9999 .. 99999
};
int32_t Score_Rating1(int32_t survivors, int32_t losses);
int32_t Score_Rating2(int32_t kept, int32_t had);
int32_t Score_Total(int32_t points, int32_t rating1, int32_t rating2);

// The hall of fame: seven records of 23 bytes in "HALLFAME.DAT".
#pragma pack(push, 1)
struct HallOfFameEntry {
    char Name[11];
    int32_t TotalScore;  // 0: empty
    int32_t ScenarioNumber;
    int32_t IsSoviet;
};
#pragma pack(pop)
static_assert(sizeof(HallOfFameEntry) == 23);
constexpr int HALL_OF_FAME_ENTRIES = 7;

// Reads the seven records; a missing, short or damaged file gives false and
// leaves the records empty from the first one that is not whole (a name is
// cut at its last byte, a character outside 32..126 ends it).
bool Read_Hall_Of_Fame(HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES]);
bool Write_Hall_Of_Fame(const HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES]);
// Puts the score into the table; its place, or 7 when it has none.
int Place_In_Hall_Of_Fame(HallOfFameEntry (&table)[HALL_OF_FAME_ENTRIES], int32_t score, int32_t scenario,
                          bool soviet);
// Lets the player type a name into the buffer (11 bytes) at (x, y) until
// Return.
void Enter_Hall_Name(char* name, int x, int y, const uint8_t* colours);

// The multiplayer score table after a game.
void Show_Multiplayer_Score();

// The next mission's file name, chosen on the campaign map; null when the
// scenario just won has no map (numbers above 13).
const char* Map_Selection_Screen();
// The region of the map under the pointer, -1 for none.
int Map_Choice_Region(int side, int scenario);

// The closing of a finished campaign: nothing.
void Ending_Placeholder();
