#include "library/soundfile.h"

#include <memory>

#include "library/diskfile.h"

namespace {

constexpr int SOUND_FILE_COUNT = 10;

// A fresh file object for every open: a disk file keeps what it learnt of
// its last file (its measured length), which must not carry over.
std::unique_ptr<DiskFileClass> Files[SOUND_FILE_COUNT];

DiskFileClass& Table(int handle)
{
    return *Files[handle];
}

bool Valid(int handle)
{
    return handle >= 0 && handle < SOUND_FILE_COUNT && Files[handle] != nullptr && Files[handle]->Is_Open();
}

}  // namespace

bool Sound_File_Exists(const char* name)
{
    if (name == nullptr) return false;
    DiskFileClass file;
    file.Set_Name(name);
    return file.Exists();
}

int Sound_Open_File(const char* name)
{
    if (name == nullptr) return -1;
    for (int handle = 0; handle < SOUND_FILE_COUNT; ++handle) {
        if (Valid(handle)) continue;
        // Only the first free handle is tried.
        Files[handle] = std::make_unique<DiskFileClass>();
        Files[handle]->Open(name, READ);
        if (Files[handle]->Is_Open()) return handle;
        Files[handle].reset();
        return -1;
    }
    return -1;
}

int Sound_Read_File(int handle, void* buffer, int count)
{
    if (!Valid(handle) || buffer == nullptr || count <= 0) return 0;
    return Table(handle).Read(buffer, count);
}

int Sound_File_Size(int handle)
{
    return Valid(handle) ? Table(handle).Size() : 0;
}

void Sound_Close_File(int handle)
{
    if (handle < 0 || handle >= SOUND_FILE_COUNT) return;
    Files[handle].reset();
}
