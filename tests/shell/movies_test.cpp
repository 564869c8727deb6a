// Movie playback: the logo through the game's reader and configuration,
// skipping, the movie numbers, and the colour interpolation tables.
#include "shell/movies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "library/interpol.h"
#include "library/mix.h"
#include "library/palette.h"
#include "shell/globals.h"
#include "shellfixture.h"
#include "tools/datakit/fontwriter.h"

namespace {

void Open_Movie_Archives()
{
    Load_Builtin_Keys();
    Open_Archive("MAIN.MIX");
    MoviesArchive = Open_Archive("MOVIES.MIX");
}

TEST(Movies, TheLogoPlaysAll45FramesThroughTheGamesReader)
{
    GameScreen screen;
    Open_Movie_Archives();
    HighResMovie = true;
    Prepare_Movie_Player();
    MovieHandle* handle = Movie_Alloc_Handle();
    Movie_Set_Reader(handle, Movie_File_Reader);
    ASSERT_EQ(Movie_Open(handle, "ENGLISH.VQA", &MovieSettings), MOVIE_OK);
    EXPECT_EQ(Movie_Play(handle, 0), MOVIE_END);
    MovieStatistics stats = Movie_Statistics(handle);
    EXPECT_EQ(stats.FramesLoaded, 45);
    EXPECT_EQ(stats.FramesDrawn + stats.Skipped, 45);
    Movie_Close(handle);
    Movie_Free_Handle(handle);
    HighResMovie = false;
}

TEST(Movies, TheLastFrameOfTheLogoIsOnTheScreen)
{
    GameScreen screen;
    Open_Movie_Archives();
    Play_Movie_By_Number(MOVIE_ENGLISH, -1, false);
    EXPECT_FALSE(MovieStoppedByPlayer);
    EXPECT_FALSE(MoviePlaying);
    EXPECT_FALSE(HighResMovie);
    // The frame copied last is the last frame the player drew.
    std::vector<uint8_t> shown(640 * 400), drawn(640 * 400);
    ASSERT_TRUE(VisibleView.Lock());
    for (int y = 0; y < 400; ++y) std::memcpy(&shown[y * 640], VisibleView.Get_Offset() + y * VisibleView.Stride(), 640);
    VisibleView.Unlock();
    std::memcpy(drawn.data(), HighResMoviePage.Get_Offset(), drawn.size());
    EXPECT_EQ(shown, drawn);
    int lit = 0;
    for (uint8_t pixel : shown) lit += pixel != 0;
    EXPECT_GT(lit, 10000);
}

// Escape, pressed half a second in, through the window's keyboard.
void Press_Escape(void*)
{
    platform::InputEvent key;
    key.Kind = platform::InputEvent::KEY_DOWN;
    key.Scancode = 0x29;
    platform::Inject_Input_Event(key);
    key.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(key);
}

TEST(Movies, EscapeSkipsOnlyWhenSkippingIsAllowed)
{
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        GameScreen screen;
        Open_Movie_Archives();
        MovieSkipAllowed = allowed;
        platform::TimerId timer = platform::Timer_Start(500, Press_Escape, nullptr);
        uint32_t start = platform::Clock_Milliseconds();
        Play_Movie_By_Number(MOVIE_ENGLISH, -1, true);
        uint32_t took = platform::Clock_Milliseconds() - start;
        platform::Timer_Stop(timer);
        EXPECT_EQ(MovieStoppedByPlayer, allowed);
        // 45 frames at 15 a second: 3 seconds unless skipped.
        if (allowed) {
            EXPECT_LT(took, 2500u);
        } else {
            EXPECT_GE(took, 2900u);
        }
        MovieSkipAllowed = true;
    }
}

TEST(Movies, NumbersOutsideTheTableOrWithoutAMoviePlayNothing)
{
    GameScreen screen;
    Open_Movie_Archives();
    Clear_View_Locked(VisiblePage, 7);
    uint32_t start = platform::Clock_Milliseconds();
    for (int movie : {-1, 255, MOVIE_COUNT, 1, 24}) Play_Movie_By_Number(movie, -1, true);
    EXPECT_EQ(platform::Clock_Milliseconds(), start);
    EXPECT_EQ(Get_View_Pixel(VisiblePage, 5, 5), 7);
    // A movie that does not exist plays nothing either.
    Play_Movie_By_Number(0, -1, true);
    EXPECT_EQ(Get_View_Pixel(VisiblePage, 5, 5), 7);
}

std::vector<uint8_t> Table_Of(uint8_t value)
{
    std::vector<uint8_t> table(INTERPOLATION_TABLE_SIZE);
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) table[i * 256 + j] = static_cast<uint8_t>(value + i + j);
    }
    return table;
}

TEST(Movies, InterpolationTablesAreCheckedMirroredAndTheLastOneHolds)
{
    testsupport::TempDir dir;
    std::vector<std::vector<uint8_t>> tables;
    std::vector<const uint8_t*> pointers;
    for (int t = 0; t < 52; ++t) tables.push_back(Table_Of(static_cast<uint8_t>(t * 3)));
    for (const auto& table : tables) pointers.push_back(table.data());
    std::vector<uint8_t> file = datakit::Write_Vqp(pointers);
    std::string name = dir.File("MANY.VQP");
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    EXPECT_EQ(Load_Interpolation_Tables(name.c_str(), false), INTERPOLATION_SLOTS);
    ASSERT_NE(InterpolationTables.Tables[49], nullptr);
    EXPECT_EQ(std::memcmp(InterpolationTables.Tables[49], tables[49].data(), INTERPOLATION_TABLE_SIZE), 0);
    EXPECT_EQ(std::memcmp(InterpolationTables.Tables[0], tables[0].data(), INTERPOLATION_TABLE_SIZE), 0);

    // One table per palette change, and past the last the last one holds.
    uint8_t palette[768] = {};
    for (int change = 0; change < 60; ++change) Apply_Game_Palette(palette);
    EXPECT_EQ(std::memcmp(InterpolationTable, tables[49].data(), INTERPOLATION_TABLE_SIZE), 0);
    Free_Interpolation_Tables();

    // A count larger than what the file holds loads only the tables held.
    std::vector<uint8_t> cut(file.begin(), file.begin() + 4 + 3 * 32896 + 100);
    std::string cut_name = dir.File("CUT.VQP");
    std::ofstream(cut_name, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), cut.size());
    EXPECT_EQ(Load_Interpolation_Tables(cut_name.c_str(), false), 3);
    EXPECT_EQ(InterpolationTables.Count, 3);
    Free_Interpolation_Tables();
    EXPECT_EQ(InterpolationTables.Tables[0], nullptr);
}

TEST(Movies, PalettesAreMaskedAndBrightened)
{
    GameScreen screen(false);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i);
    Apply_Game_Palette(palette);
    for (int i : {0, 20, 63, 64, 255, 767}) {
        int component = i & 0x3F;
        EXPECT_EQ(ActivePalette.Data()[i], std::min(component + component * 15 / 100, 63)) << i;
    }
}

}  // namespace
