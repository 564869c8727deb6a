/*
 * Defines the data behind the shared tables: fixed texts and numbers looked up by kind, beside a
 * few arrays that start with defaults and can change at run time. Tables for the same kind share
 * one index, so an entry added to one belongs at the same place in its companions. Sizes come from
 * the header, and a list that is too short still compiles, with null pointers or zeros at its end.
 */
#include "model/tables.h"

LandRowClass LandTable[LAND_COUNT];

// Same index as LandTable: "Ore" names row 5.
const char* const LandNames[LAND_COUNT] = {
    "Clear", "Road", "Water", "Rock", "Wall", "Ore", "Beach", "Rough", "River",
};

const char* const SpecialWeaponNames[SPECIAL_WEAPON_NAME_COUNT] = {
    "Sonar Pulse", "Nuclear Missile", "Chronosphere", "Parachute Bomb", "Paratroopers",
    "Para-Saboteur", "Recon Plane", "Iron Curtain", "GPS Satellite",
};

// Runs parallel to the names and icons: index 1 is "Nuclear Missile", 468 and "ATOM".
const int SpecialWeaponTexts[SPECIAL_WEAPON_NAME_COUNT] = {465, 468, 368, 408, 409, 410, 414, 423, 467};

const char* const SpecialWeaponIcons[SPECIAL_WEAPON_NAME_COUNT] = {
    "SONR", "ATOM", "WARP", "PBMB", "PINF", "E7ICON", "CAM", "INFX", "GPSS",
};

const char* const QuarryNames[QUARRY_NAME_COUNT] = {
    "N/A", "Anything", "Buildings - any", "Harvesters", "Infantry", "Vehicles - any",
    "Ships - any", "Factories", "Base Defenses", "Base Threats", "Power Facilities", "Fake Buildings",
};

const char* const FormationNames[FORMATION_NAME_COUNT] = {
    "None", "Tight", "Loose", "Wedge North", "Wedge East", "Wedge South", "Wedge West", "Line N/S", "Line E/W",
};

const char* const SourceNames[SOURCE_NAME_COUNT] = {"North", "East", "South", "West", "Air"};

const char* const ArmorNames[ARMOR_NAME_COUNT] = {"none", "wood", "light", "heavy", "concrete"};

const char* const CrateNames[CRATE_COUNT] = {
    "Money", "Unit", "ParaBomb", "HealBase", "Cloak", "Explosion", "Napalm", "Squad", "Darkness",
    "Reveal", "Sonar", "Armor", "Speed", "Firepower", "ICBM", "TimeQuake", "Invulnerability", "ChronalVortex",
};

// In the order of CrateNames. The defaults add up to 152, so a share is not a percentage.
int CrateShares[CRATE_COUNT] = {50, 20, 3, 1, 3, 5, 5, 20, 1, 1, 3, 10, 10, 10, 1, 1, 3, 5};

// The array does not mark which form an entry has: one and a half as raw 8.8 is 384, the same as
// the integer 384.
int CrateData[CRATE_COUNT] = {};
// Written out in full because an omitted entry would become 0, not -1.
int CrateAnims[CRATE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// The "x" entries hold their places so that later numbers do not shift: "AIRFIELD" is 3 because 1
// and 2 are kept.
const char* const MovieNames[MOVIE_NAME_COUNT] = {
    "AAGUN", "x", "x", "AIRFIELD", "BATTLE", "BMAP", "BOMBRUN", "DPTHCHRG", "GRVESTNE", "MONTPASS",
    "MTNKFACT", "x", "OILDRUM", "ONTHPROW", "RADRRAID", "SHIPYARD", "SHORBOMB", "SITDUCK", "SLNTSRVC", "SNOWBASE",
    "SPUTNIK", "KORINTRO", "TRAILER", "V2ROCKET", "x", "BINOC", "ELEVATOR", "FROZEN", "MCV", "SHIPSINK",
    "SOVMCV", "TRINITY", "ALLYMORF", "APCESCPE", "BRDGTILT", "CRONFAIL", "x", "DESTROYR", "DOUBLE", "FLARE",
    "x", "LANDING", "ONTHPRWL", "OVERRUN", "SNOWBOMB", "SOVCEMET", "TAKE_OFF", "TESLA", "UN_FLAG", "UN_RED",
    "ALLY1", "ALLY2", "ALLY4", "APACHE", "ASSESS", "CHRONDSP", "DUD", "MCV_LAND", "MCVBRDGE", "PERISCOP",
    "SHORBOM1", "SHORBOM2", "SOVBATL", "SOVTSTAR", "AFTRMATH", "CHRONAPR", "MASASSLT", "ENGLISH", "SOVIET1", "SOVIET2",
    "SOVIET3", "SOVIET4", "SOVIET5", "SOVIET6", "SOVIET7", "PROLOG", "AVERTED", "COUNTDWN", "MOVINGIN", "ALLY10",
    "ALLY12", "ALLY5", "ALLY6", "ALLY8", "KESSA1", "KESSA2", "ALLY10B", "ALLY11", "ALLY14", "ALLY9",
    "SPY", "TOOFAR",
};
