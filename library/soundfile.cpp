/*
 * Thin wrappers that pass the sound system's file requests to the game's numbered file handles,
 * turning away null names, null buffers and non-positive counts before they get there.
 */
#include "library/soundfile.h"

#include "library/archfile.h"

bool Sound_File_Exists(const char* name)
{
    return name != nullptr && File_Exists(name);
}

int Sound_Open_File(const char* name)
{
    if (name == nullptr) return -1;
    return Open_File_Handle(name, READ);
}

int Sound_Read_File(int handle, void* buffer, int count)
{
    if (buffer == nullptr || count <= 0) return 0;
    return Read_File_Handle(handle, buffer, count);
}

int Sound_File_Size(int handle)
{
    return File_Handle_Size(handle);
}

void Sound_Close_File(int handle)
{
    Close_File_Handle(handle);
}
