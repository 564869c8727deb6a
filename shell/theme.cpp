/*
 * Runs the music as a small state machine over a table of themes. Handle is the stream's channel,
 * Current what was last started and Pending what comes next. Queue_Theme only sets Pending and
 * begins a fade; Service, called again and again, notices that the stream is over, settles
 * THEME_PICK through Following_Theme and May_Play, and calls Play_Theme. The table is shared by
 * all ThemeClass objects, and Check_Files and the limit methods change it and so steer the
 * automatic choice.
 */
#include "shell/theme.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "houses/house.h"
#include "houses/housetype.h"
#include "library/sound.h"
#include "model/names.h"
#include "model/qvfile.h"
#include "net/session.h"
#include "shell/cmdline.h"
#include "shell/globals.h"
#include "shell/scenario.h"
#include "shell/textstring.h"
#include "ui/options.h"

bool ScoresPresent = false;

namespace {

// A row's position is its theme number. Set_Theme_Limits changes Normal, Scenario and Owners,
// Check_Files changes Available, and the other fields stay as built in.
struct ThemeRow {
    const char* BaseName;
    int Title;  // text number
    int Scenario;
    int Seconds;
    bool Normal;  // in rotation: the automatic choice may take it
    bool Repeat;  // starts again when it ends
    bool Available;
    uint32_t Owners;
};

// House masks, tested against House_Bit in May_Play. They share no bit: 0x204 is bits 2 and 9,
// 0x1FB the other eight of bits 0 to 9.
constexpr uint32_t ALLIES = 0x1FB;
constexpr uint32_t SOVIET = 0x204;

// The rows as built in, before any rules file put a theme in rotation.
const std::array<ThemeRow, THEME_COUNT> BuiltInThemes = {{
    {"BIGF226M", 435, 0, 200, true, false, true, ALLIES}, {"CRUS226M", 436, 0, 180, true, false, true, SOVIET},
    {"FAC1226M", 437, 0, 187, true, false, true, ALLIES}, {"FAC2226M", 438, 0, 183, true, false, true, SOVIET},
    {"HELL226M", 439, 0, 183, true, false, true, ALLIES}, {"RUN1226M", 440, 0, 156, true, false, true, SOVIET},
    {"SMSH226M", 441, 0, 168, true, false, true, ALLIES}, {"TREN226M", 442, 0, 193, true, false, true, SOVIET},
    {"WORK226M", 443, 0, 162, true, false, true, ALLIES}, {"AWAIT", 444, 0, 162, true, false, true, ALLIES},
    {"DENSE_R", 445, 0, 162, true, false, true, ALLIES},  {"FOGGER1A", 447, 0, 162, true, false, true, ALLIES},
    {"MUD1A", 448, 0, 162, true, false, true, ALLIES},    {"RADIO2", 449, 0, 162, true, false, true, ALLIES},
    {"ROLLOUT", 450, 0, 162, true, false, true, ALLIES},  {"SNAKE", 451, 0, 162, true, false, true, ALLIES},
    {"TERMINAT", 452, 0, 162, true, false, true, ALLIES}, {"TWIN", 453, 0, 162, true, false, true, ALLIES},
    {"VECTOR1A", 454, 0, 162, true, false, true, ALLIES}, {"MAP", 446, 0, 162, false, true, true, 0},
    {"SCORE", 475, 0, 162, false, true, true, 0},         {"INTRO", 478, 0, 162, false, true, true, 0},
}};

// The working copy. BuiltInThemes stays unchanged so that Reset_Theme_Limits can restore from it.
std::array<ThemeRow, THEME_COUNT> Themes = BuiltInThemes;

bool Is_Row(int theme) { return theme >= 0 && theme < THEME_COUNT; }

// The sound system runs and the player has not asked for silence.
bool Sound_Allowed() { return DigitalSoundAvailable != 0 && !QuietMode; }
bool Music_Allowed() { return ScoresPresent && Sound_Allowed() && PlayerOptions.ScoreVolume.Raw() != 0; }

// Fade-out of the current stream when another theme is asked for.
constexpr int FADE_TICKS = 60;

}  // namespace

void ThemeClass::Service()
{
    if (!Sound_Allowed()) return;
    if (ScoresPresent && PlayerOptions.ScoreVolume.Raw() != 0 && !Is_Theme_Playing() && Pending != THEME_NONE) {
        // The choice depends on Current, which Play_Theme overwrites, so it is made first.
        if (Pending == THEME_PICK) Pending = Following_Theme(Current);
        Play_Theme(Pending);
        // Play_Theme may have cleared Pending through Stop; putting THEME_PICK back makes the
        // music go on by itself after this theme. After THEME_QUIET, Current stays -3,
        // Following_Theme answers -3 each time, and the silence lasts until another theme is
        // queued or played.
        Pending = THEME_PICK;
    }
    Service_Sound();
}

void ThemeClass::Queue_Theme(int theme)
{
    if (!Music_Allowed()) return;
    // Numbers from scenario files and triggers: nothing that is no theme.
    if (theme < THEME_QUIET || theme >= THEME_COUNT) return;
    // A quiet request not yet served gives way too: a mission that starts
    // without a movie or briefing asks for quiet and then for its theme
    // before any frame runs, and would otherwise stay silent.
    if (Pending == THEME_NONE || Pending == THEME_PICK || Pending == THEME_QUIET || theme == THEME_NONE ||
        theme == THEME_QUIET) {
        // Not reached when a real theme is waiting and another real theme or THEME_PICK is asked
        // for: with 5 waiting, a request for 7 leaves 5.
        Pending = theme;
        // Handle stays set during the fade, so Is_Theme_Playing holds Service back until the
        // sample is over.
        if (Handle != -1) Fade_Out_Channel(Handle, FADE_TICKS);
    }
}

int ThemeClass::Play_Theme(int theme)
{
    if (!Music_Allowed()) return Handle;
    if (theme < THEME_QUIET || theme >= THEME_COUNT) return Handle;
    // Must come before Current is set, since Stop clears Current and Pending.
    Stop();
    Current = theme;
    // THEME_NONE, THEME_PICK and THEME_QUIET pass the range check too: they end the old stream and
    // are kept in Current, but start nothing.
    if (Is_Row(theme)) {
        int channel = Play_File_Stream(Audio_File_Name(theme), 255, true);
        Handle = channel < 0 ? -1 : channel;
    }
    return Handle;
}

void ThemeClass::Stop()
{
    if (!ScoresPresent || !Sound_Allowed() || Handle == -1) return;
    Stop_Sample(Handle);
    Handle = -1;
    Current = THEME_NONE;
    Pending = THEME_NONE;
}

void ThemeClass::Interrupt()
{
    if (!ScoresPresent || !Sound_Allowed() || Handle == -1) return;
    Stop_Sample(Handle);
    Handle = -1;
    // Current has to be saved before it is cleared. It replaces whatever was queued, and the next
    // Service finds no stream and plays it.
    Pending = Current;
    Current = THEME_NONE;
}

bool ThemeClass::Is_Theme_Playing() const
{
    // Handle keeps its number when a stream ends by itself, so the channel's status has to be
    // asked as well.
    return ScoresPresent && Sound_Allowed() && Handle != -1 && Sample_Status(Handle);
}

int ThemeClass::Following_Theme(int theme) const
{
    if (theme == THEME_QUIET) return THEME_QUIET;
    if (Is_Row(theme) && (Themes[theme].Repeat || PlayerOptions.IsScoreRepeat)) return theme;

    // Both choices stop after one pass over the table: when no other theme
    // may play, the given one plays again if it may, else nothing.
    auto fallback = [&] { return Is_Row(theme) && Themes[theme].Available && May_Play(theme) ? theme : THEME_NONE; };
    if (PlayerOptions.IsScoreShuffle) {
        // This scan makes sure that some other theme can be drawn; without it the loop below would
        // never end when none may play.
        bool any = false;
        for (int t = 0; t < THEME_COUNT && !any; ++t) any = t != theme && May_Play(t);
        if (!any) return fallback();
        for (;;) {
            int pick = NonSyncRandom.Range(0, THEME_COUNT - 1);
            if (pick != theme && May_Play(pick)) return pick;
        }
    }
    // From THEME_NONE (-1) the first step lands on 0. From row 18 in the built-in rotation, rows
    // 19 to 21 are not Normal, so the walk passes them and wraps to 0.
    int next = Is_Row(theme) ? theme : THEME_NONE;
    for (int step = 0; step < THEME_COUNT; ++step) {
        next = next + 1 >= THEME_COUNT ? 0 : next + 1;
        if (next != theme && May_Play(next)) return next;
    }
    return fallback();
}

bool ThemeClass::May_Play(int theme) const
{
    // Numbers that are no row count as playable, which is why fallback tests Is_Row itself.
    if (!Is_Row(theme)) return true;
    const ThemeRow& row = Themes[theme];
    if (!row.Available || !row.Normal) return false;
    // Without a player house the owner limit is not applied. The scenario limit below holds only
    // for GAME_NORMAL: a row with Scenario 5 is refused in scenario 4 and allowed from 5 on.
    if (PlayerPtr != nullptr && (row.Owners & House_Bit(PlayerPtr->Type_Number())) == 0) return false;
    if (Session.Type != GAME_NORMAL) return true;
    return ScenarioNumber >= row.Scenario;
}

const char* ThemeClass::Base_Name(int theme) const
{
    return Is_Row(theme) ? Themes[theme].BaseName : "No theme";
}

const char* ThemeClass::Full_Name(int theme) const
{
    return Is_Row(theme) ? Text_String(Themes[theme].Title) : nullptr;
}

const char* ThemeClass::Audio_File_Name(int theme) const
{
    // One buffer serves every call, so a returned name lasts only until the next call. The longest
    // base names have 8 characters, which with ".AUD" and the terminator makes 13 of the 16 bytes.
    static char name[16];
    if (!Is_Row(theme)) return "";
    std::snprintf(name, sizeof name, "%s.AUD", Themes[theme].BaseName);
    return name;
}

int ThemeClass::Length_In_Seconds(int theme) const
{
    return Is_Row(theme) ? Themes[theme].Seconds : 0;
}

int ThemeClass::Theme_By_Name(const char* name) const
{
    // An empty text is contained in every title and would match the first theme, so it is turned
    // away here.
    if (name == nullptr || name[0] == '\0') return THEME_NONE;
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        if (Same_Name(Themes[theme].BaseName, name)) return theme;
    }
    // Titles are tried only after all base names, so an exact base name in a late row beats a
    // partial title in an early one.
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        const char* title = Full_Name(theme);
        if (title != nullptr && std::strstr(title, name) != nullptr) return theme;
    }
    return THEME_NONE;
}

void ThemeClass::Check_Files()
{
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        QVFileClass file(Audio_File_Name(theme));
        Themes[theme].Available = file.Exists();
    }
}

void ThemeClass::Set_Theme_Limits(int theme, int scenario, uint32_t owners)
{
    if (!Is_Row(theme)) return;
    // Any row named here enters the rotation, even 19 to 21. Their Repeat flag is untouched, so
    // once started they still follow themselves.
    Themes[theme].Normal = true;
    Themes[theme].Scenario = scenario;
    Themes[theme].Owners = owners;
}

void ThemeClass::Reset_Theme_Limits()
{
    // Available is left alone, because it records which files exist and not what the rules allow.
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        Themes[theme].Normal = BuiltInThemes[theme].Normal;
        Themes[theme].Scenario = BuiltInThemes[theme].Scenario;
        Themes[theme].Owners = BuiltInThemes[theme].Owners;
    }
}

int ThemeClass::Theme_Scenario(int theme) const
{
    return Is_Row(theme) ? Themes[theme].Scenario : 0;
}

uint32_t ThemeClass::Theme_Owners(int theme) const
{
    return Is_Row(theme) ? Themes[theme].Owners : 0;
}
