// Files and drives. The game names its files the DOS way ("DATA\RULES.INI",
// "D:\MAIN.MIX", any case); this layer finds them on a case-sensitive POSIX
// file system, gives file times as MS-DOS packed stamps, and reports every
// failure as the Windows error number the file classes expect.
//
// Names: "\" is a directory separator like "/"; each part of a name is
// matched without regard to (ASCII) case when the exact spelling is absent
// (the exact spelling wins, then the first match in byte order); a part that
// matches nothing keeps its spelling, so new files are created as named.
// "X:" at the start names a drive: drives are a configured table of
// directories (nothing by default), each fixed or a CD-ROM drive. A CD-ROM
// drive's directory stands for the disc in it: its last path component is
// the disc's volume label (as Linux mounts discs under their label), and a
// missing directory is a drive without a disc ("not ready", 21).
//
// The table is read once from the environment:
//   VANTREL_DRIVES="C=/some/dir;E=/other"   fixed drives
//   VANTREL_CDROM="D=/media/user/CD1"       CD-ROM drives
// and can be set by the program (tests do) with Set_Drive / Clear_Drives.
//
// Every call sets the calling thread's last error (File_Last_Error): 0 after
// success, else the Windows error number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The Windows error numbers a file failure is reported with.
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_INVALID_HANDLE = 6;
constexpr int ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int ERROR_NOT_READY = 21;
constexpr int ERROR_WRITE_FAULT = 29;
constexpr int ERROR_READ_FAULT = 30;
constexpr int ERROR_GEN_FAILURE = 31;
constexpr int ERROR_SHARING_VIOLATION = 32;
constexpr int ERROR_NOT_SUPPORTED = 50;
constexpr int ERROR_FILE_EXISTS = 80;
constexpr int ERROR_INVALID_PARAMETER = 87;
constexpr int ERROR_BROKEN_PIPE = 109;
constexpr int ERROR_DISK_FULL = 112;
constexpr int ERROR_INVALID_NAME = 123;
constexpr int ERROR_NEGATIVE_SEEK = 131;
constexpr int ERROR_DIR_NOT_EMPTY = 145;
constexpr int ERROR_BUSY = 170;
constexpr int ERROR_FILENAME_EXCED_RANGE = 206;
constexpr int ERROR_FILE_TOO_LARGE = 223;
constexpr int ERROR_IO_DEVICE = 1117;
constexpr int ERROR_CANT_RESOLVE_FILENAME = 1921;

// The Windows error number for an errno value; anything without a closer
// match is a general failure (31).
int Windows_Error_From_Errno(int errno_value);

// The last error of the calling thread (0 after a successful call).
int File_Last_Error();

using FileHandle = int;
constexpr FileHandle NO_FILE_HANDLE = -1;

enum class FileOpenMode {
    READ,            // an existing file, for reading
    WRITE,           // created or emptied, for writing
    READ_WRITE,      // created or emptied, for reading and writing
    WRITE_KEEP,      // created when missing, contents kept, for writing
    READ_WRITE_KEEP  // created when missing, contents kept, for both
};

// NO_FILE_HANDLE on failure. A new handle is at position 0.
FileHandle File_Open(const char* name, FileOpenMode mode);
bool File_Close(FileHandle handle);
// Bytes read (0 at the end of the file), or -1 on failure.
int File_Read(FileHandle handle, void* buffer, int count);
// Bytes written, or -1 on failure.
int File_Write(FileHandle handle, const void* buffer, int count);
// Origins 0 start, 1 current, 2 end. The new position, or -1 on failure
// (a position below 0 is ERROR_NEGATIVE_SEEK, one beyond 32 bits
// ERROR_FILE_TOO_LARGE, and the position is then unchanged).
int32_t File_Seek(FileHandle handle, int32_t offset, int origin);
// The size in bytes, or -1.
int32_t File_Size(FileHandle handle);
// The last-write time as an MS-DOS stamp (date high, time low, UTC);
// false when it cannot be read or lies outside 1980..2107.
bool File_Get_Time(FileHandle handle, uint32_t* stamp);
// Sets the last-access and last-write times to the stamp.
bool File_Set_Time(FileHandle handle, uint32_t stamp);
bool File_Delete(const char* name);
// Gives the file the new name at once, replacing a file of that name: a
// reader sees the old file or the new one whole, never a part. Both names
// follow the naming rules above.
bool File_Rename(const char* from, const char* to);
// Puts what was written to the handle on the disc before it returns.
bool File_Flush(FileHandle handle);
// A file the search found: its name as it stands in the directory and its
// last-write time as an MS-DOS stamp (0 when that cannot be read).
struct FoundFile {
    std::string Name;
    uint32_t Stamp = 0;
};
// The plain files in the current directory whose names match the pattern
// ('*' any run of characters, '?' any one, letters without regard to case),
// in byte order of their names; none when the directory cannot be read.
std::vector<FoundFile> Find_Files(const char* pattern);

// The host path a game name stands for (see the naming rules above); false
// with the last error set when its drive is unknown or has no disc.
bool Host_Path(const char* name, std::string* path);

// MS-DOS stamps and seconds since 1970 (UTC). A time outside 1980..2107
// gives 0; a stamp with fields out of range gives -1.
uint32_t Dos_Stamp_From_Time(int64_t seconds);
int64_t Time_From_Dos_Stamp(uint32_t stamp);

// Drives (0 = A:).
enum class DriveKind { NONE, FIXED, CDROM };
void Set_Drive(int drive, DriveKind kind, const char* directory);
void Clear_Drives();  // every drive unknown (the environment is not read again)
DriveKind Drive_Kind(int drive);
// The volume label of the drive's disc; false with ERROR_NOT_READY when a
// CD-ROM drive holds no disc, ERROR_PATH_NOT_FOUND for an unknown drive.
bool Drive_Volume_Label(int drive, std::string* label);

// Free bytes for this user on the file system holding the directory (the
// current one for null or ""); -1 when it cannot be asked.
int64_t Free_Disk_Space(const char* directory = nullptr);

// Fault injection for tests: the next count calls of the operation fail
// with the error, touching nothing. A count of 0 cancels.
enum class FileOperation { OPEN, CLOSE, READ, WRITE, SEEK, SIZE, TIME, DELETE, VOLUME, RENAME, FLUSH };
void File_Inject_Fault(FileOperation operation, int error, int count = 1);

}  // namespace platform
