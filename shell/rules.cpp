#include "shell/rules.h"

#include <cstdlib>
#include <cstring>

#include "buildings/buildingtype.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/vortex.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "library/timer.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "platform/debug.h"
#include "shell/init.h"
#include "shell/lookups.h"
#include "shell/loop.h"
#include "shell/theme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"


namespace {

const char* const GENERAL = "General";

FixedClass Fixed(const QVINIClass& ini, const char* section, const char* key, FixedClass value)
{
    return ini.Get_Fixed(section, key, value);
}

void Read_Fixed(const QVINIClass& ini, const char* section, const char* key, FixedClass& field)
{
    field = ini.Get_Fixed(section, key, field);
}

void Read_Int(const QVINIClass& ini, const char* section, const char* key, int& field)
{
    field = ini.Get_Int(section, key, field);
}

void Read_Bool(const QVINIClass& ini, const char* section, const char* key, bool& field)
{
    field = ini.Get_Bool(section, key, field);
}

void Read_Cells(const QVINIClass& ini, const char* section, const char* key, int& field)
{
    field = ini.Get_Leptons(section, key, field);
}

void Read_Crate(const QVINIClass& ini, const char* key, int& field)
{
    field = ini.Get_Crate(GENERAL, key, field);
}

// Trims blanks at both ends in place.
char* Trim(char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) text[--length] = '\0';
    return text;
}

// Splits at commas in place; up to count fields (missing ones null).
int Split(char* text, char** fields, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i) fields[i] = nullptr;
    char* at = text;
    while (at != nullptr && found < count) {
        char* comma = std::strchr(at, ',');
        if (comma != nullptr) *comma = '\0';
        fields[found++] = Trim(at);
        at = comma != nullptr ? comma + 1 : nullptr;
    }
    return found;
}

}  // namespace

bool RulesClass::Read_General(const QVINIClass& ini)
{
    if (!ini.Is_Present(GENERAL)) return false;
    const char* s = GENERAL;
    Read_Fixed(ini, s, "TeamDelay", TeamDelay);
    Read_Fixed(ini, s, "SubmergeDelay", SubmergeDelay);
    Read_Fixed(ini, s, "GameSpeedBias", GameSpeedBias);
    Read_Fixed(ini, s, "BaseBias", BaseBias);
    Read_Fixed(ini, s, "ExpSpread", ExpSpread);
    Read_Cells(ini, s, "FireSupress", FireSupressRange);
    Read_Int(ini, s, "ParaTech", ParaTech);
    Read_Int(ini, s, "SpyPlaneTech", SpyPlaneTech);
    Read_Crate(ini, "SilverCrate", SilverCrate);
    Read_Crate(ini, "WoodCrate", WoodCrate);
    Read_Crate(ini, "WaterCrate", WaterCrate);
    Read_Int(ini, s, "CrateMinimum", CrateMinimum);
    Read_Bool(ini, s, "PlayerScatter", PlayerScatter);
    Read_Bool(ini, s, "PlayerReturnFire", IsSmartDefense);
    Read_Bool(ini, s, "PlayerAutoCrush", IsAutoCrush);
    Read_Bool(ini, s, "NamedCivilians", IsNamedCivilians);
    Read_Bool(ini, s, "OreGrows", OreGrows);
    Read_Bool(ini, s, "OreSpreads", OreSpreads);
    Read_Bool(ini, s, "MineAware", IsMineAware);
    Read_Bool(ini, s, "TreeTargeting", IsTreeTarget);
    Read_Bool(ini, s, "SeparateAircraft", IsSeparate);
    Read_Cells(ini, s, "DropZoneRadius", DropZoneRadius);
    Read_Fixed(ini, s, "MessageDelay", MessageDelay);
    Read_Fixed(ini, s, "SavourDelay", SavourDelay);
    Read_Int(ini, s, "AVMineDamage", AVMineDamage);
    Read_Int(ini, s, "APMineDamage", APMineDamage);
    Read_Fixed(ini, s, "BaseDefenseDelay", BaseDefenseDelay);
    Read_Int(ini, s, "SuspendPriority", SuspendPriority);
    Read_Fixed(ini, s, "SuspendDelay", SuspendDelay);
    Read_Fixed(ini, s, "SurvivorRate", SurvivorFraction);
    Read_Cells(ini, s, "RadarJamRadius", RadarJamRadius);
    Read_Fixed(ini, s, "ReloadRate", ReloadRate);
    Read_Fixed(ini, s, "IdleActionFrequency", IdleActionFrequency);
    Read_Fixed(ini, s, "BuildupTime", BuildupTime);
    Read_Int(ini, s, "OreTruckRate", OreTruckRate);
    Read_Int(ini, s, "AtomDamage", AtomDamage);
    Read_Int(ini, s, "BailCount", BailCount);
    // The hold counts each kind of bail in five bits and its fill divides
    // by the count: outside 1..31 it is held to those.
    if (BailCount < 1 || BailCount > 31) {
        int held = BailCount < 1 ? 1 : 31;
        platform::Debug_Printf("[General] BailCount %d held to %d\n", BailCount, held);
        BailCount = held;
    }
    Read_Cells(ini, s, "BallisticScatter", BallisticScatter);
    Read_Int(ini, s, "BridgeStrength", BridgeStrength);
    Read_Fixed(ini, s, "BuildSpeed", BuildSpeed);
    Read_Fixed(ini, s, "ConditionRed", ConditionRed);
    Read_Fixed(ini, s, "ConditionYellow", ConditionYellow);
    Read_Cells(ini, s, "CrateRadius", CrateRadius);
    Read_Cells(ini, s, "Crush", Crush);
    Read_Fixed(ini, s, "DamageDelay", DamageDelay);
    Read_Int(ini, s, "GapRadius", GapRadius);
    Read_Int(ini, s, "GemValue", GemValue);
    Read_Int(ini, s, "GoldValue", GoldValue);
    Read_Int(ini, s, "Gravity", Gravity);
    Read_Int(ini, s, "GrowthRate", GrowthRate);
    Read_Cells(ini, s, "HomingScatter", HomingScatter);
    // Unlike the other keys, a missing "Incoming" resets the value.
    IncomingSpeed = ini.Get_Percent(s, "Incoming", 0);
    Read_Fixed(ini, s, "IronCurtain", IronCurtainDuration);
    Read_Bool(ini, s, "IsAllyReveal", IsAllyReveal);
    Read_Bool(ini, s, "EnemyHealth", IsEnemyHealth);
    Read_Bool(ini, s, "MCVUndeploy", IsMCVDeploy);
    Read_Int(ini, s, "MaxDamage", MaxDamage);
    Read_Int(ini, s, "MinDamage", MinDamage);
    Read_Fixed(ini, s, "ProneDamage", ProneDamageBias);
    Read_Fixed(ini, s, "QuakeDamage", QuakeDamage);
    Read_Fixed(ini, s, "RefundPercent", RefundPercent);
    Read_Fixed(ini, s, "RepairPercent", RepairPercent);
    Read_Int(ini, s, "RepairStep", RepairStep);
    Read_Fixed(ini, s, "URepairPercent", URepairPercent);
    Read_Int(ini, s, "URepairStep", URepairStep);
    Read_Fixed(ini, s, "RepairRate", RepairRate);
    Read_Fixed(ini, s, "ShroudRate", ShroudRate);
    Read_Fixed(ini, s, "SpeakDelay", SpeakDelay);
    Read_Cells(ini, s, "Stray", Stray);
    Read_Cells(ini, s, "CloseEnough", CloseEnoughDistance);
    Read_Fixed(ini, s, "TimerWarning", TimerWarning);
    Read_Fixed(ini, s, "MovieTime", MovieTime);
    Read_Fixed(ini, s, "C4Delay", C4Delay);
    Read_Int(ini, s, "ChronoTechLevel", ChronoTechLevel);
    Read_Fixed(ini, s, "CrateRegen", CrateRegen);
    Read_Cells(ini, s, "VortexRange", VortexRange);
    // Stored as a byte: the value x 100 / 256 to the nearest, at most 255;
    // the default handed to the reader is the byte itself.
    int speed = ini.Get_Int(s, "VortexSpeed", VortexSpeed);
    long long scaled = (static_cast<long long>(speed) * 100 + 128) >> 8;
    VortexSpeed = scaled < 0 ? 0 : scaled > 255 ? 255 : static_cast<int>(scaled);
    Read_Int(ini, s, "VortexDamage", VortexDamage);
    Vortex.Range = VortexRange / 256;
    Vortex.MaxSpeed = VortexSpeed;
    Vortex.Damage = VortexDamage;
    return true;
}

bool RulesClass::Read_Multiplayer_Defaults(const QVINIClass& ini)
{
    const char* s = "MultiplayerDefaults";
    if (!ini.Is_Present(s)) return false;
    Read_Int(ini, s, "Money", MPDefaultMoney);
    Read_Int(ini, s, "MaxMoney", MPMaxMoney);
    Read_Bool(ini, s, "ShadowGrow", IsMPShadowGrow);
    Read_Bool(ini, s, "Bases", IsMPBasesOn);
    Read_Bool(ini, s, "OreGrows", IsMPTiberiumGrow);
    Read_Bool(ini, s, "Crates", IsMPCrates);
    Read_Bool(ini, s, "CaptureTheFlag", IsMPCaptureTheFlag);
    return true;
}

bool RulesClass::Read_Recharge(const QVINIClass& ini)
{
    const char* s = "Recharge";
    if (!ini.Is_Present(s)) return false;
    Read_Fixed(ini, s, "Sonar", SonarTime);
    Read_Fixed(ini, s, "Chrono", ChronoTime);
    Read_Fixed(ini, s, "ParaBomb", ParaBombTime);
    Read_Fixed(ini, s, "Paratrooper", ParaInfantryTime);
    Read_Fixed(ini, s, "Saboteur", ParaSaboteurTime);
    Read_Fixed(ini, s, "SpyPlane", SpyTime);
    Read_Fixed(ini, s, "IronCurtain", IronCurtainTime);
    Read_Fixed(ini, s, "GPS", GPSTime);
    Read_Fixed(ini, s, "Nuke", NukeTime);
    return true;
}

bool RulesClass::Read_Maximums(const QVINIClass& ini)
{
    const char* s = "Maximums";
    bool present = ini.Is_Present(s);
    if (present) {
        Read_Int(ini, s, "Players", MaxPlayers);
        Read_Int(ini, s, "Aircraft", MaxAircraft);
        Read_Int(ini, s, "Anim", MaxAnim);
        Read_Int(ini, s, "Building", MaxBuilding);
        Read_Int(ini, s, "Bullet", MaxBullet);
        Read_Int(ini, s, "Factory", MaxFactory);
        Read_Int(ini, s, "Infantry", MaxInfantry);
        Read_Int(ini, s, "Overlay", MaxOverlay);
        Read_Int(ini, s, "Smudge", MaxSmudge);
        Read_Int(ini, s, "Team", MaxTeam);
        Read_Int(ini, s, "TeamType", MaxTeamType);
        Read_Int(ini, s, "Template", MaxTemplate);
        Read_Int(ini, s, "Terrain", MaxTerrain);
        Read_Int(ini, s, "Trigger", MaxTrigger);
        Read_Int(ini, s, "Unit", MaxUnit);
        Read_Int(ini, s, "Vessel", MaxVessel);
        Read_Int(ini, s, "Projectile", MaxProjectile);
        Read_Int(ini, s, "Weapon", MaxWeapon);
        Read_Int(ini, s, "Warhead", MaxWarhead);
        Read_Int(ini, s, "TrigType", MaxTrigType);
    }
    // With or without the section the warhead and weapon types exist, as
    // many as their pools hold.
    Size_Rules_Type_Heaps(*this);
    WarheadTypeClass::Create_All();
    WeaponTypeClass::Create_All();
    return present;
}

bool RulesClass::Read_AI(const QVINIClass& ini)
{
    const char* s = "AI";
    if (!ini.Is_Present(s)) return false;
    Read_Fixed(ini, s, "PatrolScan", AlertTime);
    Read_Int(ini, s, "CreditReserve", RefineryCredits);
    Read_Fixed(ini, s, "PathDelay", PathDelay);
    Read_Cells(ini, s, "OreNearScan", OreNearScan);
    Read_Cells(ini, s, "OreFarScan", OreFarScan);
    Read_Fixed(ini, s, "AutocreateTime", AutocreateTime);
    return true;
}

bool RulesClass::Read_Powerups(const QVINIClass& ini)
{
    const char* s = "Powerups";
    if (!ini.Is_Present(s)) return false;
    for (int crate = 0; crate < CRATE_COUNT; ++crate) {
        char text[129];
        ini.Get_String(s, CrateNames[crate], "0,NONE", text, sizeof(text));
        char* fields[3];
        int count = Split(text, fields, 3);
        if (count >= 1) CrateShares[crate] = std::atoi(fields[0]);
        CrateAnims[crate] = count >= 2 ? AnimTypeClass::Type_From_Name(fields[1]) : -1;
        if (count >= 3 && fields[2][0] != '\0') {
            if (std::strchr(fields[2], '.') != nullptr || std::strchr(fields[2], '%') != nullptr) {
                CrateData[crate] = FixedClass(fields[2]).Raw();
            } else {
                CrateData[crate] = std::atoi(fields[2]);
            }
        }
    }
    return true;
}

bool RulesClass::Read_Land(const QVINIClass& ini)
{
    bool any = false;
    const FixedClass most = FixedClass::From_Raw(255);
    for (int land = 0; land < LAND_COUNT; ++land) {
        const char* s = LandNames[land];
        if (!ini.Is_Present(s)) continue;
        any = true;
        LandRowClass& row = LandTable[land];
        const char* keys[4] = {"Foot", "Track", "Wheel", "Float"};
        const int slots[4] = {0, 1, 2, 4};
        for (int k = 0; k < 4; ++k) {
            FixedClass speed = Fixed(ini, s, keys[k], FixedClass(1, 1));
            row.Speed[slots[k]] = speed > most ? most : speed;
        }
        row.Speed[3] = most;
        row.Buildable = ini.Get_Bool(s, "Buildable", false) ? 1 : 0;
    }
    return any;
}

bool RulesClass::Read_Theme_Control(const QVINIClass& ini)
{
    const char* s = "ThemeControl";
    if (!ini.Is_Present(s)) return false;
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        const char* name = ThemePlayer.Base_Name(theme);
        if (!ini.Is_Present(s, name)) continue;
        char text[129];
        ini.Get_String(s, name, "", text, sizeof(text));
        char* fields[2];
        int count = Split(text, fields, 2);
        int scenario = count >= 1 && fields[0][0] != '\0' ? std::atoi(fields[0]) : 1;
        uint32_t owners = count >= 2 && fields[1][0] != '\0' ? Owner_Bits_From_Name(fields[1]) : 0xFFFFFu;
        ThemePlayer.Set_Theme_Limits(theme, scenario, owners);
    }
    return true;
}

bool RulesClass::Read_IQ(const QVINIClass& ini)
{
    const char* s = "IQ";
    if (!ini.Is_Present(s)) return false;
    Read_Int(ini, s, "MaxIQLevels", MaxIQ);
    Read_Int(ini, s, "SuperWeapons", IQSuperWeapons);
    Read_Int(ini, s, "Production", IQProduction);
    Read_Int(ini, s, "GuardArea", IQGuardArea);
    Read_Int(ini, s, "RepairSell", IQRepairSell);
    Read_Int(ini, s, "AutoCrush", IQCrush);
    Read_Int(ini, s, "Scatter", IQScatter);
    Read_Int(ini, s, "ContentScan", IQContentScan);
    return true;
}

bool RulesClass::Read_Type_Sections(const QVINIClass& ini)
{
    // Each type reads its own section, kind by kind in the order of its
    // pool, the house types last in house number order. Warheads, then
    // projectiles, then weapons, so that the weapons find the other two by
    // name and the combat types find the weapons.
    Read_Weapon_Rules(ini);
    for (int i = 0; i < UnitTypes.Count(); ++i) UnitTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < InfantryTypes.Count(); ++i) InfantryTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < VesselTypes.Count(); ++i) VesselTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < AircraftTypes.Count(); ++i) AircraftTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < BuildingTypes.Count(); ++i) BuildingTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    Read_House_Type_Sections(ini);
    return true;
}

bool RulesClass::Read_Difficulties(const QVINIClass& ini)
{
    const char* const sections[DIFFICULTY_COUNT] = {"Easy", "Normal", "Difficult"};
    for (int i = 0; i < DIFFICULTY_COUNT; ++i) {
        const char* s = sections[i];
        DifficultyRecord& record = Diff[i];
        const FixedClass one(1, 1);
        record.FirepowerBias = Fixed(ini, s, "FirePower", one);
        record.GroundspeedBias = Fixed(ini, s, "Groundspeed", one);
        record.AirspeedBias = Fixed(ini, s, "Airspeed", one);
        record.ArmorBias = Fixed(ini, s, "Armor", one);
        record.ROFBias = Fixed(ini, s, "ROF", one);
        record.CostBias = Fixed(ini, s, "Cost", one);
        record.BuildSpeedBias = Fixed(ini, s, "BuildTime", one);
        record.RepairDelay = Fixed(ini, s, "RepairDelay", FixedClass(2, 100));
        record.BuildDelay = Fixed(ini, s, "BuildDelay", FixedClass(3, 100));
        record.IsBuildSlowdown = ini.Get_Bool(s, "BuildSlowdown", false);
        record.IsWallDestroyer = ini.Get_Bool(s, "DestroyWalls", true);
        record.IsContentScan = ini.Get_Bool(s, "ContentScan", false);
    }
    return true;
}

bool Read_Rules(RulesClass& rules, const QVINIClass& ini)
{
    if (Benchmarks != nullptr) Benchmarks[BENCH_RULES].Start();
    rules.Read_General(ini);
    rules.Read_Multiplayer_Defaults(ini);
    rules.Read_Recharge(ini);
    rules.Read_Maximums(ini);
    rules.Read_AI(ini);
    rules.Read_Powerups(ini);
    rules.Read_Land(ini);
    rules.Read_Theme_Control(ini);
    rules.Read_IQ(ini);
    rules.Read_Type_Sections(ini);
    rules.Read_Difficulties(ini);
    if (Benchmarks != nullptr) Benchmarks[BENCH_RULES].Stop();
    return true;
}
