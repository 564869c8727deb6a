#include "effects/bullet.h"

#include <cstdio>
#include <cstring>

#include "effects/typeshape.h"
#include "model/combat.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "model/names.h"
#include "model/qvini.h"

namespace {

const char* const BulletTypeNames[BULLET_COUNT] = {
    "Invisible", "Cannon",    "Ack",      "Torpedo",  "FROG",      "HeatSeeker",   "LaserGuided", "Lobbed",  "Bomblet",
    "Ballistic", "Parachute", "Fireball", "LeapDog",  "Catapult",  "AAMissile",    "GPSSatellite", "NukeUp", "NukeDown",
};

}  // namespace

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

    Arm = ini.Get_Int(section, "Arm", Arm);
    ROT = uint8_t(ini.Get_Int(section, "ROT", ROT));
    Frames = ini.Get_Int(section, "Frames", Frames);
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
        char filename[sizeof(ImageName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.SHP", type->ImageName);
        type->ImageData = Load_Type_Shape(filename);
    }
}

BulletClass::BulletClass(int type, TARGET target, TechnoClass* payback, int strength, int warhead, int speed)
    : ObjectClass(RTTI_BULLET, Bullets.ID(this)), Payback(payback), Target(target), Speed(speed),
      Warhead(int8_t(warhead))
{
    Class = BulletTypeClass::Type_By_Index(type);
    Strength = int16_t(strength > INT16_MAX ? INT16_MAX : strength < INT16_MIN ? INT16_MIN : strength);
    Height = 256;
}

const ObjectTypeClass& BulletClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class.operator->();
}

bool BulletClass::Unlimbo(COORDINATE coord, int facing)
{
    if (!Class.Is_Valid()) return false;
    if (!Class->IsHigh) Height = 0;
    if (!ObjectClass::Unlimbo(coord, facing)) return false;
    Facing = uint8_t(facing);
    ObjectClass* target = As_Object(Target);
    AimCoord = target != nullptr ? target->Target_Coord() : As_Coord(Target);
    return true;
}

void BulletClass::Per_Tick_Logic()
{
    COORDINATE aim = AimCoord;
    ObjectClass* target = As_Object(Target);
    if (target != nullptr && target->IsActive && !target->IsInLimbo) aim = target->Center_Coord();
    int damage = Strength;
    TechnoClass* payback = Payback;
    int warhead = Warhead;
    Limbo();
    delete this;
    Damage_At_Coord(aim, damage, payback, warhead);
}

void BulletClass::Detach(TARGET target, bool everything)
{
    ObjectClass::Detach(target, everything);
    if (Payback != nullptr && As_Target(static_cast<ObjectClass*>(Payback)) == target) Payback = nullptr;
    if (everything && target == Target) Target = 0;
}
