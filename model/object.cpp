/*
 * Keeps the state that map objects share: limbo, presence on the map, strength, selection, falling
 * and the attached trigger. Unlimbo and Limbo bring an object into play and take it out, and both
 * go through Mark_On_Map, which keeps IsDown in step with the map's cells and the spread threat.
 * Code that moves an object lifts it first and places it afterwards, because the cells are worked
 * out from Coord at each call. Damage, falling and selection build on these steps, and Flag_Redraw
 * passes their redraw requests on to the map.
 */
#include "model/object.h"

#include <cstdio>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/typeshape.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/logic.h"
#include "net/session.h"
#include "terrain/theater.h"
#include "library/buffer.h"
#include "library/diskfile.h"
#include "library/font.h"
#include "library/mix.h"
#include "library/mono.h"
#include "model/combat.h"
#include "model/saveload.h"
#include "model/target.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/rules.h"
#include "shell/select.h"
#include "units/infantry.h"

// Both shape pointers are null until Init_Once has run.
const void* SelectShapes = nullptr;
const void* PipShapes = nullptr;

void ObjectTypeClass::Init_Once()
{
    SelectShapes = Find_Keyframe_Shape("SELECT.SHP");
    // A loose "PIPS.SHP" stands in for the archives' copy.
    PipShapes = Load_Type_Shape("PIPS.SHP");
}

namespace {

// The offset list of an object's own cell only, and the empty list.
const int16_t OwnCellList[] = {0, REFRESH_EOL};
// Lists hold offsets added to a cell number and end with REFRESH_EOL, so an empty list still needs
// its end mark.
const int16_t EmptyCellList[] = {REFRESH_EOL};

// The colour of the trigger names the editor prints over objects.
constexpr int TRIGGER_NAME_COLOUR = 15;

}  // namespace

// ObjectTypeClass ------------------------------------------------------------

ObjectTypeClass::ObjectTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name,
                                 bool selectable, bool targetable, bool harmless_source, bool immune,
                                 bool logic_object, bool uses_cell_lists, bool bit1)
    : AbstractTypeClass(rtti, id, full_name, ini_name),
      ImageName(),
      IsCrushable(0),
      IsBit1(bit1),
      IsSelectable(selectable),
      IsTargetable(targetable),
      IsHarmlessSource(harmless_source),
      IsImmune(immune),
      IsLogicObject(logic_object),
      UsesCellLists(uses_cell_lists),
      Armor(0),
      MaxStrength(0),
      ImageData(nullptr),
      ShapeBounds(nullptr),
      RadarIcon(nullptr)
{
}

const int16_t* ObjectTypeClass::Occupied_Cells(bool) const { return OwnCellList; }

const int16_t* ObjectTypeClass::Overlapped_Cells() const { return EmptyCellList; }

// ObjectClass ----------------------------------------------------------------

ObjectClass::ObjectClass(RTTIType rtti, int32_t id)
    : AbstractClass(rtti, id),
      IsDown(0),
      IsToDamage(0),
      NeedsRedraw(0),
      IsInLimbo(1),
      IsSelected(0),
      IsAnimAttached(0),
      IsFalling(0),
      FallingSpeed(0),
      Next(nullptr),
      Trigger(),
      Strength(255)
{
}

const ObjectTypeClass& ObjectClass::Type_Class() const
{
    // Every kind whose objects are made from a type answers this itself.
    Game_Assert("Type_Class of an object without a type", __LINE__, __FILE__);
}

const char* ObjectClass::Name() const { return Type_Class().IniName; }

int ObjectClass::Full_Name() const { return Type_Class().Full_Name(); }

const void* ObjectClass::Image_Data() const { return Type_Class().ImageData; }

const int16_t* ObjectClass::Occupy_List(bool placement) const { return Type_Class().Occupied_Cells(placement); }

const int16_t* ObjectClass::Overlap_List(bool) const { return Type_Class().Overlapped_Cells(); }

FixedClass ObjectClass::Health_Ratio() const
{
    // Strength is signed; a negative value is taken as 0, since the unsigned cast would turn it
    // into a huge ratio. 50 of 200 gives a quarter.
    return FixedClass(unsigned(Strength < 0 ? 0 : Strength), Type_Class().MaxStrength);
}

void ObjectClass::Debug_Dump(DebugScreenClass* mono) const
{
    mono->Set_Cursor(1, 3);
    mono->Printf("%-17s", Name());
    if (Next != nullptr) {
        mono->Set_Cursor(19, 3);
        // Shows the next object's target number rather than its address.
        mono->Printf("%08X", unsigned(As_Target(Next)));
    }
    const TriggerTypeClass* trigger = Trigger.Is_Valid() ? Trigger->Class_Of() : nullptr;
    if (trigger != nullptr) {
        mono->Set_Cursor(1, 4);
        mono->Printf("%-23s", trigger->IniName);
    }
    mono->Set_Cursor(28, 3);
    mono->Printf("%3d", int(Strength));
    mono->Set_Cursor(32, 3);
    mono->Printf("%d", int(FallingSpeed));
    // The state flags as cells lit or dark.
    const unsigned flags[] = {IsDown, IsToDamage, NeedsRedraw, IsInLimbo, IsSelected, IsAnimAttached, IsFalling};
    // Columns follow the bit order of the saved flags in Walk: IsDown is in column 40 and
    // IsFalling in column 46.
    for (int bit = 0; bit < int(sizeof(flags) / sizeof(flags[0])); ++bit) {
        mono->Fill_Attribute(40 + bit, 3, 1, 1, flags[bit] ? 0x70 : 0x07);
    }
    AbstractClass::Debug_Dump(mono);
}

void ObjectClass::Walk(RecordWalker& w)
{
    AbstractClass::Walk(w);
    // The two functions must agree on every bit position, or saved flags come back as different
    // ones. An object that is down and selected is stored as 1 + 16 = 17.
    w.Bits(
        "Flags",
        [&] {
            return uint32_t(IsDown) | uint32_t(IsToDamage) << 1 | uint32_t(NeedsRedraw) << 2 |
                   uint32_t(IsInLimbo) << 3 | uint32_t(IsSelected) << 4 | uint32_t(IsAnimAttached) << 5 |
                   uint32_t(IsFalling) << 6;
        },
        [&](uint32_t v) {
            IsDown = v & 1;
            IsToDamage = (v >> 1) & 1;
            NeedsRedraw = (v >> 2) & 1;
            IsInLimbo = (v >> 3) & 1;
            IsSelected = (v >> 4) & 1;
            IsAnimAttached = (v >> 5) & 1;
            IsFalling = (v >> 6) & 1;
        },
        4);
    w.Int("FallingSpeed", FallingSpeed, 4);
    w.Pointer("Next", Next);
    // The trigger is stored as a target, kind and number together, so that a reader can check the
    // kind.
    uint32_t trigger = Trigger.Is_Valid() ? Build_Target(RTTI_TRIGGER, uint32_t(Trigger.ID)) : TARGET_NONE;
    w.Target("Trigger", trigger);
    if (w.Is_Reading()) {
        // Only a trigger's number can name a trigger; whether it is live is
        // known once the triggers are loaded.
        if (trigger != TARGET_NONE && Target_Kind(trigger) != RTTI_TRIGGER) {
            w.Fail("Trigger names kind " + std::to_string(int(Target_Kind(trigger))));
        }
        // An ID of -1 stands for no trigger, and Decode_Pointers relies on that value to skip the
        // lookup.
        Trigger.ID = trigger == TARGET_NONE ? -1 : int32_t(::Target_Value(trigger));
    }
    // A negative strength is no object that can be alive or destroyed.
    w.Int("Strength", Strength, 2, 0, INT16_MAX);
}

void ObjectClass::Decode_Pointers()
{
    // Runs after the records are read, when the objects and triggers that the saved numbers name
    // can be looked up.
    Decode_Pointer("Next", Next, &As_Object);
    if (Trigger.ID != -1) {
        TARGET trigger = Build_Target(RTTI_TRIGGER, uint32_t(Trigger.ID));
        // A number that names no trigger is reported and the link emptied, so later code does not
        // follow it.
        if (As_Trigger(trigger) == nullptr) {
            Decode_Failed("Trigger", trigger);
            Trigger = QVPtr<TriggerClass>();
        }
    }
}

RadioMessageType ObjectClass::Receive_Message(RadioClass*, RadioMessageType message, int32_t&)
{
    if (message == RADIO_NEED_REDRAW) {
        // The sender gets "Roger" even if the mark is refused, for example because the object is
        // already flagged for redraw.
        Mark_On_Map(MARK_REDRAW);
        return RADIO_ROGER;
    }
    return RADIO_STATIC;
}

bool ObjectClass::Revealed_To(HouseClass* house) { return house != nullptr; }

bool Is_Network_Game()
{
    // Session types not listed here, GAME_NORMAL among them, count as not networked.
    return Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM || Session.Type == GAME_IPX ||
           Session.Type == GAME_INTERNET;
}

bool ObjectClass::Seen_On_Map(HouseClass* house)
{
    return Is_Network_Game() ? Shown_To_View(house) : Revealed_To(house);
}

// Life on the map -------------------------------------------------------------

bool ObjectClass::Unlimbo(COORDINATE coord, int /*facing*/)
{
    if (!GameRunning || !IsInLimbo || IsDown) return false;
    // While a scenario is being set up the entry test is skipped, so its objects can be put where
    // Can_Enter_Cell would refuse them.
    if (ScenarioInitDepth == 0 && Can_Enter_Cell(Cell_Of_Coord(coord), -1) != MOVE_OK) return false;

    // Has to come before the mark below, because Mark_On_Map refuses an object in limbo.
    IsInLimbo = 0;
    // Cleared so that the Flag_Redraw inside MARK_PLACE does not return early and the map hears of
    // the new object.
    NeedsRedraw = 0;
    // Must be set before placing, since Mark_On_Map takes the cell from Coord.
    Coord = Type_Class().Placement_Coord(coord);
    // The object stays out of limbo though not down: what the map refused
    // is the caller's to mend.
    if (!Mark_On_Map(MARK_PLACE)) return false;

    if (IsActive) {
        LayerType layer = Display_Layer();
        if (layer != LAYER_NONE) Map.Submit(this, layer);
        // Joining the logic layer is separate from the display layer: a type may be shown without
        // taking part in the logic pass.
        if (Type_Class().IsLogicObject) Logic.Submit(this);
    }
    return true;
}

bool ObjectClass::Limbo()
{
    if (!GameRunning || IsInLimbo) return false;
    // The order matters: unselecting marks overlap cells, which needs the object still down, and
    // the lift is refused once IsInLimbo is set.
    Unselect();
    Detach_All(true);
    Mark_On_Map(MARK_LIFT);
    LayerType layer = Display_Layer();
    if (layer != LAYER_NONE) Map.Remove(this, layer);
    if (Type_Class().IsLogicObject) Logic.Delete(this);
    Hidden_From_View();
    IsInLimbo = 1;
    NeedsRedraw = 0;
    return true;
}

bool ObjectClass::Spreads_Threat() const
{
    // The kind test comes first because the callers cast to TechnoClass when this answers true.
    // MARK_PLACE and MARK_LIFT both ask here, so threat is added and taken back under the same
    // conditions.
    return Is_Combat_Kind(RTTI) && Session.Type == GAME_NORMAL && Display_Layer() == LAYER_GROUND &&
           Map.Is_Valid_Cell(Cell_Of_Coord(Coord));
}

void ObjectClass::Take_Back_Placement(CELL cell)
{
    // Only the cells that took the object give it up: the cell that refused
    // it keeps its own occupiers and their occupancy.
    const int16_t* list = Occupy_List(false);
    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL && i < 32; ++i) {
        // Added up as an int, so that a sum outside the map is caught before it is narrowed to
        // CELL.
        int at = cell + list[i];
        if (at < 0 || at >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(at)) continue;
        CellClass& target = Map[CELL(at)];
        // A cell's occupiers are chained through Next; finding this object in the chain is the
        // proof that the cell took it.
        for (ObjectClass* occupier = target.Cell_Occupier(); occupier != nullptr; occupier = occupier->Next) {
            if (occupier == this) {
                target.Occupy_Up(this);
                target.Recalc_Land_Type();
                target.Redraw_Objects();
                break;
            }
        }
    }
    Map.Overlap_Up(cell, this);
}

bool ObjectClass::Mark_On_Map(MarkType mark)
{
    // Every mark needs an active object out of limbo, so callers change IsInLimbo before placing
    // and after lifting.
    if (IsInLimbo || !IsActive) return false;
    CELL cell = Cell_Of_Coord(Coord);

    switch (mark) {
    case MARK_REDRAW:
    case MARK_FORCE_REDRAW:
        // For an object already flagged, MARK_REDRAW answers false while MARK_FORCE_REDRAW goes on
        // and answers true. Neither works on an object that is not down.
        if ((mark == MARK_REDRAW && NeedsRedraw) || !IsDown) return false;
        Flag_Redraw();
        return true;

    case MARK_OVERLAP_UP:
    case MARK_OVERLAP_DOWN:
        if (!IsDown) return false;
        if (Type_Class().UsesCellLists) {
            if (mark == MARK_OVERLAP_UP) {
                Map.Overlap_Up(cell, this);
            } else {
                Map.Add_To_Overlap_Cells(cell, this);
            }
        }
        Flag_Redraw();
        return true;

    case MARK_PLACE:
        if (IsDown) return false;
        // A cell that refuses the object (a second building) leaves it up,
        // and no threat of it on the map.
        if (Type_Class().UsesCellLists && !Map.Place_Object(cell, this)) {
            Take_Back_Placement(cell);
            return false;
        }
        // Added only once the map has accepted the object, so a refused placement leaves no threat
        // to take back.
        if (Spreads_Threat()) Map[cell].Spread_Threat(Owner(), static_cast<TechnoClass*>(this)->Threat_Value());
        IsDown = 1;
        Flag_Redraw();
        return true;

    case MARK_LIFT:
        if (!IsDown) return false;
        // Cancels what MARK_PLACE added as long as owner, cell and threat value are the same at
        // both calls; lift the object before changing any of them.
        if (Spreads_Threat()) Map[cell].Spread_Threat(Owner(), -static_cast<TechnoClass*>(this)->Threat_Value());
        if (Type_Class().UsesCellLists) Map.Remove_Object(cell, this);
        IsDown = 0;
        return true;
    }
    return false;
}

void ObjectClass::Flag_Redraw()
{
    // The map is told once per redraw; Render clears the flag and so opens the way for the next
    // request.
    if (NeedsRedraw) return;
    NeedsRedraw = 1;
    Map.Mark_For_Redraw(false);
}

bool ObjectClass::Render(bool forced)
{
    COORDINATE coord = Render_Coord();
    if (!EditorMode) {
        // Outside the editor an object is drawn only when forced or flagged, and only while down;
        // the editor draws regardless of these flags.
        if (!forced && !NeedsRedraw) return false;
        if (!IsDown || IsInLimbo) return false;
    }
    // Cleared before the view test, so an object outside the view does not stay flagged and block
    // later calls of Flag_Redraw.
    NeedsRedraw = 0;
    int x = 0;
    int y = 0;
    if (!Map.Coord_To_Pixel(coord, x, y)) return false;
    Draw_At(x, y, WINDOW_TACTICAL);
    // The editor names the trigger an object carries beside it.
    if (EditorMode && Trigger.Is_Valid()) {
        const TriggerTypeClass* trigger = Trigger->Class_Of();
        if (trigger != nullptr && DrawPage != nullptr) {
            Print_Font_Text(*DrawPage, trigger->IniName, x + Map.TacPixelX, y, TRIGGER_NAME_COLOUR, 0);
        }
    }
    return true;
}

void ObjectClass::Per_Tick_Logic()
{
    if (!IsFalling) return;
    // Remembered before the height changes, to tell below whether the fall has carried the object
    // into another layer.
    LayerType old_layer = Display_Layer();
    // Speed is negative on the way down and is applied before it is updated: an object dropped
    // from 256 at speed 0 is still at 256 after its first tick.
    Height += FallingSpeed;
    if (Height <= 0) {
        Height = 0;
        // The fall is ended before the landing is processed, so that code sees an object at rest
        // at height 0.
        IsFalling = 0;
        Cell_Entry_Process(2);
        AnimClass::Detach_From_Object(this);
    }
    // An attached animation, the parachute, selects the slower set of constants. The limits are
    // the lowest speeds allowed, hence the tests with "less than".
    if (IsAnimAttached) {
        FallingSpeed -= PARACHUTE_FALL_STEP;
        if (FallingSpeed < PARACHUTE_FALL_LIMIT) FallingSpeed = PARACHUTE_FALL_LIMIT;
    } else {
        FallingSpeed -= Rules.Gravity;
        if (FallingSpeed < FREE_FALL_LIMIT) FallingSpeed = FREE_FALL_LIMIT;
    }
    // An object off the map is in no layer and no cell to move between.
    LayerType layer = Display_Layer();
    if (layer != old_layer && !IsInLimbo) {
        Map.Remove(this, old_layer);
        Map.Submit(this, layer);
        // An object reaching the ground layer takes up its cells; one leaving it gives them up.
        if (Type_Class().UsesCellLists) {
            CELL cell = Cell_Of_Coord(Center_Coord());
            if (layer == LAYER_GROUND) {
                Map.Place_Object(cell, this);
            } else {
                Map.Remove_Object(cell, this);
            }
        }
    }
}

bool ObjectClass::Select()
{
    if (!EditorMode) {
        if (IsSelected || !Type_Class().IsSelectable) return false;
        if (Can_Player_Move() && Is_Combat_Kind(RTTI) && static_cast<TechnoClass*>(this)->IsOnLoan) return false;
    }
    // Infantry, units and vessels cannot be picked while in the air, and this holds in the editor
    // too.
    if ((RTTI == RTTI_INFANTRY || RTTI == RTTI_UNIT || RTTI == RTTI_VESSEL) && Height > 0) return false;
    if (Map.PendingObject != nullptr) return false;

    if (CurrentObject.Count() > 0) {
        HouseClass* lead = HouseClass::Find_By_Type(CurrentObject[0]->Owner());
        HouseClass* own = HouseClass::Find_By_Type(Owner());
        bool lead_control = lead != nullptr && lead->IsPlayerControl;
        bool own_control = own != nullptr && own->IsPlayerControl;
        // Only objects under player control may be selected together. Adding an enemy to one's own
        // tank, or a second enemy to a first, empties the selection before the new object joins
        // it.
        if (lead_control != own_control || !lead_control) Unselect_All();
    }

    bool armed = false;
    if (Is_Combat_Kind(RTTI)) armed = static_cast<const TechnoTypeClass&>(Type_Class()).IsArmed;
    if (armed) {
        // Armed objects go to the front, so the first entry is an armed one whenever the selection
        // contains any.
        CurrentObject.Add_Head(this);
    } else {
        CurrentObject.Add(this);
    }
    bool ground = Display_Layer() == LAYER_GROUND;
    // The overlap cells are given up under the old selection state and entered again under the new
    // one; changing the flag in between keeps the two sets matched.
    if (ground) Mark_On_Map(MARK_OVERLAP_UP);
    IsSelected = 1;
    if (ground) Mark_On_Map(MARK_OVERLAP_DOWN);
    return true;
}

void ObjectClass::Unselect()
{
    // Makes it harmless to call for an object that is not selected, as Limbo and Detach_All do.
    if (!IsSelected) return;
    CurrentObject.Delete(this);
    bool ground = Display_Layer() == LAYER_GROUND;
    if (ground) Mark_On_Map(MARK_OVERLAP_UP);
    IsSelected = 0;
    if (ground) Mark_On_Map(MARK_OVERLAP_DOWN);
}

ResultType ObjectClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    const ObjectTypeClass& type = Type_Class();
    // Strength 0 means already destroyed, so a second hit cannot record another kill.
    if (Strength == 0 || damage == 0) return DAMAGE_NONE;
    if (!forced && type.IsImmune) return DAMAGE_NONE;

    if (!forced) {
        // Writes back through the reference, so the caller reads the adjusted amount. Forced
        // damage skips armour, distance, immunity and the dog rule.
        damage = Modify_Damage(damage, warhead, type.Armor, distance);
        if (source != nullptr && source->What_Am_I() == RTTI_INFANTRY &&
            static_cast<const InfantryTypeClass&>(source->Type_Class()).IsCanine) {
            // A dog's bite kills what it goes for and harms nothing else.
            damage = source->Target == As_Target(this) ? Strength : 0;
        }
    }
    if (damage == 0) return DAMAGE_NONE;

    if (damage < 0) {
        if (RTTI == RTTI_INFANTRY) {
            Set_Flash(7);
            // Damage is negative here, so subtracting heals: strength 30 with damage -20 becomes
            // 50, held to MaxStrength. Other kinds than infantry ignore it.
            int healed = Strength - damage;
            Strength = int16_t(healed > type.MaxStrength ? type.MaxStrength : healed);
        }
        return DAMAGE_NONE;
    }

    ResultType result = DAMAGE_LIGHT;
    if (damage >= Strength) {
        // Cut to what is left, so strength cannot go below 0 and the caller learns the real loss:
        // 100 against strength 40 reports 40.
        damage = Strength;
    } else {
        int half = type.MaxStrength / 2;
        // Reported only by the hit that crosses the middle. With a maximum of 100, going from 60
        // to 40 gives DAMAGE_HALF, while going from 40 to 20 stays DAMAGE_LIGHT.
        if (Strength >= half && Strength - damage < half) result = DAMAGE_HALF;
    }
    Strength = int16_t(Strength - damage);

    if (Strength == 0) {
        Record_Kill(source);
        result = DAMAGE_DESTROYED;
        if (Is_Combat_Kind(RTTI)) {
            // The house forgets this object as its pick for a teleport.
            HouseClass* house = static_cast<TechnoClass*>(this)->House;
            if (house != nullptr && house->ChronoObject == As_Target(this)) house->ChronoObject = TARGET_NONE;
        }
        // Lets go of every reference to the object, its place in the selection included.
        Detach_All(true);
    } else if (Strength == 1) {
        // Replaces DAMAGE_HALF or DAMAGE_LIGHT when exactly one point remains.
        result = DAMAGE_ONE_LEFT;
    }

    // The attack event needs a known source and a survivor.
    if (source != nullptr && Trigger.Is_Valid() && result != DAMAGE_DESTROYED) {
        Trigger->Check_And_Fire(EVENT_ATTACKED_BY_ANYBODY, this, 0, false);
    }
    if (result != DAMAGE_NONE && IsSelected) Mark_On_Map(MARK_REDRAW);
    return result;
}

void ObjectClass::Detach_All(bool everything)
{
    // With everything false, the player's own objects stay selected.
    if (everything || PlayerPtr == nullptr || Owner() != PlayerPtr->Type_Number()) Unselect();
    Detach_From_All(As_Target(this), everything);
}

namespace {

// The type kinds whose objects are combat objects a house may build.
bool Is_Combat_Type_Kind(RTTIType kind)
{
    return kind == RTTI_AIRCRAFTTYPE || kind == RTTI_BUILDINGTYPE || kind == RTTI_INFANTRYTYPE ||
           kind == RTTI_UNITTYPE || kind == RTTI_VESSELTYPE;
}

// The kennel: the one building that trains dogs, and only dogs.

}  // namespace

BuildingClass* ObjectTypeClass::Find_Factory(bool busy_too, bool check, HousesType house) const
{
    // Each match replaces the one before until a primary building ends the search. Without a
    // primary, the last match in the heap is returned; without a match, null.
    BuildingClass* found = nullptr;
    for (int position = 0; position < Buildings.Count(); ++position) {
        BuildingClass* building = Buildings.Active_Ptr(position);
        if (!building->IsActive || building->IsInLimbo) continue;
        HouseClass* owner = building->House;
        if (owner == nullptr || owner->Type_Number() != house) continue;
        const BuildingTypeClass& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
        // A building that is being sold no longer counts as a factory.
        if (type.ProductKind != RTTI || building->Get_Mission() == MISSION_DECONSTRUCTION) continue;
        // The building acts like its house's country.
        if (owner->ActLike >= HOUSE_COUNT || (Owner_Mask() & (1u << owner->ActLike)) == 0) continue;
        // The house may build the type as the country its building acts
        // like: a multiplayer house's own number is in no type's owners.
        if (check && (!Is_Combat_Type_Kind(RTTI) ||
                      !owner->Can_Build(static_cast<const TechnoTypeClass*>(this), building->ActLike))) {
            continue;
        }
        // A building in radio contact counts as busy.
        if (!busy_too && building->In_Radio_Contact()) continue;
        if (RTTI == RTTI_INFANTRYTYPE) {
            bool dog = static_cast<const InfantryTypeClass*>(this)->IsCanine;
            // Skips both mismatches: a dog at any building but the kennel, and other infantry at
            // the kennel.
            if (dog != (type.ID == BUILDING_KENNEL)) continue;
        }
        found = building;
        if (building->IsPrimary) break;
    }
    return found;
}

bool ObjectClass::Drop_By_Parachute(COORDINATE coord)
{
    // Set before Unlimbo, so that the object enters the map as one already in the air.
    Height = 256;
    IsFalling = 1;
    if (!Unlimbo(coord, 128)) return false;
    COORDINATE centre = Center_Coord();
    // Places the chute above the object by its height plus 48: 304 less in Y, so a centre at 5000
    // gives 4696.
    COORDINATE at = XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) - (Height + 48)));
    AnimClass* chute = new AnimClass(ANIM_PARACHUTE, at, 0, 1);
    // If no animation could be made the drop still goes ahead and still answers true.
    if (chute != nullptr) chute->Attach_To(this);
    return true;
}

bool ObjectClass::Step_In_Direction(int direction)
{
    // Lifted while Coord still names the old cell; changing Coord first would clear the wrong
    // cells.
    Mark_On_Map(MARK_LIFT);
    // Each half moves by a whole cell on its own; the result is the centre
    // of the cell reached.
    static const int8_t step_x[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int8_t step_y[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // Wraps any direction into 0 to 7: 8 becomes 0 and -1 becomes 7. Direction 1 adds 256 to X and
    // takes 256 from Y.
    int d = direction & 7;
    COORDINATE to = Coord_Snap(
        XY_Coord(uint16_t(Coord_X(Coord) + step_x[d] * 256), uint16_t(Coord_Y(Coord) + step_y[d] * 256)));
    if (Can_Enter_Cell(Cell_Of_Coord(to), -1) == MOVE_OK) Coord = to;
    // If the new cell refuses, the object is put back where it stood, so true means placed, not
    // moved.
    return Mark_On_Map(MARK_PLACE);
}

bool ObjectClass::Attach_Trigger(TriggerClass* trigger)
{
    if (Trigger.Is_Valid()) {
        // The old trigger's count is lowered while the link still leads to it. Attaching the same
        // trigger again therefore leaves its count unchanged.
        Trigger->AttachCount--;
        Trigger = QVPtr<TriggerClass>();
    }
    // Null only detaches, and false is the normal answer then.
    if (trigger == nullptr) return false;
    Trigger = trigger;
    trigger->AttachCount++;
    return true;
}

void ObjectClass::Detach(uint32_t target, bool)
{
    if (Trigger.Is_Valid() && Target_Kind(target) == RTTI_TRIGGER && Trigger->As_Target() == target) {
        // Detaching through Attach_Trigger keeps AttachCount right; targets other than the
        // object's own trigger are ignored.
        Attach_Trigger(nullptr);
    }
}

BuildingClass* ObjectClass::Find_Factory(bool busy_too, bool check) const
{
    return Type_Class().Find_Factory(busy_too, check, Owner());
}
