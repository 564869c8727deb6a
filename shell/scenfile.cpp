/*
 * Turns a scenario INI file into a running mission or multiplayer map, and writes the current
 * state back out as such a file. Reading clears the old scenario, lays the file's rules over the
 * base rules, then builds houses, teams, triggers, map and objects in an order where later steps
 * lean on earlier ones. Results go into globals such as CurrentScenario, PlayerPtr, Rules and Map,
 * so a failed read does not bring the former scenario back. Writing starts from an existing file's
 * contents and replaces sections in it before saving.
 */
#include "shell/scenfile.h"

#include <cstdint>
#include <cstring>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "library/diskfile.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/debug.h"
#include "shell/disc.h"
#include "shell/globals.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/multihouse.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/terrain.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Set by Read_Basic, 0 when the file lacks the key. Writing a scenario does not change it.
int NewINIFormat = 0;

namespace {

constexpr int TXT_OK = 23;
constexpr int TXT_SCENARIO_ALTERED = 1031;
constexpr const char* BASIC = "Basic";
// Put into the file whatever was read: a scenario loaded with format 1 is written with 3.
constexpr int WRITTEN_FORMAT = 3;

// The scenario read so far is undone to the clear state's depth.
struct InitDepth {
    // A count, not a flag, so an outer caller's raise survives this one. The destructor lowers it
    // on early returns too, so a failed read leaves the count as it found it.
    InitDepth() { ++ScenarioInitDepth; }
    ~InitDepth() { --ScenarioInitDepth; }
};

// Must run before Set_Up_Player, which uses the carry-over share and cap read here. Apart from
// ToInherit, a missing key gives a fixed default and not the last scenario's value.
void Read_Basic(const QVINIClass& ini)
{
    ScenarioClass& s = CurrentScenario;
    ini.Get_String(BASIC, "Name", "<none>", s.Description, sizeof s.Description);
    s.IntroMovie = int8_t(ini.Get_Movie(BASIC, "Intro", -1));
    s.BriefMovie = int8_t(ini.Get_Movie(BASIC, "Brief", -1));
    s.WinMovie = int8_t(ini.Get_Movie(BASIC, "Win", -1));
    s.LoseMovie = int8_t(ini.Get_Movie(BASIC, "Lose", -1));
    s.ActionMovie = int8_t(ini.Get_Movie(BASIC, "Action", -1));
    s.IsToCarryOver = ini.Get_Bool(BASIC, "ToCarryOver", false);
    // Without the key the last scenario's choice stands.
    s.IsToInherit = ini.Get_Bool(BASIC, "ToInherit", s.IsToInherit);
    s.IsTimerInherit = ini.Get_Bool(BASIC, "TimerInherit", false);
    s.IsEndOfGame = ini.Get_Bool(BASIC, "EndOfGame", false);
    s.IsCivEvac = ini.Get_Bool(BASIC, "CivEvac", false);
    s.ScenarioTheme = int8_t(ini.Get_Theme(BASIC, "Theme", -1));
    NewINIFormat = ini.Get_Int(BASIC, "NewINIFormat", 0);
    FixedClass share = ini.Get_Fixed_Checked(BASIC, "CarryOverMoney", FixedClass());
    // Raw counts in 1/256ths, so 256 is the whole amount. A share of 1.5 (raw 384) is cut to 1,
    // and the player never receives more than was carried.
    s.CarryOverMoney = share.Raw() > 256 ? FixedClass(1, 1) : share;
    // The cap is in whole credits, as the writer puts it.
    s.CarryOverCap = ini.Get_Int(BASIC, "CarryOverCap", 0);
    s.IsNoSpyPlane = ini.Get_Bool(BASIC, "NoSpyPlane", false);
    s.IsSkipScore = ini.Get_Bool(BASIC, "SkipScore", false);
    s.IsOneTimeOnly = ini.Get_Bool(BASIC, "OneTimeOnly", false);
    s.IsSkipMapSelect = ini.Get_Bool(BASIC, "SkipMapSelect", false);
}

void Write_Basic(QVINIClass& ini)
{
    const ScenarioClass& s = CurrentScenario;
    // Old keys of the section that are not put back below are dropped, even when the rest of the
    // kept file stays.
    ini.Clear(BASIC);
    ini.Put_String(BASIC, "Name", s.Description);
    ini.Put_Movie(BASIC, "Intro", s.IntroMovie);
    ini.Put_Movie(BASIC, "Brief", s.BriefMovie);
    ini.Put_Movie(BASIC, "Win", s.WinMovie);
    ini.Put_Movie(BASIC, "Lose", s.LoseMovie);
    ini.Put_Movie(BASIC, "Action", s.ActionMovie);
    // With no player house the key is left out, and Set_Up_Player then falls back on HOUSE_GREECE
    // when the file is read.
    if (PlayerPtr != nullptr) ini.Put_House_Type(BASIC, "Player", PlayerPtr->Type_Number());
    ini.Put_Theme(BASIC, "Theme", s.ScenarioTheme);
    ini.Put_Fixed(BASIC, "CarryOverMoney", s.CarryOverMoney);
    ini.Put_Bool(BASIC, "ToCarryOver", s.IsToCarryOver);
    ini.Put_Bool(BASIC, "ToInherit", s.IsToInherit);
    ini.Put_Bool(BASIC, "TimerInherit", s.IsTimerInherit);
    ini.Put_Bool(BASIC, "CivEvac", s.IsCivEvac);
    ini.Put_Int(BASIC, "NewINIFormat", WRITTEN_FORMAT);
    ini.Put_Int(BASIC, "CarryOverCap", s.CarryOverCap);
    ini.Put_Bool(BASIC, "EndOfGame", s.IsEndOfGame);
    ini.Put_Bool(BASIC, "NoSpyPlane", s.IsNoSpyPlane);
    ini.Put_Bool(BASIC, "SkipScore", s.IsSkipScore);
    ini.Put_Bool(BASIC, "OneTimeOnly", s.IsOneTimeOnly);
    ini.Put_Bool(BASIC, "SkipMapSelect", s.IsSkipMapSelect);
}

// The player's house of a single-player scenario, with its handicap and
// the money carried over from the mission before.
void Set_Up_Player(const QVINIClass& ini)
{
    int player = ini.Get_House_Type(BASIC, "Player", HOUSE_GREECE);
    // Looks among houses that already exist, so the house sections must have been read before
    // this.
    PlayerPtr = HouseClass::Find_By_Type(player);
    if (PlayerPtr == nullptr) {
        platform::Debug_Printf("[Basic] Player names no house: the player takes house %d\n", HOUSE_GREECE);
        PlayerPtr = HouseClass::Find_By_Type(HOUSE_GREECE);
    }
    // Neither the named house nor the fallback exists. PlayerPtr stays null, which the caller
    // tests before using it.
    if (PlayerPtr == nullptr) return;
    PlayerPtr->Assign_Handicap(CurrentScenario.Difficulty);

    const ScenarioClass& s = CurrentScenario;
    // Adding 128 before the shift rounds to the nearest credit: 5001 carried at a half share (raw
    // 128) gives 640128 + 128 = 640256, and >> 8 makes that 2501. The 64-bit product keeps large
    // sums from wrapping.
    uint64_t carried = (uint64_t(uint32_t(s.CarriedMoney)) * s.CarryOverMoney.Raw() + 128) >> 8;
    int64_t amount = int64_t(carried > INT32_MAX ? INT32_MAX : carried);
    // Only -1 lifts the limit. The default cap of 0 lets no carried money through, so a scenario
    // has to name a cap to hand any on.
    if (s.CarryOverCap != -1 && amount > s.CarryOverCap) amount = s.CarryOverCap;
    // Adds in 64 bits and stops at the int32_t limits, so a rich player's balance cannot wrap to a
    // debt.
    auto grow = [amount](int32_t& money) {
        int64_t sum = int64_t(money) + amount;
        money = int32_t(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    };
    grow(PlayerPtr->Credits);
    grow(PlayerPtr->Settings.InitialCredits);
}

}  // namespace

void Read_Scenario_Rules(const QVINIClass& ini)
{
    Rules.Read_General(ini);
    Rules.Read_Recharge(ini);
    Rules.Read_AI(ini);
    Rules.Read_Powerups(ini);
    Rules.Read_Land(ini);
    Rules.Read_Theme_Control(ini);
    Rules.Read_IQ(ini);
    Rules.Read_Type_Sections(ini);
    Rules.Read_Difficulties(ini);
}

// The base rules are read first so that the scenario's own values win over them. The ore options
// come last, after both reads, so neither can overwrite them. A null scenario leaves just the base
// rules.
void Read_Rules_For_Scenario(const QVINIClass* scenario)
{
    Read_Scenario_Rules(RulesINI);
    if (scenario != nullptr) Read_Scenario_Rules(*scenario);
    Apply_Ore_Options();
}

bool Read_Scenario_INI(const char* name)
{
    InitDepth depth;
    // From here the former scenario is gone: a false return below leaves a cleared or half-read
    // game, not the old one.
    Clear_Scenario();

    if (RequiredDisc != -2) RequiredDisc = -1;
    if (!Require_Disc(RequiredDisc)) {
        // std::exit does not unwind this function's locals, so the system objects are released by
        // hand first.
        Release_System_Objects();
        std::exit(255);
    }

    QVINIClass ini;
    QVFileClass file(name);
    int loaded = ini.Load(file, true);
    if (loaded == QVINIClass::LOAD_FAILED) {
        platform::Debug_Printf("Scenario \"%s\" cannot be read\n", name != nullptr ? name : "");
        return false;
    }
    // A wrong digest is only reported, and not even that in debug mode. The read goes on with the
    // loaded contents.
    if (loaded == QVINIClass::LOAD_BAD_DIGEST && !DebugEnabled) {
        Scenario_Message(TXT_SCENARIO_ALTERED, TXT_OK);
    }

    // Comes ahead of the rest so that later steps, such as the MaxPlayers and CrateMinimum tests
    // below, see this scenario's rules.
    Read_Rules_For_Scenario(&ini);

    Read_Basic(ini);
    HouseClass::Read_Scenario_Section(ini);
    Background_Service();
    TeamTypeClass::Read_Scenario_Section(ini);
    Background_Service();

    // A campaign is played from its "Player" house; a multiplayer game
    // gives its players and computer players the multiplayer houses.
    const bool multiplayer = Session.Type != GAME_NORMAL;
    if (multiplayer) {
        Create_Multiplayer_Houses();
    } else {
        Set_Up_Player(ini);
    }
    if (PlayerPtr != nullptr) {
        // The people of a multiplayer game are its players, alike on every
        // machine: a local house the computer plays stays the computer's.
        if (!multiplayer) PlayerPtr->IsHuman = 1;
        PlayerPtr->IsPlayerControl = 1;
    }

    TriggerTypeClass::Read_Scenario_Section(ini);
    // Teams are read before the triggers they may refer to, so their references can be checked
    // only now.
    TeamTypeClass::Validate_Trigger_References();
    Background_Service();
    // The editor's share of the base plan that stands pre-built goes with
    // the map; a file without it keeps the share the editor had.
    CurrentScenario.Percent = ini.Get_Int(BASIC, "Percent", CurrentScenario.Percent, 0, 100);
    // The objects below belong on this map, so a failed map ends the read before any of them is
    // made.
    if (!Map.Read_Scenario_Section(ini)) return false;
    Background_Service();
    TerrainClass::Read_Scenario_Section(ini);
    Background_Service();
    UnitClass::Read_Scenario_Section(ini);
    Background_Service();
    VesselClass::Read_Scenario_Section(ini);
    Background_Service();
    InfantryClass::Read_Scenario_Section(ini);
    Background_Service();
    BuildingClass::Read_Scenario_Section(ini);
    Background_Service();
    BasePlan.Read_Scenario_Section(ini);
    Background_Service();
    OverlayClass::Read_Scenario_Section(ini);
    Background_Service();
    SmudgeClass::Read_Scenario_Section(ini);
    Background_Service();

    // Wipes the whole buffer, so no tail of an earlier, longer briefing can remain.
    std::memset(CurrentScenario.BriefingText, 0, sizeof CurrentScenario.BriefingText);
    ini.Get_Text_Block("Briefing", CurrentScenario.BriefingText, int(sizeof CurrentScenario.BriefingText));

    Map.Settle_Ore_Total();
    Background_Service();

    if (multiplayer) {
        // Two players and three computer players under a MaxPlayers of 8 make 5, so the spare
        // houses go. The editor keeps them.
        if (Session.Players.Count() + Session.AIPlayers < Rules.MaxPlayers && !EditorMode) {
            Remove_Unused_Computer_Houses();
        }
        if (!EditorMode) {
            // The start forces are placed as in play, not as scenario objects.
            const int depth = ScenarioInitDepth;
            ScenarioInitDepth = 0;
            Create_Start_Forces();
            // Must be put back before the InitDepth object, hidden here by the int of the same
            // name, lowers the count: 1 becomes 0 for the start forces, 1 again here, and 0 on
            // return.
            ScenarioInitDepth = depth;
        }
        if (Session.Goodies) {
            // The larger of the two: a minimum of 1 with four players gives four crates.
            int crates = Rules.CrateMinimum > Session.NumPlayers ? Rules.CrateMinimum : Session.NumPlayers;
            for (int i = 0; i < crates; ++i) Map.Place_Random_Crate();
        }
        // Follows Create_Start_Forces, since the view is centred on forces that must already be
        // placed.
        Map.Center_On_Player_Forces();
    }
    Background_Service();
    return true;
}

bool Write_Scenario_INI(const char* name, const char* keep_from)
{
    if (name == nullptr || name[0] == '\0') return false;
    QVINIClass ini;
    {
        // What the kept file holds beyond the writers' sections stays.
        const char* source = keep_from != nullptr && keep_from[0] != '\0' ? keep_from : name;
        QVFileClass existing(source);
        // A missing source is no error: the INI then holds just what the writers below put in.
        if (existing.Exists()) ini.Load(existing, true);
    }
    Write_Basic(ini);
    HouseClass::Write_Scenario_Section(ini);
    TeamTypeClass::Write_Scenario_Section(ini);
    TriggerTypeClass::Write_Scenario_Section(ini);
    Map.Write_Scenario_Section(ini);
    TerrainClass::Write_Scenario_Section(ini);
    UnitClass::Write_Scenario_Section(ini);
    VesselClass::Write_Scenario_Section(ini);
    InfantryClass::Write_Scenario_Section(ini);
    BuildingClass::Write_Scenario_Section(ini);
    BasePlan.Write_Scenario_Section(ini);
    OverlayClass::Write_Scenario_Section(ini);
    SmudgeClass::Write_Scenario_Section(ini);
    // With no briefing text the section is not touched, so one loaded from the kept file stays.
    if (CurrentScenario.BriefingText[0] != '\0') {
        ini.Clear("Briefing");
        ini.Put_Text_Block("Briefing", CurrentScenario.BriefingText);
    }
    // Written under a temporary name and then renamed, so that a failed
    // write never leaves a half-written scenario in place of a good one.
    std::string temporary = std::string(name) + ".$$$";
    bool written = false;
    {
        // The inner scope ends the file object's life before the rename, which some platforms
        // refuse for an open file.
        DiskFileClass file(temporary.c_str());
        written = ini.Save(file, true) > 0;
    }
    // The rename is tried only after a successful save. If either fails, the temporary file is
    // removed and false returned.
    if (!written || std::rename(temporary.c_str(), name) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
