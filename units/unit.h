// Ground vehicles and their types.
#pragma once

#include <cstddef>

#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;
class QVINIClass;

constexpr int UNIT_NONE = -1;
constexpr int UNIT_COUNT = 14;
constexpr int UNIT_APC = 4;        // "APC"
constexpr int UNIT_MINELAYER = 5;  // "MNLY"
constexpr int UNIT_JEEP = 6;       // "JEEP"
constexpr int UNIT_HARVESTER = 7;  // "HARV"
constexpr int UNIT_ARTILLERY = 8;  // "ARTY"
constexpr int UNIT_JAMMER = 9;     // "MRJ"
constexpr int UNIT_GAPPER = 10;    // "MGG"
constexpr int UNIT_MCV = 11;       // "MCV"
constexpr int UNIT_V2 = 12;        // "V2RL"
constexpr int UNIT_TRUCK = 13;     // "TRUK"

// Shapes several kinds draw: the ship's wake, the separate turret, and the
// missile and gun turrets.
extern const void* WakeShape;
extern const void* TurretShape;
extern const void* SamShape;
extern const void* GunShape;

// The ground vehicle types.
class UnitTypeClass;
extern TypedHeapClass<UnitTypeClass> UnitTypes;

class UnitTypeClass : public TechnoTypeClass {
public:
    // A prototype: the full-name text, the turret, the muzzle height and the
    // two weapons' forward and sideways offsets, and the vehicle's own
    // flags. Every prototype is wheeled and in 32 body facings.
    UnitTypeClass(int id, const char* ini_name, int full_name = 0, bool turret = false, int height = 0,
                  int primary_forward = 0, int primary_sideways = 0, int secondary_forward = 0,
                  int secondary_sideways = 0, bool crusher = false, bool harvester = false, bool dish = false,
                  bool large = false, bool jammer = false, bool gapper = false, int explosion = -1);

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static UnitTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    // A vehicle of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A vehicle of the type for the house placed at the centre of the cell;
    // false (and nothing left over) when it could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    // 7 for the harvester, the mines for the mine layer, else the places
    // for passengers.
    int Pip_Count() const override;
    // A square box three quarters of the image, at most 48 pixels.
    void Pixel_Size(int& width, int& height) const override;
    // The sidebar icon, or without one the body's sixth frame.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;
    // The techno section, then "NoMovingFire" and "Tracked"; false (the
    // type untouched) when there is no section.
    bool Read_Rules_Section(const QVINIClass& ini) override;

    // Loads the icons and body shapes of every type and the shared turret
    // shapes; the image size follows the body shape.
    static void Init_Once();
    // Offers every type with a body shape to the editor's picker, in type
    // order.
    static void Add_All_To_Choice_List();
    // Pixel adjustments of the turret (or dish) drawing for a body facing,
    // and of a recoiling body or turret for its facing.
    static void Turret_Adjust(int type, int facing, int& x, int& y);
    static void Recoil_Adjust(int facing, int& x, int& y);

    HEAP_ALLOCATION(UnitTypes)

    uint32_t IsCrateGoodie : 1;  // a crate may give one
    uint32_t IsCrusher : 1;      // drives over crushable enemies and walls
    uint32_t IsHarvester : 1;    // gathers ore (the harvester)
    uint32_t HasDish : 1;        // a dish spins on the body
    uint32_t IsLargeImage : 1;   // the image reaches 48 leptons into the neighbours
    uint32_t IsJammer : 1;       // jams radar
    uint32_t IsGapper : 1;       // hides the map around it from the player
    uint32_t NoMovingFire : 1;   // "NoMovingFire": holds fire while it has a destination
    int8_t Type;
    int8_t ExplosionAnim;        // where it is destroyed; -1 none
    int32_t ImageSize = 0;       // the larger side of the body shape, at least 8; 0 before loading
};
QVPTR_HEAP(UnitTypeClass);

// A ground vehicle.
class UnitClass;
extern TypedHeapClass<UnitClass> Units;

class UnitClass : public DriveClass {
public:
    // A vehicle of a type for the house of a house type number, in limbo
    // with the type's full strength.
    UnitClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit UnitClass(NoInitClass x) : DriveClass(RTTI_UNIT, x) {}
    // Its house counts it out.
    ~UnitClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // The turret, the ore load and the dumping flag, then the drive layer's.
    void Debug_Dump(DebugScreenClass* mono) const override;
    // Sorted by the point a cell below its own.
    COORDINATE Sort_Coord() const override;
    // What the player's mouse offers over an object or a cell.
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    // An order given for what the mouse offered before is given for what
    // it offers now.
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    // The transport's boarding talk, the refinery's backing up, and the
    // radio's common answers.
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    // The neighbour cell a passenger boards from (or, without one, a
    // passenger leaves into) and the facing the body takes for it; cell 0
    // and facing 128 when there is none.
    int Best_Load_Direction(TechnoClass* passenger, CELL& cell) const override;
    // Entering something first talks it into taking the vehicle.
    void Assign_Destination(TARGET target) override;
    // A computer house's crusher drives over a crushable target close by.
    bool Approach_Target() override;
    // Heads for a service depot.
    int Mission_Repair() override;
    // Heads for the coordinate and reserves the cells of the track there.
    bool Start_Driver(COORDINATE& coord) override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = DriveClass::RecordSize + 25;
    void Decode_Pointers() override;
    // Full pips: passengers aboard, the share of mines left (at least one
    // while any), or the harvester's load by fours of bails.
    int Pip_Fill_Count() const override;

    // Whether the vehicle may drive into the cell, and how it is blocked.
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    // Starts the queued mission, drives, fires, aims the turret, leaves
    // the map, reloads missiles and closes the door.
    void Per_Tick_Logic() override;
    // Docking, boarding, looking around, mines, walls and crushing as the
    // vehicle enters a cell (stage 2: arrived).
    void Cell_Entry_Process(int stage) override;
    // On the map with the facing rounded to the eight directions, the
    // turret along the body.
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    const int16_t* Overlap_List(bool redraw = false) const override;
    void Draw_At(int x, int y, int window) const override;
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    int Mission_Guard() override;
    int Mission_Move() override;
    int Mission_Hunt() override;
    int Mission_Harvest() override;
    int Mission_Unload() override;
    int Turret_Facing() const override;
    int Fire_Direction() const override;
    FireErrorType Can_Fire(TARGET target, int which) const override;
    TARGET Find_Best_Target(ThreatType threat) const override;
    BulletClass* Fire_At(TARGET target, int which) override;
    void Halt_All_Activity() override;
    void Enter_Idle_Mode(bool initial = false) override;
    // Crushes the crushable enemies close to the centre (warning: tells
    // the infantry there to scatter instead).
    void Crush_Cell(CELL cell, bool warning) override;
    // Every vehicle counts as aimed.
    bool Aim_Turret(int facing) override;
    // An unarmed vehicle's crew is a civilian, of one of two kinds.
    int Crew_Type() const override;

    // Whether a computer house's vehicle attacked by the source drives over
    // it instead.
    bool Should_Crush(const TechnoClass* source) const;
    // One crew member of a destroyed vehicle gets out: a rifle soldier from
    // an armed vehicle, else a civilian survivor; selected when asked.
    void Bail_Out_Crew(bool select);
    // The harvester's work: how full the hold is (256 full), a bail given
    // up to a refinery's pull (no credits: the load is paid as it dumps),
    // and what the load is worth.
    FixedClass Load_Ratio() const override;
    int Offload_Cargo_Step(FootClass* passenger) override;
    int Bail_Value() const;
    // The harvester's unloading inside a refinery: it turns to face west,
    // dumps its load, is paid and goes back to harvesting.
    int Dump_Load();
    // Ore under the vehicle (true), else the nearest ore cell within the
    // radius in cells becomes its destination (false).
    bool Find_Ore(int radius);
    // The cell moved by the columns and rows (written back): ore, inside
    // the playfield, seen by its owner in a single-player game, with no
    // one standing in it.
    bool Is_Ore_Cell(CELL& cell, int dx, int dy) const;
    // One bail from the cell under the vehicle into the hold; false when
    // the hold is full or there is no ore here.
    bool Harvest_Step();
    // The construction vehicle: a spot where its yard fits (true: here;
    // else the first spot found ahead becomes the destination), and the
    // deployment itself (true while turning to deploy and once deployed).
    bool Find_Deploy_Site();
    bool Try_To_Deploy();
    // The construction vehicle's deploy order and its hunt for a site.
    int Deploy_Step();
    int Deploy_Hunt();
    // The carriers: one passenger out beside the vehicle (false when the
    // hold is empty or there is no room; it then stays aboard), and the
    // unloading steps with or without a door.
    bool Let_Out_Passenger();
    int Unload_Passengers(bool door);
    int Open_Door_Step();
    int Door_Open_Wait();
    int Close_Door_Step();
    // The minelayer lays one mine under itself.
    int Lay_Mine_Step();
    // An enemy gap generator gives back to the player the cells it hid
    // where it stood and hides those revealed around where it stands now.
    void Shroud_Gap();
    // The cell-entry talk on arriving: backed into a building, driven
    // aboard a transport, or clear of a dock. True when the vehicle is off
    // the map (or gone) and nothing else is to be done for the cell.
    bool Dock_Arrival(CELL cell);
    // Takes or gives up a house's capture-the-flag flag.
    bool Flag_Attach(int house);
    bool Flag_Remove();
    // The frame of the body shape for the present facing and state.
    int Shape_Number() const;

    // The scenario's "UNITS" section: one vehicle an entry.
    static void Read_Scenario_Section(const INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);

    QVPtr<UnitTypeClass> Class;
    // The house type whose flag the vehicle carries, -1 none: it drives at
    // half speed while it carries one.
    int8_t FlagOwner = -1;
    // A harvester unloading at its refinery: it does not scatter meanwhile.
    bool IsDumping = false;
    // A harvester's load: bails of gold ore and of gems (0..31 each).
    uint8_t GoldBails = 0;
    uint8_t GemBails = 0;
    // Put ashore by a transport ship: scatters on its first idle.
    bool ScatterWhenIdle = false;
    int32_t Bails = 0;              // the whole ore load
    uint32_t ShroudMask = ~0u;      // the gap generator's hidden cells; all ones: none recorded
    CELL ShroudCell = 0;            // where that pattern was laid
    CountdownClass<FrameTickSource> ReloadTimer;  // the rocket launcher's next missile
    FacingClass TurretFacing;       // the turret, or the dish

    // A scenario is cleared: every vehicle goes from its heap.
    static void Clear_All() { Units.Release_All(); }

    HEAP_ALLOCATION(Units)
};
