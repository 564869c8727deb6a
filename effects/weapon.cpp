/*
 * Builds the warhead and weapon types and fills them from the rules. Create_All makes one object
 * per name in the lists, in heaps that must have been sized before; Read_Weapon_Rules then lets
 * each type read the section of its own name. Weapons refer to warheads and projectiles by
 * pointer, resolved through type numbers while reading, so those types must exist by then. Lookups
 * by name or number go through the same heaps.
 */
#include "effects/weapon.h"

#include <cstring>
#include <limits>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "model/names.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "shell/soundfx.h"

// Built empty by this module; the [Maximums] pass sizes them.
TypedHeapClass<WarheadTypeClass> WarheadTypes;
TypedHeapClass<WeaponTypeClass> WeaponTypes;

// Create_All follows this order, so moving a name changes the order in which the types are
// allocated.
const char* const WarheadTypeNames[WARHEAD_COUNT] = {
    "SA", "HE", "AP", "Fire", "HollowPoint", "Super", "Organic", "Nuke",
};

const char* const WeaponTypeNames[WEAPON_COUNT] = {
    "Colt45",  "ZSU-23", "Vulcan", "Maverick",  "Camera",   "FireballLauncher", "Sniper",    "ChainGun",
    "Pistol",  "M1Carbine", "Dragon", "Hellfire", "Grenade", "75mm",          "90mm",      "105mm",
    "120mm",   "TurretGun", "MammothTusk", "155mm", "M60mg", "Napalm",        "TeslaZap",  "Nike",
    "8Inch",   "Stinger", "TorpedoTube", "2Inch",  "DepthCharge", "ParaBomb", "DogJaw",    "Heal",
    "SCUD",    "Flamer",
};

namespace {

// The live element of a type heap whose name equals the text, in
// allocation order; -1 for none.
template <class T>
int Live_Index_By_Name(const TypedHeapClass<T>& heap, const char* name)
{
    // Returns the type's ID, not its position among the live elements, as the two can differ. With
    // equal names the first one wins.
    if (name == nullptr) return -1;
    for (int position = 0; position < heap.Count(); ++position) {
        const T* type = heap.Active_Ptr(position);
        if (Same_Name(type->IniName, name)) return type->ID;
    }
    return -1;
}

// Any wider value held to the range of the field it goes into.
template <class Field>
Field Capped(int64_t value)
{
    // Holding to the limit avoids the wrap of a plain cast: 40000 put into an int16_t field
    // becomes 32767, not a negative number.
    constexpr int64_t low = std::numeric_limits<Field>::min();
    constexpr int64_t high = std::numeric_limits<Field>::max();
    return static_cast<Field>(value < low ? low : (value > high ? high : value));
}

}  // namespace

// WarheadTypeClass -----------------------------------------------------------

WarheadTypeClass::WarheadTypeClass(const char* name)
    : ID(WarheadTypes.ID(this)),
      IniName(name),
      Spread(1),
      IsWallBreaker(0),
      IsWoodBreaker(0),
      IsOreBreaker(0),
      IsHarmlessToArmor(0),
      Verses{FixedClass(1, 1), FixedClass(1, 1), FixedClass(1, 1), FixedClass(1, 1), FixedClass(1, 1)},
      Explosion(0),
      InfDeath(0)
{
}

WarheadTypeClass* WarheadTypeClass::Create(const char* name)
{
    // The constructor asks WarheadTypes for the ID of its own address, so a warhead has to live in
    // that heap and not on the stack.
    return new WarheadTypeClass(name);
}

void WarheadTypeClass::Create_All()
{
    for (const char* name : WarheadTypeNames) Create(name);
}

int WarheadTypeClass::Type_From_Name(const char* name)
{
    return Live_Index_By_Name(WarheadTypes, name);
}

WarheadTypeClass* WarheadTypeClass::Type_By_Index(int type)
{
    // The number is tested before the pointer is taken, so one with no live type gives null.
    if (!WarheadTypes.Is_Allocated(type)) return nullptr;
    return WarheadTypes.Raw_Ptr(type);
}

bool WarheadTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    // A type without a section keeps everything it had. Present values serve as defaults below, so
    // rules read later can change single keys; Verses is the exception.
    const char* section = IniName;
    if (!ini.Is_Present(section)) return false;

    Spread = ini.Get_Int(section, "Spread", Spread, 0, 255);
    IsWallBreaker = ini.Get_Bool(section, "Wall", IsWallBreaker != 0);
    IsWoodBreaker = ini.Get_Bool(section, "Wood", IsWoodBreaker);
    IsOreBreaker = ini.Get_Bool(section, "Ore", IsOreBreaker);
    Explosion = ini.Get_Int(section, "Explosion", Explosion, 0, 255);
    InfDeath = ini.Get_Int(section, "InfDeath", InfDeath, 0, 255);

    // Without the key every factor returns to full damage; pieces missing
    // at the end give 0.
    char text[128];
    ini.Get_String(section, "Verses", "100%,100%,100%,100%,100%", text, sizeof(text));
    char* cursor = text;
    // Walks five comma-separated pieces by cutting the text in place. "100%,50%" gives 1, 0.5, 0,
    // 0, 0; pieces past the fifth are ignored.
    for (FixedClass& factor : Verses) {
        if (cursor == nullptr) {
            factor = FixedClass();
            continue;
        }
        char* comma = std::strchr(cursor, ',');
        if (comma != nullptr) *comma = '\0';
        // A piece that is no factor keeps the one the warhead had.
        while (*cursor == ' ' || *cursor == '\t') ++cursor;
        // Trailing blanks are cut off as well, so "50% , 100%" reads like "50%,100%".
        for (char* end = cursor + std::strlen(cursor); end > cursor && (end[-1] == ' ' || end[-1] == '\t');) *--end = '\0';
        FixedClass read;
        // An empty piece is accepted and leaves the default factor, the same as one left out at
        // the end.
        if (*cursor == '\0' || QVINIClass::Parse_Fixed(cursor, read)) {
            factor = read;
        } else {
            QVINIClass::Report_Refused(section, "Verses", cursor, "a factor from 0 to 255.996");
        }
        cursor = comma == nullptr ? nullptr : comma + 1;
    }
    // Derived anew from the fourth factor on each reading, so it follows Verses: the two-piece
    // example above sets it.
    IsHarmlessToArmor = Verses[3] == FixedClass();
    return true;
}

// WeaponTypeClass ------------------------------------------------------------

WeaponTypeClass::WeaponTypeClass(const char* name)
    : ID(WeaponTypes.ID(this)),
      IniName(name),
      IsSuppressing(0),
      IsCamera(0),
      IsCharged(0),
      Burst(1),
      Projectile(nullptr),
      Damage(0),
      Speed(0),
      Warhead(nullptr),
      ROF(0),
      Range(0),
      Report(-1),
      Anim(-1)
{
}

WeaponTypeClass* WeaponTypeClass::Create(const char* name)
{
    // As with warheads, the constructor takes its ID from the heap, so weapons must be made there.
    return new WeaponTypeClass(name);
}

void WeaponTypeClass::Create_All()
{
    for (const char* name : WeaponTypeNames) Create(name);
}

int WeaponTypeClass::Type_From_Name(const char* name)
{
    return Live_Index_By_Name(WeaponTypes, name);
}

WeaponTypeClass* WeaponTypeClass::Type_By_Index(int type)
{
    if (!WeaponTypes.Is_Allocated(type)) return nullptr;
    return WeaponTypes.Raw_Ptr(type);
}

bool WeaponTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    const char* section = IniName;
    if (!ini.Is_Present(section)) return false;

    // The key is matched in this spelling, which rules files have to use.
    IsSuppressing = ini.Get_Bool(section, "Supress", IsSuppressing);
    // At least 1, so the rules cannot set a weapon to no shots.
    Burst = ini.Get_Int(section, "Burst", Burst, 1, 255);
    Damage = ini.Get_Int(section, "Damage", Damage, -0xFFFF, 0xFFFF);  // below 0 heals
    // The percentage does not convert back exactly (255 would become 253),
    // so an absent key keeps the speed rather than re-deriving it.
    if (ini.Is_Present(section, "Speed")) Speed = uint8_t(ini.Get_Percent(section, "Speed", Speed));
    ROF = ini.Get_Int(section, "ROF", ROF, 0, 0xFFFF);
    // The default is raised to 0 to fit the range the call allows, and a result above 32767 is
    // held there by Capped.
    Range = Capped<int16_t>(ini.Get_Leptons(section, "Range", Range < 0 ? 0 : Range, 0, 0xFFFF));
    Report = Capped<int16_t>(ini.Get_Sound_Effect(section, "Report", Report));
    Anim = Capped<int8_t>(ini.Get_Anim_Type(section, "Anim", Anim));
    IsCamera = ini.Get_Bool(section, "Camera", IsCamera);
    IsCharged = ini.Get_Bool(section, "Charges", IsCharged);

    // The pointer is turned into a number to serve as default and back again afterwards, so
    // without the key the weapon keeps its warhead. A number with no live type leaves null.
    int warhead = ini.Get_Warhead_Type(section, "Warhead", Warhead == nullptr ? WARHEAD_NONE : Warhead->ID);
    Warhead = WarheadTypeClass::Type_By_Index(warhead);
    int projectile = ini.Get_Bullet_Type(section, "Projectile", Projectile == nullptr ? BULLET_NONE : Projectile->ID);
    Projectile = BulletTypeClass::Type_By_Index(projectile);
    return true;
}

uint16_t WeaponTypeClass::Allowed_Threats() const
{
    // A weapon without a projectile can threaten nothing; otherwise the projectile's two flags
    // decide, and both bits may be set.
    if (Projectile == nullptr) return 0;
    uint16_t threats = 0;
    if (Projectile->IsAntiAir) threats |= WEAPON_THREAT_AIR;
    if (Projectile->IsAntiGround) threats |= WEAPON_THREAT_GROUND;
    return threats;
}

int Armor_By_Name(const char* name)
{
    // An unknown name counts as the first armor, so callers can use the result as an index without
    // testing for -1.
    int armor = Name_Index(ArmorNames, ARMOR_NAME_COUNT, name);
    return armor < 0 ? 0 : armor;
}

void Read_Weapon_Rules(const QVINIClass& ini)
{
    // Types are updated in place, so pointers already held by weapons stay good and see the new
    // values. Sections not found are passed over, as the results are ignored.
    for (int position = 0; position < WarheadTypes.Count(); ++position) {
        WarheadTypes.Active_Ptr(position)->Read_Rules_Section(ini);
    }
    for (int position = 0; position < BulletTypes.Count(); ++position) {
        BulletTypes.Active_Ptr(position)->Read_Rules_Section(ini);
    }
    for (int position = 0; position < WeaponTypes.Count(); ++position) {
        WeaponTypes.Active_Ptr(position)->Read_Rules_Section(ini);
    }
}
