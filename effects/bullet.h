// Projectile types by number and INI name. For now only what the INI
// accessors need.
#pragma once

constexpr int BULLET_NONE = -1;
constexpr int BULLET_COUNT = 18;

class BulletTypeClass {
public:
    static int Type_From_Name(const char* name);
    // The type record; null for BULLET_NONE or a number out of range.
    static const BulletTypeClass* Type_By_Index(int type);

    const char* Name() const { return IniName; }

    int ID;
    const char* IniName;
};
