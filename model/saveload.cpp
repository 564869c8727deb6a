/*
 * Implements the four treatments of a record walk (append, read, sum, dump) and the check of
 * references that follows a load. Integers arrive through Value and raw data through Bytes, so one
 * Walk in a game class produces the same field order for all four. A walker keeps its own first
 * error, while the decode pass keeps its first bad reference in one string shared by the whole
 * program. Decode_Reset therefore comes before a pass and Decode_Ok after it.
 */
#include "model/saveload.h"

#include <cstdio>
#include <cstring>

#include "houses/house.h"
#include "model/target.h"

namespace {

// The limit of 4 also protects the fixed 4-byte buffer in RecordSummer::Value.
bool Valid_Width(int width) { return width == 1 || width == 2 || width == 4; }

}  // namespace

void RecordWriter::Value(const char* name, int64_t& value, int width, bool)
{
    if (!Valid_Width(width)) {
        Fail(std::string(name) + ": field width " + std::to_string(width));
        return;
    }
    uint64_t bits = static_cast<uint64_t>(value);
    // Low byte first whatever the machine's own order: 0x1234 in width 2 is appended as 34 12.
    // Higher bits are dropped, so -1 in width 1 becomes FF.
    for (int i = 0; i < width; ++i) Buffer.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void RecordWriter::Bytes(const char*, void* data, int size)
{
    if (size <= 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Buffer.insert(Buffer.end(), bytes, bytes + size);
}

// The one place where the read position moves, and it moves only on success. After any failure it
// answers null, so later fields cannot pick up bytes from the wrong place.
const uint8_t* RecordReader::Take(const char* name, int size)
{
    if (!Ok()) return nullptr;
    // Compared with what is left, not by adding size to Offset, so a huge size cannot overflow the
    // sum.
    if (size < 0 || size > Size - Offset) {
        Fail(std::string("record ends inside ") + name);
        return nullptr;
    }
    const uint8_t* at = Data + Offset;
    Offset += size;
    return at;
}

void RecordReader::Value(const char* name, int64_t& value, int width, bool is_signed)
{
    // Set first, so that each early return below leaves the field 0.
    value = 0;
    if (!Valid_Width(width)) {
        Fail(std::string(name) + ": field width " + std::to_string(width));
        return;
    }
    const uint8_t* at = Take(name, width);
    if (at == nullptr) return;
    uint64_t bits = 0;
    for (int i = 0; i < width; ++i) bits |= uint64_t(at[i]) << (8 * i);
    // Copies the sign bit into all higher bits. The byte FE read as a signed field gives -2;
    // unsigned it skips this step and gives 254.
    if (is_signed && width < 8 && (bits >> (8 * width - 1)) & 1) bits |= ~uint64_t(0) << (8 * width);
    value = static_cast<int64_t>(bits);
}

void RecordReader::Bytes(const char* name, void* data, int size)
{
    if (size <= 0) return;
    const uint8_t* at = Take(name, size);
    if (at == nullptr) {
        // A failed read still leaves defined contents in the caller's memory.
        std::memset(data, 0, static_cast<size_t>(size));
        return;
    }
    std::memcpy(data, at, static_cast<size_t>(size));
}

// The rotation makes order matter: from 0, bytes 1, 2 give 1 and then 4, while bytes 2, 1 give 2
// and then 5.
void RecordSummer::Add(const uint8_t* bytes, int size)
{
    // Rotate and add, a byte at a time: cheap, and every byte and its place
    // count.
    for (int i = 0; i < size; ++i) Total = ((Total << 1) | (Total >> 31)) + bytes[i];
}

void RecordSummer::Value(const char* name, int64_t& value, int width, bool)
{
    if (!Valid_Width(width)) {
        Fail(std::string(name) + ": field width " + std::to_string(width));
        return;
    }
    uint8_t bytes[4];
    uint64_t bits = static_cast<uint64_t>(value);
    // Same byte order as RecordWriter, so the sum covers exactly what would be stored.
    for (int i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    Add(bytes, width);
}

void RecordSummer::Bytes(const char*, void* data, int size)
{
    if (size > 0) Add(static_cast<const uint8_t*>(data), size);
}

void RecordDumper::Value(const char* name, int64_t& value, int width, bool is_signed)
{
    if (!Valid_Width(width)) {
        Fail(std::string(name) + ": field width " + std::to_string(width));
        return;
    }
    // The value as it is stored: cut to its width.
    uint64_t mask = width >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * width)) - 1;
    // Shows what a reload would give, not what memory holds: 300 in width 1 is dumped as 44, and a
    // signed 200 as -56.
    uint64_t bits = static_cast<uint64_t>(value) & mask;
    int64_t shown = static_cast<int64_t>(bits);
    if (is_signed && (bits >> (8 * width - 1)) & 1) shown = static_cast<int64_t>(bits | ~mask);
    Out += name;
    Out += '=';
    Out += std::to_string(shown);
    Out += '\n';
}

void RecordDumper::Bytes(const char* name, void* data, int size)
{
    Out += name;
    Out += '=';
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    char hex[4];
    for (int i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        Out += hex;
    }
    Out += '\n';
}

namespace {

// Empty means no failure so far, so the text doubles as the flag.
std::string DecodeError;

}  // namespace

void Decode_Failed(const char* field, uint32_t target)
{
    if (!DecodeError.empty()) return;
    char number[16];
    std::snprintf(number, sizeof number, "%08X", target);
    DecodeError = std::string(field) + " names nothing: " + number;
}

void Decode_Reset() { DecodeError.clear(); }

bool Decode_Ok() { return DecodeError.empty(); }

const std::string& Decode_Error() { return DecodeError; }

bool Target_Is_Live(uint32_t target)
{
    // An empty reference is valid and must not fail the load.
    if (target == TARGET_NONE) return true;
    switch (Target_Kind(target)) {
    // Every number of the cell kind is a point, on the map or off it: the
    // game makes points off the map too (the centre of a team whose members
    // have no place yet), and what a game saved it must load.
    case RTTI_CELL: return true;
    case RTTI_TEAM: return As_Team(target) != nullptr;
    case RTTI_TEAMTYPE: return As_TeamType(target) != nullptr;
    case RTTI_TRIGGER: return As_Trigger(target) != nullptr;
    case RTTI_TRIGGERTYPE: return As_TriggerType(target) != nullptr;
    case RTTI_HOUSE: {
        // Checked against the heap directly, first the slot and then the kind stored in it,
        // because an allocated slot need not hold a house.
        int id = int(Target_Value(target));
        return Houses.Is_Allocated(id) && Houses.Raw_Ptr(id)->RTTI == RTTI_HOUSE;
    }
    case RTTI_AIRCRAFTTYPE:
    case RTTI_BUILDINGTYPE:
    case RTTI_INFANTRYTYPE:
    case RTTI_UNITTYPE:
    case RTTI_VESSELTYPE: return As_TechnoType(target) != nullptr;
    case RTTI_OVERLAY:
    case RTTI_SMUDGE: {
        // As_Object answers null for overlays and smudges, so they go through the packed form. The
        // bytes are laid low first, as Read_Packed joins them.
        uint8_t packed[4] = {uint8_t(target), uint8_t(target >> 8), uint8_t(target >> 16), uint8_t(target >> 24)};
        return Packed_As_Object(packed) != nullptr;
    }
    // Takes the remaining object kinds; a kind that As_Object does not know comes back null and so
    // counts as not live.
    default: return As_Object(target) != nullptr;
    }
}

void Decode_Target(const char* field, uint32_t target)
{
    if (!Target_Is_Live(target)) Decode_Failed(field, target);
}
