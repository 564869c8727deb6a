// A building's animation: the state it shows, the state waiting to follow,
// the frames stepping through the state's loop, and the idle mission that
// starts a new building's build-up.
#include "buildings/building.h"

#include "editor/mapedit.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "ui/options.h"

namespace {

// The construction yard being sold hands over to its vehicle at this frame
// of its build-up played backwards.
constexpr int FACT_SELL_HANDOVER_STAGE = 23;

// The loop restarts and the queued entry follow the game speed for these
// states, whatever the type says.
bool Normalized_Always(BuildingAnimState state) { return state == BANIM_BUILDUP || state == BANIM_NORMAL; }

}  // namespace

void BuildingClass::Enter_Anim_State(BuildingAnimState state, bool normalize)
{
    GAME_ASSERT(IsActive);
    if (state < 0 || state >= BANIM_COUNT || !Class.Is_Valid()) return;
    const BuildingAnimControl& control = Class->AnimControls[state];
    int rate = control.Rate;
    if (normalize) rate = PlayerOptions.Normalize_Delay(rate);
    FiringStage.Step = control.Start;
    FiringStage.Timer = uint32_t(rate < 0 ? 0 : rate);
    FiringStage.Rate = rate;
}

void BuildingClass::Set_Anim_State(BuildingAnimState state)
{
    GAME_ASSERT(IsActive);
    if (state < 0 || state >= BANIM_COUNT || !Class.Is_Valid()) return;
    QueuedAnimState = state;
    // A standing building's new loop waits for its next queued entry; its
    // first state, every build-up and anything set while a scenario is set
    // up take effect at once.
    if (AnimState != BANIM_NONE && state != BANIM_BUILDUP && ScenarioInitDepth == 0) return;
    AnimState = state;
    QueuedAnimState = BANIM_NONE;
    Enter_Anim_State(state, Class->IsSpeedScaledAnim && state != BANIM_BUILDUP);
}

void BuildingClass::Enter_Queued_Anim_State()
{
    GAME_ASSERT(IsActive);
    if (QueuedAnimState != BANIM_NONE && QueuedAnimState != AnimState) {
        AnimState = QueuedAnimState;
        Enter_Anim_State(AnimState, Normalized_Always(AnimState));
    }
    QueuedAnimState = BANIM_NONE;
}

void BuildingClass::Advance_Animation()
{
    GAME_ASSERT(IsActive);
    if (!Class.Is_Valid()) return;
    const bool changed = FiringStage.Process();
    const int type = Class->Type;
    if (type == BUILDING_SAM && changed) Mark_On_Map(MARK_REDRAW);

    // Guns and the tesla coil run their stages themselves, except while
    // they are built up or sold.
    const MissionType mission = Get_Mission();
    const bool own_stages = (Class->HasTurret || type == BUILDING_TSLA) && mission != MISSION_CONSTRUCTION &&
                            mission != MISSION_DECONSTRUCTION;
    bool restart = false;
    if (!own_stages) {
        if (changed) {
            if (AnimState >= 0 && AnimState < BANIM_COUNT) {
                const BuildingAnimControl& control = Class->AnimControls[AnimState];
                if (FiringStage.Step == control.Start + control.Count - 1) {
                    IsCycleComplete = true;
                } else if (type == BUILDING_FACT && mission == MISSION_DECONSTRUCTION &&
                           FiringStage.Step == FACT_SELL_HANDOVER_STAGE && ArchiveTarget == TARGET_NONE) {
                    IsCycleComplete = true;
                }
                if (FiringStage.Step >= control.Start + control.Count) restart = true;
            }
            Mark_On_Map(MARK_REDRAW);
        } else if (AnimState == BANIM_NONE || FiringStage.Rate == 0) {
            IsCycleComplete = true;
        }
    }
    if (Door.Is_To_Redraw()) {
        Door.Clear_Redraw();
        Mark_On_Map(MARK_REDRAW);
    }
    if (restart) {
        // The frame after the last is never drawn: the loop starts over in
        // the same tick.
        Enter_Anim_State(AnimState, Normalized_Always(AnimState));
        Mark_On_Map(MARK_REDRAW);
    }
}

void BuildingClass::Enter_Idle_Mode(bool initial)
{
    GAME_ASSERT(IsActive);
    if (initial && ScenarioInitDepth == 0 && !EditorMode) {
        Set_Anim_State(BANIM_BUILDUP);
        Assign_Mission(MISSION_CONSTRUCTION);
    } else {
        Set_Anim_State(BANIM_NORMAL);
        Assign_Mission(MISSION_GUARD);
    }
}
