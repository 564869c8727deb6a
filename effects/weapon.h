// Weapon and warhead types by number and name, and the armour kinds. For
// now only what the INI accessors need: the type records with their names.
#pragma once

#include "library/fixed.h"
#include "model/heap.h"

constexpr int WEAPON_NONE = -1;
constexpr int WEAPON_COUNT = 34;
constexpr int WARHEAD_NONE = -1;
constexpr int WARHEAD_COUNT = 8;

class WeaponTypeClass {
public:
    // The weapon type whose name equals the text, ignoring case; -1 for none
    // or a null text.
    static int Type_From_Name(const char* name);
    // The type record; null for WEAPON_NONE or a number out of range.
    static const WeaponTypeClass* Type_By_Index(int type);

    const char* Name() const { return IniName; }

    int ID;
    const char* IniName;
    // "Damage": hit points a shot takes (0 until the weapon rules are read).
    int Damage = 0;
    // "Burst": shots a firing sends.
    int Burst = 1;
};

// The armour classes a warhead has a factor for: none, wood, light,
// heavy, concrete.
constexpr int WARHEAD_ARMOR_COUNT = 5;

class WarheadTypeClass {
public:
    static int Type_From_Name(const char* name);
    // The type record; null for WARHEAD_NONE or a number out of range.
    static const WarheadTypeClass* Type_By_Index(int type);

    const char* Name() const { return IniName; }

    int ID;
    const char* IniName;
    // "Spread": the fall-off step with distance (0: every 2 leptons).
    int Spread = 0;
    // "Verses": the factor on damage against each armour class (until the
    // warhead rules are read, full damage against all).
    FixedClass Verses[WARHEAD_ARMOR_COUNT] = {FixedClass(1, 1), FixedClass(1, 1), FixedClass(1, 1), FixedClass(1, 1),
                                              FixedClass(1, 1)};
};

// The armour kind of a name among "none", "wood", "light", "heavy",
// "concrete" (ignoring case); 0 ("none") for a null text or another name.
int Armor_By_Name(const char* name);

// Sized from the rules' [Maximums] when they are read.
extern TypedHeapClass<WarheadTypeClass> WarheadTypes;
extern TypedHeapClass<WeaponTypeClass> WeaponTypes;
