// The music themes: 22 streamed tracks named by their file base names. For
// now only the names and titles that the INI accessors look up; the player
// itself comes with the music.
#pragma once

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
};

extern ThemeClass ThemePlayer;
