// The scenario editor as a map maker works it: the program started with its
// editor switch on an X server of the test's own, worked with real X input
// through the right button's menu, the new-scenario and map size dialogs,
// placement, a waypoint and the save dialog; the saved file read back, and
// the scenario then played from the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "library/diskfile.h"
#include "model/qvini.h"
#include "platform/platform.h"
#include "support/xplayer.h"

namespace {

class EditorProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        if (!Game.Start({}, {"-MapEdit"})) {
            if (Game.Skipped()) GTEST_SKIP() << Game.Why;
            FAIL() << Game.Why;
        }
    }
    // The entries of the editor's menu, one text line apart.
    void Menu_Entry(int entry)
    {
        Game.Click(400, 300, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        Game.Click(140, 133 + 10 * entry);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }
    static void Pause(int milliseconds = 1200) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    // The screen pixel of a cell of the view a new scenario opens on: 8 rows
    // above the home cell (64, 64), and as far left as the 30 columns of the
    // map let the view stand (column 52).
    static int Cell_X(int x) { return (x - 52) * 24 + 12; }
    static int Cell_Y(int y) { return 8 + (y - 56) * 24 + 12; }

    program::XPlayer Game;
};

TEST_F(EditorProgram, ANewScenarioIsSizedFilledSavedAndPlayed)
{
    // The editor opens on the first mission without the menu: its status
    // line names the map's ore value at the top left.
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.Count_In(0, 0, 60, 7, [](const program::Colour& c) {
                                                  return c.R > 150 && c.G < 120;
                                              }) > 10; }))
        << "no editor status line";

    // New: number 5 in the pick dialog, then the map size dialog's OK.
    Menu_Entry(0);
    Game.Click(185, 47);
    Game.Keys("BackSpace 5");
    Game.Click(132, 155);
    Pause(1000);
    Game.Click(67, 204);
    Pause(1000);

    // A vehicle, chosen in the object dialog by its family's button.
    Menu_Entry(4);
    Game.Click(320, 62);
    Pause();
    Game.Click(80, 153);
    Pause();
    Game.Point(Cell_X(60), Cell_Y(60));
    Pause();
    Game.Click(Cell_X(60), Cell_Y(60));
    Pause();
    Game.Keys("Escape");
    // Waypoint A on an empty cell.
    Game.Click(Cell_X(66), Cell_Y(62));
    Pause();
    Game.Keys("alt+a");
    Pause();

    // Save: the pick dialog offers the scenario's own name.
    Menu_Entry(2);
    Game.Keys("Return");
    const std::string file = Game.Program().Directory + "/SCG05EA.INI";
    ASSERT_TRUE(Game.Until([&] { return std::filesystem::exists(file); }, 30)) << "nothing saved";
    Pause(1000);
    QVINIClass ini;
    DiskFileClass disk(file.c_str());
    ASSERT_NE(ini.Load(disk, false), QVINIClass::LOAD_FAILED);
    EXPECT_EQ(ini.Get_Int("Map", "Width", 0), 30);
    EXPECT_EQ(ini.Get_Int("Map", "X", 0), 49);
    EXPECT_EQ(ini.Get_Int("Waypoints", "0", -1), 62 * 128 + 66);
    EXPECT_EQ(ini.Get_Int("Waypoints", "98", -1), 64 * 128 + 64);
    ASSERT_EQ(ini.Entry_Count("UNITS"), 1);
    char unit[80] = {};
    ini.Get_String("UNITS", ini.Get_Entry("UNITS", 0), "", unit, sizeof unit);
    EXPECT_NE(std::string(unit).find("," + std::to_string(60 * 128 + 60) + ","), std::string::npos) << unit;
    EXPECT_FALSE(std::filesystem::exists(file + ".$$$"));

    // Play: the game begins on the saved scenario, with its sidebar.
    Menu_Entry(7);
    EXPECT_TRUE(Game.Until_Shown([&] { return !Game.At(620, 390).Black() && Game.White_In(500, 0, 620, 13) > 10; },
                                 60))
        << "the scenario did not start";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
