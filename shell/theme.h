// The music: 22 themes, each one audio file streamed from the music archive
// "SCORES.MIX", played one at a time by the global ThemePlayer. The game
// queues a theme (the current one fades out first), stops the music, or
// lets the player pick the next theme by the player's repeat and shuffle
// options and by what the player's house and the scenario allow
// ([ThemeControl] sets which scenario and houses each theme is for).
#pragma once

#include <cstdint>

// Theme numbers: 0..21 a theme of the table; these three ask for none.
constexpr int THEME_QUIET = -3;  // the music stops and stays off
constexpr int THEME_PICK = -2;   // the player chooses the next theme
constexpr int THEME_NONE = -1;   // fade out, nothing follows
constexpr int THEME_COUNT = 22;
constexpr int THEME_INTRO = 21;

// Set while the music archive is open (just before it is opened and its
// files checked); without it no theme plays.
extern bool ScoresPresent;

class ThemeClass {
public:
    ThemeClass() = default;

    // Once a frame and from every waiting loop: starts the queued theme once
    // the previous one has ended or faded, choosing one when asked to.
    void Service();
    // Asks for a theme (or THEME_NONE, THEME_PICK, THEME_QUIET) to follow
    // the current one, which fades out. The first real theme queued wins
    // until it has started.
    void Queue_Theme(int theme);
    // Starts a theme at once; the stream's channel, -1 when none plays.
    int Play_Theme(int theme);
    // Stops the music at once and forgets the current and queued themes.
    void Stop();
    // Stops the stream at once but queues the current theme again (the
    // window lost the focus); the next service run restarts it.
    void Interrupt();
    bool Is_Theme_Playing() const;

    // The theme to play after the given one; THEME_NONE when no theme may
    // play at all.
    int Following_Theme(int theme) const;
    // Whether the automatic choice may take the theme (true for every
    // number that is no row).
    bool May_Play(int theme) const;

    // The file base name; "No theme" for THEME_NONE and other numbers.
    const char* Base_Name(int theme) const;
    // The title text; null outside 0..21.
    const char* Full_Name(int theme) const;
    // The base name plus ".AUD"; "" outside 0..21.
    const char* Audio_File_Name(int theme) const;
    int Length_In_Seconds(int theme) const;
    // The theme whose base name equals the text ignoring case, else the
    // first whose title contains the text (case counted); -1 for none.
    int Theme_By_Name(const char* name) const;

    // Marks which theme files the archives hold.
    void Check_Files();
    // [ThemeControl]: puts a theme in rotation for the houses given, from a
    // campaign scenario on.
    void Set_Theme_Limits(int theme, int scenario, uint32_t owners);
    // Every theme back to its built-in rotation and limits, as before any
    // rules file was read.
    static void Reset_Theme_Limits();
    int Theme_Scenario(int theme) const;
    uint32_t Theme_Owners(int theme) const;

    // The theme now playing (what the option screens show), THEME_NONE for
    // none, and the one waiting to start.
    int What_Is_Playing() const { return Current; }
    int Queued_Theme() const { return Pending; }

private:
    int32_t Handle = -1;
    int Current = THEME_NONE;
    int Pending = THEME_NONE;
};

extern ThemeClass ThemePlayer;
