/*
 * Turns the program's arguments into global flags and Session fields that the rest of the program
 * reads. Read_Command_Line first puts a few settings back to their defaults, then takes each
 * argument through the usage check, the digest comparisons and the plain text tests, in that
 * order. The helpers parse what follows a switch name and write straight into the globals. The
 * returned value only says whether to go on: settings made before a false return stay made.
 */
#include "shell/cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/mono.h"
#include "library/pathfile.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/debug.h"
#include "shell/lookups.h"
#include "shell/loop.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "ui/difficulty.h"

bool QuietMode = false;
bool& MonoOutputEnabled = DebugScreenOn;
bool CheatKeysEnabled = false;

namespace {

constexpr int HOUSE_CHOICE_NONE = 8;

// The hidden switches, known only by their digests: "-DEVMODE" and
// "-TESTERS" turn the debug and cheat keys on, "-MAPEDIT" starts in the
// scenario editor, "-FIRSTRUN" runs as the first run does and "-CHEATKEYS"
// gives the cheat keys alone.
constexpr uint32_t DebugDigests[] = {0xECB28C33u};
constexpr uint32_t TesterDigests[] = {0x3B1F5884u};
constexpr uint32_t EditorDigests[] = {0xF48DCA0Bu};
constexpr uint32_t FirstRunDigest = 0x316EF477u;
constexpr uint32_t CheatKeysDigest = 0xE96BFCE7u;

// The array's length is deduced from the argument, so a digest can be added to a list without
// changing a count.
template <size_t N>
bool Listed(const uint32_t (&list)[N], uint32_t digest)
{
    for (uint32_t entry : list) {
        if (entry == digest) return true;
    }
    return false;
}

void Print_Usage()
{
    std::fputs("Parameters:\r\n"
               "  -DESTNET  = Specify Network Number of destination system\r\n"
               "              (Syntax: DESTNETxx.xx.xx.xx)\r\n"
               "  -SOCKET   = Network Socket ID (0 - 16383)\n"
               "  -STEALTH  = Hide multiplayer names (\"Boss mode\")\r\n"
               "  -MESSAGES = Allow messages from outside this game.\r\n"
               "\r\n",
               stdout);
    std::fflush(stdout);
}

// The decimal number that follows the switch name inside the argument.
long Number_After(const char* argument, const char* name)
{
    const char* found = std::strstr(argument, name);
    // strtol stops at the first character that cannot belong to the number, so a switch with no
    // digits after it gives 0, just as an absent name does.
    return found != nullptr ? std::strtol(found + std::strlen(name), nullptr, 10) : 0;
}

// The parts are hexadecimal: "0A.00.00.1F" gives the bytes 10, 0, 0 and 31.
void Read_Destination_Network(const char* text)
{
    char copy[512];
    std::snprintf(copy, sizeof(copy), "%s", text);
    uint8_t net[4] = {};
    int parts = 0;
    char* rest = nullptr;
    // strtok_r writes into the text it splits, hence the copy. It also merges neighbouring dots,
    // so "1..2" counts as two parts, not three.
    for (char* part = strtok_r(copy, ".", &rest); part != nullptr; part = strtok_r(nullptr, ".", &rest)) {
        if (parts < 4) net[parts] = static_cast<uint8_t>(std::strtoul(part, nullptr, 16));
        ++parts;
    }
    // Nothing in Session has been touched yet, so an address with fewer than four parts leaves the
    // earlier destination as it was. Parts after the fourth are ignored.
    if (parts < 4) return;
    std::memcpy(Session.DestNet, net, sizeof(net));
    // A node of all ones is the IPX broadcast address, so only the network number has to be given.
    std::memset(Session.DestNode, 0xFF, sizeof(Session.DestNode));
    Session.DestNetPresent = true;
}

// One letter of "-X"; false for a letter it does not know.
bool Option_Letter(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'H': SpecialFlags |= SPECIAL_INSTANT_RECHARGE; return true;
    case 'I': SpecialFlags |= SPECIAL_NO_DAMAGE; return true;
    case 'M': MonoOutputEnabled = true; return true;
    case 'Q': QuietMode = true; return true;
    case 'X': Session.Record = true; return true;
    case 'Y': Session.Play = true; return true;
    default: return false;
    }
}

}  // namespace

uint32_t Switch_Digest(const char* text)
{
    std::string buffer;
    for (size_t i = 0; text != nullptr && text[i] != '\0' && i < 127; ++i) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        // The replacement depends on the position alone, not on the character: anything but a
        // letter at index 0 becomes 'D', at index 4 'F' (31 % 26 = 5). A leading '-' and a leading
        // '/' therefore digest alike.
        if (c < 'A' || c > 'Z') c = static_cast<char>('A' + (i * 7 + 3) % 26);
        buffer += c;
    }
    // Pads to at least 16 characters and a multiple of four: 8 characters grow to 16, 17 to 20.
    // Null or empty text becomes 16 padding letters. Changing this or the replacement above
    // changes the digests, and the constants at the top would no longer match.
    while (buffer.size() < 16 || buffer.size() % 4 != 0) {
        buffer += static_cast<char>('A' + (buffer.size() * 11 + 5) % 26);
    }
    std::string backwards(buffer.rbegin(), buffer.rend());
    uint32_t parts[2] = {Compute_CRC(buffer.data(), static_cast<int>(buffer.size())),
                         Compute_CRC(backwards.data(), static_cast<int>(backwards.size()))};
    return Compute_CRC(parts, sizeof(parts));
}

bool Read_Command_Line(int argc, char* argv[])
{
    // These defaults come before the argument count is looked at, so they also hold for a run
    // without switches. The special flags must be set up before the loop, which only adds bits to
    // them.
    ChosenHouse = HOUSE_CHOICE_NONE;
    Init_Special_Options(SpecialFlags);
    EditorMode = false;
    ShowWholeMap = false;
    if (argc <= 1) return true;

    for (int index = 1; index < argc; ++index) {
        char* argument = argv[index];
        if (argument == nullptr) continue;
        for (char* c = argument; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));

        if (std::strcmp(argument, "/?") == 0 || std::strcmp(argument, "-?") == 0 || std::strcmp(argument, "-H") == 0 ||
            std::strcmp(argument, "/H") == 0 || std::strcmp(argument, "--HELP") == 0) {
            Print_Usage();
            return false;
        }

        // The digest is taken after the upper-casing, so hidden switches match in either case too.
        uint32_t digest = Switch_Digest(argument);
        if (digest == FirstRunDigest) {
            SpecialFlags |= SPECIAL_PLAY_INTRO;
            MovieSkipAllowed = false;
            continue;
        }
        if (digest == CheatKeysDigest) {
            CheatKeysEnabled = true;
            continue;
        }
        if (Listed(DebugDigests, digest) || Listed(TesterDigests, digest)) {
            DebugEnabled = true;
            CheatKeysEnabled = true;
        }
        if (Listed(EditorDigests, digest)) {
            EditorMode = true;
            ShowWholeMap = true;
            DebugEnabled = true;
            CheatKeysEnabled = true;
        }

        if (std::strcmp(argument, "-CHECKMAP") == 0) {
            CheckMapEachFrame = true;
        } else if (std::strstr(argument, "-CD") != nullptr) {
            // The path has been upper-cased along with the rest of the argument.
            SearchPathFileClass::Set_Search_Path(argument + std::min<size_t>(3, std::strlen(argument)));
        } else if (std::strstr(argument, "-DESTNET") != nullptr) {
            Read_Destination_Network(argument + std::min<size_t>(8, std::strlen(argument)));
        } else if (std::strstr(argument, "-SOCKET") != nullptr) {
            long socket = Number_After(argument, "-SOCKET") + 0x4000;
            // The offset maps 0 - 16383 onto 0x4000 - 0x7FFF: "-SOCKET100" gives 0x4064. A number
            // outside that range leaves IPXSocket unchanged.
            if (socket >= 0x4000 && socket <= 0x7FFF) IPXSocket = static_cast<uint16_t>(socket);
        } else if (std::strstr(argument, "-STEALTH") != nullptr) {
            Session.Stealth = true;
        } else if (std::strstr(argument, "-MESSAGES") != nullptr) {
            Session.Protected = false;
        } else if (std::strstr(argument, "-ATTRACT") != nullptr) {
            Session.Attract = true;
        } else if (std::strstr(argument, "-480") != nullptr) {
            ScreenHeight = 480;
        } else if (std::strstr(argument, "-SEED") != nullptr) {
            // Only the low 16 bits are kept, so 70000 becomes 4464.
            CustomSeed = static_cast<int32_t>(Number_After(argument, "-SEED") & 0xFFFF);
        } else if (std::strncmp(argument, "-X", 2) == 0) {
            // Letters can be combined, as in "-XQM", and take effect one at a time: "-XQZ" has
            // already set QuietMode when Z ends the run. A bare "-X" changes nothing.
            for (const char* letter = argument + 2; *letter != '\0'; ++letter) {
                if (!Option_Letter(*letter)) {
                    std::printf("Invalid option switch.\n");
                    std::fflush(stdout);
                    return false;
                }
            }
        }
    }
    return true;
}
