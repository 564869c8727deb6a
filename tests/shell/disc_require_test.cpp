// Asking for the data disc on drives that are directories.
#include "shell/disc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "library/mix.h"
#include "library/pathfile.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "shellfixture.h"
#include "tools/datakit/mixwriter.h"

namespace {

// These tests share process-wide drive and disc state, so SetUp and TearDown both reset it. Each
// CD-ROM drive is a subdirectory of the screen's directory, and the directory's name serves as the
// disc's label.
class DiscRequest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clear_Drives();
        DiscDrive = PreviousDiscDrive = 0;
        CurrentDisc = -1;
        // The list is constructed again after the drives have changed, here as in Drive(), so that
        // it does not describe an earlier set.
        CDDriveList = CDDriveListClass();
        platform::Set_Message_Box_Hook(Count_Box);
        Boxes = 0;
        // Cancel is the default because a retry leads to another question: with no disc to find, a
        // constant retry would keep Require_Disc asking.
        Answer = platform::IDCANCEL;
    }
    void TearDown() override
    {
        platform::Set_Message_Box_Hook(nullptr);
        platform::Clear_Drives();
        DiscDrive = PreviousDiscDrive = 0;
        CurrentDisc = -1;
        CDDriveList = CDDriveListClass();
        // Left at 0, this would make the next test's Open_Archive ask for the disc too.
        RequiredDisc = -1;
    }
    // A CD-ROM drive whose disc is a directory named by its label.
    void Drive(int drive, const char* label)
    {
        std::string path = Screen.Dir.File(label);
        std::filesystem::create_directories(path);
        // Three bytes hold no real archive; the file is only there to be found on the disc.
        std::ofstream(path + "/MAIN.MIX") << "mix";
        platform::Set_Drive(drive, platform::DriveKind::CDROM, path.c_str());
        CDDriveList = CDDriveListClass();
    }
    // The hook is a plain function without a context pointer, hence the static function and the
    // static counters it works on.
    static int Count_Box(const char*, const char*, unsigned)
    {
        ++Boxes;
        return Answer;
    }

    // As a member it outlives TearDown, which clears the drives that point into its directory.
    GameScreen Screen{false};
    static inline int Boxes = 0;
    static inline int Answer = platform::IDCANCEL;
};

TEST_F(DiscRequest, WithoutDiscDrivesEveryRequestIsMetAtOnce)
{
    for (int disc : {-2, -1, 0}) EXPECT_TRUE(Require_Disc(disc));
    EXPECT_EQ(Boxes, 0);
    EXPECT_EQ(CurrentDisc, -1);
}

TEST_F(DiscRequest, AWrongLabelIsPassedOverAndTheDiscsArchivesAreOpenedAgain)
{
    auto empty = datakit::Build_Mix({{"X.TXT", {1}}}, false);
    for (const char* name : {"GENERAL.MIX", "SCORES.MIX", "MOVIES.MIX"}) {
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // Open_Archive reads them.
        std::ofstream(Screen.Dir.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(empty->data()), static_cast<std::streamsize>(empty->size()));
    }
    Load_Builtin_Keys();
    GeneralArchive = Open_Archive("GENERAL.MIX");
    MoviesArchive = Open_Archive("MOVIES.MIX");
    ScoresArchive = Open_Archive("SCORES.MIX");
    MixArchiveClass* old_general = GeneralArchive;
    // The wrong label sits on the lower drive, so the search has to go past it to reach drive 4.
    Drive(3, "OTHER");
    Drive(4, "CD1");
    ThemePlayer.Queue_Theme(THEME_NONE);
    EXPECT_TRUE(Require_Disc(0));
    EXPECT_EQ(Boxes, 0);
    EXPECT_EQ(DiscDrive, 4);
    EXPECT_EQ(CurrentDisc, 0);
    // All three come back, the movies too.
    ASSERT_NE(GeneralArchive, nullptr);
    ASSERT_NE(ScoresArchive, nullptr);
    ASSERT_NE(MoviesArchive, nullptr);
    EXPECT_TRUE(MoviesArchive->Is_Listed());
    EXPECT_NE(MixArchiveClass::Find_By_Name("MOVIES.MIX"), nullptr);
    (void)old_general;
    // Later requests for that disc leave the archives alone.
    MixArchiveClass* general = GeneralArchive;
    EXPECT_TRUE(Require_Disc(0));
    EXPECT_EQ(GeneralArchive, general);
    // -1 asks for any data disc, so disc 0 meets it.
    EXPECT_TRUE(Require_Disc(-1));
}

TEST_F(DiscRequest, NoDiscAnywhereAsksAndCancelEndsTheProgramWith255)
{
    Drive(3, "OTHER");
    EXPECT_FALSE(Require_Disc(0));
    EXPECT_EQ(Boxes, 1);
    // Retry tries every drive again, then asks again.
    Boxes = 0;
    Answer = platform::IDRETRY;
    // A lambda passed as a function pointer cannot capture, so the counter is static; it is set
    // apart from its declaration because a static's initializer runs only once.
    static int retries;
    retries = 0;
    platform::Set_Message_Box_Hook(+[](const char*, const char*, unsigned) {
        // The first two boxes answer retry and the third cancel, so three boxes are counted before
        // the request fails.
        return ++retries < 3 ? platform::IDRETRY : platform::IDCANCEL;
    });
    EXPECT_FALSE(Require_Disc(-1));
    EXPECT_EQ(retries, 3);
    // An archive that needs the disc ends the program when it is not had.
    platform::Set_Message_Box_Hook(Count_Box);
    Answer = platform::IDCANCEL;
    // With the trap in place the program's exit arrives as an ExitCalled exception, so it must
    // stand before Open_Archive is called.
    testsupport::ExitTrap trap;
    RequiredDisc = 0;
    try {
        Open_Archive("GENERAL.MIX");
        ADD_FAILURE() << "the archive opened";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 255);
    }
}

// The first archive is opened before the text tables are read: the
// question still says what it asks for.
TEST_F(DiscRequest, BeforeTheTextTablesTheQuestionStillHasItsWords)
{
    Free_Text_Tables();
    Drive(3, "OTHER");
    static std::string asked;
    asked.clear();
    platform::Set_Message_Box_Hook(+[](const char*, const char* text, unsigned) {
        asked = text;
        return platform::IDCANCEL;
    });
    // Any disc will do for -1, so the text names none; disc 0 is shown to the player as disc 1,
    // with its label.
    EXPECT_FALSE(Require_Disc(-1));
    EXPECT_EQ(asked, "Please insert a Kormvale data disc.");
    EXPECT_FALSE(Require_Disc(0));
    EXPECT_EQ(asked, "Please insert data disc 1 (KORMVALE DISK 1).");
}

}  // namespace
