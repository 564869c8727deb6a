/*
 * Checks how the version number, name and text are formed, how a protocol is chosen from a peer's
 * version, and how a peer's version range is matched with our own. The tests run in a temporary
 * directory, so VERSION.TXT exists only where a test writes it.
 */
#include "model/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/testsupport.h"

namespace {

// Runs the test body inside a fresh current directory, where "VERSION.TXT"
// is looked for.
class Version : public ::testing::Test {
protected:
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
    }
    // Runs before the fixture's members are destroyed, so the process has left the directory by
    // the time Dir goes away.
    void TearDown() override { std::filesystem::current_path(Old); }
    void Write_Version_File(const std::string& bytes)
    {
        // Binary mode keeps a \r and a missing line end exactly as given.
        std::FILE* file = std::fopen("VERSION.TXT", "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    testsupport::TempDir Dir;
    std::filesystem::path Old;
};

TEST_F(Version, NumberAndNameFromTheBuildDate)
{
    VersionClass version;
    EXPECT_EQ(version.Major_Version(), 918);
    EXPECT_EQ(version.Minor_Version(), 0);
    // Major number in the upper 16 bits, minor in the lower: 918 * 65536 + 0.
    EXPECT_EQ(version.Version_Number(), 60162048u);
    EXPECT_STREQ(version.Version_Name(), "91800");
    // Month times 100 plus day: 12 * 100 + 3. An unknown month or a missing day counts as 0, and
    // the case of the month does not matter.
    EXPECT_EQ(VersionClass::Major_From_Date("Dec 3 2001"), 1203);
    EXPECT_EQ(VersionClass::Major_From_Date("Foo 18 1996"), 18);
    EXPECT_EQ(VersionClass::Major_From_Date("jan"), 100);
    EXPECT_EQ(VersionClass::Major_From_Date(""), 0);
}

TEST_F(Version, TextWithoutAndWithVersionFile)
{
    EXPECT_STREQ(Version_Text(), ".09c");
    VersionClass plain;
    plain.Read_Text_File();
    EXPECT_STREQ(plain.Suffix(), "");

    Write_Version_File("B2\r");
    VersionClass version;
    version.Read_Text_File();
    EXPECT_STREQ(version.Suffix(), "B2");
    // The suffix drops the \r, while the text keeps it.
    EXPECT_STREQ(Version_Text(), ".09c\rB2\r");

    // The suffix keeps at most 15 characters; the line at most 25 bytes.
    Write_Version_File(std::string(40, 'v'));
    version.Read_Text_File();
    EXPECT_EQ(std::string(version.Suffix()), std::string(15, 'v'));
    EXPECT_EQ(std::string(Version_Text()), ".09c\r" + std::string(25, 'v'));
}

TEST_F(Version, ProtocolByPeerVersion)
{
    EXPECT_EQ(VersionClass::Version_Protocol(8191), 0);
    EXPECT_EQ(VersionClass::Version_Protocol(8192), 1);
    EXPECT_EQ(VersionClass::Version_Protocol(20480), 2);
    EXPECT_EQ(VersionClass::Version_Protocol(60162048), 2);
    // The result does not simply rise with the number: 100 gives 2, although 8191 gives 0.
    EXPECT_EQ(VersionClass::Version_Protocol(100), 2);
}

TEST_F(Version, ClippingToAPeersRange)
{
    VersionClass version;
    version.Init_Clipping();
    EXPECT_EQ(version.Lowest_Accepted(), 60162048u);
    EXPECT_EQ(version.Highest_Accepted(), 60162048u);
    // A range wholly above ours gives all ones, one wholly below gives 0, and neither changes the
    // accepted range.
    EXPECT_EQ(version.Clip_Version(60162049, 70000000), 0xFFFFFFFFu);
    EXPECT_EQ(version.Clip_Version(1, 60162047), 0u);
    EXPECT_EQ(version.Lowest_Accepted(), 60162048u);
    EXPECT_EQ(version.Clip_Version(1, 70000000), 60162048u);
    EXPECT_EQ(version.Lowest_Accepted(), 60162048u);
}

}  // namespace
