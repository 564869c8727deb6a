/*
 * Runs the game's file class and its numbered handles over three kinds of source: plain disk
 * files, members of an archive cached in memory, and members of an archive left on disk. A fixture
 * builds both archives in a temporary directory and makes it the current one, since the files are
 * opened by bare name. A name is looked for on disk first and in the open archives after that.
 * Open archives, the search path, the handle table and the working directory outlast a single file
 * object, so the tests put them back when done.
 */
#include "model/qvfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "library/mix.h"
#include "library/pathfile.h"
#include "support/testsupport.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/mixwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// No terminator is added, so a member's size is the length of its text, such as 11 for "from
// memory".
Bytes Text_Bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A directory with "GAME.MIX" (cached) holding IMAGE.TXT and BOTH.TXT, and
// "DISK.MIX" (not cached) holding WINDOW.TXT; BOTH.TXT is also on disk.
class GameFile : public ::testing::Test {
protected:
    // The order matters: the directory is changed before the relative names are used, and the
    // archive files are written before the objects that open them. Only Game is cached, which
    // makes its members memory images and leaves those of Disk as windows into the archive file.
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
        auto cached = datakit::Build_Mix({{"IMAGE.TXT", Text_Bytes("from memory")}, {"BOTH.TXT", Text_Bytes("archive")}}, true);
        auto windowed = datakit::Build_Mix({{"WINDOW.TXT", Text_Bytes("from the window")}}, false);
        ASSERT_TRUE(datakit::Write_File("GAME.MIX", *cached));
        ASSERT_TRUE(datakit::Write_File("DISK.MIX", *windowed));
        ASSERT_TRUE(datakit::Write_File("BOTH.TXT", Text_Bytes("disk")));
        Game = std::make_unique<MixArchiveClass>("GAME.MIX", nullptr);
        Disk = std::make_unique<MixArchiveClass>("DISK.MIX", nullptr);
        ASSERT_TRUE(Game->Cache());
    }
    // Each slot is closed, used or not, so a test that stopped early leaves no handle to the next
    // one. This comes before the archives go, and the old directory is restored before Dir is
    // destroyed with the fixture.
    void TearDown() override
    {
        for (int handle = 0; handle < GAME_FILE_HANDLES; ++handle) {
            Close_File_Handle(handle);
        }
        Game.reset();
        Disk.reset();
        std::filesystem::current_path(Old);
    }
    // Reads at most 64 bytes, enough for the texts used here. A negative count is taken as zero,
    // since it would otherwise turn into a huge size for resize.
    static std::string Read_All(QVFileClass& file)
    {
        std::string text(64, '\0');
        text.resize(std::max(0, file.Read(text.data(), static_cast<int>(text.size()))));
        return text;
    }

    testsupport::TempDir Dir;
    std::filesystem::path Old;
    std::unique_ptr<MixArchiveClass> Game;
    std::unique_ptr<MixArchiveClass> Disk;
};

TEST_F(GameFile, DiskWinsOverArchivesAndArchivesAnswerExists)
{
    QVFileClass both("BOTH.TXT");
    EXPECT_EQ(Read_All(both), "disk");
    // With the disk copy gone, the same name falls through to the archive member.
    std::filesystem::remove("BOTH.TXT");
    QVFileClass again("BOTH.TXT");
    EXPECT_EQ(Read_All(again), "archive");
    QVFileClass image("IMAGE.TXT");
    EXPECT_TRUE(image.Exists());
    QVFileClass nowhere("NOWHERE.TXT");
    EXPECT_FALSE(nowhere.Exists());
    EXPECT_TRUE(File_Exists("window.txt"));
    EXPECT_FALSE(File_Exists("NOWHERE.TXT"));
}

TEST_F(GameFile, DiskFilesAreFoundAlongTheSearchPath)
{
    std::filesystem::create_directories("data");
    ASSERT_TRUE(datakit::Write_File("data/PATHED.TXT", Text_Bytes("on the path")));
    ASSERT_TRUE(datakit::Write_File("data/IMAGE.TXT", Text_Bytes("disk copy")));
    SearchPathFileClass::Set_Search_Path("data");
    QVFileClass pathed("PATHED.TXT");
    EXPECT_EQ(Read_All(pathed), "on the path");
    // A disk file on the path still wins over the archive member.
    QVFileClass image("IMAGE.TXT");
    EXPECT_EQ(Read_All(image), "disk copy");
    // The search path is set on the class, not on one file, so it would carry over into later
    // tests.
    SearchPathFileClass::Clear_Search_Path();
}

TEST_F(GameFile, AReusedHandleForgetsTheWindowOfItsLastFile)
{
    ASSERT_TRUE(datakit::Write_File("PLAIN.TXT", Text_Bytes("a plain disk file")));
    int handle = Open_File_Handle("WINDOW.TXT", READ);
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(File_Handle_Size(handle), 15);
    Close_File_Handle(handle);
    // The same slot now serves a 17-byte disk file. A window of 15 bytes left from the archive
    // member would cut this read short.
    handle = Open_File_Handle("PLAIN.TXT", READ);
    ASSERT_EQ(handle, 0);
    char text[64] = {};
    EXPECT_EQ(Read_File_Handle(handle, text, sizeof(text) - 1), 17);
    EXPECT_STREQ(text, "a plain disk file");
    Close_File_Handle(handle);
}

TEST_F(GameFile, ImagesReadSeekAndRefuseWrites)
{
    QVFileClass image("IMAGE.TXT");
    // A closed file in a cached archive is read from memory and left closed.
    EXPECT_EQ(Read_All(image), "from memory");
    EXPECT_FALSE(image.Is_Open());
    ASSERT_TRUE(image.Open(READ));
    EXPECT_TRUE(image.Is_Image());
    EXPECT_EQ(image.Size(), 11);
    // Seeks are held within the file: before the start gives 0 and past the end gives 11. Going
    // back 6 from there lands on 5, where "memory" begins, so these calls depend on their order.
    EXPECT_EQ(image.Seek(-5, SEEK_SET), 0);
    EXPECT_EQ(image.Seek(10, SEEK_END), 11);
    EXPECT_EQ(image.Seek(-6, SEEK_CUR), 5);
    char rest[16] = {};
    EXPECT_EQ(image.Read(rest, 16), 6);
    EXPECT_STREQ(rest, "memory");
    EXPECT_EQ(image.Write("x", 1), 0);
    EXPECT_EQ(image.Get_Time_Stamp(), 0u);
    image.Close();
    EXPECT_FALSE(image.Is_Open());
}

TEST_F(GameFile, WindowsOfUncachedArchives)
{
    QVFileClass window("WINDOW.TXT");
    // Sized without opening anything.
    EXPECT_EQ(window.Size(), 15);
    EXPECT_FALSE(window.Is_Open());
    ASSERT_TRUE(window.Open(READ));
    EXPECT_FALSE(window.Is_Image());
    EXPECT_STREQ(window.Get_Name(), "WINDOW.TXT");
    // Positions count from the start of the member, not of the archive file, and are held to its
    // 15 bytes. The read below likewise stops at the member's end although 16 bytes are asked for.
    EXPECT_EQ(window.Seek(100, SEEK_SET), 15);
    EXPECT_EQ(window.Seek(-6, SEEK_END), 9);
    char tail[16] = {};
    EXPECT_EQ(window.Read(tail, 16), 6);
    EXPECT_STREQ(tail, "window");
    EXPECT_NE(window.Get_Time_Stamp(), 0u);  // the archive file's
}

TEST_F(GameFile, WritingAnArchiveNameMakesADiskFile)
{
    QVFileClass file("IMAGE.TXT");
    // Opening for writing goes to disk and leaves the archive alone; afterwards the new disk file
    // wins over the member.
    ASSERT_TRUE(file.Open(WRITE));
    EXPECT_EQ(file.Write("new", 3), 3);
    file.Close();
    EXPECT_TRUE(std::filesystem::exists("IMAGE.TXT"));
    QVFileClass reread("IMAGE.TXT");
    EXPECT_EQ(Read_All(reread), "new");
}

TEST_F(GameFile, HandlesAreTenAndFailedOpensGetNone)
{
    // A failed open must not use up a slot, or the loop below would not start at 0.
    EXPECT_EQ(Open_File_Handle("NOWHERE.TXT", READ), -1);
    int handles[GAME_FILE_HANDLES];
    for (int i = 0; i < GAME_FILE_HANDLES; ++i) {
        // Even handles are windows and odd ones are images, so both kinds share the table.
        handles[i] = Open_File_Handle(i % 2 ? "IMAGE.TXT" : "WINDOW.TXT", READ);
        EXPECT_EQ(handles[i], i);
    }
    EXPECT_EQ(Open_File_Handle("IMAGE.TXT", READ), -1);
    EXPECT_EQ(File_Handle_Size(handles[1]), 11);
    EXPECT_EQ(Seek_File_Handle(handles[0], 5, SEEK_SET), 5);
    char text[8] = {};
    EXPECT_EQ(Read_File_Handle(handles[0], text, 3), 3);
    EXPECT_STREQ(text, "the");
    EXPECT_EQ(Write_File_Handle(handles[1], "x", 1), 0);
    Close_File_Handle(handles[3]);
    // The freed slot 3 is the only one open, and it is handed out again.
    EXPECT_EQ(Open_File_Handle("WINDOW.TXT", READ), 3);
    // Handles outside the table are answered with 0 and touch no file.
    EXPECT_EQ(Read_File_Handle(-1, text, 3), 0);
    EXPECT_EQ(File_Handle_Size(-1), 0);
    EXPECT_EQ(Seek_File_Handle(42, 0, SEEK_SET), 0);
    Close_File_Handle(-1);
}

// The game's own data set: every archive opens (none needs a key) and the
// two the game caches cache.
TEST(MixArchive, TheGamesDataSetOpensInItsOrder)
{
    testsupport::TempDir dir;
    // Restores the directory on each way out, including a failed ASSERT. It is declared after dir
    // and so is destroyed first, before the temporary directory goes.
    struct Back {
        std::filesystem::path Old = std::filesystem::current_path();
        ~Back() { std::filesystem::current_path(Old); }
    } back;
    std::filesystem::current_path(dir.Path());
    ASSERT_TRUE(datakit::DataSet().Write(dir.Path()));
    std::vector<std::unique_ptr<MixArchiveClass>> open;
    for (const char* name : {"KORMVALE.MIX", "LOCAL.MIX", "HIRES.MIX", "NCHIRES.MIX", "MAIN.MIX", "VANTREL.MIX",
                             "GENERAL.MIX", "MOVIES.MIX", "SCORES.MIX", "SPEECH.MIX", "SOUNDS.MIX", "TEMPERAT.MIX",
                             "SNOW.MIX", "INTERIOR.MIX"}) {
        open.push_back(std::make_unique<MixArchiveClass>(name, nullptr));
        EXPECT_TRUE(open.back()->Is_Listed()) << name;
    }
    // The lookup takes only a name, so the archive objects must still be alive in the vector.
    EXPECT_TRUE(MixArchiveClass::Cache_By_Name("LOCAL.MIX"));
    EXPECT_TRUE(MixArchiveClass::Cache_By_Name("VANTREL.MIX"));
}

}  // namespace
