// Overlay types (walls, ore, crates, the flag place) by number and INI name.
// For now only what the INI accessors need: the type records with their
// names.
#pragma once

constexpr int OVERLAY_NONE = -1;
constexpr int OVERLAY_COUNT = 25;

class OverlayTypeClass {
public:
    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record; null for OVERLAY_NONE or a number out of range.
    static const OverlayTypeClass* From_Index(int type);

    const char* Name() const { return IniName; }

    int Type;
    const char* IniName;
};
