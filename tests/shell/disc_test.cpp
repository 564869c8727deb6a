/*
 * Checks how a disc is recognised, using directories as CD-ROM drives: the label, in either case,
 * and a main archive must both be there, or the answer is -1. Teardown clears the drives and the
 * manual clock, which are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/timer.h"
#include "shell/disc.h"
#include "support/testsupport.h"

namespace {

class DiscLabel : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::Clear_Drives();
        platform::Manual_Clock_Enable(false);
    }
    // A CD-ROM drive D: whose disc is the directory (created with "main.mix"
    // when asked).
    std::string Disc(const char* label, bool archive)
    {
        std::string path = Dir.File(label);
        std::filesystem::create_directories(path);
        if (archive) std::ofstream(path + "/MAIN.MIX") << "mix";
        platform::Set_Drive(3, platform::DriveKind::CDROM, path.c_str());
        return path;
    }
    testsupport::TempDir Dir;
};

}  // namespace

TEST_F(DiscLabel, DataDiscIsKnownByItsLabel)
{
    EXPECT_EQ(Check_Disc_Label(3, 120), -1);  // no such drive
    Disc("cd1", true);
    EXPECT_EQ(Check_Disc_Label(3, 120), 0);
    Disc("OTHER", true);
    EXPECT_EQ(Check_Disc_Label(3, 120), -1);
    Disc("CD1X", false);
    // The renamed directory has the right label but no MAIN.MIX, which separates the archive check
    // from the label check.
    std::filesystem::rename(Dir.File("CD1X"), Dir.File("CD1"));
    platform::Set_Drive(3, platform::DriveKind::CDROM, Dir.File("CD1").c_str());
    EXPECT_EQ(Check_Disc_Label(3, 120), -1);  // no main archive
    EXPECT_EQ(Check_Disc_Label(30, 120), -1);
}

TEST_F(DiscLabel, ADriveThatIsNotReadyIsAskedUntilTheTimeOut)
{
    platform::Manual_Clock_Enable(true);
    // This directory is never created, so the drive stays unready.
    platform::Set_Drive(3, platform::DriveKind::CDROM, Dir.File("EMPTY").c_str());
    uint32_t before = platform::Clock_Milliseconds();
    EXPECT_EQ(Check_Disc_Label(3, 120), -1);
    uint32_t waited = platform::Clock_Milliseconds() - before;
    // The time-out of 120 is in sixtieths of a second: 120 / 60 gives 2000 ms.
    EXPECT_GE(waited, 2000u);
    EXPECT_LT(waited, 2100u);
}
