// The soldier: construction and its saved record, the do-animations, fear,
// firing, damage and death, idle behaviour, drawing and its voices.
#include "units/infantry.h"

#include <cstdio>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/team.h"
#include "library/mix.h"
#include "library/mono.h"
#include "model/facing.h"
#include "model/saveload.h"
#include "model/savetimer.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "ui/options.h"
#include "terrain/theater.h"

namespace {

constexpr int ANIM_ELECTRO = 53;
constexpr int ANIM_ELECTDOG = 55;
constexpr int VOC_DEDMAN1 = 18;  // .. "DEDMAN8" 25
constexpr int VOC_DEDMAN10 = 26;
constexpr int VOC_DOGW7 = 79;
constexpr int TXT_CREW = 306;
constexpr int TXT_INFANTRY_DUMP = 34;

// The shape column (0..7, counter-clockwise from north) of each of the 32
// body directions.
const uint8_t ShapeColumn[32] = {0, 0, 7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 5, 4,
                                 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0};

int Direction_Between(COORDINATE from, COORDINATE to)
{
    return Facing8_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

}  // namespace

// The base class gets the soldier's slot number in the Infantry heap as its ID. An unknown type
// leaves Class invalid, so the strength, ammunition and barrel are set only after that is checked.
InfantryClass::InfantryClass(int type, int house)
    : FootClass(RTTI_INFANTRY, Infantry.ID(this), house), Class(InfantryTypeClass::Type_By_Index(type))
{
    GestureTimer = 0;
    if (Class.Is_Valid()) {
        Strength = int16_t(Class->MaxStrength);
        Ammo = Class->MaxAmmo;
        IsRightBarrel = !Class->Is_Two_Shooter();
    }
    // Tracking comes last, once the fields it may read are filled in.
    Track_New_Object(this);
}

InfantryClass::~InfantryClass()
{
    // While the game runs, the soldier leaves its team and the map as well; otherwise only the
    // tracking entry is undone. The team is told first, while the object is still whole.
    if (GameRunning && Class.Is_Valid()) {
        if (Team.Is_Valid()) {
            Team->Remove_Member(this);
        }
        Track_Gone_Object(this);
        Limbo();
    } else {
        Track_Gone_Object(this);
    }
}

const ObjectTypeClass& InfantryClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

int InfantryClass::Full_Name() const
{
    if (IsCrewSurvivor) return TXT_CREW;
    return Class->Full_Name();
}

// The fields are visited in a fixed order that forms the saved record, so moving or inserting one
// changes its layout. The type is recorded as an index, which Decode_Pointers checks afterwards.
void InfantryClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, INFANTRY_COUNT - 1);
    w.Int("CurrentDo", CurrentDo, 1, DO_NONE, DO_COUNT - 1);
    Walk_Countdown(w, "GestureTimer", GestureTimer);
    w.Bits("Flags",
           [&] {
               // Five flags share one number, one bit each: a prone crew survivor gives 1 | 4 = 5.
               // The reader below must use the same bit positions.
               return uint32_t(IsCrewSurvivor | IsGesturePending << 1 | IsProne << 2 | IsStandingBlocked << 3 |
                               WasSelected << 4);
           },
           [&](uint32_t v) {
               IsCrewSurvivor = v & 1;
               IsGesturePending = (v >> 1) & 1;
               IsProne = (v >> 2) & 1;
               IsStandingBlocked = (v >> 3) & 1;
               WasSelected = (v >> 4) & 1;
           },
           4);
    w.Int("Fear", Fear, 1);
}

void InfantryClass::Set_Crew_Survivor(bool on)
{
    // The soldier is taken out of the tracking under its old flag and entered again under the new
    // one, so that each call sees the matching state. An unchanged flag skips both.
    if (bool(IsCrewSurvivor) == on) return;
    Track_Gone_Object(this);
    IsCrewSurvivor = on;
    Track_New_Object(this);
}

void InfantryClass::Decode_Pointers()
{
    FootClass::Decode_Pointers();
    // A type index without a type behind it is reported as a failed decode, since most methods
    // here go through Class without testing it.
    if (InfantryTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_INFANTRYTYPE, uint32_t(Class.ID)));
    }
}

// --- animation ---

bool InfantryClass::Is_Uninterruptible() const
{
    // DO_NONE is tested first because it must not be used as an index into DoControls.
    return CurrentDo != DO_NONE && !DoControls[CurrentDo].Interrupt;
}

bool InfantryClass::Is_Healer() const
{
    // A healer is recognised by its primary weapon doing negative damage, not by its type number.
    const WeaponTypeClass* weapon = Class->Primary;
    return weapon != nullptr && weapon->Damage < 0;
}

void InfantryClass::End_Firing()
{
    // The overlap is lifted before the flag changes and laid down after it, so both marks match
    // the state they were made in. CurrentDo is changed inside the same pair of calls.
    Mark_On_Map(MARK_OVERLAP_UP);
    IsFiring = 0;
    Mark_On_Map(MARK_OVERLAP_DOWN);
}

void InfantryClass::Face(int facing)
{
    // Setting the desired and the current facing together makes the turn immediate.
    PrimaryFacing.Set_Desired(uint8_t(facing));
    PrimaryFacing.Set_Current(uint8_t(facing));
}

// Switches to another animation and returns whether it began. It refuses a kind that is out of
// range, has no frames for this type or is already playing, and one that would cut off an
// uninterruptible animation, unless forced. Callers use the result, as Take_Damage does to decide
// whether a body stays to play its death.
bool InfantryClass::Start_Do_Animation(DoType kind, bool forced)
{
    GAME_ASSERT(IsActive);
    if (kind == DO_NONE || kind >= DO_COUNT) return false;
    if (Class->DoTable[kind].Count == 0) return false;
    // A spy gestures as it idles: its own shapes have no gestures.
    if (Class->ID == INFANTRY_SPY && kind >= DO_GESTURE1) kind = DoType(DO_IDLE1 + CurrentScenario.SyncRandom(0, 1));
    // This follows the spy's substitution, so the kind compared is the one that would really play.
    // Even a forced call does not restart a running animation.
    if (kind == CurrentDo) return false;
    if (Is_Uninterruptible() && !forced) return false;

    Mark_On_Map(MARK_OVERLAP_UP);
    CurrentDo = kind;
    Mark_On_Map(MARK_OVERLAP_DOWN);

    int rate = DoControls[kind].Rate;
    if (kind == DO_IDLE1 || kind == DO_IDLE2) rate = PlayerOptions.Normalize_Delay(rate);
    // The count restarts at zero because Shape_Number picks the frame from it and Update_Firing
    // waits for it to reach the firing frame.
    FiringStage.Step = 0;
    FiringStage.Timer = uint32_t(rate);
    FiringStage.Rate = rate;

    if (Strength == 0) Stop_Driver();
    // The posture changes as the animation starts, not when it ends, so damage and firing frames
    // follow the new posture at once.
    if (kind == DO_LIE_DOWN) IsProne = 1;
    if (kind == DO_GET_UP) IsProne = 0;
    return true;
}

int InfantryClass::Shape_Number() const
{
    GAME_ASSERT(IsActive);
    const DoInfoStruct& entry = Class->DoTable[CurrentDo == DO_NONE ? int(DO_STAND) : int(CurrentDo)];
    // A count below two is treated as one, which keeps the modulo below from dividing by zero.
    int count = entry.Count >= 2 ? entry.Count : 1;
    int stage = FiringStage.Step < 0 ? 0 : FiringStage.Step;
    int column = ShapeColumn[Facing32[PrimaryFacing.Current_Facing()]];
    // The start frame, the wrapped stage and the direction's block of frames are added. With Frame
    // 16, Count 6, Jump 6, stage 8 and column 6 this is 16 + 2 + 36 = 54.
    return entry.Frame + stage % count + entry.Jump * column;
}

const void* InfantryClass::Image_Data() const
{
    // Other players see a spy as a rifle soldier.
    // Looked up each time: a shape kept from an earlier start would lie in
    // an archive closed since.
    if (Class.Is_Valid() && Class->ID == INFANTRY_SPY && !IsOwnedByPlayer) {
        // If the rifle soldier's shape is not found, the spy is drawn with its own image.
        if (const void* rifle = Find_Keyframe_Shape("E1.SHP")) return rifle;
    }
    return ObjectClass::Image_Data();
}

void InfantryClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const void* shape = Image_Data();
    if (shape == nullptr) return;
    // The base class draws with the same shift, so what it adds stays aligned with the body.
    Draw_Techno_Shape(shape, Shape_Number(), x - 2, y + 4, window);
    TechnoClass::Draw_At(x - 2, y + 4, window);
}

// --- the logic pass ---

bool InfantryClass::Check_Map_Edge()
{
    // A member on the map is the team's to note; teams keep no such mark
    // yet.
    if (Team.Is_Valid()) return false;
    // Applies to a soldier without a team that stands guard outside the playfield. A result of
    // true means the object has been deleted, and the caller must return without using it.
    if (Mission == MISSION_GUARD && !Map.In_Playfield(Cell_Of_Coord(Coord))) {
        Halt_All_Activity();
        delete this;
        return true;
    }
    return false;
}

// Runs one tick in a fixed order: base logic, redraw marks, map edge, orders, fear, gestures,
// firing, animation and movement. Several of these can remove the soldier, which is why IsActive
// is tested between them; a new step that may delete it needs the same test.
void InfantryClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    FootClass::Per_Tick_Logic();
    if (!IsActive) return;

    if (IsSortedLower) Mark_On_Map(MARK_FORCE_REDRAW);
    if (Display_Layer() != LAYER_GROUND) Mark_On_Map(MARK_REDRAW);
    // A rate of zero means the animation has stopped advancing, so the firing state must not
    // outlive it.
    if (IsFiring && FiringStage.Rate == 0) End_Firing();

    if (Check_Map_Edge()) return;

    // New orders wait until the soldier is neither falling, nor between cells, nor in an animation
    // that must finish.
    if (!IsFalling && !IsDriving && !Is_Uninterruptible()) {
        if (Mission == MISSION_NONE && MissionQueue == MISSION_NONE) Enter_Idle_Mode(false);
        Start_Queued_Mission();
        if (!IsActive) return;
    }

    Update_Fear();
    if (!IsActive) return;

    if (Destination == TARGET_NONE && !IsProne && IsGesturePending && GestureTimer.Value() == 0) {
        // The flag is cleared before the attempt, so a refused animation is not tried again on the
        // next tick.
        IsGesturePending = 0;
        Start_Do_Animation(CurrentScenario.SyncRandom(0, 99) < 50 ? DO_GESTURE1 : DO_GESTURE3);
    }

    // A death that has played out deletes the soldier: nothing after it
    // runs on what is gone.
    Update_Firing();
    // The limbo test covers a dog that Update_Firing has just taken off the map for its leap.
    if (!IsActive || IsInLimbo) return;
    Update_Animation();
    if (!IsActive) return;
    Update_Movement();
}

void InfantryClass::Update_Fear()
{
    // Sampled before the decrement, so the tick on which fear drops from 1 to 0 still reaches the
    // posture test.
    bool was_afraid = Fear > 0;
    if (Fear > 0) {
        --Fear;
        // The other half of the panic in Fire_At: a soldier that fired its last shot gets its
        // ammunition back once its fear has run out, 255 ticks later if nothing frightens it
        // again.
        if (Fear == 0 && Ammo == 0 && Class->Primary != nullptr) Ammo = Class->MaxAmmo;
    }
    if (was_afraid) {
        if (IsProne) {
            // Ten is the dividing line in both directions, tested after the decrement: fear going
            // from 11 to 10 keeps the soldier down, and from 10 to 9 lets it rise.
            if (Fear < 10) Start_Do_Animation(DO_GET_UP);
        } else if (!Is_Canine() && Height == 0 && Fear >= 10 && Destination == TARGET_NONE && !IsDriving) {
            Start_Do_Animation(DO_LIE_DOWN);
        }
    }
    if (Class->Fraidycat && Fear > 10 && !IsFalling && !IsDriving && Destination == TARGET_NONE) {
        Scatter(0, true, false);
    }
}

// Works in two stages: a target that can be fired at starts the firing animation, and the shot
// itself leaves when that animation reaches the type's firing frame, often on a later tick.
void InfantryClass::Update_Firing()
{
    if (Target != TARGET_NONE && !IsFiring) {
        switch (Can_Fire(Target, 0)) {
            case FIRE_OK:
                Start_Do_Animation(IsProne ? DO_FIRE_PRONE : DO_FIRE);
                Mark_On_Map(MARK_OVERLAP_UP);
                IsFiring = 1;
                Mark_On_Map(MARK_OVERLAP_DOWN);
                Face(Direction_Between(Center_Coord(), As_Coord(Target)));
                // Walking towards the target has served its purpose once it can be fired at, so
                // the route is dropped. A destination elsewhere is kept.
                if (Target == Destination) {
                    Destination = TARGET_NONE;
                    Clear_Path();
                }
                break;
            case FIRE_NO_TARGET:
                if (Is_Healer()) {
                    const InfantryClass* patient = As_Infantry(Target);
                    // Raw 256 is a full health ratio. A healed patient, or a target that is no
                    // infantry, is given up so that the medic becomes free.
                    if (patient == nullptr || patient->Health_Ratio() >= FixedClass::From_Raw(256)) {
                        Assign_Target(TARGET_NONE);
                    }
                }
                break;
            case FIRE_CLOAKED: Start_Uncloak(); break;
            default: break;
        }
    }

    int fire_frame = IsProne ? Class->ProneFireFrame : Class->FireFrame;
    // The stage may stay on this frame for several ticks. Fire_At clears IsFiring first, so one
    // animation gives one shot.
    if (IsFiring && FiringStage.Step == fire_frame) {
        // The copy keeps the cell that was fired at for the scatter below, whatever Fire_At does
        // to Target.
        TARGET target = Target;
        BulletClass* bullet = Fire_At(target, 0);
        const WeaponTypeClass* weapon = Class->Primary;
        // A projectile slower than IncomingSpeed leaves the occupants of the target cell time to
        // move away.
        if (weapon != nullptr && weapon->Speed < Rules.IncomingSpeed) {
            CELL cell = As_Cell_Number(target);
            if (Map.Is_Valid_Cell(cell)) Map[cell].Scatter_Occupants(Coord, true, false);
        }
        // The dog travels with its leap and lands where it strikes; without
        // a leap under way it stays where it is.
        if (Is_Canine() && bullet != nullptr && bullet->IsActive) {
            // The selection is noted before Limbo takes the dog off the map, so that it can be
            // known afterwards.
            WasSelected = IsSelected;
            // The depth is raised just around Limbo and must be lowered again by the same amount.
            ++ScenarioInitDepth;
            Limbo();
            --ScenarioInitDepth;
        }
    }

    if (Target == TARGET_NONE && IsFiring) End_Firing();
}

// Adds the soldier's own obstacles before the base class judges the rest. A shot already under way
// reports rearming, a healer needs a wounded patient, and a soldier that is moving or in an
// uninterruptible animation cannot fire.
FireErrorType InfantryClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    if (IsFiring) return FIRE_REARMING;
    if (Is_Healer()) {
        const InfantryClass* patient = As_Infantry(target);
        if (patient == nullptr || patient->Health_Ratio() >= FixedClass::From_Raw(256)) return FIRE_NO_TARGET;
    }
    if (!IsDriving && !Is_Uninterruptible()) return TechnoClass::Can_Fire(target, which);
    return FIRE_CANT;
}

BulletClass* InfantryClass::Fire_At(TARGET target, int which)
{
    GAME_ASSERT(IsActive);
    End_Firing();
    BulletClass* bullet = TechnoClass::Fire_At(target, which);
    // A null bullet means no shot was made, so panic follows only a real last shot. Fear goes to
    // its maximum and attack orders fall back to guard; Update_Fear restores the ammunition later.
    if (bullet != nullptr && !IsInLimbo && Class->Fraidycat && Ammo == 0) {
        Fear = 255;
        if (Mission == MISSION_ATTACK || Mission == MISSION_HUNT) Assign_Mission(MISSION_GUARD);
    }
    return bullet;
}

void InfantryClass::Assign_Target(TARGET target)
{
    GAME_ASSERT(IsActive);
    Clear_Path();
    // A dog accepts infantry as its prey and drops any other object. A target that is no object
    // passes through unchanged.
    if (Is_Canine() && target != TARGET_NONE && As_Object(target) != nullptr && As_Infantry(target) == nullptr) {
        target = TARGET_NONE;
    }
    TechnoClass::Assign_Target(target);
    if (Destination == TARGET_NONE && Class->Infiltrate && Class->Primary == nullptr) {
        // Reads the member Target, not the parameter, so the walk goes to what the base class
        // actually accepted. This lets an unarmed infiltrator given a capturable building set off
        // towards it.
        const BuildingClass* building = As_Building(Target);
        if (building != nullptr && static_cast<const BuildingTypeClass&>(building->Type_Class()).IsCapturable) {
            Assign_Destination(Target);
        }
    }
}

void InfantryClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    // Compared before the base class runs, since that call may clear Target and hide the match.
    if (target != TARGET_NONE && target == Target) End_Firing();
    FootClass::Detach(target, everything);
}

TARGET InfantryClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    const InfantryTypeClass& type = *Class;
    bool human = House.Is_Valid() && House->IsHuman;
    if (type.Infiltrate && type.Primary == nullptr) {
        // The house's chosen capture goes before any search when it is near: 3840 is 15 cells at
        // 256 units to a cell.
        if (House.Is_Valid() && House->ToCapture != TARGET_NONE && Distance_To_Target(House->ToCapture) < 3840) {
            return House->ToCapture;
        }
        threat |= THREAT_CAPTURABLE;
    }
    if (type.Primary == nullptr && !type.Infiltrate && type.ID != INFANTRY_ENGINEER && type.ID != INFANTRY_SPY &&
        type.ID != INFANTRY_THIEF) {
        return TARGET_NONE;
    }
    // A human player's soldier of this type does not pick targets for itself.
    if (type.ID == INFANTRY_TANYA && human) return TARGET_NONE;
    if (type.Primary != nullptr) threat |= type.Primary->Allowed_Threats();
    if (type.Secondary != nullptr) threat |= type.Secondary->Allowed_Threats();
    if (type.Primary != nullptr && type.Primary->Warhead != nullptr && type.Primary->Warhead->IsOreBreaker) {
        // Clears the bits 0xB4 from the mask. It has to follow the weapons' own threats, which
        // could otherwise set them again.
        threat &= ThreatType(0xFF4B);
    }
    // Human-owned armed soldiers do not choose buildings by themselves, while the computer's C4
    // carriers have them added on the next line.
    if (human && type.Primary != nullptr) threat &= ThreatType(~THREAT_BUILDINGS);
    if (type.C4 && !human) threat |= THREAT_BUILDINGS;
    if (type.ID == INFANTRY_THIEF) threat |= ThreatType(0x240);
    return FootClass::Find_Best_Target(threat);
}

// --- damage and death ---

ResultType InfantryClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    // Healing, being negative, is not reduced. The product is taken in 64 bits and rounded: 51
    // points at a raw bias of 128 give 6656 >> 8 = 26.
    if (IsProne && damage > 0) damage = int((int64_t(damage) * Rules.ProneDamageBias.Raw() + 128) >> 8);
    if (source != nullptr && source->What_Am_I() == RTTI_INFANTRY &&
        static_cast<const InfantryTypeClass&>(source->Type_Class()).IsCanine) {
        // A dog's bite takes all the strength of the soldier it is aimed at and does nothing to
        // others. This comes after the prone reduction, so lying down does not soften it.
        damage = source->Target == As_Target(this) ? Strength : 0;
    }

    ResultType result = FootClass::Take_Damage(damage, distance, warhead, source, forced);
    // The base class may already have removed the soldier, so nothing below may run on an inactive
    // one.
    if (result == DAMAGE_NONE || !IsActive) return result;

    if (result == DAMAGE_DESTROYED) {
        if (Class->ID == INFANTRY_TANYA) E7LostNow = 1;
        Death_Announcement(source);
        Stop_Driver();
        Halt_All_Activity();
        // The old mission is wiped and guard is started at once, so no earlier order goes on while
        // the death animation plays.
        Mission = MISSION_NONE;
        Assign_Mission(MISSION_GUARD);
        Start_Queued_Mission();

        const WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(warhead);
        // An unknown warhead gives kind 0, which ends in the default case: the soldier vanishes
        // without scream or animation.
        int kind = head != nullptr ? head->InfDeath : 0;
        // Kinds other than 4 draw one of eight screams, 18 + 0..7. The draw leaves the
        // synchronised random sequence alone, as sound must not affect the course of the game.
        int scream = kind == 4 ? VOC_DEDMAN10 : VOC_DEDMAN1 + NonSyncRandom(0, 7);
        if (Is_Canine()) scream = VOC_DOGW7;
        switch (kind) {
            case 1:
            case 2:
            case 3:
            case 4: {
                // Indexed by kind, 1 to 4; the first entry is a filler.
                static const DoType deaths[5] = {DO_NONE, DO_DIE1, DO_DIE2, DO_DIE4, DO_DIE5};
                Sound_Effect_At(scream, Coord, 1);
                // A type without that animation goes at once.
                if (!Start_Do_Animation(deaths[kind], true) &&
                    (CurrentDo < DO_DIE1 || CurrentDo > DO_DIE5)) {
                    // Start_Do_Animation also refuses when the same death is already playing; the
                    // test on CurrentDo lets that one finish.
                    delete this;
                }
                break;
            }
            case 5:
                Sound_Effect_At(scream, Coord, 1);
                // A separate animation takes the place of the body, so it is created from Coord
                // before the soldier is deleted.
                new AnimClass(Is_Canine() ? ANIM_ELECTDOG : ANIM_ELECTRO, Coord, 0, 1);
                delete this;
                break;
            default: delete this; break;
        }
        return result;
    }

    // A computer engineer hit while guarding goes on the hunt instead of standing under fire.
    if (Class->ID == INFANTRY_ENGINEER && House.Is_Valid() && !House->IsHuman &&
        (Mission == MISSION_GUARD || Mission == MISSION_GUARD_AREA)) {
        Assign_Mission(MISSION_HUNT);
    }
    if (source != nullptr) Scatter(source->Center_Coord(), false, false);
    // A hit from a known source lifts low fear straight to 100, or 200 for the timid. Other hits
    // add to it: 10 at low health, 5 above the red level and 2 above the yellow one as well, held
    // at 255 because Fear is one byte.
    if (source != nullptr && Fear < 100) {
        Fear = Class->Fraidycat ? 200 : 100;
    } else {
        int more = 10;
        if (Health_Ratio() > Rules.ConditionRed) more /= 2;
        if (Health_Ratio() > Rules.ConditionYellow) more /= 2;
        int fear = Fear + more;
        Fear = uint8_t(fear > 255 ? 255 : fear);
    }
    return result;
}

// --- idle behaviour and missions ---

void InfantryClass::Enter_Idle_Mode(bool)
{
    // Picks the order that fits what the soldier still has to do: a target means attack, a
    // destination means move, and otherwise some form of guard. Capture and sabotage are left
    // running in the first two cases, since the plain order would cancel them.
    GAME_ASSERT(IsActive);
    MissionType order = MISSION_NONE;
    if (Target != TARGET_NONE) {
        if (Mission != MISSION_SABOTAGE && Mission != MISSION_CAPTURE) order = MISSION_ATTACK;
    } else {
        // Called before Destination is tested, as it may supply the next stop of a queued route.
        Next_Queued_Destination();
        if (Destination != TARGET_NONE) {
            if (Mission != MISSION_CAPTURE && Mission != MISSION_SABOTAGE) order = MISSION_MOVE;
        } else if (Mission == MISSION_GUARD || Mission == MISSION_GUARD_AREA || Mission == MISSION_STICKY ||
                   Mission == MISSION_SLEEP || Mission == MISSION_HARMLESS) {
            // These missions are resting states already, so they are kept.
            return;
        } else {
            bool computer = House.Is_Valid() && !House->IsHuman;
            if (Is_Canine()) {
                order = MISSION_GUARD;
                if (computer && !Team.Is_Valid()) {
                    order = MISSION_GUARD_AREA;
                    // The centre of the dog's present cell is stored as the anchor of the area it
                    // guards.
                    ArchiveTarget = Fine_Coord_As_Target(Cell_Center_Coord(Cell_Of_Coord(Center_Coord())));
                }
            } else if (computer && !Team.Is_Valid() && House->IQ >= Rules.IQGuardArea &&
                       Class->Primary != nullptr) {
                order = MISSION_GUARD_AREA;
            } else {
                order = MISSION_GUARD;
            }
        }
    }
    if (order != MISSION_NONE) Assign_Mission(order);
}

bool InfantryClass::Idle_Action()
{
    GAME_ASSERT(IsActive);
    if (!TechnoClass::Idle_Action() || Height != 0 || IsDriving || IsProne || IsFiring) return false;
    // Anything but a standing pose is left to finish first.
    if (CurrentDo != DO_STAND && CurrentDo != DO_STAND2) return false;

    int frequency = Rules.IdleActionFrequency.Raw();
    int shortest = (frequency * 450 + 128) >> 8;
    int longest = (frequency * 1800 + 128) >> 8;
    // The wait is renewed before an action is chosen, so a refused one still delays the next. A
    // raw frequency of 128, one half, gives a range of 225 to 900.
    IdleTimer = uint32_t(CurrentScenario.SyncRandom(shortest, longest));

    bool computer = House.Is_Valid() && !House->IsHuman;
    if (Class->Fraidycat && computer && Fear > 10) {
        Scatter(0, true, false);
        return true;
    }
    // One chance in four of an extra idle animation; the general draw below still takes place.
    if (Class->ID == INFANTRY_C10 && CurrentScenario.SyncRandom(0, 3) == 0) Start_Do_Animation(DO_IDLE2);

    auto turn = [this] {
        Mark_On_Map(MARK_FORCE_REDRAW);
        // One of eight directions, 0 to 224 in steps of 32.
        Face(CurrentScenario.SyncRandom(0, 7) * 32);
        Mark_On_Map(MARK_FORCE_REDRAW);
    };
    // Eleven equally likely results. Of these 6, 9 and 10 have no case of their own and just turn
    // the soldier, and 0 does nothing unless it is a dog.
    switch (CurrentScenario.SyncRandom(0, 10)) {
        case 0:
            if (Is_Canine()) Start_Do_Animation(DO_IDLE1);
            break;
        case 1: Start_Do_Animation(DO_GESTURE2); break;
        case 2: Start_Do_Animation(DO_GESTURE4); break;
        case 3: Start_Do_Animation(DO_GESTURE1); break;
        case 4: Start_Do_Animation(DO_GESTURE3); break;
        case 5: Start_Do_Animation(DO_IDLE1); break;
        case 7:
            Start_Do_Animation(DO_IDLE2);
            turn();
            break;
        case 8:
            turn();
            if (Class->Fraidycat && computer) Scatter(0, true, false);
            break;
        default: turn(); break;
    }
    return true;
}

// --- voices ---

namespace {

// A list of voice names, one drawn per response.
struct VoiceList {
    const char* const* Names;
    int Count;
    // Takes the array by reference so that its length is counted by the compiler. The list keeps a
    // pointer, so the array must outlive it, as the static ones below do.
    template <std::size_t N>
    constexpr VoiceList(const char* const (&names)[N]) : Names(names), Count(int(N))
    {
    }
};

// The answers of one kind of response: the voices of the soldiers who have
// their own, the rest's, and the civilians' stock effects (female, male).
struct ResponseVoices {
    // The tables below fill these by position, so their order must not change alone.
    VoiceList Dog, Quelmark, Medic, Tanya, Thief, Spy, Others;
    int CivilianFemale, CivilianMale;
};

void Play_Voice(const InfantryClass& soldier, const ResponseVoices& voices)
{
    GAME_ASSERT(soldier.IsActive);
    if (!SelectionVoiceOn) return;
    const InfantryTypeClass& type = *soldier.Class;
    // Quelmark has voices of his own and must not fall into the civilian branch.
    if (type.IsCivilian && type.ID != INFANTRY_QUELMARK) {
        // Adding one keeps the last argument above zero even for the soldier with ID 0.
        Sound_Effect_At(type.HasFemaleVoice ? voices.CivilianFemale : voices.CivilianMale, 1, soldier.ID + 1);
        return;
    }
    const VoiceList* list = &voices.Others;
    switch (type.ID) {
        case INFANTRY_DOG: list = &voices.Dog; break;
        case INFANTRY_QUELMARK: list = &voices.Quelmark; break;
        case INFANTRY_MEDIC: list = &voices.Medic; break;
        case INFANTRY_TANYA: list = &voices.Tanya; break;
        case INFANTRY_THIEF: list = &voices.Thief; break;
        case INFANTRY_SPY: list = &voices.Spy; break;
        default: break;
    }
    // The draw is unsynchronised because voices are heard locally and must not shift the game's
    // shared random sequence.
    int effect = Sound_Effect_By_Name(list->Names[NonSyncRandom(0, list->Count - 1)]);
    // A name that yields a negative number is passed over in silence.
    if (effect >= 0) Sound_Effect_At(effect, 1, soldier.ID + 1);
}

const char* const SelectDog[] = {"DOGW3PX"};
const char* const SelectQuelmark[] = {"QULAH1"};
const char* const SelectMedic[] = {"MRESPON1", "MYESSIR1"};
const char* const SelectTanya[] = {"YEA1", "YES1", "YO1"};
const char* const SelectThief[] = {"SYEAH1", "SWHAT1"};
const char* const SelectSpy[] = {"SCOMND1", "SYESSIR1"};
// Repeated names raise the odds: REPORT1 and YESSIR1 each come up two times in seven.
const char* const SelectOthers[] = {"ACKNO", "REPORT1", "REPORT1", "YESSIR1", "YESSIR1", "READY", "AWAIT1"};
const ResponseVoices SelectVoices = {SelectDog,   SelectQuelmark, SelectMedic, SelectTanya, SelectThief,
                                     SelectSpy,   SelectOthers,   1,           3};

const char* const MoveDog[] = {"DOGY1"};
const char* const MoveQuelmark[] = {"QULOK1", "QULYES1"};
const char* const MoveMedic[] = {"MAFFIRM1", "MMOVOUT1"};
const char* const MoveTanya[] = {"ONIT1", "ROKROLL1"};
const char* const MoveThief[] = {"SMOUT1", "SOKAY1", "SAFFIRM1"};
const char* const MoveSpy[] = {"SONWAY1", "SKING1", "SINDEED1"};
const char* const MoveOthers[] = {"ROGER", "RITAWAY", "UGOTIT", "AFFIRM1", "AFFIRM1"};
const ResponseVoices MoveVoices = {MoveDog, MoveQuelmark, MoveMedic, MoveTanya, MoveThief, MoveSpy, MoveOthers, 0, 2};

const char* const AttackDog[] = {"DOGG5P"};
const char* const AttackTanya[] = {"TUFFGUY1", "BOMBIT1", "LAUGH1"};
const char* const AttackThief[] = {"SCANDY1", "SSTEAL1", "SCLEAN1"};
const char* const AttackOthers[] = {"RITAWAY", "AFFIRM1", "AFFIRM1", "UGOTIT", "NOPROB", "YESSIR1", "YESSIR1", "YESSIR1"};
// Three of the lists are those of the move response, which these soldiers also use for attack
// orders.
const ResponseVoices AttackVoices = {AttackDog, MoveQuelmark, MoveMedic, AttackTanya, AttackThief,
                                     MoveSpy,   AttackOthers, 0,         2};

}  // namespace

void InfantryClass::Response_Select() { Play_Voice(*this, SelectVoices); }
void InfantryClass::Response_Move() { Play_Voice(*this, MoveVoices); }
void InfantryClass::Response_Attack() { Play_Voice(*this, AttackVoices); }

void InfantryClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(0, 0);
    mono->Printf_Text_Number(TXT_INFANTRY_DUMP);
    mono->Set_Cursor(1, 11);
    mono->Printf("%3d", int(CurrentDo));
    mono->Set_Cursor(8, 11);
    mono->Printf("%3d", int(Fear));
    // The attribute switches between 112 and 2 to show whether each flag is set.
    mono->Fill_Attribute(66, 13, 12, 1, IsCrewSurvivor ? 112 : 2);
    mono->Fill_Attribute(66, 14, 12, 1, IsGesturePending ? 112 : 2);
    mono->Fill_Attribute(66, 15, 12, 1, IsProne ? 112 : 2);
    FootClass::Debug_Dump(mono);
}
