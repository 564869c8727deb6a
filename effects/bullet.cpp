/*
 * Keeps the table of projectile types and flies the shots made from them. The types are created in
 * number order, filled from the rules and then given their images, and a shot reads its type at
 * launch, on each tick and when drawn. A shot is constructed in limbo, Unlimbo fixes its aim
 * point, fuse and speed, and Per_Tick_Logic moves it until a landing, an obstacle, a nearby
 * aircraft or the fuse calls Detonate. Detonate and the map's edge both end in the destructor, so
 * a shot may be gone once its tick returns. The fuse's aim point is settled at launch, apart from
 * the target, so a shot can finish its flight after the target is forgotten.
 */
#include "effects/bullet.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "effects/anim.h"
#include "effects/typeshape.h"
#include "effects/weapon.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/vessel.h"
#include "model/combat.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "model/names.h"
#include "model/qvini.h"

namespace {

// The position in this table is the type's number: "GPSSatellite" stands at 15, the value of
// BULLET_GPS_SATELLITE. The names are also the rules sections, so reordering or renaming an entry
// changes both behaviour and configuration.
const char* const BulletTypeNames[BULLET_COUNT] = {
    "Invisible", "Cannon",    "Ack",      "Torpedo",  "FROG",      "HeatSeeker",   "LaserGuided", "Lobbed",  "Bomblet",
    "Ballistic", "Parachute", "Fireball", "LeapDog",  "Catapult",  "AAMissile",    "GPSSatellite", "NukeUp", "NukeDown",
};

}  // namespace

// These starting values matter after construction too, because Read_Rules_Section keeps the
// present value of a flag or number whose key is absent.
BulletTypeClass::BulletTypeClass(int id, const char* ini_name)
    : ObjectTypeClass(RTTI_BULLETTYPE, id, 0, ini_name, false, false, true, true, true, false),
      IsHigh(0),
      IsShadow(1),
      IsArcing(0),
      IsDropping(0),
      IsInviso(0),
      IsProximity(0),
      IsAnimating(0),
      IsRanged(0),
      IsNonRotating(1),
      IsInaccurate(0),
      IsTranslucent(0),
      IsAntiAir(0),
      IsAntiGround(1),
      IsAntiSub(0),
      IsDegenerating(0),
      IsUnderWater(0),
      IsParachuted(0),
      IsGigundo(0),
      Type(uint8_t(id)),
      ROT(0),
      Arm(0),
      Frames(0)
{
}

int BulletTypeClass::Type_From_Name(const char* name)
{
    return Name_Index(BulletTypeNames, BULLET_COUNT, name);
}

BulletTypeClass* BulletTypeClass::Type_By_Index(int type)
{
    if (!BulletTypes.Is_Allocated(type)) return nullptr;
    return BulletTypes.Raw_Ptr(type);
}

void BulletTypeClass::Populate_Heap()
{
    for (int type = 0; type < BULLET_COUNT; ++type) new BulletTypeClass(type, BulletTypeNames[type]);
}

bool BulletTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    const char* section = IniName;
    if (!ini.Is_Present(section)) return false;

    // The field itself is passed as the default, so a later rules file with only "Arm" changes Arm
    // and leaves the other flags and numbers alone. "Image" differs: without the key it goes back
    // to "none".
    Arm = ini.Get_Int(section, "Arm", Arm, 0, 0xFFFF);
    ROT = uint8_t(ini.Get_Int(section, "ROT", ROT, 0, 255));
    Frames = ini.Get_Int(section, "Frames", Frames, 0, 255);
    IsHigh = ini.Get_Bool(section, "High", IsHigh);
    IsShadow = ini.Get_Bool(section, "Shadow", IsShadow);
    IsArcing = ini.Get_Bool(section, "Arcing", IsArcing);
    IsDropping = ini.Get_Bool(section, "Dropping", IsDropping);
    IsInviso = ini.Get_Bool(section, "Inviso", IsInviso);
    IsProximity = ini.Get_Bool(section, "Proximity", IsProximity);
    IsAnimating = ini.Get_Bool(section, "Animates", IsAnimating);
    IsRanged = ini.Get_Bool(section, "Ranged", IsRanged);
    IsInaccurate = ini.Get_Bool(section, "Inaccuate", IsInaccurate);
    IsAntiAir = ini.Get_Bool(section, "AA", IsAntiAir);
    IsAntiGround = ini.Get_Bool(section, "AG", IsAntiGround);
    IsAntiSub = ini.Get_Bool(section, "ASW", IsAntiSub);
    IsDegenerating = ini.Get_Bool(section, "Degenerates", IsDegenerating);
    IsUnderWater = ini.Get_Bool(section, "UnderWater", IsUnderWater);
    IsParachuted = ini.Get_Bool(section, "Parachuted", IsParachuted);
    // The key is stored inverted, so its default has to be inverted as well. With IsNonRotating at
    // 1 and no key, the default is false and the result is 1 again.
    IsNonRotating = !ini.Get_Bool(section, "Rotates", !IsNonRotating);
    IsTranslucent = ini.Get_Bool(section, "Translucent", IsTranslucent);
    IsGigundo = ini.Get_Bool(section, "Gigundo", IsGigundo);

    char image[sizeof(ImageName)];
    ini.Get_String(section, "Image", "none", image, sizeof(image));
    std::memcpy(ImageName, image, sizeof(ImageName));
    ImageName[sizeof(ImageName) - 1] = '\0';
    return true;
}

void BulletTypeClass::Init_Once()
{
    for (int position = 0; position < BulletTypes.Count(); ++position) {
        BulletTypeClass* type = BulletTypes.Active_Ptr(position);
        if (type->IsInviso) continue;
        // ImageName's size already counts its terminator, so four more bytes are exactly enough
        // for ".SHP".
        char filename[sizeof(ImageName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.SHP", type->ImageName);
        type->ImageData = Load_Type_Shape(filename);
    }
}

namespace {

constexpr int WARHEAD_AP = 2;        // "AP"
constexpr int ANIM_FIREBALL_TRAIL = 1;  // "FB2"
constexpr int ANIM_SMOKE_TRAIL = 10;    // "SMOKEY"
constexpr int ANIM_WATER_BLAST_FIRST = 70;  // "H2O_EXP1" .. "H2O_EXP3"
constexpr int ANIM_WATER_BLAST_LAST = 72;
constexpr int ANIM_SHIP_HIT_FIRST = 3;      // "VEH-HIT1" .. "VEH-HIT3"
// Within this many leptons of its aircraft a shot hits it.
constexpr int AIR_BURST_RANGE = 128;
// A torpedo this close to the middle of a cell with a ship in it strikes.
constexpr int TORPEDO_STRIKE_RANGE = 85;

// The shape drawer's modes: centred, and the shadow.
constexpr uint32_t SHAPE_DRAW_CENTRED = 0x30;
// Contains the bits of the centred mode, so a shadow is placed like the picture that casts it.
constexpr uint32_t SHAPE_DRAW_SHADOW = 0x330;

// The one buffer every projectile's cell list is built in.
int16_t OccupyBuffer[64];

}  // namespace

// Only records the order to fire. Position, aim and motion wait for Unlimbo, which refuses the
// shot if the type number gave no type here.
BulletClass::BulletClass(int type, TARGET target, TechnoClass* payback, int strength, int warhead, int speed)
    : ObjectClass(RTTI_BULLET, Bullets.ID(this)), Payback(payback), Target(target), Speed(speed),
      Warhead(int8_t(warhead))
{
    Class = BulletTypeClass::Type_By_Index(type);
    // Strength is held in 16 bits, so a larger value is clamped instead of wrapping to a negative
    // one: 40000 becomes 32767.
    Strength = int16_t(strength > INT16_MAX ? INT16_MAX : strength < INT16_MIN ? INT16_MIN : strength);
    Height = 256;
    // Copied now because Payback is cleared when the firer leaves the game, while the burst still
    // needs a house to credit.
    if (payback != nullptr) FiringHouse = uint8_t(payback->Owner());
}

BulletClass::~BulletClass()
{
    if (GameRunning) {
        // Must come before Limbo and before Payback is cleared, since it needs the shot's last
        // Coord and the dog itself. Being in the destructor, it covers a burst and a flight off
        // the map alike.
        if (Carries_Canine()) Put_Back_Canine();
        Limbo();
    }
    Class = QVPtr<BulletTypeClass>();
    Payback = nullptr;
}

void BulletClass::Clear_All() { Bullets.Release_All(); }

const ObjectTypeClass& BulletClass::Type_Class() const
{
    const auto* type = Class.Valid_Ptr();
    GAME_ASSERT(type != nullptr);
    return *type;
}

// The kind is tested before the cast, so a firer that is not infantry is never read as one.
bool BulletClass::Carries_Canine() const
{
    if (Payback == nullptr || Payback->What_Am_I() != RTTI_INFANTRY) return false;
    const InfantryClass* dog = static_cast<const InfantryClass*>(Payback.Get());
    return dog->Class.Is_Valid() && dog->Class->IsCanine;
}

// Works in a fixed order: place the object, choose direction and aim, scatter the aim, then derive
// timer, speed and fall from the scattered aim. Moving the scatter later would leave the fuse and
// the arc set for different points.
bool BulletClass::Unlimbo(COORDINATE coord, int facing)
{
    if (!Class.Is_Valid()) return false;
    const BulletTypeClass& type = *Class.operator->();
    // A target without a place (none, or a cell off the map) would send the
    // shot toward the map's corner.
    COORDINATE aim = As_Coord(Target);
    if (aim == 0) return false;

    if (!type.IsHigh) Height = 0;
    if (!ObjectClass::Unlimbo(coord, facing)) return false;
    // Its layer is settled with its height, at the end.
    bool in_layer = IsActive && !IsInLimbo;
    // Display_Layer has to be asked before the height changes below, so that the shot is removed
    // from the layer it was entered in.
    if (in_layer) Map.Remove(this, Display_Layer());

    uint8_t direction = uint8_t(facing);
    // A type that cannot turn in flight must start out pointing at its aim. A homing type keeps
    // the firer's facing and curves toward the target later.
    if (type.ROT == 0 && !type.IsDropping) {
        direction = uint8_t(Facing256_Between(Coord_X(Coord), Coord_Y(Coord), Coord_X(aim), Coord_Y(aim)));
    }

    RTTIType kind = Target_Kind(Target);
    bool soft_target = kind == RTTI_CELL || kind == RTTI_INFANTRY;
    if (IsInaccurateShot || type.IsInaccurate || (soft_target && (Warhead == WARHEAD_AP || type.IsRanged))) {
        RandomClass& random = CurrentScenario.SyncRandom;
        // Scatter grows with range: at 2048 leptons the limit is 128 - 64 = 64, before the cap
        // from the rules. At 1024 leptons or less it is zero or below and is raised to 0, so the
        // aim point stays exact.
        int limit = Distance_Between(coord, aim) / 16 - 64;
        limit = std::min(limit, type.IsArcing ? Rules.HomingScatter : Rules.BallisticScatter);
        limit = std::max(limit, 0);
        if (type.IsArcing) {
            // Turns the shot by up to 5 steps either way, wrapping in one byte: 2 - 5 gives 253.
            // This affects only the flight, as a landing moves the shot to the fuse's aim point.
            direction = uint8_t(direction + random.Range(0, 10) - 5);
            int distance = random.Range(0, limit);
            aim = Scatter_Coord(aim, distance, false);
        } else {
            // The aim slides along the direction of flight, so a shot already pointed at its
            // target falls long and not to the side.
            aim = Move_Coord(aim, direction, int16_t(random.Range(0, limit)));
        }
    }

    // An instant invisible shot is put on its aim point at once. The distance is then 0, which
    // leaves a timer of 4, and its flight speed below is 0 unless it arcs.
    if (type.IsInviso && Speed == 255) Coord = aim;

    // A speed of 0 would give no time at all: one lepton a frame is assumed.
    int timer = type.IsDropping ? 255 : Distance_Between(aim, Coord) / std::max(1, int(Speed)) + 4;

    int speed = Speed == 255 ? 0 : int(Speed);
    // A lob flies faster the farther it has to go: 1600 leptons at weapon speed 10 gives 50 + 10 =
    // 60. Short, slow lobs are raised to 25.
    if (type.IsArcing) speed = std::max(Distance_Between(Coord, aim) / 32 + int(Speed), 25);
    // The flight speed is one byte: a faster lob would wrap round to a
    // crawl and land beside its firer.
    speed = std::min(speed, 255);
    // Scales with rounding: speeds up to 128 come out unchanged, and 129 to 255 come out one
    // lower, so 255 becomes 254. A dropping type gets no horizontal speed here.
    if (!type.IsDropping) Flight.Speed = uint8_t((255 * (speed & 0xFF) + 128) >> 8);

    // Against an aircraft the fuse is armed from the start, whatever delay the type has.
    int arming = kind == RTTI_AIRCRAFT ? 0 : type.Arm;
    Fuse.Set_Fuse(Coord, aim, timer, arming);

    FallingSpeed = 0;
    if (type.IsArcing) {
        IsFalling = 1;
        Height = 1;
        // Half the distance over the speed is roughly the time to the top of the arc. For 1600
        // leptons at speed 60 that is 800 / 61 = 13 in whole numbers, times Gravity. The floor of
        // 10 keeps a very short lob from having no upward speed.
        FallingSpeed = std::max((Distance_Between(Coord, aim) / 2) / (speed + 1) * Rules.Gravity, 10);
    }
    if (type.IsDropping) {
        Height = 256;
        FallingSpeed = 0;
        IsFalling = 1;
        if (type.IsParachuted) {
            AnimClass* chute = new AnimClass(ANIM_PARACHUTE, Target_Coord(), 0, 1);
            if (chute != nullptr) chute->Attach_To(this);
        }
    }

    Facing.Current = direction;
    Facing.Desired = direction;
    if (in_layer) Map.Submit(this, Display_Layer());
    return true;
}

// The new position is built up in p, and Coord takes it only at the end of an uneventful frame. A
// burst on the way therefore uses the previous Coord unless its branch sets another. Every branch
// that detonates or deletes must return at once, because the object no longer exists.
void BulletClass::Per_Tick_Logic()
{
    COORDINATE p = Coord;

    ObjectClass::Per_Tick_Logic();
    if (!IsActive || !Class.Is_Valid()) return;
    const BulletTypeClass& type = *Class.operator->();

    if ((type.IsArcing || type.IsDropping) && !IsFalling) {
        // A lob's arc, worked out from the approximate distance, ends up to
        // a few steps off along columns and diagonals: it comes down where
        // it was aimed.
        if (type.IsArcing && Fuse.TargetCoord != 0) {
            Coord = Fuse.TargetCoord;
            p = Coord;
        }
        Detonate(Cell_Of_Coord(p), false);
        return;
    }

    // Homing corrects its course on odd frames only. Once the target is forgotten, the last
    // desired facing stays and the shot flies on along it.
    if ((Frame & 1) != 0 && type.ROT > 0 && Target != TARGET_NONE) {
        COORDINATE to = As_Coord(Target);
        Facing.Set_Desired(uint8_t(Facing256_Between(Coord_X(Coord), Coord_Y(Coord), Coord_X(to), Coord_Y(to))));
    }

    if (type.IsAnimating) {
        // The flag flips every frame, so a puff appears on every second one, at the position held
        // before this frame's move.
        if (IsTrailTick) {
            bool fireball = Class->ImageName[0] != '\0' && Same_Name(Class->ImageName, "FB1");
            new AnimClass(fireball ? ANIM_FIREBALL_TRAIL : ANIM_SMOKE_TRAIL, p, 1, 1);
        }
        IsTrailTick = !IsTrailTick;
    }

    // Without homing both facings stay as launched, so this turn is made only by types with a ROT.
    if (Facing.Current != Facing.Desired) Facing.Turn_Toward(type.ROT);

    if (Flight.Advance(p, Facing.Current) == FlightClass::ADVANCE_REFUSED) {
        // Off the edge of the map: gone without a burst.
        Mark_On_Map(MARK_REDRAW);
        if (type.Type == BULLET_GPS_SATELLITE) Satellite_Reveal();
        delete this;
        return;
    }

    // Coord still holds the old position, so this redraws the cells the picture is leaving. The
    // second marking, after Coord is updated, redraws those it enters.
    Mark_On_Map(MARK_REDRAW);
    CELL cell = Cell_Of_Coord(p);
    const CellClass* here = Map.Is_Valid_Cell(cell) ? &Map[cell] : nullptr;

    if (here != nullptr && !type.IsHigh && here->OverlayType != 255) {
        const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(here->OverlayType);
        if (overlay != nullptr && overlay->IsHighWall) {
            Coord = Cell_Center_Coord(cell);
            Detonate(cell, false);
            return;
        }
    }
    if (here != nullptr && type.IsUnderWater) {
        // A torpedo bursts when it runs out of water, or near the middle of an occupied cell. The
        // firer is excluded, otherwise the shot could strike the ship that launched it.
        bool strikes = here->LandType != LAND_WATER;
        if (!strikes && Distance_Between(p, Cell_Center_Coord(cell)) < TORPEDO_STRIKE_RANGE) {
            TechnoClass* occupier = here->Techno_At_Point(0, 0);
            strikes = occupier != nullptr && occupier != Payback;
        }
        if (strikes) {
            if (here->Is_Bridge_Here()) Coord = Cell_Center_Coord(cell);
            Detonate(cell, false);
            return;
        }
    }
    if (type.IsAntiAir && Target_Kind(Target) == RTTI_AIRCRAFT && As_Aircraft(Target) != nullptr &&
        Distance_To_Target(Target) < AIR_BURST_RANGE) {
        Detonate(cell, false);
        return;
    }

    // Dropping types ignore the fuse and end only by landing or leaving the map, or by an obstacle
    // on the way.
    if (!type.IsDropping && Fuse.Check_Fuse(p)) {
        if (type.IsArcing && Fuse.TargetCoord != 0) {
            Coord = Fuse.TargetCoord;
            cell = Cell_Of_Coord(Coord);
        }
        Detonate(cell, true);
        return;
    }

    Coord = p;
    Mark_On_Map(MARK_REDRAW);
    // Loses one point for each frame flown but stops at 5: a strength of 8 goes to 7, 6, 5 and
    // stays there.
    if (type.IsDegenerating && Strength > 5) --Strength;
    if (Map.Is_Valid_Cell(cell) && Map.In_View(cell)) Map.Mark_For_Redraw(type.Type == BULLET_NUKE_DOWN);
}

// Settles the impact point, deals the damage, then shows the explosion and deletes the shot. The
// caller must not touch the object afterwards.
void BulletClass::Detonate(CELL cell, bool by_fuse)
{
    Mark_On_Map(MARK_REDRAW);
    const BulletTypeClass& type = *Class.operator->();

    // A dog comes down at the place it leapt for, because the destructor puts it back at Coord.
    // Otherwise only a straight shot ended by its fuse is moved to the aim point; a homing one
    // bursts where it has got to.
    if (Carries_Canine()) {
        Coord = Fuse.TargetCoord;
    } else if (by_fuse && !type.IsArcing && type.ROT == 0 && Fuse.TargetCoord != 0) {
        Coord = Fuse.TargetCoord;
    }

    ObjectClass* target = As_Object(Target);
    bool air_target = Target_Kind(Target) == RTTI_AIRCRAFT && target != nullptr;
    if (air_target && target->Display_Layer() != LAYER_GROUND) {
        // An aircraft in the air is the only thing such a shot can hit.
        if (Distance_To_Target(Target) < AIR_BURST_RANGE) {
            int damage = Strength;
            target->Take_Damage(damage, 0, Warhead, Payback, false);
        }
    } else {
        // A bomb without a firer (the one-time nuke) hurts for its house.
        TechnoClass* source = Payback != nullptr || FiringHouse == 255 ? Payback : AnimClass::House_Source(FiringHouse);
        Damage_At_Coord(Coord, Strength, source, Warhead);
        // The damage may have ended this shot as well. Going on would start a second explosion and
        // delete it twice.
        if (!IsActive) return;
    }

    // Done after the damage, so the shift of up to 32 leptons changes only where the explosion is
    // seen.
    if (type.IsInviso) Coord = Scatter_Coord(Coord, 32, false);

    // The hit may have destroyed the aircraft, which took itself off as the
    // shot's target: only one still there is in the air.
    target = As_Object(Target);
    air_target = Target_Kind(Target) == RTTI_AIRCRAFT && target != nullptr;
    // A land type of -1 stands for a burst in the air, so that the ground or water below does not
    // choose the explosion.
    int land = -1;
    if (!(air_target && target->Display_Layer() == LAYER_TOP)) {
        land = Map.Is_Valid_Cell(cell) ? int(Map[cell].LandType) : int(LAND_CLEAR);
    }
    int anim = Choose_Explosion_Anim(Strength, Warhead, land);
    if (anim >= ANIM_WATER_BLAST_FIRST && anim <= ANIM_WATER_BLAST_LAST) {
        VesselClass* ship = As_Vessel(Target);
        if (ship != nullptr && Cell_Of_Coord(ship->Center_Coord()) == Cell_Of_Coord(Coord)) {
            // Keeps the size of the blast while changing its look: 70, 71 and 72 become 3, 4 and
            // 5.
            anim = ANIM_SHIP_HIT_FIRST + (anim - ANIM_WATER_BLAST_FIRST);
        }
    }
    if (anim != ANIM_NONE) {
        AnimClass* blast = new AnimClass(anim, Coord, 0, 1);
        if (anim == ANIM_ATOM_BLAST) {
            // The firer may have died in flight; its house still dealt it.
            int house = Payback != nullptr ? uint8_t(Payback->Owner()) : FiringHouse;
            if (blast != nullptr) {
                blast->OwnerHouse = uint8_t(house);
            } else {
                // With no animation to carry the owner, the atom damage is dealt directly and not
                // lost.
                AnimClass::Do_Atom_Damage(house, Cell_Of_Coord(Coord));
            }
        }
    }

    if (type.Type == BULLET_GPS_SATELLITE) Satellite_Reveal();
    delete this;
}

// Runs both when the satellite leaves the map and when it bursts. The flags are set for whichever
// house fired; the radar, the sound and the map reveal below follow only for the local player's
// house.
void BulletClass::Satellite_Reveal()
{
    if (Payback == nullptr || !Payback->House.Is_Valid()) return;
    // The house logic of every machine reads these flags.
    HouseClass* house = Payback->House.operator->();
    // Read before the flag is set: once it is, the radar counts as active
    // and the house logic never switches a dark radar on by itself.
    bool radar_dark = !Map.Is_Radar_Active();
    house->IsMapRevealed = 1;
    house->IsGPSActive = 1;
    if (house != PlayerPtr) return;
    if (radar_dark) Map.Radar_Activate(1);
    Play_Sound_Effect(Sound_Effect_By_Name("SATTACT2"));
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        if (Map.Is_Valid_Cell(cell)) Map.Map_Cell(CELL(cell), house);
    }
}

// Valid only while Carries_Canine holds, since Payback is cast without a test.
void BulletClass::Put_Back_Canine()
{
    InfantryClass* dog = static_cast<InfantryClass*>(Payback.Get());
    Payback = nullptr;
    CELL cell = Cell_Of_Coord(Coord);
    int facing = dog->PrimaryFacing.Current_Facing();
    bool placed = false;
    ++ScenarioInitDepth;
    // Spot -1 tries the exact impact point, and 0 to 7 try the centres of the surrounding cells.
    // The first place that accepts the dog ends the search.
    for (int spot = -1; spot < 8 && !placed; ++spot) {
        COORDINATE at = Coord;
        if (spot >= 0) {
            // The neighbours north first, clockwise; none beyond the map's
            // edges (no wrap into the other side, no row above the first).
            static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            static const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
            // A cell number is 128 times the row plus the column, so cell 130 is column 2, row 1.
            // Testing the two apart catches a step over the side that the plain number would hide.
            int x = (cell & 127) + dx[spot];
            int y = (cell >> 7) + dy[spot];
            if (x < 0 || x > 127 || y < 0 || y > 127) continue;
            at = Cell_Center_Coord(CELL(x + 128 * y));
        }
        placed = dog->Unlimbo(at, facing);
    }
    --ScenarioInitDepth;
    if (!placed) {
        // None of the nine places took the dog, so it is removed and not left in limbo without an
        // owner.
        delete dog;
        return;
    }
    // It lands pouncing, and comes back to the selection it left.
    dog->Start_Do_Animation(DO_POUNCE, true);
    if (dog->WasSelected) {
        dog->WasSelected = 0;
        dog->Select();
    }
}

// The exact test beside May_Hold, which already answers yes for any target as soon as there is a
// firer.
bool BulletClass::Holds(TARGET target) const
{
    return ObjectClass::May_Hold(target) || target == Target ||
           (Payback != nullptr && As_Target(static_cast<const ObjectClass*>(Payback.Get())) == target);
}

void BulletClass::Detach(TARGET target, bool everything)
{
    ObjectClass::Detach(target, everything);
    // A carried dog must stay known to its shot, or the destructor could not put it back.
    if (Payback != nullptr && As_Target(static_cast<ObjectClass*>(Payback.Get())) == target && !Carries_Canine()) {
        Payback = nullptr;
    }
    if (everything && target == Target) Target = TARGET_NONE;
}

const int16_t* BulletClass::Occupy_List(bool) const
{
    auto copy = [](const int16_t* list, int16_t shift, int at) {
        // Stops one short of the buffer's 64 entries, so there is room for the end mark even when
        // the list is cut.
        for (; *list != REFRESH_EOL && at < int(std::size(OccupyBuffer)) - 1; ++list) {
            OccupyBuffer[at++] = int16_t(*list + shift);
        }
        return at;
    };
    int count = 0;
    if (Class.Is_Valid() && Class->IsGigundo) {
        count = copy(Overlap_Cell_List(Coord, 64), 0, 0);
    } else if (Height == 0) {
        count = copy(Overlap_Cell_List(Coord, 10), 0, 0);
    } else {
        count = copy(Overlap_Cell_List(Coord, 5), 0, 0);
        COORDINATE high = XY_Coord(Coord_X(Coord), uint16_t(Coord_Y(Coord) - Height));
        // The list for the raised picture counts from the raised cell, while the caller counts
        // from the cell below. The shift converts it: one row up is -128.
        int16_t shift = int16_t(int(Cell_Of_Coord(high)) - int(Cell_Of_Coord(Coord)));
        count = copy(Overlap_Cell_List(high, 5), shift, count);
    }
    OccupyBuffer[count] = REFRESH_EOL;
    return OccupyBuffer;
}

bool BulletClass::Mark_On_Map(MarkType mark)
{
    if (!ObjectClass::Mark_On_Map(mark)) return false;
    if (!Class.Is_Valid() || !Class->IsInviso) Map.Refresh_Cells(Cell_Of_Coord(Coord), Occupy_List());
    return true;
}

int BulletClass::Shape_Number() const
{
    int shape = 0;
    // The pictures run against the facing steps: step 8 uses picture 24. The remainder brings step
    // 0 back from 32 to 0.
    if (Class.Is_Valid() && !Class->IsNonRotating) shape = (32 - Facing32[Facing.Current]) % 32;
    // The global frame counter drives the animation, so shots of one type animate in step. At
    // frame 10 with 4 frames the offset is 2.
    if (Class.Is_Valid() && Class->Frames > 0) shape += int(uint32_t(Frame) % uint32_t(Class->Frames));
    return shape;
}

void BulletClass::Draw_At(int x, int y, int window) const
{
    if (!Class.Is_Valid() || Class->IsInviso || Class->ImageData == nullptr) return;
    const BulletTypeClass& type = *Class.operator->();
    int shape = Shape_Number();
    if (Height > 0 && type.IsShadow) {
        if (type.IsParachuted) {
            const AnimTypeClass* chute = AnimTypeClass::Type_By_Index(ANIM_PARACHUTE);
            if (chute != nullptr) {
                // The parachute's shadow lies to the right by half the height: 12 pixels at height
                // 256, closing in as the bomb falls.
                Draw_Shape_Frame(chute->ImageData, 1, x + ((Height / 2) * 24 + 128) / 256, y + 10, window,
                                 SHAPE_DRAW_SHADOW);
            }
        } else {
            Draw_Shape_Frame(type.ImageData, shape, x, y, window, SHAPE_DRAW_SHADOW);
        }
        // Raised only after the shadow is drawn, so the shadow stays on the ground. The scale is
        // 24 pixels to 256 leptons, rounded.
        y -= (Height * 24 + 128) / 256;
    }
    if (type.IsUnderWater) {
        Draw_Shape_Frame(type.ImageData, shape, x, y, window, SHAPE_DRAW_SHADOW);
    } else if (type.IsTranslucent && ShadowTable != nullptr) {
        Draw_Shape_Frame(type.ImageData, shape, x, y, window, SHAPE_DRAW_CENTRED | SHAPE_GHOST, nullptr,
                         ShadowTable);
    } else {
        Draw_Shape_Frame(type.ImageData, shape, x, y, window, SHAPE_DRAW_CENTRED);
    }
}

// One walk serves saving and loading, so order and widths are the record's format. The widths must
// add up to the 37 bytes counted in BULLET_RECORD_SIZE, and a new field has to change both.
void BulletClass::Walk(RecordWalker& w)
{
    ObjectClass::Walk(w);
    w.Int("Flight.Remainder", Flight.Remainder, 4);
    w.Int("Flight.Speed", Flight.Speed, 1);
    w.Int("Fuse.Timer", Fuse.Timer, 1);
    w.Int("Fuse.ArmingDelay", Fuse.ArmingDelay, 1);
    // The fuse is a packed record: its wide fields go through copies.
    COORDINATE aim = Fuse.TargetCoord;
    uint16_t last = Fuse.LastDistance;
    w.Int("Fuse.TargetCoord", aim, 4);
    w.Int("Fuse.LastDistance", last, 2);
    // On loading, the walk has changed only the copies; without writing them back the fuse would
    // keep its old aim and distance.
    Fuse.TargetCoord = aim;
    Fuse.LastDistance = last;
    w.Int("Class", Class.ID, 4, 0, BULLET_COUNT - 1);
    w.Pointer("Payback", Payback);
    w.Int("Facing.Current", Facing.Current, 1);
    w.Int("Facing.Desired", Facing.Desired, 1);
    w.Bits(
        "Flags", [&] { return uint32_t(IsInaccurateShot) | uint32_t(IsTrailTick) << 1; },
        [&](uint32_t v) {
            IsInaccurateShot = v & 1;
            IsTrailTick = (v >> 1) & 1;
        },
        4);
    w.Target("Target", Target);
    w.Int("Speed", Speed, 4, 0, 255);
    w.Int("Warhead", Warhead, 1, -1, 127);
    w.Int("FiringHouse", FiringHouse, 1);
}

// The walk checks only number ranges. This pass checks that the type and warhead really exist and
// turns the saved references back into live ones.
void BulletClass::Decode_Pointers()
{
    ObjectClass::Decode_Pointers();
    if (BulletTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_BULLETTYPE, uint32_t(Class.ID)));
    }
    if (Warhead != -1 && WarheadTypeClass::Type_By_Index(Warhead) == nullptr) {
        Decode_Failed("Warhead", uint32_t(uint8_t(Warhead)));
    }
    // No firer (a barrel's blast, a bomb, a firer that died) is kept as none.
    Decode_Pointer("Payback", Payback, As_Techno);
    Decode_Target("Target", Target);
    // 255 means no house and passes; other values must be real house numbers, because the burst
    // uses them to find whom to credit.
    if (FiringHouse != 255 && FiringHouse >= HOUSE_COUNT) Decode_Failed("FiringHouse", FiringHouse);
}
