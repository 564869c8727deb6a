/*
 * Carries a scenario from its file name into play, and from its end to the next one.
 * Begin_Scenario has Prepare_Scenario empty the world, read the file and finish the set-up, then
 * shows the movies or the briefing. Winning, losing and restarting come back to Begin_Scenario
 * with a copy of the current name, unless the game stops there by clearing GameRunning or by
 * exiting. What has to outlast the clearing is kept apart from it: the Carryovers list,
 * CarriedMoney and a saved timer value. The rest builds and takes apart scenario names and walks
 * the scenario's fields through a record.
 */
#include "shell/lifecycle.h"

#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/base.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/timer.h"
#include "model/cargo.h"
#include "model/logic.h"
#include "model/qvfile.h"
#include "model/saveload.h"
#include "model/savetimer.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/briefing.h"
#include "shell/disc.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "shell/select.h"
#include "shell/init.h"
#include "shell/speech.h"
#include "shell/startup.h"
#include "shell/theme.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/theater.h"
#include "terrain/terrain.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/score.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

#include <cstdlib>

// Begin_Scenario sets this back to E7LostAtStart, so a replayed mission starts from the count it
// first began with. A win copies it the other way.
int32_t E7LostNow = 0;
int32_t E7LostAtStart = 0;
// Head of the list that owns the survivors' records; null when there are none. Creating objects
// from the records does not use them up, so they last until Free_Carryovers runs.
CarryoverClass* Carryovers = nullptr;

namespace {

constexpr int TXT_YES = 13;
constexpr int TXT_NO = 14;
constexpr int TXT_ACCOMPLISHED = 15;
constexpr int TXT_FAILED = 16;
constexpr int TXT_OK = 23;
constexpr int TXT_UNABLE_READ_SCENARIO = 179;
constexpr int TXT_MISSION = 303;
constexpr int TXT_REPLAY_MISSION = 309;
constexpr int TXT_RESTARTING = 356;
constexpr int VOX_ACCOMPLISHED = 0;  // "MISNWON1"
constexpr int VOX_FAIL = 1;          // "MISNLST1"
constexpr int FADE_TICKS = 7;
constexpr int END_MESSAGE_TICKS = 180;
constexpr int RESTART_TICKS = 60;
// The timing statistics' stopwatch of scenario reading.
constexpr int BENCH_SCENARIO = 21;

// Nothing moves the system ticks without a running system timer: a wait
// then ends at once rather than never.
bool Ticks_Run() { return TheSystemTimer != nullptr && TheSystemTimer->Is_Running(); }

void Wait_Ticks(CountdownClass<SystemTickSource>& countdown)
{
    // The one-millisecond sleep keeps the wait from taking a whole processor, while the background
    // service still runs on each turn.
    while (countdown.Value() > 0 && Ticks_Run()) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
}

void Add_Carryover(TechnoClass* object)
{
    // Only an object out on the map with strength left is a survivor; one in limbo is passed over
    // even when it is active.
    if (object == nullptr || !object->IsActive || object->IsInLimbo || object->Strength <= 0) return;
    CarryoverClass* record = new CarryoverClass(object);
    // The first record is itself the head, as the list has no separate anchor. Later ones go to
    // the tail, so they are created again in the order they were recorded.
    if (Carryovers == nullptr) {
        Carryovers = record;
    } else {
        record->Add_Tail(*Carryovers);
    }
}

// The survivors of the won mission, whoever owns them: buildings, then
// vehicles, infantry and ships, in heap order.
void Record_Carryovers()
{
    // The records of an earlier win go first, or its survivors would appear again beside the new
    // ones.
    Free_Carryovers();
    for (int i = 0; i < Buildings.Count(); ++i) Add_Carryover(Buildings.Active_Ptr(i));
    for (int i = 0; i < Units.Count(); ++i) Add_Carryover(Units.Active_Ptr(i));
    for (int i = 0; i < Infantry.Count(); ++i) Add_Carryover(Infantry.Active_Ptr(i));
    for (int i = 0; i < Vessels.Count(); ++i) Add_Carryover(Vessels.Active_Ptr(i));
}

// The end of a scenario told over the tactical view: "Mission" and the
// outcome, then the announcer, while the game waits for them.
void Announce_End(int outcome, int speech)
{
    // Drawn wherever the page and a font are there, the headless display
    // included: only the boxes need someone to answer them.
    if (VisibleView.Get_Width() > 0 && GameFonts[3] != nullptr) {
        ViewPortClass* old = Set_Draw_Page(&VisibleView);
        // Middle of the tactical view. A cell is 256 leptons and 24 pixels wide, and the 128
        // rounds to the nearest pixel: a view 2560 leptons wide gives 61568 >> 8 = 240 pixels, so
        // the text is placed 120 to the right of TacPixelX.
        int x = Map.TacPixelX + ((Map.TacLeptonWidth * 24 + 128) >> 8) / 2;
        Print_Text_Number_In_Color(TXT_MISSION, x, 60, 15, 0, 0x105);
        Print_Text_Number_In_Color(outcome, x, 90, 15, 0, 0x105);
        Set_Draw_Page(old);
    }
    // The pause starts counting before the wait for an earlier line, so time spent on that line is
    // taken off the 180 ticks.
    CountdownClass<SystemTickSource> message(END_MESSAGE_TICKS);
    // The announcer waits for any line still playing, and the game for the
    // announcer as well as the pause.
    while (Speech_Busy() && Ticks_Run()) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    Speak(speech);
    while ((message.Value() > 0 || Speech_Busy()) && Ticks_Run()) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
}

// The steps every end starts with: the default cursor, hidden, and the
// announcement unless a single-player scenario skips its score.
void Begin_End(int outcome, int speech)
{
    Map.Set_Default_Mouse(0, false);
    Hide_Mouse_Cursor();
    if (Session.Type != GAME_NORMAL) Session.GameTitle[0] = '\0';
    if (Session.Type != GAME_NORMAL || !CurrentScenario.IsSkipScore) Announce_End(outcome, speech);
}

// A multiplayer game is over for this machine.
void End_Multiplayer()
{
    // With Session.Play set, neither the game counter nor the score column moves and no score is
    // shown; the game only stops.
    if (!Session.Play) {
        Session.GamesPlayed++;
        Show_Multiplayer_Score();
        // The next game's scores go into the next column; from the fourth
        // game on into the last, the oldest moving out.
        if (Session.ScoreGame < 3) Session.ScoreGame++;
    }
    GameRunning = false;
    Show_Mouse_Cursor();
}

void Fade_In()
{
    GamePalette.Set_Gradually(FADE_TICKS, Background_Service);
    Show_Mouse_Cursor();
}

}  // namespace

void Free_Carryovers()
{
    while (Carryovers != nullptr) {
        // The link has to be read before the delete takes the record away. The head ends as null,
        // so a second call does nothing.
        CarryoverClass* next = static_cast<CarryoverClass*>(Carryovers->Next);
        delete Carryovers;
        Carryovers = next;
    }
}

// Uses the game's own box when it can be drawn and the platform's otherwise. Without a first
// button there is nothing to answer, so the second way only writes the text to the debugger and
// returns 0 at once. In the platform's box Yes or OK gives 0 and any other answer 1, which is why
// callers compare with 0 for consent.
int Scenario_Message(int text, int button1, int button2)
{
    if (Game_Boxes_Ready()) {
        int caption = 0;
        return Message_Box_Text_Number(caption, text, button1, button2);
    }
    const char* message = Text_Of_Number(text);
    if (button1 == 0) {
        platform::Debug_Printf("%s\n", message != nullptr ? message : "");
        return 0;
    }
    unsigned style = button2 != 0 ? platform::MB_YESNO : platform::MB_OK;
    int answer = platform::Message_Box("Kormvale", message != nullptr ? message : "", style);
    return answer == platform::IDYES || answer == platform::IDOK ? 0 : 1;
}

// Returns false when the scenario cannot be prepared. The player has been told by then, and it is
// left to the caller to clear GameRunning.
bool Begin_Scenario(const char* name, bool play_movies)
{
    E7LostNow = E7LostAtStart;
    if (!Prepare_Scenario(name)) return false;
    ThemePlayer.Queue_Theme(-3);
    ScenarioClass& s = CurrentScenario;
    // A scenario opened for editing is a map to work on, not a mission to be
    // told of: no movies and no briefing.
    if (EditorMode) play_movies = false;
    if (play_movies) {
        Play_Movie_By_Number(s.IntroMovie, -1, true);
        Play_Movie_By_Number(s.BriefMovie, -1, true);
    }
    // The written briefing stands in for a briefing movie that is not set or not available. It
    // does not depend on play_movies, so a replay without movies still shows it.
    if (Session.Type == GAME_NORMAL && !EditorMode && (s.BriefMovie == -1 || !Movie_Available(s.BriefMovie))) {
        while (Mouse_Hide_Count() > 0) Show_Mouse_Cursor();
        Present_Briefing(s.ScenarioFileName, TXT_OK, 0);
    }
    if (play_movies) Play_Movie_By_Number(s.ActionMovie, s.ScenarioTheme, true);
    if (s.ScenarioTheme == -1) ThemePlayer.Queue_Theme(0);
    PlayerOptions.Reapply_Settings();
    return true;
}

bool Prepare_Scenario(const char* name)
{
    if (Benchmarks != nullptr) Benchmarks[BENCH_SCENARIO].Start();
    Clear_Scenario();
    // This is a depth and not a flag, because Finish_Scenario_Setup raises and lowers it again
    // inside this pair. Both ways out must bring it back to where it was.
    ++ScenarioInitDepth;
    if (!Read_Scenario_INI(name)) {
        --ScenarioInitDepth;
        // The palette and the cursor come back before the message, so that the player can see the
        // box and answer it.
        Fade_In();
        Scenario_Message(TXT_UNABLE_READ_SCENARIO, TXT_OK);
        Hide_Mouse_Cursor();
        if (Benchmarks != nullptr) Benchmarks[BENCH_SCENARIO].Stop();
        return false;
    }
    Finish_Scenario_Setup();
    --ScenarioInitDepth;
    if (Benchmarks != nullptr) Benchmarks[BENCH_SCENARIO].Stop();
    return true;
}

// Has to run before the scenario file is read, since it empties the heaps and lists that reading
// fills. CarriedMoney and IsToInherit are not reset here, because they pass from one mission to
// the next; Forget_Campaign clears them.
void Clear_Scenario()
{
    ScenarioClass& s = CurrentScenario;
    s.MissionTimer = 0;
    s.MissionTimer.Stop();
    s.ElapsedTime.Set(0);
    s.ElapsedTime.Start();
    s.ShroudTimer = 0;
    // -1 stands for no movie; Begin_Scenario tests BriefMovie for it when it decides on the
    // written briefing.
    s.IntroMovie = s.BriefMovie = s.WinMovie = s.LoseMovie = s.ActionMovie = -1;
    s.ScenarioTheme = -1;
    Score.Init();
    // Whether objects are inherited holds until a scenario file says.
    s.IsToCarryOver = s.IsCivEvac = s.IsEndOfGame = s.IsTimerInherit = 0;
    s.IsNoSpyPlane = s.IsSkipScore = s.IsOneTimeOnly = s.IsSkipMapSelect = 0;
    s.CarryOverMoney = FixedClass();
    s.CarryOverCap = 0;
    for (int32_t& flag : s.GlobalFlags) flag = 0;
    MapTriggers.Clear();
    LogicTriggers.Clear();
    Map.Clear_State();
    // The screen's gadgets again, the map's own among them, for the
    // scenario to come.
    Map.Init_Buttons();
    Logic.Init();

    HouseClass::Clear_All();
    Clear_Current_Objects();
    TeamTypeClass::Clear_All();
    TeamClass::Clear_All();
    TriggerClass::Clear_All();
    TriggerTypeClass::Clear_All();
    AircraftClass::Clear_All();
    AnimClass::Clear_All();
    BuildingClass::Clear_All();
    BulletClass::Clear_All();
    InfantryClass::Clear_All();
    OverlayClass::Clear_All();
    SmudgeClass::Clear_All();
    TemplateClass::Clear_All();
    TerrainClass::Clear_All();
    UnitClass::Clear_All();
    VesselClass::Clear_All();
    FactoryClass::Clear_All();
    // No object is left to hold a reference: what was named is forgotten.
    if (Units.Count() == 0 && Vessels.Count() == 0 && Aircraft.Count() == 0 && Buildings.Count() == 0 &&
        Bullets.Count() == 0 && Infantry.Count() == 0 && Anims.Count() == 0) {
        Forget_Named();
    }
    BasePlan.Clear();
    CurrentObject.Clear();
    // -1 is no cell of the map and marks a waypoint as not set.
    for (CELL& waypoint : s.Waypoints) waypoint = -1;
}

// Works on what the scenario file has brought in: buildings, trigger types, waypoints and the
// playfield. It must therefore follow the reading and cannot be run on a cleared scenario to any
// use.
void Finish_Scenario_Setup()
{
    ++ScenarioInitDepth;
    // The sidebar offers what the standing factories can build, before it
    // is brought up.
    for (int i = 0; i < Buildings.Count(); ++i) Buildings.Active_Ptr(i)->Update_Buildables();
    Map.Mark_For_Redraw(true);
    if (Session.Type == GAME_NORMAL) {
        Map.Zone_Reset();
    } else {
        // A multiplayer game opens its radar on the list of players.
        Map.Flag_To_Redraw(true);
    }
    if (!EditorMode) {
        // The sidebar is up before the view is placed: it takes the view's
        // right-hand part.
        Map.Activate(1);
        CELL home = CurrentScenario.Waypoints[WAYPOINT_HOME];
        // A cell number holds its column in the low seven bits and its row in the next seven. The
        // view's corner goes 10 columns left of home and 8 rows above it, held at 0: home 6450 is
        // column 50, row 50, which gives column 40, row 42, cell 5416.
        int x = (home & 127) - 10;
        int y = ((home >> 7) & 127) - 8;
        Map.Set_Tactical_Position(Cell_Center_Coord(CELL((y < 0 ? 0 : y) * 128 + (x < 0 ? 0 : x))));
        for (CELL& bookmark : CurrentScenario.ViewBookmarks) bookmark = home;
    }
    for (int i = 0; i < TriggerTypes.Count(); ++i) {
        TriggerTypeClass* type = TriggerTypes.Active_Ptr(i);
        int attach = type->Attaches_To();
        // The house number is an index into HouseTriggers below. A type without a valid house
        // loses that attachment only and keeps those to the map and the logic.
        if ((attach & ATTACHES_TO_HOUSE) && !Is_House_Number(type->House)) {
            platform::Debug_Printf("Trigger %s watches no house\n", type->Name());
            attach &= ~ATTACHES_TO_HOUSE;
        }
        if (attach & (ATTACHES_TO_MAP | ATTACHES_TO_LOGIC | ATTACHES_TO_HOUSE)) {
            // A type can attach in several ways at once; the same instance then goes on each of
            // the lists.
            TriggerClass* trigger = TriggerClass::Instance_Of(type);
            if (trigger != nullptr) {
                if (attach & ATTACHES_TO_MAP) MapTriggers.Add(trigger);
                if (attach & ATTACHES_TO_LOGIC) LogicTriggers.Add(trigger);
                if (attach & ATTACHES_TO_HOUSE) HouseTriggers[type->House].Add(trigger);
            }
        }
        // A house may not win while a trigger of its own that allows the
        // win is still waiting to fire.
        if (type->Has_Allow_Win()) {
            if (HouseClass* house = HouseClass::Find_By_Type(type->House)) house->WinBlockers++;
        }
    }
    --ScenarioInitDepth;


    // The ring of cells just outside the playfield is seen, so that its
    // edge shows no shroud; a ring cell beyond the map's edge is none.
    int left = Map.PlayfieldX - 1;
    int top = Map.PlayfieldY - 1;
    // Right and bottom are already one past the playfield, as left and top are one before it. With
    // PlayfieldX 1 and a width of 126, the ring's columns are 0 and 127.
    int right = Map.PlayfieldX + Map.PlayfieldWidth;
    int bottom = Map.PlayfieldY + Map.PlayfieldHeight;
    auto reveal = [](int x, int y) {
        if (x < 0 || y < 0 || x >= MAP_CELL_W || y >= MAP_CELL_H) return;
        CellClass& cell = Map[CELL(y * 128 + x)];
        cell.IsRevealed = 1;
        cell.IsFullyVisible = 1;
    };
    for (int x = left; x <= right; ++x) {
        reveal(x, top);
        reveal(x, bottom);
    }
    // The corners were done with the two rows, so the columns start one below the top and stop
    // short of the bottom.
    for (int y = top + 1; y < bottom; ++y) {
        reveal(left, y);
        reveal(right, y);
    }

    // The survivors come in after ScenarioInitDepth has been lowered again. Their records stay in
    // the list, so a replay of this mission can create them once more.
    if (CurrentScenario.IsToInherit) {
        for (LinkClass* node = Carryovers; node != nullptr; node = node->Next) {
            static_cast<CarryoverClass*>(node)->Create_Object();
        }
    }
    CurrentScenario.IntactBridges = Map.Count_Intact_Bridges();
}

// Clears the flag and the records together, so that a scenario begun afresh does not receive the
// survivors of the last win.
void Forget_Campaign()
{
    CurrentScenario.CarriedMoney = 0;
    CurrentScenario.IsToInherit = 0;
    Free_Carryovers();
}

void Update_Bridge_Count() { CurrentScenario.IntactBridges = Map.Count_Intact_Bridges(); }

void Win_Scenario()
{
    ScenarioClass& s = CurrentScenario;
    Begin_End(TXT_ACCOMPLISHED, VOX_ACCOMPLISHED);
    if (Session.Type != GAME_NORMAL) {
        End_Multiplayer();
        return;
    }
    if (RequiredDisc != -2) RequiredDisc = 0;
    Play_Movie_By_Number(s.WinMovie, -1, true);
    Flush_Key_Events();
    // The count reached at the win becomes the next mission's starting count. This has to come
    // before Begin_Scenario, which copies it back.
    E7LostAtStart = E7LostNow;
    // Saved here because Clear_Scenario sets the timer to zero on the way to the next mission.
    uint32_t mission_time = s.MissionTimer.Value();

    if (!Session.Play) {
        if (s.IsOneTimeOnly) {
            Flush_Key_Events();
            Score.Show_Score_Screen();
            GameRunning = false;
            Show_Mouse_Cursor();
            return;
        }
        if (s.IsEndOfGame) {
            // The campaign's last win earns its score and place in the
            // hall of fame like every other before the game ends.
            Flush_Key_Events();
            if (!s.IsSkipScore) Score.Show_Score_Screen();
            Ending_Placeholder();
            // The system objects are released by hand, since the process ends on the next line and
            // no caller gets control back.
            Release_System_Objects();
            std::exit(0);
        }
        Flush_Key_Events();
        if (!s.IsSkipScore) Score.Show_Score_Screen();
        if (s.IsSkipMapSelect) {
            // Index 6 of the name is the variant letter: SCG05EA.INI becomes SCG05EB.INI, and the
            // scenario number stays as it is.
            s.ScenarioFileName[6] = 'B';
        } else if (const char* next = Map_Selection_Screen()) {
            s.Set_Scenario_Name(next);
        } else {
            // No campaign map follows a scenario numbered above the map's
            // last: its first variant comes next.
            char name[sizeof s.ScenarioFileName];
            // The number goes up by one and wraps to stay at two digits, while side and direction
            // are kept: SCG14EA.INI leads to SCG15EA.INI, and 99 would lead to 00.
            std::snprintf(name, sizeof name, "SC%c%02d%cA.INI", s.ScenarioFileName[2], (ScenarioNumber + 1) % 100,
                          s.ScenarioFileName[5]);
            s.Set_Scenario_Name(name);
        }
        Flush_Key_Events();
    }
    // Money and survivors must be taken before Begin_Scenario, which clears the houses and the
    // objects. IsToCarryOver is still the won scenario's flag here.
    if (PlayerPtr != nullptr) s.CarriedMoney = PlayerPtr->Credits;
    if (s.IsToCarryOver) Record_Carryovers();

    char next[sizeof s.ScenarioFileName];
    // A copy, so that the name passed down does not lie inside the structure that is being cleared
    // and read anew.
    std::memcpy(next, s.ScenarioFileName, sizeof next);
    if (!Begin_Scenario(next, true)) {
        // The next mission cannot be read: the campaign ends here.
        GameRunning = false;
        Show_Mouse_Cursor();
        return;
    }
    // By now the flag is the new scenario's own, as Clear_Scenario reset it before the file was
    // read. The new mission decides whether the old time runs on.
    if (s.IsTimerInherit) {
        s.MissionTimer = mission_time;
        s.MissionTimer.Start();
    }
    Map.Render();
    Fade_In();
}

void Lose_Scenario()
{
    ScenarioClass& s = CurrentScenario;
    Begin_End(TXT_FAILED, VOX_FAIL);
    if (Session.Type != GAME_NORMAL) {
        End_Multiplayer();
        return;
    }
    Play_Movie_By_Number(s.LoseMovie, -1, true);
    Set_Palette(GamePalette);
    Show_Mouse_Cursor();
    if (Session.Play) {
        GameRunning = false;
    } else {
        if (Scenario_Message(TXT_REPLAY_MISSION, TXT_YES, TXT_NO) == 0) {
            Hide_Mouse_Cursor();
            Flush_Key_Events();
            char name[sizeof s.ScenarioFileName];
            std::memcpy(name, s.ScenarioFileName, sizeof name);
            // No survivors are recorded on a loss, so the list from the last win still serves the
            // replay.
            if (!Begin_Scenario(name, false)) GameRunning = false;
            Map.Render();
        } else {
            GameRunning = false;
        }
    }
    Fade_In();
}

void Restart_Scenario()
{
    ScenarioClass& s = CurrentScenario;
    // The 60 ticks start before the scenario is read, so the reading counts towards them and only
    // the rest is waited out below.
    CountdownClass<SystemTickSource> pause(RESTART_TICKS);
    Scenario_Message(TXT_RESTARTING, 0);
    Map.Set_Default_Mouse(0, false);
    Flush_Key_Events();
    char name[sizeof s.ScenarioFileName];
    std::memcpy(name, s.ScenarioFileName, sizeof name);
    if (!Begin_Scenario(name, false)) GameRunning = false;
    Wait_Ticks(pause);
    Flush_Key_Events();
    Map.Render();
}

// Writes the file name into CurrentScenario and sets ScenarioNumber to match. Variants 0 to 3 give
// A to D, 255 picks among the files present, and any other value gives L. Scenario 5 for a side
// with letter G, direction 0 and variant 1 makes SCG05EB.INI.
void Make_Scenario_Name(int scenario, int player, int direction, int variant)
{
    ScenarioNumber = scenario;
    int side = player >= 0 && player <= 2 ? player : player == 3 ? HOUSE_SPECIAL : HOUSE_MULTI1;
    const HouseTypeClass* type = HouseTypeClass::By_Index(side);
    char letter = type != nullptr ? char(type->Letter) : 'M';
    // A direction other than 0 or 1 is drawn evenly. The draw advances SyncRandom, whose seed is
    // part of the scenario's record, so adding or dropping one changes what later callers get.
    char way = direction == 0 ? 'E' : direction == 1 ? 'W' : (CurrentScenario.SyncRandom.Range(0, 99) < 50 ? 'W' : 'E');
    auto name_of = [&](char v, char* out, size_t size) {
        std::snprintf(out, size, "SC%c%02d%c%c.INI", letter, scenario, way, v);
    };
    char v = 'L';
    if (variant >= 0 && variant <= 3) {
        v = char('A' + variant);
    } else if (variant == 255) {
        // Counts variants from A up to the first one missing. With A, B and D present the count is
        // 2, so the choice is between A and B; with none the letter is X.
        int count = 0;
        for (; count < 4; ++count) {
            char candidate[32];
            name_of(char('A' + count), candidate, sizeof candidate);
            QVFileClass file(candidate);
            if (!file.Exists()) break;
        }
        v = count == 0 ? 'X' : char('A' + CurrentScenario.SyncRandom.Range(0, count - 1));
    }
    name_of(v, CurrentScenario.ScenarioFileName, sizeof CurrentScenario.ScenarioFileName);
}

// Takes the name apart by position: SCG05EB.INI gives scenario 5, direction 0 and variant 1. A
// side letter that matches none of the first three house types gives player 1. A null name leaves
// the four results untouched.
void Parse_Scenario_Name(const char* name, int& scenario, int& player, int& direction, int& variant)
{
    if (name == nullptr) return;
    size_t length = std::strlen(name);
    // Past the end of a short name this yields a zero character instead of reading beyond the
    // string.
    auto at = [&](size_t i) { return i < length ? name[i] : '\0'; };
    scenario = (at(3) - '0') * 10 + (at(4) - '0');
    player = 1;
    for (int side = 0; side <= 2; ++side) {
        const HouseTypeClass* type = HouseTypeClass::By_Index(side);
        if (type != nullptr && at(2) == char(type->Letter)) {
            player = side;
            break;
        }
    }
    direction = at(5) == 'E' ? 0 : 1;
    variant = at(6) - 'A';
}

void ScenarioClass::Set_Scenario_Name(const char* name)
{
    if (name == nullptr) return;
    std::strncpy(ScenarioFileName, name, sizeof ScenarioFileName - 1);
    // strncpy adds no terminator when the name fills the space it was given, so the last byte is
    // set here; a longer name is cut.
    ScenarioFileName[sizeof ScenarioFileName - 1] = '\0';
    size_t length = std::strlen(ScenarioFileName);
    // Keeps ScenarioNumber in step with the name: SCG12WA.INI gives 1 * 10 + 2 = 12. A name too
    // short to have a digit there counts it as 0.
    int tens = length > 3 ? ScenarioFileName[3] - '0' : 0;
    int ones = length > 4 ? ScenarioFileName[4] - '0' : 0;
    ScenarioNumber = tens * 10 + ones;
}

// The order of the calls and their byte widths fix the layout of the record. A field moved,
// widened or dropped shifts whatever follows it, and records already written would no longer
// match.
void ScenarioClass::Walk(RecordWalker& w)
{
    w.Int("SyncRandom", SyncRandom.Seed, 4);
    w.Int("Difficulty", Difficulty, 1, 0, 2);
    w.Int("ComputerDifficulty", ComputerDifficulty, 1, 0, 2);
    Walk_Stopwatch(w, "ElapsedTime", ElapsedTime);
    for (CELL& waypoint : Waypoints) w.Int("Waypoint", waypoint, 2, -1, MAP_CELL_TOTAL - 1);
    Walk_Countdown(w, "MissionTimer", MissionTimer);
    Walk_Countdown(w, "ShroudTimer", ShroudTimer);
    w.Int("ScenarioNumber", ScenarioNumber, 4);
    w.Int("Theater", Theater, 1, -1, THEATER_COUNT - 1);
    w.Text("ScenarioFileName", ScenarioFileName, int(sizeof ScenarioFileName));
    w.Text("Description", Description, int(sizeof Description));
    w.Int("IntroMovie", IntroMovie, 1);
    w.Int("BriefMovie", BriefMovie, 1);
    w.Int("WinMovie", WinMovie, 1);
    w.Int("LoseMovie", LoseMovie, 1);
    w.Int("ActionMovie", ActionMovie, 1);
    w.Text("BriefingText", BriefingText, int(sizeof BriefingText));
    w.Int("ScenarioTheme", ScenarioTheme, 1);
    // Walked from a local, so the byte keeps its place in the record although no member holds it.
    uint8_t reserved = 1;
    w.Int("(reserved)", reserved, 1);
    // Goes through as its raw 16 bits, so the fraction comes back exactly.
    w.Bits("CarryOverMoney", [&] { return uint32_t(CarryOverMoney.Raw()); },
           [&](uint32_t v) { CarryOverMoney = FixedClass::From_Raw(uint16_t(v)); }, 2);
    w.Int("CarriedMoney", CarriedMoney, 4);
    w.Int("CarryOverCap", CarryOverCap, 4);
    w.Int("Percent", Percent, 4);
    for (int32_t& flag : GlobalFlags) w.Int("GlobalFlag", flag, 4);
    for (CELL& mark : ViewBookmarks) w.Int("ViewBookmark", mark, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("IntactBridges", IntactBridges, 4);
    w.Bits(
        "ScenarioFlags",
        [&] {
            // Thirteen flags packed from bit 0 upwards into two bytes; the second function must
            // take each from the same bit. IsToCarryOver and IsSkipScore alone give 4 + 1024 =
            // 1028.
            return uint32_t(IsBridgeDestroyed) | uint32_t(IsGlobalChanged) << 1 | uint32_t(IsToCarryOver) << 2 |
                   uint32_t(IsToInherit) << 3 | uint32_t(IsCivEvac) << 4 | uint32_t(IsFadingOut) << 5 |
                   uint32_t(IsFadingIn) << 6 | uint32_t(IsEndOfGame) << 7 | uint32_t(IsTimerInherit) << 8 |
                   uint32_t(IsNoSpyPlane) << 9 | uint32_t(IsSkipScore) << 10 | uint32_t(IsOneTimeOnly) << 11 |
                   uint32_t(IsSkipMapSelect) << 12;
        },
        [&](uint32_t v) {
            IsBridgeDestroyed = v & 1;
            IsGlobalChanged = (v >> 1) & 1;
            IsToCarryOver = (v >> 2) & 1;
            IsToInherit = (v >> 3) & 1;
            IsCivEvac = (v >> 4) & 1;
            IsFadingOut = (v >> 5) & 1;
            IsFadingIn = (v >> 6) & 1;
            IsEndOfGame = (v >> 7) & 1;
            IsTimerInherit = (v >> 8) & 1;
            IsNoSpyPlane = (v >> 9) & 1;
            IsSkipScore = (v >> 10) & 1;
            IsOneTimeOnly = (v >> 11) & 1;
            IsSkipMapSelect = (v >> 12) & 1;
        },
        2);
    uint16_t unused = 0;
    w.Int("(unused)", unused, 2);
    Walk_Countdown(w, "FadeTimer", FadeTimer);
}

int ScenarioClass::Set_Global_Flag(int index, int value)
{
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends. Only 0 to 29 are accepted; otherwise nothing changes and the result is 0.
    if (unsigned(index) >= 30) return 0;
    int previous = GlobalFlags[index];
    // Setting a flag to the value it already has is no change: IsGlobalChanged stays as it was and
    // the events waiting on the flag are not reset.
    if (previous == value) return previous;
    GlobalFlags[index] = value;
    IsGlobalChanged = 1;
    Reset_Global_Flag_Events(index);
    return previous;
}
