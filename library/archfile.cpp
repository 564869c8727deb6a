#include "library/archfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "library/hooks.h"
#include "library/libassert.h"
#include "library/mix.h"

namespace {

// The file objects behind the handles. A default-constructed file depends on
// nothing else, so the table may be built before the program's main code.
ArchiveFileClass Game_File_Table[GAME_FILE_HANDLES];

ArchiveFileClass* Handle_File(int handle)
{
    if (handle < 0 || handle >= GAME_FILE_HANDLES || !Game_File_Table[handle].Is_Open()) {
        return nullptr;
    }
    return &Game_File_Table[handle];
}

}  // namespace

ArchiveFileClass::ArchiveFileClass() : ImagePos(0) {}

ArchiveFileClass::ArchiveFileClass(const char* name) : SearchPathFileClass(name), ImagePos(0) {}

ArchiveFileClass::~ArchiveFileClass()
{
    Image.Reset();
}

bool ArchiveFileClass::Is_Open() const
{
    return Image.Is_Valid() || SearchPathFileClass::Is_Open();
}

bool ArchiveFileClass::Exists(bool forced)
{
    (void)forced;
    if (Is_Open()) {
        return true;
    }
    if (MixArchiveClass::Locate(Get_Name())) {
        return true;
    }
    return SearchPathFileClass::Exists(false);
}

bool ArchiveFileClass::Open(const char* name, int access)
{
    Set_Name(name);
    return Open(access);
}

bool ArchiveFileClass::Open(int access)
{
    Close();
    // Each open finds the file afresh: the window of a member served
    // before belongs to that archive, not to a plain file of the same name
    // that exists now (a playback from an archive, then one from disk).
    Set_Bias(0);
    if ((access & WRITE) != 0 || SearchPathFileClass::Exists(false)) {
        return SearchPathFileClass::Open(access);
    }
    void* cached = nullptr;
    MixArchiveClass* mixfile = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    if (!MixArchiveClass::Locate(Get_Name(), &cached, &mixfile, &offset, &size)) {
        // Neither on disk nor in an archive: the open fails and reports.
        return SearchPathFileClass::Open(access);
    }
    LIB_ASSERT(mixfile != NULL);
    if (cached != nullptr) {
        Image = BufferClass(cached, size);
        ImagePos = 0;
        return true;
    }
    // A window of the archive file: open the archive (which may itself lie
    // on the search path or in an archive opened before), give the object
    // its own name back without closing, and narrow it to the member.
    std::string own_name = Get_Name();
    if (!Open(mixfile->Get_Filename(), READ) || !SearchPathFileClass::Is_Open()) {
        Set_Name(own_name.c_str());
        return false;
    }
    DiskFileClass::Set_Name(own_name.c_str());
    Set_Bias(0);
    Set_Bias(offset, size);
    Seek(0, SEEK_SET);
    return true;
}

int ArchiveFileClass::Read(void* buffer, int count)
{
    bool opened_here = false;
    if (!Is_Open()) {
        opened_here = Open(READ);
    }
    int result;
    if (Image.Is_Valid()) {
        int available = Image.Get_Size() - ImagePos;
        result = std::max(0, std::min(count, available));
        if (result > 0) {
            std::memcpy(buffer, Image.Get_Buffer() + ImagePos, result);
            ImagePos += result;
        }
    } else {
        result = SearchPathFileClass::Read(buffer, count);
    }
    if (opened_here) {
        Close();
    }
    return result;
}

int ArchiveFileClass::Seek(int position, int origin)
{
    if (!Image.Is_Valid()) {
        return SearchPathFileClass::Seek(position, origin);
    }
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_END ? Image.Get_Size() : ImagePos;
    ImagePos = static_cast<int32_t>(std::clamp<int64_t>(base + position, 0, Image.Get_Size()));
    return ImagePos;
}

int ArchiveFileClass::Size()
{
    if (Image.Is_Valid()) {
        return Image.Get_Size();
    }
    if (SearchPathFileClass::Is_Open() || SearchPathFileClass::Exists(false)) {
        return SearchPathFileClass::Size();
    }
    int32_t size = 0;
    if (MixArchiveClass::Locate(Get_Name(), nullptr, nullptr, nullptr, &size)) {
        return size;
    }
    return 0;
}

int ArchiveFileClass::Write(const void* buffer, int count)
{
    if (Image.Is_Valid()) {
        Report_Error(FILE_ERROR_WRONG_ACCESS, false, Get_Name());
        return 0;
    }
    return SearchPathFileClass::Write(buffer, count);
}

void ArchiveFileClass::Close()
{
    Image.Reset();
    ImagePos = 0;
    SearchPathFileClass::Close();
}

uint32_t ArchiveFileClass::Get_Time_Stamp()
{
    if (Image.Is_Valid() || !SearchPathFileClass::Is_Open()) {
        return 0;
    }
    return SearchPathFileClass::Get_Time_Stamp();
}

bool ArchiveFileClass::Set_Time_Stamp(uint32_t stamp)
{
    if (Image.Is_Valid() || !SearchPathFileClass::Is_Open()) {
        return false;
    }
    return SearchPathFileClass::Set_Time_Stamp(stamp);
}

void ArchiveFileClass::Report_Error(int code, bool can_retry, const char* name)
{
    (void)code;
    (void)can_retry;
    (void)name;
    if (Library_Hooks().RequireDisc()) {
        return;
    }
    Library_Fatal_Exit();
}

int Open_File_Handle(const char* name, int access)
{
    for (int handle = 0; handle < GAME_FILE_HANDLES; ++handle) {
        ArchiveFileClass& file = Game_File_Table[handle];
        if (file.Is_Open()) {
            continue;
        }
        // A failed open hands out no handle, whatever the open answered.
        if (!file.Open(name, access) || !file.Is_Open()) {
            return -1;
        }
        return handle;
    }
    return -1;
}

void Close_File_Handle(int handle)
{
    if (ArchiveFileClass* file = Handle_File(handle)) {
        file->Close();
    }
}

int Read_File_Handle(int handle, void* buffer, int count)
{
    ArchiveFileClass* file = Handle_File(handle);
    return file ? file->Read(buffer, count) : 0;
}

int Write_File_Handle(int handle, const void* buffer, int count)
{
    ArchiveFileClass* file = Handle_File(handle);
    return file ? file->Write(buffer, count) : 0;
}

int File_Handle_Size(int handle)
{
    ArchiveFileClass* file = Handle_File(handle);
    return file ? file->Size() : 0;
}

int Seek_File_Handle(int handle, int offset, int origin)
{
    ArchiveFileClass* file = Handle_File(handle);
    return file ? file->Seek(offset, origin) : 0;
}

bool File_Exists(const char* name)
{
    ArchiveFileClass file(name);
    return file.Exists();
}
