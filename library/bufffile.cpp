/*
 * Moves bytes between callers and a disk file through a memory window. Until Cache sets
 * CacheActive, and again after Free_Cache, calls go straight to DiskFileClass. With a cache, Read
 * and Write copy at WindowPos, call Load_Window when the window's bytes are missing and
 * Slide_Window when it is used up. Write only widens a dirty range; Commit sends that range to a
 * disk place worked out from WindowStart, in the file called Name, so it must run before either
 * changes.
 */
#include "library/bufffile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/memory.h"

BufferedFileClass::BufferedFileClass(const char* name) : BufferedFileClass()
{
    // The delegated constructor has already cleared CacheActive, so this only hands the name to
    // the disk file.
    BufferedFileClass::Set_Name(name);
}

BufferedFileClass::BufferedFileClass() :
    CacheOwned(false),
    CacheOpen(false),
    DiskOpen(false),
    WindowLoaded(false),
    WindowDirty(false),
    CacheActive(false),
    CacheAccess(0),
    Buffer(nullptr),
    BufferSize(0),
    WindowPos(0),
    WindowStart(0),
    DirtyBegin(-1),
    DirtyEnd(-1),
    FileSize(0),
    FilePos(0),
    CacheBase(0)
{
}

BufferedFileClass::~BufferedFileClass()
{
    Free_Cache();
}

bool BufferedFileClass::Cache(int size, void* buffer)
{
    if (CacheActive) return size == 0 && buffer == nullptr;
    // CacheActive is still false, so Exists and Size ask the disk here, not the cache.
    FileSize = Exists(false) ? Size() : 0;
    if (FileSize < 0) FileSize = 0;
    // Size 0 takes the file's own length with no minimum: a 300-byte file gets 300 bytes, and an
    // empty or absent one fails below. A size of 100 without a buffer is raised to 1024, while
    // with a caller's buffer it is an error.
    int bufferSize = size == 0 ? FileSize : size;
    if (buffer != nullptr) {
        if (size == 0) return false;
        if (size < MIN_CACHE_SIZE) {
            Report_Error(FILE_ERROR_CACHE_TOO_SMALL, false, nullptr);
            return false;
        }
    } else if (size != 0 && bufferSize < MIN_CACHE_SIZE) {
        bufferSize = MIN_CACHE_SIZE;
    }
    if (bufferSize <= 0) return false;
    if (buffer != nullptr) {
        Buffer = static_cast<char*>(buffer);
        CacheOwned = false;
    } else {
        Buffer = static_cast<char*>(Alloc_Memory(static_cast<size_t>(bufferSize)));
        if (Buffer == nullptr) {
            Report_Error(FILE_ERROR_NO_MEMORY, false, nullptr);
            return false;
        }
        CacheOwned = true;
    }
    BufferSize = bufferSize;
    WindowPos = WindowStart = FilePos = CacheBase = 0;
    DirtyBegin = DirtyEnd = -1;
    WindowDirty = false;
    WindowLoaded = false;
    // A file already open goes on open through the cache, which views it
    // from its start.
    bool wasOpen = Handle_Open();
    DiskOpen = wasOpen;
    CacheOpen = wasOpen;
    CacheAccess = wasOpen ? Access : 0;
    if (FileSize > 0) {
        int want = std::min(FileSize, BufferSize);
        bool opened = false;
        if (!wasOpen) opened = DiskFileClass::Open(READ);
        int got = 0;
        if (Handle_Open()) {
            DiskFileClass::Seek(0, SEEK_SET);
            got = DiskFileClass::Read(Buffer, want);
            // The handle goes back to 0 to agree with FilePos.
            DiskFileClass::Seek(0, SEEK_SET);
        }
        if (opened) DiskFileClass::Close();
        if (got < want) {
            Report_Error(FILE_ERROR_SHORT_READ, false, nullptr);
            std::memset(Buffer + got, 0, static_cast<size_t>(want - got));
        }
        WindowLoaded = true;
    }
    // Set last, so a failure above leaves no cache and the file goes on working from the disk.
    CacheActive = true;
    return true;
}

void BufferedFileClass::Free_Cache()
{
    // Changes still in the cache reach the disk before it goes.
    if (CacheActive) Commit();
    // Memory handed in by the caller is only forgotten, not freed.
    if (CacheOwned) Free_Memory(Buffer);
    Buffer = nullptr;
    BufferSize = 0;
    CacheOwned = false;
    CacheOpen = false;
    WindowLoaded = false;
    WindowDirty = false;
    CacheActive = false;
    DiskOpen = false;
    DirtyBegin = DirtyEnd = -1;
}

bool BufferedFileClass::Commit()
{
    // An empty range has nothing to write, so the flag is dropped too and the answer is false.
    if (!CacheActive || !WindowDirty || DirtyBegin < 0 || DirtyEnd <= DirtyBegin) {
        WindowDirty = false;
        return false;
    }
    // The disk is open under an open cache; a cache set up on an open file
    // and closed behind its back is written through a handle of its own.
    bool opened = false;
    if (!Handle_Open()) {
        if (!DiskFileClass::Open(READ_WRITE | FILE_ACCESS_KEEP)) return false;
        opened = true;
    }
    // With WindowStart 2048 and the range [10, 30), this writes 20 bytes at file position 2058.
    DiskFileClass::Seek(CacheBase + WindowStart + DirtyBegin, SEEK_SET);
    DiskFileClass::Write(Buffer + DirtyBegin, DirtyEnd - DirtyBegin);
    DiskFileClass::Seek(CacheBase + FilePos, SEEK_SET);
    if (opened) DiskFileClass::Close();
    WindowDirty = false;
    DirtyBegin = DirtyEnd = -1;
    return true;
}

// Fills the window so that it covers FilePos. It forgets the dirty range, so changed bytes must
// have been through Commit before this is called.
void BufferedFileClass::Load_Window()
{
    int want;
    // At the very end of a full whole-file window the next bytes lie beyond
    // it: the window slides from there.
    if (Whole_File() && FilePos < BufferSize) {
        WindowStart = 0;
        want = FileSize;
    } else {
        WindowStart = FilePos;
        want = std::min(BufferSize, FileSize - FilePos);
    }
    bool opened = false;
    if (!Handle_Open()) opened = DiskFileClass::Open(READ);
    int got = 0;
    if (Handle_Open() && want > 0) {
        DiskFileClass::Seek(CacheBase + WindowStart, SEEK_SET);
        got = DiskFileClass::Read(Buffer, want);
    }
    if (opened) {
        DiskFileClass::Close();
    } else if (Handle_Open()) {
        // Reading moved a handle that stays open, so it is put back to the file's logical
        // position.
        DiskFileClass::Seek(CacheBase + FilePos, SEEK_SET);
    }
    // Bytes the disk did not give (a file shorter than the cache believes)
    // read as zeros rather than as what the memory held before.
    if (got < want) std::memset(Buffer + std::max(got, 0), 0, static_cast<size_t>(want - std::max(got, 0)));
    WindowPos = FilePos - WindowStart;
    DirtyBegin = DirtyEnd = -1;
    WindowDirty = false;
    WindowLoaded = true;
}

void BufferedFileClass::Slide_Window(bool more)
{
    // Must come before WindowStart moves, because Commit adds WindowStart to find the disk place.
    Commit();
    WindowStart = FilePos;
    WindowPos = 0;
    WindowLoaded = false;
    // Without a load here the window stays marked as not loaded, and the next Read or Write fills
    // it if it needs to.
    if (more) Load_Window();
}

const char* BufferedFileClass::Set_Name(const char* name)
{
    if (CacheActive && Name != nullptr) {
        if (name != nullptr && std::strcmp(name, Name) == 0) return Name;
        // The old name is still set at this point, so the changes reach the file they were made
        // in. Giving the same name again keeps the window as it is.
        Commit();
        WindowLoaded = false;
    }
    return DiskFileClass::Set_Name(name);
}

bool BufferedFileClass::Exists(bool forced)
{
    (void)forced;
    if (CacheActive) return true;
    return DiskFileClass::Exists(false);
}

bool BufferedFileClass::Is_Open() const
{
    // The first test is needed because a whole-file READ open holds no disk handle at all.
    return (CacheOpen && CacheActive) || Handle_Open();
}

bool BufferedFileClass::Open(const char* name, int access)
{
    Set_Name(name);
    return BufferedFileClass::Open(access);
}

bool BufferedFileClass::Open(int access)
{
    if (!CacheActive) return DiskFileClass::Open(access);
    // Ends an earlier open first, which also writes back its changes.
    Close();
    // Keeps the access the caller asked for. Read and Write test this, not the wider access the
    // disk may be opened with below.
    CacheAccess = access;
    bool ok = true;
    if (access == READ && Whole_File()) {
        // The window can supply the whole file; if it is not loaded, Load_Window opens the disk
        // just for that read.
        DiskOpen = false;
    } else if (access == WRITE) {
        ok = DiskFileClass::Open(WRITE);
        DiskFileClass::Close();
        // Old bytes may remain in the window, but Read stops at FileSize and Seek clamps to it, so
        // they are out of reach until overwritten.
        FileSize = 0;
        ok = ok && DiskFileClass::Open(READ_WRITE);
        DiskOpen = ok;
    } else {
        // Under the cache the disk is opened keeping its contents, so that it
        // stays in step with the bytes the cache holds.
        int diskAccess = access;
        if (access & WRITE) diskAccess = READ_WRITE | FILE_ACCESS_KEEP;
        ok = DiskFileClass::Open(diskAccess);
        DiskOpen = ok;
    }
    if (!ok) return false;
    // The window stays valid across closing and opening only while it is
    // the file's start: one that has slid on holds other bytes.
    if (WindowStart != 0) WindowLoaded = false;
    WindowPos = WindowStart = FilePos = 0;
    DirtyBegin = DirtyEnd = -1;
    WindowDirty = false;
    CacheOpen = true;
    // A file opened to add to it starts at its end.
    if (access == APPEND) {
        FilePos = FileSize;
        if (Whole_File()) {
            // A 300-byte file in a 1024-byte window goes on at 300. If the file fills the window
            // exactly, WindowPos equals BufferSize and the first Write slides on.
            WindowPos = FilePos;
        } else {
            WindowStart = FilePos;
            WindowLoaded = false;
        }
    }
    return true;
}

// On a file that is not open, the call opens it, reads from the start and closes it again, so
// repeated calls return the same first bytes.
int BufferedFileClass::Read(void* buffer, int count)
{
    if (!CacheActive) return DiskFileClass::Read(buffer, count);
    bool opened = false;
    if (!Is_Open()) {
        if (!Open(READ)) return 0;
        opened = true;
    }
    int total = 0;
    if ((CacheAccess & READ) == 0) {
        Report_Error(FILE_ERROR_WRONG_ACCESS, false, nullptr);
    } else if (buffer != nullptr) {
        char* out = static_cast<char*>(buffer);
        while (count > 0 && FilePos < FileSize) {
            if (WindowPos >= BufferSize) {
                Slide_Window(true);
                continue;
            }
            if (!WindowLoaded) Load_Window();
            // Reading 3000 bytes from position 1000 of a 5000-byte file through a 1024-byte window
            // copies 24, 1024, 1024 and then 928 bytes.
            int n = std::min({count, BufferSize - WindowPos, FileSize - FilePos});
            if (n <= 0) break;
            std::memcpy(out + total, Buffer + WindowPos, static_cast<size_t>(n));
            WindowPos += n;
            FilePos += n;
            total += n;
            count -= n;
            // The next window is loaded now only if this call still wants bytes from it.
            if (WindowPos >= BufferSize) Slide_Window(count > 0 && FilePos < FileSize);
        }
    }
    if (opened) Close();
    return total;
}

int BufferedFileClass::Write(const void* buffer, int count)
{
    if (!CacheActive) return DiskFileClass::Write(buffer, count);
    bool opened = false;
    if (!Is_Open()) {
        // Adds to the file rather than emptying it.
        if (!Open(APPEND)) return 0;
        opened = true;
    }
    int total = 0;
    if ((CacheAccess & WRITE) == 0) {
        Report_Error(FILE_ERROR_WRONG_ACCESS, false, nullptr);
    } else if (buffer != nullptr) {
        const char* in = static_cast<const char*>(buffer);
        while (count > 0) {
            if (WindowPos >= BufferSize) {
                // Past the file's end there is nothing to load, so the window moves on empty.
                Slide_Window(FileSize > FilePos);
                continue;
            }
            int n = std::min(count, BufferSize - WindowPos);
            // A part-window write keeps the bytes around it.
            if (!WindowLoaded && n < BufferSize) {
                Load_Window();
                // Load_Window sets WindowPos anew, so the room left has to be worked out again.
                continue;
            }
            std::memcpy(Buffer + WindowPos, in + total, static_cast<size_t>(n));
            WindowLoaded = true;
            WindowDirty = true;
            // One range covers all changes: writes to [100, 150) and [400, 450) give [100, 450).
            // The untouched bytes between are written back too, which is why a part-window write
            // needs a loaded window.
            DirtyBegin = DirtyBegin < 0 ? WindowPos : std::min(DirtyBegin, WindowPos);
            DirtyEnd = std::max(DirtyEnd, WindowPos + n);
            WindowPos += n;
            FilePos += n;
            total += n;
            count -= n;
            FileSize = std::max(FileSize, FilePos);
            if (WindowPos >= BufferSize) Slide_Window(count > 0 && FileSize > FilePos);
        }
    }
    if (opened) Close();
    return total;
}

int BufferedFileClass::Seek(int position, int origin)
{
    if (!CacheActive || !CacheOpen) return DiskFileClass::Seek(position, origin);
    // Wider than int, so that adding the offset cannot overflow before the clamp.
    int64_t target;
    switch (origin) {
    case SEEK_SET: target = position; break;
    case SEEK_END: target = int64_t(FileSize) + position; break;
    default: target = int64_t(FilePos) + position; break;
    }
    // No position lies outside the file: in 500 bytes, SEEK_END with 10 gives 500 and SEEK_SET
    // with -5 gives 0. Writes therefore never leave a gap.
    FilePos = static_cast<int>(std::clamp<int64_t>(target, 0, FileSize));
    if (Whole_File()) {
        // A whole-file window always starts at 0.
        if (WindowStart != 0) {
            Commit();
            WindowStart = 0;
            WindowLoaded = false;
        }
        WindowPos = FilePos;
    } else if (WindowLoaded && FilePos >= WindowStart && FilePos < WindowStart + BufferSize) {
        // Still inside the window, so neither the disk nor the dirty range is touched.
        WindowPos = FilePos - WindowStart;
    } else {
        Commit();
        if (Handle_Open()) DiskFileClass::Seek(CacheBase + FilePos, SEEK_SET);
        WindowStart = FilePos;
        WindowPos = 0;
        // Loading waits for the next Read or Write, so several seeks in a row read nothing.
        WindowLoaded = false;
    }
    return FilePos;
}

int BufferedFileClass::Size()
{
    // While open through the cache, this counts bytes written but not yet on the disk.
    if (CacheActive && CacheOpen) return FileSize;
    return DiskFileClass::Size();
}

void BufferedFileClass::Close()
{
    if (!CacheActive) {
        DiskFileClass::Close();
        return;
    }
    // Runs while the disk handle is still open, so that Commit need not open one of its own. The
    // window stays loaded for the next open.
    Commit();
    if (DiskOpen) DiskFileClass::Close();
    DiskOpen = false;
    CacheOpen = false;
}
