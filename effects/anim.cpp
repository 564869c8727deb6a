#include "effects/anim.h"

#include <cstdio>

#include "effects/typeshape.h"
#include "library/mix.h"
#include "model/names.h"
#include "shell/soundfx.h"
#include "terrain/theater.h"

namespace {

// Number, INI name, size, biggest frame, damage a stage, delay, first
// frame, loop start, loop end, stages, passes, sound, chain, flags. The
// "SAMFIRE" and "MINIGUN" types are the eight facings of one shape each (18
// and 6 frames a facing): type n of them starts at facing block (8 - n) mod 8.
const AnimTypeClass AnimTypeTable[ANIM_COUNT] = {
    {0, "FBALL1", 67, 6, {}, 1, 0, 0, -1, -1, 1, "KABOOM25", -1, "NC"},
    {1, "FB2", 24, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {2, "FRAG1", 45, 3, {}, 1, 0, 0, -1, -1, 1, "KABOOM30", -1, "NGC"},
    {3, "VEH-HIT1", 30, 4, {}, 1, 0, 0, -1, -1, 1, "KABOOM25", -1, "NC"},
    {4, "VEH-HIT2", 21, 1, {}, 1, 0, 0, -1, -1, 1, "KABOOM12", -1, "NC"},
    {5, "VEH-HIT3", 19, 3, {}, 1, 0, 0, -1, -1, 1, "KABOOM12", -1, "N"},
    {6, "ART-EXP1", 41, 1, {}, 1, 0, 0, -1, -1, 1, "KABOOM22", -1, "NC"},
    {7, "NAPALM1", 21, 5, {}, 1, 0, 0, -1, -1, 1, "FIRETRT1", -1, "S"},
    {8, "NAPALM2", 41, 5, {}, 1, 0, 0, -1, -1, 1, "FIRETRT1", -1, "S"},
    {9, "NAPALM3", 78, 5, {}, 1, 0, 0, -1, -1, 1, "FIREBL3", -1, "S"},
    {10, "SMOKEY", 24, 2, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NT"},
    {11, "PIFF", 13, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {12, "PIFFPIFF", 20, 2, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {13, "FIRE3", 23, 0, FixedClass(1, 32), 1, 0, 0, -1, -1, 2, nullptr, -1, "G"},
    {14, "FIRE2", 23, 0, FixedClass(1, 16), 1, 0, 0, -1, -1, 3, nullptr, -1, "GS"},
    {15, "FIRE1", 23, 0, FixedClass(1, 16), 1, 0, 0, -1, -1, 3, nullptr, -1, "GS"},
    {16, "FIRE4", 7, 0, FixedClass(1, 32), 1, 0, 0, -1, -1, 3, nullptr, -1, "G"},
    {17, "GUNFIRE", 16, 0, {}, 1, 0, 0, 0, 1, 1, nullptr, -1, "GT"},
    {18, "SMOKE_M", 28, 30, {}, 1, 0, 67, -1, -1, 6, nullptr, -1, "NG"},
    {19, "BURN-S", 11, 13, FixedClass(1, 32), 2, 0, 30, 62, -1, 4, nullptr, -1, "G"},
    {20, "BURN-M", 14, 13, FixedClass(1, 16), 2, 0, 30, 62, -1, 4, nullptr, -1, "G"},
    {21, "BURN-L", 23, 13, FixedClass(1, 10), 2, 0, 30, 62, -1, 4, nullptr, -1, "GS"},
    {22, "BURN-S", 11, 13, FixedClass(1, 32), 2, 0, 30, 62, -1, 4, nullptr, 18, "G"},
    {23, "BURN-M", 14, 13, FixedClass(1, 16), 2, 0, 30, 62, -1, 4, nullptr, 22, "G"},
    {24, "BURN-L", 23, 13, FixedClass(1, 10), 2, 0, 30, 62, -1, 4, nullptr, 23, "GS"},
    {25, "SAMFIRE", 55, 4, {}, 1, 0, 0, 0, 18, 0, nullptr, -1, ""},
    {26, "SAMFIRE", 55, 130, {}, 1, 126, 0, 0, 18, 0, nullptr, -1, ""},
    {27, "SAMFIRE", 55, 112, {}, 1, 108, 0, 0, 18, 0, nullptr, -1, ""},
    {28, "SAMFIRE", 55, 94, {}, 1, 90, 0, 0, 18, 0, nullptr, -1, ""},
    {29, "SAMFIRE", 55, 76, {}, 1, 72, 0, 0, 18, 0, nullptr, -1, ""},
    {30, "SAMFIRE", 55, 58, {}, 1, 54, 0, 0, 18, 0, nullptr, -1, ""},
    {31, "SAMFIRE", 55, 40, {}, 1, 36, 0, 0, 18, 0, nullptr, -1, ""},
    {32, "SAMFIRE", 55, 22, {}, 1, 18, 0, 0, 18, 0, nullptr, -1, ""},
    {33, "MINIGUN", 18, 0, {}, 1, 0, 0, 0, 6, 0, nullptr, -1, ""},
    {34, "MINIGUN", 18, 0, {}, 1, 42, 0, 0, 6, 0, nullptr, -1, ""},
    {35, "MINIGUN", 18, 0, {}, 1, 36, 0, 0, 6, 0, nullptr, -1, ""},
    {36, "MINIGUN", 18, 0, {}, 1, 30, 0, 0, 6, 0, nullptr, -1, ""},
    {37, "MINIGUN", 18, 0, {}, 1, 24, 0, 0, 6, 0, nullptr, -1, ""},
    {38, "MINIGUN", 18, 0, {}, 1, 18, 0, 0, 6, 0, nullptr, -1, ""},
    {39, "MINIGUN", 18, 0, {}, 1, 12, 0, 0, 6, 0, nullptr, -1, ""},
    {40, "MINIGUN", 18, 0, {}, 1, 6, 0, 0, 6, 0, nullptr, -1, ""},
    {41, "SMOKLAND", 32, 72, {}, 2, 0, 72, 91, -1, 255, nullptr, -1, "NG"},
    {42, "DEVIATOR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {43, "DOLLAR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {44, "EARTH", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {45, "EMPULSE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {46, "INVUN", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {47, "MINE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {48, "RAPID", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {49, "STEALTH2", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {50, "MISSILE2", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {51, "MOVEFLSH", 24, 0, {}, 1, 0, 0, 0, -1, 0, nullptr, -1, "NGWH"},
    {52, "FLMSPT", 42, 58, {}, 1, 0, 33, 99, 66, 65535, nullptr, -1, "NG"},
    {53, "ELECTRO", 16, 0, {}, 1, 0, 0, 3, -1, 5, nullptr, 14, "GSH"},
    {54, "PARACH", 32, 15, {}, 4, 0, 7, -1, -1, 15, nullptr, -1, ""},
    {55, "ELECTDOG", 17, 0, {}, 1, 0, 0, 3, -1, 5, nullptr, 14, "GS"},
    {56, "CORPSE1", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {57, "CORPSE2", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {58, "CORPSE3", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {59, "SPUTDOOR", 42, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {60, "ATOMSFX", 72, 19, {}, 1, 0, 0, 0, -1, 0, nullptr, -1, "SC"},
    {61, "CHRONBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {62, "GPSBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {63, "INVULBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {64, "PARABOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {65, "SONARBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {66, "TWINKLE1", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {67, "TWINKLE2", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {68, "TWINKLE3", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {69, "FLAK", 8, 7, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {70, "H2O_EXP1", 64, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {71, "H2O_EXP2", 40, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {72, "H2O_EXP3", 32, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {73, "ARMOR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {74, "SPEED", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {75, "FPOWER", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {76, "TQUAKE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
};

bool Has_Flag(const char* flags, char flag)
{
    for (; flags != nullptr && *flags != '\0'; ++flags) {
        if (*flags == flag) return true;
    }
    return false;
}

}  // namespace

AnimTypeClass::AnimTypeClass(int type, const char* ini_name, int size, int biggest, FixedClass damage, int delay,
                             int start, int loop_start, int loop_end, int stages, int loops, const char* sound,
                             int chain_to, const char* flags)
    : ObjectTypeClass(RTTI_ANIMTYPE, type, 0, ini_name, false, false, true, true, true, false),
      IsNormalized(Has_Flag(flags, 'N')),
      IsGroundLayer(Has_Flag(flags, 'G')),
      IsTranslucent(Has_Flag(flags, 'T')),
      IsWhiteTrans(Has_Flag(flags, 'W')),
      IsScorcher(Has_Flag(flags, 'S')),
      IsCraterForming(Has_Flag(flags, 'C')),
      IsTheater(Has_Flag(flags, 'H')),
      Type(int8_t(type)),
      Size(size),
      Biggest(biggest),
      Damage(damage),
      Delay(delay),
      Start(start),
      LoopStart(loop_start),
      LoopEnd(loop_end),
      Stages(stages),
      Loops(loops),
      Sound(int16_t(sound == nullptr ? VOC_NONE : Sound_Effect_By_Name(sound))),
      ChainTo(int8_t(chain_to))
{
}

int AnimTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(AnimTypeTable, name);
}

const char* AnimTypeClass::Name_Of(int type)
{
    const AnimTypeClass* record = Table_Record(AnimTypeTable, type);
    return record ? record->IniName : "";
}

AnimTypeClass* AnimTypeClass::Type_By_Index(int type)
{
    if (!AnimTypes.Is_Allocated(type)) return nullptr;
    return AnimTypes.Raw_Ptr(type);
}

void AnimTypeClass::Populate_Heap()
{
    for (const AnimTypeClass& prototype : AnimTypeTable) new AnimTypeClass(prototype);
}

void AnimTypeClass::Init_Once()
{
    for (int position = 0; position < AnimTypes.Count(); ++position) {
        AnimTypeClass* type = AnimTypes.Active_Ptr(position);
        char filename[sizeof(IniName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.SHP", type->IniName);
        type->ImageData = Load_Type_Shape(filename);
    }
}

void AnimTypeClass::Load_Theater_Images(int theater)
{
    if (theater == LastTheater || theater < 0 || theater >= THEATER_COUNT) return;
    for (int position = 0; position < AnimTypes.Count(); ++position) {
        AnimTypeClass* type = AnimTypes.Active_Ptr(position);
        if (!type->IsTheater) continue;
        char filename[sizeof(IniName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.%s", type->IniName, Theaters[theater].Suffix);
        type->ImageData = MixArchiveClass::Retrieve(filename);
    }
}

AnimClass::AnimClass(int type, COORDINATE coord, int delay, int loops)
    : ObjectClass(RTTI_ANIM, Anims.ID(this)), Delay(delay), Loops(loops)
{
    Class = AnimTypeClass::Type_By_Index(type);
    Coord = coord;
}

const ObjectTypeClass& AnimClass::Type_Class() const
{
    // An animation made bare (with no type) has none to give.
    return *Class.operator->();
}

void AnimClass::Attach_To(ObjectClass* object)
{
    if (object == nullptr) return;
    Object = object;
    object->IsAnimAttached = 1;
}

void AnimClass::Detach_From_Object(ObjectClass* object)
{
    if (object == nullptr) return;
    for (int position = 0; position < Anims.Count(); ++position) {
        AnimClass* anim = Anims.Active_Ptr(position);
        if (anim->IsActive && anim->Object == object) anim->Object = nullptr;
    }
    object->IsAnimAttached = 0;
}
