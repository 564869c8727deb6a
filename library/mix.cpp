/*
 * Opens archives that hold many files, checks their headers against the file's real length and
 * finds a member by the checksum of its name. The constructor has Read_Header parse and verify the
 * index; an archive that passes joins a global linked list, while one that fails keeps no index
 * and stays out of it. Locate walks that list and asks each archive's Find, so list order decides
 * between archives holding the same name. Cache loads a body into Data, which switches the answers
 * of Locate from file offsets to memory addresses.
 */
#include "library/mix.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/archfile.h"
#include "library/crc.h"
#include "library/filestraw.h"
#include "library/hooks.h"
#include "library/pkstraw.h"
#include "library/rndstraw.h"
#include "library/shastraw.h"

MixArchiveClass* MixArchiveClass::ListHead = nullptr;
MixArchiveClass* MixArchiveClass::ListTail = nullptr;

namespace {

// Builds the value byte by byte, so the host's own byte order does not matter. The top byte is
// shifted as an unsigned number, because moving 0x80 or more up into the sign bit of an int could
// overflow: FF FF FF FF gives -1.
int32_t Le32(const uint8_t* bytes)
{
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// The file name without drive and directory.
const char* Base_Name(const char* path)
{
    // Moves on past each separator met, so the last one decides: C:/DATA/MAIN.MIX gives MAIN.MIX.
    // A path without a separator comes back whole, and one ending in a separator gives an empty
    // string. The result points into the argument and lives no longer than it.
    const char* base = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') {
            base = c + 1;
        }
    }
    return base;
}

int32_t Name_Id(const char* name)
{
    std::string upper(name);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    RotatingChecksumClass checksum;
    return static_cast<int32_t>(checksum.Compute(upper.data(), static_cast<int>(upper.size())));
}

// Names compared in ASCII upper case; a missing name matches nothing.
bool Same_Name_Ignoring_Case(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // A shorter b ends the loop at its terminator, which differs from a's character, so neither
    // text is read past its end. The last comparison is true only when both have ended.
    while (*a != '\0' && upper(*a) == upper(*b)) {
        ++a;
        ++b;
    }
    return upper(*a) == upper(*b);
}

void Report_Damage(const char* filename, const char* what)
{
    std::fprintf(stderr, "Archive %s is damaged (%s); it is passed over.\n", filename, what);
}

}  // namespace

MixArchiveClass::MixArchiveClass(const char* filename, const PublicKeyClass* key)
{
    if (!Library_Hooks().RequireDisc()) {
        Library_Fatal_Exit();
    }
    ArchiveFileClass file(filename);
    const char* found_name = file.Get_Name() ? file.Get_Name() : "";
    Filename = static_cast<char*>(std::malloc(std::strlen(found_name) + 1));
    std::strcpy(Filename, found_name);
    if (!file.Exists()) {
        return;
    }
    if (!file.Open(READ) || !file.Is_Open()) {
        return;
    }
    if (file.Is_Image()) {
        // Its bytes exist only inside a cached archive's memory: there is no
        // file to open a window of for its members.
        std::fprintf(stderr, "Archive %s lies inside a cached archive and cannot be opened.\n", Filename);
        return;
    }
    if (Read_Header(file, key)) {
        Append_To_List();
    } else {
        // A failure may come after the index was allocated and Count set; both are cleared so that
        // the object describes an empty archive.
        std::free(Index);
        Index = nullptr;
        Count = 0;
    }
}

bool MixArchiveClass::Read_Header(ArchiveFileClass& file, const PublicKeyClass* key)
{
    FileStrawClass file_straw(file);
    uint8_t start[6];
    if (file_straw.Get(start, 4) != 4) {
        Report_Damage(Filename, "shorter than a header");
        return false;
    }
    StrawClass* straw = &file_straw;
    RandomStrawClass unused_random;  // deciphering draws no stream key
    PublicKeyStrawClass envelope(CRYPT_DECRYPT, unused_random);
    uint8_t* count_and_size = start;
    uint8_t flagged[6];
    // The first two bytes choose the form. Nonzero, they are already the count, and two more bytes
    // complete the six of count and size in start. Zero, the next two are flags and the six bytes
    // are read afresh, through the deciphering straw if the flags ask for it.
    if (start[0] != 0 || start[1] != 0) {
        if (file_straw.Get(start + 4, 2) != 2) {
            Report_Damage(Filename, "shorter than a header");
            return false;
        }
    } else {
        int flags = start[2] | (start[3] << 8);
        HasDigest = (flags & HAS_DIGEST) != 0;
        IsEnciphered = (flags & IS_ENCIPHERED) != 0;
        if (IsEnciphered) {
            if (key == nullptr) {
                Report_Damage(Filename, "an enciphered header and no key");
                return false;
            }
            envelope.Set_Key(key);
            envelope.Draw_From(&file_straw);
            straw = &envelope;
        }
        if (straw->Get(flagged, 6) != 6) {
            Report_Damage(Filename, "shorter than a header");
            return false;
        }
        count_and_size = flagged;
    }
    Count = static_cast<int16_t>(count_and_size[0] | (count_and_size[1] << 8));
    DataSize = static_cast<uint32_t>(Le32(count_and_size + 2));
    if (Count < 0) {
        Report_Damage(Filename, "a negative entry count");
        return false;
    }
    // What the index and the body need must be there before anything is
    // allocated or read: a count or size from a damaged header is not
    // trusted.
    int64_t file_end = static_cast<int64_t>(file.Window_Start()) + file.Size();
    int64_t position = static_cast<int64_t>(file.Window_Start()) + file.Seek(0, SEEK_CUR);
    if (position + static_cast<int64_t>(Count) * SUBBLOCK_BYTES > file_end) {
        Report_Damage(Filename, "an index past the end of the file");
        return false;
    }
    // An empty archive still asks for one entry, since malloc of zero bytes may return null and
    // would look like a shortage of memory.
    Index = static_cast<SubBlock*>(std::malloc(sizeof(SubBlock) * std::max(Count, 1)));
    if (Index == nullptr) {
        return false;
    }
    for (int i = 0; i < Count; ++i) {
        uint8_t entry[SUBBLOCK_BYTES];
        if (straw->Get(entry, SUBBLOCK_BYTES) != SUBBLOCK_BYTES) {
            Report_Damage(Filename, "a short index");
            return false;
        }
        Index[i] = {Le32(entry), Le32(entry + 4), Le32(entry + 8)};
    }
    // The body begins where reading the last index entry left the file, so nothing else may move
    // the file position before this line.
    DataStart = file.Seek(0, SEEK_CUR) + file.Window_Start();
    int64_t body_end = static_cast<int64_t>(DataStart) + DataSize + (HasDigest ? 20 : 0);
    if (body_end > file_end) {
        Report_Damage(Filename, "a body past the end of the file");
        return false;
    }
    for (int i = 0; i < Count; ++i) {
        const SubBlock& entry = Index[i];
        if (entry.Offset < 0 || entry.Size < 0 ||
            static_cast<int64_t>(entry.Offset) + entry.Size > static_cast<int64_t>(DataSize)) {
            Report_Damage(Filename, "a file outside the body");
            return false;
        }
        // Equal checksums are refused along with falling ones. The binary search in Find depends
        // on this strict, signed order.
        if (i > 0 && Index[i - 1].CRC >= entry.CRC) {
            Report_Damage(Filename, "an index out of order");
            return false;
        }
    }
    return true;
}

void MixArchiveClass::Append_To_List()
{
    PrevArchive = ListTail;
    NextArchive = nullptr;
    if (ListTail != nullptr) {
        ListTail->NextArchive = this;
    } else {
        ListHead = this;
    }
    ListTail = this;
    IsListed = true;
}

MixArchiveClass::~MixArchiveClass()
{
    // An unlisted archive has null links; unlinking it would set ListHead and ListTail to null and
    // drop the listed archives from the list.
    if (IsListed) {
        (PrevArchive ? PrevArchive->NextArchive : ListHead) = NextArchive;
        (NextArchive ? NextArchive->PrevArchive : ListTail) = PrevArchive;
    }
    std::free(Filename);
    std::free(Data);
    std::free(Index);
}

const MixArchiveClass::SubBlock* MixArchiveClass::Find(int32_t id) const
{
    const SubBlock* begin = Index;
    const SubBlock* end = Index + Count;
    const SubBlock* found =
        std::lower_bound(begin, end, id, [](const SubBlock& entry, int32_t value) { return entry.CRC < value; });
    return (found != end && found->CRC == id) ? found : nullptr;
}

bool MixArchiveClass::Locate(const char* name, void** cached, MixArchiveClass** archive, int32_t* offset,
                             int32_t* size)
{
    if (name == nullptr) {
        return false;
    }
    // The name is upper-cased in a copy: the caller's text may be constant.
    int32_t id = Name_Id(name);
    // The search stops at the first archive with the id; when none has it, the outputs are left as
    // the caller set them.
    for (MixArchiveClass* mix = ListHead; mix != nullptr; mix = mix->NextArchive) {
        const SubBlock* entry = mix->Find(id);
        if (entry == nullptr) {
            continue;
        }
        if (archive) *archive = mix;
        if (size) *size = entry->Size;
        if (offset) *offset = entry->Offset + (mix->Data ? 0 : mix->DataStart);
        if (cached) *cached = mix->Data ? static_cast<char*>(mix->Data) + entry->Offset : nullptr;
        return true;
    }
    return false;
}

bool MixArchiveClass::Cache()
{
    if (Data != nullptr) {
        return true;
    }
    void* block = std::malloc(DataSize ? DataSize : 1);
    if (block == nullptr) {
        return false;
    }
    ArchiveFileClass file(Filename);
    if (!file.Open(READ) || !file.Is_Open() || file.Is_Image()) {
        std::free(block);
        return false;
    }
    file.Set_Bias(0);
    file.Set_Bias(DataStart);
    FileStrawClass file_straw(file);
    SHA1StrawClass sha;
    StrawClass* straw = &file_straw;
    if (HasDigest) {
        sha.Draw_From(&file_straw);
        straw = &sha;
    }
    if (straw->Get(block, static_cast<int>(DataSize)) != static_cast<int>(DataSize)) {
        std::free(block);
        file.Report_Error(FILE_ERROR_SHORT_READ, false, nullptr);
        return false;
    }
    if (HasDigest) {
        uint8_t stored[20];
        uint8_t computed[20];
        // The digest is finished before its stored copy is read, and that copy comes straight from
        // file_straw, so its 20 bytes do not enter the sum.
        sha.Result(computed);
        if (file_straw.Get(stored, 20) != 20 || std::memcmp(stored, computed, 20) != 0) {
            std::free(block);
            return false;
        }
    }
    // Set last, after the digest has matched, so a failed attempt leaves the archive uncached and
    // still answering with file offsets.
    Data = block;
    return true;
}

MixArchiveClass* MixArchiveClass::Find_By_Name(const char* name)
{
    for (MixArchiveClass* mix = ListHead; mix != nullptr; mix = mix->NextArchive) {
        // A null name matches no archive. Only the archive's own path is stripped: a name given
        // with a directory finds nothing.
        if (Same_Name_Ignoring_Case(Base_Name(mix->Filename), name)) {
            return mix;
        }
    }
    return nullptr;
}

bool MixArchiveClass::Cache_By_Name(const char* name)
{
    MixArchiveClass* mix = Find_By_Name(name);
    return mix != nullptr && mix->Cache();
}

void* MixArchiveClass::Retrieve(const char* name)
{
    void* cached = nullptr;
    return Locate(name, &cached) ? cached : nullptr;
}
