// Terrain object types (trees, tree clumps, ice floes, boxes) by number and
// INI name. For now only what the INI accessors need.
#pragma once

constexpr int TERRAIN_NONE = -1;
constexpr int TERRAIN_COUNT = 34;

class TerrainTypeClass {
public:
    // The first type whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record; null for a number out of range.
    static const TerrainTypeClass* From_Index(int type);

    const char* Name() const { return IniName; }

    int Type;
    const char* IniName;
};
