// The program's version: a number derived from its build date, the range of
// versions it plays with in a network game, the protocol that goes with a
// peer's version, and the version line of the menus. An optional text file
// "VERSION.TXT" beside the program adds a suffix.
#pragma once

#include <cstdint>

class VersionClass {
public:
    VersionClass();
    virtual ~VersionClass() = default;

    uint32_t Version_Number();
    uint16_t Major_Version();
    uint16_t Minor_Version();
    // "%d" of major * 100 + minor / 100, kept in the object.
    const char* Version_Name();
    // The protocol code that goes with a peer's version.
    static int Version_Protocol(uint32_t version);
    uint32_t Min_Version();
    uint32_t Max_Version();
    void Init_Clipping();
    // Narrows our accepted range to the overlap with a peer's; returns our
    // new highest, 0xFFFFFFFF when the peer's range lies wholly above ours
    // and 0 when it lies wholly below (both leaving our range as it was).
    uint32_t Clip_Version(uint32_t peer_lowest, uint32_t peer_highest);
    // Reads the suffix from "VERSION.TXT" (a plain disk file).
    void Read_Text_File();

    const char* Suffix() const { return VersionSuffix; }
    uint32_t Lowest_Accepted() const { return LowestAccepted; }
    uint32_t Highest_Accepted() const { return HighestAccepted; }

    // The major part a build date text ("Sep 18 1996") gives: month * 100 +
    // day, the month 0 when its word is not a month.
    static uint16_t Major_From_Date(const char* date);

private:
    enum { NUMBER_CACHED = 0x01, MAJOR_CACHED = 0x02, TEXT_READ = 0x08 };

    uint32_t VersionNumber;
    uint16_t MajorVersion;
    uint16_t MinorVersion;
    char VersionNameText[30];
    char VersionSuffix[16];
    uint32_t LowestAccepted;
    uint32_t HighestAccepted;
    uint8_t Flags;
};

// The program's build date, the source of its version number. It is a
// constant, not the compiler's date, so that every build of one release
// plays with the others.
extern const char VERSION_BUILD_DATE[];

// The version line of the main menu and the options menu, in a static buffer
// that the next call overwrites: ".09c", and when "VERSION.TXT" exists a
// carriage return and up to 25 bytes of the file.
const char* Version_Text();
