#include "terrain/overlay.h"

#include "model/names.h"

namespace {

const OverlayTypeClass OverlayTypeTable[OVERLAY_COUNT] = {
    {0, "SBAG"}, {1, "CYCL"}, {2, "BRIK"}, {3, "BARB"}, {4, "WOOD"},
    {5, "GOLD01"}, {6, "GOLD02"}, {7, "GOLD03"}, {8, "GOLD04"},
    {9, "GEM01"}, {10, "GEM02"}, {11, "GEM03"}, {12, "GEM04"},
    {13, "V12"}, {14, "V13"}, {15, "V14"}, {16, "V15"}, {17, "V16"}, {18, "V17"}, {19, "V18"},
    {20, "FPLS"}, {21, "WCRATE"}, {22, "SCRATE"}, {23, "FENC"}, {24, "WWCRATE"},
};

}  // namespace

int OverlayTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(OverlayTypeTable, name);
}

OverlayTypeClass* OverlayTypeClass::From_Index(int type)
{
    if (!OverlayTypes.Is_Allocated(type)) return nullptr;
    return OverlayTypes.Raw_Ptr(type);
}

void OverlayTypeClass::Populate_Heap()
{
    for (const OverlayTypeClass& prototype : OverlayTypeTable) new OverlayTypeClass(prototype);
}
