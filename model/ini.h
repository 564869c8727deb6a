// INI text held in memory: an ordered list of sections, each an ordered list
// of name=value entries, read from a straw or a file and written to a pipe or
// a file. Sections and entries are found by the rotating checksum of their
// names (case counts), the first match winning, so two names with one
// checksum are one name and a second section or entry of a name is never
// found by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/fixed.h"
#include "library/pk.h"

class FileClass;
class PipeClass;
class StrawClass;

class INIClass {
public:
    struct Entry {
        uint32_t ID;
        std::string Name;
        std::string Value;  // never empty while the entry exists
    };
    struct Section {
        uint32_t ID;
        std::string Name;
        std::vector<Entry> Entries;
        const Entry* Find(const char* name) const;
    };

    // Longest line kept when reading; the rest of a longer line is dropped.
    static constexpr int MAX_LINE_LENGTH = 127;

    INIClass() = default;
    virtual ~INIClass() = default;
    INIClass(const INIClass&) = delete;
    INIClass& operator=(const INIClass&) = delete;

    // Parses the file (opened and closed by a file straw); true on success.
    bool Load(FileClass& file);
    // Reads the text into the lists, after what is already there. False when
    // no section header was found, and false after running out of memory,
    // which also clears the whole object.
    bool Parse(StrawClass& straw);
    // Writes the text into the file (created or emptied).
    int Save(FileClass& file) const;
    // Writes the text and finishes the pipe; returns the bytes it accepted.
    int Write(PipeClass& pipe) const;

    // With both null every section goes; with an entry that entry; with only
    // a section the section with its entries. A name given twice in the text
    // (two sections, or two entries of a section) goes every time. Always
    // true.
    bool Clear(const char* section = nullptr, const char* entry = nullptr);

    const Section* Find_Section(const char* section) const;
    const Entry* Find_Entry(const char* section, const char* entry) const;
    bool Is_Present(const char* section, const char* entry = nullptr) const;
    int Section_Count() const { return static_cast<int>(Sections.size()); }
    int Entry_Count(const char* section) const;
    // The name of the index-th entry of the section; null when out of range.
    const char* Get_Entry(const char* section, int index) const;

    // Copies the value (or the default when absent) into the buffer, cut to
    // size - 1 characters and trimmed; returns its length.
    int Get_String(const char* section, const char* entry, const char* defvalue, char* buffer, int size) const;
    // Replaces the entry (a replaced entry moves to the end of its section);
    // a null or empty text only removes it. False for a null name.
    bool Put_String(const char* section, const char* entry, const char* text);
    // "$1F", "1Fh" or decimal text.
    int Get_Int(const char* section, const char* entry, int defvalue = 0) const;
    // Form 0 "%d", 1 "%Xh", 2 "$%X".
    bool Put_Int(const char* section, const char* entry, int value, int form = 0);
    int Get_Hex(const char* section, const char* entry, int defvalue = 0) const;
    bool Put_Hex(const char* section, const char* entry, int value);
    bool Get_Bool(const char* section, const char* entry, bool defvalue = false) const;
    bool Put_Bool(const char* section, const char* entry, bool value);
    FixedClass Get_Fixed(const char* section, const char* entry, FixedClass defvalue) const;
    bool Put_Fixed(const char* section, const char* entry, FixedClass value);
    // A text as numbered entries "1", "2", ... of at most 74 characters,
    // broken at white space where there is some.
    bool Put_Text_Block(const char* section, const char* text);
    // The section's entries joined by one blank; returns the length.
    int Get_Text_Block(const char* section, char* buffer, int size) const;
    // Data as numbered entries of 70 Base64 characters.
    bool Put_Base64_Block(const char* section, const void* data, int length);
    // The section's entries decoded as one Base64 text; returns the bytes
    // decoded (at most size).
    int Get_Base64_Block(const char* section, void* buffer, int size) const;

    // The key's modulus as the "PublicKey" block and its exponent as the
    // "PrivateKey" block, each a DER integer.
    bool Put_Key_Pair(const PublicKeyClass& key);
    // The key of the "PublicKey" modulus with, unless fast (which takes the
    // exponent 65537), the "PrivateKey" exponent.
    PublicKeyClass Get_Key(bool fast) const;

    // Cuts the text at its first ";" and trims it; a text without ";" is
    // left alone.
    static void Strip_Comment(char* text);

protected:
    static uint32_t Name_ID(const char* name);
    Section* Find_Section_Mutable(const char* section);

    std::vector<std::unique_ptr<Section>> Sections;
};
