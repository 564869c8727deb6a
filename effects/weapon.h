// Warhead and weapon types. A warhead says how much harm a hit does to each
// armour kind and what else it breaks; a weapon says what a combat object
// fires: how hard, how fast, how far and how often, with which projectile
// and warhead, and which sound and muzzle flash go with the shot. Both are
// plain records created by name once at game start (the [Maximums] pass of
// the rules), so that each one's number is its heap slot; they are refreshed
// from "RULES.INI" and each scenario file and never freed.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "model/heap.h"

class BulletTypeClass;
class QVINIClass;

constexpr int WEAPON_NONE = -1;
constexpr int WEAPON_COUNT = 34;
constexpr int WARHEAD_NONE = -1;
constexpr int WARHEAD_COUNT = 8;

// The armour kinds a warhead has a factor for: none, wood, light, heavy,
// concrete.
constexpr int WARHEAD_ARMOR_COUNT = 5;

// The threat-kind bits of the target searches a weapon's projectile allows.
constexpr uint16_t WEAPON_THREAT_AIR = 4;
constexpr uint16_t WEAPON_THREAT_GROUND = 8 | 16 | 32 | 128;  // infantry, vehicles, buildings, ships

// The names the rules create, in number order.
extern const char* const WarheadTypeNames[WARHEAD_COUNT];
extern const char* const WeaponTypeNames[WEAPON_COUNT];

class WarheadTypeClass;
class WeaponTypeClass;
// Built empty; the [Maximums] pass gives them their capacities ("Warhead",
// "Weapon") before it creates the types in them.
extern TypedHeapClass<WarheadTypeClass> WarheadTypes;
extern TypedHeapClass<WeaponTypeClass> WeaponTypes;

class WarheadTypeClass {
public:
    // The type of that name with the initial values (the name is not copied:
    // it must live as long as the program). Made with new, in the heap.
    explicit WarheadTypeClass(const char* name);

    HEAP_ALLOCATION(WarheadTypes)

    // Creates the warhead of that name in the next slot; null, with nothing
    // made, when the heap is full.
    static WarheadTypeClass* Create(const char* name);
    // Creates the eight warheads in number order (those that find the heap
    // full are skipped).
    static void Create_All();
    // The first created warhead whose name equals the text, ignoring case;
    // -1 for none or a null text. Warheads that were never created (a heap
    // smaller than eight) are never found.
    static int Type_From_Name(const char* name);
    // The created warhead of a number; null for -1 and for any number that
    // names no created warhead (a saved game or a peer may send one).
    static WarheadTypeClass* Type_By_Index(int type);

    // Reads the section named IniName, each key defaulting to the value now
    // held, except "Verses", whose absence restores full damage against
    // every armour; false, with nothing changed, when there is no section.
    bool Read_Rules_Section(const QVINIClass& ini);

    const char* Name() const { return IniName; }

    int32_t ID;               // the warhead number (its slot)
    const char* IniName;      // also its rules section's name
    int32_t Spread;           // "Spread": the damage falls off every Spread * 5 leptons (0: every 2)
    uint32_t IsWallBreaker;   // "Wall": damages walls
    uint8_t IsWoodBreaker : 1;      // "Wood": damages wooden walls
    uint8_t IsOreBreaker : 1;       // "Ore": destroys ore where it strikes
    uint8_t IsHarmlessToArmor : 1;  // the heavy-armour factor is 0
    FixedClass Verses[WARHEAD_ARMOR_COUNT];  // "Verses": the damage factor per armour kind
    int32_t Explosion;        // "Explosion": the kind of explosion animation (0 none)
    int32_t InfDeath;         // "InfDeath": how infantry killed by it die
};

class WeaponTypeClass {
public:
    explicit WeaponTypeClass(const char* name);

    HEAP_ALLOCATION(WeaponTypes)

    // Creates the weapon of that name in the next slot; null, with nothing
    // made, when the heap is full.
    static WeaponTypeClass* Create(const char* name);
    // Creates the 34 weapons in number order (those that find the heap full
    // are skipped: with the built-in [Maximums] of 20, "M60mg" and all after
    // it).
    static void Create_All();
    // The first created weapon whose name equals the text, ignoring case; -1
    // for none, a null text or a weapon whose creation found the heap full.
    static int Type_From_Name(const char* name);
    // The created weapon of a number; null for -1 and for any number that
    // names no created weapon.
    static WeaponTypeClass* Type_By_Index(int type);

    // Reads the section named IniName, each key defaulting to the value now
    // held (a section without "Speed" keeps the speed); false, with nothing
    // changed, when there is no section.
    bool Read_Rules_Section(const QVINIClass& ini);

    // The threat kinds the target searches may look for with this weapon:
    // aircraft when its projectile is anti-air, infantry, vehicles,
    // buildings and ships when it is anti-ground (0, 4, 184 or 188); 0 for a
    // weapon without a projectile.
    uint16_t Allowed_Threats() const;
    // The frames between firings as a divisor: "ROF" held at 1 or more (the
    // rules may leave it at 0).
    int ROF_Divisor() const { return ROF < 1 ? 1 : ROF; }

    const char* Name() const { return IniName; }

    int32_t ID;                      // the weapon number (its slot)
    const char* IniName;             // also its rules section's name
    uint8_t IsSuppressing : 1;       // "Supress": targets near allies are rated down
    uint8_t IsCamera : 1;            // "Camera": the spy plane's camera
    uint8_t IsCharged : 1;           // "Charges": firing starts an electric zap
    int32_t Burst;                   // "Burst": shots a salvo
    BulletTypeClass* Projectile;     // "Projectile": the projectile of each shot
    int32_t Damage;                  // "Damage": of one shot (negative heals)
    uint8_t Speed;                   // "Speed": 0..255, 255 hits at once
    WarheadTypeClass* Warhead;       // "Warhead": the warhead of each shot
    int32_t ROF;                     // "ROF": frames between firings
    int16_t Range;                   // "Range": leptons
    int16_t Report;                  // "Report": the sound of each shot, -1 none
    int8_t Anim;                     // "Anim": the muzzle animation, -1 none
};

// The armour kind of a name among "none", "wood", "light", "heavy",
// "concrete" (ignoring case); 0 ("none") for a null text or another name.
int Armor_By_Name(const char* name);

// The rules passes of the weapon types over one INI: every warhead's
// section, then every projectile type's, then every weapon's, in number
// order, so that the weapons find the warheads and projectiles by name. The
// other type families read theirs after it.
void Read_Weapon_Rules(const QVINIClass& ini);
