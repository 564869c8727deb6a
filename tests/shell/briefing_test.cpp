// The mission's opening: its movie, its briefing text and then the
// mission, in that order; the briefing told again from the options menu;
// and the briefing screen's pages. In-process on the headless display and
// the manual clock, where the platform's box tells the briefing text.
#include "shell/briefing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "library/keyboard.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/lifecycle.h"
#include "shell/movies.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "support/scripted.h"
#include "ui/credits.h"

namespace {

constexpr uint16_t USB_M = 0x10;
constexpr uint16_t USB_ESCAPE = 0x29;

// What the player saw, in order: M a movie, B the briefing text, S the
// mission set up.
struct Seen {
    static inline std::mutex Lock;
    static inline std::string Order;
    static inline std::string Text;
    static inline int Answer = platform::IDOK;
    static void Add(char what)
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Order.empty() || Order.back() != what) Order += what;
    }
    static int Box(const char*, const char* text, unsigned)
    {
        Add('B');
        Text = text != nullptr ? text : "";
        return Answer;
    }
    static void Watch(void*)
    {
        if (MoviePlaying) Add('M');
    }
    static void Reset()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Order.clear();
        Text.clear();
        Answer = platform::IDOK;
    }
};

class Opening : public ::testing::Test, public testsupport::KitGame {
protected:
    Opening() : KitGame(Seen::Box) { Seen::Reset(); }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Screen.Dir.File(name), std::ios::binary) << text;
    }
    // Begins the mission with its movies as a new game does, the movies
    // watched meanwhile.
    std::string Begin_With_Movies(const char* name)
    {
        Seen::Reset();
        CurrentScenario.Set_Scenario_Name(name);
        platform::TimerId timer = platform::Timer_Start(10, Seen::Watch, nullptr);
        bool begun = Begin_Scenario(CurrentScenario.ScenarioFileName, true);
        platform::Timer_Stop(timer);
        EXPECT_TRUE(begun);
        Seen::Add('S');
        return Seen::Order;
    }
};

std::string Small_Scenario(const std::string& basic, const std::string& rest = "")
{
    return "[Basic]\nName=Small\nNewINIFormat=3\nPlayer=Greece\n" + basic +
           "\n[Map]\nTheater=TEMPERATE\nX=10\nY=10\nWidth=40\nHeight=30\n[Waypoints]\n98=" +
           std::to_string(20 * 128 + 20) + "\n" + rest;
}

TEST_F(Opening, TheMoviePlaysThenTheBriefingTextThenTheMissionBegins)
{
    ASSERT_TRUE(Started);
    MovieSkipAllowed = true;
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet);
        EXPECT_EQ(Begin_With_Movies(soviet ? "SCU01EA.INI" : "SCG01EA.INI"), "MBS");
        EXPECT_NE(Seen::Text.find(soviet ? "Hold the shore road." : "Take the landing ground."), std::string::npos)
            << Seen::Text;
        EXPECT_TRUE(Movie_Available(CurrentScenario.IntroMovie));
        ASSERT_NE(PlayerPtr, nullptr);
    }
}

TEST_F(Opening, WithoutMovieOrTextTheMissionBeginsAtOnce)
{
    ASSERT_TRUE(Started);
    Write("SCG07EA.INI", Small_Scenario(""));
    EXPECT_EQ(Begin_With_Movies("SCG07EA.INI"), "S");
    // A briefing movie that is there stands in for the text at the start;
    // told again, the text offers the movie, which the second button plays.
    Write("SCG08EA.INI", Small_Scenario("Brief=ALLY1", "[Briefing]\n1=Hold the bridge.\n"));
    EXPECT_EQ(Begin_With_Movies("SCG08EA.INI"), "MS");
    Seen::Reset();
    Seen::Answer = platform::IDNO;
    EXPECT_EQ(Present_Briefing(CurrentScenario.ScenarioFileName, 299, 43), 0);
    EXPECT_EQ(Seen::Text, "Hold the bridge.");
}

TEST_F(Opening, RestateTellsTheSameBriefingAgain)
{
    ASSERT_TRUE(Started);
    EXPECT_EQ(Begin_With_Movies("SCG01EA.INI"), "MBS");
    const std::string first = Seen::Text;
    ASSERT_FALSE(first.empty());
    Seen::Reset();
    // No briefing movie: the text alone, and nothing left for the caller
    // to play.
    EXPECT_NE(Present_Briefing(CurrentScenario.ScenarioFileName, 299, 43), 0);
    EXPECT_EQ(Seen::Text, first);
    EXPECT_EQ(Present_Briefing(nullptr, 299, 43), 0);
}

TEST_F(Opening, TheScreenShowsALongTextInPagesThroughMore)
{
    ASSERT_TRUE(Started);
    // 511 characters: "MORE" reads on to a second page, which has none.
    std::string text(505, 'a');
    text += " bbbbb";
    ASSERT_EQ(text.size(), 511u);
    {
        testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(USB_M); },
                                            [] { testsupport::Inject_Key(testsupport::USB_RETURN); }},
                                           300);
        EXPECT_EQ(Show_Briefing_Screen(text.c_str(), 23, 0), 1);
        EXPECT_GE(player.Taken(), 2);
    }
    // 510 characters fit one page: Return takes the only button.
    {
        testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(testsupport::USB_RETURN); }}, 300);
        EXPECT_EQ(Show_Briefing_Screen(std::string(510, 'a').c_str(), 23, 0), 1);
    }
}

// Credits text layout: pieces by their columns, rows 16 pixels apart below
// the screen.
TEST(CreditsLayout, PiecesArePlacedByTheirColumns)
{
    const char text[] = "          Right Here    At Forty\r\n"
                        "                              The Middle Piece Here\r\n"
                        "Last \r\n";
    auto lines = Lay_Out_Credits(text, sizeof text - 1, 640, 400);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->Text, "Right Here");
    EXPECT_EQ(lines[0]->X, 640 * 20 / 80);
    EXPECT_EQ(lines[0]->Style, TextPrintStyle(0x4226));
    EXPECT_EQ(lines[0]->Y, 402);
    // Two blanks after a piece count one column more than they take.
    EXPECT_EQ(lines[1]->Text, "At Forty");
    EXPECT_EQ(lines[1]->X, 640 * 33 / 80);
    EXPECT_EQ(lines[2]->Text, "The Middle Piece Here");
    EXPECT_EQ(lines[2]->X, 320);
    EXPECT_EQ(lines[2]->Style, TextPrintStyle(0x4126));
    EXPECT_EQ(lines[2]->Y, 418);
    EXPECT_EQ(lines[3]->Text, "Last");
    EXPECT_EQ(lines[3]->X, 640 * 4 / 80);
    EXPECT_EQ(lines[3]->Y, 434);
    // A line leaves once more than 20 pixels above the top.
    CreditLine line(0, -19, "x", TextPrintStyle(0x4026));
    EXPECT_FALSE(line.Scroll(1));
    EXPECT_TRUE(line.Scroll(1));
}

class Credits : public ::testing::Test, public testsupport::KitGame {};

TEST_F(Credits, TheLinesScrollUpAndTheScreenReturnsWhenTheyHavePassed)
{
    ASSERT_TRUE(Started);
    std::ofstream(Screen.Dir.File("credits.txt"), std::ios::binary) << "                                  Vantrel\r\n\r\n";
    // Watched while it runs: the line moves up the screen.
    static std::atomic<int> highest{100000};
    static std::atomic<int> lowest{-100000};
    highest = 100000;
    lowest = -100000;
    auto watch = [](void*) {
        if (!CreditLines.empty()) {
            int y = CreditLines[0]->Y;
            if (y < highest) highest = y;
            if (y > lowest) lowest = y;
        }
    };
    platform::TimerId timer = platform::Timer_Start(50, watch, nullptr);
    Show_Credits();
    platform::Timer_Stop(timer);
    EXPECT_TRUE(CreditLines.empty());
    EXPECT_LT(highest.load(), 100);
    EXPECT_GT(lowest.load(), 300);
    EXPECT_EQ(GadgetScheme, &ColorSchemes[6]);
    // Escape leaves a long text at once.
    std::string many;
    for (int i = 0; i < 200; ++i) many += "                                  Line\r\n";
    std::ofstream(Screen.Dir.File("credits.txt"), std::ios::binary) << many;
    testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(USB_ESCAPE); }}, 500);
    Show_Credits();
    EXPECT_TRUE(CreditLines.empty());
}

}  // namespace
