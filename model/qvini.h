// The INI class the game reads its rules and scenarios with: INI text with
// an optional SHA-1 digest that marks a scenario as unaltered, and typed
// accessors for game values (distances, percentages, house and building
// masks, and the numbers of game types by their names).
#pragma once

#include <cstdint>

#include "model/ini.h"

class TriggerTypeClass;

class QVINIClass : public INIClass {
public:
    static constexpr int DIGEST_SIZE = 20;

    // Load results.
    enum { LOAD_FAILED = 0, LOAD_OK = 1, LOAD_BAD_DIGEST = 2 };

    using INIClass::Get_Fixed;
    using INIClass::Get_Int;
    using INIClass::Load;
    using INIClass::Save;

    // Parses the file; see Load_Checked.
    int Load(FileClass& file, bool check_digest);
    // 0 when the parse fails, 1 when it succeeds, 2 when the digest check was
    // asked for and fails (the text is loaded all the same). With the check,
    // the "Digest" section and the "Official" entry of "Basic" do not stay.
    int Load_Checked(StrawClass& straw, bool check_digest);
    // Writes the text, with a digest section and Official=yes when asked;
    // returns the byte count. The file passes its own check when read back.
    int Save(FileClass& file, bool with_digest);
    const uint8_t* Get_Digest() const { return Digest; }

    // The checked readers of the values a damaged or hand-edited file may
    // carry. An absent key answers the default. Text that is no number of
    // the kind, or a number outside low..high, answers the default too and
    // is told of (section, key and the text it held) on the debug channel
    // and the standard error, so that the game plays on what it had.
    int Get_Int(const char* section, const char* entry, int defvalue, int low, int high) const;
    FixedClass Get_Fixed(const char* section, const char* entry, FixedClass defvalue, FixedClass low,
                         FixedClass high) const;
    // Any fixed value (0 to 255.996), text refused.
    FixedClass Get_Fixed_Checked(const char* section, const char* entry, FixedClass defvalue) const;
    int Get_Leptons(const char* section, const char* entry, int defvalue, int low, int high) const;
    // A whole number of the forms Get_Int reads ("$1F", "1Fh", decimal with
    // a sign) and nothing else; false for other text or one past 32 bits.
    static bool Parse_Int(const char* text, long long& value);
    // A fixed value of the forms Get_Fixed reads ("N%" or a decimal
    // fraction) and nothing else; false for other text or past 255.996.
    static bool Parse_Fixed(const char* text, FixedClass& value);
    // Tells of a refused value, as the checked readers do.
    static void Report_Refused(const char* section, const char* entry, const char* text, const char* wanted);

    // A distance in leptons, written as a fixed-point number of cells.
    int Get_Leptons(const char* section, const char* entry, int defvalue) const;
    bool Put_Leptons(const char* section, const char* entry, int value);
    // A fraction 0..255 written as a whole percentage.
    int Get_Percent(const char* section, const char* entry, int defvalue) const;
    bool Put_Percent(const char* section, const char* entry, int value);
    // A house bit mask written as house names, "allies" and "soviet".
    uint32_t Get_Owners(const char* section, const char* entry, uint32_t defvalue) const;
    bool Put_Owners(const char* section, const char* entry, uint32_t value);
    int Get_Armor(const char* section, const char* entry, int defvalue) const;
    bool Put_Armor(const char* section, const char* entry, int value);
    int Get_Sound_Effect(const char* section, const char* entry, int defvalue) const;
    bool Put_Sound_Effect(const char* section, const char* entry, int value);
    int Get_Anim_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Anim_Type(const char* section, const char* entry, int value);
    int Get_Weapon_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Weapon_Type(const char* section, const char* entry, int value);
    int Get_Warhead_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Warhead_Type(const char* section, const char* entry, int value);
    int Get_Overlay_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Overlay_Type(const char* section, const char* entry, int value);
    int Get_Bullet_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Bullet_Type(const char* section, const char* entry, int value);
    int Get_House_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_House_Type(const char* section, const char* entry, int value);
    int Get_Movie(const char* section, const char* entry, int defvalue) const;
    bool Put_Movie(const char* section, const char* entry, int value);
    int Get_Theater(const char* section, const char* entry, int defvalue) const;
    bool Put_Theater(const char* section, const char* entry, int value);
    TriggerTypeClass* Get_Trigger_Type(const char* section, const char* entry) const;
    bool Put_Trigger_Type(const char* section, const char* entry, const TriggerTypeClass* value);
    int Get_Theme(const char* section, const char* entry, int defvalue) const;
    bool Put_Theme(const char* section, const char* entry, int value);
    int Get_Source(const char* section, const char* entry, int defvalue) const;
    bool Put_Source(const char* section, const char* entry, int value);
    int Get_Crate(const char* section, const char* entry, int defvalue) const;
    bool Put_Crate(const char* section, const char* entry, int value);
    int Get_Terrain_Type(const char* section, const char* entry, int defvalue) const;
    bool Put_Terrain_Type(const char* section, const char* entry, int value);
    // A building-type mask written as building type names. Only types 0 to
    // 31 have a bit (see Building_Type_Bit): a name of a higher type is
    // refused with a message, never folded onto an unrelated type's bit.
    uint32_t Get_Buildings(const char* section, const char* entry, uint32_t defvalue) const;
    bool Put_Buildings(const char* section, const char* entry, uint32_t value);

private:
    // The digest of the text as Write produces it.
    void Compute_Digest(uint8_t* digest) const;
    // The value text into a 128-character buffer; false when absent or empty.
    bool Value_Text(const char* section, const char* entry, char* buffer) const;

    uint8_t Digest[DIGEST_SIZE] = {};
};
