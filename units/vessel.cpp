// Ships: their record, life, per-tick logic, where they may sail, drawing
// with their turrets, the landing craft's ramp and passengers, repair beside
// a shipyard, and the scenario's "SHIPS" section. Fighting, idling and the
// unload and retreat missions are in vesselcombat.cpp.
#include "units/vessel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/mono.h"
#include "model/facing.h"
#include "model/ini.h"
#include "model/savetimer.h"
#include "model/tables.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/scenfield.h"
#include "units/unit.h"

namespace {

using scenfield::Next_Field;
using scenfield::Whole_Number;

constexpr int TXT_VESSEL_DUMP = 1035;  // the debug table's ship page

// The 16-step direction of a facing.
int Direction16(int facing)
{
    // Adding 8 rounds to the nearest of 16 steps, and the mask wraps the top back to 0: facing 100
    // gives 108 >> 4 = 6, while facing 250 gives 258 >> 4 = 16, masked to 0.
    return ((facing + 8) >> 4) & 15;
}

// Whether soldiers and vehicles could be put ashore into the cell: land
// they can walk, free of buildings, vehicles, terrain objects and a full
// set of soldiers.
bool Is_Shore_Cell(CELL cell)
{
    // Callers hand over what Adjacent_Cell returns without testing it, so a negative cell has to
    // be refused here before the map is indexed.
    if (cell < 0 || !Map.Is_Valid_Cell(cell)) return false;
    const CellClass& at = Map[cell];
    if (at.LandType >= LAND_COUNT || LandTable[at.LandType].Speed[SPEED_FOOT].Raw() == 0) return false;
    if ((at.OccupancyBits & (OCCUPY_BUILDING | OCCUPY_VEHICLE | OCCUPY_TERRAIN)) != 0) return false;
    // One free soldier's spot is enough; the cell fails once all the spot bits are set.
    return (at.OccupancyBits & OCCUPY_SPOTS) != OCCUPY_SPOTS;
}

// A building of an allied house that builds ships.
bool Is_Friendly_Shipyard(const HouseClass* house, const ObjectClass* object)
{
    // Null is an expected input: Assign_Destination passes a null house when the ship has none,
    // and the object is whatever its target turned into.
    if (house == nullptr || object == nullptr || object->What_Am_I() != RTTI_BUILDING) return false;
    const BuildingClass* building = static_cast<const BuildingClass*>(object);
    return house->Is_Ally(object) && building->Class.Is_Valid() && building->Class->ProductKind == RTTI_VESSELTYPE;
}

int Repair_Period()
{
    // The rules' repair rate is in minutes; a rate of 0 repairs every frame
    // rather than dividing by nothing.
    int period = int((uint32_t(Rules.RepairRate.Raw()) * 900u + 128u) >> 8);
    return period < 1 ? 1 : period;
}

}  // namespace

// The heap position of this very object becomes its number, and the type number is looked up in
// the type heap. If that lookup finds nothing, the strength, ammunition and cloaking set below are
// skipped.
VesselClass::VesselClass(int type, int house)
    : DriveClass(RTTI_VESSEL, Vessels.ID(this), house), Class(VesselTypeClass::Type_By_Index(type))
{
    // Both timers start run out, so the dive timer does not hold back a new ship's first cloaking
    // and the door timer does not hold a ramp open.
    DoorTimer = 0;
    DiveTimer = 0;
    TurretFacing = PrimaryFacing;
    if (Class.Is_Valid()) {
        Strength = int16_t(Class->MaxStrength);
        Ammo = Class->MaxAmmo;
        CanCloak = Class->IsCloakable;
        IsRightBarrel = !Class->Is_Two_Shooter();
    }
    Track_New_Object(this);
}

// The clean-up runs only during a game and for a ship with a type; the final tracking call is made
// in either case.
VesselClass::~VesselClass()
{
    // A ship that goes during a game leaves everything that still names it;
    // the passengers still aboard go with it.
    if (GameRunning && Class.Is_Valid()) {
        // The ship leaves its team while its own state is still whole. Each passenger is then
        // detached from the hold before it is deleted, so the loop does not meet a deleted one
        // again.
        if (Team.Is_Valid()) Team->Remove_Member(this);
        while (ObjectClass* passenger = Cargo.Detach_First()) delete passenger;
        if (!IsInLimbo) Limbo();
    }
    Track_Gone_Object(this);
}

const ObjectTypeClass& VesselClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

void VesselClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(0, 0);
    mono->Printf_Text_Number(TXT_VESSEL_DUMP);
    mono->Set_Cursor(53, 3);
    mono->Printf("%02X:%02X", unsigned(TurretFacing.Current_Facing()), unsigned(TurretFacing.Desired_Facing()));
    mono->Fill_Attribute(66, 13, 12, 1, IsSelfRepairing ? 112 : 2);
    mono->Fill_Attribute(66, 14, 12, 1, IsToRepair ? 112 : 2);
    DriveClass::Debug_Dump(mono);
}

// --- where a ship may sail ---

MoveResult VesselClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    // The range is tested before anything indexes the map, since callers may ask about cells
    // beyond its edge.
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(cell)) return MOVE_NO;
    // Cells outside the playfield are open only while a scenario is being set up or to a ship
    // whose team is busy; for other ships the playfield's border is a wall.
    if (!Map.In_Playfield(cell) && ScenarioInitDepth <= 0 && !Is_Team_Busy()) return MOVE_NO;
    const CellClass& at = Map[cell];
    if (at.Terrain_Here() != nullptr) return MOVE_NO;
    if (at.LandType >= LAND_COUNT || LandTable[at.LandType].Speed[SPEED_FLOAT].Raw() == 0) return MOVE_NO;
    if ((at.OccupancyBits & OCCUPY_BUILDING) != 0) return MOVE_NO;
    // The lasting obstacles are tested first, so this answer, a block that may clear, is given
    // only for water a ship could otherwise sail into.
    if ((at.OccupancyBits & OCCUPY_VEHICLE) != 0) return MOVE_MOVING_BLOCK;
    return MOVE_OK;
}

bool VesselClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    // The track is marked after the drive layer has accepted the move; a refused start returns
    // before any cell is reserved.
    if (!DriveClass::Start_Driver(coord)) return false;
    Mark_Track(StepCoord, true);
    return true;
}

// --- the logic pass ---

bool VesselClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    if (!DriveClass::Unlimbo(coord, facing)) return false;
    // The current and the desired facing are both set. With the first alone, the turret would
    // begin turning toward whatever facing it wanted before the ship was placed.
    TurretFacing.Set_Current(PrimaryFacing.Current_Facing());
    TurretFacing.Set_Desired(PrimaryFacing.Current_Facing());
    return true;
}

// One frame of a ship's life: idling, queued orders, driving, turret and fire, the map edge, the
// ramp and repair. Several of these steps can end the ship, so IsActive is tested again after
// them, and nothing may touch a member once that test fails.
void VesselClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    if (Mission == MISSION_NONE && MissionQueue == MISSION_NONE) Enter_Idle_Mode(false);
    // A queued order waits until the ship lies still with its ramp shut. The same test is repeated
    // near the end, because driving or closing the ramp may have finished during this frame.
    if (!IsDriving && Door.Is_Door_Closed()) Start_Queued_Mission();

    // A shimmering submarine is drawn afresh every frame.
    CELL own = Cell_Of_Coord(Center_Coord());
    if (!Coord_Is_Off_Map(Center_Coord()) && Map.In_View(own)) {
        int mode = Cloak_Draw_Mode(false);
        // Mode 5 is the one in which Draw_At leaves out the hull and turrets, so it needs no
        // redraw from here.
        if (mode != 0 && mode != 5) Mark_On_Map(MARK_REDRAW);
    }

    DriveClass::Per_Tick_Logic();
    // Driving can take the ship off the map or destroy it; the turret and firing steps need it
    // alive and placed.
    if (!IsActive || IsInLimbo) return;

    Process_Turret();
    Process_Fire();
    if (!IsActive) return;
    // A true answer means the ship has already been deleted, so this must return without reading
    // another member.
    if (Process_Map_Edge()) return;

    // An open ramp closes once nobody is boarding and the wait is over.
    if (Class->Passenger_Capacity() > 0 && !Door.Is_Door_Closed() && Mission != MISSION_UNLOAD) {
        // A contact that answers ROGER is still trying to board and keeps the ramp open even when
        // the timer has run out. Each newcomer accepted under RADIO_IM_IN restarts the timer,
        // which leaves time for the next one to call.
        if (Transmit_Message(RADIO_TRYING_TO_LOAD) != RADIO_ROGER && DoorTimer.Value() == 0) Close_Door();
    }
    if (!IsActive) return;

    if (!IsDriving && Door.Is_Door_Closed()) Start_Queued_Mission();
    if (!IsActive) return;
    Repair_Step();
}

// Removes a ship that has sailed out of the playfield. On true the object no longer exists, and
// both callers return at once.
bool VesselClass::Process_Map_Edge()
{
    GAME_ASSERT(IsActive);
    // A ship still sailing in from outside has not entered the map yet and must not be deleted for
    // being beyond the border; one in the middle of a move is judged when it stops.
    if (IsDriving || !HasEnteredMap) return false;
    COORDINATE centre = Center_Coord();
    if (!Coord_Is_Off_Map(centre) && Map.In_Playfield(Cell_Of_Coord(centre))) return false;
    // The team is told while the ship still belongs to it, because the destructor takes the ship
    // off the team.
    if (Team.Is_Valid()) Team->IsMemberOffMap = 1;
    Halt_All_Activity();
    delete this;
    return true;
}

void VesselClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    if (stage == 2) {
        // The flag is passed negated and then cleared, so a pending full look is spent on one
        // arrival and later arrivals look around the ordinary way.
        Look_Around(!NeedsFullLook);
        NeedsFullLook = 0;
        if (IsToRepair) {
            // Sent to a shipyard: lying beside one of its side it is
            // repaired there.
            CELL own = Cell_Of_Coord(Center_Coord());
            // The eight neighbours are searched in direction order and the first allied yard ends
            // the search. If none is found, IsToRepair stays set and the next arrival tries again.
            for (int direction = 0; direction < 8 && !Coord_Is_Off_Map(Center_Coord()); ++direction) {
                CELL next = Adjacent_Cell(own, direction);
                if (next < 0) continue;
                BuildingClass* building = Map[next].Building_Here();
                if (building == nullptr || !building->Class.Is_Valid()) continue;
                int type = building->Class->ID;
                // Yards are told here by two type numbers, whereas Assign_Destination judges them
                // by what they build. Both tests must accept a building before a ship sent to it
                // is repaired.
                if (type != BUILDING_SYRD && type != BUILDING_SPEN) continue;
                if (!House.Is_Valid() || !House->Is_Ally(building)) continue;
                // The wish for repair turns into repair under way; Repair_Step works from the
                // second flag alone.
                IsToRepair = 0;
                IsSelfRepairing = 1;
                break;
            }
        }
        // The edge test may delete the ship, and the drive layer must not be called on it
        // afterwards.
        if (Process_Map_Edge()) return;
    }
    DriveClass::Cell_Entry_Process(stage);
}

void VesselClass::Repair_Step()
{
    GAME_ASSERT(IsActive);
    if (!IsSelfRepairing) return;
    // The shared frame counter sets the pace, not a timer of the ship's own: with a period of 14
    // the steps fall on frames 0, 14, 28 and so on, for all ships under repair together.
    if (uint32_t(Frame) % uint32_t(Repair_Period()) != 0) return;
    Mark_On_Map(MARK_REDRAW);
    const VesselTypeClass& type = *Class;
    int price = type.Repair_Price();
    // Without the money this step is skipped but the repair flag stays, so work goes on by itself
    // once the house can pay.
    if (!House.Is_Valid() || House->Available_Money() < price) return;
    House->Spend_Money(price);
    // The sum is made in int and held to the maximum before it goes back into 16 bits. With a
    // maximum of 300 and 10 a step, 295 becomes 305, is held to 300 and ends the repair; that last
    // step costs the full price.
    int strength = int(Strength) + type.Repair_Amount();
    if (strength >= int(type.MaxStrength)) {
        strength = type.MaxStrength;
        IsToRepair = 0;
        IsSelfRepairing = 0;
    }
    Strength = int16_t(strength);
}

// --- orders ---

void VesselClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    // A repeated order changes nothing, so it neither shuts the ramp nor breaks off a repair in
    // progress.
    if (target == Destination) return;
    // The repair marks follow the orders every machine carries out: sent
    // to a friendly shipyard the ship goes there for repair; sent anywhere
    // else it gives the repair up. Losing its destination (arrived, or
    // given up beside the yard) keeps them.
    if (target != TARGET_NONE) {
        // A target that is not an object, such as a cell, fails the shipyard test and so counts as
        // being sent elsewhere.
        if (Is_Friendly_Shipyard(House.Is_Valid() ? &*House : nullptr, As_Object(target))) {
            IsToRepair = 1;
        } else {
            IsToRepair = 0;
        }
        // Any new destination stops a repair under way, even one at a yard; it starts again in
        // Cell_Entry_Process when the ship arrives beside the yard.
        IsSelfRepairing = 0;
    }
    const int capacity = Class->Passenger_Capacity();
    // A carrier about to leave tells the soldier or vehicle boarding it to stay where it is, then
    // ends the contact. The order matters, since the move message goes to the current contact and
    // has to be sent before that contact is dropped.
    if (capacity > 0 && In_Radio_Contact()) {
        RTTIType kind = Contact_With_Whom()->What_Am_I();
        if (kind == RTTI_INFANTRY || kind == RTTI_UNIT) {
            int32_t stay = int32_t(TARGET_NONE);
            Transmit_Message_With_Param(RADIO_MOVE_HERE, stay);
            Transmit_Message(RADIO_OVER_OUT);
        }
    }
    // The ramp has to shut before the ship can take up a queued mission, because Per_Tick_Logic
    // starts none while it is open.
    if (!Door.Is_Door_Closed()) Close_Door();
    DriveClass::Assign_Destination(target);
}

ActionType VesselClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    ActionType action = DriveClass::Action_On_Object(object);
    if (action == ACTION_SELF) {
        // Unloading wants passengers aboard and a shore to put them on.
        bool shore = false;
        if (Class->Passenger_Capacity() > 0 && Cargo.How_Many() > 0 && !Coord_Is_Off_Map(Center_Coord())) {
            CELL own = Cell_Of_Coord(Center_Coord());
            for (int direction = 0; direction < 8 && !shore; ++direction) {
                // Adjacent_Cell may answer with a cell beyond the map, which Is_Shore_Cell
                // refuses. One usable neighbour is enough and ends the loop.
                shore = Is_Shore_Cell(Adjacent_Cell(own, direction));
            }
        }
        if (!shore) action = ACTION_NONE;
    }
    // Over a friendly shipyard a plain selection becomes an order to enter, but only for a ship of
    // the player's own house.
    if (House.Is_Valid() && House == PlayerPtr && action == ACTION_SELECT && object != nullptr &&
        Is_Friendly_Shipyard(House, object)) {
        action = ACTION_ENTER;
    }
    // From here on the result is never ACTION_NONE; ships answer with the no-move action instead.
    if (action == ACTION_NONE) action = ACTION_NOMOVE;
    return action;
}

void VesselClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    // Entering a shipyard is sailing to it for repair; the repair marks
    // themselves change when the order is carried out (Assign_Destination),
    // on every machine alike.
    ActionType now = Action_On_Object(object);
    // Entering is turned into a move without being compared with the present offer. Any other
    // action that differs from what the ship offers now is dropped, because the situation changed
    // between the click and the order.
    if (action == ACTION_ENTER) {
        action = ACTION_MOVE;
    } else if (action != now) {
        action = ACTION_NONE;
    }
    DriveClass::Order_On_Object(action, object);
}

void VesselClass::Order_On_Cell(ActionType action, CELL cell)
{
    GAME_ASSERT(IsActive);
    DriveClass::Order_On_Cell(action, cell);
}

// --- drawing ---

int VesselClass::Shape_Number() const
{
    GAME_ASSERT(IsActive);
    // The ramp's stages are themselves frame numbers, so an open or moving ramp decides the frame
    // whatever the facing.
    if (!Door.Is_Door_Closed()) return Door.Current_Stage();
    if (Class->ID == VESSEL_LST) return 0;
    int direction = Direction16(PrimaryFacing.Current_Facing());
    // The frames run against the facings: facing 64 is step 4 and gives (32 - 8) / 2 = 12. The
    // remainder keeps step 0 at frame 0 where it would otherwise give 16.
    return ((32 - 2 * direction) % 32) / 2;
}

// Moves the given point, in place, from the ship's centre to where a turret sits. Ship types not
// named in the switch keep the point as it was.
void VesselClass::Turret_Offset(int& x, int& y, bool rear) const
{
    GAME_ASSERT(IsActive);
    // The heading is rounded to the same 16 steps as the hull's frame, so the turret stays on its
    // mount while the hull turns: facing 100 counts as 96.
    int d = Direction16(PrimaryFacing.Current_Facing()) * 16;
    uint16_t px = uint16_t(x);
    uint16_t py = uint16_t(y);
    switch (Class->ID) {
    case VESSEL_DD:
        // Subtracting 128 turns the heading half round, so this turret sits 8 pixels toward the
        // stern.
        Move_Point_Flat(px, py, uint8_t(d - 128), 8);
        py = uint16_t(py - 4);
        break;
    case VESSEL_CA:
        if (rear) {
            Move_Point_Flat(px, py, uint8_t(PrimaryFacing.Current_Facing() + 128), 22);
        } else {
            Move_Point_Flat(px, py, uint8_t(d), 22);
        }
        py = uint16_t(py - 4);
        break;
    case VESSEL_PT:
        Move_Point_Flat(px, py, uint8_t(d), 14);
        py = uint16_t(py + 1);
        break;
    default: break;
    }
    // The detour through unsigned 16 bits loses no sign: a ship partly off the screen at x = -5
    // becomes 65531 and, if not moved, returns here as -5.
    x = int16_t(px);
    y = int16_t(py);
}

void VesselClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const VesselTypeClass& type = *Class;
    if (type.ImageData == nullptr) return;
    // In mode 5 the hull, the turrets and the techno layer's marks are all left out; the tethered
    // contact below is still drawn.
    if (Cloak_Draw_Mode(false) != 5) {
        Draw_Techno_Shape(type.ImageData, Shape_Number(), x, y, window, 0, 256);
        if (type.HasTurret) {
            const void* turret = type.ID == VESSEL_DD ? SamShape : type.ID == VESSEL_CA ? TurretShape : GunShape;
            if (turret != nullptr) {
                // Turrets turn through 32 frames, again counted against the facing: step 8 draws
                // frame 24, and step 0 stays at frame 0.
                int frame = (32 - Facing32[TurretFacing.Current_Facing()]) % 32;
                // The cruiser draws its turret shape twice with the same frame, the second time at
                // the rear mount.
                for (int which = 0; which < (type.ID == VESSEL_CA ? 2 : 1); ++which) {
                    // Turret_Offset changes its arguments, so each turret starts from a fresh copy
                    // of the ship's position.
                    int tx = x;
                    int ty = y;
                    Turret_Offset(tx, ty, which == 1);
                    Draw_Techno_Shape(turret, frame, tx, ty, window, 0, 256);
                }
            }
        }
        TechnoClass::Draw_At(x, y, window);
    }
    // A unit driving up the ramp shows over the ship.
    if (!Door.Is_Door_Closed() && IsTethered && In_Radio_Contact()) {
        RadioClass* contact = Contact_With_Whom();
        GAME_ASSERT(contact->IsActive);
        // A contact in limbo has no place on the map and is not drawn.
        if (!contact->IsInLimbo) contact->Render(true);
    }
}

const int16_t* VesselClass::Overlap_List(bool) const
{
    GAME_ASSERT(IsActive);
    const int16_t* list = Overlap_Cell_List(Coord, 56);
    // The first entry is left out. A list that holds nothing but its end mark is returned as it
    // is, since stepping over the mark would run past the end.
    return list[0] == REFRESH_EOL ? list : list + 1;
}

int VesselClass::Turret_Facing() const
{
    GAME_ASSERT(IsActive);
    // A ship without a turret shoots along its hull: its turret facing
    // never turns.
    return Class->HasTurret ? TurretFacing.Current_Facing() : PrimaryFacing.Current_Facing();
}

bool VesselClass::Is_Ready_To_Cloak() const
{
    GAME_ASSERT(IsActive);
    return DiveTimer.Value() == 0;
}

// --- passengers ---

int VesselClass::Best_Load_Direction(TechnoClass* passenger, CELL& cell) const
{
    // Finds the first usable neighbour in direction order. Scores are either 128 or -128 and a
    // later cell must score strictly higher, so the first usable one wins. With none, the cell is
    // set to 0, which Receive_Message reads as no place to board.
    GAME_ASSERT(IsActive);
    static const int facing_of[8] = {128, 160, 224, 224, 32, 32, 32, 96};
    const COORDINATE centre = Center_Coord();
    const CELL own = Cell_Of_Coord(centre);
    const CELL passenger_cell = passenger != nullptr && !Coord_Is_Off_Map(passenger->Center_Coord())
                                    ? Cell_Of_Coord(passenger->Center_Coord())
                                    : CELL(-1);
    int best = 0;
    int best_score = 0;
    for (int direction = 0; direction < 8; ++direction) {
        CELL next = Coord_Is_Off_Map(centre) ? CELL(-1) : Adjacent_Cell(own, direction);
        bool usable = false;
        if (next >= 0) {
            if (passenger != nullptr) {
                // The passenger's own cell counts as usable without asking, because its presence
                // there could make the cell look blocked to it.
                usable = next == passenger_cell || passenger->Can_Enter_Cell(next, -1) == MOVE_OK;
            } else {
                // With no passenger given, the question is where someone could be put ashore, so
                // the general shore test stands in for the passenger's own movement test.
                usable = Is_Shore_Cell(next);
                // Someone standing in the middle of the cell must be a friend.
                for (const ObjectClass* object = Map[next].Cell_Occupier(); usable && object != nullptr;
                     object = object->Next) {
                    if (Is_Combat_Kind(object->What_Am_I()) && object->Coord == Cell_Center_Coord(next) &&
                        !(House.Is_Valid() && House->Is_Ally(object))) {
                        usable = false;
                    }
                }
            }
        }
        int score = usable ? 128 : -128;
        // Direction 0 is taken whatever its score, to give the comparison a start; a final score
        // of -128 then means that all eight failed.
        if (direction == 0 || score > best_score) {
            best = direction;
            best_score = score;
        }
    }
    if (best_score <= 0) {
        cell = 0;
        return 0;
    }
    cell = Adjacent_Cell(own, best);
    return facing_of[best];
}

void VesselClass::Open_Door()
{
    GAME_ASSERT(IsActive);
    // A request made while the ship moves or turns is dropped, not kept for later. Boarding still
    // works because RADIO_DOCKING asks again while the ramp is not open.
    if (IsDriving || IsRotating) return;
    Door.Start_Opening(VESSEL_RAMP_RATE, VESSEL_RAMP_STAGES);
}

void VesselClass::Close_Door()
{
    GAME_ASSERT(IsActive);
    Door.Start_Closing(VESSEL_RAMP_RATE, VESSEL_RAMP_STAGES);
}

// Boarding is a conversation over several calls: RADIO_CAN_LOAD asks whether there is room and a
// shore, repeated RADIO_DOCKING calls bring the boarder to the ramp and then up it, and
// RADIO_IM_IN takes it aboard. Messages not handled here go to the drive layer.
RadioMessageType VesselClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    const VesselTypeClass& type = *Class;
    const int capacity = type.Passenger_Capacity();
    const bool room = Cargo.How_Many() < capacity;
    switch (message) {
    case RADIO_OVER_OUT:
        if (Mission == MISSION_RETURN) Assign_Mission(MISSION_GUARD);
        DriveClass::Receive_Message(from, message, param);
        return RADIO_ROGER;

    case RADIO_DOCKING: {
        // A caller that is not the current contact is refused when the hold is full. If the ship
        // is already talking to someone else it gets ROGER and nothing more, so boarders come up
        // one at a time.
        if (from != Contact_With_Whom()) {
            if (!room) return RADIO_NEGATIVE;
            if (In_Radio_Contact()) return RADIO_ROGER;
            Transmit_Message(RADIO_HELLO, from);
        }
        if (type.ID != VESSEL_LST || !room || from == nullptr) return DriveClass::Receive_Message(from, message, param);
        DriveClass::Receive_Message(from, message, param);
        if (!IsActive) return RADIO_ROGER;
        // A boarder still on its way is left to get there.
        if (IsDriving || IsRotating || IsTethered || Transmit_Message(RADIO_NEED_TO_MOVE, from) != RADIO_ROGER) {
            return RADIO_ROGER;
        }
        // A caller of a non-combat kind is treated as no passenger, and Best_Load_Direction then
        // looks for any shore cell.
        TechnoClass* passenger = Is_Combat_Kind(from->What_Am_I()) ? static_cast<TechnoClass*>(from) : nullptr;
        CELL cell = 0;
        Best_Load_Direction(passenger, cell);
        // No neighbour can be used from here, so the contact is ended instead of leaving the
        // boarder waiting.
        if (cell == 0) {
            Transmit_Message(RADIO_OVER_OUT, from);
            return RADIO_ROGER;
        }
        if (!Door.Is_Door_Open()) Open_Door();
        int32_t there = int32_t(Cell_As_Target(cell));
        // The boarder is sent to the foot of the ramp. Going further takes both its YEA_NOW_WHAT
        // answer and a fully open ramp; until then each docking call ends here and a later one
        // carries on.
        if (Transmit_Message_With_Param(RADIO_MOVE_HERE, there, from) != RADIO_YEA_NOW_WHAT || !Door.Is_Door_Open()) {
            return RADIO_ROGER;
        }
        // The tether comes before the move onto the ship, as Draw_At shows the contact over the
        // ramp only while the two are tethered.
        Transmit_Message(RADIO_TETHER, from);
        int32_t self = int32_t(As_Target(this));
        // The second move order names the ship itself as the destination. If the boarder does not
        // accept it, the contact is ended.
        if (Transmit_Message_With_Param(RADIO_MOVE_HERE, self, from) == RADIO_ROGER) {
            if (ObjectClass* contact = Contact_With_Whom()) contact->Unselect();
        } else {
            Transmit_Message(RADIO_OVER_OUT, from);
        }
        return RADIO_ROGER;
    }

    case RADIO_CAN_LOAD:
        if (capacity > 0 && from != nullptr && House.Is_Valid() && House->Is_Ally(from)) {
            // NEGATIVE means an allied carrier that is full or has no usable cell beside it;
            // STATIC means the ship carries nobody or the caller is not an ally.
            if (!room) return RADIO_NEGATIVE;
            TechnoClass* passenger = Is_Combat_Kind(from->What_Am_I()) ? static_cast<TechnoClass*>(from) : nullptr;
            CELL cell = 0;
            Best_Load_Direction(passenger, cell);
            return cell != 0 ? RADIO_ROGER : RADIO_NEGATIVE;
        }
        return RADIO_STATIC;

    case RADIO_IM_IN:
        // The newcomer joins the hold after this answer. A hold already full
        // takes nobody more: its ramp closes and the newcomer stays out.
        if (Cargo.How_Many() >= capacity) {
            Close_Door();
            return RADIO_NEGATIVE;
        }
        DoorTimer = VESSEL_BOARDING_FRAMES;
        return RADIO_ATTACH;

    default: break;
    }
    return DriveClass::Receive_Message(from, message, param);
}

// --- saving ---

void VesselClass::Walk(RecordWalker& w)
{
    // The drive layer's part comes first and the ship's fields follow in a fixed order. A saved
    // record depends on this order and on the widths given here.
    DriveClass::Walk(w);
    // The type is stored as its number in one byte, limited to the known ship types.
    w.Int("Class", Class.ID, 1, 0, VESSEL_COUNT - 1);
    // Two flags share one byte, IsToRepair in bit 0 and IsSelfRepairing in bit 1: a ship with only
    // the second set stores 2.
    w.Bits(
        "VesselFlags", [&] { return uint32_t(IsToRepair) | uint32_t(IsSelfRepairing) << 1; },
        [&](uint32_t v) {
            IsToRepair = v & 1;
            IsSelfRepairing = (v >> 1) & 1;
        },
        1);
    Walk_Countdown(w, "DoorTimer", DoorTimer);
    Walk_Countdown(w, "DiveTimer", DiveTimer);
    w.Int("TurretFacing.Current", TurretFacing.Current, 1);
    w.Int("TurretFacing.Desired", TurretFacing.Desired, 1);
}

void VesselClass::Decode_Pointers()
{
    DriveClass::Decode_Pointers();
    // A type number that finds no type in the heap is reported as a failed load, since the rest of
    // the ship's code uses Class without testing it.
    if (VesselTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_VESSELTYPE, uint32_t(Class.ID)));
    }
}

// --- the scenario section ---

namespace {

constexpr char SECTION[] = "SHIPS";


}  // namespace

void VesselClass::Read_Scenario_Section(const INIClass& ini)
{
    // Each entry holds seven fields: house, ship type, strength in 256ths, cell, facing, mission
    // and trigger. A bad house, type or cell skips the ship; a bad strength, facing or mission
    // gets a substitute.
    int count = ini.Entry_Count(SECTION);
    for (int index = 0; index < count; ++index) {
        const char* key = ini.Get_Entry(SECTION, index);
        if (key == nullptr) continue;
        char buffer[128] = {};
        ini.Get_String(SECTION, key, "", buffer, sizeof(buffer));
        char* text = buffer;
        char* fields[7] = {};
        int present = 0;
        for (char*& field : fields) {
            field = Next_Field(text);
            if (field != nullptr) ++present;
        }
        // Past this test all seven pointers are set, so the code below uses them without testing
        // for null.
        if (present < 7) {
            platform::Debug_Printf("[SHIPS] %s skipped: %d fields of 7\n", key, present);
            continue;
        }
        int house = HouseTypeClass::By_Name(fields[0]);
        int type = VesselTypeClass::Type_From_Name(fields[1]);
        if (house < 0 || type < 0) {
            platform::Debug_Printf("[SHIPS] %s skipped: unknown %s\n", key, house < 0 ? "house" : "ship type");
            continue;
        }
        long cell = -1;
        if (!Whole_Number(fields[3], cell) || cell < 0 || cell >= MAP_CELL_TOTAL) {
            platform::Debug_Printf("[SHIPS] %s skipped: cell %s is not on the map\n", key, fields[3]);
            continue;
        }
        long fraction = 256;
        // Strength outside 1 to 256 is held to the nearer end, and text that is no number counts
        // as 1: 300 becomes 256, 0 becomes 1.
        if (!Whole_Number(fields[2], fraction) || fraction < 1 || fraction > 256) {
            long held = Whole_Number(fields[2], fraction) && fraction > 256 ? 256 : 1;
            platform::Debug_Printf("[SHIPS] %s: strength %s held to %ld\n", key, fields[2], held);
            fraction = held;
        }
        long facing = 0;
        if (!Whole_Number(fields[4], facing)) facing = 0;
        MissionType mission = MissionClass::Mission_From_Name(fields[5]);
        if (mission == MISSION_NONE) {
            platform::Debug_Printf("[SHIPS] %s: unknown mission %s, the ship idles\n", key, fields[5]);
        }

        VesselClass* ship = new VesselClass(type, house);
        if (ship == nullptr) continue;
        // A name that matches no trigger type leaves the ship without a trigger, and the entry is
        // still used.
        if (TriggerTypeClass* trigger_type = TriggerTypeClass::By_Name(fields[6])) {
            ship->Attach_Trigger(TriggerClass::Instance_Of(trigger_type));
        }
        // Only the low eight bits of the facing count, so 260 is read as 4. A ship that cannot be
        // placed is deleted, or it would stay in the heap in limbo.
        if (!ship->Unlimbo(Cell_Center_Coord(CELL(cell)), int(facing & 0xFF))) {
            platform::Debug_Printf("[SHIPS] %s skipped: the ship cannot lie in cell %ld\n", key, cell);
            delete ship;
            continue;
        }
        int full = ship->Class->MaxStrength;
        int strength = int((int64_t(full) * fraction + 128) >> 8);
        // A result within two points of full becomes full, which absorbs the rounding of the
        // 256ths: with 600 as full, 255 gives 598 and is raised to 600, while 128 gives 300. The
        // line below keeps a very small share from leaving a ship with no strength.
        if (strength > full - 3) strength = full;
        if (strength < 1) strength = 1;
        ship->Strength = int16_t(strength);
        const HouseClass* owner = ship->House.Is_Valid() ? &*ship->House : nullptr;
        // Outside the normal game type, computer-owned ships ignore the mission in the entry and
        // idle instead.
        if (mission == MISSION_NONE || (Session.Type != GAME_NORMAL && owner != nullptr && !owner->IsHuman)) {
            ship->Enter_Idle_Mode(false);
        } else {
            ship->Assign_Mission(mission);
            ship->Start_Queued_Mission();
        }
    }
}

void VesselClass::Write_Scenario_Section(INIClass& ini)
{
    // The old entries go first; otherwise ships removed since the last writing would remain in the
    // section.
    ini.Clear(SECTION);
    for (int position = 0; position < Vessels.Count(); ++position) {
        VesselClass* ship = Vessels.Active_Ptr(position);
        // Ships in limbo are passed over but still use up their position, so the entry keys may
        // have gaps.
        if (ship == nullptr || ship->IsInLimbo) continue;
        char key[16];
        std::snprintf(key, sizeof(key), "%d", position);
        const TriggerTypeClass* trigger = ship->Trigger.Is_Valid() ? ship->Trigger->Class_Of() : nullptr;
        const HouseTypeClass* house = HouseTypeClass::By_Index(ship->Owner());
        // A ship that has not yet started its order writes the order.
        MissionType mission = ship->Mission != MISSION_NONE ? ship->Mission : ship->MissionQueue;
        char value[128];
        // The fields must stay in the order Read_Scenario_Section takes them. Strength is written
        // as a share of full, so 300 of 600 is stored as 128 and reads back as 300.
        std::snprintf(value, sizeof(value), "%s,%s,%d,%u,%d,%s,%s", house != nullptr ? house->Name() : "None",
                      ship->Class->IniName, ship->Health_Ratio().Raw(), unsigned(Cell_Of_Coord(ship->Coord)),
                      int(ship->PrimaryFacing.Current_Facing()), MissionClass::Mission_Name(mission),
                      trigger != nullptr ? trigger->Name() : "None");
        ini.Put_String(SECTION, key, value);
    }
}
