/*
 * Keeps an INI text in memory as a list of sections, each with its entries in order, and reads and
 * writes typed values in it. Parse fills the list line by line and Write puts it out again. The
 * typed gets and puts go through Get_String and Put_String, which settle trimming, cutting and
 * replacement for them. Names are matched by the CRC stored beside them, not by their text. Text
 * and Base64 blocks are kept as entries numbered from 1 and read back in stored order.
 */
#include "model/ini.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "library/b64pipe.h"
#include "library/b64straw.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/filepipe.h"
#include "library/filestraw.h"
#include "shell/lookups.h"

namespace {

// A fixed set of six characters: unlike std::isspace it does not depend on the locale and takes a
// negative char without trouble.
bool Is_White(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text between first and last with white space cut from both ends.
std::string Trimmed(const char* first, const char* last)
{
    while (first < last && Is_White(*first)) {
        ++first;
    }
    // For text that is all white space, first has already reached last, so this loop does nothing
    // and the result is empty.
    while (last > first && Is_White(last[-1])) {
        --last;
    }
    return std::string(first, last);
}

// Reads the straw line by line: a line ends at a line feed, carriage
// returns are dropped and at most MAX_LINE_LENGTH characters of a line are
// kept. A last line without a line feed is still a line: a file saved by an
// editor that leaves the final line feed off keeps its last entry.
class LineReader {
public:
    explicit LineReader(StrawClass& straw) : Straw(straw) {}

    // A line may span several chunks: the loop takes what the current chunk has of it, refills and
    // goes on until a line feed or the end of the straw.
    bool Next(std::string& line)
    {
        line.clear();
        bool started = false;
        for (;;) {
            if (Position == Filled) {
                Filled = Straw.Get(Chunk, sizeof(Chunk));
                Position = 0;
                if (Filled <= 0) {
                    // A negative result must not stay in Filled: with both at 0, a further call
                    // asks the straw again instead of reading the chunk.
                    Filled = 0;
                    // True only if something came after the last line feed, so "a=1" at the very
                    // end is given as a line, while a text ending in a line feed yields no extra
                    // empty one.
                    return started;
                }
            }
            started = true;
            const char* start = Chunk + Position;
            const char* end = static_cast<const char*>(std::memchr(start, '\n', Filled - Position));
            const char* stop = end ? end : Chunk + Filled;
            for (const char* c = start; c < stop; ++c) {
                // Characters beyond the limit are still consumed, so the tail of an overlong line
                // is dropped and does not turn up as the next line.
                if (*c != '\r' && line.size() < INIClass::MAX_LINE_LENGTH) {
                    line.push_back(*c);
                }
            }
            Position = static_cast<int>(stop - Chunk);
            if (end != nullptr) {
                ++Position;
                return true;
            }
        }
    }

private:
    StrawClass& Straw;
    char Chunk[4096];
    // The bytes from Position up to Filled are read but not yet handed out; when the two are equal
    // the chunk is used up.
    int Position = 0;
    int Filled = 0;
};

// Formats into a small buffer for the numeric puts.
template <class... Args>
std::string Format(const char* format, Args... args)
{
    char text[64];
    // snprintf cuts at 63 characters; the longest number formatted here, such as -2147483648,
    // needs 11.
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

}  // namespace

const INIClass::Entry* INIClass::Section::Find(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    uint32_t id = Name_ID(name);
    for (const Entry& entry : Entries) {
        // Parse keeps repeated names, so an ID can occur twice in a section; the first one is the
        // one found.
        if (entry.ID == id) {
            return &entry;
        }
    }
    return nullptr;
}

uint32_t INIClass::Name_ID(const char* name)
{
    // The name must not be null, as strlen reads it; the callers check before they come here.
    return Compute_CRC(name, static_cast<int>(std::strlen(name)));
}

bool INIClass::Load(FileClass& file)
{
    FileStrawClass straw(file);
    return Parse(straw);
}

// Adds to the sections already held. The result says whether a section header was seen, even if
// its section was then dropped as empty; entries before the first header are skipped. A header
// that occurs twice makes two sections, of which Find_Section gives the first.
bool INIClass::Parse(StrawClass& straw)
{
    try {
        LineReader reader(straw);
        std::string line;
        Section* current = nullptr;
        bool found_header = false;
        auto close_section = [&]() {
            // A section that ended up without an entry is not kept.
            if (current != nullptr && current->Entries.empty()) {
                // The section being filled is the last in the list, so removing the last one
                // removes it.
                Sections.pop_back();
            }
            current = nullptr;
        };
        while (reader.Next(line)) {
            std::string text = Trimmed(line.data(), line.data() + line.size());
            if (text.empty()) {
                continue;
            }
            if (text[0] == '[') {
                size_t close = text.find(']');
                // Without a closing bracket the line goes on as an ordinary one: "[a=1" inside a
                // section becomes an entry named "[a". After a closing bracket the rest of the
                // line is ignored.
                if (close != std::string::npos) {
                    close_section();
                    found_header = true;
                    auto section = std::make_unique<Section>();
                    section->Name = Trimmed(text.data() + 1, text.data() + close);
                    section->ID = Name_ID(section->Name.c_str());
                    Sections.push_back(std::move(section));
                    current = Sections.back().get();
                    continue;
                }
            }
            if (current == nullptr) {
                continue;
            }
            // Comments are cut only after the header test, so "[a;b]" names the section "a;b",
            // while "x=1 ; two" keeps just "1". A line that starts with the semicolon ends up
            // empty and is skipped below.
            size_t comment = text.find(';');
            if (comment != std::string::npos) {
                text = Trimmed(text.data(), text.data() + comment);
            }
            size_t equals = text.find('=');
            if (text.empty() || equals == std::string::npos || equals == 0) {
                continue;
            }
            Entry entry;
            entry.Name = Trimmed(text.data(), text.data() + equals);
            entry.Value = Trimmed(text.data() + equals + 1, text.data() + text.size());
            // An entry without a value is not stored, so "name=" later reads as absent and gives
            // the caller's default.
            if (entry.Name.empty() || entry.Value.empty()) {
                continue;
            }
            entry.ID = Name_ID(entry.Name.c_str());
            current->Entries.push_back(std::move(entry));
        }
        close_section();
        return found_header;
    } catch (const std::bad_alloc&) {
        // Running out of memory drops everything, including sections held before this call, so no
        // partly read text remains.
        Clear();
        return false;
    }
}

int INIClass::Save(FileClass& file) const
{
    FilePipeClass pipe(file);
    return Write(pipe);
}

int INIClass::Write(PipeClass& pipe) const
{
    int total = 0;
    std::string text;
    for (const auto& section : Sections) {
        text.clear();
        text += '[';
        text += section->Name;
        text += "]\r\n";
        for (const Entry& entry : section->Entries) {
            text += entry.Name;
            text += '=';
            text += entry.Value;
            text += "\r\n";
        }
        text += "\r\n";
        total += pipe.Put(text.data(), static_cast<int>(text.size()));
    }
    pipe.Finish();
    return total;
}

// A null section empties the whole list, and a null entry removes the section itself. The result
// is true even when nothing matched. Removing a section's last entry leaves the section in place,
// empty.
bool INIClass::Clear(const char* section, const char* entry)
{
    if (section == nullptr) {
        Sections.clear();
        return true;
    }
    // A text may hold a section (or an entry) twice: every one of that name
    // goes, so that nothing of it is left behind, for instance in the text a
    // digest is taken over.
    uint32_t id = Name_ID(section);
    if (entry == nullptr) {
        std::erase_if(Sections, [id](const std::unique_ptr<Section>& s) { return s->ID == id; });
        return true;
    }
    uint32_t entry_id = Name_ID(entry);
    for (auto& s : Sections) {
        if (s->ID == id) {
            std::erase_if(s->Entries, [entry_id](const Entry& e) { return e.ID == entry_id; });
        }
    }
    return true;
}

const INIClass::Section* INIClass::Find_Section(const char* section) const
{
    if (section == nullptr) {
        return nullptr;
    }
    uint32_t id = Name_ID(section);
    for (const auto& s : Sections) {
        if (s->ID == id) {
            return s.get();
        }
    }
    return nullptr;
}

INIClass::Section* INIClass::Find_Section_Mutable(const char* section)
{
    // Casting const away is allowed because this method runs on a non-const object; it lets both
    // forms share one search.
    return const_cast<Section*>(Find_Section(section));
}

const INIClass::Entry* INIClass::Find_Entry(const char* section, const char* entry) const
{
    const Section* s = Find_Section(section);
    return s ? s->Find(entry) : nullptr;
}

bool INIClass::Is_Present(const char* section, const char* entry) const
{
    return entry == nullptr ? Find_Section(section) != nullptr : Find_Entry(section, entry) != nullptr;
}

int INIClass::Entry_Count(const char* section) const
{
    const Section* s = Find_Section(section);
    return s ? static_cast<int>(s->Entries.size()) : 0;
}

const char* INIClass::Get_Entry(const char* section, int index) const
{
    const Section* s = Find_Section(section);
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->Entries.size())) {
        return nullptr;
    }
    // The pointer goes into the stored entry, so it holds only until the section's entries change.
    return s->Entries[index].Name.c_str();
}

int INIClass::Get_String(const char* section, const char* entry, const char* defvalue, char* buffer,
                         int size) const
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    const char* value = defvalue;
    if (section != nullptr && entry != nullptr) {
        if (const Entry* found = Find_Entry(section, entry)) {
            value = found->Value.c_str();
        }
    }
    if (value == nullptr) {
        return 0;
    }
    size_t length = std::strlen(value);
    // One byte of size is kept for the ending zero. The cut comes before the trim: with size 5,
    // "abc def" is cut to "abc " and then trimmed to "abc", returning 3. A default is treated the
    // same way.
    if (length > static_cast<size_t>(size - 1)) {
        length = size - 1;
    }
    std::string text = Trimmed(value, value + length);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Replaces by removing the old entry and adding the new one at the end, so a changed entry moves
// behind the others. Null or empty text only removes, yet a section that was not there is still
// created.
bool INIClass::Put_String(const char* section, const char* entry, const char* text)
{
    if (section == nullptr || entry == nullptr) {
        return false;
    }
    Section* s = Find_Section_Mutable(section);
    if (s == nullptr) {
        auto made = std::make_unique<Section>();
        made->Name = section;
        made->ID = Name_ID(section);
        Sections.push_back(std::move(made));
        s = Sections.back().get();
    }
    uint32_t id = Name_ID(entry);
    for (auto e = s->Entries.begin(); e != s->Entries.end(); ++e) {
        if (e->ID == id) {
            s->Entries.erase(e);
            break;
        }
    }
    if (text != nullptr && text[0] != '\0') {
        s->Entries.push_back({id, entry, text});
    }
    return true;
}

int INIClass::Get_Int(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    if (Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    size_t length = std::strlen(text);
    unsigned value = 0;
    // Two hexadecimal forms are known: "$1F" and "1Fh" both give 31. In the second, sscanf stops
    // at the h by itself.
    if (text[0] == '$') {
        return std::sscanf(text + 1, "%x", &value) == 1 ? static_cast<int>(value) : defvalue;
    }
    // The text has at least one character here, since an empty one has already returned the
    // default, so length - 1 is a valid index.
    if (text[length - 1] == 'h' || text[length - 1] == 'H') {
        return std::sscanf(text, "%x", &value) == 1 ? static_cast<int>(value) : defvalue;
    }
    // Text that does not start with a number gives 0 here, not defvalue; "12abc" gives 12.
    return std::atoi(text);
}

// Form 1 writes 31 as "1Fh", form 2 as "$1F" and others as "31", all of which Get_Int reads back.
// A negative value goes through unsigned: -1 is written as "FFFFFFFFh" and returns as -1.
bool INIClass::Put_Int(const char* section, const char* entry, int value, int form)
{
    switch (form) {
    case 1:
        return Put_String(section, entry, Format("%Xh", static_cast<unsigned>(value)).c_str());
    case 2:
        return Put_String(section, entry, Format("$%X", static_cast<unsigned>(value)).c_str());
    default:
        return Put_String(section, entry, Format("%d", value).c_str());
    }
}

// Takes the digits as hexadecimal without a mark, so "10" gives 16 where Get_Int gives 10. A
// leading "$" is no hexadecimal digit and yields the default.
int INIClass::Get_Hex(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    unsigned value = 0;
    if (Get_String(section, entry, "", text, sizeof(text)) == 0 || std::sscanf(text, "%x", &value) != 1) {
        return defvalue;
    }
    return static_cast<int>(value);
}

bool INIClass::Put_Hex(const char* section, const char* entry, int value)
{
    return Put_String(section, entry, Format("%X", static_cast<unsigned>(value)).c_str());
}

bool INIClass::Get_Bool(const char* section, const char* entry, bool defvalue) const
{
    char text[128];
    if (Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    // Only the first letter counts, in either case: "yes" and "True" are true, and "on" falls to
    // the default. The cast is needed because toupper is undefined for negative values other than
    // EOF.
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case '1':
    case 'T':
    case 'Y':
        return true;
    case '0':
    case 'F':
    case 'N':
        return false;
    default:
        return defvalue;
    }
}

bool INIClass::Put_Bool(const char* section, const char* entry, bool value)
{
    return Put_String(section, entry, value ? "yes" : "no");
}

FixedClass INIClass::Get_Fixed(const char* section, const char* entry, FixedClass defvalue) const
{
    char text[128];
    if (Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    return FixedClass(text);
}

bool INIClass::Put_Fixed(const char* section, const char* entry, FixedClass value)
{
    return Put_String(section, entry, value.As_Text());
}

bool INIClass::Put_Text_Block(const char* section, const char* text)
{
    if (section == nullptr) {
        return false;
    }
    // Pieces of an earlier, longer block would otherwise remain after the new ones. With null text
    // this removal is all that happens.
    Clear(section);
    if (text == nullptr) {
        return true;
    }
    constexpr size_t piece_limit = 74;
    size_t remaining = std::strlen(text);
    for (int number = 1; remaining > 0; ++number) {
        size_t piece = remaining;
        if (remaining > piece_limit) {
            // Break at the last white space of the next 75 characters (it
            // starts the next piece); a text without any is broken hard, so
            // that nothing of it is lost.
            piece = piece_limit;
            // Stops at 1, as a piece of length 0 would never advance. With 100 characters left and
            // the last suitable space at 70, the piece takes 70 and the next starts with that
            // space, which Trimmed removes.
            for (size_t i = piece_limit; i > 0; --i) {
                if (Is_White(text[i])) {
                    piece = i;
                    break;
                }
            }
        }
        std::string stored = Trimmed(text, text + piece);
        Put_String(section, std::to_string(number).c_str(), stored.c_str());
        text += piece;
        remaining -= piece;
    }
    return true;
}

int INIClass::Get_Text_Block(const char* section, char* buffer, int size) const
{
    if (buffer != nullptr && size >= 1) {
        buffer[0] = '\0';
    }
    if (buffer == nullptr || size < 2) {
        return 0;
    }
    const Section* s = Find_Section(section);
    if (s == nullptr) {
        return 0;
    }
    int length = 0;
    for (const Entry& entry : s->Entries) {
        // The room left includes the ending zero, so 1 means that no further character fits.
        if (size - length <= 1) {
            break;
        }
        if (length > 0) {
            // Pieces are joined by a single space, whatever white space stood at the break. The
            // zero after it keeps the buffer a complete string if the loop ends here.
            buffer[length++] = ' ';
            buffer[length] = '\0';
            if (size - length <= 1) {
                break;
            }
        }
        length += Get_String(section, entry.Name.c_str(), "", buffer + length, size - length);
    }
    return length;
}

bool INIClass::Put_Base64_Block(const char* section, const void* data, int length)
{
    if (section == nullptr || data == nullptr || length <= 0) {
        return false;
    }
    Clear(section);
    BufferStrawClass source(data, length);
    Base64StrawClass encoder(CRYPT_ENCRYPT);
    encoder.Draw_From(&source);
    char piece[71];
    for (int number = 1;; ++number) {
        // Each entry takes up to 70 characters, and the array's last byte is for the zero: 100
        // bytes make 136 Base64 characters, 70 in entry 1 and 66 in entry 2.
        int got = encoder.Get(piece, 70);
        if (got <= 0) {
            break;
        }
        piece[got] = '\0';
        Put_String(section, std::to_string(number).c_str(), piece);
    }
    return true;
}

int INIClass::Get_Base64_Block(const char* section, void* buffer, int size) const
{
    if (section == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    const Section* s = Find_Section(section);
    if (s == nullptr) {
        return 0;
    }
    BufferPipeClass sink(buffer, size);
    Base64PipeClass decoder(CRYPT_DECRYPT);
    decoder.Send_To(&sink);
    int total = 0;
    // One decoder takes all entries in turn, because 70 is not a multiple of 4 and a group of four
    // characters can run from one entry into the next.
    for (const Entry& entry : s->Entries) {
        total += decoder.Put(entry.Value.data(), static_cast<int>(entry.Value.size()));
    }
    total += decoder.Flush();
    return total;
}

bool INIClass::Put_Key_Pair(const PublicKeyClass& key)
{
    std::vector<uint8_t> der(XMP_DER_Max_Size(MAX_UNIT_PRECISION));
    int size = key.Encode_Modulus(der.data());
    bool ok = Put_Base64_Block("PublicKey", der.data(), size);
    size = key.Encode_Exponent(der.data());
    // The call stands before "&& ok" so that the exponent is stored even if storing the modulus
    // failed. The buffer can be reused because the first block is already stored as text.
    return Put_Base64_Block("PrivateKey", der.data(), size) && ok;
}

PublicKeyClass INIClass::Get_Key(bool fast) const
{
    // The DER integer 65537.
    static const uint8_t FastExponent[] = {0x02, 0x03, 0x01, 0x00, 0x01};
    uint8_t exponent[512];
    uint8_t modulus[512];
    int exponent_size = sizeof(FastExponent);
    // The fast form uses the fixed exponent and never reads the PrivateKey section; the modulus
    // comes from PublicKey either way.
    if (fast) {
        std::memcpy(exponent, FastExponent, sizeof(FastExponent));
    } else {
        exponent_size = Get_Base64_Block("PrivateKey", exponent, sizeof(exponent));
    }
    int modulus_size = Get_Base64_Block("PublicKey", modulus, sizeof(modulus));
    return PublicKeyClass(exponent, exponent_size, modulus, modulus_size);
}

void INIClass::Strip_Comment(char* text)
{
    if (text == nullptr) {
        return;
    }
    char* comment = std::strchr(text, ';');
    // Text without a semicolon is left exactly as it is, white space at its ends included.
    if (comment == nullptr) {
        return;
    }
    *comment = '\0';
    // Trimmed makes a separate copy, since source and target overlap. The result is never longer
    // than what stood before the semicolon, so it fits: " a b ; c" becomes "a b".
    std::string trimmed = Trimmed(text, comment);
    std::memcpy(text, trimmed.c_str(), trimmed.size() + 1);
}
