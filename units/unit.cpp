/*
 * Runs the ground vehicles from a fixed table of types to live objects on the map. The table is
 * copied into a type heap, tuned from the rules and given its pictures; a vehicle then finds its
 * type there by id and reads its traits through it. On each tick a vehicle may fire, aim, reload
 * and start its queued mission, while entering a cell brings deploying, docking, flags, mines and
 * crushing. Docking and boarding are radio exchanges that share the mission, the destination and
 * the tether. Several of these steps can delete the vehicle, so callers test IsActive or a
 * returned true before touching it again.
 */
#include "units/unit.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "effects/typeshape.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/mono.h"
#include "library/textwin.h"
#include "library/mix.h"
#include "model/facing.h"
#include "model/qvini.h"
#include "model/savetimer.h"

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/combat.h"
#include "model/tables.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"
#include "units/infantry.h"
#include "units/scenfield.h"
#include "terrain/theater.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using scenfield::Next_Field;
using scenfield::Whole_Number;

constexpr bool Y = true;
constexpr bool N = false;

// type, name, text, turret, muzzle height, primary forward and sideways,
// secondary forward and sideways, crusher, harvester, dish, large image,
// jammer, gap generator, explosion.
const UnitTypeClass UnitTypeTable[UNIT_COUNT] = {
    {0, "4TNK", 66, Y, 32, 192, 40, 8, 64, Y, N, N, Y, N, N, 6},
    {1, "3TNK", 64, Y, 64, 128, 24, 128, 24, Y, N, N, Y, N, N, 2},
    {2, "2TNK", 65, Y, 48, 192, 0, 192, 0, Y, N, N, Y, N, N, 2},
    {3, "1TNK", 63, Y, 32, 192, 0, 0, 0, Y, N, N, N, N, N, 2},
    {4, "APC", 78, N, 48, 48, 0, 48, 0, Y, N, N, N, N, N, 2},
    {5, "MNLY", 429, N, 0, 0, 0, 0, 0, Y, N, N, N, N, N, 2},
    {6, "JEEP", 68, Y, 48, 48, 0, 48, 0, N, N, N, N, N, N, 2},
    {7, "HARV", 70, N, 0, 0, 0, 0, 0, Y, Y, N, Y, N, N, 0},
    {8, "ARTY", 71, N, 64, 96, 0, 0, 0, N, N, N, N, N, N, 6},
    {9, "MRJ", 364, N, 0, 0, 0, 0, 0, Y, N, Y, N, Y, N, 2},
    {10, "MGG", 395, N, 0, 0, 0, 0, 0, Y, N, Y, Y, N, Y, 2},
    {11, "MCV", 125, N, 0, 0, 0, 0, 0, Y, N, N, Y, N, N, 0},
    {12, "V2RL", 426, N, 0, 0, 0, 0, 0, Y, N, N, Y, N, N, 2},
    {13, "TRUK", 422, N, 0, 0, 0, 0, 0, N, N, N, N, N, N, 2},
};

// Pixel offsets by the 32-step frame of a facing: the gap generator's dish,
// and the kick-back of a recoiling body or turret.
const int8_t DishOffset[32][2] = {
    {1, 2},   {-1, 1},  {-2, 0},  {-3, 0},  {-3, 1},  {-4, -1}, {-4, -1}, {-5, -2}, {-5, -3}, {-5, -3}, {-3, -3},
    {-3, -4}, {-3, -4}, {-3, -5}, {-2, -5}, {-1, -5}, {0, -5},  {1, -6},  {2, -5},  {3, -5},  {4, -5},  {6, -4},
    {6, -3},  {6, -3},  {6, -3},  {5, -1},  {5, -1},  {4, 0},   {3, 0},   {2, 0},   {2, 1},   {1, 2},
};
// Indexed by Facing32 of the facing, like the dish table above. A push is at most one pixel on
// either axis, against the way the barrel points: entry 0 moves the picture one pixel down the
// screen.
const int8_t RecoilOffset[32][2] = {
    {0, 1},   {0, 1},   {0, 1},   {-1, 1},  {-1, 1},  {-1, 1},  {-1, 0},  {-1, 0},  {-1, 0},  {-1, 0},  {-1, -1},
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {0, -1},  {0, -1},  {0, -1},  {0, -1},  {1, -1},  {1, -1},  {1, -1},
    {1, -1},  {1, 0},   {1, 0},   {1, 0},   {1, 0},   {1, 1},   {1, 1},   {1, 1},   {1, 1},   {0, 1},
};

}  // namespace

// These four shapes are shared by the whole program rather than held by a type. They stay null
// until UnitTypeClass::Init_Once has found them, so a user has to run after it or cope with null.
const void* WakeShape = nullptr;
const void* TurretShape = nullptr;
const void* SamShape = nullptr;
const void* GunShape = nullptr;

// Fills in what the table leaves out: traits shared by the whole class go to the base as
// constants, and a few follow from the id, such as the crate flag that is off for the jammer, the
// gap generator and the truck. NoMovingFire and the wheeled movement are starting values that
// Read_Rules_Section may replace.
UnitTypeClass::UnitTypeClass(int id, const char* ini_name, int full_name, bool turret, int height,
                             int primary_forward, int primary_sideways, int secondary_forward,
                             int secondary_sideways, bool crusher, bool harvester, bool dish, bool large, bool jammer,
                             bool gapper, int explosion)
    : TechnoTypeClass(RTTI_UNITTYPE, id, full_name, ini_name,
                      uint8_t(id == UNIT_HARVESTER || id == UNIT_MCV ? 2 : 1), height, primary_forward,
                      primary_sideways, secondary_forward, secondary_sideways, false, false, turret, true, 32,
                      SPEED_WHEEL, true, true, false, false, true, id == UNIT_JAMMER),
      IsCrateGoodie(id != UNIT_JAMMER && id != UNIT_GAPPER && id != UNIT_TRUCK),
      IsCrusher(crusher),
      IsHarvester(harvester),
      HasDish(dish),
      IsLargeImage(large),
      IsJammer(jammer),
      IsGapper(gapper),
      NoMovingFire(0),
      Type(int8_t(id)),
      ExplosionAnim(int8_t(explosion))
{
}

// Searches the static table and not the heap, so the answer is a row position and doesn't depend
// on the rules or on Populate_Heap. A negative result means the name is unknown, which is what
// Read_Scenario_Section tests for.
int UnitTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(UnitTypeTable, name);
}

// Gives null for a number whose slot is not allocated, so an id from outside can be tried here
// first. Ids, table rows and heap slots have to agree: a name is looked up as a row and the result
// is then used here as a slot.
UnitTypeClass* UnitTypeClass::Type_By_Index(int number)
{
    if (!UnitTypes.Is_Allocated(number)) return nullptr;
    return UnitTypes.Raw_Ptr(number);
}

void UnitTypeClass::Populate_Heap()
{
    // Adds the rows in table order, which keeps slot numbers equal to the ids written in the rows.
    // Moving a row without renumbering it would give vehicles the traits of another type. The heap
    // copies are the ones changed by the rules; the table itself is const.
    for (const UnitTypeClass& prototype : UnitTypeTable) new UnitTypeClass(prototype);
}

// The new vehicle is not on the map yet. The caller has to place it with Unlimbo or delete it, and
// a null house gives null instead of an ownerless vehicle.
ObjectClass* UnitTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new UnitClass(ID, house->Type_Number());
}

bool UnitTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

void UnitTypeClass::Pixel_Size(int& width, int& height) const
{
    // Three quarters of the picture's larger side, held to 48 pixels. A size of 24 gives 18; a
    // size of 80 gives 60 and is cut to 48. ImageSize comes from Init_Once, which never sets it
    // below 8.
    int side = ImageSize - ImageSize / 4;
    if (side > 48) side = 48;
    width = height = side;
}

void UnitTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (IconData != nullptr) {
        Draw_Shape_Frame(IconData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    } else if (ImageData != nullptr) {
        // With no icon the body picture stands in, at a frame one sixth of the way through the
        // facings: with 32 facings that is frame 5, a slanted view. With neither shape loaded
        // nothing is drawn.
        Draw_Shape_Frame(ImageData, FacingFrames / 6, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    }
}

bool UnitTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    // A section refused by the base class leaves both values below untouched. Each value is its
    // own default, so a missing key keeps what an earlier rules file set, and reading several
    // files in turn layers them.
    if (!TechnoTypeClass::Read_Rules_Section(ini)) return false;
    NoMovingFire = ini.Get_Bool(IniName, "NoMovingFire", NoMovingFire) ? 1 : 0;
    // The flag knows two outcomes, so the movement kind is tracked or wheeled after this line,
    // whatever it was before. The constructor starts with wheels, hence a type that never mentions
    // the key stays wheeled.
    MovementKind = ini.Get_Bool(IniName, "Tracked", MovementKind == SPEED_TRACK) ? SPEED_TRACK : SPEED_WHEEL;
    return true;
}

void UnitTypeClass::Init_Once()
{
    for (int number = 0; number < UnitTypes.Count(); ++number) {
        UnitTypeClass* type = UnitTypes.Active_Ptr(number);
        // An image name set for the type takes the place of its own name, so that one type can
        // borrow the pictures of another. Both the icon and the body file are built from the name
        // chosen here.
        const char* graphic = type->ImageName[0] != '\0' ? type->ImageName : type->IniName;
        // The 12 extra bytes hold the longer ending, eight characters for the icon, and the
        // closing zero. A name that still doesn't fit is cut by snprintf and does not run past the
        // buffer.
        char filename[sizeof(type->ImageName) + 12];
        std::snprintf(filename, sizeof(filename), "%sICON.SHP", graphic);
        type->IconData = Load_Type_Shape(filename);
        std::snprintf(filename, sizeof(filename), "%s.SHP", graphic);
        type->ImageData = Load_Type_Shape(filename);
        // A type without a body picture keeps size 8, and a smaller picture is raised to it, so
        // that sizes worked out from ImageSize never come to zero.
        int size = 8;
        if (type->ImageData != nullptr) {
            size = std::max(Keyframe_Width(type->ImageData), Keyframe_Height(type->ImageData));
            if (size < 8) size = 8;
        }
        type->ImageSize = size;
    }
    // The null tests make a second call keep shapes already found, and look again for those that
    // were not. The type pictures above have no such test and are loaded anew on each call.
    if (WakeShape == nullptr) WakeShape = Find_Keyframe_Shape("WAKE.SHP");
    if (TurretShape == nullptr) TurretShape = Find_Keyframe_Shape("TURR.SHP");
    if (SamShape == nullptr) SamShape = Find_Keyframe_Shape("SSAM.SHP");
    if (GunShape == nullptr) GunShape = Find_Keyframe_Shape("MGUN.SHP");
}

void UnitTypeClass::Add_All_To_Choice_List()
{
    for (int number = 0; number < UnitTypes.Count(); ++number) {
        const UnitTypeClass* type = UnitTypes.Active_Ptr(number);
        // Types without a body picture are left out, as the editor would have nothing to show for
        // them. This has to run after Init_Once, which fills ImageData.
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

// Moves a drawing position from the vehicle's centre to the mount of its upper part, changing x
// and y in place. The jeep's gun sits 4 pixels higher at any facing, the gap generator's dish
// wanders with the body's facing, and other types stay as they are. Draw_At therefore passes the
// body's facing here and not the turret's.
void UnitTypeClass::Turret_Adjust(int type, int facing, int& x, int& y)
{
    if (type == UNIT_JEEP) {
        y -= 4;
    } else if (type == UNIT_GAPPER) {
        int frame = Facing32[facing & 0xFF];
        x += DishOffset[frame][0];
        y += DishOffset[frame][1];
    }
}

void UnitTypeClass::Recoil_Adjust(int facing, int& x, int& y)
{
    int frame = Facing32[facing & 0xFF];
    x += RecoilOffset[frame][0];
    y += RecoilOffset[frame][1];
}

// The number of pips has to match the scale used in Pip_Fill_Count. The harvester shows one pip
// for four bails there, so its seven pips stand for 28 bails; the minelayer has one pip for each
// mine it can hold.
int UnitTypeClass::Pip_Count() const
{
    if (ID == UNIT_HARVESTER) return 7;
    if (ID == UNIT_MINELAYER) return MaxAmmo;
    return Passenger_Capacity();
}

UnitClass::UnitClass(int type, int house) : DriveClass(RTTI_UNIT, Units.ID(this), house), Class(UnitTypeClass::Type_By_Index(type))
{
    ReloadTimer = 0;
    // The turret starts in line with the body. Unlimbo sets both facings again once the vehicle is
    // placed, so this matters for a vehicle that is still off the map.
    TurretFacing = PrimaryFacing;
    if (Class.Is_Valid()) {
        Strength = int16_t(Class->MaxStrength);
        Ammo = Class->MaxAmmo;
        CanCloak = Class->IsCloakable;
        // A weapon set that is not a two-shooter starts with the right barrel flag on, a
        // two-shooter with it off. The values in this block need the type, so they are skipped
        // when the id named no allocated type.
        IsRightBarrel = !Class->Is_Two_Shooter();
    }
    Track_New_Object(this);
}

// The registration made at the end of the constructor is undone here in any case, but the
// farewells in the block are made in a running game with a valid type alone. Outside a game the
// objects they would reach, such as teams and map cells, may be going away as well.
UnitClass::~UnitClass()
{
    // A vehicle that goes during a game leaves everything that still names
    // it: its team, the map, the display layers and the logic list; the
    // passengers still aboard go with it.
    if (GameRunning && Class.Is_Valid()) {
        if (Team.Is_Valid()) Team->Remove_Member(this);
        while (ObjectClass* passenger = Cargo.Detach_First()) delete passenger;
        // Code such as Crush_Cell takes a vehicle off the map before deleting it, so a second
        // Limbo is avoided by asking first.
        if (!IsInLimbo) Limbo();
    }
    Track_Gone_Object(this);
}

bool UnitClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    if (!DriveClass::Start_Driver(coord)) return false;
    // Marks the track by StepCoord, not by the coordinate passed in, and not before the base class
    // has agreed to the start. Marking earlier would leave a claim on cells behind when the start
    // is refused.
    Mark_Track(StepCoord, true);
    return true;
}

int UnitClass::Pip_Fill_Count() const
{
    const UnitTypeClass& type = *Class;
    if (type.Passenger_Capacity() > 0) return Cargo.How_Many();
    if (type.ID == UNIT_MINELAYER && Ammo > 0 && type.MaxAmmo > 0) {
        // The load is scaled to 256ths and rounded to whole pips. With 2 mines of 5 and 5 pips the
        // ratio is 102, and (510 + 128) >> 8 gives 2; without the added 128 it would give 1. A
        // layer with any mine left shows at least one pip, so an empty row means it is truly out.
        int count = type.Pip_Count();
        int ratio = int(int64_t(Ammo) * 256 / type.MaxAmmo);
        int fill = int((int64_t(count) * ratio + 128) >> 8);
        return fill < 1 ? 1 : fill;
    }
    // Gold and gems count alike, and the division drops the remainder: 3 bails show nothing, 4
    // show one pip. Take_Damage uses this number to ask whether there is a load worth saving, so 3
    // bails do not count there either.
    if (type.ID == UNIT_HARVESTER) return (GoldBails + GemBails) / 4;
    return 0;
}

const ObjectTypeClass& UnitClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

void UnitClass::Walk(RecordWalker& w)
{
    DriveClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, UNIT_COUNT - 1);
    w.Int("FlagOwner", FlagOwner, 1, -1, HOUSE_COUNT - 1);
    // Packs four fields into twelve bits: dumping in bit 0, gold in bits 1 to 5, gems in bits 6 to
    // 10 and the scatter flag in bit 11. Dumping with 3 gold and 2 gems gives 1 + 6 + 128 = 135.
    // The two functions must change together, and a bail count above 31 would lose its upper bits.
    w.Bits("UnitFlags",
           [&] {
               return uint32_t(IsDumping | (GoldBails & 31) << 1 | (GemBails & 31) << 6 | ScatterWhenIdle << 11);
           },
           [&](uint32_t v) {
               IsDumping = v & 1;
               GoldBails = uint8_t((v >> 1) & 31);
               GemBails = uint8_t((v >> 6) & 31);
               ScatterWhenIdle = (v >> 11) & 1;
           },
           2);
    w.Int("Bails", Bails, 4);
    w.Int("ShroudMask", ShroudMask, 4);
    w.Int("ShroudCell", ShroudCell, 2, 0, MAP_CELL_TOTAL - 1);
    Walk_Countdown(w, "ReloadTimer", ReloadTimer);
    w.Int("TurretFacing.Current", TurretFacing.Current, 1);
    w.Int("TurretFacing.Desired", TurretFacing.Desired, 1);
}

void UnitClass::Decode_Pointers()
{
    DriveClass::Decode_Pointers();
    // Walk has already limited the id to the range of the table, but a number in range may still
    // name a slot that isn't allocated. That is caught here, before methods follow Class to read
    // the traits.
    if (UnitTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_UNITTYPE, uint32_t(Class.ID)));
}

namespace {

// A vehicle on guard that drove off the playfield after it had entered the
// map has left the game: its team learns that a member went off the map,
// and the vehicle is gone (true).
bool Leaves_The_Map(UnitClass* unit)
{
    // Both tests protect vehicles that are rightly outside: one still driving in has not entered
    // the map yet, and one with a mission other than guard may be crossing the border on its way.
    if (unit->Mission != MISSION_GUARD || !unit->HasEnteredMap) return false;
    if (Map.In_Playfield(Cell_Of_Coord(unit->Center_Coord()))) return false;
    if (unit->Team.Is_Valid()) unit->Team->IsMemberOffMap = 1;
    // Halting comes before the deletion so that a carried flag is planted through
    // Halt_All_Activity instead of vanishing with its carrier. After a true answer the pointer is
    // dead, and the callers return at once.
    unit->Halt_All_Activity();
    delete unit;
    return true;
}

// The mine buildings: they never block a vehicle and explode under an
// enemy one.
bool Is_Mine(const ObjectClass* object)
{
    // Accepts null and objects of any kind, so callers need not sort them first. The cast is
    // allowed because the kind has just been checked.
    if (object == nullptr || object->What_Am_I() != RTTI_BUILDING) return false;
    int type = static_cast<const BuildingClass*>(object)->Techno_Type_Class().ID;
    return type == Mine_Type(true) || type == Mine_Type(false);
}

// The facing from one coordinate to another.
int Facing_Between(COORDINATE from, COORDINATE to)
{
    return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

constexpr int RELOAD_FRAMES = 450;
constexpr int ANIM_NAPALM3 = 9;
constexpr int ANIM_CORPSE1 = 56;
constexpr int VOC_SQUISH = 71;
constexpr int VOC_WALL_KILL = 106;
// The cell offsets of the eight directions, north first, clockwise.
constexpr int NEIGHBOUR_OFFSET[8] = {-128, -127, 1, 129, 128, 127, -1, -129};

}  // namespace

// Hard obstacles end the check with MOVE_NO, while softer ones raise the result through std::max
// so that the worst one met decides. That relies on the order of the MoveResult values. Some
// objects, such as a mine or the tethered contact, give MOVE_OK at once and skip the rest,
// including the land test. The second parameter, a direction, is not used.
MoveResult UnitClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(cell)) return MOVE_NO;
    // Cells outside the playfield are refused except while objects are being set up, when
    // ScenarioInitDepth is above zero, or when the vehicle's team is busy. Without these
    // exceptions nothing could be placed beyond the border or driven across it.
    if (ScenarioInitDepth <= 0 && !Is_Team_Busy() && !Map.In_Playfield(cell)) return MOVE_NO;
    const UnitTypeClass& type = *Class;
    const CellClass& at = Map[cell];
    const HouseClass* house = House.Is_Valid() ? &*House : nullptr;
    bool human = house != nullptr && house->IsHuman;
    int result = MOVE_OK;
    bool wall_exception = false;

    // Overlays: crates keep the computer away, walls block but may be
    // crushed or shot through.
    if (const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(at.OverlayType)) {
        if (overlay->IsCrate && !human && Session.Type == GAME_NORMAL) return MOVE_NO;
        if (overlay->IsWall) {
            const WeaponTypeClass* weapon = type.Primary;
            // Walls block an unarmed vehicle whatever its tracks could do, since this comes before
            // the crusher test.
            if (weapon == nullptr) return MOVE_NO;
            bool owner_ally = house != nullptr && at.OwnerHouse >= 0 && house->Is_Ally(int(at.OwnerHouse));
            if (overlay->IsCrushable && type.IsCrusher) {
                // A human's crusher may drive straight at a wall, while a computer's is told to
                // shoot a hostile one first. The exception set below skips the land test, where
                // the ground under the wall might count as impassable. A wall of the own side sets
                // no exception, so the land decides there.
                result = human || owner_ally ? MOVE_OK : MOVE_DESTROYABLE;
                wall_exception = !owner_ally;
            } else {
                const WarheadTypeClass* warhead = weapon->Warhead;
                bool breaks = warhead != nullptr &&
                              (warhead->IsWallBreaker || (warhead->IsWoodBreaker && overlay->IsWooden));
                // For a human's vehicle a wall it can't crush is a plain obstacle, even when its
                // warhead could break it; the order to shoot has to come from the player. Only the
                // computer's vehicles get the answer that the way can be shot free.
                if (!breaks || human || owner_ally) return MOVE_NO;
                result = MOVE_DESTROYABLE;
            }
        }
    }

    // What stands in the cell.
    bool crushable_noted = false;
    for (const ObjectClass* object = at.Cell_Occupier(); object != nullptr; object = object->Next) {
        if (object == this) continue;
        if (Is_Mine(object)) {
            // A mine normally counts as free ground, which also ends the check. With IsMineAware
            // on, an allied mine falls through instead and is then refused further down as an
            // allied building, so the vehicle drives around it.
            if (!(Rules.IsMineAware && house != nullptr && house->Is_Ally(object))) return MOVE_OK;
        }
        // The partner in radio contact must not block the vehicle it has called in. A tethered
        // vehicle may enter whatever the partner is; without a tether this holds for the repair
        // depot alone.
        if (object == Contact_With_Whom()) {
            if (IsTethered) return MOVE_OK;
            if (object->What_Am_I() == RTTI_BUILDING &&
                static_cast<const TechnoClass*>(object)->Techno_Type_Class().ID == BUILDING_FIX) {
                return MOVE_OK;
            }
        }
        if (Mission == MISSION_ENTER && IsTethered && As_Target(object) == Destination) return MOVE_OK;
        RTTIType kind = object->What_Am_I();
        if (house != nullptr && house->Is_Ally(object)) {
            bool moving = false;
            if (Is_Foot_Kind(kind)) {
                const FootClass* foot = static_cast<const FootClass*>(object);
                moving = foot->Destination != TARGET_NONE || foot->IsDriving;
                if (moving) {
                    int mine = (PrimaryFacing.Current_Facing() + 16) >> 5;
                    int theirs = (foot->PrimaryFacing.Current_Facing() + 16) >> 5;
                    // Facings are rounded to eighths of a circle, and a difference of 4 means
                    // head-on: 0 against 128 gives 0 and 4. Two allies that meet this way within
                    // 512 units would wait for each other without end, so the cell is refused and
                    // a new path is needed. The mask with 7 takes care of the wrap past north.
                    if (((mine - theirs) & 7) == 4 && Distance_Between(foot->Target_Coord(), Center_Coord()) < 512) {
                        return MOVE_NO;
                    }
                    result = std::max(result, int(MOVE_MOVING_BLOCK));
                }
            }
            if (!moving) {
                if (kind == RTTI_BUILDING) return MOVE_NO;
                CELL own = Cell_Of_Coord(Center_Coord());
                // An ally that stands still is worth waiting for or asking aside when its cell
                // lies in the same zone as the vehicle. Across a zone border the cell is refused,
                // as is one held by an allied building.
                if (Map.Is_Valid_Cell(own) && Map[own].ZoneNumber != at.ZoneNumber) return MOVE_NO;
                result = std::max(result, int(MOVE_TEMP));
            }
        } else {
            // For objects that are not allied the order counts: a cloaked one is reported as such
            // before anything is said about crushing or shooting it. A crushable one in a
            // crusher's way is merely noted, because a vehicle's claim on the same cell may still
            // spoil it below. Terrain objects always block here.
            if (Is_Combat_Kind(kind) && static_cast<const TechnoClass*>(object)->CloakState == CLOAKED) {
                result = std::max(result, int(MOVE_CLOAK));
            } else if (type.IsCrusher && object->Type_Class().IsCrushable) {
                crushable_noted = true;
            } else {
                if (type.Primary == nullptr || kind == RTTI_TERRAIN) return MOVE_NO;
                result = std::max(result, int(MOVE_DESTROYABLE));
            }
        }
    }

    // The land itself.
    if (!wall_exception && result != MOVE_DESTROYABLE) {
        // A speed of zero for the movement kind makes the land impassable. Kinds outside the table
        // are treated as wheels so that the index stays in range. The test is skipped when
        // something must be destroyed first, as the cell will be asked about again after that.
        int kind = type.MovementKind < LAND_SPEED_COUNT ? type.MovementKind : int(SPEED_WHEEL);
        if (at.LandType >= LAND_COUNT || LandTable[at.LandType].Speed[kind].Raw() == 0) return MOVE_NO;
    }

    // Infantry spots and reservations not told by the occupier list.
    if (result == MOVE_OK && !crushable_noted && at.OccupancyBits != 0) {
        // Looks at the bits only when the list of occupants gave no reason to stop. A vehicle's
        // claim on the cell, or allied infantry on its way there, is answered as a moving block,
        // so the caller waits and does not plan around it.
        if ((at.OccupancyBits & OCCUPY_VEHICLE) != 0 ||
            (house != nullptr && at.InfantryHouse >= 0 && house->Is_Ally(int(at.InfantryHouse)))) {
            return MOVE_MOVING_BLOCK;
        }
        // Other infantry spots are no hindrance to a crusher, which ends with MOVE_OK. A vehicle
        // that can't crush needs a primary weapon with a projectile that works against the ground;
        // otherwise the cell is closed to it.
        if (!type.IsCrusher) {
            if (type.Primary == nullptr) return MOVE_NO;
            const BulletTypeClass* projectile = type.Primary->Projectile;
            return projectile != nullptr && projectile->IsAntiGround ? MOVE_DESTROYABLE : MOVE_NO;
        }
    }

    // Something crushable was seen, yet a vehicle also claims the cell. Unless a vehicle found in
    // the list is itself crushable, the claim may belong to one that is just driving in, and the
    // answer is to wait.
    if (crushable_noted && (at.OccupancyBits & OCCUPY_VEHICLE) != 0) {
        const ObjectClass* vehicle = nullptr;
        for (const ObjectClass* object = at.Cell_Occupier(); object != nullptr; object = object->Next) {
            if (object != this && object->What_Am_I() == RTTI_UNIT) vehicle = object;
        }
        if (vehicle == nullptr || !vehicle->Type_Class().IsCrushable) return MOVE_MOVING_BLOCK;
    }
    return MoveResult(result);
}

bool UnitClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    // Rounds to the nearest of eight directions: 100 becomes 116 & 0xE0 = 96, and 250 becomes 266
    // & 0xE0 = 0, which wraps to north as it should. Body and turret get the same value, so a
    // vehicle always appears with its turret in line.
    int direction = (facing + 16) & 0xE0;
    if (!FootClass::Unlimbo(coord, direction)) return false;
    TurretFacing.Set_Current(uint8_t(direction));
    TurretFacing.Set_Desired(uint8_t(direction));
    if (House.Is_Valid() && Class.Is_Valid()) {
        // One bit per type id, so ids must stay below 32. The bits are set at placement and not in
        // the constructor: a vehicle that is built but finds no room isn't counted.
        House->UnitTypesOwned |= 1u << Class->ID;
        House->UnitTypesActive |= 1u << Class->ID;
    }
    // A vehicle able to cloak is hidden from its very first moment on the map. One placed again
    // later, after it has entered the map, keeps the state it had.
    if (CanCloak && !HasEnteredMap) CloakState = CLOAKED;
    FiringStage = StageCounter();
    return true;
}

void UnitClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    if (Height == 0 && !IsDumping && !IsDriving && Door.Is_Door_Closed()) Start_Queued_Mission();
    DriveClass::Per_Tick_Logic();
    // The base logic may have destroyed the vehicle or taken it off the map, and one in the air
    // neither fires nor aims from here. The type is fetched after this line for that reason.
    if (!IsActive || IsInLimbo || Height != 0) return;
    const UnitTypeClass& type = *Class;

    // Firing.
    if (Target != TARGET_NONE && type.Primary != nullptr) {
        int which = Choose_Weapon(Target);
        switch (Can_Fire(Target, which)) {
        case FIRE_OK:
            // IsFiring widens the area given by Overlap_List, so the old area has to be lifted
            // before the flag changes and the new one put down after it. Changing the flag outside
            // such a pair would leave cells marked that are no longer lifted.
            Mark_On_Map(MARK_OVERLAP_UP);
            IsFiring = 0;
            Mark_On_Map(MARK_OVERLAP_DOWN);
            Fire_At(Target, which);
            break;
        case FIRE_FACING:
            // Turns just the turret. A tracked vehicle without one is turned by the aiming step
            // below, which runs in the same tick.
            TurretFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
            break;
        case FIRE_CLOAKED:
            Mark_On_Map(MARK_OVERLAP_UP);
            IsFiring = 0;
            Mark_On_Map(MARK_OVERLAP_DOWN);
            Start_Uncloak();
            break;
        default:
            break;
        }
    }
    if (!IsActive) return;

    // Aiming: the turret, the dish or (tracked, turretless) the body.
    if (Target != TARGET_NONE && !IsRotating) {
        // Vehicles with a turret aim it even while driving. Without one the whole body has to
        // turn, which is left to tracked vehicles that stand still and have nowhere to go; turning
        // in the middle of a drive would fight with the track being followed.
        int dir = Facing_Between(Center_Coord(), As_Coord(Target));
        if (type.HasTurret) {
            TurretFacing.Set_Desired(uint8_t(dir));
        } else if (type.MovementKind == SPEED_TRACK && Destination == TARGET_NONE && !IsDriving &&
                   PrimaryFacing.Current_Facing() != dir) {
            PrimaryFacing.Set_Desired(uint8_t(dir));
        }
    }
    if (type.HasDish) {
        Mark_On_Map(MARK_FORCE_REDRAW);
        // A dish never aims: its facing grows by 8 each tick and wraps in the byte, so a full turn
        // takes 32 ticks. Current and desired are set to the same value so that no turning is left
        // over.
        uint8_t next = uint8_t(TurretFacing.Current_Facing() + 8);
        TurretFacing.Set_Current(next);
        TurretFacing.Set_Desired(next);
        Mark_On_Map(MARK_FORCE_REDRAW);
    } else {
        // Worked out afresh each tick: it ends up true just when the turret still has some way to
        // go after this tick's step of ROT + 1. Can_Fire reads it to hold back shots that can't
        // steer.
        IsRotating = 0;
        if (type.HasTurret) {
            if (IsTurretLocked) TurretFacing.Set_Desired(PrimaryFacing.Current_Facing());
            if (TurretFacing.Desired_Facing() != TurretFacing.Current_Facing()) {
                Mark_On_Map(MARK_REDRAW);
                if (TurretFacing.Turn_Toward(type.ROT + 1)) Mark_On_Map(MARK_REDRAW);
                IsRotating = TurretFacing.Desired_Facing() != TurretFacing.Current_Facing();
            }
            // With nothing to shoot at, the turret looks toward the destination, or lines up with
            // the body when there is none. This sets the wish alone; the turning starts on the
            // next tick.
            if (!IsRotating && !IsTurretLocked && Target == TARGET_NONE) {
                if (Destination != TARGET_NONE) {
                    TurretFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Destination))));
                } else {
                    TurretFacing.Set_Desired(PrimaryFacing.Current_Facing());
                }
            }
        }
    }

    if (Leaves_The_Map(this)) return;

    // The rocket launcher reloads standing still.
    if (type.ID == UNIT_V2 && Ammo < type.MaxAmmo) {
        if (IsDriving) {
            // Adding one frame makes up for the one that passes, so the countdown stands still
            // while the launcher drives and goes on from the same place when it stops.
            ReloadTimer = ReloadTimer.Value() + 1;
        } else if (ReloadTimer.Value() == 0) {
            ++Ammo;
            // The wait starts again only while there is still ammunition missing. The redraw is
            // needed because Shape_Number uses other frames for an empty launcher.
            if (Ammo < type.MaxAmmo) ReloadTimer = RELOAD_FRAMES;
            Mark_On_Map(MARK_REDRAW);
        }
    }

    // A transport shuts its door unless someone is boarding.
    if (type.Passengers > 0 && !Door.Is_Door_Closed() && Mission != MISSION_UNLOAD) {
        // The partner is asked whether it still wants in, and any answer but RADIO_ROGER,
        // including none at all, closes the door. Unloading is left out above because its own
        // steps open and close the door, and this would shut it between two passengers.
        if (Transmit_Message(RADIO_TRYING_TO_LOAD) != RADIO_ROGER) Door.Start_Closing(10, 2);
    }

    // Asked a second time so that a mission queued during this tick starts without waiting for the
    // next one. An open door, a drive or a dump in progress holds it back, so that those finish
    // first.
    if (!IsDumping && !IsDriving && Door.Is_Door_Closed()) Start_Queued_Mission();
    // A flag carrier may not hide, so a cloak that took hold in spite of the flag is dropped on
    // the same tick.
    if (CloakState == CLOAKED && FlagOwner != -1) Force_Uncloak();
}

FireErrorType UnitClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    FireErrorType answer = TechnoClass::Can_Fire(target, which);
    if (answer != FIRE_OK) return answer;
    const UnitTypeClass& type = *Class;
    if (type.NoMovingFire && Destination != TARGET_NONE) return FIRE_CANT;
    const WeaponTypeClass* weapon = which == 0 ? type.Primary : type.Secondary;
    int rot = weapon != nullptr && weapon->Projectile != nullptr ? weapon->Projectile->ROT : 0;
    // A projectile that turns in flight may leave while the turret is still moving; a straight one
    // has to wait, unless the vehicle is already in the middle of firing.
    if (IsRotating && !IsFiring && rot == 0) return FIRE_ROTATING;
    int dir = Facing_Between(Center_Coord(), As_Coord(target));
    int facing = type.HasTurret ? TurretFacing.Current_Facing() : PrimaryFacing.Current_Facing();
    // The cast to a signed byte gives the short way round: direction 10 and facing 250 differ by
    // -240, which becomes 16. That is too far off for a straight shot, whose limit is 7. A
    // steering projectile divides it by 4, so 16 counts as 4 and up to 31 is allowed.
    int d = std::abs(int(int8_t(uint8_t(dir - facing))));
    if (rot != 0) d /= 4;
    if (d > 7) return FIRE_FACING;
    return FIRE_OK;
}

BulletClass* UnitClass::Fire_At(TARGET target, int which)
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    const WeaponTypeClass* weapon = which == 0 ? type.Primary : type.Secondary;
    if (weapon == nullptr || Can_Fire(target, which) != FIRE_OK) return nullptr;
    BulletClass* bullet = TechnoClass::Fire_At(target, which);
    // Starts the countdown only when none is running, so that a shot fired during a reload does
    // not push the next missile further away. Per_Tick_Logic does the counting from here.
    if (type.ID == UNIT_V2 && ReloadTimer.Value() == 0) ReloadTimer = RELOAD_FRAMES;
    return bullet;
}

bool UnitClass::Aim_Turret(int)
{
    // There is nothing to wait for: Per_Tick_Logic steers the turret on its own, so a caller may
    // always go on.
    return true;
}

int UnitClass::Crew_Type() const
{
    GAME_ASSERT(IsActive);
    if (Class->Primary != nullptr) return TechnoClass::Crew_Type();
    // An unarmed vehicle carries a civilian, one of two kinds with even chances: draws from 50 to
    // 99 give the first and 0 to 49 the second.
    return CurrentScenario.SyncRandom(0, 99) >= 50 ? INFANTRY_C7 : INFANTRY_C1;
}

int UnitClass::Turret_Facing() const
{
    GAME_ASSERT(IsActive);
    return Class->HasTurret ? TurretFacing.Current_Facing() : PrimaryFacing.Current_Facing();
}

int UnitClass::Fire_Direction() const
{
    GAME_ASSERT(IsActive);
    return Class->HasTurret ? TurretFacing.Current_Facing() : TechnoClass::Fire_Direction();
}

TARGET UnitClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // The weapons widen the search to what either of them can hit. The building bit is removed
    // after that, or a weapon could bring it back; this keeps a human's vehicles from opening fire
    // on buildings by themselves.
    if (type.Primary != nullptr) threat |= type.Primary->Allowed_Threats();
    if (type.Secondary != nullptr) threat |= type.Secondary->Allowed_Threats();
    if (House.Is_Valid() && House->IsHuman) threat &= ThreatType(~THREAT_BUILDINGS);
    return FootClass::Find_Best_Target(threat);
}

void UnitClass::Halt_All_Activity()
{
    GAME_ASSERT(IsActive);
    // A carrier that halts plants the flag it carries where it stands.
    if (FlagOwner != -1) {
        HouseClass* owner = HouseClass::Find_By_Type(FlagOwner);
        // The second argument of false and a cell in place of a vehicle set this call apart from
        // the one in Cell_Entry_Process, where the flag goes onto its taker. The halt in the base
        // class comes after it.
        if (owner != nullptr) owner->Flag_Attach(Cell_Of_Coord(Center_Coord()), false);
    }
    FootClass::Halt_All_Activity();
}

void UnitClass::Enter_Idle_Mode(bool initial)
{
    GAME_ASSERT(IsActive);
    if (ScatterWhenIdle) {
        ScatterWhenIdle = false;
        Scatter(0, true);
    }
    // A finished move ends the radio contact before a queued destination is fetched below. The
    // order matters, because fetching one fills Destination and the move would no longer look
    // finished.
    if (Mission == MISSION_MOVE && Destination == TARGET_NONE) Transmit_Message(RADIO_OVER_OUT);
    Next_Queued_Destination();
    const UnitTypeClass& type = *Class;
    MissionType order;
    if (Destination != TARGET_NONE) {
        order = MISSION_MOVE;
    } else if (Is_Weapon_Equipped()) {
        // An armed vehicle already in one of these resting missions keeps it. Without this a
        // sleeping or harmless vehicle would wake up each time it was told to idle.
        if (Mission == MISSION_SLEEP || Mission == MISSION_GUARD || Mission == MISSION_STICKY ||
            Mission == MISSION_GUARD_AREA || Mission == MISSION_HARMLESS) {
            return;
        }
        order = MISSION_GUARD_AREA;
        // Guarding an area means leaving one's post to chase, so it takes a house that is clever
        // enough and a vehicle without a team, whose orders come from the team.
        if ((House.Is_Valid() && House->IQ < Rules.IQGuardArea) || Team.Is_Valid()) order = MISSION_GUARD;
    } else if (type.IsHarvester) {
        // A harvester in radio contact may be on its way into a refinery, and one with a harvest
        // order needs no second; clearing its targets below would break either off.
        if (In_Radio_Contact() || Mission == MISSION_HARVEST || MissionQueue == MISSION_HARVEST) return;
        Assign_Target(TARGET_NONE);
        Assign_Destination(TARGET_NONE);
        order = MISSION_HARVEST;
        CELL cell = Cell_Of_Coord(Center_Coord());
        // A human's harvester that falls idle away from ore stays where the player sent it. At its
        // first start, or for the computer, it goes looking for ore regardless.
        if (!initial && House.Is_Valid() && House->IsHuman && Map.Is_Valid_Cell(cell) &&
            Map[cell].LandType != LAND_ORE) {
            order = MISSION_GUARD;
        }
    } else if (IsOnLoan && Cargo.How_Many() > 0 && !Team.Is_Valid()) {
        // A lent transport brought its passengers: it lets them out first.
        Assign_Mission(MISSION_UNLOAD);
        Start_Queued_Mission();
        return;
    } else {
        Assign_Target(TARGET_NONE);
        Assign_Destination(TARGET_NONE);
        order = MISSION_GUARD;
    }
    Assign_Mission(order);
}

int UnitClass::Mission_Guard()
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // Once its house has begun production a harvester goes to work for the
    // refinery and a construction vehicle sets up a base.
    if (House.Is_Valid() && House->IsProducing) {
        if (type.IsHarvester && House->Building_Count(BUILDING_PROC) > 0) {
            Assign_Mission(MISSION_HARVEST);
            return 15 + CurrentScenario.SyncRandom(1, 5);
        }
        if (type.ID == UNIT_MCV) {
            Assign_Mission(MISSION_UNLOAD);
            return 15 + CurrentScenario.SyncRandom(1, 5);
        }
    }
    return FootClass::Mission_Guard();
}

int UnitClass::Mission_Move()
{
    GAME_ASSERT(IsActive);
    // A harvester that drives off is no longer digging, and Shape_Number would otherwise be free
    // to pick digging frames at its next stop. A door left open is shut for the same drive.
    IsHarvesting = 0;
    if (Door.Is_Door_Open()) Door.Start_Closing(10, 2);
    return FootClass::Mission_Move();
}

int UnitClass::Mission_Hunt()
{
    GAME_ASSERT(IsActive);
    if (Class->ID == UNIT_MCV) return Deploy_Hunt();
    return FootClass::Mission_Hunt();
}

int UnitClass::Mission_Unload()
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // One mission stands for different work depending on the type: dumping ore, deploying, letting
    // passengers out or laying a mine. The harvester trait is asked before the id. The two values
    // for Unload_Passengers tell whether the vehicle has a door to open first.
    if (type.IsHarvester) return Dump_Load();
    switch (type.ID) {
    case UNIT_MCV: return Deploy_Step();
    case UNIT_APC: return Unload_Passengers(true);
    case UNIT_TRUCK: return Unload_Passengers(false);
    case UNIT_MINELAYER: return Lay_Mine_Step();
    default: return 15;
    }
}

bool UnitClass::Should_Crush(const TechnoClass* source) const
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // The cheap tests on both vehicles come first, then the distance, then the owner. A human's
    // vehicle never crushes by its own decision, and neither does one of a house at difficulty 2.
    if (!type.IsCrusher || source == nullptr || !source->Type_Class().IsCrushable) return false;
    if (Distance_Between(source->Target_Coord(), Center_Coord()) >= Rules.Crush) return false;
    if (!House.Is_Valid() || House->IsHuman || House->Difficulty == 2) return false;
    // A weapon with a wood-breaking warhead is left to do its work from a distance, and a house
    // below the IQCrush level doesn't know the trick. A spy never provokes it.
    if (type.Primary != nullptr && type.Primary->Warhead != nullptr && type.Primary->Warhead->IsWoodBreaker) {
        return false;
    }
    if (House->IQ < Rules.IQCrush) return false;
    if (source->What_Am_I() == RTTI_INFANTRY && source->Techno_Type_Class().ID == INFANTRY_SPY) return false;
    return true;
}

void UnitClass::Crush_Cell(CELL cell, bool warning)
{
    GAME_ASSERT(IsActive);
    if (!Class->IsCrusher || !Map.Is_Valid_Cell(cell)) return;
    CellClass& at = Map[cell];
    // The warning pass goes out before the vehicle arrives: it makes infantry scatter and crushes
    // nothing. The crushing pass below comes with the actual entry.
    if (warning) {
        if ((at.OccupancyBits & OCCUPY_SPOTS) != 0) at.Scatter_Occupants(Center_Coord(), true, false);
        return;
    }
    bool crushed = false;
    ObjectClass* object = at.Cell_Occupier();
    while (object != nullptr) {
        // The successor is read first, since the object may be deleted further down and its Next
        // with it.
        ObjectClass* next = object->Next;
        if (object != this && object->Type_Class().IsCrushable && House.Is_Valid() && !House->Is_Ally(object) &&
            Distance_Between(Center_Coord(), object->Center_Coord()) < 128) {
            Sound_Effect_At(VOC_SQUISH, Center_Coord());
            new AnimClass(ANIM_CORPSE1, object->Center_Coord());
            object->Record_Kill(this);
            // Lifted from the map before Limbo and deletion, and the kill is recorded before that
            // while the victim still stands there with its owner.
            object->Mark_On_Map(MARK_LIFT);
            object->Limbo();
            delete object;
            crushed = true;
        }
        object = next;
    }
    // Running something over gives a cloaked vehicle away, once per pass however many were
    // crushed.
    if (crushed) Start_Uncloak();
}

void UnitClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    CELL cell = Cell_Of_Coord(Center_Coord());
    if (!Map.Is_Valid_Cell(cell)) {
        DriveClass::Cell_Entry_Process(stage);
        return;
    }
    const UnitTypeClass& type = *Class;
    // A construction vehicle on its way to deploy tries at every cell.
    if ((stage == 0 || stage == 2) && IsDeploying) {
        Try_To_Deploy();
        if (!IsActive || IsInLimbo) return;
    }
    if (stage == 2) {
        // True means that the vehicle is gone or rides in a transport now, so nothing below may
        // run, not even the base class.
        if (Dock_Arrival(cell)) return;
        if (Leaves_The_Map(this)) return;
        // The first arrival after the flag was set looks over the full range; later ones use the
        // shorter form, as most of the surroundings are known by then.
        if (NeedsFullLook) {
            NeedsFullLook = 0;
            Look_Around(false);
        } else {
            Look_Around(true);
        }
        if (type.IsGapper) Shroud_Gap();
        if (!IsDumping) Start_Queued_Mission();
        // A vehicle that can't fire on the move has just come to its final stop. A quarter of its
        // usual rearming time has to pass before the first shot, so it can't stop and shoot in the
        // same tick.
        if (type.NoMovingFire && Destination == TARGET_NONE && Path[0] == FACING_NONE_PATH) {
            ArmTimer = uint32_t(Rearm_Delay(true) / 4);
        }
        // Capture the flag: a flag lying here is taken, a carrier is seen
        // by the house it robbed, and one that brings a flag home wins it.
        CellClass& here = Map[cell];
        if (FlagOwner == -1 && here.HasFlag && here.OwnerHouse != Owner()) {
            if (HouseClass* loser = HouseClass::Find_By_Type(here.OwnerHouse)) loser->Flag_Attach(this, false);
        }
        if (FlagOwner != -1) {
            // The robbed player sees the surroundings of the carrier at each cell it reaches,
            // which lets him follow his flag.
            if (PlayerPtr != nullptr && House != PlayerPtr && FlagOwner == PlayerPtr->Type_Number()) {
                Map.Reveal_Area(cell, type.Sight, House, true);
            }
            HouseClass* robbed = HouseClass::Find_By_Type(FlagOwner);
            // FlagCell is the carrier's own home spot, and 0 means that the house has none.
            // Bringing a stolen flag there takes it off the vehicle and defeats the house it came
            // from.
            if (House.Is_Valid() && House->FlagCell != 0 && CELL(House->FlagCell) == cell && robbed != nullptr) {
                robbed->Flag_Remove(As_Target(this), true);
                robbed->Set_Defeated();
            }
        }
        // An enemy mine goes off under the vehicle.
        for (ObjectClass* object = Map[cell].Cell_Occupier(); object != nullptr; object = object->Next) {
            // Mines of the own side and of allies are passed over. The object is deleted once its
            // mine goes off, and the loop ends there, so its Next is never read and at most one
            // mine explodes per arrival.
            if (!Is_Mine(object) || (House.Is_Valid() && House->Is_Ally(object))) continue;
            bool anti_vehicle = static_cast<TechnoClass*>(object)->Techno_Type_Class().ID == Mine_Type(true);
            int anim = Choose_Explosion_Anim(Rules.AVMineDamage, 1, Map[cell].LandType);
            if (anim != ANIM_NONE) new AnimClass(anim, object->Center_Coord());
            object->Limbo();
            delete object;
            if (anti_vehicle) {
                // Take_Damage changes the number through its reference, so it gets a copy and the
                // rules keep theirs. The other kind of mine is used up with an explosion as well
                // but does the vehicle no harm.
                int damage = Rules.AVMineDamage;
                Take_Damage(damage, 0, 1, nullptr);
                if (!IsActive) return;
            }
            break;
        }
    }
    // A tracked vehicle flattens a crushable wall.
    if (type.MovementKind == SPEED_TRACK) {
        const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(Map[cell].OverlayType);
        if (overlay != nullptr && overlay->IsCrushable) {
            Sound_Effect_At(VOC_WALL_KILL, Cell_Center_Coord(cell));
            // Damages the wall six times in the same step, since a single blow may leave part of
            // it standing. The cell is looked up again for each blow.
            for (int blow = 0; blow < 6; ++blow) Map[cell].Damage_Wall(100);
        }
    }
    Crush_Cell(cell, false);
    if (!IsActive) return;
    DriveClass::Cell_Entry_Process(stage);
}

// Handles three moments of a radio contact: backed up to a building, driven onto a transport, and
// clear of a building again. True tells Cell_Entry_Process that the vehicle can no longer be used
// here; false lets the arrival go on as usual, even when a message was sent.
bool UnitClass::Dock_Arrival(CELL cell)
{
    GAME_ASSERT(IsActive);
    RadioClass* contact = Contact_With_Whom();
    if (contact == nullptr) return false;
    const TARGET contact_target = As_Target(contact);

    // Backed up to the building one cell north: it is told the vehicle is
    // in; a refusal sends the vehicle off again.
    const CELL north = Offset_Cell(cell, 0, -1);
    // The vehicle stops one cell south of the building's nearest row, so the partner is looked for
    // in the cell to the north. At the top edge there is no such cell, and the test on north keeps
    // the map from being read there.
    if (IsTethered && Mission == MISSION_ENTER && north >= 0 && Map[north].Building_Here() == contact) {
        RadioMessageType answer = Transmit_Message(RADIO_IM_IN);
        if (!IsActive) return true;
        if (answer != RADIO_ROGER && answer != RADIO_ATTACH) Scatter(0, true);
        return !IsActive;
    }

    // Driven onto the transport it was sent into: aboard.
    if (Mission == MISSION_ENTER && Destination == contact_target &&
        Cell_Of_Coord(contact->Center_Coord()) == cell && Is_Combat_Kind(contact->What_Am_I())) {
        // The transport's answer decides. After RADIO_ATTACH the vehicle leaves the map first and
        // joins the hold second, so that it is never in both at once. Any other answer leaves it
        // standing on its cell.
        if (Transmit_Message(RADIO_IM_IN) == RADIO_ATTACH && IsActive) {
            TechnoClass* transport = static_cast<TechnoClass*>(contact);
            Limbo();
            transport->Cargo.Attach_Chain(this);
            return true;
        }
        return !IsActive;
    }

    // Clear of the building it was tethered to: it says so, and a
    // harvester goes back to where it was digging.
    const bool entering = Mission == MISSION_ENTER && (Destination == TARGET_NONE || Destination == contact_target);
    // While the cell still belongs to a building the vehicle isn't clear of it, and a vehicle that
    // is entering or unloading hasn't finished. Speaking up too soon would free the dock for the
    // next one with this one still in it.
    if (IsTethered && !entering && Mission != MISSION_UNLOAD && Map[cell].Building_Here() == nullptr) {
        RadioMessageType answer = Transmit_Message(RADIO_UNLOADED);
        if (!IsActive) return true;
        // Told to run away, the vehicle makes room at random unless it already has somewhere to
        // go. If that is another building or vehicle, it asks there for a berth right away.
        if (answer == RADIO_RUN_AWAY) {
            if (Destination == TARGET_NONE) {
                Scatter(0, true);
            } else if (TechnoClass* destination = As_Techno(Destination)) {
                Transmit_Message(RADIO_DOCKING, destination);
            }
        } else if (Class->IsHarvester) {
            if (ArchiveTarget != TARGET_NONE) {
                // The remembered place is copied and cleared so that it is used once. The mission
                // is given before the destination because Assign_Destination reads the mission to
                // decide whether the target is one to dock with.
                TARGET back = ArchiveTarget;
                ArchiveTarget = TARGET_NONE;
                Assign_Mission(MISSION_HARVEST);
                Assign_Destination(back);
            } else if (Destination == TARGET_NONE) {
                Scatter(0, true);
            }
        }
        return !IsActive;
    }
    return false;
}

ResultType UnitClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // The player's own selected vehicle hands its selection on to the
    // survivors; dying unselects it, so that is asked first.
    bool was_selected = IsSelected && PlayerPtr != nullptr && House == PlayerPtr;
    // The base class does the actual damage, and the number may come back changed through the
    // reference. A vehicle that is destroyed is deleted at the end of this method, so the caller
    // has to test IsActive afterwards.
    ResultType result = FootClass::Take_Damage(damage, distance, warhead, source, forced);
    if (result != DAMAGE_DESTROYED) {
        if (!IsActive) return result;
        // Smoke starts when the health falls to the yellow level, 84 units above the vehicle's
        // middle. The attached flag keeps further hits from adding a second cloud.
        if (Health_Ratio() <= Rules.ConditionYellow && !IsAnimAttached) {
            AnimClass* smoke = new AnimClass(ANIM_SMOKE_M, XY_Coord(Coord_X(Coord), uint16_t(Coord_Y(Coord) - 84)));
            if (smoke != nullptr) smoke->Attach_To(this);
        }
        // Answers the attack only when nothing else directs the vehicle: no team, no tether, and a
        // hostile source. Crushing the source comes first. Otherwise a harvester with at least
        // four bails that is down to the yellow level calls a refinery, and enters when it is
        // accepted.
        if (!Team.Is_Valid() && source != nullptr && !IsTethered && House.Is_Valid() && !House->Is_Ally(source) &&
            (!House->IsHuman || Rules.IsAutoCrush)) {
            if (Should_Crush(source)) {
                Assign_Destination(As_Target(source));
                Assign_Mission(MISSION_MOVE);
            } else if (type.IsHarvester && Pip_Fill_Count() > 0 && Health_Ratio() <= Rules.ConditionYellow) {
                // A badly hurt harvester with ore aboard makes for home.
                BuildingClass* refinery = Find_Docking_Building(BUILDING_PROC);
                if (refinery != nullptr && Transmit_Message(RADIO_HELLO, refinery) == RADIO_ROGER) {
                    Assign_Mission(MISSION_ENTER);
                }
            }
            if (!IsActive) return result;
        }
        // A computer house sends help to a harvester under fire, whatever the harvester itself has
        // just decided to do.
        if (type.IsHarvester && House.Is_Valid() && !House->IsHuman && source != nullptr) Rally_Defenders(source);
        return result;
    }
    if (!IsActive) return result;
    Death_Announcement(source);
    int anim = type.ExplosionAnim;
    // A launcher that dies with a missile aboard goes up in a larger fire than the one in its
    // type; an empty one uses the normal explosion.
    if (type.ID == UNIT_V2 && Ammo > 0) anim = ANIM_NAPALM3;
    if (anim != ANIM_NONE) new AnimClass(anim, Coord);
    if (type.MaxStrength > 400) Shake_Screen(3);
    // The wreck has to be off its cell before anyone gets out, since the crew and the passengers
    // are placed at the vehicle's own coordinate and would find it taken.
    Mark_On_Map(MARK_LIFT);
    if (type.IsCrewed && type.Passenger_Capacity() == 0) {
        // Half of the wrecks give up a survivor: draws from 0 to 49 do, 50 to 99 don't. Types that
        // can carry passengers go the other way and have no crew member to add.
        if (CurrentScenario.SyncRandom(0, 99) < 50) Bail_Out_Crew(was_selected);
    } else {
        // Soldiers aboard get out where there is room; anything else aboard
        // dies with the vehicle.
        while (ObjectClass* passenger = Cargo.Detach_First()) {
            // Being detached already, a passenger that finds no room belongs to nobody and must be
            // deleted here. Its death is credited to whoever destroyed the vehicle.
            if (passenger->What_Am_I() == RTTI_INFANTRY && passenger->Unlimbo(Coord, 0)) {
                passenger->Scatter(0, true);
                if (was_selected) passenger->Select();
                continue;
            }
            passenger->Record_Kill(source);
            delete passenger;
        }
    }
    delete this;
    return result;
}

const int16_t* UnitClass::Overlap_List(bool) const
{
    GAME_ASSERT(IsActive);
    int size = 24;
    // Selection marks, muzzle flash, smoke and large pictures reach beyond the body, so more cells
    // need redrawing. The answer depends on flags that change, and each change has to lie between
    // lifting the old cells and marking the new ones.
    if (IsSelected || IsFiring || Class->IsLargeImage || IsAnimAttached) size = 48;
    return Overlap_Cell_List(Coord, size);
}

int UnitClass::Shape_Number() const
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // The pictures run the opposite way round from the facings: step 8 of 32 gives frame 24, and
    // step 0 gives 0 because of the final remainder.
    int base = (32 - Facing32[PrimaryFacing.Current_Facing()]) % 32;
    if (type.IsHarvester && IsHarvesting && PrimaryFacing.Current_Facing() == PrimaryFacing.Desired_Facing() &&
        Destination == TARGET_NONE && !IsDriving) {
        int stage = FiringStage.Step;
        // Digging has eight frames for each eighth of a circle, beginning at 32. From base 24 and
        // stage 3 this gives 32 + 6 * 8 + 3 = 83. A stage outside 0 to 7 shows the first frame of
        // the group.
        return 32 + ((base + 2) / 4) * 8 + (stage >= 0 && stage < 8 ? stage : 0);
    }
    if (type.IsHarvester && IsDumping) {
        static const int back[7] = {6, 5, 4, 3, 2, 1, 0};
        int stage = FiringStage.Step;
        // Stages 0 to 14 play frames 96 to 110 forward, and 15 to 21 go back from 102 to 96: stage
        // 17 takes entry 2, which is 4, and shows frame 100. Later stages rest on 96.
        return 96 + (stage >= 0 && stage < 15 ? stage : stage < 22 ? back[stage - 15] : 0);
    }
    if (!Door.Is_Door_Closed() && (PrimaryFacing.Current_Facing() == 32 || PrimaryFacing.Current_Facing() == 224)) {
        // Pictures of the door exist for two facings, three apart in the file. At any other facing
        // an open door shows the plain body.
        return (PrimaryFacing.Current_Facing() == 32 ? 32 : 35) + Door.Current_Stage();
    }
    // The second set of 32 frames shows the launcher without its missile.
    if (type.ID == UNIT_V2 && Ammo == 0) base += 32;
    return base;
}

namespace {

// The flag a vehicle carries, centred on it in the colours of the house it
// was taken from.
void Draw_Carried_Flag(int house, int x, int y, int window)
{
    // Without a flag picture, a page to draw on or a valid window there is simply no flag. The
    // window number is checked before it is used as an index.
    if (FlagShapes == nullptr || DrawPage == nullptr || window < 0 || window >= TEXT_WINDOWS) return;
    const int32_t* area = TextWindowTable[window];
    ViewPortClass view(DrawPage->Get_Graphic_Buffer(), area[WINDOWX] + DrawPage->Get_XPos(),
                       area[WINDOWY] + DrawPage->Get_YPos(), area[WINDOWWIDTH], area[WINDOWHEIGHT]);
    // A view that can't be locked must not be drawn into or unlocked. Past this point the Unlock
    // at the end has to be reached.
    if (!view.Lock()) return;
    const HouseClass* owner = HouseClass::Find_By_Type(house);
    Draw_Shape_Centred(view, FlagShapes, int(Frame % 14), x, y, owner != nullptr ? owner->Remap_Table(false, 1) : nullptr);
    view.Unlock();
}

}  // namespace

void UnitClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    const void* shape = type.ImageData;
    // In this mode nothing at all is drawn, not even the marks added by the base class. That
    // differs from a missing picture below, where they still appear.
    if (Cloak_Draw_Mode(false) == 5) return;
    // Without a body shape only the overlays (selection, pips) show.
    if (shape == nullptr) {
        TechnoClass::Draw_At(x, y, window);
        return;
    }
    int bx = x;
    int by = y;
    // The recoil moves a copy of the position, so that the flag and the marks drawn later stay in
    // place while the body jerks.
    if (type.ID == UNIT_ARTILLERY && IsRecoiling) UnitTypeClass::Recoil_Adjust(PrimaryFacing.Current_Facing(), bx, by);
    Draw_Techno_Shape(shape, Shape_Number(), bx, by, window);
    if (type.HasDish) {
        if (type.ID == UNIT_GAPPER) {
            int dx = x;
            int dy = y;
            UnitTypeClass::Turret_Adjust(type.ID, PrimaryFacing.Current_Facing(), dx, dy);
            // The dish turns with the game frame and not with the facing that Per_Tick_Logic
            // advances. The gap generator runs through 8 frames at its shifted mount; the other
            // dish has 32 frames and sits 5 pixels higher than the body.
            Draw_Techno_Shape(shape, 32 + int(Frame % 8), dx, dy, window);
        } else {
            Draw_Techno_Shape(shape, 32 + int(Frame % 32), x, y - 5, window);
        }
    } else if (type.HasTurret) {
        int tx = x;
        int ty = y;
        int facing = TurretFacing.Current_Facing();
        // Recoil follows the way the turret points, the mount follows the way the body points, and
        // both shifts add up. Turret pictures come after the 32 body frames: step 8 shows frame 24
        // + 32 = 56.
        if (IsRecoiling) UnitTypeClass::Recoil_Adjust(facing, tx, ty);
        UnitTypeClass::Turret_Adjust(type.ID, PrimaryFacing.Current_Facing(), tx, ty);
        Draw_Techno_Shape(shape, (32 - Facing32[facing]) % 32 + 32, tx, ty, window);
    }
    if (FlagOwner != -1) Draw_Carried_Flag(FlagOwner, x, y, window);
    // Comes last so that selection marks and pips lie on top of the turret and the flag.
    TechnoClass::Draw_At(x, y, window);
}

void UnitClass::Bail_Out_Crew(bool select)
{
    GAME_ASSERT(IsActive);
    const bool armed = Class->Primary != nullptr;
    InfantryClass* crew = new InfantryClass(armed ? INFANTRY_E1 : INFANTRY_C1, Owner());
    if (crew == nullptr) return;
    // An unarmed vehicle gives up a civilian, who is marked as a survivor; an armed one gives up a
    // rifleman of the regular kind.
    if (!armed) crew->Set_Crew_Survivor(true);
    if (!crew->Unlimbo(Coord, 0)) {
        delete crew;
        return;
    }
    // The survivor is hurt: between 5 points and half of his full strength, so 5 to 25 for a full
    // strength of 50. This happens after he is placed, and one who finds no room is deleted before
    // it.
    crew->Strength = int16_t(CurrentScenario.SyncRandom(5, crew->Class->MaxStrength / 2));
    crew->Scatter(0, true);
    crew->Assign_Mission(House.Is_Valid() && House->IsHuman ? MISSION_GUARD : MISSION_HUNT);
    if (select) crew->Select();
}

void UnitClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(53, 3);
    mono->Printf("%02X:%02X", unsigned(TurretFacing.Current_Facing()), unsigned(TurretFacing.Desired_Facing()));
    mono->Set_Cursor(58, 3);
    mono->Printf("%03d", int(GoldBails));
    mono->Set_Cursor(62, 3);
    mono->Printf("%03d", int(GemBails));
    mono->Fill_Attribute(66, 15, 12, 1, IsDumping ? 112 : 2);
    DriveClass::Debug_Dump(mono);
}

COORDINATE UnitClass::Sort_Coord() const
{
    GAME_ASSERT(IsActive);
    // Sorts the vehicle as if it stood 128 units further down the map than it does. Its real
    // position is not changed.
    return XY_Coord(Coord_X(Coord), uint16_t(Coord_Y(Coord) + 128));
}

// Starts from the base class's answer and narrows it step by step. The method is const, yet it
// marks the map and sends radio messages, so each lift has to be followed by a place, and the
// calls it makes are questions that must not start anything.
ActionType UnitClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    ActionType action = DriveClass::Action_On_Object(object);
    if (object == nullptr) return action;
    // Mines are driven onto, never shown as something to do.
    if (action == ACTION_NONE && Is_Mine(object)) return ACTION_MOVE;
    // The player can't order an attack with this vehicle, so the click turns into driving over
    // something crushable or into selecting the other object.
    if (action == ACTION_ATTACK && !Can_Player_Fire()) {
        action = type.IsCrusher && object->Type_Class().IsCrushable ? ACTION_MOVE : ACTION_SELECT;
    }
    if (action == ACTION_SELF) {
        if (type.ID == UNIT_MCV) {
            // The yard would stand with its top-left cell up and left of
            // the vehicle's, the vehicle itself gone from the spot.
            const BuildingTypeClass* yard = BuildingTypeClass::Type_By_Index(BUILDING_FACT);
            const CELL origin = Offset_Cell(Cell_Of_Coord(Center_Coord()), -1, -1);
            UnitClass* self = const_cast<UnitClass*>(this);
            // The vehicle stands on ground the yard needs and would always be in its own way.
            // Lifting it makes the test agree with the one in Try_To_Deploy, and it is put back
            // whatever the outcome.
            self->Mark_On_Map(MARK_LIFT);
            const bool fits = yard != nullptr && origin >= 0 && yard->Can_Place_At(origin);
            self->Mark_On_Map(MARK_PLACE);
            if (!fits) action = ACTION_NO_DEPLOY;
        } else if (type.ID == UNIT_MINELAYER) {
            CELL cell = Cell_Of_Coord(Center_Coord());
            bool building = Map.Is_Valid_Cell(cell) && Map[cell].Building_Here() != nullptr;
            if (Ammo == 0 || building) action = ACTION_NO_DEPLOY;
        } else if (type.Passenger_Capacity() == 0) {
            action = ACTION_NONE;
        } else if (Cargo.How_Many() == 0) {
            action = ACTION_NO_DEPLOY;
        }
    }
    // Asking whether something takes the vehicle is a radio call.
    UnitClass* self = const_cast<UnitClass*>(this);
    if (House.Is_Valid() && House == PlayerPtr && object != this) {
        RTTIType kind = object->What_Am_I();
        if (kind == RTTI_BUILDING && House->Is_Ally(object)) {
            BuildingClass* building = static_cast<BuildingClass*>(object);
            // The building is asked itself whether it takes the vehicle. If not, a repair depot
            // with nobody in contact and nobody inside may still be driven onto.
            if (self->Transmit_Message(RADIO_CAN_LOAD, building) == RADIO_ROGER) {
                action = ACTION_ENTER;
            } else if (action == ACTION_SELECT && building->Techno_Type_Class().ID == BUILDING_FIX &&
                       !building->In_Radio_Contact() && building->Cargo.How_Many() == 0) {
                action = ACTION_MOVE;
            }
        } else if (kind == RTTI_VESSEL && House->Is_Ally(object)) {
            switch (self->Transmit_Message(RADIO_CAN_LOAD, static_cast<TechnoClass*>(object))) {
            case RADIO_ROGER: action = ACTION_ENTER; break;
            case RADIO_NEGATIVE: action = ACTION_NO_ENTER; break;
            default: action = ACTION_NONE; break;
            }
        }
    }
    // Turns a lack of any action into an explicit refusal. A null object has left the method
    // earlier with the base class's answer.
    if (action == ACTION_NONE) action = ACTION_NOMOVE;
    return action;
}

ActionType UnitClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    ActionType action = DriveClass::Action_On_Cell(cell);
    if (action == ACTION_MOVE && Class->IsHarvester && Map.Is_Valid_Cell(cell) && Map[cell].LandType == LAND_ORE) {
        // Changes a plain move alone, so a cell the harvester can't be sent to keeps the answer it
        // had.
        action = ACTION_HARVEST;
    }
    return action;
}

void UnitClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    // Asks again, because the situation may have changed between the click and the order. If the
    // answer differs the new one is used, toned down: entering becomes moving, and capturing or
    // sabotage becomes attacking. An action that still agrees goes through unchanged.
    ActionType now = Action_On_Object(object);
    if (action != now) {
        action = now;
        if (action == ACTION_ENTER) action = ACTION_MOVE;
        if (action == ACTION_CAPTURE || action == ACTION_SABOTAGE) action = ACTION_ATTACK;
    }
    DriveClass::Order_On_Object(action, object);
}

// Each case hands the message to the base class as well, and the ones that go on acting afterwards
// check IsActive first. The answer is what drives the other side, so changing one changes what
// senders such as Dock_Arrival and Action_On_Object do.
RadioMessageType UnitClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    const int capacity = type.Passenger_Capacity();
    const bool room = Cargo.How_Many() < capacity;
    switch (message) {
    case RADIO_OVER_OUT:
        if (Mission == MISSION_RETURN) Assign_Mission(MISSION_GUARD);
        DriveClass::Receive_Message(from, message, param);
        return RADIO_ROGER;

    case RADIO_DOCKING: {
        // The radio layer hears every call (its history), whatever the
        // answer.
        RadioMessageType heard = DriveClass::Receive_Message(from, message, param);
        if (!IsActive) return RADIO_ROGER;
        // A caller that isn't the current partner is refused when the hold is full and put off
        // with RADIO_ROGER while another contact lasts. Otherwise the contact is made here, and
        // the boarding goes on below in the same call.
        if (from != Contact_With_Whom()) {
            if (!room) return RADIO_NEGATIVE;
            if (In_Radio_Contact()) return RADIO_ROGER;
            Transmit_Message(RADIO_HELLO, from);
        }
        if (capacity == 0 || !room || from == nullptr) return heard;
        // Boarding takes several calls, each of which moves it on as far as it can. While the
        // vehicle drives, turns or is tethered, or the passenger doesn't agree that it needs to
        // move, the answer is a plain acknowledgement and the passenger asks again.
        if (IsDriving || IsRotating || IsTethered || Transmit_Message(RADIO_NEED_TO_MOVE, from) != RADIO_ROGER) {
            return RADIO_ROGER;
        }
        TechnoClass* passenger = Is_Combat_Kind(from->What_Am_I()) ? static_cast<TechnoClass*>(from) : nullptr;
        CELL cell = 0;
        int facing = Best_Load_Direction(passenger, cell);
        if (cell == 0) {
            Transmit_Message(RADIO_OVER_OUT, from);
            return RADIO_ROGER;
        }
        // The cell also goes back to the sender through param, so the caller may read it from the
        // message it sent.
        param = int32_t(Cell_As_Target(cell));
        Turn_Toward(facing);
        if (type.ID == UNIT_APC) {
            // The door is opened when the body has stopped turning and shut again if it has to
            // turn further. The slower opening is for the two facings where Shape_Number has door
            // pictures.
            if (!IsRotating) {
                Door.Start_Opening(PrimaryFacing.Current_Facing() == 32 || PrimaryFacing.Current_Facing() == 224 ? 10 : 1, 2);
            } else if (!Door.Is_Door_Closed()) {
                Door.Start_Closing(10, 2);
            }
        }
        int32_t there = int32_t(Cell_As_Target(cell));
        // The passenger is first sent to the cell beside the vehicle. When it answers that it is
        // there already, and an APC's door is fully open, the two are tethered and the passenger
        // is sent to the vehicle itself. If it refuses that, the contact ends.
        if (Transmit_Message_With_Param(RADIO_MOVE_HERE, there, from) == RADIO_YEA_NOW_WHAT &&
            (type.ID != UNIT_APC || Door.Is_Door_Open())) {
            Transmit_Message(RADIO_TETHER);
            int32_t self = int32_t(As_Target(this));
            if (Transmit_Message_With_Param(RADIO_MOVE_HERE, self, from) != RADIO_ROGER) {
                Transmit_Message(RADIO_OVER_OUT, from);
            } else if (ObjectClass* contact = Contact_With_Whom()) {
                contact->Unselect();
            }
        }
        return RADIO_ROGER;
    }

    case RADIO_CAN_LOAD:
        DriveClass::Receive_Message(from, message, param);
        // Three answers: yes for an ally while there is room, a refusal when the hold is full, and
        // RADIO_STATIC for vehicles without a hold or callers that aren't allied. Action_On_Object
        // shows the first two as different cursors for a vessel.
        if (capacity > 0 && from != nullptr && House.Is_Valid() && House->Is_Ally(from) && room) return RADIO_ROGER;
        if (capacity > 0 && !room) return RADIO_NEGATIVE;
        return RADIO_STATIC;

    case RADIO_IM_IN:
        DriveClass::Receive_Message(from, message, param);
        // The newcomer joins the hold after this answer: a hold that then
        // fills shuts its door.
        if (Cargo.How_Many() + 1 >= capacity) Door.Start_Closing(10, 2);
        return RADIO_ATTACH;

    case RADIO_BACKUP_NOW:
        DriveClass::Receive_Message(from, message, param);
        if (!IsActive) return RADIO_ROGER;
        // Expects to be called again until the vehicle stands right. The first call starts the
        // turn to 192, calls during the turn do nothing, and once it is aligned and standing in
        // tethered contact with a building it reports that it is in.
        if (!IsRotating && PrimaryFacing.Current_Facing() != 192) {
            Turn_Toward(192);
        } else if (PrimaryFacing.Current_Facing() == 192 && !IsDriving && IsTethered && Mission == MISSION_ENTER &&
                   Contact_With_Whom() != nullptr && Contact_With_Whom()->What_Am_I() == RTTI_BUILDING) {
            // Docked: the refinery keeps this contact until the dump is
            // done (the harvester ends it then), so it lets no second
            // harvester in meanwhile.
            Transmit_Message(RADIO_IM_IN);
        }
        return RADIO_ROGER;

    default: break;
    }
    return DriveClass::Receive_Message(from, message, param);
}

// Scores the eight neighbours and gives back the facing the body should take, with the chosen cell
// in the reference; cell 0 means no place was found. A usable cell starts at 128 and a blocked one
// at -128, and both lose the angle between their direction and the passenger, or the vehicle's
// rear when there is none.
int UnitClass::Best_Load_Direction(TechnoClass* passenger, CELL& cell) const
{
    GAME_ASSERT(IsActive);
    const COORDINATE centre = Center_Coord();
    const CELL own = Cell_Of_Coord(centre);
    const int reference = passenger != nullptr ? Facing_Between(centre, passenger->Center_Coord())
                                               : (PrimaryFacing.Current_Facing() - 128) & 0xFF;
    const CELL passenger_cell = passenger != nullptr ? Cell_Of_Coord(passenger->Center_Coord()) : CELL(-1);
    int best = 0;
    int best_score = 0;
    bool any = false;
    for (int direction = 0; direction < 8; ++direction) {
        CELL next = CELL(own + NEIGHBOUR_OFFSET[direction]);
        bool usable = false;
        if (Map.Is_Valid_Cell(next)) {
            if (passenger != nullptr) {
                // The passenger's own cell counts as usable without asking, since the passenger
                // might be told that it is taken by itself.
                usable = next == passenger_cell || passenger->Can_Enter_Cell(next, -1) == MOVE_OK;
            } else {
                const CellClass& at = Map[next];
                // With no particular passenger the cell has to suit any soldier: land that can be
                // walked on, no vehicle, terrain object or building, and at least one infantry
                // spot left. Someone hostile in the cell rules it out as well.
                usable = at.LandType < LAND_COUNT && LandTable[at.LandType].Speed[SPEED_FOOT].Raw() != 0 &&
                         (at.OccupancyBits & (OCCUPY_VEHICLE | OCCUPY_TERRAIN | OCCUPY_BUILDING)) == 0 &&
                         (at.OccupancyBits & OCCUPY_SPOTS) != OCCUPY_SPOTS;
                for (const ObjectClass* object = at.Cell_Occupier(); usable && object != nullptr;
                     object = object->Next) {
                    if (Is_Combat_Kind(object->What_Am_I()) && !(House.Is_Valid() && House->Is_Ally(object))) {
                        usable = false;
                    }
                }
            }
        }
        int score = (usable ? 128 : -128) - std::abs(int(int8_t(uint8_t(direction * 32 - reference))));
        // South is made unattractive, its two neighbours attractive. For a vehicle facing north
        // with no passenger the reference is 128: south scores 128 - 100 = 28, southeast and
        // southwest 128 - 32 + 64 = 160. Southeast wins because a later equal score doesn't
        // replace it.
        if (direction == 4) score -= 100;
        if (direction == 3 || direction == 5) score += 64;
        if (!any || score > best_score) {
            any = true;
            best = direction;
            best_score = score;
        }
    }
    // A blocked cell can't rise above -64, so a positive score proves that the cell is usable. A
    // usable cell on the far side may also fall to 0 and is then given up.
    if (best_score <= 0) {
        cell = 0;
        return 128;
    }
    // The facing isn't the direction of the cell but the body position that goes with it. Most
    // entries are 32 or 224, the two facings for which Shape_Number has pictures of the door.
    static const int facing_of[8] = {128, 160, 224, 224, 32, 32, 32, 96};
    cell = CELL(own + NEIGHBOUR_OFFSET[best]);
    return facing_of[best];
}

void UnitClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == Destination) return;
    const UnitTypeClass& type = *Class;
    // A transport that gets a new destination breaks off with a soldier it was talking to, who
    // would otherwise keep walking to a place it is leaving.
    if (type.Passenger_Capacity() > 0 && In_Radio_Contact() && Contact_With_Whom()->What_Am_I() == RTTI_INFANTRY) {
        Transmit_Message(RADIO_OVER_OUT);
    }
    TechnoClass* techno = As_Techno(target);
    bool entering = Mission == MISSION_ENTER || MissionQueue == MISSION_ENTER;
    // Plain driving: the old path is dropped and the base class takes over. The radio exchange
    // below is for a vehicle that is to enter something and has no partner yet.
    if (!entering || In_Radio_Contact() || techno == nullptr) {
        Clear_Path();
        DriveClass::Assign_Destination(target);
        return;
    }
    // The messages below may come back to this vehicle and change its destination before they
    // return. The old value shows afterwards whether that has happened.
    const TARGET before = Destination;
    if (techno->In_Radio_Contact()) {
        // Busy with someone else: the vehicle drives there and asks again
        // later.
        ArchiveTarget = target;
    } else if (Transmit_Message(RADIO_HELLO, techno) != RADIO_ROGER) {
        // Refused, the vehicle keeps the destination but drops the wish to enter, so it drives up
        // to the place and doesn't ask again on arrival.
        Assign_Mission(MISSION_MOVE);
    } else if (Transmit_Message(RADIO_DOCKING, techno) != RADIO_ROGER) {
        Transmit_Message(RADIO_OVER_OUT, techno);
        Assign_Mission(MISSION_MOVE);
    } else if (type.IsHarvester && Destination == target && Contact_With_Whom() == techno) {
        // The refinery already sent it on its way in.
        return;
    } else if (techno->What_Am_I() != RTTI_BUILDING && Contact_With_Whom() == techno && Destination != before &&
               Destination != TARGET_NONE) {
        // A transport's answer sent it to the cell it boards from (a
        // landing craft's ramp): heading for the transport's own cell
        // instead would leave it waiting beside it. A building's pad is
        // reached by heading for the building.
        return;
    }
    // Reached by the busy and the refused cases and by a plain acceptance. The vehicle may have
    // been lost during the messages, hence the test before the target is handed on.
    if (!IsActive) return;
    DriveClass::Assign_Destination(target);
}

bool UnitClass::Approach_Target()
{
    GAME_ASSERT(IsActive);
    const UnitTypeClass& type = *Class;
    // A computer's crusher that has a target but is not driving goes straight for prey within the
    // Rules.Crush range instead of seeking a place to fire from. Giving the target itself as the
    // destination makes it drive onto the prey.
    if (type.IsCrusher && House.Is_Valid() && !House->IsHuman && Target != TARGET_NONE && Destination == TARGET_NONE) {
        const ObjectClass* prey = As_Object(Target);
        if (prey != nullptr && prey->Type_Class().IsCrushable &&
            Distance_Between(Center_Coord(), prey->Center_Coord()) < Rules.Crush) {
            Assign_Destination(Target);
            return true;
        }
    }
    return DriveClass::Approach_Target();
}

int UnitClass::Mission_Repair()
{
    GAME_ASSERT(IsActive);
    BuildingClass* depot = Find_Docking_Building(BUILDING_FIX, true);
    if (depot != nullptr) {
        // A depot that accepts the call is entered on the next tick; one that refuses is asked
        // again after 75 ticks.
        if (Transmit_Message(RADIO_HELLO, depot) == RADIO_ROGER) {
            Assign_Mission(MISSION_ENTER);
            return 1;
        }
        return 75;
    }
    // No depot was found. If the house still owns one, the vehicle keeps its mission and looks
    // again later; if it owns none, waiting is pointless and the vehicle goes idle.
    if (!House.Is_Valid() || House->Building_Count(BUILDING_FIX) == 0) Enter_Idle_Mode(false);
    return 75;
}

bool UnitClass::Flag_Attach(int house)
{
    GAME_ASSERT(IsActive);
    // A vehicle carries one flag at a time, and -1 stands for none on both sides of the test. The
    // redraw after a change is needed because Draw_At shows the flag.
    if (house == -1 || FlagOwner != -1) return false;
    FlagOwner = int8_t(house);
    Mark_On_Map(MARK_REDRAW);
    return true;
}

bool UnitClass::Flag_Remove()
{
    GAME_ASSERT(IsActive);
    if (FlagOwner == -1) return false;
    FlagOwner = -1;
    Mark_On_Map(MARK_REDRAW);
    return true;
}

void UnitClass::Read_Scenario_Section(const INIClass& ini)
{
    static const char section[] = "UNITS";
    int count = ini.Entry_Count(section);
    for (int index = 0; index < count; ++index) {
        const char* key = ini.Get_Entry(section, index);
        if (key == nullptr) continue;
        char buffer[128] = {};
        ini.Get_String(section, key, "", buffer, sizeof(buffer));
        char* text = buffer;
        const char* values = ",\r\n";
        // The calls have to stay in the order of the entry: house, type, strength, cell, facing,
        // mission, trigger. Each one cuts its field out of the buffer and moves text on. When the
        // entry runs out early the remaining fields are null, which the checks below allow for.
        char* house_name = Next_Field(text, ",");
        char* type_name = Next_Field(text, values);
        char* strength_text = Next_Field(text, values);
        char* cell_text = Next_Field(text, values);
        char* facing_text = Next_Field(text, values);
        char* mission_name = Next_Field(text, values);
        char* trigger_name = Next_Field(text, values);

        int house = house_name != nullptr ? HouseTypeClass::By_Name(house_name) : -1;
        int type = UnitTypeClass::Type_From_Name(type_name);
        if (house < 0 || type < 0) {
            platform::Debug_Printf("[UNITS] %s skipped: unknown %s\n", key, house < 0 ? "house" : "vehicle type");
            continue;
        }
        long cell = -1;
        if (!Whole_Number(cell_text, cell) || cell < 0 || cell >= MAP_CELL_TOTAL) {
            platform::Debug_Printf("[UNITS] %s skipped: cell %s is not on the map\n", key,
                                   cell_text != nullptr ? cell_text : "(none)");
            continue;
        }
        long fraction = 256;
        if (!Whole_Number(strength_text, fraction) || fraction < 1 || fraction > 256) {
            // Strength is given in 256ths. A missing field leaves 256 in place and ends at full
            // strength; a word without digits is read as 0 and held to 1; 300 is held to 256.
            long held = fraction < 1 ? 1 : 256;
            platform::Debug_Printf("[UNITS] %s: strength %s held to %ld\n", key,
                                   strength_text != nullptr ? strength_text : "(none)", held);
            fraction = held;
        }
        long facing = 0;
        // The reset is needed because a failed reading may have stored a number already. Values
        // beyond a byte are cut to their low eight bits at the placement, and Unlimbo rounds them
        // to an eighth of a circle.
        if (!Whole_Number(facing_text, facing)) facing = 0;
        MissionType mission = MISSION_NONE;
        if (mission_name != nullptr) mission = MissionClass::Mission_From_Name(mission_name);
        if (mission == MISSION_NONE) {
            platform::Debug_Printf("[UNITS] %s: unknown mission %s, the vehicle idles\n", key,
                                   mission_name != nullptr ? mission_name : "(none)");
        }

        UnitClass* unit = new UnitClass(type, house);
        if (unit == nullptr) continue;
        if (trigger_name != nullptr) {
            if (TriggerTypeClass* trigger_type = TriggerTypeClass::By_Name(trigger_name)) {
                unit->Attach_Trigger(TriggerClass::Instance_Of(trigger_type));
            }
        }
        // The entry is dropped when its cell can't take the vehicle. Nobody else holds the new
        // object yet, so it is deleted here.
        if (!unit->Unlimbo(Cell_Center_Coord(CELL(cell)), int(facing & 0xFF))) {
            delete unit;
            continue;
        }
        int full = unit->Class->MaxStrength;
        // Scales with rounding: 400 points at 128 give 51328 >> 8 = 200. At 255 the result is 398,
        // which is within 2 of the full value and is raised to 400, so a small rounding loss
        // doesn't show as damage. Very low shares are kept at 1 point, since 0 would mean a dead
        // vehicle.
        int strength = int((int64_t(full) * fraction + 128) >> 8);
        if (strength > full - 3) strength = full;
        if (strength < 1) strength = 1;
        unit->Strength = int16_t(strength);
        const HouseClass* owner = unit->House.Is_Valid() ? &*unit->House : nullptr;
        // Outside the normal game the computer's vehicles ignore the written mission and choose
        // one by themselves, as do those without a known mission. The others start theirs at once
        // and do not wait for the first tick.
        if (mission == MISSION_NONE || (Session.Type != GAME_NORMAL && owner != nullptr && !owner->IsHuman)) {
            unit->Enter_Idle_Mode(false);
        } else {
            unit->Assign_Mission(mission);
            unit->Start_Queued_Mission();
        }
    }
}

void UnitClass::Write_Scenario_Section(INIClass& ini)
{
    static const char section[] = "UNITS";
    // The section is emptied first, or entries of vehicles that no longer exist would stay beside
    // the new ones.
    ini.Clear(section);
    for (int position = 0; position < Units.Count(); ++position) {
        UnitClass* unit = Units.Active_Ptr(position);
        // Vehicles off the map, such as those riding in a transport, have no cell to write and are
        // left out. The key is the position among the active vehicles, so numbers may be skipped.
        if (unit == nullptr || unit->IsInLimbo) continue;
        char key[16];
        std::snprintf(key, sizeof(key), "%d", position);
        const TriggerTypeClass* trigger = unit->Trigger.Is_Valid() ? unit->Trigger->Class_Of() : nullptr;
        const HouseTypeClass* house = HouseTypeClass::By_Index(unit->Owner());
        char value[128];
        // Writes the seven fields in the order in which Read_Scenario_Section takes them apart.
        // The health goes out as its raw ratio, the 256ths the reader expects, so half strength is
        // written as 128. A vehicle without a trigger gets the word None to keep the field filled.
        std::snprintf(value, sizeof(value), "%s,%s,%d,%u,%d,%s,%s", house != nullptr ? house->Name() : "None",
                      unit->Class->IniName, unit->Health_Ratio().Raw(), unsigned(Cell_Of_Coord(unit->Coord)),
                      int(unit->PrimaryFacing.Current_Facing()), MissionClass::Mission_Name(unit->Mission),
                      trigger != nullptr ? trigger->Name() : "None");
        ini.Put_String(section, key, value);
    }
}
