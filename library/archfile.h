// The archive-aware file the library and the game open every file by name
// with. A name on disk wins; a name that is not on disk is looked up in the
// open mix archives and served either from the archive's body in memory (a
// cached archive) or as a window of the archive file. Beside it, ten file
// objects addressed by number serve the library's plain-function loaders.
// Asks of its caller (library/hooks.h): every file error asks for the data
// disc (RequireDisc), and the program ends (ReleaseForExit, then exit code
// 255) when it cannot be had; without a game the error is passed over.
#pragma once

#include <cstdint>

#include "library/pathfile.h"
#include "library/memory.h"

class ArchiveFileClass : public SearchPathFileClass {
public:
    ArchiveFileClass();
    explicit ArchiveFileClass(const char* name);
    ~ArchiveFileClass() override;
    bool Exists(bool forced = false) override;
    bool Is_Open() const override;
    bool Open(const char* name, int access = READ) override;
    bool Open(int access = READ) override;
    int Read(void* buffer, int count) override;
    int Seek(int position, int origin = 1) override;
    int Size() override;
    int Write(const void* buffer, int count) override;
    void Close() override;
    uint32_t Get_Time_Stamp() override;
    bool Set_Time_Stamp(uint32_t stamp) override;
    // Asks for the data disc; ends the program (code 255) when it cannot be
    // had, else the failing operation goes on with its own failure result.
    void Report_Error(int code, bool can_retry, const char* name) override;

    // Served from a cached archive's memory.
    bool Is_Image() const { return Image.Is_Valid(); }
    // Where the file's window starts in the physical file.
    int Window_Start() const { return BiasStart; }

private:
    BufferClass Image;  // the bytes inside a cached archive body (not owned)
    int32_t ImagePos;
};

constexpr int GAME_FILE_HANDLES = 10;

// Opens the name in the first file object of the table that is not open;
// its number, or -1 when none is free or the file could not be opened.
int Open_File_Handle(const char* name, int access);
void Close_File_Handle(int handle);
int Read_File_Handle(int handle, void* buffer, int count);
int Write_File_Handle(int handle, const void* buffer, int count);
int File_Handle_Size(int handle);
int Seek_File_Handle(int handle, int offset, int origin);
bool File_Exists(const char* name);
