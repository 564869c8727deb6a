// What every combat object does each logic pass and when it enters the map:
// the cloak's transitions, self-healing, cell entry and sight, the sides'
// discovery of it, the search for a building to dock with, and its answers
// to the radio messages of a joint action.
#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "units/unit.h"

namespace {

// The steps of a cloak's transition.
constexpr int CLOAK_STAGES = 38;
// "SUBSHOW1", played as an object cloaks or uncloaks.
constexpr int VOC_CLOAK = 109;

constexpr FixedClass FULL_HEALTH = FixedClass::From_Raw(256);

// A time the rules give in minutes (8.8 fixed point), in frames.
int Minutes_To_Frames(FixedClass minutes) { return int((uint32_t(minutes.Raw()) * 900u + 128u) >> 8); }

}  // namespace

// --- cloaking ---

void TechnoClass::Force_Uncloak()
{
    GAME_ASSERT(IsActive);
    Start_Uncloak();
}

bool TechnoClass::Is_Ready_To_Cloak() const
{
    GAME_ASSERT(IsActive);
    return true;
}

void TechnoClass::Start_Cloak()
{
    GAME_ASSERT(IsActive);
    if (!CanCloak || (CloakState != UNCLOAKED && CloakState != UNCLOAKING)) return;
    // Nobody can aim at what they can no longer see.
    Detach_All(false);
    if (CloakState == UNCLOAKED) Map.Mark_For_Redraw();
    CloakState = CLOAKING;
    CloakStage.Step = 0;
    CloakStage.Timer = 0;
    CloakStage.Rate = 1;
    Sound_Effect_At(VOC_CLOAK, Coord);
}

void TechnoClass::Start_Uncloak()
{
    GAME_ASSERT(IsActive);
    if (!CanCloak || (CloakState != CLOAKED && CloakState != CLOAKING)) return;
    if (CloakState == CLOAKED) Map.Mark_For_Redraw();
    CloakState = UNCLOAKING;
    CloakStage.Step = 0;
    CloakStage.Timer = 0;
    CloakStage.Rate = 1;
    Sound_Effect_At(VOC_CLOAK, Coord);
}

bool TechnoClass::Can_Cloak_Now() const
{
    GAME_ASSERT(IsActive);
    if (CloakState == CLOAKING || CloakState == CLOAKED || !CanCloak) return false;
    if (!Is_Ready_To_Cloak()) return false;
    if (ArmTimer.Value() != 0) return false;
    if (Target != TARGET_NONE && In_Range_Of_Target(Target, 0)) return false;
    if (CloakStage.Step != 0) return false;
    return CloakDelayTimer.Value() == 0;
}

int TechnoClass::Cloak_Draw_Mode(bool raw) const
{
    GAME_ASSERT(IsActive);
    bool seen_as_own = !raw && IsOwnedByPlayer;
    // The raw answer is the effect's own state, whoever looks: the logic
    // pass reads it, so it must not depend on the local player.
    if (!raw && Techno_Type_Class().IsInvisible) {
        if (IsOwnedByPlayer) return 0;
        if (!EditorMode) return 5;
    }
    if (CloakState == UNCLOAKED || EditorMode) return 0;
    if (CloakState == CLOAKED) return seen_as_own ? 3 : 5;
    int stage = CloakStage.Step;
    if (CloakState == UNCLOAKING) stage = CLOAK_STAGES - stage;
    if (stage < 1) return 0;
    int fraction = stage * 256 / CLOAK_STAGES;
    if (fraction < 64) return 1;
    if (fraction < 128) return 2;
    if (fraction >= 192 && !seen_as_own) return fraction > 254 ? 5 : 4;
    return 3;
}

void TechnoClass::Cloak_Logic()
{
    GAME_ASSERT(IsActive);
    if (!CanCloak) return;
    CloakStage.Process();

    switch (CloakState) {
        case UNCLOAKED:
            if (Can_Cloak_Now()) {
                // A badly damaged object seldom manages to cloak.
                if (Health_Ratio() > Rules.ConditionRed || CurrentScenario.SyncRandom(0, 99) < 4) Start_Cloak();
            }
            break;

        case CLOAKING: {
            Mark_On_Map(MARK_REDRAW);
            int mode = Cloak_Draw_Mode(true);
            if (mode == 2) {
                if (Health_Ratio() <= Rules.ConditionRed && CurrentScenario.SyncRandom(0, 99) < 25) Start_Uncloak();
            } else if (mode == 5) {
                CloakState = CLOAKED;
                CloakStage.Step = 0;
                CloakStage.Rate = 0;
                Mark_On_Map(MARK_REDRAW);
                CELL cell = Cell_Of_Coord(Center_Coord());
                if (Map.Is_Valid_Cell(cell)) Map[cell].Redraw_Objects();
                Map.Mark_For_Redraw();
                // A vehicle carrying a flag stays in sight.
                if (What_Am_I() == RTTI_UNIT && static_cast<const UnitClass*>(this)->FlagOwner != -1) {
                    Force_Uncloak();
                } else {
                    Detach_All(false);
                }
                if (What_Am_I() == RTTI_UNIT && House.Is_Valid() && !House->IsHuman) Scatter(0, true);
            }
            break;
        }

        case CLOAKED: break;

        case UNCLOAKING:
            Mark_On_Map(MARK_REDRAW);
            if (Cloak_Draw_Mode(true) == 0) {
                CloakState = UNCLOAKED;
                CloakStage.Step = 0;
                CloakStage.Rate = 0;
                CloakDelayTimer = uint32_t(Minutes_To_Frames(Rules.SubmergeDelay));
                Mark_On_Map(MARK_REDRAW);
            }
            break;

        default: break;
    }
}

// --- the logic pass ---

void TechnoClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    if (IsRecoiling) {
        IsRecoiling = 0;
        Mark_On_Map(MARK_FORCE_REDRAW);
    }

    RadioClass::Per_Tick_Logic();
    if (!IsActive) return;

    if (Height > 0 && What_Am_I() != RTTI_AIRCRAFT) return;

    Door.Process();

    const TechnoTypeClass& type = Techno_Type_Class();
    if (type.IsSelfHealing) {
        // A rate of 0 heals every frame rather than never dividing.
        int period = Minutes_To_Frames(Rules.RepairRate);
        if (period < 1) period = 1;
        if (uint32_t(Frame) % uint32_t(period) == 0 && Health_Ratio() <= Rules.ConditionYellow &&
            Strength < int(type.MaxStrength)) {
            Strength = int16_t(Strength + 1);
            Mark_On_Map(MARK_REDRAW);
        }
    }

    Cloak_Logic();
    if (!IsActive) return;

    // A computer house leaves its friends alone.
    if (House.Is_Valid() && !House->IsHuman && Target != TARGET_NONE) {
        TechnoClass* techno = As_Techno(Target);
        if (techno != nullptr && House->Is_Ally(techno)) Assign_Target(TARGET_NONE);
    }

    if (What_Am_I() != RTTI_BUILDING) {
        if (FiringStage.Timer.Value() == 0 && FiringStage.Rate != 0) Mark_On_Map(MARK_FORCE_REDRAW);
        if (FiringStage.Process() || Door.Is_To_Redraw()) Mark_On_Map(MARK_FORCE_REDRAW);
    }

    if (Flasher.Process()) Mark_On_Map(MARK_REDRAW);
}

// --- life on the map ---

bool TechnoClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    if (!RadioClass::Unlimbo(coord, facing)) return false;
    PrimaryFacing.Set_Current(uint8_t(facing));
    PrimaryFacing.Set_Desired(uint8_t(facing));
    Enter_Idle_Mode(true);
    Start_Queued_Mission();
    // A unit arriving at the map's edge enters the playfield later.
    HasEnteredMap = Map.In_Playfield(Cell_Of_Coord(coord));
    return true;
}

bool TechnoClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    bool marked = RadioClass::Mark_On_Map(mark);
    if (marked && IsTethered) Transmit_Message(RADIO_NEED_REDRAW);
    return marked;
}

void TechnoClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    if (stage != 2) return;
    CELL cell = Cell_Of_Coord(Center_Coord());
    if (!HasEnteredMap) HasEnteredMap = Map.In_Playfield(cell);
    if (!IsDiscoveredByPlayer && PlayerPtr != nullptr && Map.Is_Valid_Cell(cell) && Map[cell].IsRevealed) {
        Seen_On_Map(PlayerPtr);
    }
}

void TechnoClass::Look_Around(bool incremental)
{
    GAME_ASSERT(IsActive);
    // Off the map an object sees nothing.
    if (IsInLimbo) return;
    int sight = Techno_Type_Class().Sight;
    if (sight == 0) return;
    Map.Reveal_Area(Cell_Of_Coord(Coord), sight, House, incremental);
}

bool TechnoClass::Select()
{
    GAME_ASSERT(IsActive);
    bool player_control = House.Is_Valid() && House->IsPlayerControl;
    if (!IsDiscoveredByPlayer && !player_control && !EditorMode) return false;
    if (!RadioClass::Select()) return false;
    if (player_control && SelectionVoiceOn) Response_Select();
    return true;
}

BuildingClass* TechnoClass::Find_Docking_Building(int type, bool allies) const
{
    GAME_ASSERT(IsActive);
    if (!House.Is_Valid() || House->Building_Count(type) == 0) return nullptr;
    // Asking a building whether it takes a passenger is a radio call, which
    // the answer may turn into a contact.
    TechnoClass* self = const_cast<TechnoClass*>(this);
    CELL own_cell = Cell_Of_Coord(Center_Coord());
    uint8_t own_zone = Map.Is_Valid_Cell(own_cell) ? Map[own_cell].ZoneNumber : 0;

    BuildingClass* best = nullptr;
    int best_distance = 0;
    for (int position = 0; position < Buildings.Count(); ++position) {
        BuildingClass* building = Buildings.Active_Ptr(position);
        if (building == nullptr || !building->IsActive || building->IsInLimbo) continue;
        if (!building->House.Is_Valid()) continue;
        HouseClass* owner = building->House;
        if (allies ? !House->Is_Ally(owner) : owner != static_cast<HouseClass*>(House)) continue;
        if (building->Techno_Type_Class().ID != type) continue;
        if (What_Am_I() != RTTI_AIRCRAFT) {
            CELL cell = Cell_Of_Coord(building->Center_Coord());
            if (!Map.Is_Valid_Cell(cell) || Map[cell].ZoneNumber != own_zone) continue;
        }
        if (self->Transmit_Message(RADIO_CAN_LOAD, building) != RADIO_ROGER) continue;
        int distance = Distance_Between(Center_Coord(), building->Target_Coord());
        if (best == nullptr || distance < best_distance || building->IsPrimary) {
            best = building;
            best_distance = distance;
        }
    }
    return best;
}

// --- discovery ---

bool TechnoClass::Revealed_To(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    if (house == nullptr) return false;
    const bool to_player = house == PlayerPtr;
    const int type = house->Type_Number();
    static_assert(HOUSE_COUNT <= 32, "a house's discovery is a bit of a word");
    const uint32_t bit = type >= 0 && type < HOUSE_COUNT ? 1u << type : 0;
    if (bit == 0) return false;
    if ((DiscoveredBy & bit) != 0) {
        // Whatever the house knew, this machine's map shows what its
        // player learns of.
        if (to_player) Shown_To_View(house);
        return false;
    }
    DiscoveredBy |= bit;

    if (!RadioClass::Revealed_To(house)) return false;

    // An ambush springs once a computer house sees it.
    if (!house->IsHuman && Mission == MISSION_AMBUSH) Assign_Mission(MISSION_HUNT);
    if (to_player) Shown_To_View(house);

    // Discovery by "the player" is the local player's: in a network game
    // each machine has another, so nothing shared may follow from it there.
    if (to_player && !IsOwnedByPlayer && ScenarioInitDepth == 0 && !Is_Network_Game()) {
        if (Trigger.Is_Valid()) Trigger->Check_And_Fire(EVENT_DISCOVERED_BY_PLAYER, this);
        if (House.Is_Valid()) House->IsDiscovered = 1;
    }
    return true;
}

bool TechnoClass::Shown_To_View(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    if (house == nullptr || house != PlayerPtr || IsDiscoveredByPlayer) return false;
    IsDiscoveredByPlayer = 1;
    // The player's own look around as they appear.
    if (IsOwnedByPlayer) Look_Around(false);
    return true;
}

bool TechnoClass::Is_Discovered_By(const HouseClass* house) const
{
    if (house == nullptr) return false;
    const int type = house->Type_Number();
    return type >= 0 && type < HOUSE_COUNT && (DiscoveredBy & (1u << type)) != 0;
}

void TechnoClass::Hidden_From_View()
{
    GAME_ASSERT(IsActive);
    RadioClass::Hidden_From_View();
    if (!IsDiscoveredByPlayer || !House.Is_Valid() || House->IsHuman) return;
    IsDiscoveredByPlayer = 0;
    // On one machine the map's sight is the logic's: the player may come
    // upon it again. A network game's map is this machine's alone.
    if (!Is_Network_Game() && PlayerPtr != nullptr) {
        const int type = PlayerPtr->Type_Number();
        if (type >= 0 && type < HOUSE_COUNT) DiscoveredBy &= ~(1u << type);
    }
}

// --- radio ---

RadioMessageType TechnoClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    switch (message) {
        case RADIO_OVER_OUT:
            if (from != nullptr) Transmit_Message(RADIO_UNTETHER, from);
            RadioClass::Receive_Message(from, message, param);
            return RADIO_ROGER;

        case RADIO_HOLD_STILL:
        case RADIO_UNLOAD:
        case RADIO_BACKUP_NOW:
            if (from != nullptr) Transmit_Message(RADIO_TETHER, from);
            RadioClass::Receive_Message(from, message, param);
            return RADIO_ROGER;

        case RADIO_UNLOADED:
            if (from == nullptr) return RADIO_STATIC;
            Transmit_Message(RADIO_UNTETHER, from);
            return Transmit_Message(RADIO_OVER_OUT, from);

        case RADIO_TETHER:
            if (IsTethered) break;
            IsTethered = 1;
            if (from != nullptr) Transmit_Message(RADIO_TETHER, from);
            return RADIO_ROGER;

        case RADIO_UNTETHER:
            if (!IsTethered) break;
            IsTethered = 0;
            if (from != nullptr) Transmit_Message(RADIO_UNTETHER, from);
            return RADIO_ROGER;

        case RADIO_REPAIR: {
            const TechnoTypeClass& type = Techno_Type_Class();
            if (What_Am_I() == RTTI_UNIT && type.ID == UNIT_MINELAYER && Ammo < type.MaxAmmo) {
                Ammo = type.MaxAmmo;
                return RADIO_NEGATIVE;
            }
            if (Health_Ratio() >= FULL_HEALTH) return RADIO_NEGATIVE;
            int price = type.Repair_Price();
            if (price < 1) price = 1;
            int amount = type.Repair_Amount();
            if (amount < 1) amount = 1;
            if (!House.Is_Valid() || House->Available_Money() < price) return RADIO_CANT;
            House->Spend_Money(price);
            // Never past full strength.
            int strength = int(Strength) + amount;
            if (strength > int(type.MaxStrength)) strength = int(type.MaxStrength);
            Strength = int16_t(strength);
            return Health_Ratio() < FULL_HEALTH ? RADIO_ROGER : RADIO_ALL_DONE;
        }

        case RADIO_ATTACK_THIS:
            if (Techno_Type_Class().Primary == nullptr) break;
            Assign_Target(TARGET(param));
            Assign_Mission(MISSION_ATTACK);
            return RADIO_ROGER;

        case RADIO_RELOAD:
            if (Ammo < Techno_Type_Class().MaxAmmo) {
                ++Ammo;
                return RADIO_ROGER;
            }
            return RADIO_NEGATIVE;

        default: break;
    }
    return RadioClass::Receive_Message(from, message, param);
}
