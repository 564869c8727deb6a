/*
 * Reads and edits INI text held in one zero-terminated buffer, working on the characters directly
 * and keeping no parsed form or state between calls. A lookup first narrows the text to one
 * section's span, then finds the entry's line inside it, then copies the trimmed value out; the
 * integer and hex readers convert that string. Writing uses the same two searches on a copy, reads
 * the result back through the string reader, and replaces the caller's text only if that succeeds.
 * The sound settings reader at the end goes through INIClass instead.
 */
#include "model/profile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "model/ini.h"

namespace {

// Unlike Is_White this excludes line ends, so a scan that skips blanks cannot run on into the next
// line.
bool Is_Blank(char c)
{
    return c == ' ' || c == '\t';
}

bool Is_White(char c)
{
    return Is_Blank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// True when the text at position starts with the name, ignoring case.
bool Starts_With(const char* at, const char* name)
{
    // If the text ends first, its terminator differs from the name's character and the loop
    // returns before reading further. The casts are needed because toupper is undefined for
    // negative char values.
    for (; *name != '\0'; ++at, ++name) {
        if (std::toupper(static_cast<unsigned char>(*at)) != std::toupper(static_cast<unsigned char>(*name))) {
            return false;
        }
    }
    return true;
}

// Where a section's header and content lie in the text.
struct SectionSpan {
    size_t Header;        // the "[" of the header
    size_t ContentStart;  // the first character of the content
    size_t ContentEnd;    // one past its last character
};

// Fills the span with offsets, not pointers, so they also fit a std::string being edited, but only
// until its length changes ahead of them. On false the span is left unset.
bool Find_Section(const char* text, const char* section, SectionSpan& span)
{
    // With both brackets in the pattern, a search for "Port" cannot stop at "[Ports]". The search
    // moves from line start to line start, so a bracketed name further along a line is not taken
    // for a header.
    std::string header = std::string("[") + section + "]";
    size_t length = std::strlen(text);
    size_t at = 0;
    for (;;) {
        if (Starts_With(text + at, header.c_str())) {
            break;
        }
        const char* feed = std::strchr(text + at, '\n');
        if (feed == nullptr) {
            return false;
        }
        at = feed - text + 1;
    }
    span.Header = at;
    size_t start = at + header.size();
    // Past the rest of the header line and any blank lines, but a blank line
    // right before the next header stays out of the content.
    const char* line_end = std::strchr(text + start, '\n');
    start = line_end ? line_end - text + 1 : length;
    while (start < length && Is_White(text[start])) {
        // Looks ahead without moving start, so an indented first entry keeps its indentation
        // inside the content.
        size_t line = start;
        while (line < length && Is_Blank(text[line])) {
            ++line;
        }
        if (line < length && text[line] != '\r' && text[line] != '\n') {
            break;
        }
        const char* next = std::strchr(text + line, '\n');
        start = next ? next - text + 1 : length;
    }
    span.ContentStart = start;
    size_t end = length;
    for (size_t i = start; i < length; ++i) {
        if (text[i] == '[' && (i == 0 || text[i - 1] == '\n')) {
            end = i;
            break;
        }
    }
    // Drops one CR LF pair at a time while two stand at the end, so the last entry keeps its own
    // line end. For example "A=1\r\n\r\n" shrinks from 7 characters to 5.
    while (end >= start + 2 && text[end - 1] == '\n' && text[end - 2] == '\r' && end >= start + 4 &&
           text[end - 3] == '\n' && text[end - 4] == '\r') {
        end -= 2;
    }
    span.ContentEnd = end;
    return true;
}

// The entry's line in the content: the name at the start of a line followed
// by "=" or white space. Returns its position, or npos.
size_t Find_Entry(const char* text, const SectionSpan& span, const char* entry)
{
    size_t name_length = std::strlen(entry);
    for (size_t at = span.ContentStart; at < span.ContentEnd; ++at) {
        if ((at == 0 || text[at - 1] == '\n') && at + name_length <= span.ContentEnd && Starts_With(text + at, entry)) {
            // The character after the name must end it, so "Port" does not match the line
            // "Portal=1". At the end of the text this reads the terminator, which matches neither
            // test.
            char after = text[at + name_length];
            if (after == '=' || Is_White(after)) {
                return at;
            }
        }
    }
    return std::string::npos;
}

// Needs a size of at least 1. The cut comes before the trimming, so leading white space uses up
// room: with size 4, "  abc" is cut to "  a" and yields "a".
void Copy_Trimmed(const char* from, size_t length, char* buffer, int size)
{
    if (length > static_cast<size_t>(size - 1)) {
        length = size - 1;
    }
    while (length > 0 && Is_White(*from)) {
        ++from;
        --length;
    }
    while (length > 0 && Is_White(from[length - 1])) {
        --length;
    }
    std::memcpy(buffer, from, length);
    buffer[length] = '\0';
}

}  // namespace

// Returns the position in the text of the entry's line, or of the content when entry is null; null
// means the section or entry was not found, though the buffer then still holds the default. With
// no text or section it returns the buffer itself.
const char* Profile_Get_String(const char* section, const char* entry, const char* defvalue, char* buffer,
                               int size, const char* text)
{
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
        // The second zero makes the buffer read as an empty list in the listing form too, where
        // names follow one another, each with its terminator.
        if (size > 1) {
            buffer[1] = '\0';
        }
        if (defvalue != nullptr) {
            Copy_Trimmed(defvalue, std::strlen(defvalue), buffer, size);
        }
    }
    if (text == nullptr || section == nullptr) {
        return buffer;
    }
    SectionSpan span;
    if (!Find_Section(text, section, span)) {
        return nullptr;
    }
    if (entry != nullptr) {
        size_t at = Find_Entry(text, span, entry);
        if (at == std::string::npos) {
            return nullptr;
        }
        const char* line_end = text + at;
        while (*line_end != '\0' && *line_end != '\r' && *line_end != '\n') {
            ++line_end;
        }
        const char* equals = static_cast<const char*>(std::memchr(text + at, '=', line_end - (text + at)));
        // The default stays in the buffer unless the line has "=" and ends in a carriage return.
        // An empty value, as in "Name=", also leaves it there.
        if (equals != nullptr && *line_end == '\r' && buffer != nullptr && size > 0) {
            const char* value = equals + 1;
            while (value < line_end && Is_Blank(*value)) {
                ++value;
            }
            if (value < line_end) {
                Copy_Trimmed(value, line_end - value, buffer, size);
            }
        }
        return text + at;
    }
    // The listing form: every entry name of the content.
    if (buffer != nullptr && size > 0) {
        int used = 0;
        size_t at = span.ContentStart;
        while (at < span.ContentEnd) {
            const char* line_end = static_cast<const char*>(std::memchr(text + at, '\n', span.ContentEnd - at));
            size_t stop = line_end ? line_end - text : span.ContentEnd;
            const char* equals = static_cast<const char*>(std::memchr(text + at, '=', stop - at));
            if (equals != nullptr) {
                const char* name = text + at;
                size_t length = equals - name;
                while (length > 0 && Is_White(*name)) {
                    ++name;
                    --length;
                }
                while (length > 0 && Is_White(name[length - 1])) {
                    --length;
                }
                // Reserves the name, its terminator and three more bytes, which leaves room for
                // the closing zeros. With size 16 a first name of 12 characters fits and one of 13
                // does not; the first that does not fit ends the list.
                if (used + static_cast<int>(length) + 1 + 3 > size) {
                    break;
                }
                std::memcpy(buffer + used, name, length);
                used += static_cast<int>(length);
                buffer[used++] = '\0';
            }
            at = stop + 1;
        }
        for (int i = 0; i < 2 && used < size; ++i) {
            buffer[used++] = '\0';
        }
    }
    return text + span.ContentStart;
}

int Profile_Get_Int(const char* section, const char* entry, int defvalue, const char* text)
{
    char buffer[128];
    Profile_Get_String(section, entry, nullptr, buffer, sizeof(buffer), text);
    // An empty buffer stands for a missing entry, which is why no default string is passed above.
    // Text that is present but not a number gives 0 from atoi, not defvalue.
    return buffer[0] == '\0' ? defvalue : std::atoi(buffer);
}

int Profile_Get_Hex(const char* section, const char* entry, const char* text)
{
    char buffer[128];
    Profile_Get_String(section, entry, nullptr, buffer, sizeof(buffer), text);
    unsigned value = 0;
    // The %x conversion accepts digits with or without a 0x prefix, so "220" and "0x220" both give
    // 544. A missing entry leaves the buffer empty and gives 0.
    return std::sscanf(buffer, "%x", &value) == 1 ? static_cast<int>(value) : 0;
}

// A null value removes the entry, and a null entry empties the section but keeps its header. On
// false the caller's text is unchanged, since all edits are made on a copy.
bool Profile_Put_String(const char* section, const char* entry, const char* value, char* text, int size)
{
    if (text == nullptr || section == nullptr || size <= 0) {
        return true;
    }
    std::string edited(text);
    SectionSpan span;
    if (!Find_Section(edited.c_str(), section, span)) {
        if (entry == nullptr) {
            return true;
        }
        edited += std::string("\r\n[") + section + "]\r\n";
        // The failed search left the span unset, so it must be found again before it is used
        // below.
        Find_Section(edited.c_str(), section, span);
    }
    if (entry == nullptr) {
        edited.erase(span.ContentStart, span.ContentEnd - span.ContentStart);
    } else {
        size_t at = Find_Entry(edited.c_str(), span, entry);
        // A new entry goes in ahead of the section's existing ones, while a replaced one keeps its
        // place. Once the erase below has run, the span's end no longer fits the text, so only
        // insert_at is used from there on.
        size_t insert_at = span.ContentStart;
        if (at != std::string::npos) {
            size_t feed = edited.find('\n', at);
            edited.erase(at, (feed == std::string::npos ? edited.size() : feed + 1) - at);
            insert_at = at;
        }
        if (value != nullptr) {
            std::string line = std::string(entry) + "=" + value + "\r\n";
            // The entry starts a line of its own (a header at the very end
            // of the text, or a last line of blanks, leaves none there).
            if (insert_at > 0 && edited[insert_at - 1] != '\n') line = "\r\n" + line;
            edited.insert(insert_at, line);
        }
    }
    // The caller's buffer holds size bytes: an edit that does not fit is
    // refused whole.
    if (edited.size() + 1 > static_cast<size_t>(size)) {
        return false;
    }
    // Only an entry that reads back as written counts as put (a value with
    // a line break in it, or a name the reader cannot find, does not).
    if (entry != nullptr && value != nullptr) {
        std::string expected(value);
        std::vector<char> back(expected.size() + 2);
        // The expected value goes through the same trimming as the reader, so " 5 " compares as
        // "5". Two bytes beyond the value's length ensure that nothing is cut.
        Copy_Trimmed(expected.c_str(), expected.size(), back.data(), int(back.size()));
        expected = back.data();
        std::fill(back.begin(), back.end(), '\0');
        if (Profile_Get_String(section, entry, nullptr, back.data(), int(back.size()), edited.c_str()) == nullptr ||
            expected != back.data()) {
            return false;
        }
    }
    std::memcpy(text, edited.c_str(), edited.size() + 1);
    return true;
}

bool Profile_Put_Int(const char* section, const char* entry, int value, char* text, int size)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", value);
    return Profile_Put_String(section, entry, number, text, size);
}

// True only when Card, IRQ and DMA all come out as 0; Port and the other fields are filled in but
// do not affect the answer.
bool Read_Sound_Settings(FileClass& file, SoundSettingsType& settings)
{
    INIClass ini;
    ini.Load(file);
    settings.Card = ini.Get_Hex("Sound", "Card", 0);
    settings.Port = ini.Get_Hex("Sound", "Port", 0);
    settings.IRQ = ini.Get_Int("Sound", "IRQ", 0);
    settings.DMA = ini.Get_Int("Sound", "DMA", 0);
    settings.BitsPerSample = ini.Get_Int("Sound", "BitsPerSample", 0);
    settings.Channels = ini.Get_Int("Sound", "Channels", 0);
    settings.Speed = ini.Get_Int("Sound", "Speed", 0);
    settings.Reverse = ini.Get_Int("Sound", "Reverse", 0);
    ini.Get_String("Language", "Language", "", settings.Language, sizeof(settings.Language));
    return settings.Card == 0 && settings.IRQ == 0 && settings.DMA == 0;
}
