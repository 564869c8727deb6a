// Mix archives: one file holding many, found by the checksum of their names.
// An archive's header and sorted index are read once when it is opened, and
// the archive joins one global list; a name is looked up in the archives in
// opening order, the first that holds it winning. A cached archive has its
// whole body in memory (checked against its SHA-1 digest when it carries
// one) and serves its files from there.
//
// File format (little-endian). Plain form: entry count (i16, not 0), body
// size (u32), the index, the body. Flagged form: 0 (u16), flags (u16: bit 0
// a SHA-1 digest of the body follows the body, bit 1 the count, size and
// index are enciphered under the public key), count, size, index, body,
// digest. An index entry is the signed rotating checksum of the upper-case
// name, the offset in the body and the size; entries are sorted by checksum
// as signed numbers.
// Asks of its caller (library/hooks.h): the data disc before an archive
// opens (RequireDisc; given up, the program ends through ReleaseForExit).
#pragma once

#include <cstdint>

class PublicKeyClass;

class MixArchiveClass {
public:
    struct SubBlock {
        int32_t CRC;
        int32_t Offset;
        int32_t Size;
    };
    static constexpr int SUBBLOCK_BYTES = 12;
    enum { HAS_DIGEST = 0x0001, IS_ENCIPHERED = 0x0002 };

    // Opens and lists the archive. A missing file leaves the object empty
    // and unlisted, and so does a damaged one (with a message on stderr):
    // its counts, offsets and sizes are checked against the file first. The
    // key is used only for an enciphered header.
    MixArchiveClass(const char* filename, const PublicKeyClass* key);
    ~MixArchiveClass();
    MixArchiveClass(const MixArchiveClass&) = delete;
    MixArchiveClass& operator=(const MixArchiveClass&) = delete;

    // Whether some listed archive holds the name (compared in upper case;
    // the caller's text is not changed). Each output is optional: the file's
    // address inside a cached body (null when not cached), the archive, the
    // offset (absolute in the archive's physical file when not cached, in the
    // body when cached) and the size.
    static bool Locate(const char* name, void** cached = nullptr, MixArchiveClass** archive = nullptr,
                       int32_t* offset = nullptr, int32_t* size = nullptr);
    // Loads the body into memory; true on success or when already cached.
    bool Cache();
    // Caches the listed archive whose file name, without drive and
    // directory, equals the name ignoring case.
    static bool Cache_By_Name(const char* name);
    // The address of the file inside a cached archive; null when no archive
    // holds it or the first that does is not cached.
    static void* Retrieve(const char* name);
    // The listed archive of that file name (without drive and directory,
    // ignoring case); null when none.
    static MixArchiveClass* Find_By_Name(const char* name);

    const char* Get_Filename() const { return Filename; }
    bool Is_Listed() const { return IsListed; }
    bool Is_Cached() const { return Data != nullptr; }
    bool Has_Digest() const { return HasDigest; }
    bool Is_Enciphered() const { return IsEnciphered; }
    int Get_Count() const { return Count; }
    uint32_t Get_Data_Size() const { return DataSize; }
    int32_t Get_Data_Start() const { return DataStart; }
    const SubBlock* Get_Index() const { return Index; }

    static MixArchiveClass* First() { return ListHead; }
    MixArchiveClass* Next() const { return NextArchive; }

private:
    const SubBlock* Find(int32_t id) const;
    bool Read_Header(class ArchiveFileClass& file, const PublicKeyClass* key);
    void Append_To_List();

    MixArchiveClass* NextArchive = nullptr;
    MixArchiveClass* PrevArchive = nullptr;
    char* Filename = nullptr;
    bool HasDigest = false;
    bool IsEnciphered = false;
    bool IsListed = false;
    int Count = 0;
    uint32_t DataSize = 0;
    int32_t DataStart = 0;
    SubBlock* Index = nullptr;
    void* Data = nullptr;

    static MixArchiveClass* ListHead;
    static MixArchiveClass* ListTail;
};
