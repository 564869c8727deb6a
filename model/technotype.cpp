/*
 * Keeps the figures shared by all objects of one type and works out build time and repair steps
 * from them. The constructor gives starting values, and Read_Rules_Section then replaces them,
 * using each current value as the default so that a missing key keeps what was there. The
 * production and repair figures are computed on each call from these fields and the global rules,
 * so they follow later changes to either. Repair_Price and Repair_Amount describe the same single
 * step and are meant to be used together.
 */
#include "model/technotype.h"
#include "display/map.h"

#include <cstring>

#include "effects/weapon.h"
#include "houses/house.h"
#include "model/qvini.h"
#include "shell/rules.h"
#include "shell/scenario.h"

// Turret, facing frames, movement kind and muzzle offsets come from the arguments, and
// Read_Rules_Section leaves them alone. The rest starts out neutral: no weapons, cost 0,
// repairable, and ammunition of -1, which never runs out.
TechnoTypeClass::TechnoTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name,
                                 uint8_t remap_kind, int muzzle_height, int primary_forward, int primary_sideways,
                                 int secondary_forward, int secondary_sideways, bool is_generic_name,
                                 bool is_theater_image, bool has_turret, bool is_remappable, int facing_frames,
                                 uint8_t movement_kind, bool selectable, bool targetable, bool harmless_source,
                                 bool immune, bool uses_cell_lists, bool bit1)
    : ObjectTypeClass(rtti, id, full_name, ini_name, selectable, targetable, harmless_source, immune, true,
                      uses_cell_lists, bit1),
      RemapKind(remap_kind),
      IsInvisible(0),
      IsArmed(0),
      HasSensors(0),
      IsGenericName(is_generic_name),
      IsTheaterImage(is_theater_image),
      HasTurret(has_turret),
      IsRepairable(1),
      IsCrewed(0),
      IsRemappable(is_remappable),
      IsCloakable(0),
      IsSelfHealing(0),
      IsExplosive(0),
      GuardRange(0),
      Passengers(0),
      Sight(0),
      Cost(0),
      TechLevel(-1),
      Prerequisite(0),
      ThreatPoints(0),
      ValuePoints(0),
      MaxSpeed(0),
      MovementKind(movement_kind),
      MaxAmmo(-1),
      OwnerHouses(0),
      IconData(nullptr),
      FacingFrames(facing_frames),
      ROT(0),
      Primary(nullptr),
      Secondary(nullptr),
      MuzzleHeight(muzzle_height),
      PrimaryForward(primary_forward),
      PrimarySideways(primary_sideways),
      SecondaryForward(secondary_forward),
      SecondarySideways(secondary_sideways),
      Points(0)
{
}

int TechnoTypeClass::Production_Time() const
{
    // 90% as the rules' fractions go: 230 of 256.
    const FixedClass ninety_percent(900, 1000);
    // With a build speed of 1 and a cost of 1000 this gives about 898, not 900, because of the
    // 230/256 fraction.
    return ninety_percent * (Rules.BuildSpeed * Cost);
}

namespace {

// The mobile kinds repair by the unit rules, the rest by the building rules.
bool Repairs_As_Unit(RTTIType kind)
{
    return kind == RTTI_AIRCRAFTTYPE || kind == RTTI_INFANTRYTYPE || kind == RTTI_UNITTYPE ||
           kind == RTTI_VESSELTYPE;
}

}  // namespace

// The price of one repair step, not of the whole repair. With strength 400, a step of 10, a base
// cost of 800 and a percentage of one quarter, there are 40 steps of 800 / 40 = 20, so each costs
// 5.
int TechnoTypeClass::Repair_Price() const
{
    bool unit = Repairs_As_Unit(RTTI);
    // The rules may give a step of 0, and a type may be weaker than one
    // step: both divisors are held at 1 or more rather than dividing by 0.
    int step = unit ? Rules.URepairStep : Rules.RepairStep;
    if (step < 1) step = 1;
    int steps = MaxStrength / step;
    // Strength 5 with a step of 10 divides to 0; held at 1, the whole price falls on a single
    // step.
    if (steps < 1) steps = 1;
    FixedClass percent = unit ? Rules.URepairPercent : Rules.RepairPercent;
    // The division drops fractions, so a cheap type can come out at 0: cost 30 over 40 steps. The
    // radio repair raises such a price to 1.
    return percent * (Base_Cost() / steps);
}

// Returned as the rules give it, even 0; the radio repair holds it at 1 or more.
int TechnoTypeClass::Repair_Amount() const
{
    return Repairs_As_Unit(RTTI) ? Rules.URepairStep : Rules.RepairStep;
}

bool TechnoTypeClass::Is_Two_Shooter() const
{
    // Must come first: two empty slots would compare equal below and pass for a pair of weapons.
    if (Primary == nullptr) return false;
    return Primary == Secondary || Primary->Burst > 1;
}

bool TechnoTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    const char* section = IniName;
    // With no section of its own the type keeps every value it had.
    if (!ini.Is_Present(section)) return false;

    GuardRange = uint16_t(ini.Get_Leptons(section, "GuardRange", GuardRange, 0, 0xFFFF));
    IsExplosive = ini.Get_Bool(section, "Explodes", IsExplosive);
    // The slot holds a pointer but the rules name a weapon, so the default goes in as an ID and
    // the answer is turned back into a pointer.
    Primary = WeaponTypeClass::Type_By_Index(
        ini.Get_Weapon_Type(section, "Primary", Primary == nullptr ? WEAPON_NONE : Primary->ID));
    Secondary = WeaponTypeClass::Type_By_Index(
        ini.Get_Weapon_Type(section, "Secondary", Secondary == nullptr ? WEAPON_NONE : Secondary->ID));
    IsCloakable = ini.Get_Bool(section, "Cloakable", IsCloakable);
    IsCrushable = ini.Get_Bool(section, "Crushable", IsCrushable);
    HasSensors = ini.Get_Bool(section, "Sensors", HasSensors);
    Armor = uint8_t(ini.Get_Armor(section, "Armor", Armor));
    Prerequisite = ini.Get_Buildings(section, "Prerequisite", Prerequisite);
    MaxStrength = uint16_t(ini.Get_Int(section, "Strength", MaxStrength, 1, 0xFFFF));
    Sight = ini.Get_Int(section, "Sight", Sight, 0, SIGHT_RANGE_MAX);
    TechLevel = ini.Get_Int(section, "TechLevel", TechLevel, -1, 99);

    // "Speed" is a percentage of the fastest speed, 255.
    int percent = ini.Get_Int(section, "Speed", (MaxSpeed * 100 + 128) >> 8, INT32_MIN, INT32_MAX);
    // The stored speed was turned back into a percentage as the default, so 128 reads as 50 and
    // becomes 128 again. Out-of-range entries are held here: -20 becomes 0 and 150 becomes 100.
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    int speed = percent * 256 / 100;
    // 100 percent gives 256, which would wrap to 0 in a byte, so it is held at 255.
    MaxSpeed = uint8_t(speed > 255 ? 255 : speed);

    Cost = ini.Get_Int(section, "Cost", Cost, 0, 0xFFFF);
    MaxAmmo = ini.Get_Int(section, "Ammo", MaxAmmo, -1, 255);  // -1: never runs out
    Points = ini.Get_Int(section, "Points", Points, 0, 0xFFFF);
    ThreatPoints = Points;
    ValuePoints = Points;
    OwnerHouses = ini.Get_Owners(section, "Owner", OwnerHouses);
    IsCrewed = ini.Get_Bool(section, "Crewed", IsCrewed);
    IsRepairable = ini.Get_Bool(section, "Repairable", IsRepairable);
    IsInvisible = ini.Get_Bool(section, "Invisible", IsInvisible);
    IsSelfHealing = ini.Get_Bool(section, "SelfHealing", IsSelfHealing);
    ROT = ini.Get_Int(section, "ROT", ROT, 0, 255);
    Passengers = ini.Get_Int(section, "Passengers", Passengers, 0, 255);

    // ImageName is also the default being read, so the answer goes into a separate buffer first.
    char image[sizeof(ImageName)];
    ini.Get_String(section, "Image", ImageName, image, sizeof(image));
    std::memcpy(ImageName, image, sizeof(ImageName));
    ImageName[sizeof(ImageName) - 1] = '\0';

    // Has to follow the reading of Primary, and takes the weapon's damage as it stands now. A
    // primary that does no damage, or negative damage, leaves the type unarmed.
    IsArmed = Primary != nullptr && Primary->Damage > 0;
    return true;
}

bool TechnoTypeClass::Place_New_At_Cell(CELL cell, HousesType house) const
{
    ObjectClass* object = Create_Object(HouseClass::Find_By_Type(house));
    if (object == nullptr) return false;
    // Drawn before the placement is tried, so a failed placement still uses up a number of the
    // synchronised sequence.
    int facing = CurrentScenario.SyncRandom.Range(0, 255);
    if (!object->Unlimbo(Cell_Center_Coord(cell), facing)) {
        // An object that could not enter the map is still owned here and must be deleted, or it
        // would linger in limbo.
        delete object;
        return false;
    }
    return true;
}
