// A disk file that can put a memory cache in front of the disk. A file that
// fits in the cache is held whole; a larger one is seen through a window
// that slides with the position. The disk is touched only to fill the window
// and to write back the bytes that were changed.
// Asks of its caller: nothing beyond a disk file's; a cache in the caller's
// memory must outlive the file's use of it.
#pragma once

#include "library/diskfile.h"

class BufferedFileClass : public DiskFileClass {
public:
    explicit BufferedFileClass(const char* name);
    BufferedFileClass();
    // Writes back what the cache still holds, then frees it.
    ~BufferedFileClass() override;

    const char* Set_Name(const char* name) override;
    // True while a cache is set up; else whether the file can be opened.
    bool Exists(bool forced = false) override;
    bool Is_Open() const override;
    bool Open(const char* name, int access = READ) override;
    bool Open(int access = READ) override;
    int Read(void* buffer, int count) override;
    int Seek(int position, int origin = 1) override;
    int Size() override;
    int Write(const void* buffer, int count) override;
    void Close() override;

    // Sets up a cache of size bytes (0: the whole file) in the caller's
    // memory, or in memory of its own when buffer is null (at least 1024
    // bytes). The cache stays through any number of opens and closes. A
    // second call while a cache exists is true only for (0, null).
    bool Cache(int size = 0, void* buffer = nullptr);
    // Writes back what the cache holds that the disk does not, then frees
    // the cache.
    void Free_Cache();
    // Writes the changed bytes of the window to the disk; true when there
    // were any.
    bool Commit();

    static constexpr int MIN_CACHE_SIZE = 1024;

private:
    bool Whole_File() const { return FileSize <= BufferSize; }
    void Load_Window();
    // After the window filled up: writes it back and moves it to FilePos,
    // loading it at once when more will be wanted there.
    void Slide_Window(bool more);

    bool CacheOwned;    // the cache memory is ours to free
    bool CacheOpen;     // open through the cache
    bool DiskOpen;      // the disk file is open under the cache
    bool WindowLoaded;  // the window holds the file's bytes
    bool WindowDirty;   // the window holds changes not yet on the disk
    bool CacheActive;   // a cache is set up
    int CacheAccess;    // the access of the last open through the cache
    char* Buffer;
    int BufferSize;
    int WindowPos;      // position inside the window
    int WindowStart;    // file position of the window's first byte
    int DirtyBegin;     // changed range of the window, [begin, end); -1 for none
    int DirtyEnd;
    int FileSize;       // the size as the cache sees it (grows with writes)
    int FilePos;        // WindowStart + WindowPos
    int CacheBase;      // where the cached view begins in the file: always 0 here
};
