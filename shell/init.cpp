#include "shell/init.h"

#include <cstdio>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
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
#include "platform/debug.h"
#include "shell/rules.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

void Size_Type_Heaps()
{
    HouseTypes.Set_Capacity(HOUSE_COUNT, nullptr);
    BuildingTypes.Set_Capacity(BUILDING_COUNT, nullptr);
    AircraftTypes.Set_Capacity(AIRCRAFT_COUNT, nullptr);
    InfantryTypes.Set_Capacity(INFANTRY_COUNT, nullptr);
    BulletTypes.Set_Capacity(BULLET_COUNT, nullptr);
    AnimTypes.Set_Capacity(ANIM_COUNT, nullptr);
    UnitTypes.Set_Capacity(UNIT_COUNT, nullptr);
    VesselTypes.Set_Capacity(VESSEL_COUNT, nullptr);
    TemplateTypes.Set_Capacity(TEMPLATE_COUNT, nullptr);
    TerrainTypes.Set_Capacity(TERRAIN_COUNT, nullptr);
    OverlayTypes.Set_Capacity(OVERLAY_COUNT, nullptr);
    SmudgeTypes.Set_Capacity(SMUDGE_COUNT, nullptr);
}

void Size_Object_Heaps()
{
    Vessels.Set_Capacity(Rules.MaxVessel, nullptr);
    Units.Set_Capacity(Rules.MaxUnit, nullptr);
    Factories.Set_Capacity(Rules.MaxFactory, nullptr);
    Terrains.Set_Capacity(Rules.MaxTerrain, nullptr);
    Templates.Set_Capacity(Rules.MaxTemplate, nullptr);
    Smudges.Set_Capacity(Rules.MaxSmudge, nullptr);
    Overlays.Set_Capacity(Rules.MaxOverlay, nullptr);
    Infantry.Set_Capacity(Rules.MaxInfantry, nullptr);
    Bullets.Set_Capacity(Rules.MaxBullet, nullptr);
    Buildings.Set_Capacity(Rules.MaxBuilding, nullptr);
    Anims.Set_Capacity(Rules.MaxAnim, nullptr);
    Aircraft.Set_Capacity(Rules.MaxAircraft, nullptr);
    Triggers.Set_Capacity(Rules.MaxTrigger, nullptr);
    TeamTypes.Set_Capacity(Rules.MaxTeamType, nullptr);
    Teams.Set_Capacity(Rules.MaxTeam, nullptr);
    Houses.Set_Capacity(HOUSE_HEAP_SIZE, nullptr);
    TriggerTypes.Set_Capacity(Rules.MaxTrigType, nullptr);
}

void Size_Rules_Type_Heaps()
{
    WarheadTypes.Set_Capacity(Rules.MaxWarhead, nullptr);
    WeaponTypes.Set_Capacity(Rules.MaxWeapon, nullptr);
}

std::string Check_Heap_Shortages()
{
    std::string report;
    char line[200];
    auto shortage = [&](const char* key, int capacity, int wanted, const char* what) {
        if (capacity >= wanted) return;
        std::snprintf(line, sizeof(line),
                      "RULES.INI [Maximums] \"%s\" is %d, but the rules create %d %s: %d of them will be missing.\n",
                      key, capacity, wanted, what, wanted - (capacity > 0 ? capacity : 0));
        report += line;
    };
    shortage("Warhead", Rules.MaxWarhead, WARHEAD_COUNT, "warhead types");
    shortage("Weapon", Rules.MaxWeapon, WEAPON_COUNT, "weapon types");
    if (Rules.MaxTrigType <= 0) {
        std::snprintf(line, sizeof(line),
                      "RULES.INI [Maximums] \"TrigType\" is %d: no trigger type of any scenario can be created.\n",
                      Rules.MaxTrigType);
        report += line;
    }
    if (!report.empty()) platform::Debug_Write(report.c_str());
    return report;
}
