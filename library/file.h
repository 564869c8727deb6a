// The one interface through which the program reaches every file: on disk,
// in memory, or inside an archive. Every failure goes to Report_Error, which
// the library leaves empty and the game overrides to ask for its data disc.
// Asks of its caller: nothing; each file class answers Report_Error as its
// program wishes.
#pragma once

#include <cstdint>

// Access values of an open. WRITE and READ_WRITE empty the file. The keep
// bit is this library's own addition: READ_WRITE | FILE_ACCESS_KEEP opens
// with the contents kept, at the start; APPEND writes with the contents
// kept, at the end, which is how a closed file is opened for a single write.
enum FileAccessType : int {
    READ = 1,
    WRITE = 2,
    READ_WRITE = 3,
    APPEND = 6  // WRITE with the keep bit
};
constexpr int FILE_ACCESS_KEEP = 4;

// Seek origins are the C library's: SEEK_SET 0, SEEK_CUR 1, SEEK_END 2.

// The library's own error codes for Report_Error; every other code is a
// Windows system error number (platform/files.h).
constexpr int FILE_ERROR_NO_NAME = 1;         // open, delete: the file has no name
constexpr int FILE_ERROR_NOT_OPEN = 4;        // raw seek on a closed file
constexpr int FILE_ERROR_NO_MEMORY = 5;       // no memory for a name copy or a cache
constexpr int FILE_ERROR_WRONG_ACCESS = 6;    // read from a write cache, write to a read cache or image
constexpr int FILE_ERROR_CACHE_TOO_SMALL = 9; // a caller-given cache below 1024 bytes
constexpr int FILE_ERROR_SHORT_READ = 21;     // fewer bytes than expected filling a whole block

class FileClass {
public:
    // The slot order is part of the interface: every file class keeps it.
    virtual ~FileClass() {}
    virtual const char* Get_Name() const = 0;
    // Replaces the name; returns the name now held (null for none).
    virtual const char* Set_Name(const char* name) = 0;
    // Creates the file empty; true on success.
    virtual bool Create() = 0;
    virtual bool Delete() = 0;
    // True when the file is open or can be opened for reading. Forced, the
    // check goes through Open, so that a failure reaches Report_Error.
    virtual bool Exists(bool forced = false) = 0;
    virtual bool Is_Open() const = 0;
    virtual bool Open(const char* name, int access = READ) = 0;
    virtual bool Open(int access = READ) = 0;
    // Bytes read.
    virtual int Read(void* buffer, int count) = 0;
    // The new position.
    virtual int Seek(int position, int origin = 1) = 0;
    virtual int Size() = 0;
    // Bytes written.
    virtual int Write(const void* buffer, int count) = 0;
    virtual void Close() = 0;
    // Last-write time: MS-DOS date in the high 16 bits, time in the low 16
    // (UTC); 0 when unknown.
    virtual uint32_t Get_Time_Stamp() = 0;
    virtual bool Set_Time_Stamp(uint32_t stamp) = 0;
    // The error hook: a FILE_ERROR_ code or a Windows system error number.
    // Can retry is true only for a failed read that will be tried again.
    virtual void Report_Error(int code, bool can_retry, const char* name) = 0;
};
