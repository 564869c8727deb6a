// The rules object: the game-wide tuning values of "RULES.INI". Its
// constructor sets the built-in values; the section readers read each key
// with the field's current value as its default, so a key a file leaves out
// keeps what it had. Times marked minutes are fixed fractions of minutes;
// distances are leptons (256 a cell).
#pragma once

#include <cstdint>

#include "library/fixed.h"

class INIClass;
class QVINIClass;

// One difficulty setting ([Easy], [Normal], [Difficult]).
struct DifficultyRecord {
    FixedClass FirepowerBias{1, 1};
    FixedClass GroundspeedBias{1, 1};
    FixedClass AirspeedBias{1, 1};
    FixedClass ArmorBias{1, 1};
    FixedClass ROFBias{1, 1};
    FixedClass CostBias{1, 1};
    FixedClass BuildSpeedBias{1, 1};
    FixedClass RepairDelay{2, 100};
    FixedClass BuildDelay{3, 100};
    bool IsBuildSlowdown = false;
    bool IsWallDestroyer = true;
    bool IsContentScan = false;
};

constexpr int DIFFICULTY_COUNT = 3;

class RulesClass {
public:
    RulesClass() = default;

    // Each reader returns false without touching anything when its section
    // is missing (Read_Maximums still creates the warhead and weapon types).
    bool Read_General(const QVINIClass& ini);
    bool Read_Multiplayer_Defaults(const QVINIClass& ini);
    bool Read_Recharge(const QVINIClass& ini);
    bool Read_Maximums(const QVINIClass& ini);
    // Only the keys of [Maximums], nothing sized or created.
    bool Read_Maximum_Keys(const QVINIClass& ini);
    bool Read_AI(const QVINIClass& ini);
    bool Read_Powerups(const QVINIClass& ini);
    bool Read_Land(const QVINIClass& ini);
    bool Read_Theme_Control(const QVINIClass& ini);
    bool Read_IQ(const QVINIClass& ini);
    bool Read_Type_Sections(const QVINIClass& ini);
    // Every key takes its fixed default when absent, also without the section.
    bool Read_Difficulties(const QVINIClass& ini);

    // [General]
    FixedClass TeamDelay{6, 10};
    FixedClass SubmergeDelay{0, 1};
    FixedClass GameSpeedBias{1, 1};
    FixedClass BaseBias{1, 1};
    FixedClass ExpSpread{1, 2};
    int FireSupressRange = 256;
    int ParaTech = 10;
    int SpyPlaneTech = 10;
    int SilverCrate = 3;  // "HealBase"
    int WoodCrate = 0;    // "Money"
    int WaterCrate = 0;
    int CrateMinimum = 3;
    bool IsSmartDefense = false;  // "PlayerReturnFire"
    bool PlayerScatter = false;  // objects of the player scatter on their own
    bool IsAutoCrush = false;     // "PlayerAutoCrush"
    bool IsNamedCivilians = false;
    bool OreGrows = true;
    bool OreSpreads = true;
    bool IsMineAware = true;
    bool IsTreeTarget = false;
    bool IsSeparate = false;  // "SeparateAircraft"
    int DropZoneRadius = 4 * 256;
    FixedClass MessageDelay{6, 10};
    FixedClass SavourDelay{3, 100};
    int AVMineDamage = 1200;
    int APMineDamage = 1000;
    FixedClass BaseDefenseDelay{1, 4};
    int SuspendPriority = 20;
    FixedClass SuspendDelay{2, 1};
    FixedClass SurvivorFraction{1, 2};  // "SurvivorRate"
    int RadarJamRadius = 10 * 256;
    FixedClass ReloadRate{5, 100};
    FixedClass IdleActionFrequency{83, 1000};
    FixedClass BuildupTime{5, 100};
    int OreTruckRate = 2;
    int AtomDamage = 1000;
    int BailCount = 28;
    int BallisticScatter = 256;
    int BridgeStrength = 1000;
    FixedClass BuildSpeed{1, 1};  // factor on build times
    FixedClass ConditionRed{1, 4};
    FixedClass ConditionYellow{1, 2};
    int CrateRadius = 640;  // 2.5 cells
    int Crush = 384;        // 1.5 cells
    FixedClass DamageDelay{1, 1};
    int GapRadius = 10;
    int GemValue = 110;
    int GoldValue = 35;
    int Gravity = 3;  // a free fall speeds up by this a pass
    int GrowthRate = 10;
    int HomingScatter = 512;
    int IncomingSpeed = 0;  // "Incoming": 0..255
    FixedClass IronCurtainDuration{1, 2};
    bool IsAllyReveal = true;
    bool IsEnemyHealth = true;
    bool IsMCVDeploy = false;  // "MCVUndeploy"
    int MaxDamage = 1000;  // most damage of one hit
    int MinDamage = 1;     // least damage near an impact
    FixedClass ProneDamageBias{1, 2};
    // The share of its full strength an earthquake takes from every logic object.
    FixedClass QuakeDamage{33, 100};
    FixedClass RefundPercent{1, 2};
    FixedClass RepairPercent{1, 4};   // building repair price
    int RepairStep = 5;               // building strength a step
    FixedClass URepairPercent{1, 4};  // unit repair price
    int URepairStep = 5;              // unit strength a step
    FixedClass RepairRate{16, 1000};
    FixedClass ShroudRate{4, 1};  // minutes between regrowths of the shroud
    FixedClass SpeakDelay{2, 1};
    int Stray = 512;
    int CloseEnoughDistance = 640;
    FixedClass TimerWarning{2, 1};
    FixedClass MovieTime{1, 4};
    FixedClass C4Delay{3, 100};
    int ChronoTechLevel = 1;
    FixedClass CrateRegen{10, 1};
    int VortexRange = 10 * 256;
    int VortexSpeed = 4;  // a byte: (10 x 100 + 128) >> 8
    int VortexDamage = 200;
    // Values without a key: the aircraft code's distance and a fraction of 1.
    int PatrolTime = 4096;
    FixedClass Unity{1, 1};

    // [MultiplayerDefaults]
    int MPDefaultMoney = 3000;
    int MPMaxMoney = 10000;
    bool IsMPShadowGrow = true;
    bool IsMPBasesOn = true;
    bool IsMPTiberiumGrow = true;
    bool IsMPCrates = true;
    bool IsMPCaptureTheFlag = false;

    // [Recharge], minutes.
    FixedClass SonarTime{14, 1};
    FixedClass ChronoTime{3, 1};
    FixedClass ParaBombTime{14, 1};
    FixedClass ParaInfantryTime{2, 1};
    FixedClass ParaSaboteurTime{14, 1};
    FixedClass SpyTime{2, 1};
    FixedClass IronCurtainTime{14, 1};
    FixedClass GPSTime{1, 1};
    FixedClass NukeTime{14, 1};

    // [Maximums]: the capacities of the object heaps. "Players" and
    // "Projectile" size no heap. "TrigType" has no default of its own, so
    // without that key no trigger type can be created.
    int MaxPlayers = 8;
    int MaxAircraft = 100;
    int MaxAnim = 100;
    int MaxBuilding = 500;
    int MaxBullet = 40;
    int MaxFactory = 20;
    int MaxInfantry = 500;
    int MaxOverlay = 1;
    int MaxSmudge = 1;
    int MaxTeam = 60;
    int MaxTeamType = 60;
    int MaxTemplate = 1;
    int MaxTerrain = 500;
    int MaxTrigger = 60;
    int MaxUnit = 500;
    int MaxVessel = 100;
    int MaxProjectile = 20;
    int MaxWeapon = 20;
    int MaxWarhead = 20;
    int MaxTrigType = 0;

    // [AI]
    FixedClass AlertTime{16, 1000};  // "PatrolScan"
    int RefineryCredits = 1000;  // "CreditReserve"
    FixedClass PathDelay{16, 1000};
    int OreNearScan = 6 * 256;
    int OreFarScan = 32 * 256;
    FixedClass AutocreateTime{5, 1};

    // [IQ]
    int MaxIQ = 5;
    int IQSuperWeapons = 4;
    int IQProduction = 5;
    int IQGuardArea = 4;
    int IQRepairSell = 3;
    int IQCrush = 2;
    int IQScatter = 3;
    int IQContentScan = 4;

    DifficultyRecord Diff[DIFFICULTY_COUNT];
};

extern RulesClass Rules;

// Reads every general section, the tables the rules fill and the types'
// sections, in their order; true. With the data set's own copy given (a
// copy on disk overrides it), every section but [Maximums] is read from
// that copy first: a value the file on disk leaves out or has damaged then
// keeps what the data set gives it, not a built-in that may not play.
bool Read_Rules(RulesClass& rules, const QVINIClass& ini, const QVINIClass* shipped = nullptr);

// The copy of "RULES.INI" the data set's archives hold, read into the INI
// object when a file of that name on disk stands in front of it; false when
// there is no file on disk or no archive copy.
bool Load_Shipped_Rules(QVINIClass& ini);
