// House types (the sides and countries) by number and INI name. For now only
// what the INI accessors need.
#pragma once

constexpr int HOUSE_NONE = -1;
constexpr int HOUSE_COUNT = 20;
// The multiplayer houses "Multi1" .. "Multi8".
constexpr int HOUSE_MULTI1 = 12;

class HouseTypeClass {
public:
    // The first house number 0..19 whose INI name equals the text, ignoring
    // case; -1 for none or a null text.
    static int By_Name(const char* name);
    // The type record; null for a number out of range.
    static const HouseTypeClass* By_Index(int house);

    const char* Name() const { return IniName; }

    int House;
    const char* IniName;
};
