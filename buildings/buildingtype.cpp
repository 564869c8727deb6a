#include "buildings/buildingtype.h"

#include "buildings/building.h"
#include "houses/house.h"
#include "model/names.h"

namespace {

const BuildingTypeClass BuildingTypeTable[BUILDING_COUNT] = {
    {0, "ATEK", SIZE_2X2},
    {1, "IRON", SIZE_2X2},
    {2, "WEAP", SIZE_3X2, RTTI_UNITTYPE},
    {3, "PDOX", SIZE_2X2},
    {4, "PBOX", SIZE_1X1},
    {5, "HBOX", SIZE_1X1},
    {6, "DOME", SIZE_2X2},
    {7, "GAP", SIZE_1X2},
    {8, "GUN", SIZE_1X1},
    {9, "AGUN", SIZE_1X2},
    {10, "FTUR", SIZE_1X1},
    {11, "FACT", SIZE_3X3, RTTI_BUILDINGTYPE},
    {12, "PROC", SIZE_3X3},
    {13, "SILO", SIZE_1X1},
    {14, "HPAD", SIZE_2X2, RTTI_AIRCRAFTTYPE},
    {15, "SAM", SIZE_2X1},
    {16, "AFLD", SIZE_3X2, RTTI_AIRCRAFTTYPE},
    {17, "POWR", SIZE_2X2},
    {18, "APWR", SIZE_3X3},
    {19, "STEK", SIZE_3X3},
    {20, "HOSP", SIZE_2X2},
    {21, "BARR", SIZE_2X2, RTTI_INFANTRYTYPE},
    {22, "TENT", SIZE_2X2, RTTI_INFANTRYTYPE},
    {23, "KENN", SIZE_1X1, RTTI_INFANTRYTYPE},
    {24, "FIX", SIZE_3X3},
    {25, "BIO", SIZE_2X2},
    {26, "MISS", SIZE_3X2},
    {27, "SYRD", SIZE_3X3, RTTI_VESSELTYPE},
    {28, "SPEN", SIZE_3X3, RTTI_VESSELTYPE},
    {29, "MSLO", SIZE_2X1},
    {30, "FCOM", SIZE_2X2},
    {31, "TSLA", SIZE_1X2},
    {32, "WEAF", SIZE_3X2},
    {33, "FACF", SIZE_3X3},
    {34, "SYRF", SIZE_3X3},
    {35, "SPEF", SIZE_3X3},
    {36, "DOMF", SIZE_2X2},
    {37, "SBAG", SIZE_1X1},
    {38, "CYCL", SIZE_1X1},
    {39, "BRIK", SIZE_1X1},
    {40, "BARB", SIZE_1X1},
    {41, "WOOD", SIZE_1X1},
    {42, "FENC", SIZE_1X1},
    {43, "MINV", SIZE_1X1},
    {44, "MINP", SIZE_1X1},
    {45, "V01", SIZE_2X2},
    {46, "V02", SIZE_2X2},
    {47, "V03", SIZE_2X2},
    {48, "V04", SIZE_2X2},
    {49, "V05", SIZE_2X1},
    {50, "V06", SIZE_2X1},
    {51, "V07", SIZE_2X1},
    {52, "V08", SIZE_1X1},
    {53, "V09", SIZE_1X1},
    {54, "V10", SIZE_1X1},
    {55, "V11", SIZE_1X1},
    {56, "V12", SIZE_1X1},
    {57, "V13", SIZE_1X1},
    {58, "V14", SIZE_1X1},
    {59, "V15", SIZE_1X1},
    {60, "V16", SIZE_1X1},
    {61, "V17", SIZE_1X1},
    {62, "V18", SIZE_1X1},
    {63, "V19", SIZE_1X1},
    {64, "V20", SIZE_2X2},
    {65, "V21", SIZE_2X2},
    {66, "V22", SIZE_2X1},
    {67, "V23", SIZE_1X1},
    {68, "V24", SIZE_2X2},
    {69, "V25", SIZE_2X2},
    {70, "V26", SIZE_2X1},
    {71, "V27", SIZE_1X1},
    {72, "V28", SIZE_1X1},
    {73, "V29", SIZE_1X1},
    {74, "V30", SIZE_2X1},
    {75, "V31", SIZE_2X1},
    {76, "V32", SIZE_2X1},
    {77, "V33", SIZE_2X1},
    {78, "V34", SIZE_1X1},
    {79, "V35", SIZE_1X1},
    {80, "V36", SIZE_1X1},
    {81, "V37", SIZE_4X2},
    {82, "BARL", SIZE_1X1},
    {83, "BRL3", SIZE_1X1},
};

// Width and height of each foundation size, in cells.
const int8_t SizeWidth[SIZE_COUNT] = {1, 2, 1, 2, 2, 3, 3, 4, 5};
const int8_t SizeHeight[SIZE_COUNT] = {1, 1, 2, 2, 3, 2, 3, 2, 5};

}  // namespace

int BuildingTypeClass::Width() const { return SizeWidth[SizeClass]; }

int BuildingTypeClass::Height(bool with_bib) const { return SizeHeight[SizeClass] + (with_bib && HasBib ? 1 : 0); }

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
