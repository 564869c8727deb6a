/*
 * Times an internet game and reports its outcome and the players' counts to the chat program.
 * Start_Game_Results clears the state of the last game, Stop_Game_Timer fixes the length, and
 * Send_Statistics_Packet then builds the fields, turns them into one wire buffer and either
 * delivers it or parks it in CachedResults. A parked report goes out on the next
 * Send_Statistics_Packet call or through Send_Held_Results. Building the packet overwrites the
 * houses' built counters, so it is meant to happen once, at the end of a game.
 */
#include "net/results.h"

#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "houses/counter.h"
#include "houses/house.h"
#include "library/file.h"
#include "library/diskfile.h"
#include "model/profile.h"
#include "model/qvfile.h"
#include "net/chatlink.h"
#include "net/internet.h"
#include "net/session.h"
#include "net/tagpacket.h"
#include "platform/cpu.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "ui/options.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

TickTimerClass GameTimer;
int32_t GameTimed = 0;
// Length of the game in timer ticks, 60 to the second, as Stop_Game_Timer left it.
int32_t GameDuration = 0;
int32_t ResultsSent = 0;
// A finished wire buffer waiting to go, or null. It is owned here until Deliver or
// Start_Game_Results frees it with delete[].
uint8_t* CachedResults = nullptr;
int32_t CachedResultsLength = 0;
// While set, a game that still has two human houses reports completion 0, whatever the houses'
// flags say.
int32_t ConnectionLost = 0;

namespace {

// Tries of the delivery, a second apart, before the report is given up (no
// chat program may ever take it).
constexpr int DELIVERY_TRIES = 5;

const char* const SIDE_CODES[20] = {"SPA", "GRE", "USS", "ENG", "ITA", "GER", "FRA", "TKY", "GUD", "BAD",
                                    "CIV", "JP ", "M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08"};

const char* On_Off(bool on) { return on ? "ON" : "OFF"; }

// The tag with its '?' standing for the player's digit.
void Player_Tag(char* out, const char* tag, int player)
{
    // Exactly four characters are taken, so a pattern may not be shorter. "NAM?" for player 1
    // becomes "NAM2": players count from 0 here and from 1 in the tags.
    std::memcpy(out, tag, 4);
    out[4] = '\0';
    for (int i = 0; i < 4; ++i) {
        if (out[i] == '?') out[i] = char('1' + player);
    }
}

// Turns the counters to network order in place and leaves them so; the caller has to turn them
// back before the game or a new count uses them. A house without this array simply gets no such
// field.
void Add_Counters(TaggedPacketClass& packet, const char* tag, int player, CounterArrayClass* counters)
{
    if (counters == nullptr) return;
    char name[5];
    Player_Tag(name, tag, player);
    counters->To_Network_Order();
    packet.Add_Field(new TaggedFieldClass(name, counters->Counters(), counters->Count() * 4));
}

// The scenario's [Basic] "Name", "Nulls-Ville" without one.
void Scenario_Name(char* out, int size)
{
    // The fallback is written first, so that each early return below leaves a usable name in out.
    std::snprintf(out, size_t(size), "Nulls-Ville");
    char file_name[520];
    std::snprintf(file_name, sizeof(file_name), "%s", CurrentScenario.ScenarioFileName);
    // The extension is replaced, not added to: a scenario file "ABC.MPR" is looked up as
    // "ABC.INI".
    char* dot = std::strrchr(file_name, '.');
    if (dot != nullptr) *dot = '\0';
    char ini_name[530];
    std::snprintf(ini_name, sizeof(ini_name), "%s.INI", file_name);
    QVFileClass file(ini_name);
    if (!file.Exists() || !file.Open()) return;
    // The scenario text, cut at 64 KB less a byte.
    static char text[65536];
    // The buffer is static and keeps the text of an earlier call. Clearing it, and reading one
    // byte less than it holds, ends the text with a zero whatever the file's length.
    std::memset(text, 0, sizeof(text));
    int read = file.Read(text, int(sizeof(text)) - 1);
    file.Close();
    if (read <= 0) return;
    char name[40];
    Profile_Get_String("Basic", "Name", "", name, sizeof(name), text);
    if (name[0] != '\0') std::snprintf(out, size_t(size), "%s", name);
}

// Adds the fields of one player. The order matters: the built counts go into the packet first,
// then the same arrays are cleared and refilled with what the house still owns, so the built
// totals are gone from the house afterwards.
void Add_Player(TaggedPacketClass& packet, int player, HouseClass* house)
{
    char tag[5];
    auto add = [&](const char* pattern, TaggedFieldClass* (*make)(const char*, HouseClass&)) {
        Player_Tag(tag, pattern, player);
        packet.Add_Field(make(tag, *house));
    };
    add("NAM?", [](const char* t, HouseClass& h) {
        char name[13] = {};
        // At most 12 characters go out; the thirteenth byte stays zero and ends the name.
        std::memcpy(name, h.PlayerName, 12);
        return new TaggedFieldClass(t, static_cast<const char*>(name));
    });
    add("SID?", [](const char* t, HouseClass& h) {
        return new TaggedFieldClass(t, h.ActLike < 20 ? SIDE_CODES[h.ActLike] : "???");
    });
    add("COL?", [](const char* t, HouseClass& h) {
        return new TaggedFieldClass(t, static_cast<unsigned char>(h.Type_Number() - HOUSE_MULTI1));
    });
    add("CRD?", [](const char* t, HouseClass& h) {
        return new TaggedFieldClass(t, static_cast<int32_t>(h.Credits + h.StoredOre));
    });
    CounterArrayClass** stats = house->Statistics;
    CounterArrayClass* built[5] = {stats[STAT_INFANTRY_BUILT], stats[STAT_UNITS_BUILT], stats[STAT_AIRCRAFT_BUILT],
                                   stats[STAT_BUILDINGS_BUILT], stats[STAT_VESSELS_BUILT]};
    const char* const built_tags[5] = {"INB?", "UNB?", "PLB?", "BLB?", "VSB?"};
    const char* const live_tags[5] = {"INL?", "UNL?", "PLL?", "BLL?", "VSL?"};
    for (int i = 0; i < 5; ++i) Add_Counters(packet, built_tags[i], player, built[i]);
    // The live counts are made in the built arrays.
    for (CounterArrayClass* counters : built) {
        if (counters == nullptr) continue;
        // Add_Counters left the array in network order, and the new count has to start from zero
        // in host order.
        counters->To_Host_Order();
        counters->Clear();
    }
    // Adds one to the counter of its type for each active object of this house. Objects without a
    // valid house or class are passed over, as are those the skip test picks out.
    auto count = [house](CounterArrayClass* counters, const auto& heap, auto skip) {
        if (counters == nullptr) return;
        for (int i = 0; i < heap.Count(); ++i) {
            auto* object = heap.Active_Ptr(i);
            if (object == nullptr || !object->House.Is_Valid() || &*object->House != house) continue;
            if (!object->Class.Is_Valid() || skip(*object)) continue;
            counters->Increment(object->Class.ID);
        }
    };
    auto none = [](const auto&) { return false; };
    // Civilians are left out of the live infantry count; the other four kinds are counted without
    // exception.
    count(built[0], Infantry, [](const InfantryClass& soldier) { return soldier.Class->IsCivilian != 0; });
    count(built[1], Units, none);
    count(built[2], Aircraft, none);
    count(built[3], Buildings, none);
    count(built[4], Vessels, none);
    for (int i = 0; i < 5; ++i) Add_Counters(packet, live_tags[i], player, built[i]);
    const char* const killed_tags[5] = {"INK?", "UNK?", "PLK?", "BLK?", "VSK?"};
    const int killed[5] = {STAT_INFANTRY_KILLED, STAT_UNITS_KILLED, STAT_AIRCRAFT_KILLED, STAT_BUILDINGS_KILLED,
                           STAT_VESSELS_KILLED};
    for (int i = 0; i < 5; ++i) Add_Counters(packet, killed_tags[i], player, stats[killed[i]]);
    Add_Counters(packet, "BLC?", player, stats[STAT_BUILDINGS_CAPTURED]);
    Add_Counters(packet, "CRA?", player, stats[STAT_CRATES_FOUND]);
    Player_Tag(tag, "HRV?", player);
    packet.Add_Field(new TaggedFieldClass(tag, static_cast<uint32_t>(house->TotalHarvested)));
    // The counters go back to the order the game counts in.
    for (int i = 0; i < STAT_COUNT; ++i) {
        if (stats[i] != nullptr) stats[i]->To_Host_Order();
    }
}

// Takes ownership of wire and frees it whether or not it was delivered. With five tries there are
// at most four waits of 60 ticks, as none follows the last try. ResultsSent is set even after a
// failure, which keeps Send_Held_Results from trying again.
void Deliver(uint8_t* wire, int length)
{
    // The copy in "packet.net" is of a report the chat program took: a
    // report it never took leaves no file that could pass for one it did.
    bool delivered = false;
    for (int attempt = 0; attempt < DELIVERY_TRIES && !delivered; ++attempt) {
        delivered = ChatLink.Send_Packet(wire, length, CHAT_GAME_RESULTS);
        if (!delivered && attempt + 1 < DELIVERY_TRIES) Delay_Ticks(60);
    }
    if (delivered) {
        DiskFileClass copy("packet.net");
        if (copy.Open(WRITE)) {
            copy.Write(wire, length);
            copy.Close();
        }
    }
    delete[] wire;
    ResultsSent = 1;
}

}  // namespace

void Start_Game_Results()
{
    Start_Game_Timer();
    ResultsSent = 0;
    // A report still held from an earlier game is dropped here, before it could be taken for this
    // game's.
    delete[] CachedResults;
    CachedResults = nullptr;
    CachedResultsLength = 0;
    ConnectionLost = 0;
}

void Start_Game_Timer()
{
    GameTimer.Reset(0, true);
    GameTimed = 1;
}

void Stop_Game_Timer()
{
    // Must come before the packet is built: the duration and frame rate fields read GameDuration,
    // not the running timer.
    GameDuration = int32_t(GameTimer.Elapsed());
    GameTimed = 0;
}

uint32_t Results_Timer_Elapsed() { return GameTimed ? GameTimer.Elapsed() : 0; }

// Compares the first two houses still played by humans, a and b in house order. Fewer than two
// gives -1, tested before ConnectionLost, so a house already handed to the computer rules out code
// 0.
int Game_Completion_Code()
{
    HouseClass* found[2] = {};
    int seen = 0;
    int players = Session.Players.Count();
    for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + players && number <= HOUSE_MULTI8 && seen < 2; ++number) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        if (house != nullptr && house->IsHuman) found[seen++] = house;
    }
    if (seen < 2) return -1;
    if (ConnectionLost) return 0;
    HouseClass& a = *found[0];
    HouseClass& b = *found[1];
    // The house flag that would tell a surrender (bit 21 of the flags) is
    // kept by nothing: codes 2 and 5 do not arise.
    const bool a_surrendered = false;
    const bool b_surrendered = false;
    // With neither house defeated, b's ResultFlag gives 3 and a's gives 6; with both flags set,
    // a's wins. With b defeated the code is 1, or 6 if a's flag is set. With only a defeated it is
    // 4, whatever the flags. With nothing set it stays -1.
    int code = -1;
    if (a.ResultFlag) code = 6;
    if (b.ResultFlag) code = 3;
    if (b.IsDefeated) {
        code = b_surrendered ? 2 : 1;
    } else if (b.ResultFlag) {
        code = 3;
    }
    if (!b.IsDefeated && a.IsDefeated) {
        code = a_surrendered ? 5 : 4;
    } else if (a.ResultFlag) {
        code = 6;
    }
    return code;
}

// The caller owns the packet and deletes it. The completion code is also handed back, because it
// decides whether the report may go now or is held.
TaggedPacketClass* Build_Statistics_Packet(int& completion)
{
    auto* packet = new TaggedPacketClass;
    packet->ID = 0;
    auto add = [packet](TaggedFieldClass* field) { packet->Add_Field(field); };
    add(new TaggedFieldClass("TYPE", static_cast<unsigned char>(InternetServer ? 50 : 51)));
    add(new TaggedFieldClass("IDNO", static_cast<uint32_t>(GameID)));
    add(new TaggedFieldClass("CRED", static_cast<uint32_t>(Session.Credits)));
    add(new TaggedFieldClass("BASE", On_Off(Session.Bases)));
    add(new TaggedFieldClass("GRVL", On_Off(Session.Gravlite != 0)));
    add(new TaggedFieldClass("CRAT", On_Off(Session.Goodies)));
    add(new TaggedFieldClass("AIPL", On_Off(Session.AIEnabled != 0)));
    add(new TaggedFieldClass("FLAG", On_Off((SpecialFlags & 0x08) != 0)));
    add(new TaggedFieldClass("UNIT", static_cast<uint32_t>(Session.UnitCount)));
    add(new TaggedFieldClass("TECH", static_cast<uint32_t>(BuildLevel)));
    char name[40];
    Scenario_Name(name, sizeof(name));
    add(new TaggedFieldClass("SCEN", static_cast<const char*>(name)));
    completion = Game_Completion_Code();
    add(new TaggedFieldClass("CMPL", static_cast<char>(completion)));
    // A GameDuration of 7250 ticks gives 120 seconds, and 3600 frames in that time give a rate of
    // 30. Both divisions drop the remainder.
    int32_t seconds = GameDuration / 60;
    add(new TaggedFieldClass("DURA", seconds));
    // A game of less than a second has no frame rate.
    add(new TaggedFieldClass("AFPS", static_cast<int32_t>(seconds > 0 ? Frame / seconds : 0)));
    add(new TaggedFieldClass("PROC", static_cast<char>(0)));
    // A signed 32-bit count: more memory than it holds reads as its largest.
    uint64_t memory = platform::Physical_Memory_Bytes();
    add(new TaggedFieldClass("MEMO", static_cast<int32_t>(memory > 0x7FFFFFFFu ? 0x7FFFFFFFu : memory)));
    add(new TaggedFieldClass("SPED", static_cast<char>(PlayerOptions.GameSpeed)));
    char version[40];
    std::snprintf(version, sizeof(version), "V%s", VersionInfo.Version_Name());
    add(new TaggedFieldClass("VERS", static_cast<const char*>(version)));
    for (int player = 0; player < 2; ++player) {
        // Only the first two multiplayer houses are reported; if one does not exist, its fields
        // are absent from the packet.
        HouseClass* house = HouseClass::Find_By_Type(HOUSE_MULTI1 + player);
        if (house != nullptr) Add_Player(*packet, player, house);
    }
    return packet;
}

void Send_Statistics_Packet()
{
    if (CachedResults != nullptr) {
        uint8_t* wire = CachedResults;
        int length = CachedResultsLength;
        // The cache lets go of the buffer before Deliver frees it, so that no pointer to freed
        // memory stays behind.
        CachedResults = nullptr;
        CachedResultsLength = 0;
        Deliver(wire, length);
        return;
    }
    int completion = -1;
    TaggedPacketClass* packet = Build_Statistics_Packet(completion);
    int length = 0;
    uint8_t* wire = packet->Create_Wire(length);
    // The wire buffer is used after the packet is gone; it belongs to this function until Deliver
    // or the cache takes it.
    delete packet;
    // ResultsSent stays 0 here, which is what lets Send_Held_Results deliver the report later. The
    // held report keeps the completion code it was built with.
    if (completion == 3 || completion == 6) {
        CachedResults = wire;
        CachedResultsLength = length;
        return;
    }
    Deliver(wire, length);
}

void Send_Held_Results()
{
    if (!ResultsSent && CachedResults != nullptr) Send_Statistics_Packet();
}
