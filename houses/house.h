// A house: one side of the game, the player, a computer opponent, the
// civilians or a multiplayer participant. The house record holds the side's
// money and ore storage, its handicap, the scenario's settings for it, its
// alliances, its special weapons, its factories, the tallies of what it owns,
// the state of its computer player and of its win, loss and defeat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "houses/counter.h"
#include "houses/housetype.h"
#include "houses/special.h"
#include "library/fixed.h"
#include "library/timer.h"
#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/target.h"

class BuildingClass;
class BuildingTypeClass;
class DebugScreenClass;
class UnitClass;
class FactoryClass;
class ObjectClass;
class QVINIClass;
class TechnoClass;
class TeamTypeClass;
class TechnoTypeClass;

// The houses heap has one slot more than there are house types.
constexpr int HOUSE_HEAP_SIZE = 21;

// The difficulty rows of the rules: 0 easy, 1 normal, 2 difficult.
constexpr int HOUSE_DIFFICULTY_COUNT = 3;

// The threat map of a house: the map's 128 x 128 cells in regions of 4 x 4,
// in a grid 34 regions wide with a border ring of regions no cell falls in,
// so that every region of a cell has all eight neighbours.
constexpr int REGION_WIDTH = 34;
constexpr int REGION_COUNT = REGION_WIDTH * REGION_WIDTH;

// The per-type tallies by kind.
constexpr int HOUSE_BUILDING_TYPES = 84;
constexpr int HOUSE_UNIT_TYPES = 14;
constexpr int HOUSE_INFANTRY_TYPES = 24;
constexpr int HOUSE_AIRCRAFT_TYPES = 7;
constexpr int HOUSE_VESSEL_TYPES = 5;

// The results statistics an internet game keeps per house, in order.
enum HouseStatisticType : int {
    STAT_AIRCRAFT_BUILT = 0,
    STAT_INFANTRY_BUILT = 1,
    STAT_UNITS_BUILT = 2,
    STAT_BUILDINGS_BUILT = 3,
    STAT_VESSELS_BUILT = 4,
    STAT_AIRCRAFT_KILLED = 5,
    STAT_INFANTRY_KILLED = 6,
    STAT_UNITS_KILLED = 7,
    STAT_BUILDINGS_KILLED = 8,
    STAT_VESSELS_KILLED = 9,
    STAT_BUILDINGS_CAPTURED = 10,
    STAT_CRATES_FOUND = 11,
    STAT_COUNT = 12,
};
// The number of counters of each statistic (a type or kind number each).
extern const int HouseStatisticSizes[STAT_COUNT];

// The statistic array of a kind for the house in a heap slot, made afresh
// (the house keeps a plain pointer to it); null when it cannot be made.
CounterArrayClass* Make_House_Statistic(int slot, int which);

// What the scenario's house section set for the house.
struct HouseSettings {
    // The defaults: tech level 1, the vehicle, building, infantry and vessel
    // maxima a sixth of the rules' heap maxima (the aircraft maximum takes
    // the vehicle one).
    HouseSettings();
    void Walk(RecordWalker& w);

    int32_t IQ;
    int32_t TechLevel;
    uint32_t Allies;  // alliances made while the scenario is being set up
    int32_t MaxUnit;
    int32_t MaxBuilding;
    int32_t MaxInfantry;
    int32_t MaxVessel;
    int32_t MaxAircraft;
    int32_t InitialCredits;
    uint8_t Edge;  // the map edge reinforcements come from
};

// The defence sums of one base zone.
struct ZoneDefenseRecord {
    int32_t AirDefense = 0;
    int32_t ArmorDefense = 0;
    int32_t InfantryDefense = 0;
};
constexpr int HOUSE_ZONE_COUNT = 5;

class HouseClass;
extern TypedHeapClass<HouseClass> Houses;

// A plain record (no virtual operations): kind and ID first, like every
// heap element.
class HouseClass {
public:
    // The house of a house type number 0..19.
    explicit HouseClass(int house);
    // The load-time construction: the record is read over it.
    explicit HouseClass(NoInitClass);
    // Clears the type and gives back the statistic arrays.
    ~HouseClass();
    HouseClass(const HouseClass&) = delete;
    HouseClass& operator=(const HouseClass&) = delete;

    HEAP_ALLOCATION(Houses)

    // The checked way to make a house: null, with a message, for a number
    // outside 0..19, for a type that has a house already, or when the heap
    // is full. (The constructor itself takes only a house type number.)
    static HouseClass* Create(int house);

    // Sizes the computer player's building-choice heap: one slot a building
    // type. Once at program start.
    static void Init_Once();
    // The live house made from a house type number; null for none and for a
    // number outside 0..19.
    static HouseClass* Find_By_Type(int house);
    // Frees every house and empties the houses' trigger lists (the scenario
    // is cleared).
    static void Clear_All();
    // The scenario's house sections: reading makes the twenty houses, one
    // a house type, each with its section's settings (absent keys keep
    // their defaults) and its allies; writing puts back the sections of the
    // houses that exist, only the keys that differ from the defaults (the
    // multiplayer houses' sections are removed and stay empty).
    static void Read_Scenario_Section(const QVINIClass& ini);
    static void Write_Scenario_Section(QVINIClass& ini);

    // The colour scheme, the side it acts like and its money (multiplayer
    // set-up, and after a load). A scheme that does not exist or a side
    // outside 0..19 is not taken (a message says so); the money is.
    void Init_Data(int color_scheme, int act_like, int credits);
    // The name shown in messages and scores: at most 11 characters of the
    // player's name are kept, always terminated; none leaves it empty.
    void Set_Player_Name(const char* name);
    // The handicap of a difficulty row 0..2 (easy, normal, difficult) with
    // the type's biases; the previous difficulty. Another row changes
    // nothing.
    int Assign_Handicap(int difficulty);

    // Whether the house may build the type as the house of an owner number:
    // the type is buildable at all and the owner is among its owners, and
    // (for a human house, or in a multiplayer game) its prerequisites stand
    // and its tech level is within the house's.
    bool Can_Build(const TechnoTypeClass* type, int owner) const;

    // --- money ---
    // Ore money plus credits.
    int Available_Money() const { return StoredOre + Credits; }
    // Takes from the ore money first, then from the credits (which may go
    // below nothing: callers ask Available_Money first).
    void Spend_Money(int amount);
    // Gives money back into the credits, never into the ore storage.
    void Refund_Money(int amount);
    // Harvested ore goes into storage up to its capacity; the rest is lost
    // and the house is told its storage is full.
    void Harvested(int amount);
    // The storage capacity changes by the amount (never below none); ore
    // above the new capacity goes to the credits, or in anger (the storing
    // building was destroyed) is lost and returned.
    int Adjust_Capacity(int amount, bool in_anger = false);
    void Add_Harvest_Statistic(int amount) { HarvestAdjustment += amount; }
    // How full the storage is: 0 .. 1.
    FixedClass Ore_Fraction() const;
    // The ore silos are drawn again when the storage's fill level in fifths
    // changed from what it was.
    void Silo_Redraw_Check(int old_ore, int old_capacity);

    // 1 with enough power or no drain, 0 without output, else output over
    // drain.
    FixedClass Power_Fraction() const;

    // The colour remap table the house's objects are drawn with: the shared
    // flashing table when flashing, none for a remap kind of 0 (not a unit),
    // else its colour scheme's.
    const uint8_t* Remap_Table(bool flashing, int remap_kind) const;

    // Raises (or with a negative amount lowers) the house's threat in a
    // region and its eight neighbours; a region outside the border ring
    // does nothing.
    void Add_Region_Threat(int region, int amount);
    // The house's threat in a region; 0 outside the grid.
    int Region_Threat(int region) const;

    // The team type the house should make a team of next, chosen by what
    // it owns; alerted asks for the autocreated kind. Null for none.
    TeamTypeClass* Suggest_New_Team(bool alerted) const;

    // The first of its buildings of the type that is on the map, in the base
    // zone unless the zone is -1; a type with a bit of its own must be
    // active. Null for none.
    BuildingClass* Find_Building(int type, int zone = -1) const;
    // Whether a house that is not its ally has an active building of a type
    // in the mask.
    bool Enemy_Has_Building(uint32_t mask) const;

    // Every vehicle, soldier and ship of the house on the map leaves its
    // team and hunts.
    void All_To_Hunt();
    // Deletes everything the house has (aircraft, vehicles, ships, infantry,
    // buildings, its team types, triggers and trigger types) and then the
    // house itself.
    void Delete_Everything();
    // A target leaves the game: the house forgets it.
    void Detach(TARGET target);
    // The house's fields on a debug screen.
    void Debug_Dump(DebugScreenClass* mono) const;

    // --- end states ---
    // A house defeated, winning or losing: the state is taken once (the
    // first of them stands, but losing overrides a win not yet savoured)
    // and the end timer runs the rules' savour delay before the scenario
    // ends. Each answers whether the house is now in that state.
    bool Set_Defeated();
    bool Set_Winner();
    bool Set_Loser();
    // Everything the house owns on the map is destroyed: the end of a house
    // that was marked dying.
    void Destroy_All();
    // A multiplayer house has nothing left: it is defeated, the others hear
    // of it, and when one side (a lone survivor or one alliance) or no
    // person is left the game ends and its score goes into the session.
    void Multiplayer_Defeat();
    // The finished multiplayer game goes into the session's score table:
    // each human house's record (found by its player's name, else a new or
    // the least used one) gets the game's kills and, for a survivor, a win.
    void Tally_Score();

    // --- capture the flag ---
    // Takes the house's flag from the vehicle or cell the target names
    // (false when neither had it); with set home the flag's home cell is
    // cleared too.
    bool Flag_Remove(TARGET target, bool set_home);
    // Plants the flag in a cell of the playfield, or in the nearest one out
    // to 31 cells that takes it; the first cell planted (or, with set home,
    // this one) becomes its home. False when no cell took it.
    bool Flag_Attach(CELL cell, bool set_home);
    // A vehicle takes the flag; false for none or one off the map.
    bool Flag_Attach(UnitClass* unit, bool set_home);

    // --- alliances ---
    // By house, by house type number, by an object's owner. A house is
    // allied with itself; 255 and every number outside 0..19 is no ally.
    bool Is_Ally(const HouseClass* house) const;
    bool Is_Ally(int house) const;
    bool Is_Ally(const ObjectClass* object) const;
    // One-sided: the house counts the type as its ally (see alliances).
    void Make_Ally(int house);
    // Ending an alliance ends it on both sides.
    void Make_Enemy(int house);

    // --- tracking ---
    // Counts an object of the house in (made, or taken over) and out
    // (deleted, or lost to another house) by kind and type.
    void Tracking_Add(const TechnoClass* object);
    void Tracking_Remove(const TechnoClass* object);
    // The count of factory buildings for a kind of object or type; null for
    // another kind.
    int32_t* Factory_Counter(RTTIType kind);
    // A building of the house that produces a kind counts as a factory of
    // it (placed, removed, captured); anything else is ignored.
    void Factory_Count_Add(const TechnoClass* building);
    void Factory_Count_Remove(const TechnoClass* building);
    // The number of its buildings able to produce objects of the kind (or of
    // its type kind); 0 for other kinds.
    int Factories_Of_Kind(RTTIType kind) const;
    // The factory producing the kind for the house, null for none.
    FactoryClass* Get_Factory(RTTIType kind) const;
    void Set_Factory(RTTIType kind, FactoryClass* factory);
    // --- production control (the player's orders, by command event) ---
    // Whether the house may produce the type now: a building of the house
    // on the map makes its kind and the house may build it as that
    // building's side (dogs at kennels only), and no aircraft limit stands
    // in the way.
    bool May_Produce(const TechnoTypeClass* type) const;
    // Starts producing a type of a kind (object or type kind): 0 when
    // started, 3 when production cannot start (no such type, one the house
    // may not produce, another production of the kind running, or a held
    // one of another type), and then nothing changes. A held production of
    // the type resumes.
    int Start_Production(RTTIType kind, int type);
    // Suspends the factory of the kind: 0, or 3 without one.
    int Hold_Production(RTTIType kind);
    // Gives up the factory of the kind with the refund of what was paid:
    // 0, or 3 without one.
    int Abandon_Production(RTTIType kind);
    // Puts the finished object of the kind's factory on the map: a building
    // at the cell (the top-left of its footprint), which must be near the
    // house's base; anything else out of its factory building (cell -1).
    // True when done or when nothing was waiting; false when the object was
    // not placed (it stays finished; the order may be given again).
    bool Place_Produced_Object(RTTIType kind, int cell);
    // The player's finished building waits for its cell: the placement
    // cursor takes its footprint beside the builder. False for another
    // house, while a placement is pending, or without either building.
    bool Start_Placement(BuildingClass* builder, BuildingClass* building);
    // Fires a ready special weapon at a cell (the sonar pulse needs none;
    // 9 sends what a ready Chronosphere picked there); always true. A weapon
    // not ready, or a destination without a pick, does nothing.
    bool Place_Special_Blast(int weapon, int cell);
    // Once a frame: the special weapons are granted and taken away by the
    // buildings the house has, charged, held while power is short, and a
    // computer house fires those that are ready.
    void Special_Weapons_AI();
    // A computer house fires a ready weapon at the most valuable building
    // of a house that is not its ally.
    void Special_Weapon_AI(SpecialWeaponType weapon);
    // The building type the computer player chose to build next; null when
    // it chose none.
    BuildingTypeClass* Suggested_Building() const;
    // Sells the house's wall at the cell.
    void Sell_Wall_Cell(int cell);

    // Its live buildings of a building type; 0 outside the table.
    int Building_Count(int type) const;
    // Whether the house may be offered another MIG or YAK: asked by the
    // sidebar for the aircraft type kind.
    bool Aircraft_Limit_Reached(RTTIType kind, int type) const;
    // Every airfield holds a MIG or YAK already.
    bool Airfields_Full() const;
    // Empties the ten type sets (the recount's first step).
    void Clear_Type_Sets();

    // One of the house's buildings was hit: the local player's house, once
    // its alert countdown has run out, hears the base alarm, restarts the
    // countdown and springs its "attacked by anybody" triggers.
    void Base_Attacked_Alert();

    // The base's cost-weighted centre, its radius and the defence of its
    // zones, from the house's standing buildings; placing, removing and
    // capturing a building asks for it.
    void Recalc_Base_Center();
    // The cell of the base a new combat object of the house is to guard:
    // the base centre's cell (the object's own when the house has no base)
    // until the computer player spreads its guards around the base.
    CELL Choose_Build_Cell(const TechnoClass* object) const;
    // The type a computer house has chosen to build next for a factory kind
    // (never an aircraft; for infantry a dog exactly at a kennel); -1 for
    // none. Clearing takes
    // back the choice the new object was made from.
    int Chosen_Build_Type(RTTIType kind, bool kennel) const;
    void Clear_Chosen_Build_Type(const TechnoClass* object);
    // The computer player's production choice, run each frame in this
    // order: each may set the type its kind of factory builds next, and none
    // replaces a choice still pending. A campaign house follows its base
    // plan and what its teams still need; a house that builds its own base
    // follows fixed rules (and builds no ships).
    void Choose_Building();
    void Choose_Unit();
    void Choose_Vessel();
    void Choose_Infantry();
    void Choose_Aircraft();
    // Where a computer house puts a new building its base plan does not
    // place: the centre of the corner cell, 0 for no place. Until the
    // computer player places buildings by zone it finds none.
    COORDINATE Choose_AI_Build_Coord(const BuildingClass* building) const;
    // The base zone of a coordinate, of an object's centre or of a cell's
    // centre: 0 the core (within the radius of the centre), 1 north, 2
    // east, 3 south, 4 west (out to four radii); -1 outside them all, for
    // coordinate 0 and for no object.
    int Which_Zone(COORDINATE coord) const;
    int Which_Zone(const ObjectClass* object) const;
    int Which_Zone(CELL cell) const;
    // The cell that stands for a zone: the centre's for the core, three
    // radii out for a side; cell 0 for another number.
    CELL Zone_Cell(int zone) const;
    // The nearest enemy vehicle outside its own house's base zones (an
    // anti-aircraft vehicle counts twice as far, a harvester half as far),
    // as a target; 0 for none. Asked by aircraft looking for prey.
    TARGET Find_Vehicle_Target(COORDINATE coord) const;

    // The computer player's strategy pass: keeps the preferred enemy, moves
    // between its states, rates its strategies and acts on them, most urgent
    // first. Answers the frames until the next pass (76 .. 82).
    int Strategy_Pass();
    // Sells every standing building of the house; false when it has none.
    bool Fire_Sale();
    // The strategies' actions, at the urgency (1 .. 4) they were rated:
    // each answers whether it did something.
    bool Act_Fire_Sale(int urgency);
    bool Act_Raise_Money(int urgency);
    bool Act_Lower_Power(int urgency);
    bool Act_Sell_Power(int urgency);
    bool Act_Attack(int urgency);

    // The house's per-frame logic, run by the logic pass for each active
    // house in house type order: a house that builds a base, or whose IQ
    // reaches the rules' production level, turns production, autocreated
    // teams and base building on; pending campaign ends and a dying house's
    // end come due; teams are made on their timers; low power wears
    // buildings down; the player hears that silos are needed or power is
    // low (each at most once a speech delay); the special weapons charge; a
    // multiplayer house with nothing left is defeated; the triggers test
    // themselves; the player's radar follows domes, power and the
    // satellite; the computer player plans and chooses what to build; the
    // player's sidebar follows what may be built.
    void Per_Tick_Logic();

    // The house type number this house was made from.
    int Type_Number() const { return Class.ID; }
    const HouseTypeClass* Type_Class() const { return Class; }

    // The saved record, field by field in record order: house numbers
    // checked as house numbers, indexes against their tables, the counter
    // arrays by value. The references are checked once every heap is
    // loaded. The region threat comes back as saved: it is a running sum
    // that the objects' moves add to and take from.
    static constexpr int RecordSize = 7510;
    void Walk(RecordWalker& w);
    void Decode_Pointers();

    RTTIType RTTI;
    int32_t ID;
    QVPtr<HouseTypeClass> Class;
    uint8_t Difficulty;
    FixedClass FirepowerBias;
    FixedClass GroundspeedBias;
    FixedClass AirspeedBias;
    FixedClass ArmorBias;
    FixedClass ROFBias;
    FixedClass CostBias;
    FixedClass BuildTimeBias;
    FixedClass RepairDelay;  // minutes
    FixedClass BuildDelay;   // minutes
    HouseSettings Settings;
    uint8_t ActLike;  // the side whose rules the house follows

    uint32_t IsActive : 1;
    uint32_t IsHuman : 1;          // a person plays the house
    uint32_t IsPlayerControl : 1;  // the local player commands its objects
    uint32_t IsProducing : 1;
    uint32_t IsAutocreating : 1;
    uint32_t IsBaseBuilding : 1;
    uint32_t IsDiscovered : 1;  // the player has discovered the house
    uint32_t IsStorageFull : 1;
    uint32_t IsDefeated : 1;
    uint32_t IsDying : 1;
    uint32_t IsWinning : 1;
    uint32_t IsLosing : 1;
    uint32_t HasDroppedCargo : 1;
    uint32_t IsSidebarDirty : 1;
    uint32_t IsMapRevealed : 1;
    uint32_t IsOreExhausted : 1;
    uint32_t WasSpiedOn : 1;
    uint32_t WasThieved : 1;
    uint32_t IsRepairing : 1;
    uint32_t IsGPSActive : 1;
    uint32_t HasBuiltSomething : 1;
    uint32_t HasPulsedSonar : 1;  // its sonar pulse went off (read by nothing but the debug dump)
    uint32_t ResultFlag : 1;
    uint32_t HasDeployed : 1;  // a construction vehicle of the house has set up a yard

    int32_t IQ;
    uint8_t State;  // the computer player's state
    SpecialWeaponClass SpecialWeapons[SPC_COUNT];
    int8_t LastBuiltBuilding;
    int8_t LastBuiltInfantry;
    int8_t LastBuiltUnit;
    int8_t LastBuiltAircraft;
    int8_t LastBuiltVessel;
    int32_t WinBlockers;
    CountdownClass<FrameTickSource> RepairTimer;
    CountdownClass<FrameTickSource> AutocreateTimer;
    CountdownClass<FrameTickSource> EndTimer;
    // Rebuilt every frame by the recount: bit n set when an object of type
    // n exists for the house (Owned), and when one is in play (Active).
    uint32_t BuildingTypesOwned;
    uint32_t BuildingTypesActive;
    uint32_t UnitTypesOwned;
    uint32_t UnitTypesActive;
    uint32_t InfantryTypesOwned;
    uint32_t InfantryTypesActive;
    uint32_t AircraftTypesOwned;
    uint32_t AircraftTypesActive;
    uint32_t VesselTypesOwned;
    uint32_t VesselTypesActive;
    int32_t TotalSpent;
    int32_t TotalHarvested;
    int32_t HarvestAdjustment;
    int32_t LiveUnits;
    int32_t LiveBuildings;
    int32_t LiveInfantry;
    int32_t LiveVessels;
    int32_t LiveAircraft;
    int32_t StoredOre;
    int32_t Credits;
    int32_t StorageCapacity;
    // Internet games only, else null (also when one could not be made).
    CounterArrayClass* Statistics[STAT_COUNT];
    int32_t AircraftFactories;
    int32_t InfantryFactories;
    int32_t UnitFactories;
    int32_t VesselFactories;
    int32_t BuildingFactories;
    int32_t PowerOutput;
    int32_t PowerDrain;
    // Slots in the factory heap of the house's productions, -1 none.
    int32_t AircraftFactory;
    int32_t InfantryFactory;
    int32_t UnitFactory;
    int32_t VesselFactory;
    int32_t BuildingFactory;
    TARGET FlagCarrier;  // the vehicle carrying its flag or the cell it lies on
    int16_t FlagCell;    // its flag's home, 0 none
    int32_t UnitsDestroyed[HOUSE_COUNT];
    int32_t UnitsDestroyedTotal;
    int32_t BuildingsDestroyed[HOUSE_COUNT];
    int32_t BuildingsDestroyedTotal;
    uint8_t LastDamagedBy;
    COORDINATE BaseCenter;
    int32_t BaseRadius;
    ZoneDefenseRecord ZoneDefense[HOUSE_ZONE_COUNT];
    int32_t LastAttackFrame;
    uint8_t LastAttackType;
    int8_t LastAttackZone;
    uint8_t LastAttacker;
    TARGET ToCapture;
    int32_t RatingA;
    int32_t RatingB;
    uint8_t PreferredTarget;
    int32_t BuildingCount[HOUSE_BUILDING_TYPES];
    int32_t UnitCount[HOUSE_UNIT_TYPES];
    int32_t InfantryCount[HOUSE_INFANTRY_TYPES];
    int32_t AircraftCount[HOUSE_AIRCRAFT_TYPES];
    int32_t VesselCount[HOUSE_VESSEL_TYPES];
    CountdownClass<FrameTickSource> AttackTimer;
    uint8_t Enemy;
    CountdownClass<FrameTickSource> AITimer;
    TARGET ChronoObject;  // the object picked for a teleport, none
    int8_t BuildBuilding;
    int8_t BuildUnit;
    int8_t BuildInfantry;
    int8_t BuildAircraft;
    int8_t BuildVessel;
    int32_t RegionThreat[REGION_COUNT];
    int16_t NukeTarget;
    uint32_t Allies;  // bit n: allied with house type n
    CountdownClass<FrameTickSource> PowerDamageTimer;
    CountdownClass<FrameTickSource> TeamTimer;
    CountdownClass<FrameTickSource> BuildTimer;
    CountdownClass<FrameTickSource> BaseAlertTimer;
    CountdownClass<FrameTickSource> LowPowerTimer;
    CountdownClass<FrameTickSource> MoneyTimer;
    CountdownClass<FrameTickSource> SiloTimer;
    uint8_t ColorScheme;
    char PlayerName[12];
    // The score counters: combat objects and buildings of the house lost,
    // and its points balance (the worth of what it destroyed less the worth
    // of what it lost).
    int32_t UnitsLost;
    int32_t BuildingsLost;
    int32_t PointTotal;
    // Bit n set: house n sees this house's radar picture, its spies having
    // entered one of this house's radar domes.
    uint32_t RadarSpiedByMask;
    // The last building this house lost to a capture (a target number).
    TARGET LostByCapture;

private:
    const HouseTypeClass& Type_Record() const;
    void Speak_Warnings();
    // The per-frame steps of the teams, of the wear of unpowered buildings,
    // and of the flag: its picture redrawn, its home kept clear.
    void Team_Logic();
    void Power_Damage_Logic();
    void Flag_Redraw();
    void Clear_Flag_Home();
    uint32_t Flag_Word() const;
    void Set_Flag_Word(uint32_t word);
    int32_t* Factory_Slot(RTTIType kind);
    const int32_t* Factory_Slot(RTTIType kind) const;
};
QVPTR_HEAP(HouseClass);

// A combat object made for a house (in its leaf class's constructor, once
// its type is known) is counted in by that house, and counted out when it is
// deleted; an object of no house, or of a house that has left the game,
// counts nowhere.
void Track_New_Object(const TechnoClass* object);
void Track_Gone_Object(const TechnoClass* object);

// The local player's house; null until a scenario makes it.
extern HouseClass* PlayerPtr;

// The per-frame tally of the type sets of every house: each set is cleared
// and rebuilt from the live vehicles, infantry, aircraft, buildings (types
// 0..31) and ships. An object counts as in play once it has entered the
// map, while it is out of limbo, and, in a campaign, for a human house only
// once the player has discovered it.
void Recount_House_Objects();

// One candidate of the computer player's building choice: how urgently it
// wants a building type.
struct BuildOptionClass {
    uint8_t Urgency;
    uint8_t Type;  // building type number
};
static_assert(sizeof(BuildOptionClass) == 2);

// The candidates of one building choice; sized once at start-up, one slot
// per building type.
extern TypedHeapClass<BuildOptionClass> BuildOptions;
