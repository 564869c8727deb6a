#include "effects/anim.h"

#include "model/names.h"

namespace {

const AnimTypeClass AnimTypeTable[ANIM_COUNT] = {
    {0, "FBALL1"}, {1, "FB2"}, {2, "FRAG1"}, {3, "VEH-HIT1"}, {4, "VEH-HIT2"}, {5, "VEH-HIT3"},
    {6, "ART-EXP1"}, {7, "NAPALM1"}, {8, "NAPALM2"}, {9, "NAPALM3"}, {10, "SMOKEY"}, {11, "PIFF"},
    {12, "PIFFPIFF"}, {13, "FIRE3"}, {14, "FIRE2"}, {15, "FIRE1"}, {16, "FIRE4"}, {17, "GUNFIRE"},
    {18, "SMOKE_M"}, {19, "BURN-S"}, {20, "BURN-M"}, {21, "BURN-L"}, {22, "BURN-S"}, {23, "BURN-M"},
    {24, "BURN-L"}, {25, "SAMFIRE"}, {26, "SAMFIRE"}, {27, "SAMFIRE"}, {28, "SAMFIRE"}, {29, "SAMFIRE"},
    {30, "SAMFIRE"}, {31, "SAMFIRE"}, {32, "SAMFIRE"}, {33, "MINIGUN"}, {34, "MINIGUN"}, {35, "MINIGUN"},
    {36, "MINIGUN"}, {37, "MINIGUN"}, {38, "MINIGUN"}, {39, "MINIGUN"}, {40, "MINIGUN"}, {41, "SMOKLAND"},
    {42, "DEVIATOR"}, {43, "DOLLAR"}, {44, "EARTH"}, {45, "EMPULSE"}, {46, "INVUN"}, {47, "MINE"},
    {48, "RAPID"}, {49, "STEALTH2"}, {50, "MISSILE2"}, {51, "MOVEFLSH"}, {52, "FLMSPT"}, {53, "ELECTRO"},
    {54, "PARACH"}, {55, "ELECTDOG"}, {56, "CORPSE1"}, {57, "CORPSE2"}, {58, "CORPSE3"}, {59, "SPUTDOOR"},
    {60, "ATOMSFX"}, {61, "CHRONBOX"}, {62, "GPSBOX"}, {63, "INVULBOX"}, {64, "PARABOX"}, {65, "SONARBOX"},
    {66, "TWINKLE1"}, {67, "TWINKLE2"}, {68, "TWINKLE3"}, {69, "FLAK"}, {70, "H2O_EXP1"}, {71, "H2O_EXP2"},
    {72, "H2O_EXP3"}, {73, "ARMOR"}, {74, "SPEED"}, {75, "FPOWER"}, {76, "TQUAKE"},
};

}  // namespace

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
