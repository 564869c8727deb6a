// The music themes: 22 streamed tracks named by their file base names. For
// now the names and titles that the INI accessors look up and the limits
// that the rules give each theme; the player itself comes with the music,
// and until then nothing plays: a queued theme is only remembered.
#pragma once

#include <cstdint>

constexpr int THEME_NONE = -1;
constexpr int THEME_COUNT = 22;

class ThemeClass {
public:
    // The theme whose base name equals the text ignoring case, else the
    // first whose title contains the text (case counted); -1 for none or an
    // empty text.
    int Theme_By_Name(const char* name) const;
    // The file base name; "No theme" for THEME_NONE (and out of range).
    const char* Base_Name(int theme) const;
    // The title text; null outside 0..21.
    const char* Full_Name(int theme) const;

    // The scenario from which a theme may be chosen and the houses that may
    // hear it ([ThemeControl]).
    void Set_Theme_Limits(int theme, int scenario, uint32_t owners);
    int Theme_Scenario(int theme) const;
    uint32_t Theme_Owners(int theme) const;

    // The playing side: what plays (THEME_NONE), what is queued (-2 picks
    // one), stop, suspend (the queued theme is kept), the per-frame service
    // and the check of which theme files are present.
    int What_Is_Playing() const { return Current; }
    bool Still_Playing() const { return Current != THEME_NONE; }
    int Queued_Theme() const { return Pending; }
    void Queue_Theme(int theme);
    void Stop();
    void Suspend();
    void Service() {}
    void Check_Files() {}

private:
    int Current = THEME_NONE;
    int Pending = THEME_NONE;
    int Scenario[THEME_COUNT] = {};
    uint32_t Owners[THEME_COUNT] = {};
    bool LimitsSet[THEME_COUNT] = {};
};

extern ThemeClass ThemePlayer;
