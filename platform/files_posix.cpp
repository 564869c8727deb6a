/*
 * Carries out DOS-style file and drive calls with POSIX ones. Opening, deleting and renaming pass
 * their names through Host_Path, which swaps a drive letter for its directory and looks up each
 * part with case ignored; calls on an open handle use the descriptor directly. Operations that
 * tests can make fail ask Injected before anything else, and outcomes go through Fail or Succeed
 * into a per-thread last error. The drive table and the fault table are shared by all threads,
 * each under its own lock, and the drive table is filled from the environment at first use.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {

namespace {

thread_local int LastError = 0;

int Fail(int error)
{
    LastError = error;
    return error;
}

int Fail_Errno()
{
    return Fail(Windows_Error_From_Errno(errno));
}

// Reading a handle opened only for writing (or the reverse) is "access
// denied" on Windows; POSIX says "bad descriptor" for both that
// and a descriptor that is not open at all.
int Fail_Transfer(FileHandle handle)
{
    // fcntl tells the two apart: it succeeds on an open descriptor, which leaves the wrong access
    // mode as the cause. When it fails it sets errno to EBADF again, so Fail_Errno still reports
    // ERROR_INVALID_HANDLE.
    if (errno == EBADF && ::fcntl(handle, F_GETFD) != -1) return Fail(ERROR_ACCESS_DENIED);
    return Fail_Errno();
}

void Succeed()
{
    LastError = 0;
}

// ---- faults --------------------------------------------------------------

struct Fault {
    int Error = 0;
    int Count = 0;
};

std::mutex FaultLock;
// One slot per operation, indexed by the enumerator's value. FLUSH must stay the last enumerator,
// or the array is too short for those after it.
Fault Faults[static_cast<int>(FileOperation::FLUSH) + 1];

// True when an injected fault takes this call (the last error is then set).
bool Injected(FileOperation operation)
{
    std::lock_guard<std::mutex> guard(FaultLock);
    Fault& fault = Faults[static_cast<int>(operation)];
    if (fault.Count <= 0) return false;
    --fault.Count;
    Fail(fault.Error);
    return true;
}

// ---- drives --------------------------------------------------------------

struct Drive {
    DriveKind Kind = DriveKind::NONE;
    std::string Directory;
};

std::mutex DriveLock;
Drive Drives[26];
bool DrivesRead = false;

// In C=/some/dir;E=/other the first entry ends at index 11 and the scan goes on at 12; the second
// ends at the text's size, 20, and at becomes 21, which stops the loop. Malformed entries are
// skipped, and a later entry for the same letter replaces an earlier one. The caller holds
// DriveLock.
void Read_Drive_List(const char* text, DriveKind kind)
{
    if (text == nullptr) return;
    std::string list(text);
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(';', at);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(at, end - at);
        at = end + 1;
        if (entry.size() < 3 || entry[1] != '=') continue;
        char letter = entry[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') continue;
        Drives[letter - 'A'].Kind = kind;
        Drives[letter - 'A'].Directory = entry.substr(2);
    }
}

// Called with DriveLock held.
void Read_Environment_Once()
{
    if (DrivesRead) return;
    DrivesRead = true;
    Read_Drive_List(std::getenv("VANTREL_DRIVES"), DriveKind::FIXED);
    // Read second, so a letter named in both lists ends up as a CD-ROM drive.
    Read_Drive_List(std::getenv("VANTREL_CDROM"), DriveKind::CDROM);
}

// Returns a copy, so callers can go on to touch the file system without holding DriveLock. A
// number outside 0..25 gives kind NONE, the same as a drive that is not configured.
Drive Drive_Entry(int drive)
{
    std::lock_guard<std::mutex> guard(DriveLock);
    Read_Environment_Once();
    if (drive < 0 || drive >= 26) return Drive{};
    return Drives[drive];
}

bool Is_Directory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---- names ---------------------------------------------------------------

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Same_Ignoring_Case(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
    }
    return *a == *b;
}

// The entry of the directory that matches the part without regard to case:
// the first in byte order, so that the answer does not depend on the order
// the directory lists its entries in. Empty when none does.
std::string Find_Ignoring_Case(const std::string& directory, const std::string& part)
{
    // The directory is empty for the first part of a relative name, which is looked up in the
    // current directory. One that cannot be opened counts as having no match.
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return std::string();
    std::string best;
    while (struct dirent* entry = ::readdir(dir)) {
        if (!Same_Ignoring_Case(entry->d_name, part.c_str())) continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    ::closedir(dir);
    return best;
}

}  // namespace

// ---- errors --------------------------------------------------------------

int Windows_Error_From_Errno(int errno_value)
{
    // Several errno values share one Windows number, so the mapping cannot be reversed. On Linux
    // EWOULDBLOCK equals EAGAIN and ENOTSUP equals EOPNOTSUPP, so a case for either would be a
    // duplicate and not compile.
    switch (errno_value) {
    case 0: return 0;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ERROR_NOT_READY;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case EAGAIN: return ERROR_BUSY;
    case EFBIG:
    case EOVERFLOW: return ERROR_FILE_TOO_LARGE;
    case EIO: return ERROR_IO_DEVICE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    default: return ERROR_GEN_FAILURE;
    }
}

int File_Last_Error()
{
    return LastError;
}

// Builds the path part by part, with result holding what is translated so far. With D: set to
// /media/user/CD1, the name D:\data\main.mix starts as /media/user/CD1; if the disc has DATA and
// MAIN.MIX, each exact spelling fails, the directory scan supplies the stored one, and the answer
// is /media/user/CD1/DATA/MAIN.MIX. *path is written only on success, and success does not mean
// that the file exists.
bool Host_Path(const char* name, std::string* path)
{
    if (name == nullptr || *name == '\0') {
        Fail(ERROR_INVALID_NAME);
        return false;
    }
    std::string text(name);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    std::string result;
    size_t at = 0;
    bool absolute = false;
    if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        int drive = Lower(text[0]) - 'a';
        Drive entry = Drive_Entry(drive);
        if (entry.Kind == DriveKind::NONE) {
            Fail(ERROR_PATH_NOT_FOUND);
            return false;
        }
        // Only a CD-ROM drive is checked here; a fixed drive whose directory is missing passes,
        // and the call that uses the path fails instead.
        if (entry.Kind == DriveKind::CDROM && !Is_Directory(entry.Directory)) {
            Fail(ERROR_NOT_READY);
            return false;
        }
        result = entry.Directory;
        while (result.size() > 1 && result.back() == '/') result.pop_back();
        absolute = true;
        // What follows the colon is taken from the drive's directory whether or not a separator
        // comes first, so D:MAIN.MIX and D:\MAIN.MIX give the same path.
        at = 2;
    } else if (text[0] == '/') {
        absolute = true;
    }
    // With the first part missing, later parts cannot exist either; they keep
    // their spelling without further directory scans.
    bool searching = true;
    bool first = true;
    while (at <= text.size()) {
        size_t end = text.find('/', at);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        std::string prefix = result;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        // For a name such as /data the result is still empty at the first part; without this slash
        // it would be looked up in the current directory.
        if (prefix.empty() && absolute && first) prefix.assign(1, '/');
        first = false;
        std::string exact = prefix;
        exact.append(part);
        if (searching && part != "." && part != ".." && !Exists(exact)) {
            std::string found = Find_Ignoring_Case(prefix, part);
            if (found.empty()) {
                searching = false;
            } else {
                exact = prefix;
                exact.append(found);
            }
        }
        result = exact;
    }
    if (result.empty()) result.assign(1, absolute ? '/' : '.');
    *path = result;
    Succeed();
    return true;
}

// ---- files ---------------------------------------------------------------

FileHandle File_Open(const char* name, FileOpenMode mode)
{
    if (Injected(FileOperation::OPEN)) return NO_FILE_HANDLE;
    std::string path;
    if (!Host_Path(name, &path)) return NO_FILE_HANDLE;
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileOpenMode::READ: flags |= O_RDONLY; break;
    case FileOpenMode::WRITE: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case FileOpenMode::READ_WRITE: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileOpenMode::WRITE_KEEP: flags |= O_WRONLY | O_CREAT; break;
    case FileOpenMode::READ_WRITE_KEEP: flags |= O_RDWR | O_CREAT; break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A missing directory on the way is "path not found": Windows tells
        // the two apart, and so do the callers.
        if (errno == ENOENT) {
            size_t slash = path.rfind('/');
            // For DATA/RULES.INI the parent is DATA, for a name without a slash the current
            // directory, and for /RULES.INI the root, where substr would give an empty string.
            std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
            Fail(Is_Directory(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        } else {
            Fail_Errno();
        }
        return NO_FILE_HANDLE;
    }
    // A directory opens for reading on POSIX; Windows refuses it, and so does
    // this layer.
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fail(ERROR_ACCESS_DENIED);
        return NO_FILE_HANDLE;
    }
    Succeed();
    return fd;
}

bool File_Close(FileHandle handle)
{
    if (Injected(FileOperation::CLOSE)) return false;
    if (handle < 0) {
        Fail(ERROR_INVALID_HANDLE);
        return false;
    }
    // Linux frees the descriptor even when close reports an error, so it is
    // never closed twice.
    if (::close(handle) != 0 && errno != EINTR) {
        Fail_Errno();
        return false;
    }
    Succeed();
    return true;
}

int File_Read(FileHandle handle, void* buffer, int count)
{
    if (Injected(FileOperation::READ)) return -1;
    if (count < 0 || (buffer == nullptr && count > 0)) {
        Fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    ssize_t got;
    // A signal that arrives before any data is not a failure, so the read starts again.
    do {
        got = ::read(handle, buffer, static_cast<size_t>(count));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail_Transfer(handle);
        return -1;
    }
    Succeed();
    return static_cast<int>(got);
}

int File_Write(FileHandle handle, const void* buffer, int count)
{
    if (Injected(FileOperation::WRITE)) return -1;
    if (count < 0 || (buffer == nullptr && count > 0)) {
        Fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // One call writes everything or fails, as Windows does; POSIX may write
    // in parts.
    const char* from = static_cast<const char*>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t put = ::write(handle, from + done, static_cast<size_t>(count - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail_Transfer(handle);
            // After a partial write the count so far is returned rather than -1, with the last
            // error set, so a caller has to compare the result with count.
            return done > 0 ? done : -1;
        }
        if (put == 0) break;
        done += static_cast<int>(put);
    }
    Succeed();
    return done;
}

int32_t File_Seek(FileHandle handle, int32_t offset, int origin)
{
    if (Injected(FileOperation::SEEK)) return -1;
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: Fail(ERROR_INVALID_PARAMETER); return -1;
    }
    // Work out the target first so that a bad one leaves the position alone.
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = ::lseek(handle, 0, SEEK_CUR);
    } else if (whence == SEEK_END) {
        // The size comes from fstat because asking lseek for the end would move the position.
        struct stat info;
        base = ::fstat(handle, &info) == 0 ? info.st_size : -1;
    }
    if (base < 0) {
        Fail_Errno();
        return -1;
    }
    // Added in 64 bits, so the sum is not cut to the range of offset. From the end of a 100-byte
    // file, offset -10 gives 90, while -101 gives -1 and is refused before the position moves.
    int64_t target = static_cast<int64_t>(base) + offset;
    if (target < 0) {
        Fail(ERROR_NEGATIVE_SEEK);
        return -1;
    }
    if (target > INT32_MAX) {
        Fail(ERROR_FILE_TOO_LARGE);
        return -1;
    }
    off_t now = ::lseek(handle, static_cast<off_t>(target), SEEK_SET);
    if (now < 0) {
        Fail_Errno();
        return -1;
    }
    Succeed();
    return static_cast<int32_t>(now);
}

int32_t File_Size(FileHandle handle)
{
    if (Injected(FileOperation::SIZE)) return -1;
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        Fail_Errno();
        return -1;
    }
    if (info.st_size > INT32_MAX) {
        Fail(ERROR_FILE_TOO_LARGE);
        return -1;
    }
    Succeed();
    return static_cast<int32_t>(info.st_size);
}

bool File_Get_Time(FileHandle handle, uint32_t* stamp)
{
    if (Injected(FileOperation::TIME)) return false;
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        Fail_Errno();
        return false;
    }
    uint32_t value = Dos_Stamp_From_Time(static_cast<int64_t>(info.st_mtime));
    // 0 can only mean failure: month and day start at 1, so the earliest stamp, for the start of
    // 1980, is 0x00210000.
    if (value == 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    *stamp = value;
    Succeed();
    return true;
}

bool File_Set_Time(FileHandle handle, uint32_t stamp)
{
    if (Injected(FileOperation::TIME)) return false;
    int64_t seconds = Time_From_Dos_Stamp(stamp);
    if (seconds < 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (::futimens(handle, times) != 0) {
        Fail_Errno();
        return false;
    }
    Succeed();
    return true;
}

bool File_Delete(const char* name)
{
    if (Injected(FileOperation::DELETE)) return false;
    std::string path;
    if (!Host_Path(name, &path)) return false;
    // Is_Directory follows symbolic links, so a link to a directory is refused too, where unlink
    // alone would remove the link.
    if (Is_Directory(path)) {
        Fail(ERROR_ACCESS_DENIED);
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        Fail_Errno();
        return false;
    }
    Succeed();
    return true;
}

bool File_Rename(const char* from, const char* to)
{
    if (Injected(FileOperation::RENAME)) return false;
    std::string old_path, new_path;
    // A target that exists in another case is found by Host_Path, so renaming to OPTIONS.INI where
    // only options.ini exists replaces that file and keeps its lower-case name.
    if (!Host_Path(from, &old_path) || !Host_Path(to, &new_path)) return false;
    if (::rename(old_path.c_str(), new_path.c_str()) != 0) {
        Fail_Errno();
        return false;
    }
    Succeed();
    return true;
}

bool File_Flush(FileHandle handle)
{
    if (Injected(FileOperation::FLUSH)) return false;
    if (::fsync(handle) != 0) {
        Fail_Errno();
        return false;
    }
    Succeed();
    return true;
}

namespace {

bool Matches(const char* pattern, const char* name)
{
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    if (*name == '\0') return false;
    if (*pattern != '?' && Lower(*pattern) != Lower(*name)) return false;
    return Matches(pattern + 1, name + 1);
}

}  // namespace

std::vector<FoundFile> Find_Files(const char* pattern)
{
    std::vector<FoundFile> found;
    if (pattern == nullptr) return found;
    DIR* directory = ::opendir(".");
    if (directory == nullptr) {
        Fail_Errno();
        return found;
    }
    while (struct dirent* entry = ::readdir(directory)) {
        if (!Matches(pattern, entry->d_name)) continue;
        struct stat info;
        // stat follows links, so a link to a plain file is listed; an entry that vanished since
        // readdir is skipped.
        if (::stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back({entry->d_name, Dos_Stamp_From_Time(static_cast<int64_t>(info.st_mtime))});
    }
    ::closedir(directory);
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.Name < b.Name; });
    Succeed();
    return found;
}

// ---- time stamps ---------------------------------------------------------

uint32_t Dos_Stamp_From_Time(int64_t seconds)
{
    time_t value = static_cast<time_t>(seconds);
    struct tm parts;
    if (::gmtime_r(&value, &parts) == nullptr) return 0;
    int year = parts.tm_year + 1900;
    if (year < 1980 || year > 2107) return 0;
    // The date has 7 bits of year, 4 of month and 5 of day; the time has 5 bits of hour, 6 of
    // minute and 5 of half seconds. 2000-02-03 04:05:06 gives 0x2843 and 0x20A3, so the stamp is
    // 0x284320A3. An odd second is rounded down: 04:05:07 gives the same stamp.
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    uint32_t time = static_cast<uint32_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
    return (date << 16) | time;
}

int64_t Time_From_Dos_Stamp(uint32_t stamp)
{
    uint32_t date = stamp >> 16;
    uint32_t time = stamp & 0xFFFF;
    struct tm parts = {};
    parts.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
    parts.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    parts.tm_mday = static_cast<int>(date & 0x1F);
    parts.tm_hour = static_cast<int>(time >> 11);
    parts.tm_min = static_cast<int>((time >> 5) & 0x3F);
    parts.tm_sec = static_cast<int>((time & 0x1F) * 2);
    // The bit fields can hold more than a date allows: a month field of 0 has become -1 and a
    // seconds field of 30 has become 60, and both are refused.
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_hour > 23 || parts.tm_min > 59 ||
        parts.tm_sec > 59) {
        return -1;
    }
    // timegm reads the fields as UTC, matching gmtime_r above; mktime would apply the local time
    // zone.
    return static_cast<int64_t>(::timegm(&parts));
}

// ---- drives --------------------------------------------------------------

void Set_Drive(int drive, DriveKind kind, const char* directory)
{
    std::lock_guard<std::mutex> guard(DriveLock);
    // Reading the environment first keeps a later first use from overwriting what is set here.
    Read_Environment_Once();
    if (drive < 0 || drive >= 26) return;
    Drives[drive].Kind = directory != nullptr ? kind : DriveKind::NONE;
    Drives[drive].Directory = directory != nullptr ? directory : "";
}

void Clear_Drives()
{
    std::lock_guard<std::mutex> guard(DriveLock);
    // Marks the environment as read even if it never was, or the next lookup would fill the table
    // again.
    DrivesRead = true;
    for (Drive& drive : Drives) drive = Drive{};
}

DriveKind Drive_Kind(int drive)
{
    return Drive_Entry(drive).Kind;
}

bool Drive_Volume_Label(int drive, std::string* label)
{
    if (Injected(FileOperation::VOLUME)) return false;
    Drive entry = Drive_Entry(drive);
    if (entry.Kind == DriveKind::NONE) {
        Fail(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (!Is_Directory(entry.Directory)) {
        Fail(entry.Kind == DriveKind::CDROM ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND);
        return false;
    }
    // Trailing slashes have to go first: /media/user/CD1/ would otherwise give an empty label in
    // place of CD1.
    std::string dir = entry.Directory;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t slash = dir.rfind('/');
    *label = slash == std::string::npos ? dir : dir.substr(slash + 1);
    Succeed();
    return true;
}

void File_Inject_Fault(FileOperation operation, int error, int count)
{
    std::lock_guard<std::mutex> guard(FaultLock);
    // A new call replaces what is left of an earlier fault for the same operation.
    Faults[static_cast<int>(operation)].Error = error;
    Faults[static_cast<int>(operation)].Count = count;
}

int64_t Free_Disk_Space(const char* directory)
{
    struct statvfs info;
    if (statvfs(directory != nullptr && *directory != '\0' ? directory : ".", &info) != 0) return -1;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace platform
