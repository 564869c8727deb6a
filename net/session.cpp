/*
 * Keeps the state of a multiplayer session: the player's settings, the mission list, the players,
 * the scores and the copies of these that go to files. Init_Once reads the settings and the
 * missions and then makes the machine number. Read_Settings and Write_Settings are mirror images
 * over one INI file and must agree on keys and field order. Save with Load, and Write_Player_List
 * with Read_Player_List, do the same over little-endian bytes of fixed widths, so a field added to
 * one side must be added at the same place in the other. Connect_Players runs after the player
 * list and the houses exist, because it matches one against the other.
 */
#include "net/session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/house.h"
#include "library/file.h"
#include "library/bytes.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "model/ini.h"
#include "model/qvfile.h"
#include "net/ipxmgr.h"
#include "net/nullmgr.h"
#include "platform/files.h"
#include "platform/net.h"
#include "shell/queue.h"
#include "shell/startup.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

uint16_t IPXSocket = 0x8813;

namespace {

const char* const MULTIPLAYER = "MultiPlayer";
const char* const SERIAL_DEFAULTS = "SerialDefaults";
const char* const INIT_STRINGS = "InitStrings";
const char* const PHONE_BOOK = "PhoneBook";

// Cuts the text to the field and fills the rest with zeros, so no old bytes remain: "HELLO" into 4
// bytes gives "HEL" and a terminator. Null counts as an empty text.
void Copy_Text(char* out, size_t size, const char* text)
{
    if (size == 0) return;
    if (text == nullptr) text = "";
    size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    std::memset(out + length, 0, size - length);
}

void Upper(char* text)
{
    // The cast matters where char is signed: toupper is undefined for negative values other than
    // EOF.
    for (; *text != '\0'; ++text) *text = char(std::toupper(static_cast<unsigned char>(*text)));
}

// Little-endian fields of the saved and recorded session parts.
struct ByteWriter {
    // Put does not check for room. The longest user, the header of the player list, takes 49 of
    // the 64 bytes; new fields must stay within the rest.
    uint8_t Bytes[64] = {};
    int Length = 0;
    void Put(uint32_t value, int size)
    {
        // The low byte goes first whatever the machine's order: 0x1234 in 2 bytes is written as
        // 0x34, 0x12.
        for (int i = 0; i < size; ++i) Bytes[Length++] = uint8_t(value >> (8 * i));
    }
};

// Get has no end check, so callers read a buffer of the full fixed size before they take fields
// from it.
struct ByteReader {
    const uint8_t* Bytes;
    int Position = 0;
    uint32_t Get(int size)
    {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= uint32_t(Bytes[Position++]) << (8 * i);
        return value;
    }
};

// The phone entry of a "|"-separated settings value.
PhoneEntry Parse_Phone_Entry(const char* value)
{
    // Splits the value at each bar, keeping empty fields so that the positions hold.
    // "HQ|123|2f8|3|9600|T|0|3|" gives nine fields, the last one empty: port 0x2F8, IRQ 3, 9600
    // baud, tone dialling, init string 0 and call-waiting choice 3.
    std::vector<std::string> fields;
    std::string text = value;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    auto field = [&fields](size_t index) -> const char* {
        return index < fields.size() ? fields[index].c_str() : nullptr;
    };
    auto number = [&](size_t index, int base, int fallback) {
        const char* text = field(index);
        // Missing and empty fields both take the fallback, so a short entry still parses. Text
        // that does not start with a number gives 0 instead, as strtol does.
        if (text == nullptr || *text == '\0') return fallback;
        return int(std::strtol(text, nullptr, base));
    };
    PhoneEntry entry;
    Copy_Text(entry.Name, sizeof(entry.Name), field(0));
    Copy_Text(entry.Number, sizeof(entry.Number), field(1));
    Upper(entry.Name);
    Upper(entry.Number);
    entry.Settings.Port = number(2, 16, 0);
    entry.Settings.IRQ = number(3, 10, -1);
    entry.Settings.Baud = number(4, 10, -1);
    const char* method = field(5);
    // Both "1" and "P" select method 1. Write_Settings writes "P" or "T", and whatever else stands
    // here counts as 0.
    entry.Settings.DialMethod = method != nullptr && (std::strcmp(method, "1") == 0 || std::strcmp(method, "P") == 0);
    entry.Settings.InitStringIndex = number(6, 10, 0);
    entry.Settings.CallWaitStringIndex = number(7, 10, 3);
    Copy_Text(entry.Settings.CallWaitString, sizeof(entry.Settings.CallWaitString), field(8));
    return entry;
}

bool Has_Extension(const std::string& name, const char* extension)
{
    size_t length = std::strlen(extension);
    // A name that is nothing but the extension is refused. Only the name is raised to upper case,
    // so the extension must be passed in upper case: "map.mpr" matches ".MPR" but would not match
    // ".mpr".
    if (name.size() <= length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[name.size() - length + i])) != extension[i]) return false;
    }
    return true;
}

// The plain files of the current folder with the extension, in the order
// the folder lists them.
// File names compared as the game's file system does, without case.
bool Same_Name(const std::string& name, const char* other)
{
    size_t length = std::strlen(other);
    if (name.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(other[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Files_With(const char* extension)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception. The order is the file system's, so it can differ between machines.
    for (const auto& item : std::filesystem::directory_iterator(".", error)) {
        if (!item.is_regular_file(error)) continue;
        std::string name = item.path().filename().string();
        if (!name.empty() && name[0] == '.') continue;  // hidden
        if (Has_Extension(name, extension)) names.push_back(name);
    }
    return names;
}

}  // namespace

void ScenarioDescription::Set(const char* description, const char* file_name, const char* digest)
{
    Copy_Text(Description, sizeof(Description), description);
    Copy_Text(FileName, sizeof(FileName), file_name);
    Copy_Text(Digest, sizeof(Digest), digest);
}

SessionClass::SessionClass() : ModemServiceOn(1)
{
    Clear_Scores();
}

void SessionClass::Init_Once()
{
    Read_Settings();
    Read_Scenario_Descriptions();
    MachineID = Compute_Unique_ID();
}

void SessionClass::Free_Settings_Lists()
{
    InitStrings.Free();
    PhoneBook.Free();
}

void SessionClass::Free_Lists()
{
    ScenarioList.Free();
    Free_Settings_Lists();
    Players.Free();
    GameList.Free();
    ChatList.Free();
}

void SessionClass::Read_Settings()
{
    // The lists are emptied first, so reading the settings again replaces the entries instead of
    // doubling them.
    Free_Settings_Lists();
    QVFileClass file(SettingsFileName);
    INIClass ini;
    // Without a readable file the two lists stay empty and the other members keep the values they
    // had.
    if (!file.Exists() || !ini.Load(file)) return;

    char text[130];
    ini.Get_String(MULTIPLAYER, "Handle", "Noname", text, sizeof(text));
    Copy_Text(Handle, sizeof(Handle), text);
    PreferredColor = uint8_t(ini.Get_Int(MULTIPLAYER, "Color", 0));
    PlayerHouse = uint8_t(ini.Get_Int(MULTIPLAYER, "Side", 8));
    PhoneIndex = ini.Get_Int(MULTIPLAYER, "PhoneIndex", -1);
    CheckHeap = ini.Get_Int(MULTIPLAYER, "CheckHeap", 0);

    SerialSettingsRecord& serial = SerialSettings;
    serial.Port = ini.Get_Hex(SERIAL_DEFAULTS, "Port", 0);
    serial.IRQ = ini.Get_Int(SERIAL_DEFAULTS, "IRQ", -1);
    serial.Baud = ini.Get_Int(SERIAL_DEFAULTS, "Baud", -1);
    ini.Get_String(SERIAL_DEFAULTS, "DialMethod", "T", text, sizeof(text));
    serial.DialMethod = std::strcmp(text, "P") == 0 ? 1 : 0;
    serial.InitStringIndex = ini.Get_Int(SERIAL_DEFAULTS, "InitStringIndex", 0);
    serial.CallWaitStringIndex = ini.Get_Int(SERIAL_DEFAULTS, "CallWaitStringIndex", 3);
    ini.Get_String(SERIAL_DEFAULTS, "CallWaitString", "", text, sizeof(text));
    Copy_Text(serial.CallWaitString, sizeof(serial.CallWaitString), text);
    // An IRQ or baud rate of 0 cannot be used, so all three fall back to the values they take when
    // their keys are missing: port 0, IRQ -1, baud -1.
    if (serial.IRQ == 0 || serial.Baud == 0) {
        serial.Port = 0;
        serial.IRQ = -1;
        serial.Baud = -1;
    }

    int count = ini.Entry_Count(INIT_STRINGS);
    for (int i = 0; i < count; ++i) {
        const char* key = ini.Get_Entry(INIT_STRINGS, i);
        if (key == nullptr) continue;
        auto* init = new InitString;
        ini.Get_String(INIT_STRINGS, key, "", init->Text, INIT_STRING_MAX);
        Upper(init->Text);
        InitStrings.Add(init);
    }
    // After a successful load there is at least one init string for InitStringIndex to name. ATZ
    // is the Hayes reset command.
    if (InitStrings.Count() == 0) {
        auto* init = new InitString;
        Copy_Text(init->Text, sizeof(init->Text), "ATZ");
        InitStrings.Add(init);
        serial.InitStringIndex = 0;
    }

    // The book is written from its last entry to its first, each under the
    // key of its position: read by key, so that the entries keep their
    // positions (which PhoneIndex names) over any number of saves.
    count = ini.Entry_Count(PHONE_BOOK);
    std::vector<std::pair<long, std::string>> entries;
    for (int i = 0; i < count; ++i) {
        const char* key = ini.Get_Entry(PHONE_BOOK, i);
        if (key == nullptr) continue;
        ini.Get_String(PHONE_BOOK, key, "", text, 129);
        char* end = nullptr;
        long number = std::strtol(key, &end, 10);
        // A key that does not begin with a number is sorted behind the numbered ones.
        entries.emplace_back(end != key ? number : 1L << 30, text);
    }
    // Keys read as 002, 001, 000 come out as 0, 1, 2. The sort is stable, so entries with equal
    // keys, such as those without a number, keep the order of the file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : entries) PhoneBook.Add(new PhoneEntry(Parse_Phone_Entry(entry.second.c_str())));
}

void SessionClass::Write_Settings()
{
    QVFileClass file(SettingsFileName);
    INIClass ini;
    // The old file is loaded first so that sections this method does not touch survive the save.
    // The sections it owns are cleared before they are filled, or entries removed from a list
    // would come back at the next read.
    if (file.Exists()) ini.Load(file);

    ini.Put_Int(MULTIPLAYER, "PhoneIndex", PhoneIndex);
    ini.Put_Int(MULTIPLAYER, "Color", PreferredColor);
    ini.Put_Int(MULTIPLAYER, "Side", PlayerHouse);
    char handle[MPLAYER_NAME_MAX + 1] = {};
    Copy_Text(handle, sizeof(handle), Handle);
    ini.Put_String(MULTIPLAYER, "Handle", handle);

    ini.Clear(SERIAL_DEFAULTS);
    char text[160];
    // The field is copied at its full width and ended behind its last byte, so a text that fills
    // it still has a terminator.
    std::memcpy(text, SerialSettings.CallWaitString, sizeof(SerialSettings.CallWaitString));
    text[sizeof(SerialSettings.CallWaitString)] = '\0';
    ini.Put_String(SERIAL_DEFAULTS, "CallWaitString", text);
    ini.Put_Int(SERIAL_DEFAULTS, "CallWaitStringIndex", SerialSettings.CallWaitStringIndex);
    ini.Put_Int(SERIAL_DEFAULTS, "InitStringIndex", SerialSettings.InitStringIndex);
    ini.Put_String(SERIAL_DEFAULTS, "DialMethod", SerialSettings.DialMethod ? "P" : "T");
    ini.Put_Int(SERIAL_DEFAULTS, "Baud", SerialSettings.Baud);
    ini.Put_Int(SERIAL_DEFAULTS, "IRQ", SerialSettings.IRQ);
    ini.Put_Int(SERIAL_DEFAULTS, "Port", SerialSettings.Port, 1);

    ini.Clear(INIT_STRINGS);
    for (int i = 0; i < InitStrings.Count(); ++i) {
        char key[16];
        // The zero-padded position is the key: entry 7 is written under 007.
        std::snprintf(key, sizeof(key), "%03d", i);
        ini.Put_String(INIT_STRINGS, key, InitStrings[i]->Text);
    }

    ini.Clear(PHONE_BOOK);
    for (int i = PhoneBook.Count() - 1; i >= 0; --i) {
        const PhoneEntry& entry = *PhoneBook[i];
        char key[16];
        std::snprintf(key, sizeof(key), "%03d", i);
        // The buffer is zeroed and must stay longer than the field copied into it, as the zero
        // left behind ends the text for the format below.
        char wait[17] = {};
        std::memcpy(wait, entry.Settings.CallWaitString, sizeof(entry.Settings.CallWaitString));
        // The nine fields must keep the order in which Parse_Phone_Entry takes them, with the port
        // in hexadecimal. The bar is the separator, so the texts must not contain one.
        std::snprintf(text, sizeof(text), "%s|%s|%x|%d|%d|%s|%d|%d|%s", entry.Name, entry.Number,
                      unsigned(entry.Settings.Port), int(entry.Settings.IRQ), int(entry.Settings.Baud),
                      entry.Settings.DialMethod ? "P" : "T", int(entry.Settings.InitStringIndex),
                      int(entry.Settings.CallWaitStringIndex), wait);
        ini.Put_String(PHONE_BOOK, key, text);
    }
    ini.Save(file);
}

void SessionClass::Read_Missions(FileClass& file)
{
    INIClass ini;
    if (!ini.Load(file)) return;
    int count = ini.Entry_Count("Missions");
    for (int i = 0; i < count; ++i) {
        const char* key = ini.Get_Entry("Missions", i);
        if (key == nullptr) continue;
        char description[129];
        // Each key of the section is a scenario's file name and its value the description. Such
        // scenarios get an empty digest, unlike the loose maps.
        ini.Get_String("Missions", key, "", description, sizeof(description));
        auto* scenario = new ScenarioDescription;
        scenario->Set(description, key, "");
        ScenarioList.Add(scenario);
    }
}

void SessionClass::Read_Scenario_Descriptions()
{
    // The list holds pointers to records made with new, so these are deleted before the list is
    // cleared.
    for (int i = 0; i < ScenarioList.Count(); ++i) delete ScenarioList[i];
    ScenarioList.Clear();
    {
        // The order of reading sets the order of the list: the official package, then the other
        // packages, then the single maps.
        QVFileClass official("MISSIONS.PKT");
        if (official.Exists()) Read_Missions(official);
    }
    for (const std::string& name : Files_With(".PKT")) {
        // The official package was read from the archives already.
        if (Same_Name(name, "MISSIONS.PKT")) continue;
        QVFileClass package(name.c_str());
        if (package.Exists()) Read_Missions(package);
    }
    for (const std::string& name : Files_With(".MPR")) {
        QVFileClass map(name.c_str());
        INIClass ini;
        if (!map.Exists() || !ini.Load(map)) continue;
        char description[129];
        char digest[33];
        // A single map describes itself, with stand-by texts for a missing name or digest, so a
        // map without these keys is still listed.
        ini.Get_String("Basic", "Name", "No Name", description, sizeof(description));
        ini.Get_String("Digest", "1", "No Digest", digest, sizeof(digest));
        auto* scenario = new ScenarioDescription;
        scenario->Set(description, name.c_str(), digest);
        ScenarioList.Add(scenario);
    }
}

// Mixes the time, the free disk space, the search path and the process number into one value. The
// result differs from run to run, and two copies started together on one machine are still told
// apart by their process numbers.
uint32_t SessionClass::Compute_Unique_ID()
{
    uint32_t value = uint32_t(std::time(nullptr));
    int64_t free_bytes = platform::Free_Disk_Space(nullptr);
    // A negative amount means that the space could not be found out, and the disk then adds
    // nothing to the value.
    if (free_bytes >= 0) {
        // The drive's free and total clusters, bytes a sector and sectors a
        // cluster, each as 16 bits; clusters of 4096 bytes.
        uint64_t clusters = uint64_t(free_bytes) / 4096u;
        // The cluster count goes in as two 16-bit halves: 1 GiB free is 262144 clusters, 0x40000,
        // which adds 0 and then 4. The constants after it, 512 times 8, give the same 4096 bytes a
        // cluster.
        Add_CRC(value, uint32_t(uint16_t(clusters)));
        Add_CRC(value, uint32_t(uint16_t(clusters >> 16)));
        Add_CRC(value, 512u);
        Add_CRC(value, 8u);
    }
    if (const char* path = std::getenv("PATH")) {
        // Each character is sign-extended before it is mixed in: the byte 0xE9 goes in as
        // 0xFFFFFFE9 whether or not char is signed on the platform.
        for (; *path != '\0'; ++path) Add_CRC(value, uint32_t(int32_t(static_cast<signed char>(*path))));
    }
    Add_CRC(value, platform::Net_Process_Id());
    return value;
}

// Turns the watched coordinate or address back into an object pointer. With WatchKind 0 it
// searches the heaps in turn and remembers the kind of the first match; with a kind set it looks
// in that heap only. WatchObject is null when nothing matches.
void SessionClass::Find_Watched_Object()
{
    WatchObject = nullptr;
    auto matches = [this](const ObjectClass* object) {
        // Either the position or the address is enough, so the object may be one that merely
        // stands at the watched coordinate.
        return object != nullptr && object->IsActive &&
               (int32_t(object->Coord) == WatchCoord || static_cast<const void*>(object) == WatchAddress);
    };
    auto look = [&](auto& heap, uint8_t kind) -> bool {
        if (WatchKind == 0) {
            // This search walks the raw slots and must skip the unallocated ones itself, while the
            // one for a known kind walks the list of active objects.
            for (int slot = 0; slot < heap.Length(); ++slot) {
                if (!heap.Is_Allocated(slot)) continue;
                if (matches(heap.Raw_Ptr(slot))) {
                    WatchKind = kind;
                    WatchObject = heap.Raw_Ptr(slot);
                    return true;
                }
            }
            return false;
        }
        if (WatchKind != kind) return false;
        for (int i = 0; i < heap.Count(); ++i) {
            if (matches(heap.Active_Ptr(i))) {
                WatchObject = heap.Active_Ptr(i);
                return true;
            }
        }
        return false;
    };
    // The first hit ends the chain, so the order of the heaps decides between objects at one
    // coordinate: an aircraft wins over a unit.
    if (look(Aircraft, RTTI_AIRCRAFT) || look(Anims, RTTI_ANIM) || look(Buildings, RTTI_BUILDING) ||
        look(Bullets, RTTI_BULLET) || look(Infantry, RTTI_INFANTRY) || look(Units, RTTI_UNIT)) {
        return;
    }
}

void SessionClass::Clear_Scores()
{
    GamesPlayed = 0;
    NumScores = 0;
    ScoreGame = 0;
    LastWinner = 0;
    for (ScoreRecord& record : Score) {
        std::memset(record.Name, 0, sizeof(record.Name));
        record.Wins = 0;
        // Filling with -1 instead of 0 keeps a game without a result apart from a score of zero.
        for (int32_t& score : record.GameScores) score = -1;
        record.Color = 0;
    }
}

// Gives each remote player a connection under its house number. Entry 0 of Players is passed over
// as the local player, so the others start at 1. Session types without a link return false.
bool SessionClass::Connect_Players()
{
    if (Type == GAME_MODEM || Type == GAME_NULL_MODEM) {
        // The serial link's one connection is the other player's.
        if (Players.Count() < 2) return false;
        NullModemManager.PeerID = Players[1]->HouseID;
        Players[1]->LastHeard = -1;
        return true;
    }
    if (Type != GAME_IPX && Type != GAME_INTERNET) return false;
    for (int i = 1; i < Players.Count(); ++i) {
        NetNode& player = *Players[i];
        HouseClass* house = HouseClass::Find_By_Type(player.HouseID);
        // The house must exist and carry the player's name, so the houses have to be set up first.
        // This keeps a connection from being tied to another player's house. A false result leaves
        // the connections made before it in place.
        if (house == nullptr || std::strncmp(house->PlayerName, player.Name, MPLAYER_NAME_MAX) != 0) return false;
        char name[MPLAYER_NAME_MAX + 1] = {};
        Copy_Text(name, sizeof(name), player.Name);
        if (!IpxManager.Create_Connection(player.HouseID, name, player.Address)) return false;
        player.LastHeard = -1;
    }
    return true;
}

bool SessionClass::Is_First_Human_House() const
{
    // The clamp keeps the search within the multiplayer houses whatever PlayerSlots holds; with 0
    // slots the loop does not run and the result is false.
    int last = HOUSE_MULTI1 + std::clamp(PlayerSlots, 0, MAX_PLAYERS);
    for (int number = HOUSE_MULTI1; number < last; ++number) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        // The first human house found settles the answer. Machines that hold the same houses
        // therefore agree on one of them without exchanging a message.
        if (house != nullptr && house->IsHuman) return house == PlayerPtr;
    }
    return false;
}

bool SessionClass::Save(PipeClass& pipe) const
{
    // Three single bytes and nine fields of four bytes make 39 bytes, the size that Load expects.
    // The two flags also take four bytes each, written as 0 or 1.
    ByteWriter out;
    out.Put(PreferredColor, 1);
    out.Put(Color, 1);
    out.Put(PlayerHouse, 1);
    out.Put(uint32_t(NumPlayers), 4);
    out.Put(Bases ? 1u : 0u, 4);
    out.Put(uint32_t(Credits), 4);
    out.Put(uint32_t(Gravlite), 4);
    out.Put(Goodies ? 1u : 0u, 4);
    out.Put(uint32_t(AIEnabled), 4);
    out.Put(uint32_t(UnitCount), 4);
    out.Put(uint32_t(LocalDefeated), 4);
    out.Put(uint32_t(SavingGame), 4);
    return pipe.Put(out.Bytes, out.Length) == out.Length;
}

bool SessionClass::Load(StrawClass& straw)
{
    uint8_t bytes[39];
    // The block is read whole before a member is set, so a short read leaves the session as it
    // was.
    if (straw.Get(bytes, sizeof(bytes)) != int(sizeof(bytes))) return false;
    ByteReader in{bytes};
    PreferredColor = uint8_t(in.Get(1));
    Color = uint8_t(in.Get(1));
    PlayerHouse = uint8_t(in.Get(1));
    NumPlayers = int32_t(in.Get(4));
    Bases = in.Get(4) != 0;
    Credits = int32_t(in.Get(4));
    Gravlite = int32_t(in.Get(4));
    Goodies = in.Get(4) != 0;
    AIEnabled = int32_t(in.Get(4));
    UnitCount = int32_t(in.Get(4));
    LocalDefeated = int32_t(in.Get(4));
    SavingGame = int32_t(in.Get(4));
    return true;
}

bool SessionClass::Write_Player_List(FileClass& file) const
{
    // The header takes 49 bytes: nine up to PlayerHouse, then ten fields of four bytes with the
    // player count last. It stores AIPlayers where Save stores AIEnabled, so the two layouts are
    // not interchangeable.
    ByteWriter out;
    out.Put(Type, 1);
    out.Put(uint32_t(Protocol), 1);
    out.Put(uint32_t(SendRate), 4);
    out.Put(PreferredColor, 1);
    out.Put(Color, 1);
    out.Put(PlayerHouse, 1);
    out.Put(uint32_t(NumPlayers), 4);
    out.Put(Bases ? 1u : 0u, 4);
    out.Put(uint32_t(Credits), 4);
    out.Put(uint32_t(Gravlite), 4);
    out.Put(Goodies ? 1u : 0u, 4);
    out.Put(uint32_t(AIPlayers), 4);
    out.Put(uint32_t(UnitCount), 4);
    out.Put(uint32_t(LocalDefeated), 4);
    out.Put(uint32_t(SavingGame), 4);
    out.Put(uint32_t(Players.Count()), 4);
    if (file.Write(out.Bytes, out.Length) != out.Length) return false;
    for (int i = 0; i < Players.Count(); ++i) {
        const NetNode& node = *Players[i];
        uint8_t bytes[sizeof(NetNode)];
        // The record is laid out by hand: the name from byte 0, the address from 12, side, colour
        // and house at 22, 23 and 24, and LastHeard in bytes 25 to 28, low byte first.
        // Read_Player_List uses the same offsets.
        std::memcpy(bytes, node.Name, MPLAYER_NAME_MAX);
        std::memcpy(bytes + 12, &node.Address, sizeof(IPXAddressClass));
        bytes[22] = node.Side;
        bytes[23] = node.Color;
        bytes[24] = uint8_t(node.HouseID);
        for (int b = 0; b < 4; ++b) bytes[25 + b] = uint8_t(uint32_t(node.LastHeard) >> (8 * b));
        if (file.Write(bytes, int(sizeof(bytes))) != int(sizeof(bytes))) return false;
    }
    return true;
}

// Reads and checks the header and the player records into local storage, and changes the session
// only when all of it has passed. A false result therefore leaves the session untouched, though
// the file position has moved.
bool SessionClass::Read_Player_List(FileClass& file)
{
    uint8_t bytes[PLAYER_LIST_HEADER_SIZE];
    if (file.Read(bytes, sizeof(bytes)) != int(sizeof(bytes))) return false;
    ByteReader in{bytes};
    // This moves the reader on to byte 1, where the protocol is taken up again once the checks are
    // done; the checks in between use fixed offsets and do not move it.
    uint8_t type = uint8_t(in.Get(1));
    // A kind, protocol or colour no game has is refused before anything
    // changes: a recording's header is outside input.
    constexpr int COLOURS = 8;
    constexpr int HOUSES = 20;
    if (type > GAME_SKIRMISH || bytes[1] > COMM_PROTOCOL_MULTI_E_COMP) return false;
    // Bytes 6 and 7 are PreferredColor and Color, behind the type, the protocol and the four bytes
    // of SendRate.
    if (bytes[6] >= COLOURS || bytes[7] >= COLOURS) return false;
    // The count is needed before the fields ahead of it are taken, so it is picked out by
    // position: nine bytes and nine fields of four put it at 45.
    int32_t count = int32_t(uint32_t(bytes[45]) | (uint32_t(bytes[46]) << 8) | (uint32_t(bytes[47]) << 16) |
                            (uint32_t(bytes[48]) << 24));
    if (count > MAX_PLAYERS) return false;
    std::vector<NetNode> nodes;
    for (int i = 0; i < count; ++i) {
        uint8_t record[sizeof(NetNode)];
        if (file.Read(record, int(sizeof(record))) != int(sizeof(record))) return false;
        NetNode node;
        std::memcpy(node.Name, record, MPLAYER_NAME_MAX);
        // A name from the file may fill its field, so its last byte is made the terminator.
        node.Name[MPLAYER_NAME_MAX - 1] = '\0';
        std::memcpy(static_cast<void*>(&node.Address), record + 12, sizeof(IPXAddressClass));
        node.Side = record[22];
        node.Color = record[23];
        // The signed conversion turns a stored 255 back into -1, the lowest house number that the
        // check below lets through.
        node.HouseID = int8_t(record[24]);
        node.LastHeard = int32_t(uint32_t(record[25]) | (uint32_t(record[26]) << 8) | (uint32_t(record[27]) << 16) |
                                 (uint32_t(record[28]) << 24));
        if (node.Color >= COLOURS || node.HouseID < -1 || node.HouseID >= HOUSES) return false;
        nodes.push_back(node);
    }
    // Nothing from here on can fail, and the fields must be taken in the order in which
    // Write_Player_List put them.
    Type = GameType(type);
    Protocol = int(in.Get(1));
    SendRate = int32_t(in.Get(4));
    PreferredColor = uint8_t(in.Get(1));
    Color = uint8_t(in.Get(1));
    PlayerHouse = uint8_t(in.Get(1));
    NumPlayers = int32_t(in.Get(4));
    Bases = in.Get(4) != 0;
    Credits = int32_t(in.Get(4));
    Gravlite = int32_t(in.Get(4));
    Goodies = in.Get(4) != 0;
    AIPlayers = int32_t(in.Get(4));
    UnitCount = int32_t(in.Get(4));
    LocalDefeated = int32_t(in.Get(4));
    SavingGame = int32_t(in.Get(4));
    // The old nodes are deleted before the list is cleared, and the new ones are heap copies that
    // the list then owns, since the local vector ends with this method.
    for (int i = 0; i < Players.Count(); ++i) delete Players[i];
    Players.Clear();
    for (const NetNode& node : nodes) Players.Add(new NetNode(node));
    return true;
}

IPXAddressClass SessionClass::Bridge_Address() const { return IPXAddressClass(DestNet, DestNode); }
