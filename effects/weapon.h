// Weapon and warhead types by number and name, and the armour kinds. For
// now only what the INI accessors need: the type records with their names.
#pragma once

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
};

class WarheadTypeClass {
public:
    static int Type_From_Name(const char* name);
    // The type record; null for WARHEAD_NONE or a number out of range.
    static const WarheadTypeClass* Type_By_Index(int type);

    const char* Name() const { return IniName; }

    int ID;
    const char* IniName;
};

// The armour kind of a name among "none", "wood", "light", "heavy",
// "concrete" (ignoring case); 0 ("none") for a null text or another name.
int Armor_By_Name(const char* name);

// Sized from the rules' [Maximums] when they are read.
extern TypedHeapClass<WarheadTypeClass> WarheadTypes;
extern TypedHeapClass<WeaponTypeClass> WeaponTypes;
