// The combat objects: everything that belongs to a house, may be seen or
// unseen by each side, fires weapons, can cloak, carries passengers, has a
// door, flashes when picked, and heals, repairs and reloads through radio
// messages. Aircraft, buildings, infantry, vehicles and ships all derive
// from it, the mobile ones through the foot layer.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "library/timer.h"
#include "model/cargo.h"
#include "model/door.h"
#include "model/facing.h"
#include "model/flasher.h"
#include "model/qvptr.h"
#include "model/radio.h"
#include "model/technotype.h"

class BulletClass;
class HouseClass;

// A staged animation of an object (its firing, its cloaking): the step,
// the countdown to the next step and the frames per step (0: stopped).
class StageCounter {
public:
    StageCounter() : Step(0), Timer(0), Rate(0) {}

    // One step when the countdown has run out and the rate is not 0; the
    // countdown then starts again with the rate. True when it stepped.
    bool Process()
    {
        if (Timer.Value() != 0 || Rate == 0) return false;
        ++Step;
        Timer = uint32_t(Rate < 0 ? 0 : Rate);
        return true;
    }

    void Walk(RecordWalker& w, const char* step, const char* timer, const char* rate);

    int32_t Step;
    CountdownClass<FrameTickSource> Timer;
    int32_t Rate;
};

// What Can_Fire answers. The leaf classes add 2, 4, 7 and 10 for their own
// conditions.
enum FireErrorType : uint8_t {
    FIRE_OK = 0,
    FIRE_NO_AMMO = 1,
    FIRE_FACING = 2,
    FIRE_REARMING = 3,
    FIRE_ROTATING = 4,
    FIRE_NO_TARGET = 5,
    FIRE_ILLEGAL = 6,
    FIRE_CANT = 7,
    FIRE_OUT_OF_RANGE = 8,
    FIRE_CLOAKED = 9,
    FIRE_BUSY = 10,
};

// The request bits of a target search.
using ThreatType = uint16_t;
constexpr ThreatType THREAT_NORMAL = 0x0000;
constexpr ThreatType THREAT_IN_RANGE = 0x0001;     // rings up to the in-range reach
constexpr ThreatType THREAT_AREA = 0x0002;         // rings up to the area reach
constexpr ThreatType THREAT_AIRCRAFT = 0x0004;
constexpr ThreatType THREAT_INFANTRY = 0x0008;
constexpr ThreatType THREAT_VEHICLES = 0x0010;     // ground vehicles (and aircraft)
constexpr ThreatType THREAT_BUILDINGS = 0x0020;
constexpr ThreatType THREAT_ORE_TARGETS = 0x0040;  // ore stores and harvesters only
constexpr ThreatType THREAT_SHIPS = 0x0080;
constexpr ThreatType THREAT_NEUTRAL = 0x0100;      // the neutral house's objects only
constexpr ThreatType THREAT_CAPTURABLE = 0x0200;   // capturable buildings only
constexpr ThreatType THREAT_FAKES = 0x0400;        // buildings only when decoys
constexpr ThreatType THREAT_POWER = 0x0800;        // buildings by their power output
constexpr ThreatType THREAT_FACTORIES = 0x1000;    // buildings only when they produce
constexpr ThreatType THREAT_DEFENSES = 0x2000;     // armed objects only
constexpr ThreatType THREAT_RANGE_BITS = THREAT_IN_RANGE | THREAT_AREA;

// The object kinds a search takes, as bits 1 << RTTI, from the request.
uint32_t Threat_Kind_Set(ThreatType threat);

class TechnoClass : public RadioClass {
public:
    ~TechnoClass() override
    {
        House.ID = -1;
        Cargo.CargoHold = nullptr;
    }

    // The combat type of the object.
    const TechnoTypeClass& Techno_Type_Class() const
    {
        return static_cast<const TechnoTypeClass&>(Type_Class());
    }

    // --- the object layer's operations as a combat object has them ---
    HousesType Owner() const override;
    void Debug_Dump(DebugScreenClass* mono) const override;
    void Per_Tick_Logic() override;
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    uint32_t Owner_Mask() const override;
    bool Can_Repair() const override;
    bool Can_Player_Fire() const override;
    bool Can_Player_Move() const override;
    COORDINATE Fire_Coord(int which) const override;
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    void Detach(TARGET target, bool everything = true) override;
    bool May_Hold(TARGET target) const
    {
        // A radio contact is only broken for the object in contact itself.
        return ObjectClass::May_Hold(target) || target == Target || target == SuspendedTarget ||
               (Radio != nullptr && As_Target(Radio) == target);
    }
    void Record_Kill(TechnoClass* source) override;
    void Force_Uncloak() override;
    ExitResult Exit_Object(TechnoClass* object) override;
    void Draw_At(int x, int y, int window) const override;
    void Hidden_From_View() override;
    void Look_Around(bool incremental = false) override;
    bool Mark_On_Map(MarkType mark) override;
    void Set_Flash(int count = 7) override;
    bool Select() override;
    bool In_Range_Of_Coord(COORDINATE coord, int which) const override;
    int Weapon_Range(int which) const override;
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    int Target_Value() const override;
    void Cell_Entry_Process(int stage) override;
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    bool Revealed_To(HouseClass* house) override;
    bool Shown_To_View(HouseClass* house) override;
    // Whether the logic revealed it to the house.
    bool Is_Discovered_By(const HouseClass* house) const;
    void Code_Pointers() override;
    void Decode_Pointers() override;
    void Override_Mission(MissionType mission, TARGET target, TARGET destination) override;
    bool Restore_Mission() override;

    // --- the operations of the combat layer, in slot order ---
    // The crew a destroyed object leaves: 1 for a crewed type.
    virtual int Crew_Count() const;
    // The facing the weapons point along: the body's.
    virtual int Turret_Facing() const;
    // A building of the type to dock with (also of allied houses when
    // asked); the docking search comes with the combat logic.
    virtual BuildingClass* Find_Docking_Building(int type, bool allies = false) const;
    // The cell a passenger leaves into: that of the docking point.
    virtual CELL Find_Exit_Cell(TechnoClass* object) const;
    // The direction a passenger loads from, and its cell: 0 and 0 here.
    virtual int Best_Load_Direction(TechnoClass* passenger, CELL& cell) const;
    virtual int Fire_Direction() const;
    // The infantry type of the crew, -1 for none.
    virtual int Crew_Type() const;
    virtual bool Is_Ready_To_Cloak() const;
    // The type has a primary weapon.
    virtual bool Is_Weapon_Equipped() const;
    virtual FixedClass Load_Ratio() const;
    virtual int Pip_Fill_Count() const;
    // Frames to the next shot.
    virtual int Rearm_Delay(bool long_delay) const;
    // Money paid back for the object: its cost with the owner's cost bias,
    // and for a person's house the rules' refund share of that.
    virtual int Refund_Amount() const;
    virtual int Threat_Value() const;
    virtual int Threat_Range(int control) const;
    virtual void Response_Select();
    virtual void Response_Move();
    virtual void Response_Attack();
    // Turns the player's order into a command event; false when it was not
    // queued.
    virtual bool Player_Assign_Mission(MissionType mission, TARGET target = TARGET_NONE,
                                       TARGET destination = TARGET_NONE);
    virtual int Increment_Target_Bonus();
    virtual bool Acquire_Nearby_Target(ThreatType threat);
    // Drops target and destination, ends the radio contact, makes everyone
    // forget the object and leaves the selection.
    virtual void Halt_All_Activity();
    virtual bool In_Range_Of_Target(TARGET target, int which) const;
    virtual bool In_Range_Of_Object(const ObjectClass* object, int which) const;
    // The announcement of the object's death (speech, the leaf classes').
    virtual void Death_Announcement(const TechnoClass* source = nullptr) const = 0;
    virtual FireErrorType Can_Fire(TARGET target, int which) const;
    virtual TARGET Find_Best_Target(ThreatType threat) const;
    // Takes a target: the object itself stands for its own cell; an object
    // that is gone or dead is no target.
    virtual void Assign_Target(TARGET target);
    virtual BulletClass* Fire_At(TARGET target, int which);
    virtual bool Captured(HouseClass* house);
    virtual bool Electric_Zap(TARGET target, int which, ObjectClass** hit, COORDINATE source,
                              const uint8_t* remap = nullptr);
    // Back to the type's full strength; a building stops repairing.
    virtual void Restore_Full_Strength();
    virtual const uint8_t* Remap_Table() const;
    virtual void Draw_Pips(int x, int y, int window) const;
    virtual void Start_Uncloak();
    virtual void Start_Cloak();
    // True when the idle countdown has run out.
    virtual bool Idle_Action();
    virtual void Assign_Destination(TARGET target);
    virtual void Enter_Idle_Mode(bool initial = false);

    // --- target selection, firing, damage and capture (not slots) ---
    // Rates a candidate for the request, kinds (bits 1 << RTTI) and range
    // (leptons; 0 within either weapon's reach, -1 no limit); a zone above 0
    // must be the candidate's cell's. False when it is no candidate.
    bool Evaluate_Object(ThreatType threat, uint32_t kinds, int range, const TechnoClass* object, int& value,
                         int zone) const;
    // The candidate of a cell (the first enemy for a damaging weapon, the
    // first damaged friend for a healer) and its rating.
    bool Evaluate_Cell(ThreatType threat, uint32_t kinds, CELL cell, int range, TechnoClass*& object, int& value,
                       int zone) const;
    // What the ratings of one search ask of the searcher, found once for
    // all its candidates; the two above with them.
    struct SearchFacts {
        COORDINATE Centre;
        HouseClass* Owner;     // null for none
        int Damage;            // the average damage: below 0 for a healer
        RTTIType Kind;
        const TechnoTypeClass* Type;
        bool Dog;              // a dog: the only one that goes for spies
        bool Sam;              // a SAM site: ignores aircraft on the ground
        bool ShipyardsOnly;    // a ship of type 0: shipyards and sub pens only
        bool PersonsBase;      // serves a person's base: ignores unarmed buildings
        bool Suppressing;      // its weapon holds its fire near friends' buildings
    };
    SearchFacts Search_Facts() const;
    // The best of the ground layer's candidates for a whole-map search, or
    // the best already found (best_value its rating) when none beats it.
    TARGET Best_On_Ground(const SearchFacts& facts, ThreatType threat, uint32_t kinds, int zone, TechnoClass* best,
                          int best_value) const;
    bool Evaluate_Object(const SearchFacts& facts, ThreatType threat, uint32_t kinds, int range,
                         const TechnoClass* object, int& value, int zone) const;
    bool Evaluate_Cell(const SearchFacts& facts, ThreatType threat, uint32_t kinds, CELL cell, int range,
                       TechnoClass*& object, int& value, int zone) const;
    // A computer house's worth of shooting the wall in the cell; 0 none.
    int Evaluate_Wall_Cell(CELL cell) const;
    // Whether any wall can be worth a shot to it (Evaluate_Wall_Cell's
    // tests of the object alone).
    bool Breaks_Walls() const;
    // How much a target in the cell is worth with allied buildings near:
    // halved for each, for weapons that suppress fire near friends.
    FixedClass Friendly_Fire_Factor(CELL cell) const;
    // The damage of a weapon (0 primary, 1 secondary) or (-1) the mean of
    // both; negative for a healer.
    int Average_Damage(int which) const;
    // A computer house's object under attack calls its house's armed foot
    // soldiers and vehicles to its defence.
    void Rally_Defenders(TechnoClass* attacker);
    // The primary weapon's worth against aircraft, armour and infantry, for
    // the computer player's base planning.
    int Anti_Air_Value() const;
    int Anti_Armor_Value() const;
    int Anti_Infantry_Value() const;
    // The weapon better against the target: 1 only when the secondary rates
    // strictly higher.
    int Choose_Weapon(TARGET target) const;
    // Every passenger dies with the object: counted as killed by the
    // source, and deleted.
    void Destroy_Passengers(TechnoClass* source);

    // --- cloaking, orders, drawing and the per-frame logic ---
    // Whether the object may start cloaking now: it can cloak, is visible
    // or uncloaking at the first stage, has not fired lately, has no target
    // in range and its delay after the last uncloak has run out.
    bool Can_Cloak_Now() const;
    // The cloak's step of the logic pass.
    void Cloak_Logic();
    // How the cloak draws the object: 0 normal, 1 to 4 a growing shimmer,
    // 5 not at all. Raw gives the state of the effect itself, the same on
    // every machine; otherwise the local player always sees his own
    // objects, and never sees others' invisible ones.
    int Cloak_Draw_Mode(bool raw) const;
    // Draws a frame of the object's image with its cloak look, remap and
    // shadow (rotation 0..255, scale 256 = natural size).
    void Draw_Techno_Shape(const void* shape, int frame, int x, int y, int window, int rotation = 0,
                           int scale = 256) const;

    // --- not virtual ---
    // Production frames with the owner's build-time bias, shared among its
    // factories of the object's kind.
    int Build_Time() const;
    // Whether the radar shows the object to the player.
    bool Shows_On_Radar() const;
    // The clear cell nearest to the object's own.
    CELL Nearest_Clear_Cell() const;

    // The record behind the radio part, in saved order.
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = RadioClass::RecordSize + 144;

    FlasherClass Flasher;
    StageCounter FiringStage;
    CargoClass Cargo;
    DoorClass Door;
    uint16_t TargetBonus;

    uint32_t IsSurplus : 1;
    uint32_t IsProvoked : 1;
    uint32_t CanCloak : 1;
    uint32_t IsPrimary : 1;
    uint32_t IsOnLoan : 1;
    uint32_t HasEnteredMap : 1;
    uint32_t IsRecoiling : 1;
    uint32_t IsTethered : 1;
    uint32_t IsOwnedByPlayer : 1;
    // Shown to this machine's player: what its map draws and lets select.
    // In a network game each machine's player is another, so the logic
    // never reads it there; DiscoveredBy is the logic's record.
    uint32_t IsDiscoveredByPlayer : 1;
    // A harvester found no ore within its search; a building read from a
    // scenario starts with it clear.
    uint32_t IsOutOfOre : 1;
    uint32_t IsRightBarrel : 1;

    // The houses it was revealed to, a bit for each house type. Saved
    // after the flags.
    uint32_t DiscoveredBy = 0;
    FixedClass ArmorBias;
    FixedClass FirepowerBias;
    CountdownClass<FrameTickSource> IdleTimer;
    CountdownClass<FrameTickSource> InvulnerabilityTimer;
    uint32_t SpiedByMask;  // bit n: house n's spy has been inside
    TargetField ArchiveTarget;
    QVPtr<HouseClass> House;
    uint8_t CloakState;  // 0 visible, 1 cloaking, 2 cloaked, 3 uncloaking
    StageCounter CloakStage;
    CountdownClass<FrameTickSource> CloakDelayTimer;
    TargetField Target;
    TargetField SuspendedTarget;
    FacingClass PrimaryFacing;
    CountdownClass<FrameTickSource> ArmTimer;
    int32_t Ammo;           // -1 unlimited
    int32_t PurchasePrice;  // 0 when not bought

protected:
    TechnoClass(RTTIType rtti, int32_t id, int house);
    TechnoClass(RTTIType rtti, NoInitClass x) : RadioClass(rtti, x) {}

private:
    // The worth of the primary weapon against ground targets of an armour.
    int Ground_Weapon_Value(int armor) const;
    // The flag word as saved, bit n = the flag of bit n.
    uint32_t Flag_Word() const;
    void Set_Flag_Word(uint32_t flags);
};

// Cloaking states.
constexpr uint8_t UNCLOAKED = 0;
constexpr uint8_t CLOAKING = 1;
constexpr uint8_t CLOAKED = 2;
constexpr uint8_t UNCLOAKING = 3;
