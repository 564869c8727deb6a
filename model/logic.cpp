#include "model/logic.h"

#include "editor/mapedit.h"
#include "effects/vortex.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/trigger.h"
#include "library/fixed.h"
#include "library/mono.h"
#include "model/object.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/special.h"
#include "shell/textstring.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"
#include "buildings/building.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/trigtype.h"
#include "terrain/terrain.h"
#include "ui/options.h"

int32_t LogicFrames = 0;
int32_t LogicTriggerIndex = 0;
int32_t PendingQuake = 0;
CycleStopwatchClass* CycleTimers = nullptr;
bool CycleTimersShown = false;
int32_t PathSearchCount = 0;
int32_t CellDrawCount = 0;
int32_t TargetSearchCount = 0;
int32_t StripDrawCount = 0;
int32_t FrameIdleCount = 0;

namespace {

// The warhead of the earthquake's damage.
constexpr int QUAKE_WARHEAD = 2;
// The colour fades run over this many frames.
constexpr uint32_t FADE_FRAMES = 90;
// The debug text that frames the logic page.
constexpr int LOGIC_PAGE_TEXT = 1000 + 32;

// The game palette rebuilt from the theater palette with the player's
// picture settings, the colour saturation scaled by the fraction.
void Fade_Game_Palette(FixedClass fraction)
{
    FixedClass colour = FixedClass::From_Raw(uint16_t((uint32_t(PlayerOptions.Get_Color().Raw()) * fraction.Raw()) >> 8));
    PlayerOptionsClass::Adjust_Palette(&OriginalPalette, &GamePalette, PlayerOptions.Get_Brightness(), colour,
                                       PlayerOptions.Get_Tint(), PlayerOptions.Get_Contrast());
}

// Frames left on the fade countdown, never more than a whole fade.
uint32_t Fade_Remaining()
{
    uint32_t remaining = CurrentScenario.FadeTimer.Value();
    return remaining < FADE_FRAMES ? remaining : FADE_FRAMES;
}

bool Mission_Timer_Expired()
{
    return CurrentScenario.MissionTimer.Is_Active() && CurrentScenario.MissionTimer.Value() == 0;
}

// Offers the trigger the time and flag events of the pass, stopping at the
// first that fires.
void Offer_Logic_Events(TriggerClass* trigger)
{
    ScenarioClass& scenario = CurrentScenario;
    if (scenario.IsGlobalChanged) {
        if (trigger->Check_And_Fire(EVENT_GLOBAL_IS_SET)) return;
        if (trigger->Check_And_Fire(EVENT_GLOBAL_IS_CLEAR)) return;
    }
    if (scenario.IsBridgeDestroyed && trigger->Check_And_Fire(EVENT_ALL_BRIDGES_DESTROYED)) return;
    if (trigger->Check_And_Fire(EVENT_ELAPSED_TIME)) return;
    if (Mission_Timer_Expired()) trigger->Check_And_Fire(EVENT_MISSION_TIMER_EXPIRED);
}

}  // namespace

void LogicClass::Process()
{
    ScenarioClass& scenario = CurrentScenario;

    ++LogicFrames;

    // Colour fades: out to grey over the countdown, or back in.
    if (scenario.IsFadingOut) {
        if (scenario.FadeTimer.Expired()) scenario.IsFadingOut = 0;
        Fade_Game_Palette(FixedClass(Fade_Remaining(), FADE_FRAMES));
    }
    if (scenario.IsFadingIn) {
        if (scenario.FadeTimer.Expired()) scenario.IsFadingIn = 0;
        Fade_Game_Palette(FixedClass(FADE_FRAMES - Fade_Remaining(), FADE_FRAMES));
    }

    // Time and flag events. A trigger that fires may leave the list; the
    // index then steps back, so the one moving into its place is offered
    // its events too.
    for (LogicTriggerIndex = 0; LogicTriggerIndex < LogicTriggers.Count(); ++LogicTriggerIndex) {
        Offer_Logic_Events(LogicTriggers[LogicTriggerIndex]);
    }

    // An expired mission timer stops (keeping 0), so its event is offered
    // in this one pass only.
    if (Mission_Timer_Expired()) {
        scenario.MissionTimer.Stop();
        Map.Mark_For_Redraw();
    }
    scenario.IsBridgeDestroyed = 0;
    scenario.IsGlobalChanged = 0;

    if ((SpecialFlags & SPECIAL_SHROUD_REGROWS) && Rules.ShroudRate.Raw() != 0 && scenario.ShroudTimer.Expired()) {
        scenario.ShroudTimer = (uint32_t(Rules.ShroudRate.Raw()) * 900 + 128) >> 8;
        Map.Regrow_Shroud();
    }

    // A team that leaves the game during its turn takes its place in the
    // list with it: the index steps back so the next team still runs.
    for (int index = 0; index < Teams.Count(); ++index) {
        TeamClass* team = Teams.Active_Ptr(index);
        team->Per_Tick_Logic();
        if (index >= Teams.Count() || Teams.Active_Ptr(index) != team) --index;
    }

    if (PendingQuake) {
        Play_Sound_Effect(Sound_Effect_By_Name("KABOOM15"), FixedClass(1, 1), 1, 0);
        Shake_Screen(8);
    }

    Vortex.Per_Tick_Logic();

    CycleStopwatchClass* const timers = Shown_Cycle_Timers();
    for (int index = 0; index < Count(); ++index) {
        ObjectClass* object = (*this)[index];
        if (timers != nullptr) timers[CYCLE_TIMER_LOGIC].Start();
        object->Per_Tick_Logic();
        if (timers != nullptr) timers[CYCLE_TIMER_LOGIC].Stop();
        // The object's slot stays readable after it died in its turn; its
        // active flag tells.
        if (PendingQuake && object->IsActive && !object->IsInLimbo && object->Strength != 0) {
            int damage = (int(object->Type_Class().MaxStrength) * int(Rules.QuakeDamage.Raw()) + 128) >> 8;
            object->Take_Damage(damage, 0, QUAKE_WARHEAD, nullptr, true);
        }
        // An object that left the logic layer during its turn: the one that
        // moved into its place is not skipped.
        if (index >= Count() || (*this)[index] != object) --index;
    }

    Recount_House_Objects();

    Map.Update_Map();

    for (int index = 0; index < Factories.Count(); ++index) {
        FactoryClass* factory = Factories.Active_Ptr(index);
        factory->Per_Tick_Logic();
        if (index >= Factories.Count() || Factories.Active_Ptr(index) != factory) --index;
    }

    for (int type = 0; type < HOUSE_COUNT; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        if (house != nullptr && house->IsActive) house->Per_Tick_Logic();
    }
}

void LogicClass::Detach_Trigger(TARGET target)
{
    if (Target_Kind(target) != RTTI_TRIGGER) return;
    for (int index = 0; index < LogicTriggers.Count();) {
        if (As_Target(LogicTriggers[index]) != target) {
            ++index;
            continue;
        }
        LogicTriggers.Delete_Index(index);
        if (index <= LogicTriggerIndex) {
            --LogicTriggerIndex;
            if (LogicTriggers.Count() == 0) LogicTriggerIndex = 0;
        }
    }
}

void LogicClass::Debug_Page(DebugScreenClass& page, bool frame)
{
    if (frame) {
        page.Set_Cursor(0, 0);
        const char* text = Text_String(LOGIC_PAGE_TEXT);
        if (text != nullptr) page.Print(text);
    }

    uint32_t elapsed = CurrentScenario.ElapsedTime.Value();
    page.Set_Cursor(1, 1);
    page.Printf("%ld", long(elapsed));
    page.Set_Cursor(10, 1);
    page.Printf("%3d", int(LogicFrames));
    page.Set_Cursor(1, 3);
    page.Printf("%02d:%02d:%02d", int(elapsed / 54000), int((elapsed % 54000) / 900), int((elapsed % 900) / 15));

    const int counts[] = {Units.Count(),     Infantry.Count(), Aircraft.Count(), Vessels.Count(),
                          Buildings.Count(), Terrains.Count(), Bullets.Count(),  Anims.Count(),
                          Teams.Count(),     Triggers.Count(), TriggerTypes.Count(), Factories.Count()};
    for (int row = 0; row < int(sizeof counts / sizeof counts[0]); ++row) {
        page.Set_Cursor(1, 11 + row);
        page.Printf("%3d", counts[row]);
    }

    int idle = FrameIdleCount < 60 ? (FrameIdleCount < 0 ? 0 : FrameIdleCount) : 60;
    auto history = [&](int x, const char* format, int value) {
        page.Set_Window(x, 1, 6, 11);
        page.Scroll(1);
        page.Set_Cursor(0, 10);
        page.Printf(format, value);
    };
    history(15, "%3d%%", (60 - idle) * 100 / 60);
    history(22, "%4d", int(LogicFrames));
    history(50, "%4d", int(PathSearchCount));
    history(29, "%5d", int(CellDrawCount));
    history(36, "%5d", int(TargetSearchCount));
    history(43, "%5d", int(StripDrawCount));
    PathSearchCount = 0;
    CellDrawCount = 0;
    TargetSearchCount = 0;
    StripDrawCount = 0;

    page.Set_Window(15, 13, 63, 10);
    page.Scroll_Sideways(1);
    page.Set_Window(15, 13, 64, 10);
    int height = FixedClass(unsigned(60 - idle), 60) * 21;
    for (int i = 1; i <= 19; i += 2) {
        char bar[2] = {' ', '\0'};
        if (height >= i + 1) {
            bar[0] = char(0xDB);
        } else if (height == i) {
            bar[0] = char(0xDC);
        }
        page.Print_At(bar, 62, 9 - i / 2, 2);
    }

    page.Set_Window(0, 0, -1, -1);
    FrameIdleCount = 0;
    LogicFrames = 0;
}
