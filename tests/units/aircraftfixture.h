// A world for aircraft on the manual clock: the combat world with the map
// seen by the player, helicopters and planes of known speed and turn rate,
// and helpers to put aircraft, buildings and soldiers down and to run the
// logic frame by frame.
#pragma once

#include <functional>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "effects/anim.h"
#include "model/fightfixture.h"
#include "units/aircraft.h"
#include "units/infantry.h"

class AirWorld : public FightWorld {
public:
    AirWorld()
    {
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            Map[CELL(cell)].IsRevealed = 1;
            Map[CELL(cell)].IsFullyVisible = 1;
        }
        for (int type = 0; type < INFANTRY_COUNT; ++type) InfantryTypeClass::Type_By_Index(type)->MaxSpeed = 40;
        for (int type = 0; type < AIRCRAFT_COUNT; ++type) {
            AircraftTypeClass* t = AircraftTypeClass::Type_By_Index(type);
            t->MaxSpeed = 40;
            t->ROT = 8;
            t->MaxAmmo = -1;
            t->Primary = nullptr;
            t->Secondary = nullptr;
            t->IsArmed = 0;
        }
    }
    ~AirWorld()
    {
        ScenarioInitDepth = 0;
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Anims.Count() > 0) delete Anims.Active_Ptr(Anims.Count() - 1);
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(Bullets.Count() - 1);
    }

    // An aircraft at the centre of the cell, at the height (set before it
    // is put down, as the pads and factories do).
    AircraftClass* Place_Aircraft(int type, HouseClass* house, int x, int y, int height, int facing = 0)
    {
        AircraftClass* aircraft = new AircraftClass(type, house->Type_Number());
        if (aircraft == nullptr) return nullptr;
        aircraft->Height = height;
        ++ScenarioInitDepth;
        bool placed = aircraft->Unlimbo(Centre(x, y), facing);
        --ScenarioInitDepth;
        if (!placed) {
            delete aircraft;
            return nullptr;
        }
        return aircraft;
    }

    // A building with its top-left cell there, standing finished; the free
    // helicopter of a helipad is taken away again.
    BuildingClass* Place_Building(int type, HouseClass* house, int x, int y)
    {
        BuildingTypeClass::Type_By_Index(type)->MaxStrength = 500;
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        const int aircraft = Aircraft.Count();
        ++ScenarioInitDepth;
        bool placed = building->Unlimbo(XY_Coord(uint16_t(x * 256), uint16_t(y * 256)), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        while (Aircraft.Count() > aircraft) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        return building;
    }

    InfantryClass* Make_Soldier(int type, HouseClass* house)
    {
        return new InfantryClass(type, house->Type_Number());
    }

    // One frame of the logic pass.
    static void Tick()
    {
        Logic.Process();
        ++Frame;
    }
    // Frames until the test holds (true) or the limit passes (false).
    static bool Run_Until(const std::function<bool()>& done, int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    // A weapon of the world made the aircraft type's primary and secondary.
    void Arm_Aircraft(int type, WeaponTypeClass* weapon, int ammo)
    {
        AircraftTypeClass* t = AircraftTypeClass::Type_By_Index(type);
        t->Primary = weapon;
        t->Secondary = weapon;
        t->IsArmed = 1;
        t->MaxAmmo = ammo;
    }
};
