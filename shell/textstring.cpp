/*
 * Checks, loads and looks up the two numbered text tables. Load_Text_Tables forgets the old ones,
 * accepts a table only when Text_Table_Count finds it well formed, and records each count with the
 * pointer it was taken from. Text_String splits the number range and leaves the lookup to From,
 * which applies a count only while the table is still the one counted. PlainTable owns a table
 * read from disk; SystemStrings merely points at it.
 */
#include "shell/textstring.h"

#include <cstdint>
#include <memory>

#include "library/diskfile.h"
#include "library/texttable.h"
#include "platform/debug.h"
#include "shell/init.h"
#include "shell/utility.h"

const void* SystemStrings = nullptr;
const void* DebugStrings = nullptr;

namespace {

// The tables the counts belong to: a table put in place some other way
// (tests do) is read without a bound.
int SystemCount = 0;
int DebugCount = 0;
const void* CountedSystem = nullptr;
const void* CountedDebug = nullptr;
std::unique_ptr<uint8_t[]> PlainTable;

const char* From(const void* table, const void* counted, int count, int number)
{
    // These numbers are looked up without the count check, and a null from the lookup becomes an
    // empty text.
    if (number >= TXT_BUILTIN_FIRST) {
        if (table == nullptr) return nullptr;
        const char* text = Text_From_Table(table, number);
        return text != nullptr ? text : "";
    }
    if (table == nullptr) return nullptr;
    if (table == counted && number >= count) return "";
    return Text_From_Table(table, number);
}

}  // namespace

int Text_Table_Count(const void* table, int size)
{
    if (table == nullptr || size < 3) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(table);
    // The table opens with 16-bit offsets, low byte first, and its texts come after them. The
    // first offset is therefore the length of the offset list: 6 means three texts.
    unsigned first = bytes[0] | (bytes[1] << 8);
    if (first < 2 || (first & 1) != 0 || first >= static_cast<unsigned>(size)) return 0;
    int count = static_cast<int>(first / 2);
    for (int i = 0; i < count; ++i) {
        unsigned offset = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        // An offset below first would point into the offset list itself.
        if (offset < first || offset >= static_cast<unsigned>(size)) return 0;
        bool ended = false;
        for (unsigned at = offset; at < static_cast<unsigned>(size); ++at) {
            if (bytes[at] == 0) {
                ended = true;
                break;
            }
        }
        if (!ended) return 0;
    }
    return count;
}

const char* Text_String(int number)
{
    if (number < 0) return nullptr;
    // Number 1005 is text 5 of the second table.
    if (number >= 1000 && number < TXT_BUILTIN_FIRST) return From(DebugStrings, CountedDebug, DebugCount, number - 1000);
    return From(SystemStrings, CountedSystem, SystemCount, number);
}

void Load_Text_Tables()
{
    Free_Text_Tables();
    DiskFileClass plain("VANTREL.ENG");
    if (plain.Exists()) {
        int size = 0;
        uint8_t* data = Load_File_Into_Memory(plain, &size);
        // A failed load gives null and size 0, which counts as 0 texts, so it takes the same
        // branch as a malformed table; delete[] on null does nothing.
        int count = Text_Table_Count(data, size);
        if (count > 0) {
            PlainTable.reset(data);
            SystemStrings = data;
            SystemCount = count;
        } else {
            delete[] data;
            platform::Debug_Printf("VANTREL.ENG in the game's directory is damaged; the archive's texts are used\n");
        }
    }
    // The pointer was cleared at the top, so null here means that no plain table was accepted.
    if (SystemStrings == nullptr) {
        int size = 0;
        const void* table = Game_Data_File("VANTREL.ENG", &size);
        SystemCount = Text_Table_Count(table, size);
        SystemStrings = SystemCount > 0 ? table : nullptr;
    }
    int size = 0;
    const void* table = Game_Data_File("DEBUG.ENG", &size);
    DebugCount = Text_Table_Count(table, size);
    DebugStrings = DebugCount > 0 ? table : nullptr;
    CountedSystem = SystemStrings;
    CountedDebug = DebugStrings;
}

void Free_Text_Tables()
{
    SystemStrings = DebugStrings = nullptr;
    SystemCount = DebugCount = 0;
    CountedSystem = CountedDebug = nullptr;
    PlainTable.reset();
}
