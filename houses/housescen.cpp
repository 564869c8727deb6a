/*
 * Carries the houses' starting settings between a scenario's INI file and the game, one section
 * per house type. Reading creates each house, fills its Settings, copies money and IQ into the
 * live fields and then forms its alliances. Writing goes the other way from Settings, not from the
 * live fields, and mostly leaves out what equals the default. Both directions treat the houses
 * from HOUSE_MULTI1 on apart from the rest.
 */
#include "houses/house.h"

#include <cstdint>

#include "model/qvini.h"
#include "platform/debug.h"
#include "shell/rules.h"
#include "shell/scenario.h"

void HouseClass::Read_Scenario_Section(const QVINIClass& ini)
{
    for (int number = 0; number < HOUSE_COUNT; ++number) {
        // A house that cannot be created is skipped and the remaining ones are still read.
        HouseClass* house = Create(number);
        if (house == nullptr) continue;
        const HouseTypeClass* type = house->Type_Class();
        const char* section = type->Name();
        HouseSettings& settings = house->Settings;

        // Without a key the tech level follows the scenario's number.
        settings.TechLevel = ini.Get_Int(section, "TechLevel", ScenarioNumber, 0, 99);
        settings.MaxBuilding = ini.Get_Int(section, "MaxBuilding", settings.MaxBuilding, 0, 0xFFFF);
        settings.MaxUnit = ini.Get_Int(section, "MaxUnit", settings.MaxUnit, 0, 0xFFFF);
        settings.MaxInfantry = ini.Get_Int(section, "MaxInfantry", settings.MaxInfantry, 0, 0xFFFF);
        settings.MaxVessel = ini.Get_Int(section, "MaxVessel", settings.MaxVessel, 0, 0xFFFF);
        // A vessel limit of zero takes the unit limit, so MaxUnit has to be read first: MaxUnit 40
        // and MaxVessel 0 give 40 vessels.
        if (settings.MaxVessel == 0) settings.MaxVessel = settings.MaxUnit;
        // Credits are kept in hundreds in the file; a sum beyond the money
        // counter stops at its end rather than wrapping, and a house never
        // starts in debt.
        int64_t credits = int64_t(ini.Get_Int(section, "Credits", 0, 0, INT32_MAX)) * 100;
        // The product is formed in 64 bits so this test can see the excess: 30000000 in the file
        // gives 3000000000, which is cut to 2147483647.
        if (credits > INT32_MAX) credits = INT32_MAX;
        if (credits < INT32_MIN) credits = INT32_MIN;
        house->Credits = settings.InitialCredits = int32_t(credits);
        int iq = ini.Get_Int(section, "IQ", 0, 0, INT32_MAX);
        // A value beyond the maximum falls to 1, not to the maximum: with a maximum of 5, 9
        // becomes 1 while 5 stays.
        if (iq > Rules.MaxIQ) iq = 1;
        settings.IQ = house->IQ = iq;
        settings.Edge = uint8_t(ini.Get_Source(section, "Edge", 0));
        house->IsPlayerControl = ini.Get_Bool(section, "PlayerControl", false);

        // The multiplayer houses are nobody's allies by name.
        uint32_t allies = ini.Get_Owners(section, "Allies", House_Bit(HOUSE_NEUTRAL));
        // One less than a single bit is a mask of the bits below it, as 0x10 - 1 = 0x0F.
        allies &= House_Bit(HOUSE_MULTI1) - 1;
        // Made whatever the file says, so a house is allied with itself and the neutral house even
        // if Allies omits them.
        house->Make_Ally(number);
        house->Make_Ally(HOUSE_NEUTRAL);
        for (int other = 0; other < HOUSE_COUNT; ++other) {
            if (allies & House_Bit(other)) house->Make_Ally(other);
        }
    }
}

void HouseClass::Write_Scenario_Section(QVINIClass& ini)
{
    const HouseSettings defaults;
    for (int number = 0; number < HOUSE_COUNT; ++number) {
        const HouseClass* house = Find_By_Type(number);
        if (house == nullptr) continue;
        const char* section = house->Type_Class()->Name();
        // Cleared before the multiplayer houses are passed over, so their old sections do not
        // linger in the file.
        ini.Clear(section);
        if (number >= HOUSE_MULTI1) continue;
        const HouseSettings& settings = house->Settings;

        if (settings.InitialCredits != defaults.InitialCredits) {
            // The reverse of the reading, with the remainder lost: 2550 is written as 25 and reads
            // back as 2500.
            ini.Put_Int(section, "Credits", settings.InitialCredits / 100);
        }
        // Written at its default too: a file that named the north edge keeps it.
        ini.Put_Source(section, "Edge", settings.Edge);
        // Leaves out a limit that is zero or equal to the default.
        auto limit = [&](const char* key, int32_t value, int32_t standard) {
            if (value != 0 && value != standard) ini.Put_Int(section, key, value);
        };
        limit("MaxUnit", settings.MaxUnit, defaults.MaxUnit);
        limit("MaxInfantry", settings.MaxInfantry, defaults.MaxInfantry);
        limit("MaxBuilding", settings.MaxBuilding, defaults.MaxBuilding);
        limit("MaxVessel", settings.MaxVessel, defaults.MaxVessel);
        if (settings.TechLevel != defaults.TechLevel) ini.Put_Int(section, "TechLevel", settings.TechLevel);
        if (settings.IQ != 0) ini.Put_Int(section, "IQ", settings.IQ);
        if (house->IsPlayerControl && house != PlayerPtr) ini.Put_Bool(section, "PlayerControl", true);
        // The house's own bit and the neutral one are dropped because reading adds both anyway.
        uint32_t allies = settings.Allies & ~House_Bit(number) & ~House_Bit(HOUSE_NEUTRAL);
        if (allies != 0) ini.Put_Owners(section, "Allies", allies);
    }
}
