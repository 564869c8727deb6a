/*
 * Whole data files are read, looked up or written in one call, with false for failure. Reads and
 * lookups share Named_Data_File, which takes a fresh object from the current Maker on each call,
 * so a newly installed maker counts from the next call on.
 */
#include "library/readfile.h"

#include <climits>

#include "library/diskfile.h"
#include "library/archfile.h"

namespace {

// The archive-aware file class: disk first (the plain name, then the search
// path), then the open archives.
std::unique_ptr<FileClass> Disk_Data_File()
{
    return std::make_unique<ArchiveFileClass>();
}

DataFileMaker Maker = Disk_Data_File;

// Gives null both when the maker yields nothing and when the name is refused, so callers have one
// test to make.
std::unique_ptr<FileClass> Named_Data_File(const char* name)
{
    std::unique_ptr<FileClass> file = Maker();
    if (file != nullptr && file->Set_Name(name) == nullptr) file.reset();
    return file;
}

}  // namespace

DataFileMaker Set_Data_File_Maker(DataFileMaker maker)
{
    DataFileMaker previous = Maker;
    Maker = maker != nullptr ? maker : Disk_Data_File;
    return previous;
}

bool Read_Data_File(const char* name, std::vector<uint8_t>& data, size_t max_size)
{
    data.clear();
    if (name == nullptr || *name == '\0') return false;
    std::unique_ptr<FileClass> file = Named_Data_File(name);
    if (file == nullptr || !file->Exists()) return false;
    // Open reports true after a reported failure too: the file is tested.
    if (!file->Open(READ) || !file->Is_Open()) return false;
    int size = file->Size();
    // The sign is tested before the cast, which would turn -1 into a huge size. An empty file
    // passes and leaves data empty.
    bool ok = size >= 0 && static_cast<size_t>(size) <= max_size;
    if (ok && size > 0) {
        data.resize(static_cast<size_t>(size));
        ok = file->Read(data.data(), size) == size;
    }
    file->Close();
    // After a short read the caller gets no partial bytes.
    if (!ok) data.clear();
    return ok;
}

bool Data_File_Exists(const char* name)
{
    if (name == nullptr || *name == '\0') return false;
    std::unique_ptr<FileClass> file = Named_Data_File(name);
    return file != nullptr && file->Exists();
}

bool Write_Data_File(const char* name, const void* data, size_t size)
{
    // Write takes an int length, hence the INT_MAX limit. Null data is accepted with a size of 0,
    // where Write is not called.
    if (name == nullptr || *name == '\0' || (data == nullptr && size != 0) || size > INT_MAX) return false;
    DiskFileClass file;
    if (file.Set_Name(name) == nullptr) return false;
    if (!file.Open(WRITE) || !file.Is_Open()) return false;
    bool ok = size == 0 || file.Write(data, static_cast<int>(size)) == static_cast<int>(size);
    file.Close();
    return ok;
}
