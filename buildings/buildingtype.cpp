#include "buildings/buildingtype.h"

#include "buildings/building.h"
#include "houses/house.h"
#include "model/names.h"

namespace {

const BuildingTypeClass BuildingTypeTable[BUILDING_COUNT] = {
    {0, "ATEK"}, {1, "IRON"}, {2, "WEAP"}, {3, "PDOX"}, {4, "PBOX"}, {5, "HBOX"}, {6, "DOME"}, {7, "GAP"},
    {8, "GUN"}, {9, "AGUN"}, {10, "FTUR"}, {11, "FACT"}, {12, "PROC"}, {13, "SILO"}, {14, "HPAD"},
    {15, "SAM"}, {16, "AFLD"}, {17, "POWR"}, {18, "APWR"}, {19, "STEK"}, {20, "HOSP"}, {21, "BARR"},
    {22, "TENT"}, {23, "KENN"}, {24, "FIX"}, {25, "BIO"}, {26, "MISS"}, {27, "SYRD"}, {28, "SPEN"},
    {29, "MSLO"}, {30, "FCOM"}, {31, "TSLA"}, {32, "WEAF"}, {33, "FACF"}, {34, "SYRF"}, {35, "SPEF"},
    {36, "DOMF"}, {37, "SBAG"}, {38, "CYCL"}, {39, "BRIK"}, {40, "BARB"}, {41, "WOOD"}, {42, "FENC"},
    {43, "MINV"}, {44, "MINP"}, {45, "V01"}, {46, "V02"}, {47, "V03"}, {48, "V04"}, {49, "V05"}, {50, "V06"},
    {51, "V07"}, {52, "V08"}, {53, "V09"}, {54, "V10"}, {55, "V11"}, {56, "V12"}, {57, "V13"}, {58, "V14"},
    {59, "V15"}, {60, "V16"}, {61, "V17"}, {62, "V18"}, {63, "V19"}, {64, "V20"}, {65, "V21"}, {66, "V22"},
    {67, "V23"}, {68, "V24"}, {69, "V25"}, {70, "V26"}, {71, "V27"}, {72, "V28"}, {73, "V29"}, {74, "V30"},
    {75, "V31"}, {76, "V32"}, {77, "V33"}, {78, "V34"}, {79, "V35"}, {80, "V36"}, {81, "V37"}, {82, "BARL"},
    {83, "BRL3"},
};

}  // namespace

int BuildingTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(BuildingTypeTable, name);
}

BuildingTypeClass* BuildingTypeClass::Type_By_Index(int type)
{
    if (!BuildingTypes.Is_Allocated(type)) return nullptr;
    return BuildingTypes.Raw_Ptr(type);
}

const char* BuildingTypeClass::Prototype_Name(int type)
{
    if (type < 0 || type >= BUILDING_COUNT) return nullptr;
    return BuildingTypeTable[type].IniName;
}

void BuildingTypeClass::Populate_Heap()
{
    for (const BuildingTypeClass& prototype : BuildingTypeTable) new BuildingTypeClass(prototype);
}

ObjectClass* BuildingTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new BuildingClass(ID, house->Type_Number());
}
