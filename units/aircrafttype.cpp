/*
 * Keeps the fixed table of aircraft types, copies it into the AircraftTypes heap and attaches
 * artwork to the copies. Populate_Heap has to run before Init_Once, which walks the heap to load
 * shapes, and Init_Once before Add_All_To_Choice_List, which passes over types without a body
 * shape. The remaining methods answer from the type's own fields or from constants.
 */
#include <cstdio>

#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "houses/house.h"
#include "library/mix.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/shapedraw.h"
#include "units/aircraft.h"

// Both rotor shapes are shared by all types and stay null until Init_Once has run.
const void* LRotorShape = nullptr;
const void* RRotorShape = nullptr;

namespace {

// 255 still fits the one-byte PadBuilding, so the constructor's cast keeps it intact.
constexpr int PAD_NONE = 255;

// Each row's id equals its position, which Type_From_Name relies on when it returns a table index.
// Keep the two in step when adding a row.
const AircraftTypeClass AircraftTypeTable[AIRCRAFT_COUNT] = {
    {0, "TRAN", 69, false, true, 32, 0, 0, true, PAD_NONE, 255},
    {1, "BADR", 400, true, false, 16, 0, 0, false, PAD_NONE, 255},
    {2, "U2", 415, true, false, 16, 0, 0, false, PAD_NONE, 255},
    {3, "MIG", 401, true, false, 16, 32, 32, true, BUILDING_AFLD, 84},
    {4, "YAK", 402, true, false, 16, 32, 32, true, BUILDING_AFLD, 255},
    {5, "HELI", 76, false, true, 32, 64, 0, true, BUILDING_HPAD, 255},
    {6, "HIND", 77, false, true, 32, 64, 0, true, BUILDING_HPAD, 255},
};

const int16_t OwnCell[] = {0, REFRESH_EOL};
// Offsets between cell numbers on a map 128 cells wide: from cell 1000, -127 gives 873, one row up
// and one column right.
const int16_t Neighbours[] = {-127, -128, -129, -1, 1, 127, 128, 129, REFRESH_EOL};

}  // namespace

// Every type is remapped to its house in the flying movement kind, with
// no turret; the object-type flags after selectable and targetable are the
// unread bit 1 on, harmless off and the cell lists on.
AircraftTypeClass::AircraftTypeClass(int id, const char* ini_name, int full_name, bool plane, bool rotor, int frames,
                                     int forward, int lateral, bool selectable, int pad, int approach)
    : TechnoTypeClass(RTTI_AIRCRAFTTYPE, id, full_name, ini_name, 1, 0, forward, lateral, forward, lateral, false,
                      false, false, true, frames, SPEED_WINGED, selectable, true, false, false, true, true),
      IsPlane(plane),
      HasRotor(rotor),
      IsTransportBit1(id == AIRCRAFT_TRANSPORT),
      IsTransportBit2(id == AIRCRAFT_TRANSPORT),
      Type(uint8_t(id)),
      PadBuilding(uint8_t(pad)),
      ApproachSpeed(uint32_t(approach))
{
}

int AircraftTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(AircraftTypeTable, name);
}

AircraftTypeClass* AircraftTypeClass::Type_By_Index(int number)
{
    // An unallocated slot yields null, so callers must test the result.
    if (!AircraftTypes.Is_Allocated(number)) return nullptr;
    return AircraftTypes.Raw_Ptr(number);
}

void AircraftTypeClass::Populate_Heap()
{
    for (const AircraftTypeClass& prototype : AircraftTypeTable) new AircraftTypeClass(prototype);
}

void AircraftTypeClass::Init_Once()
{
    for (int number = 0; number < AircraftTypes.Count(); ++number) {
        AircraftTypeClass* type = AircraftTypes.Active_Ptr(number);
        // An empty ImageName falls back to the INI name, so MIG loads MIGICON.SHP and MIG.SHP.
        const char* graphic = type->ImageName[0] != '\0' ? type->ImageName : type->IniName;
        // "ICON.SHP" and its terminator take nine of the twelve extra bytes; snprintf cuts a
        // longer name short instead of overrunning.
        char filename[sizeof(type->ImageName) + 12];
        std::snprintf(filename, sizeof(filename), "%sICON.SHP", graphic);
        type->IconData = Load_Type_Shape(filename);
        std::snprintf(filename, sizeof(filename), "%s.SHP", graphic);
        type->ImageData = Load_Type_Shape(filename);
    }
    LRotorShape = Load_Type_Shape("LROTOR.SHP");
    RRotorShape = Load_Type_Shape("RROTOR.SHP");
}

void AircraftTypeClass::Add_All_To_Choice_List()
{
    for (int number = 0; number < AircraftTypes.Count(); ++number) {
        const AircraftTypeClass* type = AircraftTypes.Active_Ptr(number);
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

ObjectClass* AircraftTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new AircraftClass(ID, house->Type_Number());
}

bool AircraftTypeClass::Create_At_Cell(CELL, HousesType) const
{
    return false;
}

int AircraftTypeClass::Pip_Count() const
{
    // An armed type shows a fixed five pips; an unarmed one shows its passenger capacity.
    if (Primary != nullptr) return 5;
    return Passenger_Capacity();
}

void AircraftTypeClass::Pixel_Size(int& width, int& height) const
{
    if (ID == AIRCRAFT_BADGER) {
        width = height = 56;
    } else {
        width = 21;
        height = 20;
    }
}

const int16_t* AircraftTypeClass::Occupied_Cells(bool) const
{
    return OwnCell;
}

const int16_t* AircraftTypeClass::Overlapped_Cells() const
{
    return Neighbours;
}

void AircraftTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    // Without an icon, frame 5 of the body shape stands in; with neither shape nothing is drawn.
    if (IconData != nullptr) {
        Draw_Shape_Frame(IconData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    } else if (ImageData != nullptr) {
        Draw_Shape_Frame(ImageData, 5, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    }
}
