// A sea for the ship tests: the combat world's map with land everywhere
// but a rectangle of water, ships move only on water and soldiers and
// vehicles only ashore, and the logic pass run frame by frame on the
// manual clock.
#pragma once

#include <vector>

#include "buildings/building.h"
#include "model/fightfixture.h"
#include "model/tables.h"
#include "terrain/template.h"
#include "tools/datakit/shapewriter.h"
#include "units/vessel.h"

class SeaWorld {
public:
    SeaWorld()
    {
        for (LandRowClass& row : LandTable) row.Speed[SPEED_FLOAT] = FixedClass::From_Raw(0);
        for (int kind : {SPEED_FOOT, SPEED_TRACK, SPEED_WHEEL}) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
        LandTable[LAND_WATER].Speed[SPEED_FLOAT] = FixedClass::From_Raw(255);
        ScenarioInitDepth = 0;
        // Water is a template whose one icon has the water land code, so
        // that the cells keep it as objects come and go.
        datakit::IconSetDesign water;
        water.Icons.push_back(datakit::Picture(24, 24, 1));
        water.Transparent = {0};
        water.Map = {0};
        water.MapWidth = 1;
        water.MapHeight = 1;
        water.LandCodes = {10};
        WaterIcons = datakit::Write_Icon_Set(water);
        if (TemplateTypes.Count() == 0) TemplateTypeClass::Populate_Heap();
        Water = TemplateTypeClass::From_Index(WATER_TEMPLATE);
        SavedWaterImage = Water->ImageData;
        Water->ImageData = WaterIcons.data();
        Rules.RepairRate = FixedClass::From_Raw(0);
        for (int type = 0; type < VESSEL_COUNT; ++type) {
            VesselTypeClass* ship = VesselTypeClass::Type_By_Index(type);
            ship->MaxSpeed = 100;
            ship->ROT = 8;
            ship->MaxAmmo = -1;
            ship->Sight = 2;
        }
        VesselTypeClass::Type_By_Index(VESSEL_LST)->Passengers = 5;
        // Passengers walk and drive ashore.
        for (int type = 0; type < UNIT_COUNT; ++type) {
            UnitTypeClass::Type_By_Index(type)->MaxSpeed = 80;
            UnitTypeClass::Type_By_Index(type)->ROT = 10;
        }
        for (int type = 0; type < INFANTRY_COUNT; ++type) InfantryTypeClass::Type_By_Index(type)->MaxSpeed = 80;
    }
    ~SeaWorld()
    {
        Rules = RulesClass();
        Water->ImageData = SavedWaterImage;
    }

    // Water over the columns and rows x0..x1, y0..y1.
    static void Sea(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                CellClass& cell = Map[FightWorld::Cell(x, y)];
                cell.TemplateType = WATER_TEMPLATE;
                cell.TemplateIcon = 0;
                cell.Recalc_Land_Type();
            }
        }
    }

    VesselClass* Place_Ship(int type, int house, int x, int y, int facing = 0)
    {
        VesselClass* ship = new VesselClass(type, house);
        if (ship != nullptr && !ship->Unlimbo(FightWorld::Centre(x, y), facing)) {
            delete ship;
            return nullptr;
        }
        return ship;
    }

    BuildingClass* Place_Building(int type, int house, int x, int y)
    {
        BuildingClass* building = new BuildingClass(type, house);
        if (building == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = building->Unlimbo(FightWorld::Centre(x, y), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        return building;
    }

    static void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Logic.Process();
            ++Frame;
        }
    }

    // Land again where the sea was.
    static void Land(int x, int y)
    {
        CellClass& cell = Map[FightWorld::Cell(x, y)];
        cell.TemplateType = TEMPLATE_NONE;
        cell.Recalc_Land_Type();
    }

    static constexpr int WATER_TEMPLATE = 1;  // "W1"
    FightWorld World;
    std::vector<uint8_t> WaterIcons;
    TemplateTypeClass* Water = nullptr;
    const void* SavedWaterImage = nullptr;
};
