/*
 * Fills a RulesClass from rules files, one reader method per group of sections. Read_Rules runs
 * them in a fixed order, each first over the shipped copy, when one is given, and then over ini.
 * Most readers use a field's present value as the default, so the second pass changes just the
 * keys it names. The limits are handled apart: both files' figures are gathered before the heaps
 * are sized and the warhead and weapon types created, and the type sections are read after that.
 * Load_Shipped_Rules can supply the first copy from an archive.
 */
#include "shell/rules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buildings/buildingtype.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/vortex.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "library/buffstraw.h"
#include "library/mix.h"
#include "library/pathfile.h"
#include "library/timer.h"
#include "model/qvfile.h"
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

// Every number is read through the checked readers: text that is no
// number, or one outside what the value can sanely be, keeps what the field
// had and is told of by section and key.
FixedClass Fixed(const QVINIClass& ini, const char* section, const char* key, FixedClass value)
{
    // Takes a plain default instead of a field, for readers that start from a constant each time,
    // such as Read_Land and Read_Difficulties.
    return ini.Get_Fixed_Checked(section, key, value);
}

void Read_Fixed(const QVINIClass& ini, const char* section, const char* key, FixedClass& field)
{
    // The field is its own default, so a missing key leaves it alone. Reading one file over
    // another rests on this, here and in the readers below.
    field = ini.Get_Fixed_Checked(section, key, field);
}

void Read_Int(const QVINIClass& ini, const char* section, const char* key, int& field, int low, int high)
{
    field = ini.Get_Int(section, key, field, low, high);
}

void Read_Bool(const QVINIClass& ini, const char* section, const char* key, bool& field)
{
    field = ini.Get_Bool(section, key, field);
}

// A distance, at most the 255 cells a fixed value holds.
void Read_Cells(const QVINIClass& ini, const char* section, const char* key, int& field)
{
    // Distances are held in units of 256 to a cell: 10 cells are 2560, and the ceiling of 0xFFFF
    // is 255 cells and 255/256 of another.
    field = ini.Get_Leptons(section, key, field, 0, 0xFFFF);
}

void Read_Crate(const QVINIClass& ini, const char* key, int& field)
{
    field = ini.Get_Crate(GENERAL, key, field);
}

// The sane bounds of the kinds of whole numbers the sections hold.
constexpr int TECH_LOW = -1, TECH_HIGH = 99;  // -1: never buildable
constexpr int DAMAGE_HIGH = 0xFFFF;           // no more than a strength
constexpr int MONEY_HIGH = 1000000;
// An object heap of more than this many would outgrow the memory of the
// machines the game is made for.
constexpr int HEAP_HIGH = 10000;

// Trims blanks at both ends in place.
char* Trim(char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    // Measured after the leading blanks are skipped, so text of blanks alone gives an empty
    // string. The result points into the caller's buffer and lives no longer than it does.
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
    // Empty text still yields one field, an empty one, and "a,,b" yields three with the middle one
    // empty, so a caller that takes empty for missing must test the first character too. What
    // follows the last wanted field is dropped: with a count of 2, "a,b,c" gives a and b.
    while (at != nullptr && found < count) {
        char* comma = std::strchr(at, ',');
        if (comma != nullptr) *comma = '\0';
        fields[found++] = Trim(at);
        at = comma != nullptr ? comma + 1 : nullptr;
    }
    return found;
}

}  // namespace

// Reads the general game values; without the section nothing is touched, the Vortex settings
// included. Not every field is named after its key: PlayerReturnFire sets IsSmartDefense and
// SurvivorRate sets SurvivorFraction, so search by the key's text.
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
    Read_Int(ini, s, "ParaTech", ParaTech, TECH_LOW, TECH_HIGH);
    Read_Int(ini, s, "SpyPlaneTech", SpyPlaneTech, TECH_LOW, TECH_HIGH);
    Read_Crate(ini, "SilverCrate", SilverCrate);
    Read_Crate(ini, "WoodCrate", WoodCrate);
    Read_Crate(ini, "WaterCrate", WaterCrate);
    Read_Int(ini, s, "CrateMinimum", CrateMinimum, 0, 1000);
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
    Read_Int(ini, s, "AVMineDamage", AVMineDamage, 0, DAMAGE_HIGH);
    Read_Int(ini, s, "APMineDamage", APMineDamage, 0, DAMAGE_HIGH);
    Read_Fixed(ini, s, "BaseDefenseDelay", BaseDefenseDelay);
    Read_Int(ini, s, "SuspendPriority", SuspendPriority, 0, 1000);
    Read_Fixed(ini, s, "SuspendDelay", SuspendDelay);
    Read_Fixed(ini, s, "SurvivorRate", SurvivorFraction);
    Read_Cells(ini, s, "RadarJamRadius", RadarJamRadius);
    Read_Fixed(ini, s, "ReloadRate", ReloadRate);
    Read_Fixed(ini, s, "IdleActionFrequency", IdleActionFrequency);
    Read_Fixed(ini, s, "BuildupTime", BuildupTime);
    Read_Int(ini, s, "OreTruckRate", OreTruckRate, 1, 1000);
    Read_Int(ini, s, "AtomDamage", AtomDamage, 0, DAMAGE_HIGH);
    // Read over the full int range so that a value such as 40 gets through to the test below and
    // becomes 31. With the bounds 1 and 31 given here it would be refused and the old value kept.
    Read_Int(ini, s, "BailCount", BailCount, INT32_MIN, INT32_MAX);
    // The hold counts each kind of bail in five bits and its fill divides
    // by the count: outside 1..31 it is held to those.
    if (BailCount < 1 || BailCount > 31) {
        int held = BailCount < 1 ? 1 : 31;
        // Logged before the field is overwritten, so the message shows the value the file asked
        // for.
        platform::Debug_Printf("[General] BailCount %d held to %d\n", BailCount, held);
        BailCount = held;
    }
    Read_Cells(ini, s, "BallisticScatter", BallisticScatter);
    Read_Int(ini, s, "BridgeStrength", BridgeStrength, 1, 0xFFFF);
    Read_Fixed(ini, s, "BuildSpeed", BuildSpeed);
    Read_Fixed(ini, s, "ConditionRed", ConditionRed);
    Read_Fixed(ini, s, "ConditionYellow", ConditionYellow);
    Read_Cells(ini, s, "CrateRadius", CrateRadius);
    Read_Cells(ini, s, "Crush", Crush);
    Read_Fixed(ini, s, "DamageDelay", DamageDelay);
    // A plain whole number, not turned into 256ths like the distances that go through Read_Cells.
    Read_Int(ini, s, "GapRadius", GapRadius, 0, 32);
    Read_Int(ini, s, "GemValue", GemValue, 0, MONEY_HIGH);
    Read_Int(ini, s, "GoldValue", GoldValue, 0, MONEY_HIGH);
    Read_Int(ini, s, "Gravity", Gravity, 1, 255);
    Read_Int(ini, s, "GrowthRate", GrowthRate, 0, 1000);
    Read_Cells(ini, s, "HomingScatter", HomingScatter);
    // Unlike the other keys, a missing "Incoming" resets the value.
    IncomingSpeed = ini.Get_Percent(s, "Incoming", 0);
    Read_Fixed(ini, s, "IronCurtain", IronCurtainDuration);
    Read_Bool(ini, s, "IsAllyReveal", IsAllyReveal);
    Read_Bool(ini, s, "EnemyHealth", IsEnemyHealth);
    Read_Bool(ini, s, "MCVUndeploy", IsMCVDeploy);
    Read_Int(ini, s, "MaxDamage", MaxDamage, 0, DAMAGE_HIGH);
    Read_Int(ini, s, "MinDamage", MinDamage, 0, DAMAGE_HIGH);
    Read_Fixed(ini, s, "ProneDamage", ProneDamageBias);
    Read_Fixed(ini, s, "QuakeDamage", QuakeDamage);
    Read_Fixed(ini, s, "RefundPercent", RefundPercent);
    Read_Fixed(ini, s, "RepairPercent", RepairPercent);
    Read_Int(ini, s, "RepairStep", RepairStep, 1, 0xFFFF);
    Read_Fixed(ini, s, "URepairPercent", URepairPercent);
    Read_Int(ini, s, "URepairStep", URepairStep, 1, 0xFFFF);
    Read_Fixed(ini, s, "RepairRate", RepairRate);
    Read_Fixed(ini, s, "ShroudRate", ShroudRate);
    Read_Fixed(ini, s, "SpeakDelay", SpeakDelay);
    Read_Cells(ini, s, "Stray", Stray);
    Read_Cells(ini, s, "CloseEnough", CloseEnoughDistance);
    Read_Fixed(ini, s, "TimerWarning", TimerWarning);
    Read_Fixed(ini, s, "MovieTime", MovieTime);
    Read_Fixed(ini, s, "C4Delay", C4Delay);
    Read_Int(ini, s, "ChronoTechLevel", ChronoTechLevel, TECH_LOW, TECH_HIGH);
    Read_Fixed(ini, s, "CrateRegen", CrateRegen);
    Read_Cells(ini, s, "VortexRange", VortexRange);
    // Stored as a byte: the value x 100 / 256 to the nearest, at most 255;
    // the default handed to the reader is the byte itself.
    int speed = ini.Get_Int(s, "VortexSpeed", VortexSpeed, INT32_MIN, INT32_MAX);
    // Done in 64 bits because a large speed times 100 would overflow an int. Adding 128, half of
    // 256, rounds to the nearest: a speed of 10 gives 1000 + 128 = 1128, which shifts down to 4.
    long long scaled = (static_cast<long long>(speed) * 100 + 128) >> 8;
    // A speed of 655 scales to 256 and is held to 255; negative results become 0.
    VortexSpeed = scaled < 0 ? 0 : scaled > 255 ? 255 : static_cast<int>(scaled);
    Read_Int(ini, s, "VortexDamage", VortexDamage, 0, DAMAGE_HIGH);
    // Vortex has its own copies, so they are refreshed here, once VortexSpeed has its final value.
    // The range goes over in whole cells: 2700 / 256 gives 10 and the remainder is lost.
    Vortex.Range = VortexRange / 256;
    Vortex.MaxSpeed = VortexSpeed;
    Vortex.Damage = VortexDamage;
    return true;
}

bool RulesClass::Read_Multiplayer_Defaults(const QVINIClass& ini)
{
    const char* s = "MultiplayerDefaults";
    if (!ini.Is_Present(s)) return false;
    Read_Int(ini, s, "Money", MPDefaultMoney, 0, MONEY_HIGH);
    // The two amounts are not compared with each other here; each is only held to its own range.
    Read_Int(ini, s, "MaxMoney", MPMaxMoney, 0, MONEY_HIGH);
    Read_Bool(ini, s, "ShadowGrow", IsMPShadowGrow);
    Read_Bool(ini, s, "Bases", IsMPBasesOn);
    // General has an OreGrows key as well, which sets the OreGrows field. The two are stored apart
    // and reading one does not affect the other.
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
    // The same key in General fills IronCurtainDuration; this one fills IronCurtainTime.
    Read_Fixed(ini, s, "IronCurtain", IronCurtainTime);
    Read_Fixed(ini, s, "GPS", GPSTime);
    Read_Fixed(ini, s, "Nuke", NukeTime);
    return true;
}

// Reads this file's limits, sizes the heaps from the values the object then holds, and creates the
// types that live in them. When a second file has a say in the limits, Read_Maximum_Keys must have
// run over it beforehand. The answer tells only whether the section was there.
bool RulesClass::Read_Maximums(const QVINIClass& ini)
{
    bool present = Read_Maximum_Keys(ini);
    // With or without the section the warhead and weapon types exist, as
    // many as their pools hold.
    Size_Rules_Type_Heaps(*this);
    // This has to follow the sizing above, and Read_Type_Sections relies on it later, since it
    // fills in types that must already exist.
    WarheadTypeClass::Create_All();
    WeaponTypeClass::Create_All();
    return present;
}

// Only stores numbers and leaves the heaps alone, which is what lets it run over several files
// before the sizes are put to use.
bool RulesClass::Read_Maximum_Keys(const QVINIClass& ini)
{
    const char* s = "Maximums";
    bool present = ini.Is_Present(s);
    if (present) {
        // The player limit has its own range of 2 to 8. The limits below go from 0 to HEAP_HIGH,
        // and a larger figure is refused, not cut down, so the previous limit stands.
        Read_Int(ini, s, "Players", MaxPlayers, 2, 8);
        Read_Int(ini, s, "Aircraft", MaxAircraft, 0, HEAP_HIGH);
        Read_Int(ini, s, "Anim", MaxAnim, 0, HEAP_HIGH);
        Read_Int(ini, s, "Building", MaxBuilding, 0, HEAP_HIGH);
        Read_Int(ini, s, "Bullet", MaxBullet, 0, HEAP_HIGH);
        Read_Int(ini, s, "Factory", MaxFactory, 0, HEAP_HIGH);
        Read_Int(ini, s, "Infantry", MaxInfantry, 0, HEAP_HIGH);
        Read_Int(ini, s, "Overlay", MaxOverlay, 0, HEAP_HIGH);
        Read_Int(ini, s, "Smudge", MaxSmudge, 0, HEAP_HIGH);
        Read_Int(ini, s, "Team", MaxTeam, 0, HEAP_HIGH);
        Read_Int(ini, s, "TeamType", MaxTeamType, 0, HEAP_HIGH);
        Read_Int(ini, s, "Template", MaxTemplate, 0, HEAP_HIGH);
        Read_Int(ini, s, "Terrain", MaxTerrain, 0, HEAP_HIGH);
        Read_Int(ini, s, "Trigger", MaxTrigger, 0, HEAP_HIGH);
        Read_Int(ini, s, "Unit", MaxUnit, 0, HEAP_HIGH);
        Read_Int(ini, s, "Vessel", MaxVessel, 0, HEAP_HIGH);
        Read_Int(ini, s, "Projectile", MaxProjectile, 0, HEAP_HIGH);
        Read_Int(ini, s, "Weapon", MaxWeapon, 0, HEAP_HIGH);
        Read_Int(ini, s, "Warhead", MaxWarhead, 0, HEAP_HIGH);
        Read_Int(ini, s, "TrigType", MaxTrigType, 0, HEAP_HIGH);
    }
    return present;
}

bool RulesClass::Read_AI(const QVINIClass& ini)
{
    const char* s = "AI";
    if (!ini.Is_Present(s)) return false;
    // Keys and fields differ in name here: PatrolScan fills AlertTime, and CreditReserve below
    // fills RefineryCredits.
    Read_Fixed(ini, s, "PatrolScan", AlertTime);
    Read_Int(ini, s, "CreditReserve", RefineryCredits, 0, MONEY_HIGH);
    Read_Fixed(ini, s, "PathDelay", PathDelay);
    Read_Cells(ini, s, "OreNearScan", OreNearScan);
    Read_Cells(ini, s, "OreFarScan", OreFarScan);
    Read_Fixed(ini, s, "AutocreateTime", AutocreateTime);
    return true;
}

// Reads one entry per crate kind in the form share, animation, value. An entry of "20,NONE,1.0"
// sets the share to 20, looks up the animation by the name NONE and stores 256 as the value.
bool RulesClass::Read_Powerups(const QVINIClass& ini)
{
    const char* s = "Powerups";
    if (!ini.Is_Present(s)) return false;
    for (int crate = 0; crate < CRATE_COUNT; ++crate) {
        char text[129];
        // A kind the section does not name reads as "0,NONE", so its share becomes 0 and does not
        // keep an earlier figure. Its value does stay, because there is no third field.
        ini.Get_String(s, CrateNames[crate], "0,NONE", text, sizeof(text));
        char* fields[3];
        int count = Split(text, fields, 3);
        // A share that is no number from 0 on, or a value that is no number,
        // keeps what the kind had.
        long long number = 0;
        if (count >= 1) {
            // The range is tested after the parse has succeeded and before the cast, so the long
            // long fits the int.
            if (QVINIClass::Parse_Int(fields[0], number) && number >= 0 && number <= 10000) {
                CrateShares[crate] = int(number);
            } else {
                QVINIClass::Report_Refused(s, CrateNames[crate], fields[0], "a share from 0 to 10000");
            }
        }
        // Unlike the share and the value, the animation is never carried over: an entry with a
        // single field resets it to -1.
        CrateAnims[crate] = count >= 2 ? AnimTypeClass::Type_From_Name(fields[1]) : -1;
        // An empty third field, as in "20,NONE,", counts as not given and is passed over without a
        // report.
        if (count >= 3 && fields[2][0] != '\0') {
            FixedClass fixed;
            // The spelling decides the scale. A point or a percent sign marks a fixed number,
            // stored in 256ths, so "1.0" becomes 256 and "50%" becomes 128, whereas a bare "1"
            // stays 1. Nothing in CrateData records which form was used, so the code that uses a
            // kind has to know what it expects.
            if (std::strchr(fields[2], '.') != nullptr || std::strchr(fields[2], '%') != nullptr) {
                if (QVINIClass::Parse_Fixed(fields[2], fixed)) {
                    CrateData[crate] = fixed.Raw();
                } else {
                    QVINIClass::Report_Refused(s, CrateNames[crate], fields[2], "a number from 0 to 255.996");
                }
            } else if (QVINIClass::Parse_Int(fields[2], number) && number >= 0 && number <= MONEY_HIGH) {
                CrateData[crate] = int(number);
            } else {
                QVINIClass::Report_Refused(s, CrateNames[crate], fields[2], "a whole number from 0 to 1000000");
            }
        }
    }
    return true;
}

// Sets the speeds and the building flag of each land whose section is present, and answers true
// when at least one was. A key missing from a present section takes a fixed default and not the
// row's former value, so a section in a later file replaces the whole row.
bool RulesClass::Read_Land(const QVINIClass& ini)
{
    bool any = false;
    // Raw 255 is 255/256, just below full speed. A speed of 1 is 256 raw and is cut to this, the
    // default included.
    const FixedClass most = FixedClass::From_Raw(255);
    for (int land = 0; land < LAND_COUNT; ++land) {
        const char* s = LandNames[land];
        if (!ini.Is_Present(s)) continue;
        any = true;
        LandRowClass& row = LandTable[land];
        const char* keys[4] = {"Foot", "Track", "Wheel", "Float"};
        // Float goes to slot 4. Slot 3 has no key and is given the highest speed after the loop.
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
        // A theme without an entry keeps the limits it has, so a later file may name just the
        // themes it changes.
        if (!ini.Is_Present(s, name)) continue;
        char text[129];
        ini.Get_String(s, name, "", text, sizeof(text));
        char* fields[2];
        int count = Split(text, fields, 2);
        // An entry of "5" gives scenario 5 with the mask 0xFFFFF, and one of ",USSR" gives
        // scenario 1 with the bits of that name.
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
    // Each level is held to the range 0 to 100 by itself; none is compared with MaxIQ.
    Read_Int(ini, s, "MaxIQLevels", MaxIQ, 0, 100);
    Read_Int(ini, s, "SuperWeapons", IQSuperWeapons, 0, 100);
    Read_Int(ini, s, "Production", IQProduction, 0, 100);
    Read_Int(ini, s, "GuardArea", IQGuardArea, 0, 100);
    Read_Int(ini, s, "RepairSell", IQRepairSell, 0, 100);
    Read_Int(ini, s, "AutoCrush", IQCrush, 0, 100);
    Read_Int(ini, s, "Scatter", IQScatter, 0, 100);
    Read_Int(ini, s, "ContentScan", IQContentScan, 0, 100);
    return true;
}

bool RulesClass::Read_Type_Sections(const QVINIClass& ini)
{
    // Each type reads its own section, kind by kind in the order of its
    // pool, the house types last in house number order. Warheads, then
    // projectiles, then weapons, so that the weapons find the other two by
    // name and the combat types find the weapons.
    Read_Weapon_Rules(ini);
    // The loops reach only the types that are in their pools by now, so the pools have to be
    // filled before this method runs.
    for (int i = 0; i < UnitTypes.Count(); ++i) UnitTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < InfantryTypes.Count(); ++i) InfantryTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < VesselTypes.Count(); ++i) VesselTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < AircraftTypes.Count(); ++i) AircraftTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    for (int i = 0; i < BuildingTypes.Count(); ++i) BuildingTypes.Active_Ptr(i)->Read_Rules_Section(ini);
    Read_House_Type_Sections(ini);
    // The sections are not looked for first, so unlike the answer of most readers this one says
    // nothing about what the file held.
    return true;
}

// Writes every field of every record on each call. The defaults are constants, so a missing key
// gives 1 for a bias, 2/100 or 3/100 for a delay and a set value for a flag, whatever stood there
// before. When two files are read, the last one therefore decides all of these fields.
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
        // The one flag here that is on when the file does not mention it.
        record.IsWallDestroyer = ini.Get_Bool(s, "DestroyWalls", true);
        record.IsContentScan = ini.Get_Bool(s, "ContentScan", false);
    }
    return true;
}

// Reads all the rules into one object. A null shipped means that ini is read alone, over whatever
// values the object already has. The readers' answers are ignored, so a file may leave out
// sections, and the result is always true.
bool Read_Rules(RulesClass& rules, const QVINIClass& ini, const QVINIClass* shipped)
{
    if (Benchmarks != nullptr) Benchmarks[BENCH_RULES].Start();
    // Each reader over the data set's copy first, when there is one.
    auto both = [&](bool (RulesClass::*reader)(const QVINIClass&)) {
        // With Gravity=3 in the shipped copy and no such key in ini, 3 stays; with Gravity=5 in
        // ini, 5 wins.
        if (shipped != nullptr) (rules.*reader)(*shipped);
        (rules.*reader)(ini);
    };
    both(&RulesClass::Read_General);
    both(&RulesClass::Read_Multiplayer_Defaults);
    both(&RulesClass::Read_Recharge);
    // The pools are sized and the weapons made once, after both files.
    if (shipped != nullptr) rules.Read_Maximum_Keys(*shipped);
    // Not run through the helper above, because this call does more than read: it sizes the heaps
    // and makes types, and a pass per file would do that twice.
    rules.Read_Maximums(ini);
    both(&RulesClass::Read_AI);
    both(&RulesClass::Read_Powerups);
    both(&RulesClass::Read_Land);
    both(&RulesClass::Read_Theme_Control);
    both(&RulesClass::Read_IQ);
    // Fills in the warhead and weapon types made by Read_Maximums, so it cannot move above that
    // call.
    both(&RulesClass::Read_Type_Sections);
    both(&RulesClass::Read_Difficulties);
    if (Benchmarks != nullptr) Benchmarks[BENCH_RULES].Stop();
    return true;
}

// Loads into ini the RULES.INI that lies inside an archive, not the separate file of that name.
// The entry is first brought into memory as a whole, from the archive's cached bytes or from its
// file, and then parsed.
bool Load_Shipped_Rules(QVINIClass& ini)
{
    const char* name = "RULES.INI";
    // The archive's copy is wanted only beside a file of the same name on the search path. Without
    // one the answer is false before any archive is looked at.
    if (!SearchPathFileClass(name).Exists(false)) return false;
    void* cached = nullptr;
    MixArchiveClass* archive = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    // An entry of no bytes counts as not found, which also means that the size is above zero when
    // the buffer below is made.
    if (!MixArchiveClass::Locate(name, &cached, &archive, &offset, &size) || archive == nullptr || size <= 0) {
        return false;
    }
    std::vector<char> text(static_cast<size_t>(size));
    if (cached != nullptr) {
        std::memcpy(text.data(), cached, text.size());
    } else {
        // Opens the archive itself, not the entry's name, and cuts the entry out by its offset and
        // size.
        QVFileClass file(archive->Get_Filename());
        if (!file.Open(READ)) return false;
        // Both the seek and the read must come through in full. The outcome is kept in a variable
        // so that the file is closed before a failure returns.
        bool read = file.Seek(offset, SEEK_SET) == offset && file.Read(text.data(), size) == size;
        file.Close();
        if (!read) return false;
    }
    BufferStrawClass straw(text.data(), size);
    // Any result but LOAD_FAILED counts as loaded, so the answer tells nothing finer than that.
    return ini.Load_Checked(straw, false) != QVINIClass::LOAD_FAILED;
}
