/*
 * Turns a fixed date text into a 32-bit version number and uses it as both ends of the range
 * accepted from peers. The number and its upper half are worked out on first request and kept,
 * with flag bits marking what is done. Init_Clipping must run before Clip_Version, since the
 * constructor leaves both limits at 0; successive calls then narrow the same two limits. The text
 * file feeds the suffix and the menu line, not the number.
 */
#include "model/version.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/diskfile.h"

const char VERSION_BUILD_DATE[] = "Sep 18 1996";

namespace {

const char VersionFileName[] = "VERSION.TXT";

struct ProtocolRow {
    uint32_t Lowest;
    int Protocol;
};
// Rows must stay in ascending order of Lowest, because the search runs from the last row back and
// takes the first that fits: 10000 fails 20480, passes 8192 and gives protocol 1.
const ProtocolRow ProtocolTable[] = {{4096, 0}, {8192, 1}, {20480, 2}};

}  // namespace

VersionClass::VersionClass()
    : VersionNumber(0), MajorVersion(0), MinorVersion(0), VersionNameText{}, VersionSuffix{},
      LowestAccepted(0), HighestAccepted(0), Flags(0)
{
}

uint32_t VersionClass::Version_Number()
{
    if (!(Flags & TEXT_READ)) {
        Read_Text_File();
    }
    if (!(Flags & NUMBER_CACHED)) {
        // The major part fills the high 16 bits: 918 and a minor of 0 give 0x03960000.
        VersionNumber = (static_cast<uint32_t>(Major_Version()) << 16) | (Minor_Version() & 0xFFFF);
        Flags |= NUMBER_CACHED;
    }
    return VersionNumber;
}

uint16_t VersionClass::Major_From_Date(const char* date)
{
    static const char Months[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    // strtok_r writes into the text it splits, so it gets a bounded copy; a null date becomes an
    // empty text and yields 0.
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%s", date ? date : "");
    for (char* c = text; *c; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    char* save = nullptr;
    const char* month_word = strtok_r(text, " ", &save);
    const char* day_word = month_word ? strtok_r(nullptr, " ", &save) : nullptr;
    int month = 0;
    if (month_word != nullptr && month_word[0] != '\0') {
        const char* found = std::strstr(Months, month_word);
        if (found != nullptr) {
            // Names are three letters long, so SEP at offset 24 gives 24 / 3 + 1 = 9, and day 18
            // then makes 918.
            month = static_cast<int>(found - Months) / 3 + 1;
        }
    }
    int day = day_word ? std::atoi(day_word) : 0;
    return static_cast<uint16_t>(month * 100 + day);
}

uint16_t VersionClass::Major_Version()
{
    if (!(Flags & TEXT_READ)) {
        Read_Text_File();
    }
    if (!(Flags & MAJOR_CACHED)) {
        MajorVersion = Major_From_Date(VERSION_BUILD_DATE);
        Flags |= MAJOR_CACHED;
    }
    return MajorVersion;
}

uint16_t VersionClass::Minor_Version()
{
    return 0;
}

const char* VersionClass::Version_Name()
{
    std::snprintf(VersionNameText, sizeof(VersionNameText), "%d", Major_Version() * 100 + Minor_Version() / 100);
    return VersionNameText;
}

int VersionClass::Version_Protocol(uint32_t version)
{
    constexpr int rows = sizeof(ProtocolTable) / sizeof(ProtocolTable[0]);
    for (int row = rows - 1; row >= 0; --row) {
        if (ProtocolTable[row].Lowest <= version) {
            return ProtocolTable[row].Protocol;
        }
    }
    return ProtocolTable[rows - 1].Protocol;
}

uint32_t VersionClass::Min_Version()
{
    return Version_Number();
}

uint32_t VersionClass::Max_Version()
{
    return Version_Number();
}

void VersionClass::Init_Clipping()
{
    LowestAccepted = Min_Version();
    HighestAccepted = Max_Version();
}

uint32_t VersionClass::Clip_Version(uint32_t peer_lowest, uint32_t peer_highest)
{
    if (peer_lowest > HighestAccepted) {
        return 0xFFFFFFFFu;
    }
    if (peer_highest < LowestAccepted) {
        return 0;
    }
    if (peer_lowest > LowestAccepted) {
        LowestAccepted = peer_lowest;
    }
    if (peer_highest < HighestAccepted) {
        HighestAccepted = peer_highest;
    }
    return HighestAccepted;
}

void VersionClass::Read_Text_File()
{
    std::memset(VersionSuffix, 0, sizeof(VersionSuffix));
    DiskFileClass file(VersionFileName);
    if (file.Exists(false)) {
        file.Read(VersionSuffix, sizeof(VersionSuffix));
        // The read may fill all 16 bytes; the last is given up for the terminator, leaving at most
        // 15 characters.
        VersionSuffix[sizeof(VersionSuffix) - 1] = '\0';
        for (size_t length = std::strlen(VersionSuffix); length > 0 && VersionSuffix[length - 1] == '\r'; --length) {
            VersionSuffix[length - 1] = '\0';
        }
        file.Close();
    }
    // Set even when the file does not exist, so that the getters do not look for it again.
    Flags |= TEXT_READ;
}

const char* Version_Text()
{
    static char buffer[128];
    std::memset(buffer, 0, sizeof(buffer));
    std::strcpy(buffer, ".09c");
    DiskFileClass file(VersionFileName);
    if (file.Exists(false)) {
        size_t length = std::strlen(buffer);
        buffer[length++] = '\r';
        // The text and carriage return take bytes 0 to 4 and the file at most 5 to 29; the zeroed
        // rest ends the string.
        file.Read(buffer + length, 25);
        file.Close();
    }
    return buffer;
}
