// Buildings that fight and launch on a real map: the combat world of two
// houses (the player's, house 1, a person; the computer's, house 2), every
// building type standing at 400 points with a price, a crew and a build-up,
// the gun turret armed with the world's cannon, and the logic pass a frame
// at a time.
#pragma once

#include <vector>

#include "buildings/building.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/base.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/facing.h"
#include "model/logic.h"
#include "model/target.h"
#include "terrain/smudge.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace defence {

constexpr int ATEK = 0, WEAP = 2, DOME = 6, GAP = 7, GUN = 8, AGUN = 9, FACT = 11, SILO = 13, SAM = 15,
              POWR = 17, KENN = 23, SYRD = 27, MSLO = 29, TSLA = 31, WEAF = 32, DOMF = 36, V19 = 63, BARL = 82;

// A stand-in for a build-up shape: the code only asks whether there is one.
inline const uint8_t FakeShape[1] = {0};

class DefenceWorld : public FightWorld {
public:
    DefenceWorld()
    {
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->PowerOutput = 0;
            t->PowerDrain = 0;
            t->Storage = 0;
            t->Cost = 1000;
            t->Sight = 2;
            t->OwnerHouses = HOUSEF_ALL;
            t->MaxAmmo = -1;
            t->BuildupData = FakeShape;
            t->IsCrewed = 1;
            t->IsPowered = 0;
            t->TechLevel = 1;
            t->Primary = nullptr;
            t->Secondary = nullptr;
        }
        for (int type : {GUN, AGUN, SAM}) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->Primary = Gun;
            t->ROT = 8;
        }
        // Vehicles are worth shooting at.
        for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->ValuePoints = 10;
        Rules.IsSmartDefense = false;
        // Destroyed buildings leave marks of the smudge types.
        if (SmudgeTypes.Count() == 0) SmudgeTypeClass::Populate_Heap();
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        BasePlan.Clear();
    }
    ~DefenceWorld()
    {
        ScenarioInitDepth = 0;
        BasePlan.Clear();
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(Bullets.Count() - 1);
        while (Anims.Count() > 0) delete Anims.Active_Ptr(Anims.Count() - 1);
    }

    // A building of the house standing finished with its corner at a cell,
    // as the scenario reader places them.
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = building->Unlimbo(Centre(x, y), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        return building;
    }

    InfantryClass* Place_Infantry(int type, HouseClass* house, int x, int y)
    {
        InfantryClass* soldier = new InfantryClass(type, house->Type_Number());
        if (soldier != nullptr && !soldier->Unlimbo(Centre(x, y), 0)) {
            delete soldier;
            return nullptr;
        }
        return soldier;
    }

    // The direction from a building's centre to an object, as the turret
    // aims.
    static int Direction(const BuildingClass* building, const ObjectClass* object)
    {
        COORDINATE from = building->Center_Coord();
        COORDINATE to = As_Coord(As_Target(object));
        return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
    }

    // One logic pass over the logic list, a frame later each time.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            ++Frame;
            Logic.Process();
        }
    }

    // The live animations of a type, and those of them riding on an object.
    static std::vector<AnimClass*> Anims_Of(int type)
    {
        std::vector<AnimClass*> found;
        for (int i = 0; i < Anims.Count(); ++i) {
            AnimClass* anim = Anims.Active_Ptr(i);
            if (anim->IsActive && anim->Class.Is_Valid() && anim->Class->Type == type) found.push_back(anim);
        }
        return found;
    }
    static int Riding_On(const std::vector<AnimClass*>& anims, const ObjectClass* object)
    {
        int count = 0;
        for (const AnimClass* anim : anims) count += anim->Object == As_Target(object) ? 1 : 0;
        return count;
    }
    static std::vector<BulletClass*> Live_Bullets()
    {
        std::vector<BulletClass*> found;
        for (int i = 0; i < Bullets.Count(); ++i) found.push_back(Bullets.Active_Ptr(i));
        return found;
    }
    // The cells of a building's foundation.
    static std::vector<CELL> Foundation(const BuildingClass* building)
    {
        std::vector<CELL> cells;
        const int16_t* list = building->Occupy_List();
        for (int i = 0; list[i] != REFRESH_EOL; ++i) {
            cells.push_back(Cell_Plus_Offset(Cell_Of_Coord(building->Coord), list[i]));
        }
        return cells;
    }
};

}  // namespace defence
