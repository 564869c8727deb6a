/*
 * Finds the drive holding the wanted data disc and makes it the search path's disc drive.
 * Require_Disc tries the current drive, the previous one, then the CD-ROM list in rounds, and has
 * Check_Disc_Label judge each candidate. A round that finds nothing ends in a prompt, whose
 * disturbance of page, cursor, font and palette is undone before the next round. On success the
 * search path is set before any archive is opened by its bare name.
 */
#include "shell/disc.h"

#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/pathfile.h"
#include "platform/window.h"
#include "shell/format.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "shell/theme.h"

#include <string>

#include "platform/files.h"
#include "platform/timer.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

int RequiredDisc = -1;
// Require_Disc changes this only for a request by number; a request for any disc (-1) leaves it
// alone.
int CurrentDisc = -1;


namespace {

// The volume labels and names of the data discs, by disc number.
const char* const DiscLabels[] = {"CD1", "CD1"};
const char* const DiscNames[] = {"KORMVALE DISK 1", "KORMVALE DISK 1"};
constexpr int TXT_INSERT_ANY_DISC = 337;
constexpr int TXT_INSERT_DISC = 338;

// Ignores the case of a-z alone. Both texts must end at the same index, so a label that merely
// begins like the other does not match.
bool Same_Label(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

int Check_Disc_Label(int drive, int timeout)
{
    if (drive < 0 || drive >= 26) return -1;
    // The time-out runs on the platform clock: the system ticks stand still
    // while no system timer runs, and the wait must end all the same.
    uint32_t start = platform::Clock_Milliseconds();
    // Sixty ticks make a second: 120 ticks give 120 * 1000 / 60 = 2000 ms. Zero or less gives a
    // limit of 0, so a drive that is not ready fails at its first check.
    uint32_t limit = static_cast<uint32_t>(timeout > 0 ? timeout : 0) * 1000u / 60u;
    bool retried = false;
    for (;;) {
        std::string label;
        if (!platform::Drive_Volume_Label(drive, &label)) {
            // Waiting helps only a drive that is not ready; any other error ends the check at
            // once.
            if (platform::File_Last_Error() != platform::ERROR_NOT_READY) return -1;
            if (platform::Clock_Milliseconds() - start >= limit) return -1;
            platform::Sleep_Milliseconds(16);
            continue;
        }
        // An array, not a pointer to a literal, because the drive letter is written into it: drive
        // 3 makes it start with D.
        char archive[] = "?:\\main.mix";
        archive[0] = static_cast<char>('A' + drive);
        platform::FileHandle handle = platform::File_Open(archive, platform::FileOpenMode::READ);
        if (handle == platform::NO_FILE_HANDLE) {
            // The label could be read but the archive did not open: one more pass reads both
            // again, and a second failure gives up.
            if (retried) return -1;
            retried = true;
            continue;
        }
        // The open only proves that the archive is there. Closing at once leaves no handle behind
        // on either return below.
        platform::File_Close(handle);
        for (int disc = 0; disc < static_cast<int>(sizeof(DiscLabels) / sizeof(DiscLabels[0])); ++disc) {
            if (Same_Label(label, DiscLabels[disc])) return disc;
        }
        return -1;
    }
}

bool Require_Disc(int disc)
{
    if (disc == -2) return true;
    // The data set lies on the search path or in the game's directory: with
    // no data-disc drive anywhere there is nothing to look for.
    if (CDDriveList.Count == 0 && DiscDrive == 0 && PreviousDiscDrive == 0) return true;
    // Drive 0 stands for no drive here, so it is refused before any disc access. With disc at -1
    // every known label will do.
    auto accepted = [disc](int drive, int timeout) {
        if (drive <= 0) return false;
        int found = Check_Disc_Label(drive, timeout);
        return found >= 0 && (found == disc || disc == -1);
    };
    int drive = -1;
    if (accepted(DiscDrive, 60)) drive = DiscDrive;
    // Noted before the stop, as the end of the function queues this theme again, even when the
    // current drive was accepted straight away.
    int theme = ThemePlayer.What_Is_Playing();
    ThemePlayer.Stop();
    if (drive < 0 && PreviousDiscDrive != 0 && PreviousDiscDrive != DiscDrive && accepted(PreviousDiscDrive, 600)) {
        drive = PreviousDiscDrive;
    }
    // Each round asks every listed drive once. A drive that is not ready gets 2 seconds in the
    // first round and 5 in the rounds after a prompt.
    for (int pass = 0; drive < 0; ++pass) {
        for (int tried = 0; tried < CDDriveList.Count && drive < 0; ++tried) {
            int candidate = CDDriveList.Drives[CDDriveList.Current];
            // Moves on before the test, so a later search begins with the drive after the last one
            // tried; with three drives, 2 is followed by 0. An empty list never gets here, which
            // keeps the modulo from dividing by zero.
            CDDriveList.Current = (CDDriveList.Current + 1) % CDDriveList.Count;
            if (accepted(candidate, pass == 0 ? 120 : 300)) drive = candidate;
        }
        if (drive >= 0) break;
        // The first archive is asked for before the text tables are read
        // (they lie in it): the question is then asked in these words.
        auto wording = [](int number, const char* fallback) {
            const char* text = Text_String(number);
            return text != nullptr && *text != '\0' ? text : fallback;
        };
        char text[256];
        if (disc == -1) {
            Format_Text_Into(text, sizeof(text), wording(TXT_INSERT_ANY_DISC, "Please insert a Kormvale data disc."));
        } else {
            // Discs count from 0 in the code and from 1 for the player. A number beyond the name
            // table borrows the first name instead of reading past the end.
            Format_Text_Into(text, sizeof(text), wording(TXT_INSERT_DISC, "Please insert data disc %d (%s)."), disc + 1,
                             DiscNames[disc < 2 ? disc : 0]);
        }
        ViewPortClass* page = Set_Draw_Page(&VisibleView);
        int remembered = ThemePlayer.What_Is_Playing();
        // A theme may have started since the search began; the latest one is brought back, but
        // silence does not erase the one already noted.
        if (remembered != THEME_NONE) theme = remembered;
        ThemePlayer.Stop();
        // The cursor is shown until the count reaches zero, so the count is kept and as many hides
        // put it back after the prompt.
        int hides = Mouse_Hide_Count();
        const void* font = Set_Font(nullptr);
        PaletteClass palette = ActivePalette;
        uint8_t colours[256];
        // A copy, because the pointer leads to the live table, which is written back after the
        // prompt.
        std::memcpy(colours, Font_Color_Table(), sizeof(colours));
        Set_Palette(GamePalette);
        // Drops keys pressed earlier, so that they cannot answer the prompt.
        Flush_Key_Events();
        while (Mouse_Hide_Count() > 0) Show_Mouse_Cursor();
        // The game's box, OK to look again or Cancel; the platform's until
        // it can be shown.
        bool retry = false;
        if (Game_Boxes_Ready()) {
            int caption = 0;
            retry = Message_Box(caption, text, Text_Of_Number(23), Text_Of_Number(19)) == 0;
        } else {
            retry = platform::Message_Box("Kormvale", text, platform::MB_RETRYCANCEL | platform::MB_ICONQUESTION) ==
                    platform::IDRETRY;
        }
        if (!retry) {
            Set_Draw_Page(page);
            Hide_Mouse_Cursor();
            return false;
        }
        for (int i = 0; i < hides; ++i) Hide_Mouse_Cursor();
        Set_Palette(palette);
        Set_Font(font);
        std::memcpy(Font_Color_Table(), colours, sizeof(colours));
        Set_Draw_Page(page);
    }
    SearchPathFileClass::Set_Disc_Drive(drive);
    SearchPathFileClass::Refresh_Search_Path();
    // Asking for the same disc again, or for any disc, keeps the open archives.
    if (disc >= 0 && disc != CurrentDisc) {
        CurrentDisc = disc;
        ThemePlayer.Stop();
        Close_Archive(MoviesArchive);
        Close_Archive(GeneralArchive);
        Close_Archive(ScoresArchive);
        // Cleared before the reopening, so no pointer to a closed archive remains.
        MoviesArchive = GeneralArchive = ScoresArchive = nullptr;
        GeneralArchive = Open_Archive("GENERAL.MIX");
        ScoresArchive = Open_Archive("SCORES.MIX");
        // The movies were released with the others: they come back too.
        MoviesArchive = Open_Archive("MOVIES.MIX");
        // Must follow the reopening, so that the check meets the new archives.
        ThemePlayer.Check_Files();
    }
    if (theme != THEME_NONE) ThemePlayer.Queue_Theme(theme);
    return true;
}
