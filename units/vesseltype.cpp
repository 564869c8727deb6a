// The five ship types: their fixed table, the type heap they are copied
// into, their shapes and the type operations of the sidebar and the editor.
#include "units/vessel.h"

#include <cstdio>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "houses/house.h"
#include "model/names.h"
#include "shell/shapedraw.h"

namespace {

// The fixed table holds one prototype per ship type, and Populate_Heap copies these into the
// VesselTypes heap that the index lookups and loops read. Init_Once then walks that heap and hangs
// the loaded shapes on each type. The editor list and Draw_Icon depend on those shapes, so the
// order is populate, load, then list or draw. Name lookup goes to the table instead and needs none
// of these steps.
constexpr int ANIM_FBALL1 = 0;

// type, name, full-name text, turret, rotation frames.
const VesselTypeClass VesselTypeTable[VESSEL_COUNT] = {
    {VESSEL_SS, "SS", 379, false, 8},
    {VESSEL_DD, "DD", 380, true, 8},
    {VESSEL_CA, "CA", 381, true, 8},
    {VESSEL_LST, "LST", 382, false, 0},
    {VESSEL_PT, "PT", 383, true, 8},
};

// The row three cells either way, the rows above and below two cells
// either way.
const int16_t OverlapCells[] = {-3,   -2,   -1,   1,    2,    3,    -128, -129, -127,
                                -130, -126, 128,  129,  127,  130,  126,  REFRESH_EOL};

}  // namespace

VesselTypeClass::VesselTypeClass(int id, const char* ini_name, int full_name, bool turret, int rotation_frames)
    : TechnoTypeClass(RTTI_VESSELTYPE, id, full_name, ini_name, 1, 0, 0, 0, 0, 0, true, false, turret, true,
                      rotation_frames, SPEED_FLOAT, true, true, false, false, true, false),
      Type(int8_t(id)),
      ExplosionAnim(ANIM_FBALL1)
{
    HasSensors = 1;
}

int VesselTypeClass::Type_From_Name(const char* name)
{
    // Searches the constant table, so the result is a table position and matches a heap index only
    // while the heap is filled in table order.
    return Table_Index_By_Name(VesselTypeTable, name);
}

VesselTypeClass* VesselTypeClass::Type_By_Index(int number)
{
    // The allocation check comes first because Raw_Ptr is given the number as it stands; an
    // unallocated number yields null.
    if (!VesselTypes.Is_Allocated(number)) return nullptr;
    return VesselTypes.Raw_Ptr(number);
}

void VesselTypeClass::Populate_Heap()
{
    // Copies in table order, which keeps heap positions in step with the table rows.
    for (const VesselTypeClass& prototype : VesselTypeTable) new VesselTypeClass(prototype);
}

void VesselTypeClass::Init_Once()
{
    for (int number = 0; number < VesselTypes.Count(); ++number) {
        VesselTypeClass* type = VesselTypes.Active_Ptr(number);
        // An image name set on the type overrides its own name, so several types can share one set
        // of shapes.
        const char* graphic = type->ImageName[0] != '\0' ? type->ImageName : type->IniName;
        char filename[sizeof(type->ImageName) + 12];
        // Only a type that can be built shows on the sidebar.
        if (type->TechLevel != -1) {
            std::snprintf(filename, sizeof(filename), "%sICON.SHP", graphic);
            type->IconData = Load_Type_Shape(filename);
        }
        std::snprintf(filename, sizeof(filename), "%s.SHP", graphic);
        type->ImageData = Load_Type_Shape(filename);
    }
}

void VesselTypeClass::Add_All_To_Choice_List()
{
    for (int number = 0; number < VesselTypes.Count(); ++number) {
        const VesselTypeClass* type = VesselTypes.Active_Ptr(number);
        // A type whose shape is null is left out of the editor's list.
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

int VesselTypeClass::Pip_Count() const
{
    return Passenger_Capacity();
}

void VesselTypeClass::Pixel_Size(int& width, int& height) const
{
    width = 48;
    height = 48;
}

ObjectClass* VesselTypeClass::Create_Object(HouseClass* house) const
{
    // The house is dereferenced below for its number, so null must leave here; callers have to
    // expect a null object.
    if (house == nullptr) return nullptr;
    return new VesselClass(ID, house->Type_Number());
}

bool VesselTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

const int16_t* VesselTypeClass::Overlapped_Cells() const
{
    return OverlapCells;
}

void VesselTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (IconData != nullptr) {
        Draw_Shape_Frame(IconData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    } else if (ImageData != nullptr) {
        // Without an icon the ship's own shape stands in. Integer division picks the frame: 8
        // facings give frame 1, and 0 facings give frame 0.
        Draw_Shape_Frame(ImageData, FacingFrames / 6, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    }
}
