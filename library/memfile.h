// The file interface over a block of memory, so that whatever reads or
// writes a FileClass (straws, pipes, the INI classes) can work on text held
// in memory, such as the built-in key text.
// Asks of its caller: nothing; the block is the caller's and must outlive the
// file.
#pragma once

#include "library/file.h"

class MemoryFileClass : public FileClass {
public:
    // The block holds length bytes of data. A null block with a length above
    // 0 is allocated here (and freed with the file).
    MemoryFileClass(void* buffer, int length);
    ~MemoryFileClass() override;

    const char* Get_Name() const override { return "UNKNOWN"; }
    const char* Set_Name(const char*) override { return "UNKNOWN"; }
    bool Create() override;
    bool Delete() override;
    bool Exists(bool = false) override { return true; }
    bool Is_Open() const override { return IsOpen; }
    bool Open(const char*, int access = READ) override { return Open(access); }
    // False without a block or when already open; writing (2) empties it.
    bool Open(int access = READ) override;
    int Read(void* buffer, int count) override;
    // Clamped to the data, or to the block when open for writing.
    int Seek(int position, int origin = 1) override;
    int Size() override { return DataLength; }
    int Write(const void* buffer, int count) override;
    void Close() override { IsOpen = false; }
    uint32_t Get_Time_Stamp() override { return 0; }
    bool Set_Time_Stamp(uint32_t) override { return true; }
    void Report_Error(int, bool, const char*) override {}

    MemoryFileClass(const MemoryFileClass&) = delete;
    MemoryFileClass& operator=(const MemoryFileClass&) = delete;

private:
    char* Buffer;
    int Capacity;    // the size of the block
    int DataLength;  // how much of it holds data: the file's size
    int Position;
    int Access;
    bool IsOpen;
    bool IsAllocated;
};
