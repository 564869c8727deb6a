/*
 * Keeps two sets of house types: constant ones with the built-in values, and copies in the
 * HouseTypes heap that the rules and scenarios may change. Populate_Heap makes the copies and must
 * run before Read_House_Type_Sections, which skips any number the heap lacks. Each INI then
 * overwrites the biases it names in the copies, and the constant set stays as the source from
 * which they are restored.
 */
#include "houses/housetype.h"

#include "model/names.h"
#include "model/qvini.h"
#include "shell/globals.h"
#include "ui/scheme.h"

namespace {

constexpr FixedClass FULL = FixedClass::From_Raw(256);

// The static types, in the order they are written here; the heap takes
// them in house number order.
const HouseTypeClass HouseEngland(HOUSE_ENGLAND, "England", 369, "ENG", 3, 'E');
const HouseTypeClass HouseGermany(HOUSE_GERMANY, "Germany", 370, "GER", 5, 'G');
const HouseTypeClass HouseFrance(HOUSE_FRANCE, "France", 375, "FRA", 6, 'F');
const HouseTypeClass HouseItaly(HOUSE_ITALY, "Italy", 373, "ITA", 4, 'I');
const HouseTypeClass HouseUSSR(HOUSE_USSR, "USSR", 372, "RED", 2, 'U');
const HouseTypeClass HouseGreece(HOUSE_GREECE, "Greece", 374, "GRE", 1, 'G');
const HouseTypeClass HouseTurkey(HOUSE_TURKEY, "Turkey", 376, "TRK", 7, 'T');
const HouseTypeClass HouseSpain(HOUSE_SPAIN, "Spain", 371, "SPN", 0, 'S');
// Letters and colour schemes are not unique: 'G' serves Germany, Greece and GoodGuy, so neither
// value leads back to one house.
const HouseTypeClass HouseGood(HOUSE_GOOD, "GoodGuy", 458, "PAX", 1, 'G');
const HouseTypeClass HouseBad(HOUSE_BAD, "BadGuy", 459, "ZEK", 2, 'B');
const HouseTypeClass HouseNeutral(HOUSE_NEUTRAL, "Neutral", 21, "CIV", 0, 'C');
const HouseTypeClass HouseSpecial(HOUSE_SPECIAL, "Special", 22, "JP", 0, 'J');
// The plain numbers 12 to 19 equal HOUSE_MULTI1 to HOUSE_MULTI8 and must match the slots these
// types take in Prototypes.
const HouseTypeClass HouseMulti1(12, "Multi1", 21, "MP1", 0, 'M');
const HouseTypeClass HouseMulti2(13, "Multi2", 21, "MP2", 1, 'M');
const HouseTypeClass HouseMulti3(14, "Multi3", 21, "MP3", 2, 'M');
const HouseTypeClass HouseMulti4(15, "Multi4", 21, "MP4", 3, 'M');
const HouseTypeClass HouseMulti5(16, "Multi5", 21, "MP5", 4, 'M');
const HouseTypeClass HouseMulti6(17, "Multi6", 21, "MP6", 5, 'M');
const HouseTypeClass HouseMulti7(18, "Multi7", 21, "MP7", 6, 'M');
const HouseTypeClass HouseMulti8(19, "Multi8", 21, "MP8", 7, 'M');

// The static types by house number.
const HouseTypeClass* const Prototypes[HOUSE_COUNT] = {
    &HouseSpain,   &HouseGreece,  &HouseUSSR,   &HouseEngland, &HouseItaly,  &HouseGermany, &HouseFrance,
    &HouseTurkey,  &HouseGood,    &HouseBad,    &HouseNeutral, &HouseSpecial, &HouseMulti1, &HouseMulti2,
    &HouseMulti3,  &HouseMulti4,  &HouseMulti5, &HouseMulti6,  &HouseMulti7, &HouseMulti8,
};

}  // namespace

HouseTypeClass::HouseTypeClass(int house, const char* ini_name, int full_name, const char* suffix, int color_scheme,
                               char letter)
    : AbstractTypeClass(RTTI_HOUSETYPE, house, full_name, ini_name), House(uint8_t(house)), Suffix(),
      ColorScheme(uint8_t(color_scheme)), Letter(uint8_t(letter)), FirepowerBias(FULL), GroundspeedBias(FULL),
      AirspeedBias(FULL), ArmorBias(FULL), ROFBias(FULL), CostBias(FULL), BuildTimeBias(FULL)
{
    // Suffix is zeroed in the initialiser list, so the copy needs no terminator of its own: "JP"
    // fills two characters and the rest stay zero. A null suffix leaves it empty.
    for (int i = 0; suffix != nullptr && i < 3 && suffix[i] != '\0'; ++i) Suffix[i] = suffix[i];
}

const HouseTypeClass* HouseTypeClass::Prototype(int house)
{
    return Is_House_Number(house) ? Prototypes[house] : nullptr;
}

// Searches the constant table instead of the heap, so names resolve even before Populate_Heap has
// run.
int HouseTypeClass::By_Name(const char* name)
{
    if (name == nullptr) return -1;
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        if (Same_Name(Prototypes[house]->IniName, name)) return house;
    }
    return -1;
}

// Gives the changeable record that the rules write to, where Prototype gives the constant one.
HouseTypeClass* HouseTypeClass::By_Index(int house)
{
    if (!HouseTypes.Is_Allocated(house)) return nullptr;
    return HouseTypes.Raw_Ptr(house);
}

void HouseTypeClass::Populate_Heap()
{
    // The pointer from new is dropped because the class allocates from HouseTypes, which holds the
    // record from then on.
    for (const HouseTypeClass* prototype : Prototypes) new HouseTypeClass(*prototype);
}

bool HouseTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    if (!ini.Is_Present(IniName)) return false;
    // The current value is passed as the default, so a section with only "Cost" changes CostBias
    // and leaves the other six as they were.
    FirepowerBias = ini.Get_Fixed_Checked(IniName, "Firepower", FirepowerBias);
    GroundspeedBias = ini.Get_Fixed_Checked(IniName, "Groundspeed", GroundspeedBias);
    AirspeedBias = ini.Get_Fixed_Checked(IniName, "Airspeed", AirspeedBias);
    ArmorBias = ini.Get_Fixed_Checked(IniName, "Armor", ArmorBias);
    ROFBias = ini.Get_Fixed_Checked(IniName, "ROF", ROFBias);
    CostBias = ini.Get_Fixed_Checked(IniName, "Cost", CostBias);
    BuildTimeBias = ini.Get_Fixed_Checked(IniName, "BuildTime", BuildTimeBias);
    return true;
}

const uint8_t* HouseTypeClass::Remap_Table() const
{
    // A scheme number outside ColorSchemes falls back to entry 0, which keeps the index within the
    // array.
    int scheme = ColorScheme < SCHEME_COUNT ? ColorScheme : 0;
    return ColorSchemes[scheme].RemapTable;
}

void HouseTypeClass::Reset_Biases()
{
    // Looked up by the stored House number. Only the biases are copied back; names, suffix, colour
    // and letter stay untouched.
    const HouseTypeClass* prototype = Prototype(House);
    if (prototype == nullptr) return;
    FirepowerBias = prototype->FirepowerBias;
    GroundspeedBias = prototype->GroundspeedBias;
    AirspeedBias = prototype->AirspeedBias;
    ArmorBias = prototype->ArmorBias;
    ROFBias = prototype->ROFBias;
    CostBias = prototype->CostBias;
    BuildTimeBias = prototype->BuildTimeBias;
}

void Read_House_Type_Sections(const QVINIClass& ini)
{
    // The rules file starts every scenario afresh: what an earlier
    // scenario set does not outlive it even where the rules lack a key.
    bool rules = &ini == &RulesINI;
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        HouseTypeClass* type = HouseTypeClass::By_Index(house);
        if (type == nullptr) continue;
        // Must come before the read, or it would wipe the values just taken from the rules. It
        // also runs for a type whose section is missing, where the read returns early.
        if (rules) type->Reset_Biases();
        type->Read_Rules_Section(ini);
    }
}
