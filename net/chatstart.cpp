/*
 * Turns the chat program's INI text into the globals that set up an internet match. Both readers
 * work on a private copy made by Copy_Start_Text and free it before they return; one fills in the
 * host, port, server flag and game number, the other the session, special flags and build level.
 * Numbers mostly pass through Get_Ranged, which falls back to a default, while a bad address or
 * port makes the first reader report failure. The two readers do not call each other, and each can
 * be given the same text.
 */
#include "net/chatstart.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/profile.h"
#include "net/chatlink.h"
#include "net/debuglog.h"
#include "net/internet.h"
#include "net/session.h"
#include "platform/net.h"
#include "shell/choose.h"
#include "shell/special.h"
#include "ui/options.h"

int32_t ChatStarted = 0;

namespace {

// The text in a zeroed buffer of its own, so that the INI reader never runs
// past it; null when it is missing or over the limit. The INI reader takes a
// value only from a line that ends in a carriage return: a line ended by a
// bare line feed (a text written on this system) gets one.
char* Copy_Start_Text(const char* text, int length)
{
    if (text == nullptr || length < 0 || length > ChatLinkClass::START_TEXT_MAX) return nullptr;
    // Twice the length covers a text made wholly of bare line feeds, each growing to two
    // characters. The trailing parentheses zero the buffer, which supplies the terminator.
    char* copy = new char[2 * size_t(length) + 1]();
    size_t at = 0;
    for (int i = 0; i < length; ++i) {
        // "a\nb" becomes "a\r\nb", while "a\r\nb" is copied as it is. A line feed at the very
        // start counts as bare, and testing i first keeps text[i - 1] inside the text.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) copy[at++] = '\r';
        copy[at++] = text[i];
    }
    return copy;
}

// A decimal value within [low, high]; the default when absent, not a
// number or out of range.
long Get_Ranged(const char* section, const char* entry, long fallback, long low, long high, const char* text)
{
    char value[32];
    Profile_Get_String(section, entry, "", value, sizeof(value), text);
    if (value[0] == '\0') return fallback;
    char* end = nullptr;
    long number = std::strtol(value, &end, 10);
    // The whole value must be a number: "12x" stops at the x and yields the default, not 12. A
    // number out of range is replaced by the default, not clamped to the nearer bound.
    if (end == value || *end != '\0' || number < low || number > high) {
        Debug_Log("KV95 - Start text: [%s] %s out of range, default kept.\n", section, entry);
        return fallback;
    }
    return number;
}

void Copy_Field(char* field, size_t size, const char* value)
{
    // strncpy writes no terminator when the value fills the space, so the last byte is set by
    // hand. A longer value is cut.
    std::strncpy(field, value, size - 1);
    field[size - 1] = '\0';
}

}  // namespace

bool Valid_Host_Text(const char* text)
{
    size_t length = std::strlen(text);
    // Room for the terminator is required here, so the later copy into InternetHost cannot cut an
    // accepted name.
    if (length == 0 || length >= sizeof(InternetHost)) return false;
    uint32_t address = 0;
    if (platform::Net_Parse_Dotted(text, address)) return true;
    size_t label = 0;
    for (size_t i = 0; i < length; ++i) {
        // isalnum is defined for unsigned char values, and a plain char above 127 may be negative.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // An empty label is refused, so ".a" and "a..b" both fail.
            if (label == 0) return false;
            label = 0;
        } else if (std::isalnum(c) != 0 || c == '-') {
            // The hyphen test comes first, so a label cannot begin with one. The count then rises,
            // and the 64th character of a label fails.
            if ((c == '-' && label == 0) || ++label > 63) return false;
        } else {
            return false;
        }
    }
    // A name may end in one dot: "host." leaves label at 0 but is still accepted.
    return label > 0 || text[length - 1] == '.';
}

bool Read_Internet_Start_Settings(const char* text, int length)
{
    char* copy = Copy_Start_Text(text, length);
    if (copy == nullptr) {
        Debug_Log("KV95 - Start text refused.\n");
        return false;
    }
    bool sound = true;
    char value[257];
    Profile_Get_String("Internet", "Address", "Error", value, sizeof(value), copy);
    // "Error" is the default passed to the reader, so getting it back means the key is absent.
    // That is no failure: the settings stay as they are and the result is still true.
    if (std::strcmp(value, "Error") != 0) {
        if (!Valid_Host_Text(value)) {
            sound = false;
        } else {
            char port_text[32];
            Profile_Get_String("Internet", "Port", "Error", port_text, sizeof(port_text), copy);
            if (std::strcmp(port_text, "Error") != 0) {
                char* end = nullptr;
                long port = std::strtol(port_text, &end, 10);
                if (end == port_text || *end != '\0' || port < 1 || port > 65535) {
                    sound = false;
                } else {
                    // Host and port are stored together once both have passed, so a bad port
                    // leaves the old address in place.
                    Copy_Field(InternetHost, sizeof(InternetHost), value);
                    InternetPort = uint16_t(port);
                    Profile_Get_String("Internet", "Host", "Error", value, sizeof(value), copy);
                    if (std::strcmp(value, "Error") != 0) {
                        // A '1' anywhere in the value makes this machine the server; other text
                        // makes it 0. Either way the key's presence sets ChatStarted.
                        InternetServer = std::strchr(value, '1') != nullptr ? 1 : 0;
                        ChatStarted = 1;
                    }
                }
            } else {
                // An address without a port changes the host alone; InternetPort, InternetServer
                // and ChatStarted keep their values.
                Copy_Field(InternetHost, sizeof(InternetHost), value);
            }
        }
    }
    // Read even when the address or port was refused, and set to 0 when the key is missing or bad.
    GameID = uint32_t(Get_Ranged("Internet", "GameID", 0, 0, 0xFFFFFFFFL, copy));
    delete[] copy;
    if (!sound) Debug_Log("KV95 - Start text: bad address or port, settings kept.\n");
    return sound;
}

bool Read_Game_Options(const char* text, int length)
{
    char* copy = Copy_Start_Text(text, length);
    if (copy == nullptr) return false;
    char value[64];
    Profile_Get_String("Options", "Handle", "Noname", value, sizeof(value), copy);
    Copy_Field(Session.Handle, sizeof(Session.Handle), value);
    Copy_Field(Session.GameTitle, sizeof(Session.GameTitle), value);
    Session.PreferredColor = uint8_t(Get_Ranged("Options", "Color", 0, 0, MAX_PLAYERS - 1, copy));
    Session.Color = Session.PreferredColor;
    // A missing, negative or zero side gives 8, any other accepted number 9.
    Session.PlayerHouse = Get_Ranged("Options", "Side", 0, 0, 0x7FFFFFFF, copy) == 0 ? 8 : 9;
    Session.Credits = int(Get_Ranged("Options", "Credits", 0, 0, 1000000, copy));
    Session.Bases = Get_Ranged("Options", "Bases", 0, 0, 1, copy) != 0;
    Session.Gravlite = Get_Ranged("Options", "Gravlite", 0, 0, 1, copy) != 0 ? 1 : 0;
    // One option drives both ore flags. They are cleared as well as set, since SpecialFlags may
    // still hold bits from earlier settings.
    if (Session.Gravlite != 0) {
        SpecialFlags |= SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS;
    } else {
        SpecialFlags &= ~(SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS);
    }
    Session.Goodies = Get_Ranged("Options", "Crates", 0, 0, 1, copy) != 0;
    if ((Get_Ranged("Options", "Shadow", 0, 0, 1, copy) & 1) != 0) {
        SpecialFlags |= SPECIAL_SHROUD_REGROWS;
    } else {
        SpecialFlags &= ~SPECIAL_SHROUD_REGROWS;
    }
    BuildLevel = int(Get_Ranged("Options", "BuildLevel", 0, 0, 15, copy));
    Session.UnitCount = int(Get_Ranged("Options", "UnitCount", 0, 0, 100, copy));
    // The range is that of a signed 32-bit integer; the low bound is built by subtraction because
    // 0x80000000 does not fit a signed 32-bit long.
    Seed = int32_t(Get_Ranged("Options", "Seed", 0, -0x7FFFFFFFL - 1, 0x7FFFFFFFL, copy));
    if ((Get_Ranged("Options", "CapFlag", 0, 0, 1, copy) & 1) != 0) {
        SpecialFlags |= SPECIAL_CAPTURE_THE_FLAG;
    } else {
        SpecialFlags &= ~SPECIAL_CAPTURE_THE_FLAG;
    }
    long ai = Get_Ranged("Options", "AI", 0, 0, MAX_PLAYERS - 2, copy);
    Session.AIPlayers = int(ai);
    Session.AIEnabled = ai != 0 ? 1 : 0;
    Profile_Get_String("Options", "Scenario", "SCM01EA.INI", value, sizeof(value), copy);
    Copy_Field(Session.Scenario, sizeof(Session.Scenario), value);
    // The first description that equals the stored name wins. Slot 0 is also the result when none
    // matches, so it does not prove a match.
    Session.ScenarioSlot = 0;
    for (int i = 0; i < Session.ScenarioList.Count(); ++i) {
        if (std::strcmp(Session.ScenarioList[i]->Description, Session.Scenario) == 0) {
            Session.ScenarioSlot = i;
            break;
        }
    }
    // A bad timing value gives the default, not the nearest limit: 0 or 300 for MaxAhead both give
    // 9.
    Session.MaxAhead = int(Get_Ranged("Timing", "MaxAhead", 9, 1, 255, copy));
    Session.SendRate = int(Get_Ranged("Timing", "SendRate", 3, 1, 255, copy));
    PlayerOptions.GameSpeed = 0;
    delete[] copy;
    return true;
}
