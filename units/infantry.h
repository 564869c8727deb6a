// Foot soldiers, dogs and civilians, and their types: the soldiers' own
// animations (the do-animations), fear and lying down, firing at a fixed
// stage of the fire animation, death animations and voices, walking from
// spot to spot (five soldiers at most share a cell), and what they do on
// arriving where they were sent (capture, infiltration, sabotage, boarding,
// mines).
#pragma once

#include <cstddef>

#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;
class QVINIClass;

constexpr int INFANTRY_NONE = -1;
constexpr int INFANTRY_COUNT = 24;
constexpr int INFANTRY_E1 = 0;        // "E1", the rifleman
constexpr int INFANTRY_ENGINEER = 4;  // "E6"
constexpr int INFANTRY_TANYA = 5;     // "E7", the commando
constexpr int INFANTRY_SPY = 6;       // "SPY"
constexpr int INFANTRY_THIEF = 7;     // "THF"
constexpr int INFANTRY_MEDIC = 8;     // "MEDI"
constexpr int INFANTRY_DOG = 10;      // "DOG"
constexpr int INFANTRY_C1 = 11;       // "C1", a civilian
constexpr int INFANTRY_C7 = 17;       // "C7", a civilian
constexpr int INFANTRY_C10 = 20;      // "C10"
constexpr int INFANTRY_QUELMARK = 21;  // "QUELMARK"

// The animations of a soldier's do table.
enum DoType : int8_t {
    DO_NONE = -1,
    DO_STAND = 0,
    DO_STAND2,
    DO_PRONE,
    DO_WALK,
    DO_FIRE,
    DO_LIE_DOWN,
    DO_CRAWL,
    DO_GET_UP,
    DO_FIRE_PRONE,
    DO_IDLE1,
    DO_IDLE2,
    DO_DIE1,
    DO_DIE2,
    DO_DIE3,
    DO_DIE4,
    DO_DIE5,
    DO_GESTURE1,
    DO_GESTURE2,
    DO_GESTURE3,
    DO_GESTURE4,
    DO_POUNCE,
    DO_COUNT,
};

// One animation of a do table: its first shape frame, its stages and the
// frames between facings (0: one facing only). A count of 0: the type has
// no such animation.
struct DoInfoStruct {
    int32_t Frame;
    uint8_t Count;
    uint8_t Jump;
};

// What every kind of animation shares: whether a new one may cut it short,
// and the frames a stage lasts.
struct DoControlStruct {
    bool Interrupt;
    uint8_t Rate;
};
extern const DoControlStruct DoControls[DO_COUNT];

// The five spots of a cell as lepton offsets inside it.
extern const uint8_t InfantrySpotX[5];
extern const uint8_t InfantrySpotY[5];

// The infantry types.
class InfantryTypeClass;
extern TypedHeapClass<InfantryTypeClass> InfantryTypes;

class InfantryTypeClass : public TechnoTypeClass {
public:
    // A prototype: its name text, the muzzle offsets, its voice, crawl,
    // civilian and colour flags, whether it is shown under the civilians'
    // name, its pip, its do table, its two fire stages and its own colours.
    // Without a do table it animates as the rifle soldier.
    InfantryTypeClass(int id, const char* ini_name, int full_name = 0, int muzzle_height = 0, int forward = 0,
                      bool female = false, bool crawls = false, bool civilian = false, bool own_remap = false,
                      bool generic_name = false, int pip = 1, const DoInfoStruct* do_table = nullptr,
                      int fire_frame = 0, int prone_fire_frame = 0, const uint8_t* remap = nullptr);

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static InfantryTypeClass* Type_By_Index(int number);
    // The built-in record of a type number 0..INFANTRY_COUNT - 1, before the
    // rules change anything.
    static const InfantryTypeClass& Prototype(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    // Loads every type's shape and sidebar icon.
    static void Init_Once();
    // Hands every type to the scenario editor's choice list.
    static void Add_All_To_Choice_List();

    // The civilians' shared name outside the editor, unless the rules name
    // them (three of them always keep their own).
    int Full_Name() const override;
    void Pixel_Size(int& width, int& height) const override;
    // A soldier of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A soldier of the type for the house on the free spot nearest the
    // cell's centre, facing east; false (and nothing left over) when it
    // could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    // The sidebar icon, or without one the third frame of the shape.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;
    // The techno section, then "Fraidycat", "Infiltrate", "C4" and
    // "IsCanine"; false (the type untouched) when there is no section.
    bool Read_Rules_Section(const QVINIClass& ini) override;

    HEAP_ALLOCATION(InfantryTypes)

    uint32_t HasFemaleVoice : 1;  // civilian answers in the women's voices
    uint32_t AlwaysCrawls : 1;    // crawls at half speed though it panics
    uint32_t Infiltrate : 1;      // "Infiltrate": enters enemy buildings
    uint32_t Fraidycat : 1;       // "Fraidycat": panics under fire
    uint32_t IsCivilian : 1;      // a civilian: civilian voices
    uint32_t C4 : 1;              // "C4": plants explosives in the buildings it enters
    uint32_t IsCanine : 1;        // "IsCanine": a dog, whose bite kills what it attacks
    uint32_t UsesOwnRemap : 1;    // drawn with RemapTable, not its house's colours
    int8_t Type;
    uint8_t PassengerPip;         // its pip frame among a transport's passengers
    const DoInfoStruct* DoTable;  // DO_COUNT entries
    uint8_t FireFrame;            // the stage of the standing fire at which it shoots
    uint8_t ProneFireFrame;       // the same lying down
    const uint8_t* RemapTable;    // its own colours, or null
};
QVPTR_HEAP(InfantryTypeClass);

// A foot soldier.
class InfantryClass;
extern TypedHeapClass<InfantryClass> Infantry;

class InfantryClass : public FootClass {
public:
    // A soldier of a type for the house of a house type number, in limbo
    // with the type's full strength and ammunition.
    InfantryClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit InfantryClass(NoInitClass x) : FootClass(RTTI_INFANTRY, x) {}
    // In a game: leaves its team, its house counts it out, and it leaves
    // the map.
    ~InfantryClass() override;

    // --- the object chain's operations as a soldier has them ---
    void Debug_Dump(DebugScreenClass* mono) const override;
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    void Per_Tick_Logic() override;
    // An enemy's spy looks like a rifle soldier.
    const void* Image_Data() const override;
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    const ObjectTypeClass& Type_Class() const override;
    int Full_Name() const override;
    bool Limbo() override;
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    void Detach(TARGET target, bool everything = true) override;
    const int16_t* Overlap_List(bool redraw = false) const override;
    void Draw_At(int x, int y, int window) const override;
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    void Scatter(COORDINATE threat, bool forced = false, bool nokidding = false) override;
    void Cell_Entry_Process(int stage) override;
    int Mission_Attack() override;
    void Response_Select() override;
    void Response_Move() override;
    void Response_Attack() override;
    FireErrorType Can_Fire(TARGET target, int which) const override;
    TARGET Find_Best_Target(ThreatType threat) const override;
    void Assign_Target(TARGET target) override;
    BulletClass* Fire_At(TARGET target, int which) override;
    bool Idle_Action() override;
    void Assign_Destination(TARGET target) override;
    void Enter_Idle_Mode(bool initial = false) override;
    bool Start_Driver(COORDINATE& coord) override;
    bool Stop_Driver() override;

    // Starts an animation of the do table (forced: even over one that may
    // not be cut short); false when it did not start.
    bool Start_Do_Animation(DoType kind, bool forced = false);
    // The shape frame for the present animation, stage and facing.
    int Shape_Number() const;
    // Fear falls by one a frame; a frightened soldier lies down, a calm one
    // gets up, a panicking one runs.
    void Update_Fear();
    // Starts and ends the fire animation and shoots at its fire stage.
    void Update_Firing();
    // Ends played-out animations: death removes the soldier, a walk or a
    // stand follows the driving state.
    void Update_Animation();
    // Walks or crawls toward the step, or starts the next step of the path.
    void Update_Movement();
    // A team member on the map is noted; a guard off the playfield without
    // a team has left the map (and is deleted: true).
    bool Check_Map_Edge();

    // The spot bits and infantry owner of the cells.
    void Claim_Spot(CELL cell, int spot);
    void Release_Spot(CELL cell, int spot);
    // The same for the spot of a coordinate.
    void Claim_Spot_Of(COORDINATE coord);
    void Release_Spot_Of(COORDINATE coord);

    const InfantryTypeClass& Infantry_Type() const { return *Class; }

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 16;
    void Decode_Pointers() override;

    // Marks the soldier as the crew that left a destroyed or sold building
    // or vehicle, or takes the mark away; its house counts it again as
    // what it now is (a crew member is only a soldier alive, of no type).
    void Set_Crew_Survivor(bool on);

    QVPtr<InfantryTypeClass> Class;
    int8_t CurrentDo = DO_NONE;
    CountdownClass<FrameTickSource> GestureTimer;
    uint32_t IsCrewSurvivor : 1 = 0;  // set only through Set_Crew_Survivor
    uint32_t IsGesturePending : 1 = 0;
    uint32_t IsProne : 1 = 0;
    uint32_t IsStandingBlocked : 1 = 0;  // its last step ended in a cell it may not enter
    uint32_t WasSelected : 1 = 0;        // a leaping dog was selected
    uint8_t Fear = 0;

    // A scenario is cleared: every soldier goes from its heap.
    static void Clear_All() { Infantry.Release_All(); }
    // The scenario's "INFANTRY" section: one soldier an entry.
    static void Read_Scenario_Section(const INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);

    HEAP_ALLOCATION(Infantry)

private:
    // Whether the soldier heals rather than harms (its primary weapon does
    // negative damage).
    bool Is_Healer() const;
    bool Is_Canine() const { return Class.Is_Valid() && Class->IsCanine; }
    // Whether an animation runs that may not be cut short.
    bool Is_Uninterruptible() const;
    // Ends a firing state with the redraw around it.
    void End_Firing();
    // Sets both body facings.
    void Face(int facing);
};
QVPTR_HEAP(InfantryClass);
