// What a house keeps for its buildings: the base's centre and radius, and
// where it puts its new buildings.
#include "buildings/building.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "units/infantry.h"

void HouseClass::Recalc_Base_Center()
{
    GAME_ASSERT(IsActive);
    BaseCenter = 0;
    BaseRadius = 0;
    for (ZoneDefenseRecord& zone : ZoneDefense) zone = ZoneDefenseRecord{};
    if (LiveBuildings == 0) return;

    auto counts = [this](const BuildingClass* building) {
        return building != nullptr && !building->IsInLimbo && building->House == this && building->Strength > 0;
    };
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    int64_t weight = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (!counts(building)) continue;
        int w = building->Class->Build_Cost() / 1000 + 1;
        COORDINATE centre = building->Center_Coord();
        sum_x += int64_t(w) * Coord_X(centre);
        sum_y += int64_t(w) * Coord_Y(centre);
        weight += w;
    }
    if (weight > 0) BaseCenter = XY_Coord(uint16_t(sum_x / weight), uint16_t(sum_y / weight));
    if (weight <= 1) {
        BaseRadius = 512;
        return;
    }
    int64_t distance = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (counts(building)) distance += Distance_Between(BaseCenter, building->Center_Coord());
    }
    BaseRadius = int32_t(distance / weight);
    if (BaseRadius <= 512) BaseRadius = 512;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (!counts(building)) continue;
        int zone = Which_Zone(building);
        if (zone < 0 || zone >= HOUSE_ZONE_COUNT) continue;
        ZoneDefense[zone].ArmorDefense += building->Anti_Armor_Value();
        ZoneDefense[zone].AirDefense += building->Anti_Air_Value();
        ZoneDefense[zone].InfantryDefense += building->Anti_Infantry_Value();
    }
}

CELL HouseClass::Choose_Build_Cell(const TechnoClass* object) const
{
    GAME_ASSERT(IsActive);
    if (BaseCenter != 0) return Cell_Of_Coord(BaseCenter);
    return object != nullptr ? Cell_Of_Coord(object->Center_Coord()) : CELL(0);
}

COORDINATE HouseClass::Choose_AI_Build_Coord(const BuildingClass*) const
{
    GAME_ASSERT(IsActive);
    return 0;
}

int HouseClass::Which_Zone(COORDINATE) const
{
    GAME_ASSERT(IsActive);
    return -1;
}

int HouseClass::Which_Zone(const ObjectClass* object) const
{
    if (object == nullptr) return -1;
    return Which_Zone(object->Center_Coord());
}

int HouseClass::Which_Zone(CELL cell) const
{
    return Which_Zone(Cell_Center_Coord(cell));
}

CELL HouseClass::Zone_Cell(int) const
{
    GAME_ASSERT(IsActive);
    return Cell_Of_Coord(BaseCenter);
}

TARGET HouseClass::Find_Vehicle_Target(COORDINATE) const
{
    GAME_ASSERT(IsActive);
    return TARGET_NONE;
}
