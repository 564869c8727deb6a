#include "library/pathfile.h"

#include <cstring>
#include <string>

#include "library/hooks.h"
#include "library/memory.h"
#include "platform/files.h"

SearchPathNode* SearchPathList = nullptr;
char SearchPathText[SEARCH_PATH_TEXT_SIZE] = "";
int DiscDrive = 0;
int PreviousDiscDrive = 0;

namespace {

// The ticks the disc label check may wait for a drive that is not ready.
constexpr int DISC_CHECK_TICKS = 120;

void Append_Node(const char* text, size_t length)
{
    char* copy = static_cast<char*>(Alloc_Memory(length + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    SearchPathNode* node = new SearchPathNode{nullptr, copy};
    SearchPathNode** end = &SearchPathList;
    while (*end != nullptr) end = &(*end)->Next;
    *end = node;
}

}  // namespace

SearchPathFileClass::SearchPathFileClass(const char* name) : SearchDisabled(false)
{
    SearchPathFileClass::Set_Name(name);
}

SearchPathFileClass::SearchPathFileClass() : SearchDisabled(false) {}

const char* SearchPathFileClass::Set_Name(const char* name)
{
    // The name may be this object's own text, which the tries replace.
    std::string plain = name != nullptr ? name : "";
    const char* held = BufferedFileClass::Set_Name(name);
    if (name == nullptr || SearchDisabled || SearchPathList == nullptr || BufferedFileClass::Exists(false)) {
        return held;
    }
    for (SearchPathNode* node = SearchPathList; node != nullptr; node = node->Next) {
        std::string candidate = std::string(node->Path) + plain;
        BufferedFileClass::Set_Name(candidate.c_str());
        if (BufferedFileClass::Exists(false)) return Name;
    }
    return BufferedFileClass::Set_Name(plain.c_str());
}

bool SearchPathFileClass::Open(const char* name, int access)
{
    Close();
    if (name == nullptr) {
        Report_Error(FILE_ERROR_NO_NAME, false, nullptr);
        return false;
    }
    if (SearchDisabled || access == WRITE || access == APPEND) {
        BufferedFileClass::Set_Name(name);
    } else {
        Set_Name(name);
    }
    return BufferedFileClass::Open(access);
}

int SearchPathFileClass::Set_Search_Path(const char* path)
{
    if (path == nullptr) return 0;
    if (path != SearchPathText) {
        // The text is kept whole or not at all: a path cut short would be a
        // directory nobody named. One that does not fit is still searched,
        // but not parsed again when the disc drive changes.
        size_t used = std::strlen(SearchPathText);
        size_t length = std::strlen(path);
        if (used + 1 + length < sizeof(SearchPathText)) {
            SearchPathText[used] = ';';
            std::memcpy(SearchPathText + used + 1, path, length + 1);
        }
    }
    // Copied first: parsing appends nothing to the text, but the caller's
    // path may be the collected text itself.
    std::string text = path;
    bool taken = false;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(at, end - at);
        at = end + 1;
        if (piece.empty()) continue;
        if (piece.back() != ':' && piece.back() != '\\') piece += '\\';
        if (piece.size() >= 2 && piece[0] == '?' && piece[1] == ':') {
            if (DiscDrive == 0) continue;
            taken = true;
            if (Library_Hooks().CheckDiscLabel(DiscDrive, DISC_CHECK_TICKS) < 0) continue;
            piece[0] = static_cast<char>('A' + DiscDrive);
        } else {
            taken = true;
        }
        Append_Node(piece.data(), piece.size());
    }
    return taken ? 0 : 1;
}

void SearchPathFileClass::Add_Search_Directory(const char* directory)
{
    if (directory == nullptr) return;
    Append_Node(directory, std::strlen(directory));
}

void SearchPathFileClass::Clear_Search_Path()
{
    while (SearchPathList != nullptr) {
        SearchPathNode* node = SearchPathList;
        SearchPathList = node->Next;
        Free_Memory(node->Path);
        delete node;
    }
}

void SearchPathFileClass::Refresh_Search_Path()
{
    Clear_Search_Path();
    Set_Search_Path(SearchPathText);
}

void SearchPathFileClass::Set_Disc_Drive(int drive)
{
    PreviousDiscDrive = DiscDrive;
    DiscDrive = drive;
}

CDDriveListClass::CDDriveListClass() : Drives{}, Count(0), Current(0)
{
    for (int drive = 0; drive < 26; ++drive) {
        if (platform::Drive_Kind(drive) == platform::DriveKind::CDROM) Drives[Count++] = drive;
    }
}
