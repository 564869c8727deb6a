// Animation types by number and INI name. Several types share one name (the
// directional variants of one shape); a name gives the first of them. For
// now only what the INI accessors need.
#pragma once

constexpr int ANIM_NONE = -1;
constexpr int ANIM_COUNT = 77;

class AnimTypeClass {
public:
    // The lowest type number whose INI name equals the text, ignoring case;
    // -1 for none or a null text.
    static int Type_From_Name(const char* name);
    // The INI name; the empty text for ANIM_NONE (and any number out of
    // range).
    static const char* Name_Of(int type);
    static const AnimTypeClass* Type_By_Index(int type);

    int ID;
    const char* IniName;
};
