/*
 * Loads and saves INI text with an optional SHA-1 digest and converts entry values to and from the
 * numbers, masks and type indexes the game works with. Save and Load_Checked are two halves of one
 * scheme: both take the digest section and the Official entry out, then hash what Write produces,
 * so a change to one needs the same change in the other. The typed readers fetch text into a
 * 128-character buffer, mostly through Value_Text, and hand it to a parser or a name lookup; the
 * writers turn the value back into text for Put_String. The readers with low and high bounds parse
 * strictly and report what they refuse, while the name readers differ in what an unknown name
 * gives.
 */
#include "model/qvini.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "buildings/buildingtype.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/housetype.h"
#include "houses/trigtype.h"
#include "library/filepipe.h"
#include "library/filestraw.h"
#include "library/shapipe.h"
#include "model/names.h"
#include "model/tables.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/lookups.h"
#include "shell/soundfx.h"
#include "shell/theme.h"
#include "terrain/overlay.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"

namespace {

// Load_Checked and Save must use the same section and entry names, or the text hashed on reading
// would differ from the text hashed on writing.
const char DigestSection[] = "Digest";
const char BasicSection[] = "Basic";
const char OfficialEntry[] = "Official";
// Written by several Put methods in place of a name when the value stands for no type.
const char NoneName[] = "<none>";

// Calls the action with each comma-separated item of the text, trimmed.
template <class Action>
void For_Each_Item(const char* text, Action action)
{
    // Works on a copy, so the caller's text is not changed. With "a, ,b," the action gets "a" and
    // "b": items that are empty or only blanks are dropped.
    std::string list(text);
    size_t start = 0;
    // The test is <= so that the item after the last comma is still handled. That item sets comma
    // to the list's size, start then becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        std::string item = list.substr(start, comma - start);
        size_t first = item.find_first_not_of(" \t");
        size_t last = item.find_last_not_of(" \t");
        if (first != std::string::npos) {
            // The pointer belongs to a temporary string and is good only during the call; an
            // action that wants to keep the name must copy it.
            action(item.substr(first, last - first + 1).c_str());
        }
        start = comma + 1;
    }
}

}  // namespace

int QVINIClass::Load(FileClass& file, bool check_digest)
{
    FileStrawClass straw(file);
    return Load_Checked(straw, check_digest);
}

// A bad digest is reported by the result alone: the parsed entries stay in the object, and the
// caller decides whether to use them.
int QVINIClass::Load_Checked(StrawClass& straw, bool check_digest)
{
    int result = Parse(straw) ? LOAD_OK : LOAD_FAILED;
    if (result == LOAD_FAILED || !check_digest) {
        return result;
    }
    // With no digest bytes there is nothing to compare, so the result stays LOAD_OK and the
    // Official entry is left where it is.
    if (Get_Base64_Block(DigestSection, Digest, DIGEST_SIZE) == 0) {
        return result;
    }
    // Both must go before the hash is computed. The digest cannot cover its own section, and Save
    // adds Official only after hashing.
    Clear(DigestSection);
    Clear(BasicSection, OfficialEntry);
    uint8_t computed[DIGEST_SIZE];
    Compute_Digest(computed);
    return std::memcmp(computed, Digest, DIGEST_SIZE) == 0 ? result : LOAD_BAD_DIGEST;
}

// Runs the normal Write into a hashing pipe instead of a file, so the hash depends on the order
// and form in which Write puts out sections and entries. The target must have room for DIGEST_SIZE
// bytes.
void QVINIClass::Compute_Digest(uint8_t* digest) const
{
    SHA1PipeClass sha;
    Write(sha);
    sha.Result(digest);
}

// Without a digest the text is written as it stands. With one, the object itself is edited: Digest
// keeps the new hash, empty sections are dropped, and an Official entry held before the call is
// gone afterwards.
int QVINIClass::Save(FileClass& file, bool with_digest)
{
    FilePipeClass pipe(file);
    if (!with_digest) {
        return Write(pipe);
    }
    // The digest covers the text as the check will see it after taking the
    // digest section and the Official entry out again: so "Basic" must be
    // there already, where it will be read back, even when it ends up empty.
    Clear(DigestSection);
    Clear(BasicSection, OfficialEntry);
    // Remembered so that a "Basic" section added only for the Official entry can be removed again
    // after writing.
    bool made_basic = Find_Section(BasicSection) == nullptr;
    if (made_basic) {
        Put_String(BasicSection, OfficialEntry, "");
    }
    // A section without entries is not kept when the file is read back, so
    // the digest must not cover one: such sections go, except the "Basic"
    // that Official is put into (a second "Basic" that held only Official,
    // or a section whose entries were all cleared, would fail the check).
    const Section* basic = Find_Section(BasicSection);
    std::erase_if(Sections, [basic](const std::unique_ptr<Section>& s) {
        return s->Entries.empty() && s.get() != basic;
    });
    // From here the order matters: hash first, then add the digest section and Official, then
    // write. Adding either one earlier would put it under the hash.
    Compute_Digest(Digest);
    Put_Base64_Block(DigestSection, Digest, DIGEST_SIZE);
    Put_Bool(BasicSection, OfficialEntry, true);
    int count = Write(pipe);
    // Takes the two additions out again, so that later use of the object does not see them as
    // ordinary content.
    Clear(DigestSection);
    if (made_basic) {
        Clear(BasicSection);
    } else {
        Clear(BasicSection, OfficialEntry);
    }
    return count;
}

// The buffer must hold 128 characters, the size passed to Get_String. An entry that is present but
// empty counts as absent, so callers fall back to their default for both.
bool QVINIClass::Value_Text(const char* section, const char* entry, char* buffer) const
{
    return Get_String(section, entry, "", buffer, 128) > 0;
}

// The raw fixed-point value is the lepton count, 256 to a cell: "1.5" gives 384. The default
// passes through 16 bits on the way, so it should lie in 0 to 65535.
int QVINIClass::Get_Leptons(const char* section, const char* entry, int defvalue) const
{
    return Get_Fixed(section, entry, FixedClass::From_Raw(static_cast<uint16_t>(defvalue))).Raw();
}

// Accepts a leading '$', a trailing 'h' or both as hexadecimal, so "$1F" and "1Fh" both give 31.
// Blanks are not skipped, and value has a meaning only when the result is true.
bool QVINIClass::Parse_Int(const char* text, long long& value)
{
    if (text == nullptr) return false;
    size_t length = std::strlen(text);
    if (length == 0) return false;
    const char* digits = text;
    size_t count = length;
    bool hex = false;
    if (text[0] == '$') {
        ++digits;
        --count;
        hex = true;
    }
    if (count > 0 && (digits[count - 1] == 'h' || digits[count - 1] == 'H')) {
        --count;
        hex = true;
    }
    // A sign is not a hexadecimal digit, so "-1h" is refused; negative numbers are spelled by
    // their bits instead, and "FFFFFFFFh" gives -1.
    if (hex) {
        // Up to eight digits, read as the 32 bits they spell.
        if (count == 0 || count > 8) return false;
        unsigned long long bits = 0;
        for (size_t i = 0; i < count; ++i) {
            // The cast to unsigned char is needed because the character tests are undefined for
            // negative char values.
            if (!std::isxdigit(static_cast<unsigned char>(digits[i]))) return false;
            bits = bits * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(digits[i]))
                                                         ? digits[i] - '0'
                                                         : std::toupper(static_cast<unsigned char>(digits[i])) - 'A' + 10);
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    size_t at = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        at = 1;
    }
    if (at == length) return false;
    long long magnitude = 0;
    for (; at < length; ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        magnitude = magnitude * 10 + (text[at] - '0');
        // Checked after each digit, so that a long run of digits cannot overflow. The limit is one
        // above INT32_MAX to let -2147483648 through; the last line refuses the same magnitude
        // without the minus.
        if (magnitude > 2147483648LL) return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Only checks the form and the range here; the FixedClass constructor does the conversion. ".5"
// and "5." are accepted, while "." alone, a sign, and a percentage with a fraction such as "12.5%"
// are refused.
bool QVINIClass::Parse_Fixed(const char* text, FixedClass& value)
{
    if (text == nullptr) return false;
    const char* at = text;
    long long whole = 0;
    int digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at, ++digits) {
        whole = whole * 10 + (*at - '0');
        // Keeps the sum small enough for the multiplication below, however many digits the text
        // has.
        if (whole > 1000000) return false;
    }
    if (*at == '%' && at[1] == '\0' && digits > 0) {
        // The raw value has 16 bits: 25599% gives 65533 and fits, 25600% gives 65536 and is
        // refused.
        if (whole * 256 / 100 > 0xFFFF) return false;
        value = FixedClass(text);
        return true;
    }
    int fraction = 0;
    if (*at == '.') {
        for (++at; std::isdigit(static_cast<unsigned char>(*at)); ++at) ++fraction;
    }
    // Rejects trailing characters, a text without digits, and whole parts that do not fit the
    // upper 8 bits.
    if (*at != '\0' || digits + fraction == 0 || whole > 255) return false;
    value = FixedClass(text);
    return true;
}

// All four texts must be non-null, as they are joined into a string. Standard error gets the line
// only while the debug channel is off.
void QVINIClass::Report_Refused(const char* section, const char* entry, const char* text, const char* wanted)
{
    std::string line = "[" + std::string(section) + "] \"" + entry + "\" = \"" + text + "\" is not " + wanted +
                       ": the value it had is kept.\n";
    platform::Debug_Write(line.c_str());
    if (!platform::Debug_Enabled()) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
}

// Both bounds are inclusive. The default is returned as given, without being tested against them,
// so a caller may use one outside the range to recognise a missing or refused value.
int QVINIClass::Get_Int(const char* section, const char* entry, int defvalue, int low, int high) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) return defvalue;
    // Has to come before parsing, because Parse_Int refuses any character after the number.
    Strip_Comment(text);
    long long value = 0;
    if (Parse_Int(text, value) && value >= low && value <= high) return static_cast<int>(value);
    char wanted[64];
    std::snprintf(wanted, sizeof(wanted), "a whole number from %d to %d", low, high);
    Report_Refused(section, entry, text, wanted);
    return defvalue;
}

FixedClass QVINIClass::Get_Fixed(const char* section, const char* entry, FixedClass defvalue, FixedClass low,
                                 FixedClass high) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) return defvalue;
    Strip_Comment(text);
    FixedClass value;
    // Written with "less than" alone; the two negations make both bounds inclusive.
    if (Parse_Fixed(text, value) && !(value < low) && !(high < value)) return value;
    char wanted[64];
    // Formatted in two calls, so that the first text is already copied into wanted when As_Text
    // runs again.
    std::snprintf(wanted, sizeof(wanted), "a number from %s", low.As_Text());
    std::snprintf(wanted + std::strlen(wanted), sizeof(wanted) - std::strlen(wanted), " to %s", high.As_Text());
    Report_Refused(section, entry, text, wanted);
    return defvalue;
}

FixedClass QVINIClass::Get_Fixed_Checked(const char* section, const char* entry, FixedClass defvalue) const
{
    return Get_Fixed(section, entry, defvalue, FixedClass::From_Raw(0), FixedClass::From_Raw(0xFFFF));
}

int QVINIClass::Get_Leptons(const char* section, const char* entry, int defvalue, int low, int high) const
{
    // The bounds are clamped, not just cast: a high of 70000 becomes 65535, where a cast would
    // turn it into 4464 and refuse good values.
    const FixedClass least = FixedClass::From_Raw(static_cast<uint16_t>(low < 0 ? 0 : low > 0xFFFF ? 0xFFFF : low));
    const FixedClass most = FixedClass::From_Raw(static_cast<uint16_t>(high < 0 ? 0 : high > 0xFFFF ? 0xFFFF : high));
    return Get_Fixed(section, entry, FixedClass::From_Raw(static_cast<uint16_t>(defvalue)), least, most).Raw();
}

bool QVINIClass::Put_Leptons(const char* section, const char* entry, int value)
{
    return Put_Fixed(section, entry, FixedClass::From_Raw(static_cast<uint16_t>(value)));
}

// The default goes through a whole percentage too, so even without an entry it can come back
// rounded: 128 becomes 50 and returns as 128, but 255 becomes 99 and returns as 253.
int QVINIClass::Get_Percent(const char* section, const char* entry, int defvalue) const
{
    int percent = Get_Int(section, entry, defvalue * 100 / 256);
    // 100% would scale to 256, one more than the 0 to 255 range holds, so it is answered as 255.
    if (percent >= 100) {
        return 255;
    }
    if (percent <= 0) {
        return 0;
    }
    int value = percent * 256 / 100;
    return value > 255 ? 255 : value;
}

// Rounds down to a whole percentage, so a value may read back slightly lower: 255 is written as 99
// and read as 253.
bool QVINIClass::Put_Percent(const char* section, const char* entry, int value)
{
    return Put_Int(section, entry, value * 100 / 256);
}

uint32_t QVINIClass::Get_Owners(const char* section, const char* entry, uint32_t defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    // The default is not merged in. Once the entry has text, the mask comes from the listed names
    // alone, and a text of only commas gives 0.
    uint32_t mask = 0;
    For_Each_Item(text, [&](const char* name) { mask |= Owner_Bits_From_Name(name); });
    return mask;
}

bool QVINIClass::Put_Owners(const char* section, const char* entry, uint32_t value)
{
    std::string text;
    // A group name is used only when all of its bits are set, and those bits are then cleared so
    // that the loop below does not list the same houses again. The two groups share no bit: 0x3FF
    // becomes "allies,soviet", while 0x207 becomes "soviet" followed by the names of houses 0 and
    // 1.
    if ((value & 0x1FB) == 0x1FB) {
        text = "allies";
        value &= ~0x1FBu;
    }
    if ((value & 0x204) == 0x204) {
        text += text.empty() ? "soviet" : ",soviet";
        value &= ~0x204u;
    }
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        if (value & (uint32_t{1} << house)) {
            if (const HouseTypeClass* type = HouseTypeClass::By_Index(house)) {
                text += text.empty() ? "" : ",";
                text += type->IniName;
            }
        }
    }
    // An empty mask clears the entry, so that no stale owners stay behind.
    return Put_String(section, entry, text.c_str());
}

// The default covers only a missing or empty entry. For a name that is not known, the caller gets
// whatever the lookup answers; the other readers of this short form work the same way.
int QVINIClass::Get_Armor(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? Armor_By_Name(text) : defvalue;
}

// An index outside the table is refused before the array is read, and the entry keeps its old
// text.
bool QVINIClass::Put_Armor(const char* section, const char* entry, int value)
{
    if (value < 0 || value >= ARMOR_NAME_COUNT) {
        return false;
    }
    return Put_String(section, entry, ArmorNames[value]);
}

int QVINIClass::Get_Sound_Effect(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? Sound_Effect_By_Name(text) : defvalue;
}

// Only VOC_NONE is handled here; other values go to Sound_Effect_Name without a range check.
bool QVINIClass::Put_Sound_Effect(const char* section, const char* entry, int value)
{
    return Put_String(section, entry, value == VOC_NONE ? NoneName : Sound_Effect_Name(value));
}

int QVINIClass::Get_Anim_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? AnimTypeClass::Type_From_Name(text) : defvalue;
}

bool QVINIClass::Put_Anim_Type(const char* section, const char* entry, int value)
{
    return Put_String(section, entry, value == ANIM_NONE ? NoneName : AnimTypeClass::Name_Of(value));
}

int QVINIClass::Get_Weapon_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? WeaponTypeClass::Type_From_Name(text) : defvalue;
}

bool QVINIClass::Put_Weapon_Type(const char* section, const char* entry, int value)
{
    const WeaponTypeClass* weapon = WeaponTypeClass::Type_By_Index(value);
    return Put_String(section, entry, weapon ? weapon->IniName : NoneName);
}

int QVINIClass::Get_Warhead_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    int warhead = WarheadTypeClass::Type_From_Name(text);
    // Unlike the weapon and armor readers, a negative lookup result also falls back to the
    // default, so the caller cannot tell an unknown name from a missing entry.
    return warhead < 0 ? defvalue : warhead;
}

bool QVINIClass::Put_Warhead_Type(const char* section, const char* entry, int value)
{
    const WarheadTypeClass* warhead = WarheadTypeClass::Type_By_Index(value);
    return Put_String(section, entry, warhead ? warhead->IniName : NoneName);
}

int QVINIClass::Get_Overlay_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? OverlayTypeClass::Type_From_Name(text) : defvalue;
}

bool QVINIClass::Put_Overlay_Type(const char* section, const char* entry, int value)
{
    GAME_ASSERT(value != OVERLAY_NONE);
    const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(value);
    return overlay != nullptr && Put_String(section, entry, overlay->IniName);
}

int QVINIClass::Get_Bullet_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    int bullet = BulletTypeClass::Type_From_Name(text);
    // An unknown name gives the default, as for warheads.
    return bullet < 0 ? defvalue : bullet;
}

bool QVINIClass::Put_Bullet_Type(const char* section, const char* entry, int value)
{
    const BulletTypeClass* bullet = BulletTypeClass::Type_By_Index(value);
    return Put_String(section, entry, bullet ? bullet->IniName : NoneName);
}

int QVINIClass::Get_House_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? HouseTypeClass::By_Name(text) : defvalue;
}

bool QVINIClass::Put_House_Type(const char* section, const char* entry, int value)
{
    const HouseTypeClass* house = HouseTypeClass::By_Index(value);
    return house != nullptr && Put_String(section, entry, house->IniName);
}

int QVINIClass::Get_Movie(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    int movie = Name_Index(MovieNames, MOVIE_NAME_COUNT, text);
    return movie < 0 ? defvalue : movie;
}

bool QVINIClass::Put_Movie(const char* section, const char* entry, int value)
{
    if (value < -1 || value >= MOVIE_NAME_COUNT) {
        return false;
    }
    return Put_String(section, entry, value < 0 ? NoneName : MovieNames[value]);
}

int QVINIClass::Get_Theater(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? Theater_By_Name(text) : defvalue;
}

bool QVINIClass::Put_Theater(const char* section, const char* entry, int value)
{
    if (value < 0 || value >= THEATER_COUNT) {
        return false;
    }
    return Put_String(section, entry, Theaters[value].Name);
}

// There is no default to pass: a missing or empty entry gives null.
TriggerTypeClass* QVINIClass::Get_Trigger_Type(const char* section, const char* entry) const
{
    char text[128];
    return Value_Text(section, entry, text) ? TriggerTypeClass::By_Name(text) : nullptr;
}

bool QVINIClass::Put_Trigger_Type(const char* section, const char* entry, const TriggerTypeClass* value)
{
    return value != nullptr && Put_String(section, entry, value->IniName);
}

int QVINIClass::Get_Theme(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? ThemePlayer.Theme_By_Name(text) : defvalue;
}

bool QVINIClass::Put_Theme(const char* section, const char* entry, int value)
{
    return Put_String(section, entry, ThemePlayer.Base_Name(value));
}

int QVINIClass::Get_Source(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? Source_By_Name(text) : defvalue;
}

bool QVINIClass::Put_Source(const char* section, const char* entry, int value)
{
    if (value < 0 || value >= SOURCE_NAME_COUNT) {
        return false;
    }
    return Put_String(section, entry, SourceNames[value]);
}

int QVINIClass::Get_Crate(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    return Value_Text(section, entry, text) ? Crate_By_Name(text) : defvalue;
}

bool QVINIClass::Put_Crate(const char* section, const char* entry, int value)
{
    if (value < 0 || value >= CRATE_COUNT) {
        return false;
    }
    return Put_String(section, entry, CrateNames[value]);
}

int QVINIClass::Get_Terrain_Type(const char* section, const char* entry, int defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    // Only the part before the first comma names the type, so "T01,X" is looked up as "T01".
    if (char* comma = std::strchr(text, ',')) {
        *comma = '\0';
    }
    return TerrainTypeClass::Type_From_Name(text);
}

bool QVINIClass::Put_Terrain_Type(const char* section, const char* entry, int value)
{
    const TerrainTypeClass* terrain = TerrainTypeClass::From_Index(value);
    return terrain != nullptr && Put_String(section, entry, terrain->IniName);
}

uint32_t QVINIClass::Get_Buildings(const char* section, const char* entry, uint32_t defvalue) const
{
    char text[128];
    if (!Value_Text(section, entry, text)) {
        return defvalue;
    }
    uint32_t mask = 0;
    For_Each_Item(text, [&](const char* name) {
        int type = BuildingTypeClass::Type_From_Name(name);
        // Names that are no building type are skipped without a message; the others in the list
        // still count.
        if (type < 0) {
            return;
        }
        uint32_t bit = Building_Type_Bit(type);
        // The type exists but has no bit in the mask. The message is all that happens, since
        // adding a zero bit below changes nothing.
        if (bit == 0) {
            std::fprintf(stderr, "[%s] %s: building type %s (number %d) cannot be in a building mask; ignored\n",
                         section, entry, name, type);
        }
        mask |= bit;
    });
    return mask;
}

// Uses the same Building_Type_Bit as the reader, so both agree on which bit belongs to which type.
// Bits without a building type are left out, and a zero mask passes an empty text, as in
// Put_Owners.
bool QVINIClass::Put_Buildings(const char* section, const char* entry, uint32_t value)
{
    std::string text;
    for (int type = 0; type < BUILDING_MASK_BITS; ++type) {
        if (value & Building_Type_Bit(type)) {
            if (const BuildingTypeClass* building = BuildingTypeClass::Type_By_Index(type)) {
                text += text.empty() ? "" : ",";
                text += building->IniName;
            }
        }
    }
    return Put_String(section, entry, text.c_str());
}
