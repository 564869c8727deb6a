/*
 * Reads and writes a disc file through a platform handle, either whole or through a window that
 * starts at BiasStart and runs for BiasLength bytes. Positions given to Seek and returned by it
 * count from the window's start, while Raw_Seek works on the physical file. A BiasLength of -1
 * means that no length is known and nothing is clamped. Read, Write and Size open a closed file
 * for the one call and close it again; the time stamp calls need it open already. Failures reach
 * the caller as return values, most of them after a call to Report_Error.
 */
#include "library/diskfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/memory.h"

using platform::FileOpenMode;
using platform::NO_FILE_HANDLE;

// Keeps the caller's pointer without copying it, so that text must outlive the object or last
// until Set_Name replaces it.
DiskFileClass::DiskFileClass(const char* name) :
    Access(0), BiasStart(0), BiasLength(-1), Handle(NO_FILE_HANDLE), Name(name), NameOwned(false)
{
}

DiskFileClass::DiskFileClass() :
    Access(READ), BiasStart(0), BiasLength(-1), Handle(NO_FILE_HANDLE), Name(nullptr), NameOwned(false)
{
}

DiskFileClass::~DiskFileClass()
{
    // Closes before freeing the name, because a failed close still reports with it.
    DiskFileClass::Close();
    Free_Name();
}

void DiskFileClass::Free_Name()
{
    if (NameOwned) Free_Memory(const_cast<char*>(Name));
    Name = nullptr;
    NameOwned = false;
}

const char* DiskFileClass::Get_Name() const
{
    return Name;
}

// Makes the object's own copy and returns it. When memory runs out the object is left with no name
// at all, not with the old one.
const char* DiskFileClass::Set_Name(const char* name)
{
    if (name == nullptr) {
        Free_Name();
        return nullptr;
    }
    // Copy before freeing: the new name may be the old one's own text.
    size_t length = std::strlen(name);
    char* copy = static_cast<char*>(Alloc_Memory(length + 1));
    if (copy == nullptr) {
        Free_Name();
        Report_Error(FILE_ERROR_NO_MEMORY, false, name);
        return nullptr;
    }
    std::memcpy(copy, name, length + 1);
    Free_Name();
    Name = copy;
    NameOwned = true;
    // A window, and a length measured for the old name, belong to the file
    // they were found on: a closed object given a new name starts afresh on
    // its new file. (The archive-aware class renames an open file and then
    // sets its window, which is not touched here.)
    if (!Is_Open()) {
        BiasStart = 0;
        BiasLength = -1;
    }
    return Name;
}

bool DiskFileClass::Is_Open() const
{
    return Handle != NO_FILE_HANDLE;
}

bool DiskFileClass::Open(const char* name, int access)
{
    // The result needs no check: if the copy failed, Name is null and Open refuses it.
    Set_Name(name);
    return Open(access);
}

bool DiskFileClass::Open(int access)
{
    DiskFileClass::Close();
    if (Name == nullptr) {
        Report_Error(FILE_ERROR_NO_NAME, false, nullptr);
        return false;
    }
    Access = access;
    FileOpenMode mode;
    bool known = true;
    switch (access) {
    case READ: mode = FileOpenMode::READ; break;
    case WRITE: mode = FileOpenMode::WRITE; break;
    case READ_WRITE: mode = FileOpenMode::READ_WRITE; break;
    case APPEND: mode = FileOpenMode::WRITE_KEEP; break;
    case READ_WRITE | FILE_ACCESS_KEEP: mode = FileOpenMode::READ_WRITE_KEEP; break;
    // READ merely gives mode a value; an unknown access is refused below before any file is
    // opened, though the previous one is closed by then.
    default: mode = FileOpenMode::READ; known = false; break;
    }
    if (!known) {
        Report_Error(platform::ERROR_INVALID_PARAMETER, false, Name);
        return false;
    }
    Handle = platform::File_Open(Name, mode);
    if (Handle == NO_FILE_HANDLE) {
        Report_Error(platform::File_Last_Error(), false, Name);
        return false;
    }
    // Appending starts at the end of the window, and other modes at its start: with a window at
    // 100 of length 50, physical 150 or 100.
    if (access == APPEND) {
        DiskFileClass::Seek(0, SEEK_END);
    } else if (BiasLength != -1) {
        DiskFileClass::Seek(0, SEEK_SET);
    }
    return true;
}

bool DiskFileClass::Exists(bool forced)
{
    if (Name == nullptr) return false;
    if (Is_Open()) return true;
    if (forced) {
        bool opened = Open(READ);
        Close();
        return opened;
    }
    // The probe uses a handle of its own, so Access and Handle stay untouched and a missing file
    // is not reported, whereas the forced check goes through Open and reports it.
    platform::FileHandle probe = platform::File_Open(Name, FileOpenMode::READ);
    if (probe == NO_FILE_HANDLE) return false;
    if (!platform::File_Close(probe)) Report_Error(platform::File_Last_Error(), false, Name);
    return true;
}

int DiskFileClass::Read(void* buffer, int count)
{
    if (buffer == nullptr || count <= 0) return 0;
    bool opened = false;
    if (!Handle_Open()) {
        if (!Open(READ)) return 0;
        opened = true;
    }
    if (BiasLength != -1) {
        int position = DiskFileClass::Seek(0, SEEK_CUR);
        // Cuts the request to what is left: at position 40 in a window of 50, a request for 20
        // becomes 10. At the end it becomes 0 and the loop does not run.
        count = std::min(count, BiasLength - position);
    }
    int total = 0;
    int failures = 0;
    while (count > total) {
        int got = platform::File_Read(Handle, static_cast<char*>(buffer) + total, count - total);
        if (got < 0) {
            // A disc being changed fails a few reads and then comes back; one
            // that keeps failing is given up rather than tried for ever.
            ++failures;
            bool again = failures < READ_TRIES;
            Report_Error(platform::File_Last_Error(), again, Name);
            if (!again) break;
            continue;
        }
        if (got == 0) break;
        total += got;
    }
    // A file opened just for this call is closed again, so repeated reads on a closed object each
    // begin at the window's start.
    if (opened) Close();
    return total;
}

int DiskFileClass::Write(const void* buffer, int count)
{
    if (buffer == nullptr || count <= 0) return 0;
    bool opened = false;
    if (!Handle_Open()) {
        // The contents are kept: one write to a closed file adds to it.
        if (!Open(APPEND)) return 0;
        opened = true;
    }
    int put = platform::File_Write(Handle, buffer, count);
    if (put < 0) {
        Report_Error(platform::File_Last_Error(), false, Name);
        put = 0;
    } else if (put < count) {
        Report_Error(platform::File_Last_Error(), false, Name);
    }
    if (BiasLength != -1) {
        int physical = Raw_Seek(0, SEEK_CUR);
        // Writes are not held to the window but stretch it: with start 100 and length 50, a write
        // ending at physical 170 makes the length 70.
        if (physical > BiasStart + BiasLength) BiasLength = physical - BiasStart;
    }
    if (opened) Close();
    return put;
}

int DiskFileClass::Raw_Seek(int position, int origin)
{
    if (!Handle_Open()) {
        Report_Error(FILE_ERROR_NOT_OPEN, false, Name);
        return -1;
    }
    int32_t now = platform::File_Seek(Handle, position, origin);
    if (now < 0) {
        Report_Error(platform::File_Last_Error(), false, Name);
        return -1;
    }
    return now;
}

// Clamps the result to the window and moves the file to match. With start 100 and length 50,
// seeking 30 on from physical 140 reaches 170, so it goes back to 150 and returns 50. Once a
// length is set on an open file, a failed raw seek also ends at the window's start and returns 0
// instead of -1.
int DiskFileClass::Seek(int position, int origin)
{
    if (BiasLength == -1 || !Handle_Open()) return Raw_Seek(position, origin);
    int result;
    switch (origin) {
    case SEEK_SET: result = Raw_Seek(std::min(position, BiasLength) + BiasStart, SEEK_SET); break;
    case SEEK_END: result = Raw_Seek(BiasStart + BiasLength + position, SEEK_SET); break;
    default: result = Raw_Seek(position, origin); break;
    }
    result -= BiasStart;
    if (result < 0) {
        Raw_Seek(BiasStart, SEEK_SET);
        result = 0;
    } else if (result > BiasLength) {
        Raw_Seek(BiasStart + BiasLength, SEEK_SET);
        result = BiasLength;
    }
    return result;
}

int DiskFileClass::Size()
{
    if (BiasLength != -1) return BiasLength;
    int size;
    if (Handle_Open()) {
        size = platform::File_Size(Handle);
        if (size < 0) {
            Report_Error(platform::File_Last_Error(), false, Name);
            return -1;
        }
    } else {
        // A file that cannot be opened has measured nothing, so it keeps no
        // length: were it kept as 0, the file would read as empty once it
        // was made.
        if (!Open(READ)) return 0;
        // Calls itself now that the file is open, which takes the measuring branch; the length
        // found outlives the Close.
        size = Size();
        Close();
        return size;
    }
    // Once measured, the file goes by this length until a write grows it.
    BiasLength = size - BiasStart;
    return BiasLength;
}

void DiskFileClass::Set_Bias(int start, int length)
{
    if (start == 0) {
        BiasStart = 0;
        BiasLength = -1;
        return;
    }
    // Measured before BiasStart moves, because Size subtracts BiasStart from the physical size.
    int outer = DiskFileClass::Size();
    // Windows nest: a start of 100 followed by one of 20 gives 120. A start of 0 drops them all.
    BiasStart += start;
    BiasLength = length == -1 ? outer : std::min(outer, length);
    // Size gives -1 on failure, which as a length would mean no window, so it becomes an empty
    // one.
    if (BiasLength < 0) BiasLength = 0;
    if (Handle_Open()) DiskFileClass::Seek(0, SEEK_SET);
}

bool DiskFileClass::Create()
{
    Close();
    if (!Open(WRITE)) return false;
    if (BiasLength != -1) DiskFileClass::Seek(0, SEEK_SET);
    Close();
    return true;
}

bool DiskFileClass::Delete()
{
    // Closing comes first because Exists answers true for an open object without looking at the
    // disc.
    Close();
    if (Name == nullptr) {
        Report_Error(FILE_ERROR_NO_NAME, false, nullptr);
        return false;
    }
    if (!Exists(false)) return false;
    if (!platform::File_Delete(Name)) {
        Report_Error(platform::File_Last_Error(), false, Name);
        return false;
    }
    return true;
}

void DiskFileClass::Close()
{
    if (!Handle_Open()) return;
    platform::FileHandle handle = Handle;
    // Cleared before the platform call, so the object counts as closed even if that call fails.
    // Name and window stay for the next Open.
    Handle = NO_FILE_HANDLE;
    if (!platform::File_Close(handle)) Report_Error(platform::File_Last_Error(), false, Name);
}

// Returns 0 both for a closed file and for a failed query, with no report.
uint32_t DiskFileClass::Get_Time_Stamp()
{
    if (!Handle_Open()) return 0;
    uint32_t stamp;
    if (!platform::File_Get_Time(Handle, &stamp)) return 0;
    return stamp;
}

bool DiskFileClass::Set_Time_Stamp(uint32_t stamp)
{
    if (!Handle_Open()) return false;
    return platform::File_Set_Time(Handle, stamp);
}

// Does nothing and returns, so callers carry on to their own failure result. The flag is true just
// when Read is about to try again.
void DiskFileClass::Report_Error(int, bool, const char*)
{
}
