// Aircraft: helicopters and planes, and their types. A helicopter hovers,
// points its body apart from its heading and comes down on any clear cell;
// a plane must keep moving, lands only on its pad building (or crashes) and
// attacks in strafing passes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/flight.h"
#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

class BulletClass;

constexpr int AIRCRAFT_NONE = -1;
constexpr int AIRCRAFT_COUNT = 7;
constexpr int AIRCRAFT_TRANSPORT = 0;  // "TRAN"
constexpr int AIRCRAFT_BADGER = 1;     // "BADR"
constexpr int AIRCRAFT_U2 = 2;         // "U2"
constexpr int AIRCRAFT_MIG = 3;        // "MIG"
constexpr int AIRCRAFT_YAK = 4;        // "YAK"
constexpr int AIRCRAFT_HELI = 5;       // "HELI"
constexpr int AIRCRAFT_HIND = 6;       // "HIND"

// The height of flight, and the step of a climb or a descent per tick.
constexpr int FLIGHT_LEVEL = 256;
constexpr int FLIGHT_STEP = 11;

// The rotor shapes drawn over the helicopters.
extern const void* LRotorShape;
extern const void* RRotorShape;

// The aircraft types.
class AircraftTypeClass;
extern TypedHeapClass<AircraftTypeClass> AircraftTypes;

class AircraftTypeClass : public TechnoTypeClass {
public:
    // A prototype: the full-name text, the plane and rotor flags, the body
    // frames, the forward and sideways fire offsets (both weapons alike),
    // whether the player may select it, its pad building type (255 none)
    // and its approach speed.
    AircraftTypeClass(int id, const char* ini_name, int full_name = 0, bool plane = false, bool rotor = false,
                      int frames = 0, int forward = 0, int lateral = 0, bool selectable = true, int pad = 255,
                      int approach = 255);

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static AircraftTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    // Loads every type's icon and body shape, and the rotor shapes.
    static void Init_Once();
    // Offers every type with a body shape to the editor's picker, in type
    // order.
    static void Add_All_To_Choice_List();

    // An aircraft of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // Aircraft are never put down on a cell straight from their type.
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    // 5 for an armed type, else its passenger places.
    int Pip_Count() const override;
    // The bomber's box is 56 x 56, every other 21 x 20.
    void Pixel_Size(int& width, int& height) const override;
    // Its own cell, and the eight around it.
    const int16_t* Occupied_Cells(bool placement = false) const override;
    const int16_t* Overlapped_Cells() const override;
    // The sidebar icon, or without one the body's sixth frame.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;

    uint32_t IsPlane : 1;   // fixed wing: keeps moving, lands only on its pad
    uint32_t HasRotor : 1;  // rotors are drawn over the body
    uint32_t IsTransportBit1 : 1;  // set for the transport only, read by nothing
    uint32_t IsTransportBit2 : 1;
    uint8_t Type;
    uint8_t PadBuilding;     // the building type it lands and rearms at; 255 none
    uint32_t ApproachSpeed;  // speed fraction of a plane's descent onto its pad

    HEAP_ALLOCATION(AircraftTypes)
};
QVPTR_HEAP(AircraftTypeClass);

// Whether a passenger is someone a transport flies off the map to safety:
// the named persons, the commando while the scenario evacuates civilians,
// and civilians who are not a crew's survivors.
bool Is_Protected_Passenger(const ObjectClass* object);

// An aircraft.
class AircraftClass;
extern TypedHeapClass<AircraftClass> Aircraft;

class AircraftClass : public FootClass {
public:
    // An aircraft of a type for the house of a house type number, in limbo,
    // in the air with the type's full strength and ammunition.
    AircraftClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit AircraftClass(NoInitClass x) : FootClass(RTTI_AIRCRAFT, x) {}
    // Leaves its team and its house's count; the passengers go with it.
    ~AircraftClass() override;

    // --- the record ---
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 26;
    void Decode_Pointers() override;

    // --- the object layers' operations ---
    const ObjectTypeClass& Type_Class() const override;
    void Debug_Dump(DebugScreenClass* mono) const override;
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    void Per_Tick_Logic() override;
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    COORDINATE Sort_Coord() const override;
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    ExitResult Exit_Object(TechnoClass* object) override;
    const int16_t* Overlap_List(bool redraw = false) const override;
    void Draw_At(int x, int y, int window) const override;
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    void Scatter(COORDINATE threat, bool forced = false, bool nokidding = false) override;
    void Cell_Entry_Process(int stage) override;
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    int Mission_Attack() override;
    int Mission_Guard() override;
    int Mission_Area_Guard() override;
    int Mission_Hunt() override;
    int Mission_Move() override;
    int Mission_Retreat() override;
    int Mission_Unload() override;
    int Mission_Enter() override;
    int Turret_Facing() const override;
    int Best_Load_Direction(TechnoClass* passenger, CELL& cell) const override;
    int Fire_Direction() const override;
    int Pip_Fill_Count() const override;
    void Response_Select() override;
    void Response_Move() override;
    void Response_Attack() override;
    FireErrorType Can_Fire(TARGET target, int which) const override;
    BulletClass* Fire_At(TARGET target, int which) override;
    void Enter_Idle_Mode(bool initial = false) override;
    void Fixup_Path(uint8_t* path) override;
    void Set_Speed(int speed) override;

    // --- flight ---
    // The body frame for the present facing (or door stage).
    int Shape_Number() const;
    void Draw_Rotors(int x, int y, int window) const;
    // The facing it stands on a pad with: the transport 0, a plane 64, the
    // other helicopters 32.
    int Landing_Facing() const;
    // Climbs (true at full height) and comes down (true on the ground).
    bool Process_Take_Off();
    bool Process_Landing();
    // Heads for the target (a building's docking point); the distance, 0
    // within 16 leptons. With speed control a helicopter slows over the
    // last three cells and hovers at the spot.
    int Fly_To(bool speed_control, TARGET target);
    // A cell it may come down on: in the playfield, with nothing at its
    // centre but itself or its contact, and clear for tracked movement.
    bool Is_LZ_Clear(TARGET target) const;
    // No other aircraft (nor itself when asked) stands on the cell or is
    // headed for it.
    bool Cell_Seems_Free(CELL cell, bool include_self) const;
    // A clear and free cell on rings around the target, starting each ring
    // in a random direction; the target itself when none is found.
    TARGET Landing_Cell_Near(TARGET target);
    // The cell of the nearest building of its house, its pad counting a
    // quarter of its distance; its own cell without one.
    TARGET Home_Cell() const;

    // --- combat ---
    // Drops the first passenger by parachute; the frames left to rearm.
    int Paradrop_Step();
    // A cell around the target within the weapon's reach to fire from; 0
    // for none.
    TARGET Attack_Position(TARGET target);

    // A scenario is cleared: every aircraft goes from its heap.
    static void Clear_All() { Aircraft.Release_All(); }

    FlightClass Flight;
    QVPtr<AircraftTypeClass> Class;
    FacingClass BodyFacing;  // the drawn body; a plane's follows its heading
    bool IsParadrop = false;  // put on the map with passengers: drops them
    uint8_t IsLanding : 1 = 0;
    uint8_t IsTakingOff : 1 = 0;
    CountdownClass<FrameTickSource> SightTimer;
    uint8_t AttackPasses = 1;  // strafing passes a plane still makes

    HEAP_ALLOCATION(Aircraft)

private:
    void Process_Turning();
    void Process_Flight();
    // True when the aircraft was destroyed (a plane touching down away
    // from its pad).
    bool Process_Altitude();
    // True when it left the game off the map.
    bool Process_Map_Edge();
    // Leaves its team when its team has all come onto the map and the
    // aircraft is a human house's visitor or a computer's without ammo.
    void Leave_Team_If_Done();
    // Looks for its pad; true when one answered "Come in.".
    bool Contact_Pad();
    // Destroyed where it stands (a plane without a pad).
    void Crash();
};
QVPTR_HEAP(AircraftClass);
