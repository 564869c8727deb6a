// The base plan of a computer house: the buildings, in order, that it
// builds its base from, read from the scenario's [Base] section.
#pragma once

#include <cstdint>

class INIClass;

class BaseClass {
public:
    // No house and no buildings (a scenario is cleared).
    void Clear() { House = -1; }

    // The [Base] section. The plan's nodes are not read or written yet:
    // the reader leaves the plan empty and the writer leaves the section as
    // the file has it.
    void Read_Scenario_Section(INIClass& /*ini*/) {}
    void Write_Scenario_Section(INIClass& /*ini*/) {}

    int8_t House = -1;  // the house type number the plan is for, -1 none
};

// The scenario's one base plan.
extern BaseClass BasePlan;
