/*
 * Keeps a building's presence on the map and its entries in its house's books in step. The
 * constructor prepares the object from its type, Unlimbo puts it down and registers it with the
 * house, Limbo undoes both, and the destructor runs Limbo before it drops the factory.
 * LastStrength is the figure behind the power entries: Power_Output computes from it, so whoever
 * changes it must keep the house's total in step. Detach and Detach_All cut the links to other
 * objects and to production. For saved games, Walk lays out the record and Decode_Pointers checks
 * the type and factory numbers it holds.
 */
#include "buildings/building.h"

#include "buildings/buildingpriv.h"

#include <cstdio>
#include <cstring>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "library/mono.h"
#include "model/saveload.h"
#include "model/savetimer.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "terrain/overlay.h"

// LastStrength starts at 0, not at the type's strength, so Power_Output gives 0 for a building
// that has not been counted on its house yet.
BuildingClass::BuildingClass(int type, int house)
    : TechnoClass(RTTI_BUILDING, Buildings.ID(this), house), Class(BuildingTypeClass::Type_By_Index(type)),
      Factory(nullptr), IsRebuildable(0), IsAutoSellable(1), IsCycleComplete(0), IsRepairing(0),
      IsWrenchVisible(0), IsDemolitionPending(0), IsCrewLost(0), IsCharging(0), IsCharged(0), IsCaptured(0),
      IsJamming(0), IsJammed(0), IsSatelliteLaunched(0), HasBegunOperation(0), CountdownTimer(0),
      AnimState(BANIM_NONE), QueuedAnimState(BANIM_NONE), LastAttackerHouse(int8_t(house)),
      SaboteurTarget(TARGET_NONE), LastStrength(0), TrackedAnim(TARGET_NONE), ExitTimer(0)
{
    ActLike = House.Is_Valid() ? int8_t(House->ActLike) : int8_t(house);
    Track_New_Object(this);
    if (Class.Is_Valid()) {
        IsRightBarrel = !Class->Is_Two_Shooter();
        Strength = int16_t(Class->MaxStrength);
        Ammo = Class->MaxAmmo;
        // IsAutoSellable starts at 1 and stays so just for types without build-up data.
        if (Class->Buildup_Data() != nullptr) IsAutoSellable = 0;
    }
}

BuildingClass::~BuildingClass()
{
    // Limbo needs Class for the power, drain and storage it withdraws, so it must run before Class
    // is cleared. It also puts the Factory pointer back when it is done, which is why the factory
    // is deleted after it and not before.
    if (GameRunning && Class.Is_Valid()) {
        Track_Gone_Object(this);
        Limbo();
    }
    Class = nullptr;
    if (Factory.Is_Valid()) delete static_cast<FactoryClass*>(Factory);
    Factory = nullptr;
}

const ObjectTypeClass& BuildingClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

// Scales the type's output by LastStrength over MaxStrength, not by the current Strength. With an
// output of 100, a maximum of 400 and a LastStrength of 200 the result is 50. Limbo relies on this
// to subtract the figure belonging to LastStrength even if Strength has moved since.
int BuildingClass::Power_Output() const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (type.PowerOutput == 0) return 0;
    // A negative LastStrength counts as 0, as the cast to unsigned would otherwise turn it into a
    // huge fraction.
    FixedClass fraction(uint32_t(LastStrength < 0 ? 0 : LastStrength), uint32_t(type.MaxStrength));
    return fraction * int(type.PowerOutput);
}

// --- the saved record ---

uint32_t BuildingClass::Flag_Word() const
{
    // The position in this array is the bit number in the saved word, and Set_Flag_Word reads the
    // same positions back. A building with just IsRepairing (bit 3) and IsCaptured (bit 9) set
    // gives 8 + 512 = 520. Reordering one side alone would load flags into the wrong members.
    const unsigned flags[] = {IsRebuildable, IsAutoSellable, IsCycleComplete, IsRepairing, IsWrenchVisible,
                              IsDemolitionPending, IsCrewLost, IsCharging, IsCharged, IsCaptured,
                              IsJamming, IsJammed, IsSatelliteLaunched, HasBegunOperation};
    uint32_t word = 0;
    for (unsigned bit = 0; bit < sizeof(flags) / sizeof(flags[0]); ++bit) word |= uint32_t(flags[bit] & 1) << bit;
    return word;
}

void BuildingClass::Set_Flag_Word(uint32_t v)
{
    IsRebuildable = v & 1;
    IsAutoSellable = (v >> 1) & 1;
    IsCycleComplete = (v >> 2) & 1;
    IsRepairing = (v >> 3) & 1;
    IsWrenchVisible = (v >> 4) & 1;
    IsDemolitionPending = (v >> 5) & 1;
    IsCrewLost = (v >> 6) & 1;
    IsCharging = (v >> 7) & 1;
    IsCharged = (v >> 8) & 1;
    IsCaptured = (v >> 9) & 1;
    IsJamming = (v >> 10) & 1;
    IsJammed = (v >> 11) & 1;
    IsSatelliteLaunched = (v >> 12) & 1;
    HasBegunOperation = (v >> 13) & 1;
}

// The base class's part comes first, then these fields in a fixed order that, with their widths,
// makes up the record. A change here changes the saved layout and has to agree with the size added
// in RecordSize.
void BuildingClass::Walk(RecordWalker& w)
{
    TechnoClass::Walk(w);
    w.Int("Class", Class.ID, 4, 0, BUILDING_COUNT - 1);
    w.Int("Factory", Factory.ID, 4, -1, INT32_MAX);
    w.Int("ActLike", ActLike, 1, 0, HOUSE_COUNT - 1);
    // Two bytes hold 16 bits, of which the flags take 14; more than two further flags would need a
    // wider field.
    w.Bits("BuildingFlags", [&] { return Flag_Word(); }, [&](uint32_t v) { Set_Flag_Word(v); }, 2);
    Walk_Countdown(w, "CountdownTimer", CountdownTimer);
    w.Int("AnimState", AnimState, 1, BANIM_NONE, BANIM_COUNT - 1);
    w.Int("QueuedAnimState", QueuedAnimState, 1, BANIM_NONE, BANIM_COUNT - 1);
    w.Int("LastAttackerHouse", LastAttackerHouse, 1, -1, HOUSE_COUNT - 1);
    w.Target("SaboteurTarget", SaboteurTarget);
    w.Int("LastStrength", LastStrength, 4);
    w.Target("TrackedAnim", TrackedAnim);
    Walk_Countdown(w, "ExitTimer", ExitTimer);
}

void BuildingClass::Decode_Pointers()
{
    TechnoClass::Decode_Pointers();
    // A building without a type cannot work, so a failed lookup is always reported. A factory
    // number of -1 means no factory and passes; any other number must lead to a live one.
    if (BuildingTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_BUILDINGTYPE, uint32_t(Class.ID)));
    }
    if (Factory.ID != -1 && !Factory.Is_Valid()) Decode_Failed("Factory", Build_Target(RTTI_FACTORY, uint32_t(Factory.ID)));
}

// --- life on the map ---

namespace {

// The overlay a wall type becomes, by the shared INI name; -1 for a type
// that is no wall.
int Wall_Overlay(const BuildingTypeClass& type)
{
    // The two arrays run in parallel: "BRIK" at index 2 gives overlay 2, while "FENC" at index 5
    // gives 23. An entry added to one needs its partner in the other and a higher loop limit.
    static const char* const walls[] = {"SBAG", "CYCL", "BRIK", "BARB", "WOOD", "FENC"};
    static const int overlays[] = {0, 1, 2, 3, 4, 23};
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(type.IniName, walls[i]) == 0) return overlays[i];
    }
    return -1;
}

}  // namespace

void building_detail::Redraw_Power()
{
    Map.PowerRedraw = true;
    Map.Mark_For_Redraw(false);
}

using building_detail::Redraw_Power;

// On false the object still exists and stays with the caller. On true a wall has deleted itself,
// so the caller must not touch the pointer again unless it knows the type is no wall.
bool BuildingClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (type.IsWall) {
        CELL cell = Cell_Of_Coord(coord);
        if (Can_Enter_Cell(cell, -1) != MOVE_OK) return false;
        int overlay_type = Wall_Overlay(type);
        const OverlayTypeClass* overlay_class = OverlayTypeClass::From_Index(overlay_type);
        if (overlay_class == nullptr) return false;
        int owner = Owner();
        // WallOwner hands the owner to the overlay code through a static for the length of this
        // one placement. It goes back to -1 on success and failure alike, so that a later overlay
        // does not inherit this owner.
        OverlayClass::WallOwner = int8_t(owner);
        ObjectClass* overlay = overlay_class->Create_Object(House);
        bool laid = overlay != nullptr && overlay->Unlimbo(coord, 0);
        OverlayClass::WallOwner = -1;
        // A refused overlay is gone already unless it was refused before it
        // was put down.
        if (!laid) {
            if (overlay != nullptr && overlay->IsActive) delete overlay;
            return false;
        }
        if (Map.Is_Valid_Cell(cell)) Map[cell].OwnerHouse = int8_t(owner);
        // The radio contact is ended while the object still exists; nothing after the delete below
        // may use a member.
        Transmit_Message(RADIO_OVER_OUT);
        if (House.Is_Valid()) Map.Reveal_Area(cell, type.Sight, House, false);
        delete this;
        return true;
    }

    if (!TechnoClass::Unlimbo(coord, facing)) return false;
    // A person's building the player saw as its cells took it starts to
    // work now, unless it builds up first. What a network game's machine
    // shows is its own: there every person's building starts alike.
    const bool network = Is_Network_Game();
    if ((IsDiscoveredByPlayer || network) && House.Is_Valid() && House->IsHuman && Radio == nullptr &&
        Mission != MISSION_CONSTRUCTION) {
        Begin_Operation(false);
    }

    HouseClass* house = House;
    if (house != nullptr) {
        // The type is marked as both owned and active at once, whether or not Begin_Operation has
        // run.
        uint32_t bit = Building_Type_Bit(type.ID);
        house->BuildingTypesOwned |= bit;
        house->BuildingTypesActive |= bit;
        house->Recalc_Base_Center();
        house->Factory_Count_Add(this);
        house->IsSidebarDirty = 1;
    }
    // With LastStrength at 0 Power_Output is 0, so a Limbo straight after this takes no output off
    // the house.
    LastStrength = 0;

    if (PlayerPtr != nullptr) {
        CELL cell = Cell_Of_Coord(coord);
        bool mapped = Map.Is_Valid_Cell(cell) && Map[cell].IsRevealed;
        if (network) {
            // Every machine's player sees a building put down; the owner
            // learns of it on all of them at once.
            if (house != nullptr) Revealed_To(house);
            // In a normal game the player discovers the building here just when it is still
            // undiscovered and its cell is already revealed. Any other session outside the network
            // reveals it regardless.
            Shown_To_View(PlayerPtr);
        } else if (Session.Type != GAME_NORMAL || (!IsDiscoveredByPlayer && mapped)) {
            Revealed_To(PlayerPtr);
        }
    }
    if (IsActive && house != nullptr && !house->IsHuman) Revealed_To(house);
    if (IsActive && IsOwnedByPlayer) Redraw_Power();

    // The looks follow who may own the type: both sides keep the owner's,
    // the allies' alone Greece's, any other the Soviets'.
    uint32_t owners = type.OwnerHouses;
    bool good = (owners & (1u << HOUSE_GOOD)) != 0;
    bool bad = (owners & (1u << HOUSE_BAD)) != 0;
    // A type open to both sides keeps the ActLike it already has. A type open to neither side
    // falls to the USSR, as the test asks for HOUSE_GOOD alone.
    if (!(good && bad)) ActLike = good ? int8_t(HOUSE_GREECE) : int8_t(HOUSE_USSR);
    return true;
}

// Leaves LastStrength and HasBegunOperation as they are, so the same amounts would come off again
// if Limbo followed on the same house with both unchanged.
void BuildingClass::Withdraw_From_House()
{
    HouseClass* house = House;
    if (house == nullptr) return;
    const BuildingTypeClass& type = *Class;
    house->PowerOutput -= Power_Output();
    house->PowerDrain -= type.PowerDrain;
    house->Adjust_Capacity(-int(type.Storage), true);
}

bool BuildingClass::Limbo()
{
    GAME_ASSERT(IsActive);
    // A building already off the map has nothing left in the house's books, so the withdrawal
    // below is skipped and a second call subtracts nothing twice.
    if (IsInLimbo) return TechnoClass::Limbo();

    HouseClass* house = House;
    if (house != nullptr) {
        house->Factory_Count_Remove(this);
        house->IsSidebarDirty = 1;
        house->Recalc_Base_Center();
        // What the building brought its house leaves with it; power drain
        // and storage only when its first activation brought them.
        house->PowerOutput -= Power_Output();
        if (HasBegunOperation) {
            house->PowerDrain -= Class->PowerDrain;
            house->Adjust_Capacity(-int(Class->Storage), true);
        }
        LastStrength = 0;
        if (house == PlayerPtr) Redraw_Power();
    }
    if (IsOwnedByPlayer && ScenarioInitDepth == 0) {
        // The sidebar no longer counts it among the player's buildings.
        IsInLimbo = 1;
        Map.Recalc();
        IsInLimbo = 0;
    }
    // The building's own production stays with it while it is off the map,
    // so that one lifted and put down again carries it on; deleting the
    // building ends it, and so do its destruction, sale and capture.
    FactoryClass* production = Factory;
    // While the field is null, a Detach_All reached from TechnoClass::Limbo would find no factory
    // to abandon.
    Factory = nullptr;
    const bool lifted = TechnoClass::Limbo();
    Factory = production;
    return lifted;
}

void BuildingClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    TechnoClass::Detach(target, everything);
    if (SaboteurTarget == target) SaboteurTarget = TARGET_NONE;
    if (TrackedAnim == target) TrackedAnim = TARGET_NONE;
}

void BuildingClass::Detach_All(bool everything)
{
    GAME_ASSERT(IsActive);
    if (Factory.Is_Valid()) {
        FactoryClass* factory = Factory;
        // Production is abandoned before the factory is deleted, and the field is cleared
        // afterwards so that the destructor does not delete it a second time.
        factory->Abandon();
        delete factory;
    }
    Factory = nullptr;

    HouseClass* house = House;
    if (house != nullptr && Class.Is_Valid()) {
        if (FactoryClass* production = house->Get_Factory(Class->ProductKind)) {
            // Does any other factory of the house carry the production on?
            uint32_t was_in_limbo = IsInLimbo;
            // Posing as off the map keeps this building out of the answer when Find_Factory looks
            // for a place that could carry the production on. The old value is restored, since the
            // building may really have been in limbo.
            IsInLimbo = 1;
            TechnoClass* object = production->Get_Object();
            if (object != nullptr &&
                object->Techno_Type_Class().Find_Factory(true, false, HousesType(house->Type_Number())) == nullptr) {
                house->Abandon_Production(Class->ProductKind);
            }
            IsInLimbo = was_in_limbo;
        }
    }
    TechnoClass::Detach_All(everything);
}

MoveResult BuildingClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    // A yard standing on the map is asked about a single cell for its vehicle, so the placement
    // test for the whole type does not apply.
    if (type.ID == BUILDING_FACT && IsDown) {
        if (!Map.Is_Valid_Cell(cell)) return MOVE_NO;
        return Map[cell].Is_Clear_To_Place() ? MOVE_OK : MOVE_NO;
    }
    // In a normal game the player's house may not build on unrevealed ground. The editor, scenario
    // set-up and other session types skip this test.
    if (!EditorMode && ScenarioInitDepth == 0 && Session.Type == GAME_NORMAL && House.Is_Valid() &&
        House->IsPlayerControl) {
        if (!Map.Is_Valid_Cell(cell) || !Map[cell].IsRevealed) return MOVE_NO;
    }
    return type.Can_Place_At(cell) ? MOVE_OK : MOVE_NO;
}

// --- the debug page ---

void BuildingClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    if (mono == nullptr) return;
    mono->Set_Cursor(0, 0);
    mono->Print(Text_String(1036));
    const unsigned rows[7] = {IsRepairing, IsRebuildable, IsAutoSellable, IsCharging, IsCharged, IsJamming, IsJammed};
    // Row 13 belongs to IsRepairing and row 19 to IsJammed; the order of the array fixes which
    // line of the page lights up.
    for (int i = 0; i < 7; ++i) mono->Fill_Attribute(66, 13 + i, 12, 1, rows[i] ? 0x70 : 0x02);
    if (Factory.Is_Valid()) {
        const FactoryClass* factory = Factory;
        const TechnoClass* object = factory->Get_Object();
        mono->Set_Cursor(1, 11);
        // A completion of 27 prints as 27 * 100 / 54 = 50%. Multiplying first keeps the integer
        // division from cutting nearly every value to 0.
        mono->Printf("%s %d%%", object != nullptr ? object->Techno_Type_Class().IniName : "", factory->Completion() * 100 / 54);
    }
    TechnoClass::Debug_Dump(mono);
    // This line goes out after the base class's dump, so that it lands on top of whatever that
    // left at the same spot.
    if (DebugScreenClass* page = Debug_Screen_Page_Owner(0)) {
        page->Set_Cursor(0, 0);
        page->Printf("ActLike = %d  \n", int(ActLike));
    }
}

// Clearing the flag leaves the house without a primary building of this kind; no other one is
// promoted. Setting it first clears the flag on the house's other buildings of the same
// ProductKind, which keeps at most one primary per kind.
bool BuildingClass::Toggle_Primary()
{
    GAME_ASSERT(IsActive);
    if (IsPrimary) {
        IsPrimary = 0;
    } else if (Class.Is_Valid()) {
        // The kennel and the barracks both make infantry, yet each is the
        // primary one of its own sort.
        auto is_kennel = [](const BuildingClass* b) {
            return b->Class.Is_Valid() && std::strcmp(b->Class->Name(), "KENN") == 0;
        };
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* other = Buildings.Active_Ptr(i);
            if (other == this || other->IsInLimbo || !other->Class.Is_Valid()) continue;
            if (other->House.ID != House.ID || other->Class->ProductKind != Class->ProductKind) continue;
            // A kennel made primary leaves a barracks its flag, and the reverse, though both have
            // RTTI_INFANTRYTYPE as their ProductKind.
            if (Class->ProductKind == RTTI_INFANTRYTYPE && is_kennel(other) != is_kennel(this)) continue;
            other->IsPrimary = 0;
        }
        IsPrimary = 1;
        if (House == PlayerPtr && PlayerPtr != nullptr) Speak(18);  // "PRIBLDG1"
    }
    Mark_On_Map(MARK_REDRAW);
    return IsPrimary;
}
