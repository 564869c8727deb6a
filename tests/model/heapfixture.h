// The game's heaps sized as at start-up for the length of one test, and
// emptied of their slots again afterwards, so that tests do not see each
// other's objects.
#pragma once

#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/logic.h"
#include "shell/init.h"
#include "shell/rules.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

// A team of a type that wants one object of the first vehicle type, for the
// tests that set an object's team by hand.
inline TeamClass* New_Test_Team()
{
    TeamTypeClass* type = new TeamTypeClass("TESTTEAM");
    type->ClassCount = 1;
    type->Members[0] = {1, UnitTypeClass::Type_By_Index(0)};
    return new TeamClass(type);
}

struct NamedHeap {
    const char* Name;
    IndexedHeapClass* Heap;
};

// Every heap of the game, in the order they are built.
inline std::vector<NamedHeap> All_Heaps()
{
    return {
        {"Aircraft", &Aircraft},         {"Anims", &Anims},
        {"Buildings", &Buildings},       {"Bullets", &Bullets},
        {"Factories", &Factories},       {"Houses", &Houses},
        {"Infantry", &Infantry},         {"Overlays", &Overlays},
        {"Smudges", &Smudges},           {"Teams", &Teams},
        {"TeamTypes", &TeamTypes},       {"Templates", &Templates},
        {"Terrains", &Terrains},         {"Triggers", &Triggers},
        {"Units", &Units},               {"Vessels", &Vessels},
        {"TriggerTypes", &TriggerTypes}, {"HouseTypes", &HouseTypes},
        {"BuildingTypes", &BuildingTypes}, {"AircraftTypes", &AircraftTypes},
        {"InfantryTypes", &InfantryTypes}, {"BulletTypes", &BulletTypes},
        {"AnimTypes", &AnimTypes},       {"UnitTypes", &UnitTypes},
        {"VesselTypes", &VesselTypes},   {"TemplateTypes", &TemplateTypes},
        {"TerrainTypes", &TerrainTypes}, {"OverlayTypes", &OverlayTypes},
        {"SmudgeTypes", &SmudgeTypes},   {"WarheadTypes", &WarheadTypes},
        {"WeaponTypes", &WeaponTypes},   {"BuildOptions", &BuildOptions},
    };
}

// The built-in rules with room for trigger types.
inline RulesClass Rules_With_Trigger_Types(int count = 20)
{
    RulesClass rules;
    rules.MaxTrigType = count;
    return rules;
}

// The built-in rules with room for every warhead and weapon.
inline RulesClass Rules_With_All_Weapons()
{
    RulesClass rules;
    rules.MaxWeapon = WEAPON_COUNT;
    rules.MaxWarhead = WARHEAD_COUNT;
    return rules;
}

class GameHeaps {
public:
    // With populate, the type heaps also receive the prototypes of the type
    // tables that exist, as at game start.
    explicit GameHeaps(const RulesClass& rules = RulesClass(), bool populate = false) : Saved(Rules)
    {
        Rules = rules;
        Size_Type_Heaps();
        Size_Object_Heaps();
        if (populate) {
            HouseTypeClass::Populate_Heap();
            BuildingTypeClass::Populate_Heap();
            BulletTypeClass::Populate_Heap();
            AnimTypeClass::Populate_Heap();
            TerrainTypeClass::Populate_Heap();
            OverlayTypeClass::Populate_Heap();
            UnitTypeClass::Populate_Heap();
            InfantryTypeClass::Populate_Heap();
            VesselTypeClass::Populate_Heap();
            AircraftTypeClass::Populate_Heap();
            // The warheads and weapons the rules create, as many as the
            // rules' maxima hold.
            Size_Rules_Type_Heaps();
            WarheadTypeClass::Create_All();
            WeaponTypeClass::Create_All();
        }
    }
    ~GameHeaps()
    {
        // What the objects were entered in goes first: a later test's
        // object sorted into a layer would meet this one's freed objects.
        for (LayerClass& layer : DisplayLayers) layer.Clear();
        Logic.Clear();
        for (const NamedHeap& heap : All_Heaps()) heap.Heap->Clear();
        Map.Free_Cells();
        // With the cells their redraw marks: a later complete draw on a
        // screen without a map would walk cells that are gone.
        CellRedraw.Resize(0);
        // Nor does the view go on to where this map's view was headed.
        Map.DesiredTacticalCoord = Map.TacticalCoord;
        Rules = Saved;
    }
    GameHeaps(const GameHeaps&) = delete;
    GameHeaps& operator=(const GameHeaps&) = delete;

private:
    RulesClass Saved;
};
