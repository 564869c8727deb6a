// ObjectClass: everything that can stand on the map (presence in limbo or on
// the map, the cell lists, the display layers, the logic list, redraw,
// falling, strength and an attached trigger); ObjectTypeClass: the type
// records of such things.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "model/abstract.h"
#include "model/missiontype.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/target.h"

class BuildingClass;
class HouseClass;
class ObjectTypeClass;
class RadioClass;
class TechnoClass;
class TriggerClass;

// The kinds of Mark_On_Map.
enum MarkType : uint8_t {
    MARK_LIFT = 0,
    MARK_PLACE = 1,
    MARK_REDRAW = 2,
    MARK_FORCE_REDRAW = 3,
    MARK_OVERLAP_DOWN = 4,
    MARK_OVERLAP_UP = 5,
};

// The display layers an object is drawn in.
enum LayerType : int8_t {
    LAYER_NONE = -1,
    LAYER_GROUND = 0,
    LAYER_AIR = 1,
    LAYER_TOP = 2,
    LAYER_COUNT = 3,
};

// What Take_Damage did.
enum ResultType : uint8_t {
    DAMAGE_NONE = 0,       // nothing happened
    DAMAGE_LIGHT = 1,      // damaged
    DAMAGE_HALF = 2,       // fell from at least half strength to below it
    DAMAGE_ONE_LEFT = 3,   // one hit point left
    DAMAGE_DESTROYED = 4,
};

// The player's orders on an object or a cell: what the mouse would do
// there with the selection (the cursor), and on a click the order given.
enum ActionType : int8_t {
    ACTION_NONE = 0,
    ACTION_MOVE = 1,
    ACTION_NOMOVE = 2,  // a cell it cannot enter now
    ACTION_ENTER = 3,
    ACTION_SELF = 4,  // its own act: deploy, unload
    ACTION_ATTACK = 5,
    ACTION_HARVEST = 6,
    ACTION_SELECT = 7,
    ACTION_TOGGLE_SELECT = 8,
    ACTION_CAPTURE = 9,
    ACTION_SABOTAGE = 15,
    ACTION_GUARD_AREA = 26,  // force-move and force-attack together
    ACTION_NO_DEPLOY = 30,   // its own act is not possible now
    ACTION_NO_ENTER = 31,    // it cannot go in there
};


// The window the tactical view draws objects into.
constexpr int WINDOW_TACTICAL = 2;

// What Exit_Object answers: the object was not placed and the caller keeps
// it; the site is being cleared, offer it again later; it left and stands
// on the map with its first orders.
enum ExitResult : int {
    EXIT_REFUSED = 0,
    EXIT_RETRY = 1,
    EXIT_DONE = 2,
};

// The size of ObjectClass's saved record (AbstractClass's included).
constexpr int OBJECT_RECORD_SIZE = ABSTRACT_RECORD_SIZE + 18;

// The fall of a parachute: its speed drops by this much a pass, down to the
// limit; a free fall drops by the rules' gravity down to its own limit.
constexpr int PARACHUTE_FALL_STEP = 1;
constexpr int PARACHUTE_FALL_LIMIT = -3;
constexpr int FREE_FALL_LIMIT = -100;
// Above this height an object is drawn in the top layer.
constexpr int FLIGHT_LEVEL_TOP = 170;
// The animation type of the parachute.
constexpr int ANIM_PARACHUTE = 54;

// A game of machines in lockstep: every machine's state the same, only what
// each local player sees differs.
bool Is_Network_Game();

class ObjectClass : public AbstractClass {
public:
    ~ObjectClass() override { Next = nullptr; }

    // Slots of AbstractClass the map layer gives its own meaning.
    const char* Name() const override;
    void Debug_Dump(DebugScreenClass* mono) const override;
    COORDINATE Center_Coord() const override { return Coord; }
    // The point that weapons aim at: the centre raised by the height (the x
    // half stays).
    COORDINATE Target_Coord() const override
    {
        COORDINATE centre = Center_Coord();
        return XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) - Height));
    }
    // Falling: see Fall.
    void Per_Tick_Logic() override;

    // The type's shape.
    virtual const void* Image_Data() const;
    virtual ActionType Action_On_Object(ObjectClass* /*object*/) const { return ACTION_NONE; }
    virtual ActionType Action_On_Cell(CELL /*cell*/) const { return ACTION_NONE; }
    // Top above FLIGHT_LEVEL_TOP leptons, else ground.
    virtual LayerType Display_Layer() const { return Height > FLIGHT_LEVEL_TOP ? LAYER_TOP : LAYER_GROUND; }
    virtual uint32_t Owner_Mask() const { return HOUSEF_ALL; }
    // The object's type. Every kind whose objects carry a type answers it;
    // asking an object of a kind that does not fails the game's assertion.
    virtual const ObjectTypeClass& Type_Class() const;
    virtual int Full_Name() const;
    virtual bool Can_Repair() const { return false; }
    virtual bool Can_Sell() const { return false; }
    virtual bool Can_Player_Fire() const { return false; }
    virtual bool Can_Player_Move() const { return false; }
    // The point a mover heads for when this object is its destination.
    virtual COORDINATE Docking_Coord() const { return Center_Coord(); }
    virtual COORDINATE Render_Coord() const { return Center_Coord(); }
    // The ground layer sorts by it.
    virtual COORDINATE Sort_Coord() const { return Coord; }
    virtual COORDINATE Fire_Coord(int /*which*/) const { return Coord; }
    virtual COORDINATE Exit_Coord() const { return Center_Coord(); }
    // Takes the object off the map; false while no game runs or when it is
    // already off.
    virtual bool Limbo();
    // Puts the object on the map at the coordinate; false (nothing changed,
    // or only the limbo flag) when it may not stand there.
    virtual bool Unlimbo(COORDINATE coord, int facing = 0);
    // Forgets a target that leaves the game (here: the attached trigger).
    virtual void Detach(uint32_t target, bool everything = true);
    // False when Detach of the target would change nothing here: every
    // class whose Detach looks at a field of its own also hides this with
    // a test of that field, so the walk of everything that leaves the game
    // (Detach_From_All) skips what holds nothing of it without a call.
    bool May_Hold(uint32_t target) const { return Target_Kind(target) == RTTI_TRIGGER; }
    // This object leaves the game: everything forgets it.
    virtual void Detach_All(bool everything = true);
    virtual void Record_Kill(TechnoClass* /*source*/) {}
    virtual void Force_Uncloak() {}
    virtual ExitResult Exit_Object(TechnoClass* /*object*/) { return EXIT_REFUSED; }
    // Draws the object when it asked for it (or when forced); false when
    // nothing was drawn.
    virtual bool Render(bool forced);
    // The cell offsets (ended by REFRESH_EOL) the object occupies, and those
    // its image overlaps.
    virtual const int16_t* Occupy_List(bool placement = false) const;
    virtual const int16_t* Overlap_List(bool redraw = false) const;
    // Strength over the type's maximum (1.0 = full).
    virtual FixedClass Health_Ratio() const;
    // Draws the image at a pixel of a window; an object of a kind without
    // drawing draws nothing.
    virtual void Draw_At(int /*x*/, int /*y*/, int /*window*/) const {}
    // Called when the object enters limbo.
    virtual void Hidden_From_View() {}
    virtual void Look_Around(bool /*incremental*/ = false) {}
    virtual bool Mark_On_Map(MarkType mark);
    // Asks for a redraw of the object (once until it is drawn).
    virtual void Flag_Redraw();
    virtual void Order_On_Object(ActionType /*action*/, ObjectClass* /*object*/) {}
    virtual void Order_On_Cell(ActionType /*action*/, CELL /*cell*/) {}
    virtual void Set_Flash(int /*count*/ = 7) {}
    // Adds the object to the selection (CurrentObject); false when it may
    // not be selected now.
    virtual bool Select();
    virtual void Unselect();
    virtual bool In_Range_Of_Coord(COORDINATE /*coord*/, int /*which*/) const { return false; }
    virtual int Weapon_Range(int /*which*/) const { return 0; }
    // Damage in hit points (negative heals); on return it holds the points
    // taken. The warhead is a warhead type number (-1 none), the source the
    // combat object that fired (or null).
    virtual ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false);
    virtual void Scatter(COORDINATE /*threat*/, bool /*forced*/ = false, bool /*nokidding*/ = false) {}
    virtual bool Catch_Fire() { return false; }
    virtual void Fire_Out() {}
    virtual int Target_Value() const { return 0; }
    virtual MissionType Get_Mission() const { return MISSION_NONE; }
    // Stage 0, 1 or 2 (arrived) of entering a cell.
    virtual void Cell_Entry_Process(int /*stage*/) {}
    // The building of the owner that can make objects of this type.
    virtual BuildingClass* Find_Factory(bool busy_too = false, bool check = true) const;
    // The radio protocol's base answer.
    virtual RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param);
    // The logic reveals the object to a house: the house knows of it now.
    virtual bool Revealed_To(HouseClass* house);
    // This machine's map has come to show the object to the house (the
    // local player, or a house whose sight it shares). In a game on one
    // machine that map's sight is the logic's own and the house learns of
    // it (Revealed_To); in a network game each machine's map is its own and
    // only what this one draws changes (Shown_To_View).
    bool Seen_On_Map(HouseClass* house);
    virtual bool Shown_To_View(HouseClass* house) { return house != nullptr; }
    // Control: -1 toggle, 0 stop, 1 start.
    virtual void Repair(int /*control*/) {}
    virtual void Sell_Back(int /*control*/) {}
    // The saved record carries references as target numbers written by the
    // walk itself, so there is nothing to code before a save.
    virtual void Code_Pointers() {}
    // After a load: the target numbers read for the references become
    // pointers again; one that names nothing live of the kind it needs is
    // recorded (Decode_Failed), and the loader refuses the game.
    virtual void Decode_Pointers();
    // Moves one cell in a direction (0 north, clockwise) when the cell can be
    // entered; the object is marked down again either way.
    virtual bool Step_In_Direction(int direction);

    // Starts a fall from one cell up under a parachute.
    bool Drop_By_Parachute(COORDINATE coord);
    // Replaces the attached trigger (null: none), keeping the triggers'
    // counts of attached objects right. False when none is attached now.
    bool Attach_Trigger(TriggerClass* trigger);

    // The saved record: AbstractClass's, then the flag word, the falling
    // speed, the next object, the trigger (both as target numbers) and the
    // strength.
    static constexpr int RecordSize = OBJECT_RECORD_SIZE;
    void Walk(RecordWalker& walker);

    uint32_t IsDown : 1;          // marked down in the map's cell lists
    uint32_t IsToDamage : 1;      // collected by an explosion about to hit it
    uint32_t NeedsRedraw : 1;     // draw on the next render
    uint32_t IsInLimbo : 1;       // not on the map
    uint32_t IsSelected : 1;      // in CurrentObject
    uint32_t IsAnimAttached : 1;  // an animation is attached
    uint32_t IsFalling : 1;       // falls each pass until Height is 0
    int32_t FallingSpeed;         // leptons a pass, negative downward
    ObjectClass* Next;            // the next of a cell's occupiers or of a cargo hold
    QVPtr<TriggerClass> Trigger;  // the attached trigger
    int16_t Strength;             // hit points; 0 = dead

protected:
    ObjectClass(RTTIType rtti, int32_t id);
    // The load-time construction: the class chain and the kind only.
    ObjectClass(RTTIType rtti, NoInitClass no_init) : AbstractClass(rtti, no_init) {}

private:
    // Whether placing and lifting move the object's threat on its cell: a
    // combat object of the ground layer in a single-player game.
    bool Spreads_Threat() const;
    // Takes the object out of the cells that took it when another cell of
    // its placement refused it, so that no cell keeps an object that is not
    // down.
    void Take_Back_Placement(CELL cell);
};

class ObjectTypeClass : public AbstractTypeClass {
public:
    // Pips shown in the object's health box.
    virtual int Pip_Count() const { return 0; }
    // The size in pixels of the object's selection box.
    virtual void Pixel_Size(int& width, int& height) const
    {
        width = 10;
        height = 10;
    }
    // Makes an object of the type for the house and places it on the cell.
    // A kind whose objects are not made from their types answers false.
    virtual bool Create_At_Cell(CELL /*cell*/, HousesType /*house*/) const { return false; }
    virtual int Build_Cost() const { return 0; }
    virtual int Production_Time() const { return 0; }
    // Makes an object of the type for the house, in limbo; null when the
    // heap is full or the kind's objects are not made from their types.
    virtual ObjectClass* Create_Object(HouseClass* /*house*/) const { return nullptr; }
    // The cells the type covers (own cell only), and those its image
    // overlaps (none), as offsets ended by REFRESH_EOL.
    virtual const int16_t* Occupied_Cells(bool placement = false) const;
    virtual const int16_t* Overlapped_Cells() const;
    // The house's building that makes objects of this type: the last in
    // heap order that is on the map, not being sold, of a type producing
    // this kind, of a country that may own the type, (when checking) of a
    // house that may build it, (unless busy ones will do) in radio contact
    // with nobody, and for infantry the kennel exactly for dogs; a primary
    // factory is taken at once. Null when none.
    virtual BuildingClass* Find_Factory(bool busy_too, bool check, HousesType house) const;
    // The sidebar shape.
    virtual const void* Icon_Data() const { return nullptr; }
    virtual void Draw_Icon(int /*x*/, int /*y*/, int /*window*/, HousesType /*house*/) const {}

    // Loads the shapes every kind shares: the selection box and the pips.
    static void Init_Once();

    char ImageName[256];           // "Image"; empty: the image is named IniName
    uint32_t IsCrushable : 1;      // heavy vehicles may crush it
    uint32_t IsBit1 : 1;           // set by some leaf types, read by nothing
    uint32_t IsSelectable : 1;     // the player may select it
    uint32_t IsTargetable : 1;     // it may be attacked
    uint32_t IsHarmlessSource : 1; // its damage raises no alarm
    uint32_t IsImmune : 1;         // unforced damage is ignored
    uint32_t IsLogicObject : 1;    // joins Logic when placed
    uint32_t UsesCellLists : 1;    // takes part in the cells' occupier lists
    uint8_t Armor;                 // armour class 0..4
    uint16_t MaxStrength;          // full strength
    const void* ImageData;         // the loaded shape
    const void* ShapeBounds;       // drawing's per-frame table, built on first use
    const uint8_t* RadarIcon;      // radar pixels per frame

protected:
    ObjectTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name, bool selectable = false,
                    bool targetable = false, bool harmless_source = false, bool immune = false,
                    bool logic_object = false, bool uses_cell_lists = false, bool bit1 = false);
};

// The shapes of the selection box and of the pips, shared by every kind;
// null until Init_Once finds them.
extern const void* SelectShapes;
extern const void* PipShapes;
