// An aircraft's record, its life, its per-tick flight (turning, moving,
// climbing and sinking between the ground and the top layer, leaving the
// map), its drawing with the rotors, its passengers and the player's orders.
#include "units/aircraft.h"

#include <cstdlib>

#include "buildings/building.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "net/session.h"
#include "display/display.h"
#include "houses/house.h"
#include "houses/team.h"
#include "library/mono.h"
#include "model/facing.h"
#include "model/profile.h"
#include "model/saveload.h"
#include "model/savetimer.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "units/infantry.h"

namespace {

constexpr int TXT_AIRCRAFT_DUMP = 38;
// The sight refresh period, in frames.
constexpr int SIGHT_PERIOD = 15;
// A hovering aircraft bobs by these pixels over 16 frames.
constexpr int8_t Bob[16] = {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, 0};

// The cells redrawn around an aircraft in the air: the bomber's 25, every
// other type's 15 (reaching up to where its raised picture shows).
const int16_t BadgerRedraw[] = {-126, -127, -128, -129, -130, -2,   -1,   0,    1,    2,    126,  127, 128,
                                129,  130,  -254, -255, -256, -257, -258, -382, -383, -384, -385, -386, REFRESH_EOL};
// The offsets are added to a cell number, and a map row is 128 cells: -385 is three rows up and
// one to the left, 129 one row down and one to the right. REFRESH_EOL has to stay last, since the
// list carries no length.
const int16_t AircraftRedraw[] = {-127, -128, -129, -1,   0,    1,    127, 128,
                                  129,  -255, -256, -257, -383, -384, -385, REFRESH_EOL};

// One voice of the list by the local random numbers, the aircraft's ID
// complemented as its variation.
template <std::size_t N>
void Play_Response(const AircraftClass& aircraft, const char* const (&names)[N])
{
    if (!SelectionVoiceOn) return;
    // The pick uses the random numbers that are not kept in step between players, because only the
    // machine giving the order plays a voice. A name listed several times in the array is that
    // much more likely.
    int effect = Sound_Effect_By_Name(names[NonSyncRandom(0, int(N) - 1)]);
    if (effect >= 0) Sound_Effect_At(effect, 1, ~aircraft.ID);
}

}  // namespace

// --- life ---

AircraftClass::AircraftClass(int type, int house)
    : FootClass(RTTI_AIRCRAFT, Aircraft.ID(this), house), Class(AircraftTypeClass::Type_By_Index(type))
{
    BodyFacing = PrimaryFacing;
    // An expired timer makes the first look around due in the first tick of Per_Tick_Logic.
    SightTimer = 0;
    if (Class.Is_Valid()) {
        IsRightBarrel = !Class->Is_Two_Shooter();
        Ammo = Class->MaxAmmo;
        Strength = int16_t(Class->MaxStrength);
        CanCloak = Class->IsCloakable;
    }
    // A new aircraft starts in the air, and Unlimbo gives it full speed. One that is to start on
    // the ground needs its height set to 0 before Unlimbo.
    Height = FLIGHT_LEVEL;
    Destination = TARGET_NONE;
    Track_New_Object(this);
}

AircraftClass::~AircraftClass()
{
    // When no game is running, or the type is not valid, the team, cargo and map are left alone
    // and only the tracking at the end is done.
    if (GameRunning && Class.Is_Valid()) {
        // Each passenger is detached before it is deleted, so the hold is not left pointing at a
        // freed object.
        if (Team.Is_Valid()) Team->Remove_Member(this);
        while (ObjectClass* passenger = Cargo.Detach_First()) delete passenger;
        RadioClass::Limbo();
        if (!IsInLimbo) Limbo();
        // The type is let go last, since methods such as Overlap_List and Set_Speed read through
        // it while the aircraft is being taken off the map.
        Class = nullptr;
    }
    Track_Gone_Object(this);
}

// One walk describes the record for both saving and loading, so the order, names and sizes of the
// fields are the saved format. The bit fields go through a pair of functions, one to read the
// flags and one to store them.
void AircraftClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
    w.Int("Flight.Remainder", Flight.Remainder, 4);
    w.Int("Flight.Speed", Flight.Speed, 1);
    w.Int("Class", Class.ID, 4, 0, AIRCRAFT_COUNT - 1);
    w.Int("BodyFacing.Current", BodyFacing.Current, 1);
    w.Int("BodyFacing.Desired", BodyFacing.Desired, 1);
    w.Bits("IsParadrop", [&] { return uint32_t(IsParadrop); }, [&](uint32_t v) { IsParadrop = v != 0; }, 4);
    w.Bits("AircraftFlags", [&] { return uint32_t(IsLanding | IsTakingOff << 1); },
           [&](uint32_t v) {
               // Never both: a record that says so is taken as landing.
               IsLanding = v & 1;
               // Bit 0 is landing and bit 1 taking off: a stored 2 gives a takeoff, while 3 gives
               // a landing only.
               IsTakingOff = (v & 1) ? 0 : (v >> 1) & 1;
           },
           1);
    Walk_Countdown(w, "SightTimer", SightTimer);
    w.Int("AttackPasses", AttackPasses, 1);
}

void AircraftClass::Decode_Pointers()
{
    FootClass::Decode_Pointers();
    // The range check in Walk limits only the number; here it must also lead to a type, because
    // the other methods use Class without testing it.
    if (AircraftTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_AIRCRAFTTYPE, uint32_t(Class.ID)));
    }
    // Other code compares the height with exactly 0 and exactly FLIGHT_LEVEL, to tell a landed or
    // a hovering aircraft, so a loaded value must lie between them.
    if (Height < 0) Height = 0;
    if (Height > FLIGHT_LEVEL) Height = FLIGHT_LEVEL;
}

const ObjectTypeClass& AircraftClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

void AircraftClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(0, 0);
    mono->Printf_Text_Number(TXT_AIRCRAFT_DUMP);
    mono->Set_Cursor(1, 11);
    mono->Printf("%3d", int(AttackPasses));
    FootClass::Debug_Dump(mono);
}

bool AircraftClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive && Aircraft.ID(this) == ID);
    // If the base class refuses the place, nothing below has been changed yet.
    if (!FootClass::Unlimbo(coord, facing)) return false;
    const AircraftTypeClass& type = *Class;
    if (type.ID == AIRCRAFT_BADGER || (type.Primary != nullptr && type.Primary->IsCamera)) IsOnLoan = 1;
    if (House.Is_Valid()) {
        House->AircraftTypesOwned |= 1u << type.ID;
        House->AircraftTypesActive |= 1u << type.ID;
    }
    // Passengers must already be aboard at this point: the hold is looked at once, and an aircraft
    // that enters the map loaded gets no ammunition and is flagged for a paradrop.
    if (Cargo.How_Many() > 0) {
        Ammo = 0;
        IsParadrop = true;
    }
    BodyFacing.Set_Current(uint8_t(facing));
    BodyFacing.Set_Desired(uint8_t(facing));
    // For types that are not planes the firing stage serves as the rotor's animation counter,
    // stepping at the fastest rate; Draw_Rotors takes its frame from it.
    if (!type.IsPlane) {
        FiringStage.Step = 0;
        FiringStage.Rate = 1;
        FiringStage.Timer = 1;
    }
    Set_Speed(Height == FLIGHT_LEVEL ? 255 : 0);
    return true;
}

// --- the per-tick logic ---

void AircraftClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive && Aircraft.ID(this) == ID);
    // A queued mission waits until the climb or descent is over, so that new orders do not
    // interrupt a half-finished change of height.
    if (!IsLanding && !IsTakingOff) Start_Queued_Mission();
    FootClass::Per_Tick_Logic();
    // The base class logic can end the aircraft's life, and then none of its members may be used.
    if (!IsActive) return;
    // Asked a second time so that a mission queued by the base class logic starts in this tick and
    // not in the next.
    if (!IsLanding && !IsTakingOff) Start_Queued_Mission();

    Process_Turning();
    Process_Flight();

    if (IsOwnedByPlayer && Class->Sight > 0 && SightTimer.Value() == 0) {
        Look_Around();
        SightTimer = SIGHT_PERIOD;
    }

    // True means the aircraft has crashed, so the rest of the tick must not touch it.
    if (Process_Altitude()) return;

    if (!IsInLimbo && Map.In_View(Cell_Of_Coord(Coord))) {
        Map.Mark_For_Redraw(false);
        Map.IsDisplayRedraw = 1;
    }
    // This has to stay the last step, since it may delete the aircraft.
    Process_Map_Edge();
}

void AircraftClass::Process_Turning()
{
    const AircraftTypeClass& type = *Class;
    if (PrimaryFacing.Current_Facing() != PrimaryFacing.Desired_Facing()) {
        // Marked before and again after the turn, so that the cells of the old picture and those
        // of the new one are both redrawn.
        Mark_On_Map(MARK_FORCE_REDRAW);
        if (PrimaryFacing.Turn_Toward(type.ROT)) Mark_On_Map(MARK_FORCE_REDRAW);
    }
    // A plane flies nose first: its body is its heading, turned once.
    if (type.IsPlane) {
        BodyFacing = PrimaryFacing;
        return;
    }
    // Other types turn the body separately from the heading, so they can fly one way while the
    // nose points another. Both turn at the same rate.
    if (BodyFacing.Current_Facing() != BodyFacing.Desired_Facing()) {
        Mark_On_Map(MARK_FORCE_REDRAW);
        if (BodyFacing.Turn_Toward(type.ROT)) Mark_On_Map(MARK_FORCE_REDRAW);
    }
}

void AircraftClass::Process_Flight()
{
    if (Speed == 0) return;
    if (Display_Layer() != LAYER_GROUND) {
        Mark_On_Map(MARK_FORCE_REDRAW);
        if (Flight.Advance(Coord, PrimaryFacing.Current_Facing()) == FlightClass::ADVANCE_MOVED) {
            Mark_On_Map(MARK_FORCE_REDRAW);
        }
    } else {
        // On the ground layer the aircraft occupies cells. It is lifted while Coord still names
        // the old place and put down after the move; without the pair the old cell would stay
        // marked as occupied.
        Mark_On_Map(MARK_LIFT);
        Flight.Advance(Coord, PrimaryFacing.Current_Facing());
        Mark_On_Map(MARK_PLACE);
    }
}

// The base class stores the throttle in Speed, and Flight then gets it along with the type's top
// speed adjusted by the aircraft's and the house's bias. Process_Flight asks Speed whether to move
// at all, while drawing asks Flight.Speed how fast the aircraft really goes.
void AircraftClass::Set_Speed(int speed)
{
    GAME_ASSERT(IsActive);
    FootClass::Set_Speed(speed);
    int maximum = SpeedBias * int(Class->MaxSpeed);
    const int handicap = House.Is_Valid() ? House->AirspeedBias.Raw() : 256;
    // The house bias is in 256ths and the product is rounded: a maximum of 40 with a bias of 320
    // gives (12800 + 128) >> 8 = 50. A product of 65151 still rounds to 254; anything larger would
    // reach 255 or more and is held at 255.
    if (maximum * handicap > 65151) {
        maximum = 255;
    } else {
        maximum = (maximum * handicap + 128) >> 8;
    }
    Flight.Set_Speed(Speed, maximum);
}

// Moves the aircraft one step up or down, then moves it between the map's layers if the new height
// calls for it. The result is true only after a crash, when the caller must stop.
bool AircraftClass::Process_Altitude()
{
    // With the door open or moving the height stays as it is; the landing or takeoff flag is kept,
    // and the change goes on once the door is shut.
    if (!Door.Is_Door_Closed()) return false;
    if (!IsLanding && !IsTakingOff) return false;
    // Taken before the height changes, because the map still lists the aircraft under this layer
    // and it must be removed from that same one.
    const LayerType old_layer = Display_Layer();

    if (IsLanding) {
        Mark_On_Map(MARK_LIFT);
        if (Height != 0) Height -= FLIGHT_STEP;
        // Testing for zero or less also catches a last step that goes below the ground.
        if (Height <= 0) {
            IsLanding = 0;
            Height = 0;
            Set_Speed(0);
            // A plane that reaches the ground without a mission to enter something crashes. It is
            // moved to the ground layer here because the early return skips the common layer
            // change below.
            if (Class->IsPlane && Mission != MISSION_ENTER) {
                Mark_On_Map(MARK_PLACE);
                if (old_layer != LAYER_GROUND) {
                    Map.Remove(this, old_layer);
                    Map.Submit(this, LAYER_GROUND);
                }
                Crash();
                return true;
            }
            // An aircraft that came down on its radio contact reports its arrival; any answer but
            // a roger sends it off again.
            if (Radio != nullptr && Destination == As_Target(Radio) &&
                Transmit_Message(RADIO_IM_IN) != RADIO_ROGER) {
                Scatter(0, true);
            }
        }
        Mark_On_Map(MARK_PLACE);
    }
    if (IsTakingOff) {
        Mark_On_Map(MARK_LIFT);
        Height += FLIGHT_STEP;
        if (Height >= FLIGHT_LEVEL) {
            Height = FLIGHT_LEVEL;
            IsTakingOff = 0;
        }
        Mark_On_Map(MARK_PLACE);
    }

    const LayerType layer = Display_Layer();
    if (layer == old_layer) return false;
    // Planes are left out of this check: they do not choose a landing cell as the others do.
    if (layer == LAYER_GROUND && !IsTakingOff && !Class->IsPlane) {
        // The cell is judged without the aircraft in it: standing there
        // itself it would always find the cell its own.
        Mark_On_Map(MARK_LIFT);
        if (!Is_LZ_Clear(Cell_As_Target(Cell_Of_Coord(Coord)))) {
            // Someone took the cell while it sank: up again at once.
            IsLanding = 0;
            IsTakingOff = 1;
            // The map's layer lists have not been touched yet, so after this step back up the
            // aircraft is still listed under its old layer and can return without a change.
            Height += FLIGHT_STEP;
            Mark_On_Map(MARK_PLACE);
            return false;
        }
        Mark_On_Map(MARK_PLACE);
    }

    Map.Remove(this, old_layer);
    Map.Submit(this, layer);
    // Leaving the ground ends the tether, and the radio contact too unless the aircraft is flying
    // to that very contact.
    if (layer != LAYER_GROUND) {
        Transmit_Message(RADIO_UNTETHER);
        if (Radio != nullptr && Destination != As_Target(Radio)) Transmit_Message(RADIO_OVER_OUT);
    } else {
        // With the destination cleared, a landed aircraft answers RADIO_NEED_TO_MOVE with a roger,
        // which passengers need in order to board.
        Destination = TARGET_NONE;
        Transmit_Message(RADIO_TETHER);
        if (House.Is_Valid()) Map.Reveal_Area(Cell_Of_Coord(Coord), 1, House, false);
    }
    return false;
}

bool AircraftClass::Process_Map_Edge()
{
    // A point past the map's edge is in no cell (the cell of such a
    // coordinate folds onto the far side of the map).
    if (!Coord_Is_Off_Map(Coord) && Map.In_Playfield(Cell_Of_Coord(Coord))) {
        HasEnteredMap = 1;
        return false;
    }
    // Only a retreating aircraft is removed at the edge. Others may be outside because they are
    // still on their way in.
    if (Mission != MISSION_RETREAT) return false;
    while (ObjectClass* passenger = Cargo.Detach_First()) {
        // The owning house must be told before the passenger is deleted, since the passenger
        // supplies the owner.
        if (Is_Protected_Passenger(passenger)) {
            HouseClass* house = HouseClass::Find_By_Type(passenger->Owner());
            if (house != nullptr) house->HasDroppedCargo = 1;
        }
        delete passenger;
    }
    if (Team.Is_Valid()) Team->IsMemberOffMap = 1;
    Halt_All_Activity();
    // The destructor takes the aircraft out of its team and off the map. Nothing may use a member
    // after this line.
    delete this;
    return true;
}

// --- drawing ---

int AircraftClass::Shape_Number() const
{
    const AircraftTypeClass& type = *Class;
    const int facing = BodyFacing.Current_Facing();
    // The door's pictures follow the facing pictures in the shape file, so with 16 facings stage 2
    // is frame 18.
    if (!Door.Is_Door_Closed()) return Door.Current_Stage() + type.FacingFrames;
    switch (type.FacingFrames) {
        // Frames are stored in the opposite turning direction to the facings, hence the
        // subtraction; the remainder brings 32 back to frame 0.
        case 32: return (32 - Facing32[facing]) % 32;
        case 16: {
            // Rounded to the nearest sixteenth: facing 64 gives direction 4 and frame 12, and
            // facing 250 wraps round to direction 0 and frame 0.
            int direction = ((facing + 8) >> 4) % 16;
            return ((32 - 2 * direction) % 32) / 2;
        }
        case 8: {
            // Cut down, not rounded: facings 0 to 31 all give direction 0, and facing 64 gives
            // direction 2 and frame 6.
            int direction = facing >> 5;
            return ((32 - 4 * direction) % 32) / 4;
        }
        default: return 0;
    }
}

void AircraftClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const AircraftTypeClass& type = *Class;
    const void* shape = Image_Data();
    if (shape == nullptr) return;
    const int frame = Shape_Number();
    const int facing = BodyFacing.Current_Facing();
    // With 16 pictures the remaining angle is made up by rotating the shape. The value runs from
    // -8 to 7: facing 70 uses the picture for 64 and a rotation of 6.
    const int rotation = type.FacingFrames == 16 ? ((facing + 8) % 16) - 8 : 0;
    int bob = 0;
    // Bobbing is for an aircraft at full height that is all but standing still. The frame counter
    // is taken as unsigned so that the index cannot be negative.
    if (Height == FLIGHT_LEVEL && Flight.Speed < 3) bob = Bob[uint32_t(Frame) % 16];
    // The shadow is placed without the bob, so it lies still while the body moves above it. It is
    // left out for the higher cloak modes.
    if (Cloak_Draw_Mode(false) <= 2) {
        Draw_Shape_Frame(shape, frame, x + 1, y + 2, window, 0x330, nullptr, ShadowTable, rotation, 256);
    }
    Draw_Techno_Shape(shape, frame, x, y + bob, window, rotation, 256);
    if (type.HasRotor) Draw_Rotors(x, y + bob, window);
    // Height is turned into pixels at 24 for every 256, rounded: a height of 128 gives 12.
    const int rise = (Height * 24 + 128) / 256;
    TechnoClass::Draw_At(x, y - rise, window);
}

void AircraftClass::Draw_Rotors(int x, int y, int window) const
{
    const bool airborne = Height != 0;
    // In the air the rotor runs through frames 0 to 3, on the ground through 4 to 11: step 9 gives
    // frame 1 in the air and 5 on the ground.
    const int frame = airborne ? FiringStage.Step % 4 : FiringStage.Step % 8 + 4;
    const uint32_t flags = airborne ? 0x330 : 0x1030;
    const int rise = (Height * 24 + 128) / 256;
    if (Class->ID == AIRCRAFT_TRANSPORT) {
        static const int8_t offsets[8] = {8, 9, 10, 9, 8, 9, 10, 9};
        const int facing = BodyFacing.Current_Facing();
        // Picks one of eight directions by the nearest eighth of a turn: facing 64 takes entry 2,
        // an offset of 10, and facing 250 wraps to entry 0, an offset of 8.
        const int offset = offsets[((facing + 16) % 256) / 32];
        // Move_Point changes unsigned 16-bit values in place; reading them back as signed keeps
        // positions left of or above the window negative.
        uint16_t px = uint16_t(x);
        uint16_t py = uint16_t(y - rise);
        Move_Point(px, py, uint8_t(facing), int16_t(offset));
        Draw_Shape_Frame(RRotorShape, frame, int16_t(px), int16_t(py) - 2, window, flags, nullptr, TranslucencyTables);
        // The point already lies one offset ahead of the centre, so going back twice the offset
        // puts the second rotor as far behind it.
        Move_Point(px, py, uint8_t(facing - 128), int16_t(offset * 2));
        Draw_Shape_Frame(LRotorShape, frame, int16_t(px), int16_t(py) - 2, window, flags, nullptr, TranslucencyTables);
    } else {
        Draw_Shape_Frame(RRotorShape, frame, x, y - rise - 2, window, flags, nullptr, TranslucencyTables);
    }
}

COORDINATE AircraftClass::Sort_Coord() const
{
    // Sorting uses a point 128 further down than the real one, so the aircraft sorts after an
    // object at the same spot. Coord itself is not changed.
    return XY_Coord(Coord_X(Coord), uint16_t(Coord_Y(Coord) + 128));
}

const int16_t* AircraftClass::Overlap_List(bool redraw) const
{
    // In the air the raised picture covers cells beyond the type's own overlap, so the wide lists
    // are used; on the ground they serve only for a redraw.
    if (redraw || Display_Layer() != LAYER_GROUND) {
        return Class->ID == AIRCRAFT_BADGER ? BadgerRedraw : AircraftRedraw;
    }
    return Class->Overlapped_Cells();
}

// --- passengers and the radio ---

int AircraftClass::Best_Load_Direction(TechnoClass* passenger, CELL& cell) const
{
    GAME_ASSERT(IsActive);
    const CELL own = Cell_Of_Coord(Coord);
    const CELL passenger_cell = passenger != nullptr ? Cell_Of_Coord(passenger->Coord) : CELL(-1);
    int direction = 1;
    CELL tried = -1;
    for (int i = 0; i < 4; ++i) {
        for (int d : {(i + 4) % 8, (4 - i + 8) % 8}) {
            direction = d;
            tried = Adjacent_Cell(own, d);
            if (tried < 0 || !Map.In_Playfield(tried)) continue;
            // The passenger's own cell counts as usable although the passenger itself stands in
            // it, so one already beside the aircraft need not move. With no passenger the value -1
            // matches nothing, as negative cells were skipped above.
            if (tried == passenger_cell || Map[tried].Is_Clear_To_Move(SPEED_TRACK)) {
                cell = tried;
                return d * 32;
            }
        }
    }
    // None will do: the last one tried, unless that lies off the map.
    cell = tried >= 0 ? tried : own;
    return direction * 32;
}

ExitResult AircraftClass::Exit_Object(TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return EXIT_REFUSED;
    static const int order[8] = {4, 5, 3, 7, 1, 0, 6, 2};
    const CELL own = Cell_Of_Coord(Coord);
    int direction = 2;
    CELL cell = -1;
    for (int d : order) {
        CELL next = Adjacent_Cell(own, d);
        direction = d;
        cell = next;
        // If no neighbour can be entered, the loop ends with the last direction, 2, and the object
        // is still put out that way.
        if (next >= 0 && object->Can_Enter_Cell(next, -1) == MOVE_OK) break;
    }
    if (cell < 0) cell = own;
    // The object appears at the aircraft's own position, facing its way out, and then walks to the
    // chosen cell. If it cannot be placed, it gets no orders and the caller is told so.
    if (!object->Unlimbo(Coord, direction * 32)) return EXIT_REFUSED;
    object->Assign_Mission(MISSION_MOVE);
    object->Assign_Destination(Cell_As_Target(cell));
    // Radio contact has to be made before the unload message can be sent over it.
    if (Transmit_Message(RADIO_HELLO, object) == RADIO_ROGER) Transmit_Message(RADIO_UNLOAD, object);
    return EXIT_DONE;
}

// A case that breaks passes the message on to the base class at the end. Those that return after
// calling the base class themselves must not break, or it would handle the message twice.
RadioMessageType AircraftClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    const int capacity = Class->Passenger_Capacity();
    switch (message) {
        case RADIO_DOCKING: {
            if (capacity == 0 || Cargo.How_Many() >= capacity) break;
            FootClass::Receive_Message(from, message, param);
            // Boarding starts only with the aircraft at rest on the ground and not tethered. Until
            // then it just acknowledges, and the door stays shut.
            if (IsTethered || IsLanding || IsTakingOff || Height > 0) return RADIO_ROGER;
            Door.Start_Opening(5, 4);
            if (from == nullptr || Transmit_Message(RADIO_NEED_TO_MOVE, from) != RADIO_ROGER) return RADIO_ROGER;
            TechnoClass* passenger = Is_Combat_Kind(from->What_Am_I()) ? static_cast<TechnoClass*>(from) : nullptr;
            CELL cell = -1;
            Best_Load_Direction(passenger, cell);
            bool boarded = false;
            if (cell >= 0) {
                int32_t there = int32_t(Cell_As_Target(cell));
                // Boarding takes two moves: first to the cell beside the aircraft, then, once the
                // passenger gives this one answer, into the aircraft itself. Any other answer ends
                // the exchange here until the next docking message.
                if (Transmit_Message_With_Param(RADIO_MOVE_HERE, there, from) != RADIO_YEA_NOW_WHAT) return RADIO_ROGER;
                Transmit_Message(RADIO_TETHER);
                int32_t self = int32_t(As_Target(this));
                if (Transmit_Message_With_Param(RADIO_MOVE_HERE, self, from) == RADIO_ROGER) {
                    if (ObjectClass* contact = Contact_With_Whom()) contact->Unselect();
                    boarded = true;
                }
            }
            if (!boarded) Transmit_Message(RADIO_OVER_OUT, from);
            return RADIO_ROGER;
        }

        case RADIO_CAN_LOAD:
            if (capacity == 0 || from == nullptr) break;
            // A full hold of an allied aircraft answers negative, whereas a sender who is not an
            // ally gets static.
            if (House.Is_Valid() && House->Is_Ally(from)) {
                return Cargo.How_Many() < capacity ? RADIO_ROGER : RADIO_NEGATIVE;
            }
            return RADIO_STATIC;

        case RADIO_MOVE_HERE: {
            FootClass::Receive_Message(from, message, param);
            MissionType mission = MISSION_MOVE;
            BuildingClass* building = As_Building(TARGET(param));
            if (building != nullptr) {
                // The building is asked before any order is given, so a refusal leaves the present
                // mission and destination as they were.
                if (Transmit_Message(RADIO_CAN_LOAD, building) != RADIO_ROGER) return RADIO_NEGATIVE;
                mission = MISSION_ENTER;
            }
            Assign_Mission(mission);
            Assign_Destination(TARGET(param));
            // Started now and not left for the next tick, so the answer goes out with the order
            // already in force.
            Start_Queued_Mission();
            return RADIO_ROGER;
        }

        case RADIO_NEED_TO_MOVE:
            FootClass::Receive_Message(from, message, param);
            if (Destination != TARGET_NONE || IsLanding || IsTakingOff) return RADIO_NEGATIVE;
            return RADIO_ROGER;

        case RADIO_IM_IN:
            // The newcomer joins the hold after this answer: a hold that
            // then fills shuts its door.
            if (Cargo.How_Many() + 1 >= capacity) Door.Start_Closing(5, 4);
            if (Is_Protected_Passenger(from)) Assign_Mission(MISSION_RETREAT);
            return RADIO_ATTACH;

        case RADIO_RUN_AWAY:
            if (IsLanding) {
                // Both flags change together, so the aircraft is not marked as landing and taking
                // off at once.
                IsLanding = 0;
                IsTakingOff = 1;
            }
            Scatter(0, true);
            break;

        case RADIO_PREPARED:
            // Ready means without a target and either on the ground with full ammunition or in the
            // air with some left. With a maximum of 2, one shot left is enough in the air but not
            // on the ground.
            if (Target != TARGET_NONE) return RADIO_NEGATIVE;
            if (Height == 0 && Ammo == Class->MaxAmmo) return RADIO_ROGER;
            if (Height == 0 || Ammo == 0) return RADIO_NEGATIVE;
            return RADIO_ROGER;

        default: break;
    }
    return FootClass::Receive_Message(from, message, param);
}

// --- the player's orders ---

ActionType AircraftClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Object(object);
    const AircraftTypeClass& type = *Class;
    // The action on itself becomes an unload order in Order_On_Object, so it is offered only with
    // someone aboard.
    if (action == ACTION_SELF && Cargo.How_Many() == 0) action = ACTION_NONE;
    if (action == ACTION_ATTACK && type.Primary == nullptr) action = ACTION_NONE;
    if (object != nullptr && House.Is_Valid() && House->IsPlayerControl && object->What_Am_I() == RTTI_BUILDING &&
        House->Is_Ally(object)) {
        int32_t scratch = 0;
        // The message takes a sender it may change, while this method is const, hence the cast.
        // The building alone decides whether entering is offered.
        AircraftClass* self = const_cast<AircraftClass*>(this);
        if (static_cast<BuildingClass*>(object)->Receive_Message(self, RADIO_CAN_LOAD, scratch) == RADIO_ROGER) {
            action = ACTION_ENTER;
        }
    }
    if (type.IsPlane && action == ACTION_MOVE) action = ACTION_NOMOVE;
    // With nothing to do to the object itself, the cell under it decides, so a click on it can
    // still count as a move there.
    if (action == ACTION_NONE && object != nullptr) return Action_On_Cell(Cell_Of_Coord(object->Center_Coord()));
    return action;
}

ActionType AircraftClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Cell(cell);
    // In single player a move to a cell that is not fully visible is refused; in other games it is
    // allowed.
    if (action == ACTION_MOVE && Session.Type == GAME_NORMAL && Map.Is_Valid_Cell(cell) && !Map[cell].IsFullyVisible) {
        action = ACTION_NOMOVE;
    }
    if (action == ACTION_ATTACK && Class->Primary == nullptr) action = ACTION_NONE;
    if (Class->IsPlane && action == ACTION_MOVE) action = ACTION_NOMOVE;
    return action;
}

void AircraftClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    if (action == ACTION_ENTER && object != nullptr) {
        // The building is passed as the destination and not as the target, so the aircraft flies
        // to it and does not aim at it.
        Player_Assign_Mission(MISSION_ENTER, TARGET_NONE, As_Target(object));
        return;
    }
    if (action == ACTION_SELF) {
        Player_Assign_Mission(MISSION_UNLOAD);
        return;
    }
    FootClass::Order_On_Object(action, object);
}

void AircraftClass::Response_Select()
{
    static const char* const names[] = {"VEHIC1", "YESSIR1", "YESSIR1", "YESSIR1", "AWAIT1"};
    Play_Response(*this, names);
}

void AircraftClass::Response_Move()
{
    static const char* const names[] = {"MOVOUT1", "MOVOUT1", "MOVOUT1", "ACKNO", "AFFIRM1", "AFFIRM1"};
    Play_Response(*this, names);
}

void AircraftClass::Response_Attack()
{
    static const char* const names[] = {"AFFIRM1", "ACKNO", "YESSIR1", "YESSIR1", "YESSIR1"};
    Play_Response(*this, names);
}

// --- small overrides ---

int AircraftClass::Turret_Facing() const
{
    // The aim follows the body and not the heading, since a type that is not a plane may fly
    // sideways while it fires.
    return BodyFacing.Current_Facing();
}

int AircraftClass::Fire_Direction() const
{
    return BodyFacing.Current_Facing();
}

// The path is left as it is found, since flight follows the heading and not a list of cell steps.
void AircraftClass::Fixup_Path(uint8_t*) {}

void AircraftClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    FootClass::Cell_Entry_Process(stage);
}
