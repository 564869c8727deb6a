/*
 * Turns constant tables and literals of balance values into one IniWriter, section by section, and
 * hands it back to the caller. Rules_Ini first adds the fixed sections, then walks the tables,
 * opening a section under each row's name and adding the row's fields as entries. The writer is
 * the shared state: an entry belongs to the section opened last, so each helper must run before
 * the next section is opened. The tables refer to each other by name only (a unit to its weapon, a
 * weapon to its projectile and warhead), so a renamed row must be renamed wherever it is
 * mentioned. Fields that are empty or at their neutral value are mostly left out, which leaves the
 * reader's own default standing.
 */
#include "tools/datakit/settings.h"

#include <iterator>
#include <string>

#include "buildings/buildingtype.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "model/tables.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace datakit {

namespace {

// Balance values of the kit's own: a building's cost, strength, tech level
// (-1 never buildable), power (positive gives, negative takes) and
// prerequisites.
struct BuildingRules {
    // Becomes the section name. The same spelling is used again in the extras table of Rules_Ini
    // and in its list of defences, so all three have to change together.
    const char* Name;
    int Cost;
    // Exactly 1 has a second meaning: Rules_Ini takes such a row for a wall and gives it no Sight
    // entry. The weakest other rows, the decoys, have 30, so a real building must never be set to
    // 1.
    int Strength;
    int TechLevel;
    int Power;
    // Comma-separated building names without spaces, all of them required. An empty string means
    // that no Prerequisite entry is written at all.
    const char* Prerequisite;
    // Comma-separated sides. Unlike the prerequisite it is written without a test for empty, so
    // every row has to name at least one side.
    const char* Owner;
    const char* Armor;
};
// Rows are written by name, so their order only decides the order of the sections. There are 45 of
// them, the same number at which the loop over the civilian buildings in Rules_Ini starts; no
// static_assert watches this table, so check that start when adding or removing a row.
const BuildingRules BuildingTable[] = {
    {"ATEK", 1500, 400, 10, -200, "weap,dome", "allies", "wood"},
    {"IRON", 2800, 400, 12, -200, "stek", "soviet", "wood"},
    {"WEAP", 2000, 1000, 3, -30, "proc", "allies,soviet", "light"},
    {"PDOX", 2800, 1000, 12, -200, "atek", "allies", "wood"},
    {"PBOX", 400, 400, 2, -15, "tent", "allies", "wood"},
    {"HBOX", 600, 600, 3, -15, "tent", "allies", "wood"},
    {"DOME", 1000, 1000, 3, -40, "proc", "allies,soviet", "wood"},
    {"GAP", 500, 1000, 10, -60, "atek", "allies", "wood"},
    {"GUN", 600, 400, 4, -40, "tent", "allies", "heavy"},
    {"AGUN", 600, 400, 5, -50, "dome", "allies", "heavy"},
    {"FTUR", 600, 400, 2, -20, "barr", "soviet", "heavy"},
    {"FACT", 2500, 1000, -1, 0, "", "allies,soviet", "heavy"},
    {"PROC", 2000, 900, 1, -30, "powr", "allies,soviet", "wood"},
    {"SILO", 150, 300, 1, -10, "proc", "allies,soviet", "wood"},
    {"HPAD", 1500, 800, 9, -10, "weap", "allies,soviet", "wood"},
    {"SAM", 750, 400, 9, -20, "dome", "soviet", "heavy"},
    {"AFLD", 600, 1000, 5, -30, "dome", "soviet", "heavy"},
    {"POWR", 300, 400, 1, 100, "fact", "allies,soviet", "wood"},
    {"APWR", 500, 700, 8, 200, "powr", "allies,soviet", "wood"},
    {"STEK", 1500, 600, 6, -100, "weap,dome", "soviet", "wood"},
    {"HOSP", 500, 400, -1, -20, "", "allies,soviet", "wood"},
    {"BARR", 300, 800, 1, -20, "powr", "soviet", "wood"},
    {"TENT", 300, 800, 1, -20, "powr", "allies", "wood"},
    {"KENN", 200, 300, 3, -10, "barr", "soviet", "wood"},
    {"FIX", 1200, 800, 3, -30, "weap", "allies,soviet", "wood"},
    {"BIO", 300, 600, -1, -40, "", "allies,soviet", "wood"},
    {"MISS", 300, 600, -1, 0, "", "allies,soviet", "wood"},
    {"SYRD", 650, 1000, 3, -30, "powr", "allies", "wood"},
    {"SPEN", 650, 1000, 3, -30, "powr", "soviet", "wood"},
    {"MSLO", 2500, 1000, 13, -100, "stek", "allies,soviet", "heavy"},
    {"FCOM", 1500, 400, -1, -200, "", "allies", "wood"},
    {"TSLA", 1500, 400, 7, -150, "weap", "soviet", "heavy"},
    {"WEAF", 50, 30, 3, -2, "proc", "allies", "wood"},
    {"FACF", 50, 30, 1, -2, "", "allies", "wood"},
    {"SYRF", 50, 30, 3, -2, "powr", "allies", "wood"},
    {"SPEF", 50, 30, 3, -2, "powr", "soviet", "wood"},
    {"DOMF", 50, 30, 3, -2, "proc", "allies", "wood"},
    {"SBAG", 25, 1, 2, 0, "fact", "allies", "none"},
    {"CYCL", 75, 1, 2, 0, "fact", "allies,soviet", "none"},
    {"BRIK", 100, 1, 8, 0, "fact", "allies,soviet", "none"},
    {"BARB", 25, 1, -1, 0, "", "soviet", "none"},
    {"WOOD", 25, 1, -1, 0, "", "allies", "none"},
    {"FENC", 75, 1, 2, 0, "fact", "soviet", "none"},
    {"MINV", 25, 1, -1, 0, "", "allies,soviet", "none"},
    {"MINP", 25, 1, -1, 0, "", "allies,soviet", "none"},
};

// A vehicle, soldier, ship or aircraft: weapons ("" none), strength,
// armour, tech level (-1 never buildable), sight in cells, speed in percent,
// owners, cost, points, rate of turn, passengers, ammunition (-1
// unlimited), whether a survivor climbs out, prerequisites and cloaking.
struct TechnoRules {
    // One layout serves all four tables below, so a new field has to be added to every row of each
    // of them, in the same position, and to the techno_sections lambda that writes it.
    const char* Name;
    // Must match a Name in WeaponTable. The compiler does not compare the two strings, so a
    // misspelling here still builds.
    const char* Primary;
    // A second weapon, which may be the same as the first: the "CA" row names "8Inch" twice and
    // "HELI" names "Hellfire" twice.
    const char* Secondary;
    int Strength;
    const char* Armor;
    // A level of -1 is written out like any other number. The cost is still filled in for such
    // rows, as with "TRUK" at 500.
    int TechLevel;
    int Sight;
    int Speed;
    const char* Owner;
    int Cost;
    int Points;
    // Written even when it is 0, which is the value in all the infantry rows.
    int ROT;
    // 0 leaves the entry out; the "APC" row with 5 gets "Passengers" 5.
    int Passengers;
    // Only -1 leaves the entry out. A 0 would be written as a real limit of no shots, so unlimited
    // ammunition must stay -1 and not be turned into 0.
    int Ammo;
    bool Crewed;
    const char* Prerequisite;
    // Written only when true, which in these tables is the "SS" row alone.
    bool Cloakable;
};
// To read a row, follow the field order: "4TNK" has the weapons 120mm and MammothTusk, strength
// 600, heavy armour, tech level 10, sight 6, speed 18, soviet owners, cost 1700, points 60, rate
// of turn 3, no passengers, unlimited ammunition, a crew, the prerequisites weap and stek, and no
// cloaking.
const TechnoRules VehicleTable[] = {
    {"4TNK", "120mm", "MammothTusk", 600, "heavy", 10, 6, 18, "soviet", 1700, 60, 3, 0, -1, true, "weap,stek", false},
    {"3TNK", "105mm", "", 400, "heavy", 4, 5, 28, "soviet", 950, 40, 4, 0, -1, true, "weap", false},
    {"2TNK", "90mm", "", 400, "heavy", 4, 5, 32, "allies", 800, 40, 5, 0, -1, true, "weap", false},
    {"1TNK", "75mm", "", 300, "heavy", 2, 4, 36, "allies", 700, 30, 5, 0, -1, true, "weap", false},
    {"APC", "M60mg", "", 200, "heavy", 5, 5, 40, "allies", 800, 25, 5, 5, -1, true, "weap,tent", false},
    {"MNLY", "", "", 100, "heavy", 3, 5, 36, "allies,soviet", 800, 20, 5, 0, 5, true, "weap,fix", false},
    {"JEEP", "M60mg", "", 150, "light", 3, 6, 44, "allies", 600, 20, 10, 0, -1, false, "weap", false},
    {"HARV", "", "", 600, "heavy", 1, 4, 24, "allies,soviet", 1400, 30, 5, 0, -1, false, "weap,proc", false},
    {"ARTY", "155mm", "", 75, "light", 8, 5, 24, "allies", 600, 30, 2, 0, -1, true, "weap", false},
    {"MRJ", "", "", 110, "light", 12, 7, 36, "allies", 600, 20, 5, 0, -1, false, "weap,dome", false},
    {"MGG", "", "", 110, "light", 11, 4, 36, "allies", 600, 20, 5, 0, -1, false, "weap,atek", false},
    {"MCV", "", "", 600, "light", 11, 4, 48, "allies,soviet", 2500, 60, 5, 0, -1, true, "weap,fix", false},
    {"V2RL", "SCUD", "", 150, "light", 4, 5, 28, "soviet", 700, 30, 5, 0, 1, true, "weap,dome", false},
    {"TRUK", "", "", 110, "light", -1, 3, 40, "allies,soviet", 500, 10, 5, 0, -1, false, "", false},
};
// The soldiers both sides train need no prerequisite: every listed building
// is required, and each side has only its own barracks; a soldier is
// offered by the barracks or tent that trains it in any case.
const TechnoRules InfantryTable[] = {
    {"E1", "M1Carbine", "", 50, "none", 1, 4, 16, "allies,soviet", 100, 5, 0, 0, -1, false, "", false},
    {"E2", "Grenade", "", 50, "none", 1, 4, 16, "soviet", 160, 5, 0, 0, -1, false, "barr", false},
    {"E3", "Dragon", "", 45, "none", 2, 4, 12, "allies,soviet", 300, 10, 0, 0, -1, false, "", false},
    {"E4", "Flamer", "", 40, "none", 6, 4, 12, "soviet", 300, 10, 0, 0, -1, false, "stek", false},
    {"E6", "", "", 25, "none", 5, 4, 16, "allies,soviet", 500, 5, 0, 0, -1, false, "", false},
    {"E7", "Colt45", "", 100, "none", 11, 6, 40, "allies", 1200, 20, 0, 0, 10, false, "atek", false},
    {"SPY", "", "", 25, "none", 6, 5, 16, "allies", 500, 5, 0, 0, -1, false, "dome", false},
    {"THF", "", "", 25, "none", 11, 5, 16, "allies", 500, 5, 0, 0, -1, false, "atek", false},
    {"MEDI", "Heal", "", 80, "none", 2, 3, 16, "allies", 800, 10, 0, 0, -1, false, "tent", false},
    {"GNRL", "Pistol", "", 80, "none", -1, 3, 16, "allies,soviet", 0, 5, 0, 0, -1, false, "", false},
    {"DOG", "DogJaw", "", 12, "none", 3, 5, 60, "soviet", 200, 5, 0, 0, -1, false, "kenn", false},
    {"C1", "Pistol", "", 25, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, 10, false, "", false},
    {"C2", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C3", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C4", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C5", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C6", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C7", "Pistol", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, 10, false, "", false},
    {"C8", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C9", "", "", 5, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"C10", "", "", 20, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"QUELMARK", "", "", 20, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"MARNOT", "", "", 20, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
    {"ORBE", "", "", 20, "none", -1, 2, 20, "allies,soviet", 10, 1, 0, 0, -1, false, "", false},
};
// Both gun entries of a ship are looked up in the same WeaponTable as those of the land units, so
// changing "DepthCharge" there changes "DD" and "PT" alike.
const TechnoRules VesselTable[] = {
    {"SS", "TorpedoTube", "", 120, "light", 5, 6, 24, "soviet", 950, 40, 7, 0, -1, false, "spen", true},
    {"DD", "Stinger", "DepthCharge", 400, "heavy", 7, 6, 24, "allies", 1000, 40, 7, 0, -1, false, "syrd", false},
    {"CA", "8Inch", "8Inch", 700, "heavy", 10, 7, 16, "allies", 2000, 60, 5, 0, -1, false, "syrd,atek", false},
    {"LST", "", "", 350, "heavy", 3, 6, 56, "allies,soviet", 700, 20, 10, 5, -1, false, "syrd", false},
    {"PT", "2Inch", "DepthCharge", 200, "heavy", 5, 7, 36, "allies", 500, 30, 10, 0, -1, false, "syrd", false},
};
// The planes that need no pad ("BADR", "U2", "MIG", "YAK") have a sight of 0, and that 0 is
// written out. Those with a limited load carry it in Ammo: 3 for "MIG", 15 for "YAK", 6 for "HELI"
// and 12 for "HIND".
const TechnoRules AircraftTable[] = {
    {"TRAN", "", "", 90, "light", 11, 5, 12, "allies", 1200, 30, 5, 5, -1, true, "hpad", false},
    {"BADR", "ParaBomb", "", 60, "light", -1, 0, 16, "soviet", 10, 20, 5, 5, -1, true, "", false},
    {"U2", "Camera", "", 2000, "heavy", -1, 0, 28, "allies,soviet", 10, 20, 5, 0, -1, false, "", false},
    {"MIG", "Maverick", "Maverick", 50, "light", 10, 0, 24, "soviet", 1200, 50, 5, 0, 3, true, "afld", false},
    {"YAK", "ChainGun", "ChainGun", 60, "light", 5, 0, 20, "soviet", 800, 40, 5, 0, 15, true, "afld", false},
    {"HELI", "Hellfire", "Hellfire", 100, "heavy", 9, 4, 14, "allies", 1200, 40, 4, 0, 6, true, "hpad", false},
    {"HIND", "ChainGun", "ChainGun", 125, "heavy", 9, 4, 12, "soviet", 1200, 40, 4, 0, 12, true, "hpad", false},
};
// These four checks stop the build when a type is added to a game list without a row here, or the
// other way round. They compare counts only: a duplicated or misspelled name passes, so names need
// checking by eye.
static_assert(std::size(VehicleTable) == UNIT_COUNT);
static_assert(std::size(InfantryTable) == INFANTRY_COUNT);
static_assert(std::size(VesselTable) == VESSEL_COUNT);
static_assert(std::size(AircraftTable) == AIRCRAFT_COUNT);

// A weapon: damage, frames between shots, range in cells, speed,
// projectile, warhead, the sound of a shot, the muzzle animation, the
// shots a salvo and the flags it sets.
struct WeaponRules {
    const char* Name;
    // May be negative: "Heal" has -50, so that a hit gives strength back instead of taking it.
    int Damage;
    // A waiting time, so a smaller number fires faster: "ChainGun" at 3 shoots far more often than
    // "SCUD" at 400.
    int ROF;
    // Kept as text so that fractions such as "5.75" or "1.83" reach the writer exactly as typed,
    // with no floating-point conversion between.
    const char* Range;
    int Speed;
    // Must match a Name in BulletTable; several weapons may share one projectile, so a change to
    // "Cannon" reaches the 75mm, 90mm, 105mm, 120mm and TurretGun weapons together.
    const char* Projectile;
    // Must match a Name in WarheadTable, which decides how the damage is scaled for each kind of
    // armour.
    const char* Warhead;
    const char* Report;  // "" none
    const char* Anim;    // "" none
    int Burst;
    // Only for keys that have no field of their own. The text is split by the flags lambda in
    // Rules_Ini, which does not trim spaces, so write none round "=" or ";".
    const char* Flags;   // "Key=value" pairs, ";"-separated
};
// The names here are the ones used by the Primary and Secondary fields of the unit tables and by
// the Primary field of the building extras. Renaming a weapon means searching both places.
const WeaponRules WeaponTable[] = {
    {"Colt45", 50, 7, "5.75", 100, "Invisible", "HollowPoint", "GUN5", "PIFF", 1, ""},
    {"ZSU-23", 25, 10, "6", 100, "Ack", "HE", "GUN13", "MINIGUN", 2, ""},
    {"Vulcan", 40, 30, "5.5", 100, "Invisible", "HollowPoint", "GUN11", "MINIGUN", 2, ""},
    {"Maverick", 50, 3, "6", 30, "HeatSeeker", "AP", "MISSILE7", "", 2, ""},
    {"Camera", 1, 100, "5", 100, "Invisible", "SA", "", "", 1, "Camera=yes"},
    {"FireballLauncher", 125, 50, "4", 25, "Fireball", "Fire", "FIRETRT1", "", 1, ""},
    {"Sniper", 100, 5, "3.75", 100, "Invisible", "HollowPoint", "SILENCER", "", 1, ""},
    {"ChainGun", 40, 3, "5", 100, "Invisible", "SA", "GUN13", "MINIGUN", 1, ""},
    {"Pistol", 1, 7, "1.75", 100, "Invisible", "SA", "GUN27", "PIFF", 1, ""},
    {"M1Carbine", 15, 20, "3", 100, "Invisible", "SA", "MGUNINF1", "PIFF", 1, ""},
    {"Dragon", 35, 50, "5", 30, "HeatSeeker", "AP", "MISSILE6", "", 1, ""},
    {"Hellfire", 40, 60, "4", 40, "HeatSeeker", "AP", "MISSILE1", "", 2, ""},
    {"Grenade", 50, 60, "4", 12, "Lobbed", "HE", "GRENADE1", "", 1, ""},
    {"75mm", 25, 40, "4", 40, "Cannon", "AP", "CANNON1", "GUNFIRE", 1, ""},
    {"90mm", 30, 50, "4.75", 40, "Cannon", "AP", "CANNON2", "GUNFIRE", 1, ""},
    {"105mm", 30, 70, "4.75", 40, "Cannon", "AP", "CANNON1", "GUNFIRE", 1, ""},
    {"120mm", 40, 80, "4.75", 40, "Cannon", "AP", "CANNON2", "GUNFIRE", 2, ""},
    {"TurretGun", 40, 50, "6", 40, "Cannon", "AP", "TURRET1", "GUNFIRE", 1, ""},
    {"MammothTusk", 75, 80, "5", 30, "HeatSeeker", "HE", "MISSILE6", "", 2, ""},
    {"155mm", 150, 65, "6", 12, "Ballistic", "HE", "TANK5", "GUNFIRE", 1, "Supress=yes"},
    {"M60mg", 15, 20, "4", 100, "Invisible", "SA", "PILLBOX1", "MINIGUN", 1, ""},
    {"Napalm", 100, 20, "4.5", 5, "Bomblet", "Fire", "", "", 1, "Supress=yes"},
    {"TeslaZap", 100, 120, "8.5", 100, "Invisible", "Super", "TESLA1", "", 1, "Charges=yes"},
    {"Nike", 50, 20, "7.5", 50, "AAMissile", "AP", "MISSILE1", "SAMFIRE", 1, ""},
    {"8Inch", 500, 160, "22", 12, "Ballistic", "HE", "TANK6", "GUNFIRE", 1, "Supress=yes"},
    {"Stinger", 30, 60, "9", 20, "HeatSeeker", "AP", "MISSILE6", "", 2, ""},
    {"TorpedoTube", 90, 60, "9", 30, "Torpedo", "AP", "TORPEDO1", "", 2, ""},
    {"2Inch", 25, 60, "5.5", 20, "Lobbed", "AP", "GRENADE1", "GUNFIRE", 1, ""},
    {"DepthCharge", 80, 60, "5", 12, "Catapult", "AP", "H2OBOMB2", "", 1, ""},
    {"ParaBomb", 300, 5, "4.5", 5, "Parachute", "HE", "CHUTE1", "", 1, "Supress=yes"},
    {"DogJaw", 100, 10, "2.2", 255, "Invisible", "Organic", "DOGW5", "", 1, ""},
    {"Heal", -50, 80, "1.83", 100, "Invisible", "Organic", "HEAL2", "", 1, ""},
    {"SCUD", 600, 400, "10", 25, "FROG", "HE", "MISSILE1", "", 1, "Supress=yes"},
    {"Flamer", 70, 50, "3.5", 12, "Invisible", "Fire", "FIRETRT1", "FLMSPT", 1, ""},
};
// Ties the number of rows to the game's own count of weapons, so that neither can grow alone. The
// order and spelling of the rows are not checked.
static_assert(sizeof(WeaponTable) / sizeof(WeaponTable[0]) == WEAPON_COUNT);

// How a hit spreads and what it can harm. Every field is written for every row, false and 0
// included, so nothing about a warhead is left to a default.
struct WarheadRules {
    const char* Name;
    int Spread;
    bool Wall;
    bool Wood;
    bool Ore;
    // Five percentages in one string, one for each kind of armour, applied to the weapon's damage.
    // With "Organic" only the first is above zero, so a DogJaw hit of 100 does nothing against the
    // other four. Keep all five when editing.
    const char* Verses;
    int Explosion;
    int InfDeath;
};
const WarheadRules WarheadTable[] = {
    {"SA", 3, false, false, false, "100%,50%,60%,25%,25%", 1, 1},
    {"HE", 6, true, true, true, "90%,75%,60%,25%,100%", 5, 2},
    {"AP", 3, true, true, false, "30%,75%,75%,100%,50%", 3, 3},
    {"Fire", 8, false, true, true, "90%,100%,60%,25%,50%", 4, 4},
    {"HollowPoint", 1, false, false, false, "100%,5%,5%,5%,5%", 1, 1},
    {"Super", 1, true, true, true, "100%,100%,100%,100%,100%", 6, 5},
    {"Organic", 0, false, false, false, "100%,0%,0%,0%,0%", 0, 0},
    {"Nuke", 6, true, true, true, "90%,100%,60%,25%,50%", 6, 4},
};
// Counts rows only, so a new warhead needs a row here before the program builds again.
static_assert(sizeof(WarheadTable) / sizeof(WarheadTable[0]) == WARHEAD_COUNT);

// Projectiles: the image (every type that is not invisible names one the
// kit draws), the turn rate of the homing ones, and the flags the types
// set; the rest keep the built-in flags (a shadow, one picture for all
// facings, anti-ground).
struct BulletRules {
    const char* Name;
    // "none" goes together with "Inviso=yes" in Flags: each row that has one has the other. A row
    // made visible needs a picture name and the flag taken out.
    const char* Image;
    // 0 for a projectile that does not steer. It is written even then, so the file states the
    // value openly.
    int ROT;
    // A flag can also switch something off: "AG=no" on AAMissile and GPSSatellite takes away the
    // built-in anti-ground ability. Since only differences are listed, a flag missing here does
    // not mean that it is off.
    const char* Flags;  // "Key=value" pairs, ";"-separated
};
const BulletRules BulletTable[] = {
    {"Invisible", "none", 0, "Inviso=yes;Shadow=no"},
    {"Cannon", "120MM", 0, "Rotates=no"},
    {"Ack", "50CAL", 0, "Rotates=no;AA=yes;Inaccuate=yes"},
    {"Torpedo", "none", 2, "Inviso=yes;UnderWater=yes;Shadow=no"},
    {"FROG", "V2", 5, "Rotates=yes;High=yes;Animates=yes;Inaccuate=yes"},
    {"HeatSeeker", "DRAGON", 5, "Rotates=yes;AA=yes;Animates=yes"},
    {"LaserGuided", "DRAGON", 10, "Rotates=yes"},
    {"Lobbed", "BOMB", 0, "Rotates=no;Arcing=yes;Ranged=yes"},
    {"Bomblet", "BOMBLET", 0, "Rotates=no;Dropping=yes;Ranged=yes"},
    {"Ballistic", "120MM", 0, "Rotates=no;Arcing=yes;Inaccuate=yes"},
    {"Parachute", "PARABOMB", 0, "Rotates=no;Dropping=yes;Parachuted=yes"},
    {"Fireball", "FB1", 0, "Rotates=no;Translucent=yes;Degenerates=yes"},
    {"LeapDog", "none", 0, "Inviso=yes;Shadow=no"},
    {"Catapult", "BOMB", 0, "Rotates=no;Arcing=yes;ASW=yes"},
    {"AAMissile", "MISSILE", 8, "Rotates=yes;High=yes;AA=yes;AG=no;Animates=yes"},
    {"GPSSatellite", "none", 0, "Inviso=yes;AG=no;Shadow=no"},
    {"NukeUp", "ATOMICUP", 0, "Rotates=no;High=yes;Gigundo=yes"},
    {"NukeDown", "ATOMICDN", 0, "Rotates=no;Dropping=yes;Gigundo=yes"},
};
// Holds the projectile rows to the game's count, in the same way as the checks on the other
// tables.
static_assert(sizeof(BulletTable) / sizeof(BulletTable[0]) == BULLET_COUNT);

}  // namespace

// Takes no input and reads only constants and the game's type lists, so each call builds the same
// rules afresh. Types mentioned in more than one table get their section opened again later, and
// the entries of each pass add different keys to it.
IniWriter Rules_Ini()
{
    // The one writer for the whole function. Section and Entry hand back something that can be
    // chained, and the lambdas further down hold this object by reference, so all of them add to
    // the same text.
    IniWriter ini;
    // The general values: the built-in ones, written out so that a player
    // sees what there is to change.
    ini.Section("General")
        .Entry("TeamDelay", ".6")
        .Entry("SubmergeDelay", "0")
        .Entry("GameSpeedBias", "1.0")
        .Entry("BaseBias", "1.0")
        .Entry("ExpSpread", ".5")
        .Entry("FireSupress", "1")
        .Entry("ParaTech", 10)
        .Entry("SpyPlaneTech", 10)
        .Entry("SilverCrate", "HealBase")
        .Entry("WoodCrate", "Money")
        .Entry("WaterCrate", "Money")
        .Entry("CrateMinimum", 3)
        .Entry("PlayerScatter", false)
        .Entry("PlayerReturnFire", false)
        .Entry("PlayerAutoCrush", false)
        .Entry("NamedCivilians", false)
        .Entry("OreGrows", true)
        .Entry("OreSpreads", true)
        .Entry("MineAware", true)
        .Entry("TreeTargeting", false)
        .Entry("SeparateAircraft", false)
        .Entry("DropZoneRadius", "4")
        .Entry("MessageDelay", ".6")
        .Entry("SavourDelay", ".03")
        .Entry("AVMineDamage", 1200)
        .Entry("APMineDamage", 1000)
        .Entry("BaseDefenseDelay", ".25")
        .Entry("SuspendPriority", 20)
        .Entry("SuspendDelay", "2")
        .Entry("SurvivorRate", ".5")
        .Entry("RadarJamRadius", "10")
        .Entry("ReloadRate", ".05")
        .Entry("IdleActionFrequency", ".083")
        .Entry("BuildupTime", ".05")
        .Entry("OreTruckRate", 2)
        .Entry("AtomDamage", 1000)
        .Entry("BailCount", 28)
        .Entry("BallisticScatter", "1")
        .Entry("BridgeStrength", 1000)
        // A build takes cost x this x 0.9 frames: a power plant (300)
        // about seven seconds, a war factory under a minute.
        .Entry("BuildSpeed", ".4")
        .Entry("ConditionRed", ".25")
        .Entry("ConditionYellow", ".5")
        .Entry("CrateRadius", "2.5")
        .Entry("Crush", "1.5")
        .Entry("DamageDelay", "1")
        .Entry("GapRadius", 10)
        .Entry("GemValue", 110)
        .Entry("GoldValue", 35)
        .Entry("Gravity", 3)
        .Entry("GrowthRate", 10)
        .Entry("HomingScatter", "2")
        .Entry("Incoming", 0)
        .Entry("IronCurtain", ".5")
        .Entry("IsAllyReveal", true)
        .Entry("EnemyHealth", true)
        .Entry("MCVUndeploy", false)
        .Entry("MaxDamage", 1000)
        .Entry("MinDamage", 1)
        .Entry("ProneDamage", ".5")
        .Entry("QuakeDamage", ".33")
        .Entry("RefundPercent", "50%")
        .Entry("RepairPercent", "25%")
        .Entry("RepairStep", 5)
        .Entry("URepairPercent", "25%")
        .Entry("URepairStep", 5)
        .Entry("RepairRate", ".016")
        .Entry("ShroudRate", "4")
        .Entry("SpeakDelay", "2")
        .Entry("Stray", "2")
        .Entry("CloseEnough", "2.5")
        .Entry("TimerWarning", "2")
        .Entry("MovieTime", ".25")
        .Entry("C4Delay", ".03")
        .Entry("ChronoTechLevel", 1)
        .Entry("CrateRegen", "10")
        .Entry("VortexRange", "10")
        .Entry("VortexSpeed", 10)
        .Entry("VortexDamage", 200);
    // Which themes play from which mission, and for whom.
    ini.Section("ThemeControl");
    // The bound 19 is the length of the names array inside the loop, and the 9 in the choice below
    // is the number of names before "AWAIT". A theme added among the first group moves both
    // numbers.
    for (int theme = 0; theme < 19; ++theme) {
        const char* const names[19] = {"BIGF226M", "CRUS226M", "FAC1226M", "FAC2226M", "HELL226M", "RUN1226M", "SMSH226M",
                                       "TREN226M", "WORK226M", "AWAIT",    "DENSE_R",  "FOGGER1A", "MUD1A",    "RADIO2",
                                       "ROLLOUT",  "SNAKE",    "TERMINAT", "TWIN",     "VECTOR1A"};
        // The first nine themes play from mission 1 for everybody. The others start at mission 2
        // and alternate between the sides by index: "AWAIT" at 9 is odd and goes to the soviet
        // side, "DENSE_R" at 10 is even and goes to the allies. Inserting a name therefore swaps
        // the side of every later one.
        ini.Entry(names[theme], theme < 9 ? "1" : theme % 2 == 0 ? "2,allies" : "2,soviet");
    }
    // "OreGrows" also stands under General. They are separate entries in separate sections, so
    // changing one leaves the other as it is.
    ini.Section("MultiplayerDefaults")
        .Entry("Money", 3000)
        .Entry("MaxMoney", 10000)
        .Entry("ShadowGrow", true)
        .Entry("Bases", true)
        .Entry("OreGrows", true)
        .Entry("Crates", true)
        .Entry("CaptureTheFlag", false);
    ini.Section("Recharge")
        .Entry("Sonar", 14)
        .Entry("Chrono", 3)
        .Entry("ParaBomb", 14)
        .Entry("Paratrooper", 2)
        .Entry("Saboteur", 14)
        .Entry("SpyPlane", 2)
        .Entry("IronCurtain", 14)
        .Entry("GPS", 1)
        .Entry("Nuke", 14);
    // Room for everything the rules and the largest scenarios create.
    ini.Section("Maximums")
        .Entry("Players", 8)
        .Entry("Aircraft", 100)
        .Entry("Anim", 200)
        .Entry("Building", 500)
        .Entry("Bullet", 100)
        .Entry("Factory", 40)
        .Entry("Infantry", 500)
        .Entry("Overlay", 10)
        .Entry("Smudge", 10)
        .Entry("Team", 60)
        .Entry("TeamType", 60)
        .Entry("Template", 10)
        .Entry("Terrain", 500)
        .Entry("Trigger", 80)
        .Entry("Unit", 500)
        .Entry("Vessel", 100)
        .Entry("Projectile", 40)
        .Entry("Weapon", 40)
        .Entry("Warhead", 16)
        .Entry("TrigType", 80);
    ini.Section("AI")
        .Entry("PatrolScan", ".016")
        .Entry("CreditReserve", 1000)
        .Entry("PathDelay", ".016")
        .Entry("OreNearScan", 6)
        .Entry("OreFarScan", 32)
        .Entry("AutocreateTime", 5);
    // Each crate kind's share of the random choice, the animation shown
    // where it is taken and its value: money and damage in points, factors
    // and the invulnerability's minutes as fractions.
    ini.Section("Powerups")
        .Entry("Money", "50,DOLLAR,2000")
        .Entry("Unit", "20,NONE")
        .Entry("ParaBomb", "3,PARABOX")
        .Entry("HealBase", "1,INVUN")
        .Entry("Cloak", "3,STEALTH2")
        .Entry("Explosion", "5,NONE,500")
        .Entry("Napalm", "5,NONE,600")
        .Entry("Squad", "20,NONE")
        .Entry("Darkness", "1,EMPULSE")
        .Entry("Reveal", "1,EARTH")
        .Entry("Sonar", "3,SONARBOX")
        .Entry("Armor", "10,ARMOR,2.0")
        .Entry("Speed", "10,SPEED,1.7")
        .Entry("Firepower", "10,FPOWER,2.0")
        .Entry("ICBM", "1,MISSILE2")
        .Entry("TimeQuake", "1,TQUAKE")
        .Entry("Invulnerability", "3,INVULBOX,1.0")
        .Entry("ChronalVortex", "5,CHRONBOX");
    // Speeds of foot, track, wheel and float movers on each kind of ground.
    struct Land {
        // The four speeds are text with their percent sign, and "0%" means that this kind of mover
        // cannot cross the ground.
        const char* Foot;
        const char* Track;
        const char* Wheel;
        const char* Float;
        bool Buildable;
    };
    // Rows are matched to LandNames by position, so both must keep the same order. Too many rows
    // fail to compile, but too few would not: the remaining ones would hold null pointers, so a
    // new kind of land needs its row here. The third row is the only one that lets floating movers
    // through, and only the first two can be built on.
    const Land lands[LAND_COUNT] = {
        {"90%", "80%", "60%", "0%", true},   {"100%", "100%", "100%", "0%", true}, {"0%", "0%", "0%", "100%", false},
        {"0%", "0%", "0%", "0%", false},     {"0%", "0%", "0%", "0%", false},      {"90%", "70%", "50%", "0%", false},
        {"80%", "70%", "40%", "0%", false},  {"80%", "70%", "40%", "0%", false},   {"0%", "0%", "0%", "0%", false},
    };
    for (int land = 0; land < LAND_COUNT; ++land) {
        ini.Section(LandNames[land])
            .Entry("Foot", lands[land].Foot)
            .Entry("Track", lands[land].Track)
            .Entry("Wheel", lands[land].Wheel)
            .Entry("Float", lands[land].Float)
            .Entry("Buildable", lands[land].Buildable);
    }
    ini.Section("IQ")
        .Entry("MaxIQLevels", 5)
        .Entry("SuperWeapons", 4)
        .Entry("Production", 5)
        .Entry("GuardArea", 4)
        .Entry("RepairSell", 3)
        .Entry("AutoCrush", 2)
        .Entry("Scatter", 3)
        .Entry("ContentScan", 4);
    // The position in this array is the level used below, so it has to stay in step with the rows
    // of multipliers and with the tests for level 2.
    const char* const difficulties[3] = {"Easy", "Normal", "Difficult"};
    // One row for each difficulty, one column for each key. The first four columns help when they
    // are larger and the last three when they are smaller, since they scale waiting time, cost and
    // building time; that is why "Easy" has 1.2 and then 0.8, and "Difficult" the reverse.
    const char* const multipliers[3][7] = {
        {"1.2", "1.2", "1.2", "1.2", "0.8", "0.8", "0.8"},
        {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"},
        {"0.8", "0.8", "0.8", "0.8", "1.2", "1.2", "1.2"},
    };
    // In the order of the multiplier columns: moving a key without its column would give it
    // another key's factor.
    const char* const keys[7] = {"FirePower", "Groundspeed", "Airspeed", "Armor", "ROF", "Cost", "BuildTime"};
    for (int level = 0; level < 3; ++level) {
        // Opened once before the inner loop, so the seven factors and the entries after them all
        // land in this difficulty's section.
        ini.Section(difficulties[level]);
        for (int key = 0; key < 7; ++key) {
            ini.Entry(keys[key], multipliers[level][key]);
        }
        ini.Entry("RepairDelay", ".02").Entry("BuildDelay", ".03");
        // Level 2 is "Difficult", the only one that gets true for BuildSlowdown and ContentScan;
        // the other two have false written out.
        ini.Entry("BuildSlowdown", level == 2).Entry("DestroyWalls", true).Entry("ContentScan", level == 2);
    }
    // Every side plays with the plain multipliers; a scenario may change
    // them for its own length.
    const char* const bias_keys[7] = {"Firepower", "Groundspeed", "Airspeed", "Armor", "ROF", "Cost", "BuildTime"};
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        // The name is read straight from the prototype, so every index below HOUSE_COUNT must have
        // one by the time this runs.
        ini.Section(HouseTypeClass::Prototype(house)->IniName);
        for (const char* key : bias_keys) ini.Entry(key, "1.0");
    }
    for (const BuildingRules& building : BuildingTable) {
        // These entries are written for every row, zeros included, as with the power of "FACT".
        // The sight and the prerequisite below go into this same section, so no other section may
        // be opened in between.
        ini.Section(building.Name)
            .Entry("Cost", building.Cost)
            .Entry("Strength", building.Strength)
            .Entry("TechLevel", building.TechLevel)
            .Entry("Power", building.Power)
            .Entry("Owner", building.Owner)
            .Entry("Armor", building.Armor);
        // Buildings see round themselves (which is how a mission's own base
        // comes out of the shroud): the radar dome far, defences beyond their
        // walls, walls not at all.
        const std::string name = building.Name;
        bool wall = building.Strength == 1;
        // name is a std::string so that == compares the letters; two plain character pointers
        // would be compared by address. A new defence has to be added to this list by hand, or it
        // gets the ordinary sight of 5.
        bool defence = name == "PBOX" || name == "HBOX" || name == "GUN" || name == "AGUN" || name == "FTUR" ||
                       name == "TSLA" || name == "SAM";
        // "DOME" gets 10, "GUN" as a defence 6, "POWR" 5, and "SBAG" with its strength of 1 no
        // entry.
        if (!wall) ini.Entry("Sight", name == "DOME" ? 10 : defence ? 6 : 5);
        if (building.Prerequisite[0] != '\0') {
            ini.Entry("Prerequisite", building.Prerequisite);
        }
    }
    // What the buildings do beyond cost and power: weapons, storage, bibs,
    // capture, power needs, survivors, and the decoys drawn as what they
    // fake.
    struct BuildingExtras {
        const char* Name;
        const char* Primary;
        // How much ore value the building holds: 2000 for "PROC" and 1500 for "SILO". 0 leaves the
        // entry out.
        int Storage;
        bool Bib;
        bool Capturable;
        bool Powered;
        // Written under the key "WaterBound". The two shipyards and their two decoys set it.
        bool Water;
        // Another building's name whose picture is used, so "WEAF" looks like "WEAP". Empty leaves
        // the building with its own picture.
        const char* Image;
    };
    // Covers every row of BuildingTable except the eight with a strength of 1. A new building
    // needs a row in both tables, otherwise it lacks its weapon, its bib and the Crewed entry. As
    // a static constant the table is not rebuilt on each call.
    static const BuildingExtras extras[] = {
        {"ATEK", "", 0, true, true, true, false, ""},     {"IRON", "", 0, true, false, true, false, ""},
        {"WEAP", "", 0, true, true, false, false, ""},    {"PDOX", "", 0, true, false, true, false, ""},
        {"PBOX", "Vulcan", 0, false, false, false, false, ""}, {"HBOX", "Vulcan", 0, false, false, false, false, ""},
        {"DOME", "", 0, true, true, true, false, ""},     {"GAP", "", 0, false, false, true, false, ""},
        {"GUN", "TurretGun", 0, false, false, false, false, ""}, {"AGUN", "ZSU-23", 0, false, false, true, false, ""},
        {"FTUR", "FireballLauncher", 0, false, false, false, false, ""}, {"FACT", "", 0, true, true, false, false, ""},
        {"PROC", "", 2000, true, true, false, false, ""}, {"SILO", "", 1500, false, true, false, false, ""},
        {"HPAD", "", 0, true, true, false, false, ""},    {"SAM", "Nike", 0, false, false, true, false, ""},
        {"AFLD", "", 0, false, true, false, false, ""},   {"POWR", "", 0, true, true, false, false, ""},
        {"APWR", "", 0, true, true, false, false, ""},    {"STEK", "", 0, true, true, false, false, ""},
        {"HOSP", "", 0, true, true, false, false, ""},    {"BARR", "", 0, true, true, false, false, ""},
        {"TENT", "", 0, true, true, false, false, ""},    {"KENN", "", 0, false, true, false, false, ""},
        {"FIX", "", 0, true, true, false, false, ""},     {"BIO", "", 0, false, true, false, false, ""},
        {"MISS", "", 0, false, true, false, false, ""},   {"SYRD", "", 0, false, true, false, true, ""},
        {"SPEN", "", 0, false, true, false, true, ""},    {"MSLO", "", 0, false, false, true, false, ""},
        {"FCOM", "", 0, true, true, false, false, ""},    {"TSLA", "TeslaZap", 0, false, false, true, false, ""},
        {"WEAF", "", 0, true, true, false, false, "WEAP"}, {"FACF", "", 0, true, true, false, false, "FACT"},
        {"SYRF", "", 0, false, true, false, true, "SYRD"}, {"SPEF", "", 0, false, true, false, true, "SPEN"},
        {"DOMF", "", 0, true, true, false, false, "DOME"},
    };
    for (const BuildingExtras& extra : extras) {
        // Opens a section that the loop over BuildingTable has already written to. The keys here
        // differ from those, so nothing set earlier is contradicted.
        ini.Section(extra.Name);
        if (extra.Primary[0] != '\0') ini.Entry("Primary", extra.Primary);
        if (extra.Storage != 0) ini.Entry("Storage", extra.Storage);
        // The flags are written only when true; a false in the table therefore leaves the reader's
        // default and does not force the feature off.
        if (extra.Bib) ini.Entry("Bib", true);
        if (extra.Capturable) ini.Entry("Capturable", true);
        if (extra.Powered) ini.Entry("Powered", true);
        if (extra.Water) ini.Entry("WaterBound", true);
        if (extra.Image[0] != '\0') ini.Entry("Image", extra.Image);
        // Has no column in the table: each building listed in extras gets it, decoys and gun posts
        // included.
        ini.Entry("Crewed", true);
    }
    // The civilian buildings and barrels are never built; they only stand.
    for (int type = 45; type < BUILDING_COUNT; ++type) {
        // Types from 45 to 81 get a strength of 400, those from 82 on, the barrels, get 10. The
        // split goes by index, so a type inserted into the game's building list moves both limits.
        ini.Section(BuildingTypeClass::Prototype_Name(type)).Entry("Strength", type < 82 ? 400 : 10).Entry("Armor", "wood");
    }
    // The vehicles, soldiers, ships and aircraft.
    auto techno_sections = [&ini](const TechnoRules* table, int count) {
        // The table arrives as a pointer, which no longer knows its length, so the count has to be
        // passed along with it. A wrong count would read past the end of the table.
        for (int i = 0; i < count; ++i) {
            const TechnoRules& type = table[i];
            ini.Section(type.Name);
            // Empty weapon names are skipped so that no entry names a weapon that does not exist.
            // "HARV" ends up with neither key, "3TNK" with Primary only and "4TNK" with both.
            if (type.Primary[0] != '\0') ini.Entry("Primary", type.Primary);
            if (type.Secondary[0] != '\0') ini.Entry("Secondary", type.Secondary);
            // These fields are written for every type, whatever their value, so a tech level of
            // -1, a sight of 0 and a Crewed of false all appear in the file.
            ini.Entry("Strength", type.Strength)
                .Entry("Armor", type.Armor)
                .Entry("TechLevel", type.TechLevel)
                .Entry("Sight", type.Sight)
                .Entry("Speed", type.Speed)
                .Entry("Owner", type.Owner)
                .Entry("Cost", type.Cost)
                .Entry("Points", type.Points)
                .Entry("ROT", type.ROT)
                .Entry("Crewed", type.Crewed);
            if (type.Passengers != 0) ini.Entry("Passengers", type.Passengers);
            // Compared with -1 and not with 0, because -1 is the mark for unlimited. "V2RL" gets
            // "Ammo" 1, while "ARTY" gets no entry.
            if (type.Ammo != -1) ini.Entry("Ammo", type.Ammo);
            if (type.Prerequisite[0] != '\0') ini.Entry("Prerequisite", type.Prerequisite);
            if (type.Cloakable) ini.Entry("Cloakable", true);
        }
    };
    // std::size gives the length of the array itself, so rows can be added without touching these
    // calls; the cast turns its unsigned result into the int the lambda takes.
    techno_sections(VehicleTable, int(std::size(VehicleTable)));
    techno_sections(InfantryTable, int(std::size(InfantryTable)));
    // The soldiers' roles: those who go into enemy buildings, the commando's
    // explosives, the dog, and the civilians who panic under fire.
    const struct {
        // A soldier with two roles takes two rows, as "E7" does for C4 and Infiltrate. The name
        // must be one from InfantryTable, or the entry ends up in a section that belongs to no
        // soldier.
        const char* Name;
        // The entry set to true. "C4" is a key in the row for "E7" but a civilian's name in
        // another row; the two do not clash, because one is an entry and the other a section.
        const char* Key;
    } roles[] = {
        {"E6", "Infiltrate"}, {"SPY", "Infiltrate"}, {"THF", "Infiltrate"}, {"E7", "C4"},       {"E7", "Infiltrate"},
        {"DOG", "IsCanine"},  {"C1", "Fraidycat"},   {"C2", "Fraidycat"},   {"C3", "Fraidycat"}, {"C4", "Fraidycat"},
        {"C5", "Fraidycat"},  {"C6", "Fraidycat"},   {"C7", "Fraidycat"},   {"C8", "Fraidycat"}, {"C9", "Fraidycat"},
        {"C10", "Fraidycat"}, {"MARNOT", "Fraidycat"},
    };
    // Reopens sections that techno_sections has written above, once for each row, and adds a
    // single key each time.
    for (const auto& role : roles) ini.Section(role.Name).Entry(role.Key, true);
    techno_sections(VesselTable, int(std::size(VesselTable)));
    techno_sections(AircraftTable, int(std::size(AircraftTable)));
    // "Key=value;Key=value" into entries of the current section.
    auto flags = [&ini](const char* text) {
        // Works on a copy that is shortened from the front. An empty text skips the loop, so rows
        // without flags add nothing.
        std::string rest = text;
        while (!rest.empty()) {
            size_t end = rest.find(';');
            // Without a ";" end is npos, and substr then takes everything that is left, so the
            // last pair needs no separator after it.
            std::string pair = rest.substr(0, end);
            size_t equals = pair.find('=');
            // Splits at the first "=". For "Inviso=yes;Shadow=no" the first pass finds the ";" at
            // 10 and the "=" at 6 and writes Inviso with yes; the second pass writes Shadow with
            // no. A piece without "=" is dropped silently.
            if (equals != std::string::npos) ini.Entry(pair.substr(0, equals), pair.substr(equals + 1));
            // Clearing the rest after the last pair is what ends the loop. A closing ";" does no
            // harm, since it leaves an empty rest as well.
            rest = end == std::string::npos ? "" : rest.substr(end + 1);
        }
    };
    for (const WeaponRules& weapon : WeaponTable) {
        ini.Section(weapon.Name)
            .Entry("Damage", weapon.Damage)
            .Entry("ROF", weapon.ROF)
            .Entry("Range", weapon.Range)
            .Entry("Speed", weapon.Speed)
            .Entry("Projectile", weapon.Projectile)
            .Entry("Warhead", weapon.Warhead)
            .Entry("Burst", weapon.Burst);
        // A weapon without a sound or a muzzle animation gets no such entry. "Napalm" has neither,
        // so its fixed entries are followed directly by "Supress=yes".
        if (weapon.Report[0] != '\0') ini.Entry("Report", weapon.Report);
        if (weapon.Anim[0] != '\0') ini.Entry("Anim", weapon.Anim);
        // Adds to the section opened at the top of this pass, so it has to stay inside the loop
        // and before the next weapon.
        flags(weapon.Flags);
    }
    // Nothing is conditional here: for "Organic" the spread of 0 and the three false values are
    // written like the rest.
    for (const WarheadRules& warhead : WarheadTable) {
        ini.Section(warhead.Name)
            .Entry("Spread", warhead.Spread)
            .Entry("Wall", warhead.Wall)
            .Entry("Wood", warhead.Wood)
            .Entry("Ore", warhead.Ore)
            .Entry("Verses", warhead.Verses)
            .Entry("Explosion", warhead.Explosion)
            .Entry("InfDeath", warhead.InfDeath);
    }
    for (const BulletRules& bullet : BulletTable) {
        // The image is always written, "none" included, and the flags follow into the same
        // section.
        ini.Section(bullet.Name).Entry("Image", bullet.Image).Entry("ROT", bullet.ROT);
        flags(bullet.Flags);
    }
    // The lambdas refer to this local object, but they end with the function as well, so nothing
    // keeps pointing to it after the return.
    return ini;
}

}  // namespace datakit
