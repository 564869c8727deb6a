// The scenario editor as a map maker works it: the program started with its
// editor switch on an X server of the test's own, worked with real X input
// through the right button's menu, the new-scenario and map size dialogs,
// placement, a waypoint and the save dialog; the saved file read back, and
// the scenario then played from the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        if (!Game.Start({}, {"-MapEdit"})) {
            VANTREL_SKIP_UNLESS(!Game.Skipped(), Game.Why);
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

    // Save, its pick dialog answered with Return: the file it writes, read.
    bool Save(const std::string& file, QVINIClass& ini)
    {
        Menu_Entry(2);
        Game.Keys("Return");
        if (!Game.Until([&] { return std::filesystem::exists(file); }, 30)) {
            ADD_FAILURE() << "nothing saved";
            return false;
        }
        Pause(1000);
        DiskFileClass disk(file.c_str());
        return ini.Load(disk, false) != QVINIClass::LOAD_FAILED;
    }
    // An entry of the AI options' menu (0 pre-build, 1 triggers, 2 teams).
    void AI_Entry(int entry)
    {
        Menu_Entry(6);
        Game.Click(150, 163 + 10 * entry);
        Pause();
    }
    // A list's scroll arrow (or a slider's track) clicked the times given,
    // each click 5 pixels beside the last so that no two make a double
    // click.
    void Scroll(int x, int y, int times)
    {
        for (int i = 0; i < times; ++i) {
            Game.Click(x - 3 + 5 * (i % 2), y);
            Pause(150);
        }
        Pause(400);
    }
    // A field emptied and typed into.
    void Type_Into(int x, int y, const std::string& keys)
    {
        Game.Click(x, y);
        Pause(300);
        Game.Keys("BackSpace BackSpace BackSpace " + keys);
        Pause(300);
    }
    // The new scenario 5, sized as the map size dialog offers.
    void New_Scenario()
    {
        Menu_Entry(0);
        Game.Click(185, 47);
        Game.Keys("BackSpace 5");
        Game.Click(132, 155);
        Pause(1000);
        Game.Click(67, 204);
        Pause(1000);
    }
    // The trigger type editor's kind lists: the event's or the action's
    // dropped, scrolled down and the line under the top chosen; and its
    // value's house list dropped and its second line (Greece) chosen.
    void Choose_Kind(bool action, int scrolled, int line)
    {
        const int y = action ? 124 : 69;
        Game.Click(210, y);
        Pause(800);
        Scroll(210, y + 40, scrolled);
        Game.Click(100, y + 10 + 8 * line);
        Pause(1000);
    }
    void Choose_Greece(bool action)
    {
        const int y = action ? 124 : 69;
        Game.Click(325, y);
        Pause(800);
        Game.Click(260, y + 18);
        Pause(1000);
    }
    // Greece's light blue in a rectangle of the tactical view.
    int Greek_Pixels(int x0, int y0, int x1, int y1) const
    {
        return Game.Count_In(x0, y0, x1, y1, [](const program::Colour& c) {
            return c.B >= 160 && c.B > c.R + 60 && c.B > c.G + 60;
        });
    }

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
    New_Scenario();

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
    const std::string file = Game.Program().Directory + "/SCG05EA.INI";
    QVINIClass ini;
    ASSERT_TRUE(Save(file, ini));
    EXPECT_EQ(ini.Get_Int("Map", "Width", 0), 30);
    EXPECT_EQ(ini.Get_Int("Map", "X", 0), 49);
    EXPECT_EQ(ini.Get_Int("Waypoints", "0", -1), 62 * 128 + 66);
    EXPECT_EQ(ini.Get_Int("Waypoints", "98", -1), 64 * 128 + 64);
    ASSERT_EQ(ini.Entry_Count("UNITS"), 1);
    char unit[80] = {};
    ini.Get_String("UNITS", ini.Get_Entry("UNITS", 0), "", unit, sizeof unit);
    EXPECT_NE(std::string(unit).find("," + std::to_string(60 * 128 + 60) + ","), std::string::npos) << unit;
    EXPECT_FALSE(std::filesystem::exists(file + ".$$$"));

    // Play: past its briefing the game begins on the saved scenario, with
    // its sidebar.
    Menu_Entry(7);
    ASSERT_TRUE(Game.Through_Briefing()) << Game.Why;
    EXPECT_TRUE(Game.Until_Shown([&] { return !Game.At(620, 390).Black() && Game.White_In(500, 0, 620, 13) > 10; },
                                 60))
        << "the scenario did not start";
    EXPECT_TRUE(Game.Running());
}

// A team type and two trigger types made through the editor's dialogs, one
// trigger attached to a cell; saved and played: the first trigger brings the
// team in at once, the team walks to its waypoint, and there the second
// trigger, on the cell, wins the mission.
TEST_F(EditorProgram, ATeamAndTwoTriggersMadeInTheDialogsFormAndFireInPlay)
{
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.Count_In(0, 0, 60, 7, [](const program::Colour& c) {
                                                  return c.R > 150 && c.G < 120;
                                              }) > 10; }))
        << "no editor status line";
    New_Scenario();
    // Waypoint A near the north edge, B in the middle of the view.
    Game.Click(Cell_X(60), Cell_Y(57));
    Pause(600);
    Game.Keys("alt+a");
    Game.Click(Cell_X(60), Cell_Y(63));
    Pause(600);
    Game.Keys("alt+b");
    Pause(600);

    // A vehicle of Greece, the player's house, east of the team's way.
    Menu_Entry(4);
    Game.Click(320, 62);
    Pause();
    Game.Click(210, 39);
    Pause();
    Game.Click(80, 153);
    Pause();
    Game.Point(Cell_X(66), Cell_Y(60));
    Pause();
    Game.Click(Cell_X(66), Cell_Y(60));
    Pause();
    Game.Keys("Escape");
    Pause();

    // The team "tt" of Greece: riflemen from the member grid (the button
    // held, then one taken away with the right), starting at A, one step:
    // move to waypoint B.
    AI_Entry(2);
    Game.Click(232, 226);  // New
    Pause();
    Game.Click(150, 29);  // the house list, dropped, scrolled to its top
    Pause(800);
    Scroll(153, 38, 8);
    Game.Click(110, 47);
    Pause(600);
    Type_Into(45, 29, "t t");
    Game.Click(30, 47);  // Members
    Pause();
    Game.Hold(64, 45, 1, 1.0);
    Pause(500);
    Game.Click(64, 45, 3);
    Pause(500);
    Game.Click(288, 374);
    Pause();
    Type_Into(284, 29, "A");
    Game.Click(195, 184);  // the mission list: "Move to waypoint..."
    Pause(1000);
    Game.Click(60, 219);
    Pause(1000);
    Type_Into(245, 184, "B");
    Game.Click(45, 205);  // Append
    Pause(1000);
    Game.Click(288, 226);  // OK, then the team list's OK
    Pause();
    Game.Click(341, 226);
    Pause();

    // Trigger "t1": time elapsed 0, the reinforcement of the team.
    AI_Entry(1);
    Game.Click(232, 226);
    Pause();
    Type_Into(65, 34, "t 1");
    Choose_Kind(false, 21, 0);  // "Elapsed Time (1/10th min)..."
    Choose_Kind(true, 25, 0);   // "Reinforcement (team)...": the one team
    Game.Click(57, 195);
    Pause();
    // Trigger "t2": entered by Greece, Greece the winner; attached to B.
    Game.Click(232, 226);
    Pause();
    Type_Into(65, 34, "t 2");
    Choose_Kind(false, 22, 0);  // "Entered by..."
    Choose_Greece(false);
    Choose_Kind(true, 34, 1);  // "Winner is..."
    Choose_Greece(true);
    Game.Click(57, 195);
    Pause();
    Game.Click(341, 226);  // the list's OK starts attaching t2
    Pause();
    Game.Click(Cell_X(60), Cell_Y(63));
    Pause();
    Game.Keys("Escape");
    Pause();

    // The scenario options: Greece's credits paged up three steps of 100
    // on the slider's track.
    Menu_Entry(5);
    Scroll(197, 129, 3);
    Game.Click(52, 374);
    Pause();

    const std::string file = Game.Program().Directory + "/SCG05EA.INI";
    QVINIClass ini;
    ASSERT_TRUE(Save(file, ini));
    EXPECT_EQ(ini.Get_Int("Greece", "Credits", 0), 3);
    char text[128] = {};
    ASSERT_EQ(ini.Entry_Count("UNITS"), 1);
    ini.Get_String("UNITS", ini.Get_Entry("UNITS", 0), "", text, sizeof text);
    EXPECT_EQ(std::string(text).rfind("Greece,", 0), 0u) << text;
    ini.Get_String("TeamTypes", "tt", "", text, sizeof text);
    // House 1, start waypoint A, the riflemen, one step: move (3) to B.
    const std::string team = text;
    ASSERT_EQ(team.rfind("1,", 0), 0u) << team;
    const size_t riflemen = team.find(",E1:");
    ASSERT_NE(riflemen, std::string::npos) << team;
    EXPECT_GE(std::atoi(team.c_str() + riflemen + 4), 2) << "the held button added no more than one: " << team;
    EXPECT_NE(team.find(",1,3:1"), std::string::npos) << team;
    ini.Get_String("Trigs", "t1", "", text, sizeof text);
    EXPECT_STREQ(text, "0,0,0,0,13,-1,0,0,-1,0,7,0,-1,-1,0,-1,-1,-1");
    ini.Get_String("Trigs", "t2", "", text, sizeof text);
    EXPECT_STREQ(text, "0,0,0,0,1,-1,1,0,-1,0,1,-1,-1,-255,0,-1,-1,-1");
    ini.Get_String("CellTriggers", std::to_string(63 * 128 + 60).c_str(), "", text, sizeof text);
    EXPECT_STREQ(text, "t2");

    // Play: past the briefing the team comes in at the north edge, above
    // the view, walks into it, and the mission is won once it reaches B.
    Menu_Entry(7);
    ASSERT_TRUE(Game.Through_Briefing()) << Game.Why;
    // The play view has its top left ten columns and eight rows from home
    // (64, 64), under the top bar; the vehicle is where it was placed.
    auto play_x = [](int x) { return (x - 54) * 24; };
    auto play_y = [](int y) { return 16 + (y - 56) * 24; };
    EXPECT_TRUE(Game.Until_Shown(
        [&] { return Greek_Pixels(play_x(66), play_y(60), play_x(67) - 1, play_y(61) - 1) > 20; }, 30))
        << "the vehicle is not there";
    // The team on its way from A down to B, west of the vehicle.
    EXPECT_TRUE(Game.Until_Shown([&] { return Greek_Pixels(play_x(58), 16, play_x(63), 399) > 20; }, 60))
        << "the team did not come";
    EXPECT_TRUE(Game.Until_Shown([&] { return Game.White_In(180, 55, 300, 105) > 40; }, 90))
        << "the mission was not won at B";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
