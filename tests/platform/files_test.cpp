/*
 * Checks the file layer that gives Windows-style paths, error numbers and time stamps on a POSIX
 * host. Names are matched without regard to case against real files in temporary directories, so
 * the name tests need a host file system that keeps differently cased names apart. The last error
 * and the drive table are shared state, read or reset right after the calls that change them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/testsupport.h"

TEST(PlatformFiles, ErrnoMapsToTheWindowsNumbers)
{
    struct Case {
        int Errno;
        int Windows;
    };
    // Several errno values may share one number, as EACCES and EROFS do with 5, so the mapping
    // cannot be reversed.
    for (Case c : {Case{0, 0}, Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{EMFILE, 4}, Case{EACCES, 5}, Case{EROFS, 5},
                   Case{EBADF, 6}, Case{ENOMEM, 8}, Case{ENOMEDIUM, 21}, Case{ENXIO, 21}, Case{EEXIST, 80},
                   Case{EINVAL, 87}, Case{ENOSPC, 112}, Case{ENAMETOOLONG, 206}, Case{EIO, 1117},
                   Case{EXDEV, 31}}) {
        EXPECT_EQ(platform::Windows_Error_From_Errno(c.Errno), c.Windows) << "errno " << c.Errno;
    }
}

TEST(PlatformFiles, DosStampsAreUtc)
{
    // 2000-01-02 03:04:06 UTC: date (20 << 9 | 1 << 5 | 2), time (3 << 11 | 4 << 5 | 3).
    EXPECT_EQ(platform::Dos_Stamp_From_Time(946782246), 0x28221883u);
    EXPECT_EQ(platform::Time_From_Dos_Stamp(0x28221883), 946782246);
    // Seconds are kept in two-second steps.
    EXPECT_EQ(platform::Dos_Stamp_From_Time(946782247), 0x28221883u);
    // Outside the stamp's years there is no stamp; a malformed stamp has no time.
    EXPECT_EQ(platform::Dos_Stamp_From_Time(0), 0u);
    // A zero stamp has month 0 and day 0, which no date has. The answer is -1 because 0 is itself
    // a valid time.
    EXPECT_EQ(platform::Time_From_Dos_Stamp(0), -1);
}

TEST(PlatformFiles, SeekOutsideTheFileLeavesThePosition)
{
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is opened under another case.
    std::ofstream(dir.File("a.bin")) << "0123456789";
    platform::FileHandle handle = platform::File_Open(dir.File("A.BIN").c_str(), platform::FileOpenMode::READ);
    ASSERT_NE(handle, platform::NO_FILE_HANDLE);
    EXPECT_EQ(platform::File_Seek(handle, 4, 0), 4);
    // Origins are 0 for start, 1 for current and 2 for end. From 4, a move of -5 would land at -1,
    // so it fails and the position stays at 4.
    EXPECT_EQ(platform::File_Seek(handle, -5, 1), -1);
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(platform::File_Seek(handle, 0, 1), 4);
    EXPECT_EQ(platform::File_Seek(handle, -3, 2), 7);
    EXPECT_EQ(platform::File_Size(handle), 10);
    EXPECT_TRUE(platform::File_Close(handle));
    EXPECT_EQ(platform::File_Last_Error(), 0);
}

TEST(PlatformFiles, NameMatchingPrefersTheExactSpelling)
{
    testsupport::TempDir dir;
    std::ofstream(dir.File("File.txt")) << "mixed";
    std::ofstream(dir.File("FILE.TXT")) << "upper";
    std::string path;
    ASSERT_TRUE(platform::Host_Path((dir.Path() + "\\FILE.TXT").c_str(), &path));
    EXPECT_EQ(path, dir.File("FILE.TXT"));
    // Without an exact match the first in byte order wins ("FILE.TXT" < "File.txt").
    ASSERT_TRUE(platform::Host_Path((dir.Path() + "/file.txt").c_str(), &path));
    EXPECT_EQ(path, dir.File("FILE.TXT"));
    // A directory cannot be opened as a file.
    EXPECT_EQ(platform::File_Open(dir.Path().c_str(), platform::FileOpenMode::READ), platform::NO_FILE_HANDLE);
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_ACCESS_DENIED);
    // A missing directory on the way is "path not found", a missing file "file not found".
    EXPECT_EQ(platform::File_Open(dir.File("nope/x").c_str(), platform::FileOpenMode::READ), platform::NO_FILE_HANDLE);
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::File_Open(dir.File("x").c_str(), platform::FileOpenMode::READ), platform::NO_FILE_HANDLE);
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_FILE_NOT_FOUND);
}

TEST(PlatformFiles, FixedDrivesMapToTheirDirectories)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("Game/Data"));
    // Drive numbers count from A as 0, so 2 is C.
    platform::Set_Drive(2, platform::DriveKind::FIXED, dir.File("Game").c_str());
    EXPECT_EQ(platform::Drive_Kind(2), platform::DriveKind::FIXED);
    std::string path;
    // DATA takes the spelling of the existing directory Data, while x.ini, which does not exist,
    // keeps the one it was given.
    ASSERT_TRUE(platform::Host_Path("C:\\DATA\\x.ini", &path));
    EXPECT_EQ(path, dir.File("Game/Data/x.ini"));
    ASSERT_TRUE(platform::Host_Path("c:", &path));
    EXPECT_EQ(path, dir.File("Game"));
    platform::Clear_Drives();
    EXPECT_EQ(platform::Drive_Kind(2), platform::DriveKind::NONE);
    EXPECT_FALSE(platform::Host_Path("C:\\DATA\\x.ini", &path));
    EXPECT_EQ(platform::File_Last_Error(), platform::ERROR_PATH_NOT_FOUND);
}
