#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "file_support.h"
#include "library/diskfile.h"
#include "platform/files.h"
#include "support/testsupport.h"

namespace {

using File = Recording<DiskFileClass>;

class DiskFile : public ::testing::Test {
protected:
    testsupport::TempDir Dir;
    std::string Path(const char* name) const { return Dir.File(name); }
};

}  // namespace

TEST_F(DiskFile, OpenModes)
{
    std::string path = Path("DATA.BIN");
    File file;
    file.Set_Name(path.c_str());

    // Reading a missing file fails, and says so, leaving the object closed.
    EXPECT_FALSE(file.Open(READ));
    EXPECT_FALSE(file.Is_Open());
    ASSERT_EQ(file.Errors.size(), 1u);
    EXPECT_EQ(file.Errors[0], (ReportedError{platform::ERROR_FILE_NOT_FOUND, false, path}));

    // Writing creates it; reading it back sees what was written.
    ASSERT_TRUE(file.Open(WRITE));
    EXPECT_EQ(file.Write("hello", 5), 5);
    file.Close();
    ASSERT_TRUE(file.Open(READ));
    char text[8] = {};
    EXPECT_EQ(file.Read(text, 8), 5);
    EXPECT_STREQ(text, "hello");
    // A read-only handle refuses writes ("access denied", as Windows does).
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_EQ(file.Errors.back().Code, platform::ERROR_ACCESS_DENIED);
    file.Close();

    // With the keep bit it opens at the start with the contents kept.
    ASSERT_TRUE(file.Open(READ_WRITE | FILE_ACCESS_KEEP));
    EXPECT_EQ(file.Seek(0, SEEK_CUR), 0);
    EXPECT_EQ(file.Write("J", 1), 1);
    file.Close();
    EXPECT_EQ(Read_Host_File(path), "Jello");

    // Read and write access empties an existing file.
    ASSERT_TRUE(file.Open(READ_WRITE));
    EXPECT_EQ(file.Size(), 0);
    file.Close();
    EXPECT_EQ(Read_Host_File(path), "");

    // An access value outside the three opens nothing.
    size_t reports = file.Errors.size();
    EXPECT_FALSE(file.Open(9));
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(file.Errors.size(), reports + 1);
}

TEST_F(DiskFile, ClosedFileIsOpenedForEachCall)
{
    std::string path = Path("LOG.TXT");
    Write_Host_File(path, "first ");
    File file(path.c_str());
    // A write to a closed file keeps what the file held.
    EXPECT_EQ(file.Write("second", 6), 6);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(Read_Host_File(path), "first second");
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 12);
    EXPECT_FALSE(file.Is_Open());
    // The position went with the handle: the next read starts again.
    EXPECT_EQ(file.Read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
    EXPECT_TRUE(file.Errors.empty());
}

TEST_F(DiskFile, ExistsAnswersTheTruth)
{
    std::string missing = Path("NONE.BIN");
    File file(missing.c_str());
    EXPECT_FALSE(file.Exists(false));
    EXPECT_TRUE(file.Errors.empty());
    // Forced, the failure goes through the error hook, and the answer stays
    // false.
    EXPECT_FALSE(file.Exists(true));
    ASSERT_EQ(file.Errors.size(), 1u);
    EXPECT_EQ(file.Errors[0].Code, platform::ERROR_FILE_NOT_FOUND);

    std::string present = Path("SOME.BIN");
    Write_Host_File(present, "x");
    file.Set_Name(present.c_str());
    EXPECT_TRUE(file.Exists(false));
    EXPECT_TRUE(file.Exists(true));
    File unnamed;
    EXPECT_FALSE(unnamed.Exists(true));
}

TEST_F(DiskFile, NamesAndDelete)
{
    File file;
    EXPECT_EQ(file.Set_Name(nullptr), nullptr);
    EXPECT_FALSE(file.Open(READ));
    EXPECT_EQ(file.Errors.back(), (ReportedError{FILE_ERROR_NO_NAME, false, ""}));
    EXPECT_FALSE(file.Delete());
    EXPECT_EQ(file.Errors.back().Code, FILE_ERROR_NO_NAME);

    // Setting the name to its own text keeps it intact.
    std::string path = Path("GONE.BIN");
    file.Set_Name(path.c_str());
    EXPECT_STREQ(file.Set_Name(file.Get_Name()), path.c_str());

    file.Errors.clear();
    EXPECT_FALSE(file.Delete());  // missing: false, and nothing reported
    EXPECT_TRUE(file.Errors.empty());
    Write_Host_File(path, "x");
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_EQ(file.Raw_Seek(0, SEEK_SET), -1);
    EXPECT_EQ(file.Errors.back().Code, FILE_ERROR_NOT_OPEN);
}

TEST_F(DiskFile, WindowOntoPartOfAFile)
{
    std::string path = Path("ARCHIVE.MIX");
    Write_Host_File(path, Counting_Bytes(400));
    File file(path.c_str());
    ASSERT_TRUE(file.Open(READ_WRITE | FILE_ACCESS_KEEP));
    file.Set_Bias(50, 100);
    EXPECT_EQ(file.Size(), 100);
    EXPECT_EQ(file.Seek(0, SEEK_CUR), 0);
    unsigned char byte;
    ASSERT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 50);

    struct SeekCase {
        int Position;
        int Origin;
        int Result;
    };
    for (SeekCase c : {SeekCase{200, SEEK_SET, 100}, SeekCase{-10, SEEK_END, 90}, SeekCase{-500, SEEK_CUR, 0},
                       SeekCase{30, SEEK_SET, 30}, SeekCase{5, SEEK_CUR, 35}}) {
        EXPECT_EQ(file.Seek(c.Position, c.Origin), c.Result) << c.Position << " from " << c.Origin;
    }

    // Reads stop at the end of the window.
    file.Seek(95, SEEK_SET);
    unsigned char buffer[20];
    EXPECT_EQ(file.Read(buffer, 20), 5);
    EXPECT_EQ(buffer[4], 149);

    // Writing at the end grows the window.
    file.Seek(100, SEEK_SET);
    EXPECT_EQ(file.Write("0123456789", 10), 10);
    EXPECT_EQ(file.Size(), 110);

    // A window inside the window is relative to it.
    file.Set_Bias(10, 20);
    EXPECT_EQ(file.Size(), 20);
    ASSERT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 60);

    // A start of 0 clears the window instead of setting one at 0.
    file.Set_Bias(0, 500);
    file.Close();
    EXPECT_EQ(file.Size(), 400);
}

TEST_F(DiskFile, SizeIsKeptOnceMeasured)
{
    std::string path = Path("THOUSAND.BIN");
    Write_Host_File(path, Counting_Bytes(1000));
    File file(path.c_str());
    EXPECT_EQ(file.Size(), 1000);
    ASSERT_TRUE(file.Open(READ));
    EXPECT_EQ(file.Seek(2000, SEEK_SET), 1000);
    file.Close();

    // A missing file measures nothing, so once it exists it reads whole.
    std::string later = Path("LATER.BIN");
    File other(later.c_str());
    EXPECT_EQ(other.Size(), 0);
    Write_Host_File(later, "abc");
    char buffer[4];
    EXPECT_EQ(other.Read(buffer, 4), 3);

    // The kept length belongs to the file it was measured on, not to the
    // object: renamed, the object measures its new file.
    std::string small = Path("SMALL.BIN");
    Write_Host_File(small, "xy");
    File renamed(path.c_str());
    EXPECT_EQ(renamed.Size(), 1000);
    renamed.Set_Name(small.c_str());
    EXPECT_EQ(renamed.Size(), 2);
    renamed.Set_Name(path.c_str());
    EXPECT_EQ(renamed.Size(), 1000);
}

TEST_F(DiskFile, FailedReadIsRetriedABoundedNumberOfTimes)
{
    std::string path = Path("DISC.MIX");
    Write_Host_File(path, "0123456789");
    File file(path.c_str());
    ASSERT_TRUE(file.Open(READ));
    char buffer[10];

    // Two failures, then the disc answers: everything arrives.
    platform::File_Inject_Fault(platform::FileOperation::READ, platform::ERROR_NOT_READY, 2);
    EXPECT_EQ(file.Read(buffer, 10), 10);
    EXPECT_EQ(file.Errors, (std::vector<ReportedError>{{platform::ERROR_NOT_READY, true, path},
                                                       {platform::ERROR_NOT_READY, true, path}}));

    // A read that keeps failing ends after READ_TRIES attempts, the last
    // report saying there will be no retry.
    file.Errors.clear();
    file.Seek(0, SEEK_SET);
    platform::File_Inject_Fault(platform::FileOperation::READ, platform::ERROR_IO_DEVICE, 1000);
    EXPECT_EQ(file.Read(buffer, 10), 0);
    platform::File_Inject_Fault(platform::FileOperation::READ, 0, 0);
    ASSERT_EQ(file.Errors.size(), static_cast<size_t>(DiskFileClass::READ_TRIES));
    for (size_t i = 0; i + 1 < file.Errors.size(); ++i) EXPECT_TRUE(file.Errors[i].CanRetry);
    EXPECT_FALSE(file.Errors.back().CanRetry);
    EXPECT_EQ(file.Errors.back().Code, platform::ERROR_IO_DEVICE);
}

TEST_F(DiskFile, TimeStamps)
{
    std::string path = Path("STAMP.BIN");
    Write_Host_File(path, "x");
    File file(path.c_str());
    EXPECT_EQ(file.Get_Time_Stamp(), 0u);  // closed
    EXPECT_FALSE(file.Set_Time_Stamp(0x28221883));
    ASSERT_TRUE(file.Open(READ));
    // 2000-01-02 03:04:06 UTC.
    EXPECT_TRUE(file.Set_Time_Stamp(0x28221883));
    EXPECT_EQ(file.Get_Time_Stamp(), 0x28221883u);
    file.Close();
}

TEST_F(DiskFile, DosNamesAreFoundOnTheHost)
{
    std::filesystem::create_directories(Path("Data/Sub"));
    Write_Host_File(Path("Data/Sub/Rules.ini"), "[General]");
    std::string dosName = Dir.Path() + "\\DATA\\sub\\RULES.INI";
    File file(dosName.c_str());
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Size(), 9);

    // A new file keeps its spelling inside the directory found.
    std::string created = Dir.Path() + "\\data\\NEW.TXT";
    File writer(created.c_str());
    ASSERT_TRUE(writer.Open(WRITE));
    writer.Close();
    EXPECT_TRUE(std::filesystem::exists(Path("Data/NEW.TXT")));
}

TEST_F(DiskFile, DriveLettersComeFromTheDriveTable)
{
    std::string disc = Path("CD1");
    std::filesystem::create_directories(disc);
    Write_Host_File(disc + "/MAIN.MIX", "mix");
    platform::Set_Drive(3, platform::DriveKind::CDROM, disc.c_str());
    std::string label;
    EXPECT_TRUE(platform::Drive_Volume_Label(3, &label));
    EXPECT_EQ(label, "CD1");
    File file("d:\\main.mix");
    EXPECT_EQ(file.Size(), 3);

    // Without its disc the drive is not ready; an unknown drive has no path.
    platform::Set_Drive(3, platform::DriveKind::CDROM, Path("NODISC").c_str());
    File absent("D:\\MAIN.MIX");
    EXPECT_FALSE(absent.Open(READ));
    EXPECT_EQ(absent.Errors.back().Code, platform::ERROR_NOT_READY);
    EXPECT_FALSE(platform::Drive_Volume_Label(3, &label));
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_NOT_READY);
    platform::Set_Drive(3, platform::DriveKind::NONE, nullptr);
    EXPECT_FALSE(absent.Open(READ));
    EXPECT_EQ(absent.Errors.back().Code, platform::ERROR_PATH_NOT_FOUND);
}
