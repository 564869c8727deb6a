#include "shell/record.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/housetype.h"
#include "library/bytes.h"
#include "library/memfile.h"
#include "model/object.h"
#include "model/qvfile.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/special.h"
#include "ui/options.h"

namespace {

constexpr const char* RECORDING_NAME = "RECORD.BIN";
// The special options are the low byte of their word; the bit above says
// that the chat program started the game, which no playback may take over.
constexpr uint32_t SPECIAL_OPTION_BITS = 0xFF;
constexpr int HOUSE_GOOD_GUY = 8;
constexpr int HOUSE_BAD_GUY = 9;

// The recording file: the game's archive-aware file, so that a playback
// may come from an archive, but quiet. A recording that cannot be opened
// or written turns itself off; it never asks for the data disc.
class RecordingFileClass : public QVFileClass {
public:
    RecordingFileClass() : QVFileClass(RECORDING_NAME) {}
    void Report_Error(int, bool, const char*) override {}
};
RecordingFileClass RecordingFile;

// The scenario a recording plays: a campaign mission of the side the
// chosen house stands for, or the multiplayer map, of the number.
void Recorded_Scenario_Name(uint8_t type, int number, int house, char (&name)[32])
{
    char side = type != GAME_NORMAL ? 'M' : (house == HOUSE_BAD_GUY || house == HOUSE_USSR) ? 'U' : 'G';
    std::snprintf(name, sizeof name, "SC%c%02dEA.INI", side, number);
}

// The sum of the selection's target words, added with wrap-around.
uint32_t Selection_Sum()
{
    uint32_t sum = 0;
    for (int i = 0; i < CurrentObject.Count(); ++i) sum += As_Target(CurrentObject[i]);
    return sum;
}

bool Read_Word(FileClass& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4) return false;
    value = Get_U32(bytes, 0);
    return true;
}

void Record_Frame(FileClass& file)
{
    std::vector<uint8_t> bytes(12 + 4 * size_t(CurrentObject.Count()));
    Put_U32(bytes.data(), 0, Map.TacticalCoord);
    Put_U32(bytes.data(), 4, uint32_t(CurrentObject.Count()));
    Put_U32(bytes.data(), 8, Selection_Sum());
    for (int i = 0; i < CurrentObject.Count(); ++i) Put_U32(bytes.data(), 12 + 4 * size_t(i), As_Target(CurrentObject[i]));
    file.Write(bytes.data(), int(bytes.size()));
}

void Play_Frame(FileClass& file)
{
    uint32_t position = 0;
    if (Read_Word(file, position) && position != Map.TacticalCoord) Map.Set_Tactical_Position(position);
    uint32_t count = 0;
    if (Read_Word(file, count)) {
        uint32_t recorded = 0;
        // A sum cut off counts as one that differs: what follows is read
        // as far as it goes.
        bool differs = !Read_Word(file, recorded) || recorded != Selection_Sum();
        if (differs) Unselect_All();
        SelectionVoiceOn = true;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t target = 0;
            // At the end of the file every further entry would read short.
            if (!Read_Word(file, target)) break;
            ObjectClass* object = As_Object(target);
            if (object != nullptr && differs && object->Select()) SelectionVoiceOn = false;
        }
        SelectionVoiceOn = true;
    }
    Map.Render();
}

}  // namespace

bool Save_Recording_Header(FileClass& file)
{
    bool whole = Session.Write_Player_List(file);
    uint8_t tail[RECORDING_HEADER_TAIL_SIZE];
    Put_U32(tail, 0, uint32_t(BuildLevel));
    Put_U32(tail, 4, ShowWholeMap ? 1 : 0);
    Put_U32(tail, 8, uint32_t(Seed));
    Put_U32(tail, 12, uint32_t(ScenarioNumber));
    // A campaign's side is in its scenario's name alone (the chosen house is
    // the same for both): the header's house says it, 8 or 9.
    int house = ChosenHouse;
    if (Session.Type == GAME_NORMAL && std::strlen(CurrentScenario.ScenarioFileName) > 2) {
        if (CurrentScenario.ScenarioFileName[2] == 'U') house = HOUSE_BAD_GUY;
        if (CurrentScenario.ScenarioFileName[2] == 'G') house = HOUSE_GOOD_GUY;
    }
    tail[16] = uint8_t(house);
    Put_U32(tail, 17, SpecialFlags & SPECIAL_OPTION_BITS);
    uint8_t options[PLAYER_OPTIONS_RECORD_SIZE];
    PlayerOptions.Write_Record(options);
    std::memcpy(tail + 21, options, sizeof options);
    static_assert(21 + PLAYER_OPTIONS_RECORD_SIZE == RECORDING_HEADER_TAIL_SIZE);
    return file.Write(tail, sizeof tail) == int(sizeof tail) && whole;
}

bool Load_Recording_Header(FileClass& file)
{
    // The whole header is read first and only taken when all of it is
    // there and sound, so that a refused one changes nothing.
    std::vector<uint8_t> header(SessionClass::PLAYER_LIST_FIXED_SIZE);
    if (file.Read(header.data(), int(header.size())) != int(header.size())) return false;
    int32_t players = int32_t(Get_U32(header.data(), SessionClass::PLAYER_LIST_FIXED_SIZE - 4));
    if (players > MAX_PLAYERS) return false;
    const size_t rest = size_t(players > 0 ? players : 0) * SessionClass::PLAYER_NODE_SIZE + RECORDING_HEADER_TAIL_SIZE;
    header.resize(header.size() + rest);
    if (file.Read(header.data() + SessionClass::PLAYER_LIST_FIXED_SIZE, int(rest)) != int(rest)) return false;

    const uint8_t* tail = header.data() + header.size() - RECORDING_HEADER_TAIL_SIZE;
    const int32_t number = int32_t(Get_U32(tail, 12));
    const int house = tail[16];
    if (number < 0 || number > 99 || house >= HOUSE_COUNT) return false;
    char name[32];
    Recorded_Scenario_Name(header[0], number, house, name);
    QVFileClass scenario(name);
    if (!scenario.Exists()) return false;

    MemoryFileClass block(header.data(), int(header.size() - RECORDING_HEADER_TAIL_SIZE));
    if (!block.Open(READ) || !Session.Read_Player_List(block)) return false;
    BuildLevel = int32_t(Get_U32(tail, 0));
    ShowWholeMap = Get_U32(tail, 4) != 0;
    Seed = int32_t(Get_U32(tail, 8));
    ChosenHouse = house;
    SpecialFlags = Get_U32(tail, 17) & SPECIAL_OPTION_BITS;
    uint8_t options[PLAYER_OPTIONS_RECORD_SIZE];
    std::memcpy(options, tail + 21, sizeof options);
    PlayerOptions.Read_Record(options);
    CurrentScenario.Set_Scenario_Name(name);
    // The game's random numbers run from the recorded seed, as they ran in
    // the recorded game.
    CurrentScenario.SyncRandom.Seed = uint32_t(Seed);
    return true;
}

void Record_Playback_Frame()
{
    FileClass* file = Session.RecordFile;
    if (file == nullptr) return;
    if (Session.Play) {
        Play_Frame(*file);
    } else if (Session.Record) {
        Record_Frame(*file);
    }
}

bool Start_Recording()
{
    if (!Session.Record) return false;
    // A playback reads the file; it is not written over meanwhile.
    if (Session.Play || !RecordingFile.Open(WRITE) || !Save_Recording_Header(RecordingFile)) {
        RecordingFile.Close();
        Session.Record = false;
        if (Session.RecordFile == &RecordingFile) Session.RecordFile = nullptr;
        return false;
    }
    Session.RecordFile = &RecordingFile;
    return true;
}

bool Start_Playback()
{
    if (!Session.Play) return false;
    if (!RecordingFile.Exists() || !RecordingFile.Open(READ) || !Load_Recording_Header(RecordingFile)) {
        RecordingFile.Close();
        Session.Play = false;
        if (Session.RecordFile == &RecordingFile) Session.RecordFile = nullptr;
        return false;
    }
    Session.RecordFile = &RecordingFile;
    return true;
}
