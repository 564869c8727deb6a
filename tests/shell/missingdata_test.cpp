// Started where the game's first archive is missing or damaged, the
// program says so and ends with 255 instead of running in a black window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shellfixture.h"

namespace {

std::string Asked;
int Record_Box(const char*, const char* text, unsigned)
{
    Asked = text;
    return platform::IDOK;
}

TEST(MissingData, WithoutItsFirstArchiveTheGameSaysSoAndEnds)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        GameScreen screen(false);
        if (damaged) std::ofstream(screen.Dir.File("KORMVALE.MIX"), std::ios::binary) << "KV";
        Asked.clear();
        platform::MessageBoxHook old = platform::Set_Message_Box_Hook(Record_Box);
        testsupport::ExitTrap trap;
        int code = -1;
        try {
            Bootstrap();
        } catch (const platform::ExitCalled& exit) {
            code = exit.Code;
        }
        platform::Set_Message_Box_Hook(old);
        EXPECT_EQ(code, 255);
        EXPECT_EQ(Asked, "Error - the game's data archive KORMVALE.MIX is missing or damaged.");
    }
}

// The main archive holds the archive of the game's shapes and dialog
// frames: damaged in its index or cut short, or missing, the start-up says
// so once and ends, instead of showing bare dialogs over the menu.
TEST(MissingData, WithoutItsMainArchiveTheGameSaysSoAndEnds)
{
    enum Damage { MISSING, INDEX, CUT };
    for (Damage damage : {MISSING, INDEX, CUT}) {
        SCOPED_TRACE(int(damage));
        GameScreen screen;
        std::string path = screen.Dir.File("MAIN.MIX");
        if (damage == MISSING) std::filesystem::remove(path);
        if (damage == INDEX) std::filesystem::resize_file(path, 100);
        if (damage == CUT) std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4);
        std::vector<std::string> asked;
        static std::vector<std::string>* Boxes;
        Boxes = &asked;
        platform::MessageBoxHook old = platform::Set_Message_Box_Hook([](const char*, const char* text, unsigned) {
            Boxes->push_back(text);
            return platform::IDOK;
        });
        testsupport::ExitTrap trap;
        int code = -1;
        try {
            Initialize_Game();
        } catch (const platform::ExitCalled& exit) {
            code = exit.Code;
        }
        platform::Set_Message_Box_Hook(old);
        EXPECT_EQ(code, 255);
        EXPECT_EQ(asked, std::vector<std::string>{"Error - the game's data archive MAIN.MIX is missing or damaged."});
    }
}

}  // namespace
