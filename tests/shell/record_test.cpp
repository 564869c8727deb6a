// Recording and playback on the data kit's missions, in-process on the
// headless display and the manual clock: a mission played with scripted
// clicks and keys and recorded into "RECORD.BIN" plays back as the same
// game, frame by frame, view and selection included; a header that is cut
// short or holds what no game has is refused and changes nothing; a
// recording cut short or with damaged frames ends its playback cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "houses/house.h"
#include "library/bytes.h"
#include "library/memfile.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/record.h"
#include "shell/select.h"
#include "shell/special.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "ui/options.h"

namespace {

constexpr uint16_t SCAN_RETURN = 0x28;
constexpr uint16_t SCAN_HOME = 0x4A;
constexpr uint16_t SCAN_S = 0x16;

void Press(uint16_t scancode)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::KEY_DOWN;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(event);
}

void Pointer(platform::InputEvent::Type kind, int x, int y)
{
    platform::InputEvent event;
    event.Kind = kind;
    event.Button = 1;
    event.X = x;
    event.Y = y;
    platform::Inject_Input_Event(event);
}

// What a playback must hold alike at each frame's end: the frame's state
// sum; each vehicle's, soldier's and building's type, owner, place,
// strength and mission; the houses' money; the view and the selection.
uint32_t Frame_State()
{
    uint32_t sum = StateCRC;
    testsupport::Add_Objects(sum, Units);
    testsupport::Add_Objects(sum, Infantry);
    testsupport::Add_Objects(sum, Buildings);
    for (int i = 0; i < Houses.Count(); ++i) Add_CRC(sum, uint32_t(Houses.Active_Ptr(i)->Credits));
    Add_CRC(sum, Map.TacticalCoord);
    for (int i = 0; i < CurrentObject.Count(); ++i) Add_CRC(sum, As_Target(CurrentObject[i]));
    return sum;
}

std::vector<uint8_t> File_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write_Bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
}

class Recording : public testsupport::KitGameTest {
public:
    Recording()
    {
        PlayerOptions.GameSpeed = 0;
        Session.Record = Session.Play = false;
    }
    ~Recording() override
    {
        if (Session.RecordFile != nullptr) Session.RecordFile->Close();
        Session.RecordFile = nullptr;
        Session.Record = Session.Play = false;
        PlayerOptions.GameSpeed = 3;
        SpecialFlags &= ~SPECIAL_PLAY_INTRO;
    }

    // One frame of the game loop, its state kept; false once it is over.
    bool Step()
    {
        if (Main_Loop()) return false;
        Sums.push_back(Frame_State());
        return true;
    }
    void Steps(int frames)
    {
        for (int f = 0; f < frames; ++f) ASSERT_TRUE(Step());
    }
    // The mouse on the object or cell at the coordinate, pressed and let
    // go, a frame for each.
    void Click(COORDINATE coord)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(Map.Coord_To_Pixel(coord, x, y));
        x += Map.TacPixelX;
        y += Map.TacPixelY;
        Pointer(platform::InputEvent::POINTER_MOVE, x, y);
        Steps(1);
        Pointer(platform::InputEvent::BUTTON_DOWN, x, y);
        Steps(1);
        Pointer(platform::InputEvent::BUTTON_UP, x, y);
        Steps(1);
    }
    static UnitClass* Unit_In(CELL cell)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            if (Cell_Of_Coord(Units.Active_Ptr(i)->Coord) == cell) return Units.Active_Ptr(i);
        }
        return nullptr;
    }

    // The player's game, recorded: two tanks sent off, one against the
    // enemy's nearest tank, the view brought to the selection.
    void Play_Recorded_Orders()
    {
        Steps(2);
        UnitClass* first = Unit_In(datakit::KIT_PLAYER_CELLS[0]);
        UnitClass* second = Unit_In(datakit::KIT_PLAYER_CELLS[1]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Click(first->Center_Coord());
        ASSERT_TRUE(first->IsSelected);
        Click(Cell_Center_Coord(datakit::KIT_ENEMY_CELLS[0]));
        Steps(20);
        Click(second->Center_Coord());
        ASSERT_TRUE(second->IsSelected);
        Click(Cell_Center_Coord(CELL(datakit::KIT_HOME_CELL + 3 * 128 + 4)));
        Press(SCAN_HOME);
        Steps(120);
        EXPECT_NE(Cell_Of_Coord(second->Coord), datakit::KIT_PLAYER_CELLS[1]) << "the tank never drove";
    }

    // The first mission chosen from the menu (the first button, the middle
    // difficulty, the first side) and played, recorded.
    void Record_Campaign(bool soviet)
    {
        Session.Record = true;
        Press(SCAN_RETURN);
        Press(SCAN_RETURN);
        Press(soviet ? SCAN_S : SCAN_RETURN);
        ASSERT_TRUE(Choose_Game(1));
        ASSERT_NE(Session.RecordFile, nullptr);
        Play_Recorded_Orders();
        Session.RecordFile->Close();
        Session.Record = false;
    }

    // The skirmish map begun as the game selection begins it, seeded,
    // recorded.
    void Record_Skirmish()
    {
        Skirmish_Session(3, true, 6);
        GameRunning = true;
        Frame = 0;
        OutList.Clear();
        DoList.Clear();
        Seed = 4711;
        CurrentScenario.SyncRandom.Seed = uint32_t(Seed);
        CurrentScenario.Set_Scenario_Name("SCM01EA.INI");
        Session.Record = true;
        ASSERT_TRUE(Start_Recording());
        ASSERT_TRUE(Begin("SCM01EA.INI"));
        Map.Render();
        Steps(1);
        // The skirmish's first vehicles of the player's.
        UnitClass* own = nullptr;
        for (int i = 0; i < Units.Count() && own == nullptr; ++i) {
            if (Units.Active_Ptr(i)->House == PlayerPtr && Units.Active_Ptr(i)->Class->ID != UNIT_MCV) {
                own = Units.Active_Ptr(i);
            }
        }
        ASSERT_NE(own, nullptr);
        Map.Center_Map(own->Coord);
        Steps(1);
        Click(own->Center_Coord());
        ASSERT_TRUE(own->IsSelected);
        Click(own->Center_Coord() + 0x300);
        Steps(100);
        Session.RecordFile->Close();
        Session.Record = false;
    }

    // The playback of "RECORD.BIN" as the game selection starts it, played
    // to its end (at most the frames given).
    void Play_Back(int most)
    {
        Sums.clear();
        Session.Play = true;
        ASSERT_TRUE(Choose_Game(1));
        ASSERT_TRUE(Session.Play);
        for (int f = 0; f < most && Step(); ++f) {
        }
    }

    std::vector<uint32_t> Sums;
};

}  // namespace

TEST_F(Recording, AMissionPlayedBackIsTheSameGameFrameByFrame)
{
    struct Case {
        const char* What;
        std::function<void(Recording&)> Record;
    } cases[] = {
        {"the campaign's first mission", [](Recording& r) { r.Record_Campaign(false); }},
        {"the soviet side's", [](Recording& r) { r.Record_Campaign(true); }},
        {"a skirmish", [](Recording& r) { r.Record_Skirmish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Sums.clear();
        c.Record(*this);
        if (HasFatalFailure()) return;
        const std::vector<uint32_t> recorded = Sums;
        const COORDINATE view = Map.TacticalCoord;
        std::vector<TARGET> selected;
        for (int i = 0; i < CurrentObject.Count(); ++i) selected.push_back(As_Target(CurrentObject[i]));
        const GameType type = Session.Type;
        const std::string scenario = CurrentScenario.ScenarioFileName;
        ASSERT_FALSE(selected.empty());

        // The game is forgotten; the playback starts it from the header.
        Unselect_All();
        Clear_Scenario();
        Session.Type = GAME_NORMAL;
        if (type != GAME_NORMAL) Session.Free_Lists();
        Play_Back(int(recorded.size()) + 50);
        EXPECT_FALSE(GameRunning) << "the end of the recording ends the playback";
        EXPECT_EQ(Session.Type, type);
        EXPECT_EQ(CurrentScenario.ScenarioFileName, scenario);
        EXPECT_TRUE(testsupport::Same_Sums(recorded, Sums));
        EXPECT_EQ(Map.TacticalCoord, view);
        std::vector<TARGET> now;
        for (int i = 0; i < CurrentObject.Count(); ++i) now.push_back(As_Target(CurrentObject[i]));
        EXPECT_EQ(now, selected);
        Session.Play = false;
        Session.RecordFile = nullptr;
        Unselect_All();
        Clear_Scenario();
    }
}

TEST_F(Recording, TheHeaderHoldsTheGamesStartingValuesInItsLayout)
{
    Skirmish_Session(5, false, 7);
    NodeNameType* other = new NodeNameType;
    std::snprintf(other->Name, sizeof other->Name, "Other");
    other->Color = 2;
    other->House = 13;
    other->ProcessTime = 0x01020304;
    Session.Players.Add(other);
    Session.Protocol = COMM_PROTOCOL_MULTI_E_COMP;
    Session.SendRate = 4;
    Session.Color = Session.PreferredColor = 5;
    Session.Gravlite = 1;
    BuildLevel = 7;
    Seed = 0x1234;
    CurrentScenario.Set_Scenario_Name("SCM01EA.INI");
    ChosenHouse = 12;
    SpecialFlags = SPECIAL_SHROUD_REGROWS | SPECIAL_CAPTURE_THE_FLAG;
    PlayerOptions.GameSpeed = 5;

    std::vector<uint8_t> bytes(4096);
    MemoryFileClass file(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(file.Open(WRITE));
    ASSERT_TRUE(Save_Recording_Header(file));
    const int size = file.Size();
    file.Close();
    const size_t tail = SessionClass::PLAYER_LIST_FIXED_SIZE + 2 * SessionClass::PLAYER_NODE_SIZE;
    ASSERT_EQ(size_t(size), tail + RECORDING_HEADER_TAIL_SIZE);
    EXPECT_EQ(bytes[0], GAME_SKIRMISH);
    EXPECT_EQ(bytes[1], COMM_PROTOCOL_MULTI_E_COMP);
    EXPECT_EQ(Get_U32(bytes.data(), 2), 4u);
    EXPECT_EQ(bytes[7], 5);
    EXPECT_EQ(Get_U32(bytes.data(), 9 + 4 * 5), 3u);   // the computer players
    EXPECT_EQ(Get_U32(bytes.data(), 9 + 4 * 9), 2u);   // the players
    const uint8_t* node = bytes.data() + SessionClass::PLAYER_LIST_FIXED_SIZE + SessionClass::PLAYER_NODE_SIZE;
    EXPECT_STREQ(reinterpret_cast<const char*>(node), "Other");
    EXPECT_EQ(node[23], 2);
    EXPECT_EQ(node[24], 13);
    EXPECT_EQ(Get_U32(node, 25), 0x01020304u);
    EXPECT_EQ(Get_U32(bytes.data(), tail), 7u);
    EXPECT_EQ(Get_U32(bytes.data(), tail + 8), 0x1234u);
    EXPECT_EQ(Get_U32(bytes.data(), tail + 12), 1u);
    EXPECT_EQ(bytes[tail + 16], 12);
    EXPECT_EQ(Get_U32(bytes.data(), tail + 17), SPECIAL_SHROUD_REGROWS | SPECIAL_CAPTURE_THE_FLAG);
    EXPECT_EQ(Get_U32(bytes.data(), tail + 21), 5u);  // the options record starts with the game speed

    // Read back over other values, the header's come back.
    auto scramble = [] {
        Session.Type = GAME_NORMAL;
        Session.Free_Lists();
        Session.Protocol = 0;
        Session.Color = 0;
        BuildLevel = 1;
        Seed = 0;
        ChosenHouse = 8;
        SpecialFlags = 0;
        PlayerOptions.GameSpeed = 3;
        CurrentScenario.Set_Scenario_Name("SCG01EA.INI");
    };
    scramble();
    ASSERT_TRUE(file.Open(READ));
    ASSERT_TRUE(Load_Recording_Header(file));
    file.Close();
    EXPECT_EQ(Session.Type, GAME_SKIRMISH);
    EXPECT_EQ(Session.Protocol, COMM_PROTOCOL_MULTI_E_COMP);
    EXPECT_EQ(Session.Color, 5);
    ASSERT_EQ(Session.Players.Count(), 2);
    EXPECT_STREQ(Session.Players[1]->Name, "Other");
    EXPECT_EQ(Session.Players[1]->House, 13);
    EXPECT_EQ(Session.Players[1]->ProcessTime, 0x01020304);
    EXPECT_EQ(BuildLevel, 7);
    EXPECT_EQ(Seed, 0x1234);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, 0x1234u);
    EXPECT_EQ(ChosenHouse, 12);
    EXPECT_EQ(SpecialFlags, SPECIAL_SHROUD_REGROWS | SPECIAL_CAPTURE_THE_FLAG);
    EXPECT_EQ(PlayerOptions.GameSpeed, 5);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCM01EA.INI");

    // A damaged header is refused and changes nothing.
    const std::vector<uint8_t> good(bytes.begin(), bytes.begin() + size);
    const size_t second_node = SessionClass::PLAYER_LIST_FIXED_SIZE + SessionClass::PLAYER_NODE_SIZE;
    struct Damage {
        const char* What;
        size_t Length;  // the bytes kept
        size_t At;      // a byte set to Value (past the end: none)
        uint8_t Value;
    } damages[] = {
        {"empty", 0, size_t(-1), 0},
        {"cut in the session's block", 20, size_t(-1), 0},
        {"cut before the players", SessionClass::PLAYER_LIST_FIXED_SIZE, size_t(-1), 0},
        {"cut in a player", second_node + 10, size_t(-1), 0},
        {"cut before the options", tail + 21, size_t(-1), 0},
        {"one byte short", good.size() - 1, size_t(-1), 0},
        {"an unknown game kind", good.size(), 0, 9},
        {"an unknown protocol", good.size(), 1, 3},
        {"a colour no player has", good.size(), 7, 8},
        {"nine players", good.size(), 9 + 4 * 9, 9},
        {"a player's colour no player has", good.size(), second_node + 23, 8},
        {"a player's house past the houses", good.size(), second_node + 24, 20},
        {"a scenario that is not there", good.size(), tail + 12, 77},
        {"a scenario number past 99", good.size(), tail + 13, 1},
        {"a chosen house past the houses", good.size(), tail + 16, 20},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.What);
        std::vector<uint8_t> damaged(good.begin(), good.begin() + std::ptrdiff_t(d.Length));
        if (d.At < damaged.size()) damaged[d.At] = d.Value;
        scramble();
        uint8_t none = 0;
        MemoryFileClass in(damaged.empty() ? &none : damaged.data(), int(damaged.size()));
        in.Open(READ);
        EXPECT_FALSE(Load_Recording_Header(in));
        EXPECT_EQ(Session.Type, GAME_NORMAL);
        EXPECT_EQ(Session.Players.Count(), 0);
        EXPECT_EQ(BuildLevel, 1);
        EXPECT_EQ(Seed, 0);
        EXPECT_EQ(PlayerOptions.GameSpeed, 3);
        EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG01EA.INI");
    }
    Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
    Session.SendRate = 3;
    Session.Color = Session.PreferredColor = 0;
    Session.Gravlite = 0;
    SpecialFlags = 0;
}

TEST_F(Recording, ACutOrDamagedRecordingEndsItsPlaybackCleanly)
{
    Record_Skirmish();
    if (HasFatalFailure()) return;
    const size_t frames = Sums.size();
    const std::string path = Screen.Dir.File("RECORD.BIN");
    const std::vector<uint8_t> good = File_Bytes(path);
    const size_t header = SessionClass::PLAYER_LIST_FIXED_SIZE + SessionClass::PLAYER_NODE_SIZE +
                          RECORDING_HEADER_TAIL_SIZE;
    ASSERT_GT(good.size(), header + 100);

    auto play = [&](const std::vector<uint8_t>& bytes, const char* what) {
        SCOPED_TRACE(what);
        Write_Bytes(path, bytes);
        Unselect_All();
        Clear_Scenario();
        Play_Back(int(frames) + 50);
        EXPECT_FALSE(GameRunning) << "the playback never ended";
        EXPECT_LE(Sums.size(), frames + 1);
        if (Session.RecordFile != nullptr) Session.RecordFile->Close();
        Session.Play = false;
        Session.RecordFile = nullptr;
    };
    // Cut anywhere in the frames: the playback ends where the file does.
    for (size_t cut : {header, header + 3, header + 13, (header + good.size()) / 2, good.size() - 7}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(cut));
        play(bytes, ("cut at " + std::to_string(cut)).c_str());
    }
    // Bytes of the frames flipped: views, selections and counts that are
    // nonsense are followed or refused, and the end of the file ends it.
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 12; ++i) {
            size_t at = header + random() % (bytes.size() - header);
            bytes[at] = uint8_t(random());
        }
        play(bytes, ("flipped, round " + std::to_string(round)).c_str());
    }
}

TEST_F(Recording, LeftAloneInAttractModeTheMenuGivesWayToThePlaybackWhichAKeyEnds)
{
    Record_Skirmish();
    if (HasFatalFailure()) return;
    Unselect_All();
    Clear_Scenario();
    Session.Free_Lists();
    Session.Type = GAME_NORMAL;
    Session.Attract = true;
    ASSERT_TRUE(Choose_Game(1));
    EXPECT_TRUE(Session.Play);
    EXPECT_EQ(Session.Type, GAME_SKIRMISH);
    Sums.clear();
    Steps(5);
    // Any key ends the demonstration.
    Press(SCAN_RETURN);
    for (int f = 0; f < 5 && Step(); ++f) {
    }
    EXPECT_FALSE(GameRunning);
    EXPECT_LT(Sums.size(), 10u);
    Session.Attract = false;
}

TEST_F(Recording, ARecordingThatCannotBeOpenedTurnsItselfOff)
{
    // No file: the playback is off, and the game selection shows its menu.
    std::remove(Screen.Dir.File("RECORD.BIN").c_str());
    Session.Play = true;
    EXPECT_FALSE(Start_Playback());
    EXPECT_FALSE(Session.Play);
    EXPECT_EQ(Session.RecordFile, nullptr);

    // A recording that cannot be written (its name taken by a folder): off,
    // without a message and without asking for the data disc.
    std::filesystem::create_directory(Screen.Dir.File("RECORD.BIN"));
    Session.Record = true;
    EXPECT_FALSE(Start_Recording());
    EXPECT_FALSE(Session.Record);
    EXPECT_EQ(Session.RecordFile, nullptr);
    std::filesystem::remove(Screen.Dir.File("RECORD.BIN"));
}
