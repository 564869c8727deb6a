// How a soldier moves: the five spots of a cell it claims and releases,
// which cells it may enter, the steps from spot to spot, walking and
// crawling every frame, the animation that follows its movement, scattering,
// new destinations, and entering and leaving the map.
#include "units/infantry.h"

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "model/facing.h"
#include "model/tables.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"

namespace {

constexpr int ANIM_CORPSE1 = 56;
constexpr int ANIM_CORPSE2 = 57;
constexpr int ANIM_CORPSE3 = 58;
constexpr int VOC_SCOLD = 72;

// The spot of a coordinate inside its cell, as a coordinate.
COORDINATE Spot_Coord(CELL cell, int spot)
{
    // The mask clears the low byte of both halves, the position inside the cell, so the spot's
    // offsets can be OR-ed in without disturbing the cell part.
    COORDINATE base = Cell_Center_Coord(cell) & 0xFF00FF00u;
    return base | XY_Coord(InfantrySpotX[spot], InfantrySpotY[spot]);
}

// The free spot of the cell nearest the coordinate, 0 for none. While a
// scenario is set up the cell may hold a vehicle or a tree too, but never
// two soldiers on one spot.
COORDINATE Free_Spot(const CellClass& at, COORDINATE coord, bool setup)
{
    if (!setup || (at.OccupancyBits & (OCCUPY_VEHICLE | OCCUPY_TERRAIN)) == 0) {
        return at.Closest_Free_Spot(coord, false);
    }
    // The coordinate's own spot is tried first. After that the spots go in number order, not by
    // distance.
    int spot = CellClass::Spot_Index(coord);
    if (at.Is_Spot_Free(spot)) return Spot_Coord(at.Cell_Number(), spot);
    for (int other = 0; other < 5; ++other) {
        if (at.Is_Spot_Free(other)) return Spot_Coord(at.Cell_Number(), other);
    }
    return 0;
}

bool All_Spots_Taken(const CellClass& at) { return (at.OccupancyBits & OCCUPY_SPOTS) == OCCUPY_SPOTS; }

// The zone of the cell of a target; 0 for none.
int Zone_Of(TARGET target)
{
    // A target without a valid cell counts as zone 0, so it differs from a cell in a numbered zone
    // and Update_Movement treats it as out of reach.
    CELL cell = As_Cell_Number(target);
    return Map.Is_Valid_Cell(cell) ? Map[cell].ZoneNumber : 0;
}

}  // namespace

// --- spots ---

void InfantryClass::Claim_Spot(CELL cell, int spot)
{
    // A bad cell or spot number is ignored, so callers may pass coordinates they have not checked.
    if (!Map.Is_Valid_Cell(cell) || spot < 0 || spot > 4) return;
    CellClass& at = Map[cell];
    at.OccupancyBits |= 1u << spot;
    // A cell records one owner for all its spots, and the latest claim overwrites it.
    at.InfantryHouse = Owner();
}

// A spot is a bit, not a count: one release frees it however often it was claimed. The owner goes
// only with the last bit. With spots 1 and 3 taken the bits are 10; releasing 3 leaves 2 and the
// owner stays, releasing 1 leaves 0 and the owner becomes -1, which Can_Enter_Cell reads as no
// soldiers here.
void InfantryClass::Release_Spot(CELL cell, int spot)
{
    if (!Map.Is_Valid_Cell(cell) || spot < 0 || spot > 4) return;
    CellClass& at = Map[cell];
    at.OccupancyBits &= ~(1u << spot);
    if ((at.OccupancyBits & OCCUPY_SPOTS) == 0) at.InfantryHouse = -1;
}

void InfantryClass::Claim_Spot_Of(COORDINATE coord)
{
    Claim_Spot(Cell_Of_Coord(coord), CellClass::Spot_Index(coord));
}

void InfantryClass::Release_Spot_Of(COORDINATE coord)
{
    Release_Spot(Cell_Of_Coord(coord), CellClass::Spot_Index(coord));
}

// --- which cells it may enter ---

MoveResult InfantryClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(cell)) return MOVE_NO;
    // During play only a member of a busy team may step outside the playfield; while a scenario is
    // set up anyone may.
    if (ScenarioInitDepth <= 0 && !Map.In_Playfield(cell) && !Is_Team_Busy()) return MOVE_NO;
    const CellClass& at = Map[cell];
    const HouseClass* house = House.Is_Valid() ? &*House : nullptr;
    bool armed = Class->Primary != nullptr;

    if (const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(at.OverlayType)) {
        if (overlay->IsCrate && house != nullptr && !house->IsHuman && Session.Type == GAME_NORMAL) return MOVE_NO;
        // Dividing by 16 drops the low four bits and leaves the wall's damage stage. With
        // DamageStages 3, data 0x25 gives stage 2 and blocks, while 0x30 gives 3 and lets the
        // soldier through.
        if (overlay->IsWall && at.OverlayData / 16 != overlay->DamageStages) return MOVE_NO;
    }

    // From here the answer only climbs: an object may raise it to a higher code but never lower
    // it, so the order of the MoveResult values matters. MOVE_NO is returned at once.
    int result = MOVE_OK;
    for (const ObjectClass* object = at.Cell_Occupier(); object != nullptr; object = object->Next) {
        if (object == this) continue;
        RTTIType kind = object->What_Am_I();
        if (kind == RTTI_BUILDING) {
            int type = static_cast<const TechnoClass*>(object)->Techno_Type_Class().ID;
            if (type == Mine_Type(true)) continue;
            // This kind of mine is ignored too, unless the rules make soldiers mine-aware and it
            // is allied. Then it falls through and blocks like any allied building.
            if (type == Mine_Type(false) && !(Rules.IsMineAware && house != nullptr && house->Is_Ally(object))) {
                continue;
            }
        }
        TARGET whom = As_Target(object);
        // The thing a soldier was sent to enter, capture or sabotage opens its cell at once, past
        // the land, vehicle and spot tests below. Without this no building could be walked into.
        if ((Mission == MISSION_ENTER || Mission == MISSION_CAPTURE || Mission == MISSION_SABOTAGE) &&
            (whom == Destination || whom == Target)) {
            return MOVE_OK;
        }
        // During setup every object is treated as a friend. Allied soldiers match none of the
        // cases here; they count through the spot bits further down.
        if (ScenarioInitDepth > 0 || (house != nullptr && house->Is_Ally(object))) {
            if (kind == RTTI_AIRCRAFT || kind == RTTI_BUILDING || kind == RTTI_TERRAIN) return MOVE_NO;
            if (kind == RTTI_UNIT) {
                const FootClass* vehicle = static_cast<const FootClass*>(object);
                bool moving = vehicle->IsDriving || vehicle->Destination != TARGET_NONE;
                int code = moving ? MOVE_MOVING_BLOCK : MOVE_TEMP;
                if (code > result) result = code;
            }
        } else if (Is_Combat_Kind(kind) && static_cast<const TechnoClass*>(object)->CloakState == CLOAKED) {
            if (result < MOVE_CLOAK) result = MOVE_CLOAK;
        } else {
            // An obstacle that is not allied can be shot away only by an armed soldier, and
            // terrain not even by him.
            if (!armed || kind == RTTI_TERRAIN) return MOVE_NO;
            if (result < MOVE_DESTROYABLE) result = MOVE_DESTROYABLE;
        }
    }

    if (result == MOVE_OK && !IsTethered) {
        int land = at.LandType < LAND_COUNT ? int(at.LandType) : int(LAND_CLEAR);
        if (LandTable[land].Speed[SPEED_FOOT].Raw() == 0) return MOVE_NO;
        // A vehicle in the object list would have raised the result already, so this catches one
        // that holds the cell's bit without being in the list.
        if ((at.OccupancyBits & OCCUPY_VEHICLE) != 0) return MOVE_NO;
    }

    // One spot held by a house that is not allied is enough to close the cell to walking. Allied
    // soldiers close it only when all five spots are taken, and then as a block that may move
    // away.
    if (at.InfantryHouse != -1) {
        if (house == nullptr || !house->Is_Ally(int(at.InfantryHouse))) {
            if (!armed) return MOVE_NO;
            if (result < MOVE_DESTROYABLE) result = MOVE_DESTROYABLE;
        } else if (All_Spots_Taken(at) && result < MOVE_MOVING_BLOCK) {
            result = MOVE_MOVING_BLOCK;
        }
    }
    // Where an owner is recorded, a full cell has already raised the result, so this is left for
    // spots claimed without an owner.
    if (result == MOVE_OK && All_Spots_Taken(at)) return MOVE_NO;
    return MoveResult(result);
}

// --- steps ---

bool InfantryClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    if (coord == 0 || Coord_Is_Off_Map(coord)) return false;
    CELL cell = Cell_Of_Coord(coord);
    if (!Map.Is_Valid_Cell(cell)) return false;
    const CellClass& at = Map[cell];
    COORDINATE centre = Center_Coord();
    // Adding 128 to a 256-step facing turns it round, and the cast wraps it: 200 becomes 328, then
    // 72. The direction now points from the goal back to the soldier.
    uint8_t back = uint8_t(Facing256_Between(Coord_X(centre), Coord_Y(centre), Coord_X(coord), Coord_Y(coord)) + 128);
    // The search starts 124 leptons back from the goal, so the soldier gets a spot on the near
    // side. For a cell centre at 128 approached from the west that is 128 - 124 = 4, still inside
    // the cell.
    COORDINATE spot = at.Closest_Free_Spot(Move_Coord(coord, back, 124), false);
    if (spot == 0 && Can_Enter_Cell(cell) == MOVE_OK) spot = at.Closest_Free_Spot(Move_Coord(coord, back, 128), true);
    // A spot another soldier holds is no place to step to: the step goes
    // to a free one of the cell, if any.
    if (spot != 0 && !at.Is_Spot_Free(CellClass::Spot_Index(spot))) {
        spot = 0;
        for (int other = 0; other < 5 && spot == 0; ++other) {
            if (at.Is_Spot_Free(other)) spot = Spot_Coord(cell, other);
        }
    }
    if (spot == 0) return false;

    // The spots change hands only after the base class accepts the step, so a refusal leaves the
    // old claim standing.
    if (!FootClass::Start_Driver(spot) || !IsActive) return false;
    Release_Spot_Of(Coord);
    // While walking the soldier holds the spot it is heading for, not the one it is passing.
    // Stop_Driver relies on this when it releases StepCoord.
    Claim_Spot_Of(spot);
    // The caller's coordinate is replaced by the spot really chosen.
    coord = spot;
    return true;
}

bool InfantryClass::Stop_Driver()
{
    GAME_ASSERT(IsActive);
    if (StepCoord != 0 && !IsInLimbo) {
        // The step's claim goes first, or the soldier's own bit would make its spot look taken. On
        // a normal arrival Coord equals StepCoord: the bit is cleared here, the spot tests free,
        // and it is claimed again below.
        Release_Spot_Of(StepCoord);
        // Stopped between two spots: it stands on the nearest free spot of
        // the cell it is in (or finishes the step when there is none), so
        // that it never shares a spot with another soldier.
        CELL cell = Cell_Of_Coord(Coord);
        int spot = CellClass::Spot_Index(Coord);
        bool on_spot = Map.Is_Valid_Cell(cell) && Coord == Spot_Coord(cell, spot) && Map[cell].Is_Spot_Free(spot);
        if (!on_spot) {
            // Never onto a spot of a cell enemies hold: the step's own spot
            // is still its side's.
            COORDINATE free = 0;
            if (Map.Is_Valid_Cell(cell)) {
                const CellClass& at = Map[cell];
                bool foreign = at.InfantryHouse != -1 && !(House.Is_Valid() && House->Is_Ally(int(at.InfantryHouse)));
                if (!foreign) free = at.Closest_Free_Spot(Coord, false);
            }
            bool down = IsDown != 0;
            // The map marks depend on the position, so they are lifted before Coord changes and
            // put back after.
            if (down) Mark_On_Map(MARK_LIFT);
            Coord = free != 0 ? free : StepCoord;
            if (down) Mark_On_Map(MARK_PLACE);
        }
    }
    if (!IsInLimbo) Claim_Spot_Of(Coord);
    Start_Do_Animation(IsProne && !Is_Canine() ? DO_PRONE : DO_STAND);
    // This runs after the claim, so the soldier's own spot counts: one who takes the last free
    // spot of a friendly cell is marked as blocked too. Update_Movement reads the flag.
    if (!IsInLimbo) IsStandingBlocked = Can_Enter_Cell(Cell_Of_Coord(Coord)) != MOVE_OK;
    return FootClass::Stop_Driver();
}

void InfantryClass::Update_Animation()
{
    // With a Count of 6, stages 0 to 5 play and stage 6 ends the animation. DO_NONE, or a Count of
    // 0, falls through at once.
    if (CurrentDo != DO_NONE && FiringStage.Step < Class->DoTable[CurrentDo].Count) return;

    if (CurrentDo >= DO_DIE1 && CurrentDo <= DO_DIE5) {
        if (!Is_Canine()) {
            COORDINATE centre = Center_Coord();
            int anim = -1;
            int dx = 0;
            int dy = 0;
            switch (CurrentDo) {
                case DO_DIE1: anim = ANIM_CORPSE1, dx = -20, dy = 43; break;
                case DO_DIE2: anim = ANIM_CORPSE3, dx = -20, dy = 43; break;
                case DO_DIE3: anim = ANIM_CORPSE2; break;
                case DO_DIE4: anim = ANIM_CORPSE1, dx = -106, dy = 32; break;
                default: break;
            }
            if (anim != -1) {
                // The casts keep each sum within its own 16-bit half when a negative offset is
                // added.
                COORDINATE at = XY_Coord(uint16_t(Coord_X(centre) + dx), uint16_t(Coord_Y(centre) + dy));
                new AnimClass(anim, at, 0, 1);
            }
        }
        // The soldier is gone after this, so nothing here or in the caller may touch it again.
        delete this;
        return;
    }
    if (CurrentDo == DO_POUNCE) Start_Do_Animation(DO_STAND, true);

    bool dog = Is_Canine();
    if (IsDriving) {
        // A dog with a target uses the crawl frames for its chase, matching the doubled speed in
        // Update_Movement. It is never shown lying down.
        bool crawl = (IsProne && !dog) || (dog && Target != TARGET_NONE);
        // Forced, since the animation that just ended may be one that may not be cut short.
        Start_Do_Animation(crawl ? DO_CRAWL : DO_WALK, true);
    } else {
        Start_Do_Animation(IsProne && !dog ? DO_PRONE : DO_STAND, true);
    }
}

void InfantryClass::Update_Movement()
{
    if (IsFiring || IsFalling || CurrentDo == DO_POUNCE) return;
    const InfantryTypeClass& type = *Class;
    bool dog = Is_Canine();

    if (IsDriving) {
        Mark_On_Map(MARK_LIFT);
        COORDINATE centre = Center_Coord();
        int left = Distance_Between(centre, StepCoord);
        if (left < 16) {
            // The facing just walked is dropped and the rest move up: 2, 2, 3 becomes 2, 3, none.
            for (int i = 1; i < FOOT_PATH_LENGTH; ++i) Path[i - 1] = Path[i];
            Path[FOOT_PATH_LENGTH - 1] = FACING_NONE_PATH;
            Coord = StepCoord;
            Stop_Driver();
            Cell_Entry_Process(2);
            // Entering a cell can end the soldier's life or take it off the map, so its state is
            // tested before any further use.
            if (!IsActive) return;
            if (!IsInLimbo && Destination != TARGET_NONE && Cell_Of_Coord(Coord) == As_Cell_Number(Destination)) {
                Destination = TARGET_NONE;
                if (Mission == MISSION_MOVE) Enter_Idle_Mode(false);
                Clear_Path();
            }
        } else {
            int s = Speed;
            if (dog && Target != TARGET_NONE) s *= 2;
            // A prone panicking type runs at double speed unless it always crawls; other prone
            // soldiers move at half speed.
            if (IsProne && !dog) {
                if (type.Fraidycat && !type.AlwaysCrawls) {
                    s *= 2;
                } else {
                    s /= 2;
                }
            }
            if (IsTethered) Transmit_Message(RADIO_NEED_REDRAW);
            int most;
            if (IsFormation) {
                most = FormationMaxSpeed;
            } else {
                // The bias is fixed point with 256 as one, and adding 128 rounds. MaxSpeed 10 with
                // a raw bias of 320 gives 3200 + 128 = 3328, shifted to 13.
                most = int((int64_t(type.MaxSpeed) * SpeedBias.Raw() + 128) >> 8);
                if (House.Is_Valid()) most = int((int64_t(most) * House->GroundspeedBias.Raw() + 128) >> 8);
                if (most > 255) most = 255;
            }
            // Speed is a fraction of 256. With most at 13, a speed of 255 gives 3443 >> 8 = 13
            // leptons a frame, 127 when prone gives 6, and 510 for a chasing dog gives 26.
            int distance = (s * most + 128) >> 8;
            // A fast mover stops on the spot rather than overshoot it and
            // swing about it.
            if (distance >= left) {
                // The arrival work waits for the next call, which finds the remaining distance
                // below 16.
                Coord = StepCoord;
            } else {
                uint8_t facing = uint8_t(
                    Facing256_Between(Coord_X(centre), Coord_Y(centre), Coord_X(StepCoord), Coord_Y(StepCoord)));
                Coord = Move_Coord(Coord, facing, int16_t(distance));
            }
        }
        if (IsActive && !IsInLimbo) Mark_On_Map(MARK_PLACE);
        return;
    }

    CELL own = Cell_Of_Coord(Coord);
    if (Mission == MISSION_GUARD && MissionQueue == MISSION_NONE && Destination != TARGET_NONE) {
        Assign_Destination(TARGET_NONE);
    }
    // The zone test is skipped in one case: the last step ended in a cell the soldier could not
    // enter, and that cell has since opened.
    if (!IsStandingBlocked || Can_Enter_Cell(own) != MOVE_OK) {
        if (!IsTethered && Destination != TARGET_NONE && HasEnteredMap && !type.Infiltrate && Map.Is_Valid_Cell(own) &&
            Map[own].ZoneNumber != Zone_Of(Destination)) {
            Assign_Destination(TARGET_NONE);
        }
    }
    if (Destination == TARGET_NONE || Strength == 0 || Mission == MISSION_GUARD) {
        PlaysRefusal = 0;
        return;
    }

    if (Path[0] != FACING_NONE_PATH && Can_Enter_Cell(Adjacent_Cell(own, Path[0])) != MOVE_OK) Clear_Path();
    int distance = Distance_To_Target(Destination);
    // The distance is rounded to whole cells and the path cut to that length, so no step leads
    // past the goal. 700 leptons are 2 cells and 188 over, hence 3; below 128 the result is 0 and
    // the whole path is dropped.
    int cells = distance / 256 + (distance % 256 >= 128 ? 1 : 0);
    if (cells < FOOT_PATH_LENGTH) {
        for (int i = cells; i < FOOT_PATH_LENGTH; ++i) Path[i] = FACING_NONE_PATH;
    }

    if (Path[0] == FACING_NONE_PATH) {
        // Planning waits for this delay, so a stuck soldier does not search for a path every
        // frame.
        if (PathDelay.Value() != 0) {
            PlaysRefusal = 0;
            return;
        }
        // A failed plan is answered in order: a hunting computer soldier drops its goal and
        // target, one close enough settles where it is, and others use up their retries. After
        // that only a goal or target in another zone is dropped; one in the same zone is kept and
        // tried again.
        if (!Plan_Path()) {
            bool computer = House.Is_Valid() && !House->IsHuman;
            if (computer && Mission == MISSION_HUNT) {
                Assign_Destination(TARGET_NONE);
                Assign_Target(TARGET_NONE);
            } else if (Distance_To_Target(Destination) < Rules.CloseEnoughDistance && !IsTethered) {
                Assign_Destination(TARGET_NONE);
            } else if (TryTryAgain > 0) {
                --TryTryAgain;
                Stop_Driver();
            } else {
                if (PlaysRefusal) Sound_Effect_At(VOC_SCOLD, Coord, 1);
                if (Map.Is_Valid_Cell(own) && Map[own].ZoneNumber != Zone_Of(Destination)) {
                    Assign_Destination(TARGET_NONE);
                }
                if (Target != TARGET_NONE && Map.Is_Valid_Cell(own) && Map[own].ZoneNumber != Zone_Of(Target)) {
                    Assign_Target(TARGET_NONE);
                }
                Stop_Driver();
            }
            PlaysRefusal = 0;
            return;
        }
        TryTryAgain = 10;
    }

    CELL next = Adjacent_Cell(own, Path[0]);
    // The path may point off the map, where there is no next cell, and that counts as blocked.
    MoveResult code = next == -1 ? MOVE_NO : Can_Enter_Cell(next);
    if (code != MOVE_OK) {
        if ((Mission == MISSION_MOVE || Mission == MISSION_ENTER) &&
            Distance_To_Target(Destination) < Rules.CloseEnoughDistance && !IsTethered) {
            Assign_Destination(TARGET_NONE);
        } else if (code == MOVE_DESTROYABLE && next != -1) {
            ObjectClass* obstacle = Map[next].Object_At_Point(0, 0);
            if (obstacle != nullptr && !(House.Is_Valid() && House->Is_Ally(obstacle))) {
                Override_Mission(MISSION_ATTACK, As_Target(obstacle), TARGET_NONE);
            } else {
                const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(Map[next].OverlayType);
                if (overlay != nullptr && overlay->IsWall) {
                    Override_Mission(MISSION_ATTACK, Fine_Coord_As_Target(Cell_Center_Coord(next)), TARGET_NONE);
                }
            }
        }
        if (!IsActive) return;
        // Dropping the path makes the next call plan afresh instead of meeting the same obstacle.
        Clear_Path();
        Stop_Driver();
        if (PlaysRefusal) Sound_Effect_At(VOC_SCOLD, Coord, 1);
        PlaysRefusal = 0;
        return;
    }

    COORDINATE step = Cell_Center_Coord(next);
    // When no spot can be had nothing changes, and the path is kept for another try on the next
    // call.
    if (Start_Driver(step)) {
        Face(Facing8_Between(Coord_X(Coord), Coord_Y(Coord), Coord_X(StepCoord), Coord_Y(StepCoord)));
        int speed = 255;
        if (IsFormation) {
            int land = Map[next].LandType < LAND_COUNT ? int(Map[next].LandType) : int(LAND_CLEAR);
            speed = LandTable[land].Speed[SPEED_FOOT].Raw();
            if (speed > 255) speed = 255;
        }
        Set_Speed(speed);
        Start_Do_Animation((dog && Target != TARGET_NONE) || IsProne ? DO_CRAWL : DO_WALK);
    }
    PlaysRefusal = 0;
}

// --- orders to move ---

void InfantryClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    // A new goal ends the step under way, which also settles the spot claims. Clearing the goal
    // does not, so the soldier finishes its step, and formation members keep walking.
    if (!IsFormation && target != TARGET_NONE) Stop_Driver();
    // Repeating the same order makes a human player's prone soldier get up; dogs and panicking
    // types are left out.
    if (House.Is_Valid() && House->IsHuman && IsProne && !Class->Fraidycat && !Is_Canine() &&
        target != TARGET_NONE && target == Destination) {
        Start_Do_Animation(DO_GET_UP);
    }
    bool entering = Mission == MISSION_ENTER || MissionQueue == MISSION_ENTER;
    TechnoClass* partner = As_Techno(target);
    // A soldier sent to enter something calls it by radio first. If the partner is already
    // talking, the goal is kept in ArchiveTarget; if it answers but refuses docking, the contact
    // is closed again.
    if (entering && !In_Radio_Contact() && partner != nullptr) {
        if (partner->In_Radio_Contact()) {
            ArchiveTarget = target;
        } else if (Transmit_Message(RADIO_HELLO, partner) == RADIO_ROGER) {
            if (Transmit_Message(RADIO_DOCKING) != RADIO_ROGER) Transmit_Message(RADIO_OVER_OUT);
        }
    } else {
        Clear_Path();
    }
    FootClass::Assign_Destination(target);
}

void InfantryClass::Scatter(COORDINATE threat, bool forced, bool nokidding)
{
    GAME_ASSERT(IsActive);
    if (IsInLimbo || (IsDriving && forced)) return;
    if (Mission == MISSION_STICKY || Mission == MISSION_SLEEP) return;
    bool panics = Class->Fraidycat;
    if (!panics && Target != TARGET_NONE && !forced) return;
    if (Is_Uninterruptible()) return;
    bool human = House.Is_Valid() && House->IsHuman;
    if (!Rules.PlayerScatter && !nokidding && human && !forced && !Team.Is_Valid()) return;
    // Only panicking types scatter unforced; nokidding lifts the player rule above but does not
    // replace forced.
    if (!forced && !panics) return;

    CELL own = Cell_Of_Coord(Coord);
    int base;
    if (threat != 0) {
        // Dividing by 32 turns the 256-step facing into one of eight neighbours, here the one
        // pointing away from the threat.
        base = Facing8_Between(Coord_X(threat), Coord_Y(threat), Coord_X(Coord), Coord_Y(Coord)) / 32;
    } else {
        COORDINATE middle = Cell_Center_Coord(own);
        if (Coord == middle) {
            // At the exact centre there is no direction to take, so the body facing is rounded to
            // an eighth: 50 gives 66 >> 5 = 2, and 250 gives 8, which wraps to 0.
            base = ((PrimaryFacing.Current_Facing() + 16) >> 5) & 7;
        } else {
            base = Facing8_Between(Coord_X(middle), Coord_Y(middle), Coord_X(Coord), Coord_Y(Coord)) / 32;
        }
    }
    base += CurrentScenario.SyncRandom(-2, 2);

    CELL remembered = -1;
    CELL chosen = -1;
    for (int i = 0; i < 8; ++i) {
        // The random shift may have left base negative or above 7; the mask wraps it, so -2
        // becomes 6.
        CELL cell = Adjacent_Cell(own, (base + i) & 7);
        if (cell == -1 || !Map.In_Playfield(cell) || Can_Enter_Cell(cell) != MOVE_OK) continue;
        // The first open cell is remembered even if it is at a bridge, but it is used only when no
        // open cell without one turns up.
        if (remembered == -1) remembered = cell;
        if (!Map[cell].Is_Bridge_Here()) {
            chosen = cell;
            break;
        }
    }
    if (chosen == -1) chosen = remembered;
    if (chosen == -1) return;
    Assign_Mission(MISSION_MOVE);
    Assign_Destination(Fine_Coord_As_Target(Cell_Center_Coord(chosen)));
}

// --- on and off the map ---

bool InfantryClass::Limbo()
{
    if (!IsInLimbo && IsActive) {
        // This must come before the base call: once IsInLimbo is set, Stop_Driver no longer
        // touches the spots and the step's claim would stay behind.
        Stop_Driver();
        Release_Spot_Of(Coord);
    }
    return FootClass::Limbo();
}

bool InfantryClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    if (Coord_Is_Off_Map(coord)) return false;
    CELL cell = Cell_Of_Coord(coord);
    if (!Map.Is_Valid_Cell(cell)) return false;
    COORDINATE spot = Free_Spot(Map[cell], coord, ScenarioInitDepth > 0);
    if (spot == 0) return false;
    if (!FootClass::Unlimbo(spot, facing)) return false;
    if (!IsActive) return false;
    if (House.Is_Valid()) {
        House->InfantryTypesOwned |= 1u << Class->ID;
        House->InfantryTypesActive |= 1u << Class->ID;
    }
    // Claimed only after the base class has placed the soldier, so a failed placement leaves no
    // spot taken.
    Claim_Spot_Of(Coord);
    return true;
}

const int16_t* InfantryClass::Overlap_List(bool) const
{
    GAME_ASSERT(IsActive);
    if (Is_Canine()) {
        int size = 24;
        // A dying or leaping dog covers more ground, so the area to redraw grows from 24 to 64.
        if (CurrentDo >= DO_DIE1 && CurrentDo <= DO_DIE5) size += 40;
        if (CurrentDo == DO_POUNCE) size += 40;
        return Overlap_Cell_List(Coord, size);
    }
    return Rect_Cell_List(Coord, -16, -24, 32, 36, true);
}
