#include "effects/bullet.h"

#include "model/names.h"

namespace {

const BulletTypeClass BulletTypeTable[BULLET_COUNT] = {
    {0, "Invisible"}, {1, "Cannon"}, {2, "Ack"}, {3, "Torpedo"}, {4, "FROG"}, {5, "HeatSeeker"},
    {6, "LaserGuided"}, {7, "Lobbed"}, {8, "Bomblet"}, {9, "Ballistic"}, {10, "Parachute"}, {11, "Fireball"},
    {12, "LeapDog"}, {13, "Catapult"}, {14, "AAMissile"}, {15, "GPSSatellite"}, {16, "NukeUp"},
    {17, "NukeDown"},
};

}  // namespace

int BulletTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(BulletTypeTable, name);
}

BulletTypeClass* BulletTypeClass::Type_By_Index(int type)
{
    if (!BulletTypes.Is_Allocated(type)) return nullptr;
    return BulletTypes.Raw_Ptr(type);
}

void BulletTypeClass::Populate_Heap()
{
    for (const BulletTypeClass& prototype : BulletTypeTable) new BulletTypeClass(prototype);
}
