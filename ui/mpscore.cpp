// The table after every multiplayer game: a short animation, then each
// player's wins and scores of the last three games typed in the player's
// colours.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/mouse.h"
#include "editor/mapedit.h"
#include "library/animfile.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/interpol.h"
#include "library/palette.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/theme.h"
#include "ui/score.h"

namespace {

// The text colours of the player colours 0 to 5.
constexpr uint8_t PlayerColours[6][16] = {
    {0, 0, 5, 0, 238, 0, 241, 0, 242, 0, 0, 0, 0, 0, 125, 0},
    {0, 0, 34, 0, 36, 0, 38, 0, 40, 0, 0, 0, 0, 0, 32, 0},
    {0, 0, 2, 0, 10, 0, 11, 0, 11, 0, 0, 0, 0, 0, 9, 0},
    {0, 0, 209, 0, 210, 0, 211, 0, 212, 0, 0, 0, 0, 0, 208, 0},
    {0, 0, 18, 0, 20, 0, 22, 0, 24, 0, 0, 0, 0, 0, 16, 0},
    {0, 0, 202, 0, 203, 0, 204, 0, 205, 0, 0, 0, 0, 0, 200, 0},
};

// Doubles the picture with the table taken as it was filled, and leaves
// the table to be built again by its next user.
void Show_Doubled(PixelBufferClass& picture, ViewPortClass& view)
{
    InterpolationStale = false;
    Scale_Interpolated_2X(picture, view, nullptr);
    InterpolationStale = true;
}

}  // namespace

void Show_Multiplayer_Score()
{
    PixelBufferClass picture(320, 200, nullptr);
    ScoreWorkPage = new PixelBufferClass(VisibleView.Get_Width(), VisibleView.Get_Height(), nullptr);
    const int32_t old_gap = CharGap;
    CharGap = 0;
    Map.Override_Mouse_Shape(0);
    Set_Palette(BlackPalette);

    Clear_View_Locked(VisibleView, 0);
    Clear_View_Locked(HiddenView, 0);
    Hide_Mouse_Cursor();

    void* animation = Open_Animation_File("MLTIPLYR.WSA", nullptr, 0, ANIMATION_NO_IMAGE, ScorePalette.Data());
    Clear_View_Locked(picture, 0);
    Draw_Animation_Frame(animation, picture, 1, 0, 0);

    // Every pixel pair doubles into its left colour.
    for (size_t i = 0; i < INTERPOLATION_TABLE_SIZE; ++i) InterpolationTable[i] = uint8_t(i & 0xFF);
    Show_Doubled(picture, VisibleView);
    ScorePalette.Set_Gradually(7, Background_Service);
    const int frames = Animation_Frames(animation);
    for (int frame = 1; frame < frames; ++frame) {
        Draw_Animation_Frame(animation, picture, frame, 0, 0);
        Show_Doubled(picture, VisibleView);
        Score_Wait(2);
    }
    Close_Animation_File(animation);
    Show_Doubled(picture, *ScoreWorkPage);

    const void* old_font = Set_Font(GameFonts[FONT_SCORE]);
    Background_Service();
    Set_Draw_Page(&VisibleView);

    const int column = std::clamp<int32_t>(Session.ScoreGame, 0, 3);
    if (column == 3) {
        for (ScoreRecord& record : Session.Score) {
            for (int j = 0; j < 3; ++j) record.GameScores[j] = record.GameScores[j + 1];
        }
    }
    // Each text keeps its buffer until the screen ends; a name from the
    // network is cut to its field.
    static char names[MAX_PLAYERS][MPLAYER_NAME_MAX + 1];
    static char wins[MAX_PLAYERS][16];
    static char scores[MAX_PLAYERS][3][16];
    int shown = 0;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const ScoreRecord& record = Session.Score[i];
        if (record.Name[0] == '\0') continue;
        const uint8_t* colours = PlayerColours[record.Color % 6];
        const int y = 41 + 12 * shown;
        std::memcpy(names[i], record.Name, MPLAYER_NAME_MAX);
        names[i][MPLAYER_NAME_MAX] = '\0';
        Add_Score_Element(new ScoreTypewriterClass(names[i], 15, y, colours));
        Score_Wait(20);
        std::snprintf(wins[i], sizeof wins[i], "%d", int(record.Wins));
        Add_Score_Element(new ScoreTypewriterClass(wins[i], 118, y, colours));
        Score_Wait(6);
        for (int j = 0; j <= std::min(column, 2); ++j) {
            if (record.GameScores[j] < 0) continue;
            std::snprintf(scores[i][j], sizeof scores[i][j], "%d", int(record.GameScores[j]));
            Add_Score_Element(new ScoreTypewriterClass(scores[i][j], 225 + 24 * j, y, colours));
            Score_Wait(6);
        }
        ++shown;
    }

    Score_Wait_For_Input();

    Remove_Score_Elements();
    ThemePlayer.Queue_Theme(THEME_NONE);
    BlackPalette.Set_Gradually(7, Background_Service);
    Clear_View_Locked(VisibleView, 0);
    Set_Palette(GamePalette);
    delete ScoreWorkPage;
    ScoreWorkPage = nullptr;
    Set_Font(old_font);
    ScoreSkip = 0;
    CharGap = old_gap;
    Show_Mouse_Cursor();
}
