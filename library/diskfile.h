// A named file on disk. It can also be a window onto part of another file
// (the bias): a file stored inside an archive is then opened, read, sized
// and sought exactly like a file of its own.
// Asks of its caller: nothing of the game; a name kept without a copy must
// outlive the file.
#pragma once

#include "library/file.h"
#include "platform/files.h"

class DiskFileClass : public FileClass {
public:
    // Keeps the caller's pointer without copying it: the text must outlive
    // the object (or be replaced with Set_Name).
    explicit DiskFileClass(const char* name);
    DiskFileClass();
    ~DiskFileClass() override;

    const char* Get_Name() const override;
    const char* Set_Name(const char* name) override;
    bool Create() override;
    bool Delete() override;
    bool Exists(bool forced = false) override;
    bool Is_Open() const override;
    bool Open(const char* name, int access = READ) override;
    // False when the file could not be opened (the failure is reported).
    bool Open(int access = READ) override;
    int Read(void* buffer, int count) override;
    int Seek(int position, int origin = 1) override;
    int Size() override;
    int Write(const void* buffer, int count) override;
    void Close() override;
    uint32_t Get_Time_Stamp() override;
    bool Set_Time_Stamp(uint32_t stamp) override;
    void Report_Error(int code, bool can_retry, const char* name) override;

    // Sets a window of length bytes from start (relative to the window in
    // force); a start of 0 clears the window; a length of -1 keeps the
    // current size.
    void Set_Bias(int start, int length = -1);
    // Seeks in the physical file, ignoring the window; -1 after a failure.
    int Raw_Seek(int position, int origin = 1);

    // How many times a failing read is tried before it is given up.
    static constexpr int READ_TRIES = 5;

    DiskFileClass(const DiskFileClass&) = delete;
    DiskFileClass& operator=(const DiskFileClass&) = delete;

protected:
    int Access;             // the access value of the last open
    int BiasStart;          // where the window begins in the physical file
    int BiasLength;         // its length; -1 for the whole file
    platform::FileHandle Handle;
    const char* Name;
    bool NameOwned;         // Name was copied here and is freed here

    // The disk handle itself, whatever a derived class puts in front of it.
    bool Handle_Open() const { return Handle != platform::NO_FILE_HANDLE; }

private:
    void Free_Name();
};
