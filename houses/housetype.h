// House types: the twenty sides a scenario can field (eight countries, the
// two campaign sides, the civilians, a special side and eight multiplayer
// slots), each with its names, colours, file letters and the seven bias
// multipliers the rules may change per side. Houses refer to them by number;
// the type heap holds them in that order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/fixed.h"
#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class QVINIClass;

constexpr int HOUSE_NONE = -1;
constexpr int HOUSE_COUNT = 20;
// The numbers of the sides the code names.
constexpr int HOUSE_SPAIN = 0;
constexpr int HOUSE_GREECE = 1;
constexpr int HOUSE_USSR = 2;
constexpr int HOUSE_ENGLAND = 3;
constexpr int HOUSE_ITALY = 4;
constexpr int HOUSE_GERMANY = 5;
constexpr int HOUSE_FRANCE = 6;
constexpr int HOUSE_TURKEY = 7;
constexpr int HOUSE_GOOD = 8;
constexpr int HOUSE_BAD = 9;
constexpr int HOUSE_NEUTRAL = 10;
constexpr int HOUSE_SPECIAL = 11;
// The multiplayer houses "Multi1" .. "Multi8".
constexpr int HOUSE_MULTI1 = 12;
constexpr int HOUSE_MULTI2 = 13;
constexpr int HOUSE_MULTI3 = 14;
constexpr int HOUSE_MULTI4 = 15;
constexpr int HOUSE_MULTI5 = 16;
constexpr int HOUSE_MULTI6 = 17;
constexpr int HOUSE_MULTI7 = 18;
constexpr int HOUSE_MULTI8 = 19;
// The stored value of "no house".
constexpr int HOUSE_NO_HOUSE = 255;

// The owner masks the rules write as "allies" and "soviet".
constexpr uint32_t HOUSEF_ALLIES = 0x1FB;
constexpr uint32_t HOUSEF_SOVIET = 0x204;

// Whether a number names a house type; every mask shifted by a house number
// goes through House_Bit, so no shift is ever by 20 or more.
constexpr bool Is_House_Number(int house) { return house >= 0 && house < HOUSE_COUNT; }
// Bit n of a house mask for house n; 0 for a number that names no house.
constexpr uint32_t House_Bit(int house) { return Is_House_Number(house) ? uint32_t{1} << house : 0; }

class HouseTypeClass;
extern TypedHeapClass<HouseTypeClass> HouseTypes;

class HouseTypeClass : public AbstractTypeClass {
public:
    // A type of the static table: at most three characters of the suffix
    // are kept.
    HouseTypeClass(int house, const char* ini_name, int full_name, const char* suffix, int color_scheme, char letter);

    // The first house number 0..19 whose INI name equals the text, ignoring
    // case; -1 for none or a null text.
    static int By_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static HouseTypeClass* By_Index(int house);
    // Copies every type of the static table into the type heap in house
    // number order, so that each type's number is its slot. Run once at
    // game start.
    static void Populate_Heap();
    static void Init_Once() {}
    // The static table's type of a house number, null outside 0..19: the
    // built-in values, before any rules are read.
    static const HouseTypeClass* Prototype(int house);

    // The type's section of the rules or of a scenario: the seven bias keys,
    // each keeping its current value when absent. False without a section
    // of the type's name.
    virtual bool Read_Rules_Section(const QVINIClass& ini);

    // The seven biases back to the built-in values of the static table.
    void Reset_Biases();

    // The remap table of the type's own colour scheme.
    const uint8_t* Remap_Table() const;

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(HouseTypes)

    uint8_t House;        // its house number
    char Suffix[256];     // the three-letter file suffix, terminated
    uint8_t ColorScheme;  // the side's default colour scheme
    uint8_t Letter;       // the side letter of scenario file names
    FixedClass FirepowerBias;
    FixedClass GroundspeedBias;
    FixedClass AirspeedBias;
    FixedClass ArmorBias;
    FixedClass ROFBias;
    FixedClass CostBias;
    FixedClass BuildTimeBias;
};
QVPTR_HEAP(HouseTypeClass);

// Every house type reads its section of the INI (the rules, then each
// scenario file), in house number order. Read from the rules file itself
// (RulesINI), each type first takes its built-in biases again.
void Read_House_Type_Sections(const QVINIClass& ini);
