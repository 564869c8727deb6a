// The rules object: the game-wide tuning values of "RULES.INI". Its
// constructor sets the built-in values.
#pragma once

#include "library/fixed.h"

class RulesClass {
public:
    // [General]: the share of its full strength that an earthquake takes
    // from every logic object, and the minutes between regrowths of the
    // shroud.
    FixedClass QuakeDamage = FixedClass(33, 100);
    FixedClass ShroudRate = FixedClass(4, 1);
    // [IQ]: the computer player's skill from which it produces on its own.
    int IQProduction = 5;
    int IQScatter = 3;  // from this level its objects scatter from a threat

    // [General] values the object classes read: falling, building and
    // repairing.
    int Gravity = 3;                                  // a free fall speeds up by this a pass
    FixedClass BuildSpeed = FixedClass(1, 1);         // factor on build times
    FixedClass RepairPercent = FixedClass(25, 100);   // building repair price
    int RepairStep = 5;                               // building strength a step
    FixedClass URepairPercent = FixedClass(25, 100);  // unit repair price
    int URepairStep = 5;                              // unit strength a step
    int MinDamage = 1;                                // least damage near an impact
    int MaxDamage = 1000;                             // most damage of one hit
    FixedClass RefundPercent = FixedClass(50, 100);   // share of a person's cost a refund gives back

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

    // [General]: ore, crates and the map.
    bool OreGrows = true;
    bool OreSpreads = true;
    int GrowthRate = 10;  // cells of the ore scan per logic pass
    int GoldValue = 35;
    int GemValue = 110;
    bool PlayerScatter = false;
    int GapRadius = 10;  // cells a gap generator jams
    bool IsAllyReveal = true;  // allied buildings show the player what they see
};

extern RulesClass Rules;
