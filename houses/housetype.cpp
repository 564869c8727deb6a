#include "houses/housetype.h"

#include "model/names.h"

namespace {

const HouseTypeClass HouseTypeTable[HOUSE_COUNT] = {
    {0, "Spain"}, {1, "Greece"}, {2, "USSR"}, {3, "England"}, {4, "Italy"}, {5, "Germany"},
    {6, "France"}, {7, "Turkey"}, {8, "GoodGuy"}, {9, "BadGuy"}, {10, "Neutral"}, {11, "Special"},
    {12, "Multi1"}, {13, "Multi2"}, {14, "Multi3"}, {15, "Multi4"}, {16, "Multi5"}, {17, "Multi6"},
    {18, "Multi7"}, {19, "Multi8"},
};

}  // namespace

int HouseTypeClass::By_Name(const char* name)
{
    return Table_Index_By_Name(HouseTypeTable, name);
}

HouseTypeClass* HouseTypeClass::By_Index(int house)
{
    if (!HouseTypes.Is_Allocated(house)) return nullptr;
    return HouseTypes.Raw_Ptr(house);
}

void HouseTypeClass::Populate_Heap()
{
    for (const HouseTypeClass& prototype : HouseTypeTable) new HouseTypeClass(prototype);
}
