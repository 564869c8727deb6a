// What a selected soldier offers under the mouse and the orders it makes of
// them, the attack order that becomes a capture or a sabotage, and what the
// soldier does on coming to rest in a cell: capture, repair, infiltration,
// theft, explosives, boarding and the anti-personnel mine.
#include "units/infantry.h"

#include <algorithm>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/special.h"
#include "houses/trigger.h"
#include "model/combat.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/speech.h"

namespace {


// Speech numbers passed to Speak in Cell_Entry_Process, which plays them only when the local
// player's house is the one concerned.
constexpr int VOX_BUILDING_INFILTRATED = 35;  // "BLDGINF1"
constexpr int VOX_CREDITS_STOLEN = 44;       // "CREDIT1"

// Gives null for a null object as well as for anything that is not a building, so callers test one
// pointer. The kind test must come before the cast.
const BuildingTypeClass* Building_Type_Of(const ObjectClass* object)
{
    if (object == nullptr || object->What_Am_I() != RTTI_BUILDING) return nullptr;
    return &static_cast<const BuildingTypeClass&>(object->Type_Class());
}

bool Is_Named_Building(const ObjectClass* object, const char* name)
{
    const BuildingTypeClass* type = Building_Type_Of(object);
    return type != nullptr && type->ID == BuildingTypeClass::Type_From_Name(name);
}

// Template numbers on which Action_On_Cell turns a C4 soldier's move into sabotage. Any other
// number leaves the move as it was.
bool Is_Bridge_Template(int type)
{
    switch (type) {
        case 131:
        case 133:
        case 235:
        case 236:
        case 238:
        case 239:
        case 378:
        case 379: return true;
        default: return false;
    }
}

// Health ratios count in 256ths: raw 256 is full strength and raw 128 is half.
const FixedClass FULL_HEALTH = FixedClass::From_Raw(256);

}  // namespace

// Starts from the base class's answer and narrows it step by step. The order matters: a return is
// final, while a changed action is what the later tests see.
ActionType InfantryClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Object(object);
    if (object == nullptr) return action;
    const InfantryTypeClass& type = *Class;
    const HouseClass* house = House.Is_Valid() ? &*House : nullptr;
    bool player = house != nullptr && house->IsPlayerControl;
    bool allied = house != nullptr && house->Is_Ally(object);
    const BuildingTypeClass* building = Building_Type_Of(object);

    // An engineer's answers for a repairable building: 32 for an allied one at full health, 29 for
    // a damaged one. An enemy building that cannot be captured falls through to the general tests.
    if (type.ID == INFANTRY_ENGINEER && player && building != nullptr && building->IsRepairable) {
        if (allied) return object->Health_Ratio() >= FULL_HEALTH ? ActionType(32) : ActionType(29);
        if (building->IsCapturable) {
            // The same ConditionRed limit decides in Cell_Entry_Process whether the building is
            // captured or only damaged, so the two must change together.
            return object->Health_Ratio() > Rules.ConditionRed ? ActionType(28) : ACTION_CAPTURE;
        }
    }
    // Every branch here returns, so no later test applies to a player's healer. Only a hurt allied
    // soldier other than itself gives 27, which Order_On_Object turns into an attack.
    if (Is_Healer() && player) {
        if (!allied) return ACTION_NOMOVE;
        if (object->What_Am_I() != RTTI_INFANTRY || object == this) return ACTION_SELECT;
        return object->Health_Ratio() < FULL_HEALTH ? ActionType(27) : ACTION_SELECT;
    }
    if (Is_Canine() && action == ACTION_ATTACK && object->What_Am_I() != RTTI_INFANTRY) action = ACTION_NONE;
    // Must come before the Infiltrate test further down: the rules reader gives every C4 type
    // Infiltrate too, and an action still at attack could become a capture there.
    if (type.C4 && action == ACTION_ATTACK && building != nullptr && building->IsRepairable) action = ACTION_SABOTAGE;
    // A dog's attack on a mine has just been cleared to none, so it ends here as a move onto the
    // mine's cell.
    if (action == ACTION_NONE && (Is_Named_Building(object, "MINV") || Is_Named_Building(object, "MINP"))) {
        action = ACTION_MOVE;
    }
    if (action == ACTION_SELF) action = ACTION_NONE;

    if (allied && player && Is_Combat_Kind(object->What_Am_I()) && object != this) {
        RadioClass* other = static_cast<RadioClass*>(object);
        // Only the local mouse asks: what the receiver notes of the
        // question is put back, so that the game stays the same on every
        // machine.
        uint8_t heard[3] = {other->LastMessages[0], other->LastMessages[1], other->LastMessages[2]};
        // The cast is needed because asking by radio is not a const call. Any answer other than
        // these two leaves the action to the tests below.
        RadioMessageType answer = const_cast<InfantryClass*>(this)->Transmit_Message(RADIO_CAN_LOAD, other);
        for (int i = 0; i < 3; ++i) other->LastMessages[i] = heard[i];
        if (answer == RADIO_ROGER) return ACTION_ENTER;
        if (answer == RADIO_NEGATIVE) return ActionType(31);
    }

    if (type.Infiltrate && action == ACTION_ATTACK) {
        if (!allied && building != nullptr && building->IsCapturable) {
            // A thief's haul is worked out from the building's storage, so one without storage is
            // refused at once.
            if (type.ID == INFANTRY_THIEF && building->Storage == 0) return ACTION_NOMOVE;
            // It must be able to walk up to the building.
            CELL own = Cell_Of_Coord(Center_Coord());
            int zone = Map.Is_Valid_Cell(own) ? Map[own].ZoneNumber : -1;
            CELL origin = Cell_Of_Coord(object->Coord);
            const int16_t* cells = building->Occupied_Cells();
            bool reachable = false;
            // The list ends at REFRESH_EOL. The limit of 64 stops the walk even if that mark does
            // not turn up.
            for (int i = 0; cells != nullptr && cells[i] != REFRESH_EOL && !reachable && i < 64; ++i) {
                // Splits a cell offset into column and row on a map 128 cells wide. The extra 128
                // is there because % keeps a negative sign. Offset 127 gives 127, over 64, so dx
                // is -1 and dy is (127 + 1) / 128 = 1: one row on, one column back.
                int dx = ((cells[i] % 128) + 128) % 128;
                if (dx > 64) dx -= 128;
                int dy = (cells[i] - dx) / 128;
                CELL part = Offset_Cell(origin, dx, dy);
                // One neighbour of any part of the building in the soldier's own zone is enough.
                // Either call may give -1, which must not be used as an index into the map.
                for (int direction = 0; part != -1 && direction < 8 && !reachable; ++direction) {
                    CELL next = Adjacent_Cell(part, direction);
                    reachable = next != -1 && Map[next].ZoneNumber == zone;
                }
            }
            action = reachable ? ACTION_CAPTURE : ACTION_NOMOVE;
        } else if (type.Primary == nullptr) {
            action = ACTION_NONE;
        }
    }
    if (action == ACTION_NONE) action = ACTION_NOMOVE;
    return action;
}

// The action passed in is dropped and asked for again, so the order fits the state of things now,
// not when the mouse was read.
void InfantryClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    action = Action_On_Object(object);
    // 28 and 29 differ from a capture only in what the mouse offers. All three send the soldier
    // inside, where Cell_Entry_Process chooses between repair, damage and capture.
    if (action == ACTION_CAPTURE || action == 28 || action == 29) action = ACTION_CAPTURE;
    if (action == 27) action = ACTION_ATTACK;
    FootClass::Order_On_Object(action, object);
}

// The sabotage offered here is carried out by the branch of Cell_Entry_Process whose destination
// is a cell, not a building.
ActionType InfantryClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Cell(cell);
    if (Is_Canine() && action == ACTION_ATTACK) action = ACTION_NONE;
    if (Class->C4 && action == ACTION_MOVE && Map.Is_Valid_Cell(cell) && Is_Bridge_Template(Map[cell].TemplateType)) {
        action = ACTION_SABOTAGE;
    }
    return action;
}

// Turns an attack on a building into a walk into it. The target must also become the destination,
// because Cell_Entry_Process acts only on what matches Destination. C4 is tested first, since such
// a soldier has Infiltrate as well.
int InfantryClass::Mission_Attack()
{
    GAME_ASSERT(IsActive);
    if (Class->C4 && As_Building(Target) != nullptr) {
        Assign_Destination(Target);
        Set_Mission(MISSION_SABOTAGE);
        return 1;
    }
    if (Class->Infiltrate && As_Building(Target) != nullptr) {
        Assign_Destination(Target);
        Set_Mission(MISSION_CAPTURE);
        return 1;
    }
    return FootClass::Mission_Attack();
}

// The arrival work is done for stage 2 in a valid cell; otherwise the base class handles the stage
// alone. Several steps can kill or delete the soldier, so IsActive is tested again after them and
// nothing may touch a member after delete this.
void InfantryClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    CELL cell = Cell_Of_Coord(Coord);
    if (stage != 2 || !Map.Is_Valid_Cell(cell)) {
        FootClass::Cell_Entry_Process(stage);
        return;
    }
    CellClass& at = Map[cell];
    const InfantryTypeClass& type = *Class;

    // Arrived inside what it was sent to take.
    if (Mission == MISSION_CAPTURE) {
        TechnoClass* entered = at.Building_Here();
        if (entered == nullptr) entered = at.Techno_At_Point(0, 0);
        // A building merely crossed on the way does not match Destination and is left alone.
        if (entered != nullptr && entered != this && As_Target(entered) == Destination) {
            HouseClass* owner = entered->House.Is_Valid() ? &*entered->House : nullptr;
            const BuildingTypeClass* building = Building_Type_Of(entered);
            if (type.ID == INFANTRY_ENGINEER) {
                if (House.Is_Valid() && House->Is_Ally(entered)) {
                    entered->Restore_Full_Strength();
                } else if (building != nullptr && building->IsCapturable &&
                           entered->Health_Ratio() <= Rules.ConditionRed) {
                    // The trigger runs first and may remove the building, hence the IsActive test
                    // before it changes hands.
                    if (entered->Trigger.Is_Valid()) entered->Trigger->Check_And_Fire(EVENT_ENTERED_BY, this);
                    if (entered->IsActive) {
                        if (owner != nullptr) owner->WasThieved = 1;
                        entered->Captured(House);
                    }
                } else {
                    int third = entered->Techno_Type_Class().MaxStrength / 3;
                    // Held to one point below the present strength, so the hit itself is not large
                    // enough to destroy. With a maximum of 400 and 120 left, a third is 133 and
                    // the damage 119; with 1 left it is 0 and skipped.
                    int damage = std::min(third, entered->Strength - 1);
                    if (damage > 0) entered->Take_Damage(damage, 0, 1, this, true);
                }
                // The engineer is used up whichever of the three outcomes it met.
                delete this;
                return;
            }
            if (entered->Trigger.Is_Valid()) entered->Trigger->Check_And_Fire(EVENT_ENTERED_BY, this);
            if (entered->IsActive && owner != nullptr) {
                if (type.ID == INFANTRY_SPY) {
                    owner->WasSpiedOn = 1;
                    if (House == PlayerPtr) Speak(VOX_BUILDING_INFILTRATED);
                    // One bit for each house: house number 2 sets the value 4. Bits set by earlier
                    // spies stay.
                    entered->SpiedByMask |= 1u << Owner();
                    // Sharing the dome's radar waits for the houses' record
                    // of whom they show their radar to.
                    if (Is_Named_Building(entered, "SPEN") && House.Is_Valid()) {
                        House->SpecialWeapons[SPC_SONAR].Enable(true, House == PlayerPtr);
                    }
                } else if (type.ID == INFANTRY_THIEF) {
                    owner->WasThieved = 1;
                    int storage = building != nullptr ? building->Storage : 0;
                    if (storage > 0 && House.Is_Valid()) {
                        if (House == PlayerPtr || entered->House == PlayerPtr) Speak(VOX_CREDITS_STOLEN);
                        int64_t scaled = int64_t(storage) * 256;
                        // Comes out near the owner's ore and not above it; the added ones keep
                        // both divisors from being zero. With storage 2000 and ore 300: 512000 /
                        // 301 = 1700, then 512000 / 1701 = 300. With ore 5000 it gives 4970, which
                        // the next line cuts to 1000.
                        int64_t haul = scaled / (scaled / (int64_t(owner->StoredOre) + 1) + 1);
                        if (haul > storage / 2) haul = storage / 2;
                        owner->Spend_Money(int(haul));
                        House->Refund_Money(int(haul));
                    }
                }
            }
            delete this;
            return;
        }
        if (Destination == TARGET_NONE) {
            Enter_Idle_Mode(false);
            if (at.Building_Here() != nullptr) Scatter(0, true, false);
            if (!IsActive) return;
        }
    }

    // Boarding a transport that stands in the cell.
    if (Mission == MISSION_ENTER && In_Radio_Contact()) {
        RadioClass* contact = Contact_With_Whom();
        if (Cell_Of_Coord(contact->Center_Coord()) == cell && As_Target(contact) == Destination) {
            // The soldier leaves the map only after the transport has answered with RADIO_ATTACH.
            // On any other answer it stays where it is, and the rest of the arrival work is
            // skipped either way.
            if (Transmit_Message(RADIO_IM_IN) == RADIO_ATTACH) {
                Limbo();
                static_cast<TechnoClass*>(contact)->Cargo.Attach_Chain(this);
            }
            return;
        }
    }

    if (Mission == MISSION_SABOTAGE) {
        BuildingClass* building = at.Building_Here();
        if (building != nullptr && As_Target(building) == Destination) {
            // The building keeps the fuse and goes off by itself when it
            // has burnt down, crediting the commando; it flashes meanwhile
            // and the commando runs.
            int fuse = (int(Rules.C4Delay.Raw()) * 900 + 128) >> 8;
            building->IsDemolitionPending = 1;
            building->CountdownTimer = uint32_t(fuse);
            building->SaboteurTarget = As_Target(this);
            building->Set_Flash(fuse / 2);
            Assign_Destination(TARGET_NONE);
            Start_Uncloak();
            ArmTimer = uint32_t(Rearm_Delay(true));
            Scatter(building->Center_Coord(), true, true);
            return;
        }
        if (Destination != TARGET_NONE && Target_Kind(Destination) == RTTI_CELL && As_Cell_Number(Destination) == cell) {
            // Rounds a facing of 0 to 255 to one of eight directions: 64 gives 80 >> 5 = 2, and
            // 250 gives 8, which the mask wraps to 0.
            CELL ahead = Adjacent_Cell(cell, ((PrimaryFacing.Current_Facing() + 16) >> 5) & 7);
            COORDINATE away = ahead != -1 ? Cell_Center_Coord(ahead) : 0;
            Damage_At_Coord(Coord, Rules.BridgeStrength, this, 1);
            if (!IsActive) return;
            Scatter(away, true, false);
            IsStandingBlocked = 1;
            CELL goal = As_Cell_Number(Destination);
            if (Destination == TARGET_NONE || (Map.Is_Valid_Cell(goal) && Map[goal].LandType == LAND_RIVER)) {
                Mark_On_Map(MARK_PLACE);
            }
            // These blasts hit the soldier's own position and name no source, unlike the first.
            // The loop stops as soon as he is gone.
            for (int blast = 0; blast < 2 && IsActive; ++blast) Damage_At_Coord(Coord, Rules.BridgeStrength, nullptr, 1);
            if (!IsActive) return;
            if (Strength > 0) {
                Mark_On_Map(MARK_PLACE);
                Scatter(away, true, false);
            }
        }
    }

    // Just out of a transport.
    if (IsTethered) {
        Transmit_Message(RADIO_UNLOADED);
        Start_Do_Animation(Owner() == HOUSE_USSR ? DO_GESTURE1 : DO_GESTURE3);
        // Others are moved on only when every spot bit is set; one free spot is enough to leave
        // them standing.
        if ((at.OccupancyBits & OCCUPY_SPOTS) == OCCUPY_SPOTS) at.Scatter_Occupants(0, true, false);
        if (!IsActive) return;
    }

    if (MissionQueue == MISSION_NONE && Destination == TARGET_NONE && Target == TARGET_NONE && !In_Radio_Contact()) {
        Enter_Idle_Mode(false);
    }
    Start_Queued_Mission();
    if (!IsActive) return;

    // An anti-personnel mine goes off under it.
    for (ObjectClass* object = at.Cell_Occupier(); object != nullptr; object = object->Next) {
        if (!Is_Named_Building(object, "MINP")) continue;
        COORDINATE centre = object->Center_Coord();
        int anim = Choose_Explosion_Anim(Rules.APMineDamage, 1, at.LandType);
        if (anim != -1) new AnimClass(anim, centre, 0, 1);
        object->Limbo();
        delete object;
        // The victims are known before anyone is hurt: a death may delete
        // a soldier at once.
        std::vector<InfantryClass*> victims;
        for (int i = 0; i < Infantry.Count(); ++i) {
            InfantryClass* soldier = Infantry.Active_Ptr(i);
            // A cell is 256 units wide, so this reaches three quarters of a cell from the mine's
            // centre.
            if (!soldier->IsInLimbo && Distance_Between(soldier->Center_Coord(), centre) < 192) {
                victims.push_back(soldier);
            }
        }
        for (InfantryClass* soldier : victims) {
            // An earlier victim's death may have removed this one too, so each is tested again
            // just before it is hurt.
            if (!soldier->IsActive || soldier->IsInLimbo) continue;
            int damage = Rules.APMineDamage;
            soldier->Take_Damage(damage, 0, 1, nullptr, true);
        }
        // The arriving soldier is usually among the victims himself.
        if (!IsActive || Strength <= 0) return;
        break;
    }

    Look_Around(false);
    if (IsActive) FootClass::Cell_Entry_Process(stage);
}
