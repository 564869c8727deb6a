#include "effects/weapon.h"

#include "model/names.h"
#include "model/tables.h"

// Built empty by this module; the rules reader sizes them from [Maximums].
TypedHeapClass<WarheadTypeClass> WarheadTypes;
TypedHeapClass<WeaponTypeClass> WeaponTypes;

namespace {

const WeaponTypeClass WeaponTypeTable[WEAPON_COUNT] = {
    {0, "Colt45"}, {1, "ZSU-23"}, {2, "Vulcan"}, {3, "Maverick"}, {4, "Camera"}, {5, "FireballLauncher"},
    {6, "Sniper"}, {7, "ChainGun"}, {8, "Pistol"}, {9, "M1Carbine"}, {10, "Dragon"}, {11, "Hellfire"},
    {12, "Grenade"}, {13, "75mm"}, {14, "90mm"}, {15, "105mm"}, {16, "120mm"}, {17, "TurretGun"},
    {18, "MammothTusk"}, {19, "155mm"}, {20, "M60mg"}, {21, "Napalm"}, {22, "TeslaZap"}, {23, "Nike"},
    {24, "8Inch"}, {25, "Stinger"}, {26, "TorpedoTube"}, {27, "2Inch"}, {28, "DepthCharge"}, {29, "ParaBomb"},
    {30, "DogJaw"}, {31, "Heal"}, {32, "SCUD"}, {33, "Flamer"},
};

const WarheadTypeClass WarheadTypeTable[WARHEAD_COUNT] = {
    {0, "SA"}, {1, "HE"}, {2, "AP"}, {3, "Fire"}, {4, "HollowPoint"}, {5, "Super"}, {6, "Organic"},
    {7, "Nuke"},
};

}  // namespace

int WeaponTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(WeaponTypeTable, name);
}

const WeaponTypeClass* WeaponTypeClass::Type_By_Index(int type)
{
    return Table_Record(WeaponTypeTable, type);
}

int WarheadTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(WarheadTypeTable, name);
}

const WarheadTypeClass* WarheadTypeClass::Type_By_Index(int type)
{
    return Table_Record(WarheadTypeTable, type);
}

int Armor_By_Name(const char* name)
{
    int armor = Name_Index(ArmorNames, ARMOR_NAME_COUNT, name);
    return armor < 0 ? 0 : armor;
}
