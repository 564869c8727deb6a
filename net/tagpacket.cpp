/*
 * Turns a packet of tagged fields into one flat big-endian byte block and back. A packet holds its
 * fields in a linked list that it owns. Fields rest in host order and are put into wire order only
 * while Create_Wire copies them out. Parsing received bytes runs the other way: each field is
 * checked against the received length before it is built, and its number is swapped to host order
 * at once. The lookups then search by tag and copy values out, so callers get no pointer into a
 * field from them.
 */
#include "net/tagpacket.h"

#include <cstring>

namespace {

uint16_t Swap16(uint16_t value) { return uint16_t((value >> 8) | (value << 8)); }

uint32_t Swap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Built byte by byte, so it works at any alignment and whatever the host's byte order.
uint16_t Read_Big16(const uint8_t* at) { return uint16_t((at[0] << 8) | at[1]); }

void Write_Big16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

// Rounds up to a multiple of four: 13 gives 16, and 16 stays 16.
int Padded(int size) { return (size + 3) & ~3; }

// The size a numeric type must have; 0 for the others.
int Fixed_Size(uint16_t type)
{
    switch (type) {
    case FIELD_CHAR:
    case FIELD_UNSIGNED_CHAR: return 1;
    case FIELD_SHORT:
    case FIELD_UNSIGNED_SHORT: return 2;
    case FIELD_LONG:
    case FIELD_UNSIGNED_LONG: return 4;
    default: return 0;
    }
}

}  // namespace

// For constructors only: it takes a new Data without releasing an old one. The tag is filled up
// with zeros, and one that fills Tag has no terminator, so tags are compared by bytes and not as
// strings.
void TaggedFieldClass::Set(const char* tag, uint16_t type, const void* data, uint16_t size)
{
    std::memset(Tag, 0, sizeof(Tag));
    if (tag != nullptr) std::strncpy(Tag, tag, sizeof(Tag));
    Type = type;
    Size = size;
    // An empty field still gets one byte, so Data always points to an allocation.
    Data = new uint8_t[size > 0 ? size : 1];
    if (size > 0 && data != nullptr) std::memcpy(Data, data, size);
}

TaggedFieldClass::TaggedFieldClass(const char* tag, char value) { Set(tag, FIELD_CHAR, &value, 1); }
TaggedFieldClass::TaggedFieldClass(const char* tag, unsigned char value) { Set(tag, FIELD_UNSIGNED_CHAR, &value, 1); }
TaggedFieldClass::TaggedFieldClass(const char* tag, int16_t value) { Set(tag, FIELD_SHORT, &value, 2); }
TaggedFieldClass::TaggedFieldClass(const char* tag, uint16_t value) { Set(tag, FIELD_UNSIGNED_SHORT, &value, 2); }
TaggedFieldClass::TaggedFieldClass(const char* tag, int32_t value) { Set(tag, FIELD_LONG, &value, 4); }
TaggedFieldClass::TaggedFieldClass(const char* tag, uint32_t value) { Set(tag, FIELD_UNSIGNED_LONG, &value, 4); }

TaggedFieldClass::TaggedFieldClass(const char* tag, const char* text)
{
    if (text == nullptr) text = "";
    size_t length = std::strlen(text);
    // Leaves room for the terminator in a 16-bit size: a text of 70000 characters is cut to 65534,
    // and the field size becomes 65535.
    if (length > 0xFFFE) length = 0xFFFE;
    Set(tag, FIELD_STRING, text, uint16_t(length + 1));
    // A cut text has an ordinary character copied here, so the terminator is set explicitly.
    Data[length] = 0;
}

TaggedFieldClass::TaggedFieldClass(const char* tag, const void* data, int length)
{
    if (length < 0) length = 0;
    if (length > 0xFFFF) length = 0xFFFF;
    Set(tag, FIELD_CHUNK, data, uint16_t(length));
}

// Used by the parser: type and size are already in host order, so only the data needs swapping.
TaggedFieldClass::TaggedFieldClass(const char* tag, uint16_t type, const void* data, uint16_t size)
{
    Set(tag, type, data, size);
    // The data came in wire order.
    Swap_Data();
}

TaggedFieldClass::~TaggedFieldClass() { delete[] Data; }

// Reverses the data of 16-bit and 32-bit numbers; characters, strings and chunks stay as they are.
// It works in both directions, but must run before Type, Size and IsNetOrder change, because the
// flag tells it how to read the other two.
void TaggedFieldClass::Swap_Data()
{
    uint16_t type = IsNetOrder ? Swap16(Type) : Type;
    uint16_t size = IsNetOrder ? Swap16(Size) : Size;
    if ((type == FIELD_SHORT || type == FIELD_UNSIGNED_SHORT) && size == 2) {
        uint16_t value;
        std::memcpy(&value, Data, 2);
        value = Swap16(value);
        std::memcpy(Data, &value, 2);
    } else if ((type == FIELD_LONG || type == FIELD_UNSIGNED_LONG) && size == 4) {
        uint32_t value;
        std::memcpy(&value, Data, 4);
        value = Swap32(value);
        std::memcpy(Data, &value, 4);
    }
}

void TaggedFieldClass::Host_To_Net()
{
    // The flag makes a second call harmless; without it the field would be swapped back.
    if (IsNetOrder) return;
    Swap_Data();
    Type = Swap16(Type);
    Size = Swap16(Size);
    IsNetOrder = true;
}

void TaggedFieldClass::Net_To_Host()
{
    if (!IsNetOrder) return;
    Swap_Data();
    Type = Swap16(Type);
    Size = Swap16(Size);
    IsNetOrder = false;
}

// ---------------------------------------------------------------------------

TaggedPacketClass::TaggedPacketClass(const void* wire, int length)
{
    if (wire == nullptr || length < TAGGED_HEADER_SIZE) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(wire);
    Size = Read_Big16(bytes);
    // A block too short for the header returns before this and leaves a packet without fields.
    ID = Read_Big16(bytes + 2);
    // The total the wire form gives, held to what was received.
    int total = Size < length ? Size : length;
    int position = TAGGED_HEADER_SIZE;
    while (total - position >= TAGGED_FIELD_HEADER_SIZE) {
        const uint8_t* field = bytes + position;
        uint16_t type = Read_Big16(field + 4);
        uint16_t size = Read_Big16(field + 6);
        // A field that runs past the end stops the parsing, as do the two checks below; the fields
        // before it are kept.
        if (position + TAGGED_FIELD_HEADER_SIZE + size > total) break;
        int fixed = Fixed_Size(type);
        if (fixed != 0 && size != fixed) break;
        // The zero size is tested first, since the last byte of an empty string would otherwise be
        // looked for in the field header.
        if (type == FIELD_STRING && (size == 0 || field[TAGGED_FIELD_HEADER_SIZE + size - 1] != 0)) break;
        char tag[5] = {};
        std::memcpy(tag, field, 4);
        auto* parsed = new TaggedFieldClass(tag, type, field + TAGGED_FIELD_HEADER_SIZE, size);
        // Copies the four tag bytes again as they came: the constructor's string copy stops at a
        // zero byte and would lose what follows it.
        std::memcpy(parsed->Tag, field, 4);
        Add_Field(parsed);
        // Padding may carry the position past the total when the last field came unpadded; the
        // difference is then negative and the loop ends.
        position += Padded(TAGGED_FIELD_HEADER_SIZE + size);
    }
}

TaggedPacketClass::~TaggedPacketClass()
{
    while (FieldList != nullptr) {
        TaggedFieldClass* next = FieldList->Next;
        delete FieldList;
        FieldList = next;
    }
}

// The packet takes ownership and deletes the field in its destructor. Fields go in at the front,
// so the list runs from newest to oldest.
void TaggedPacketClass::Add_Field(TaggedFieldClass* field)
{
    if (field == nullptr) return;
    field->Next = FieldList;
    FieldList = field;
}

// Returns a new array that the caller must release with delete[], its size in length. The first
// pass adds up the padded sizes, the second writes the fields in list order, newest first.
uint8_t* TaggedPacketClass::Create_Wire(int& length)
{
    int total = TAGGED_HEADER_SIZE;
    for (TaggedFieldClass* field = FieldList; field != nullptr; field = field->Next) {
        total += Padded(TAGGED_FIELD_HEADER_SIZE + field->Size);
    }
    auto* wire = new uint8_t[total];
    // Padding bytes are not written later, so they go out as the zeros set here.
    std::memset(wire, 0, size_t(total));
    Write_Big16(wire, uint16_t(total));
    Write_Big16(wire + 2, ID);
    int position = TAGGED_HEADER_SIZE;
    for (TaggedFieldClass* field = FieldList; field != nullptr; field = field->Next) {
        // Taken before the swap: in wire order a size of 4 would read as 1024 on a little-endian
        // machine.
        uint16_t size = field->Size;
        field->Host_To_Net();
        std::memcpy(wire + position, field->Tag, 4);
        std::memcpy(wire + position + 4, &field->Type, 2);
        std::memcpy(wire + position + 6, &field->Size, 2);
        std::memcpy(wire + position + TAGGED_FIELD_HEADER_SIZE, field->Data, size);
        // Back to host order, so the lookups still work and the packet can be written again.
        field->Net_To_Host();
        position += Padded(TAGGED_FIELD_HEADER_SIZE + size);
    }
    length = total;
    return wire;
}

// With duplicate tags the field added last wins. Only the first four characters count, and shorter
// tags are filled with zeros as in Set.
TaggedFieldClass* TaggedPacketClass::Find_Field(const char* tag) const
{
    if (tag == nullptr) return nullptr;
    char wanted[4] = {};
    std::strncpy(wanted, tag, 4);
    for (TaggedFieldClass* field = FieldList; field != nullptr; field = field->Next) {
        if (std::memcmp(field->Tag, wanted, 4) == 0) return field;
    }
    return nullptr;
}

namespace {

// Matches by size, not by type, so a signed field can be read as unsigned of the same width. On
// failure value is left untouched.
template <class T>
bool Get_Number(const TaggedPacketClass& packet, const char* tag, T& value)
{
    TaggedFieldClass* field = packet.Find_Field(tag);
    if (field == nullptr || field->Size != sizeof(T)) return false;
    std::memcpy(&value, field->Data, sizeof(T));
    return true;
}

}  // namespace

bool TaggedPacketClass::Get_Field(const char* tag, char& value) const { return Get_Number(*this, tag, value); }
bool TaggedPacketClass::Get_Field(const char* tag, unsigned char& value) const { return Get_Number(*this, tag, value); }
bool TaggedPacketClass::Get_Field(const char* tag, int16_t& value) const { return Get_Number(*this, tag, value); }
bool TaggedPacketClass::Get_Field(const char* tag, uint16_t& value) const { return Get_Number(*this, tag, value); }
bool TaggedPacketClass::Get_Field(const char* tag, int32_t& value) const { return Get_Number(*this, tag, value); }
bool TaggedPacketClass::Get_Field(const char* tag, uint32_t& value) const { return Get_Number(*this, tag, value); }

// Cuts the text to the buffer and always terminates it: "abc", stored as four bytes, gives "ab" in
// a buffer of three.
bool TaggedPacketClass::Get_Field(const char* tag, char* text, int size) const
{
    TaggedFieldClass* field = Find_Field(tag);
    if (field == nullptr || text == nullptr || size <= 0) return false;
    int copy = field->Size < size - 1 ? field->Size : size - 1;
    std::memcpy(text, field->Data, size_t(copy));
    text[copy] = '\0';
    return true;
}

// On entry length is the room in the buffer, on return the field's full size, which is larger than
// the room if the data was cut. A null buffer just asks for the size.
bool TaggedPacketClass::Get_Field(const char* tag, void* buffer, int& length) const
{
    TaggedFieldClass* field = Find_Field(tag);
    if (field == nullptr) return false;
    int copy = field->Size < length ? field->Size : length;
    if (buffer != nullptr && copy > 0) std::memcpy(buffer, field->Data, size_t(copy));
    length = field->Size;
    return true;
}
