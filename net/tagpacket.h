// Packets of tagged fields: each field a four-character tag, a type code, a
// size and its data; on the wire every number is big-endian and each field
// is padded with zeros to a multiple of 4 bytes. The game's results travel
// to the chat program in this form (net/results.h).
#pragma once

#include <cstdint>

enum TaggedFieldType : uint16_t {
    FIELD_CHAR = 1,
    FIELD_UNSIGNED_CHAR = 2,
    FIELD_SHORT = 3,
    FIELD_UNSIGNED_SHORT = 4,
    FIELD_LONG = 5,
    FIELD_UNSIGNED_LONG = 6,
    FIELD_STRING = 7,
    FIELD_CHUNK = 20,
};

constexpr int TAGGED_HEADER_SIZE = 4;
constexpr int TAGGED_FIELD_HEADER_SIZE = 8;

class TaggedFieldClass {
public:
    TaggedFieldClass(const char* tag, char value);
    TaggedFieldClass(const char* tag, unsigned char value);
    TaggedFieldClass(const char* tag, int16_t value);
    TaggedFieldClass(const char* tag, uint16_t value);
    TaggedFieldClass(const char* tag, int32_t value);
    TaggedFieldClass(const char* tag, uint32_t value);
    TaggedFieldClass(const char* tag, const char* text);
    TaggedFieldClass(const char* tag, const void* data, int length);
    // A field as read from a wire form: its data in wire order.
    TaggedFieldClass(const char* tag, uint16_t type, const void* data, uint16_t size);
    ~TaggedFieldClass();
    TaggedFieldClass(const TaggedFieldClass&) = delete;
    TaggedFieldClass& operator=(const TaggedFieldClass&) = delete;

    // Converts the 16- and 32-bit numbers in place, and Type and Size.
    void Host_To_Net();
    void Net_To_Host();

    char Tag[4];
    uint16_t Type;
    uint16_t Size;
    uint8_t* Data;
    TaggedFieldClass* Next = nullptr;

private:
    void Set(const char* tag, uint16_t type, const void* data, uint16_t size);
    void Swap_Data();
    bool IsNetOrder = false;
};

class TaggedPacketClass {
public:
    TaggedPacketClass() = default;
    // Reads a wire form of length bytes. A field whose header or data runs
    // past the length (or past the total the wire form gives), or whose size
    // does not suit its type, ends the reading: the fields before it stay.
    TaggedPacketClass(const void* wire, int length);
    ~TaggedPacketClass();
    TaggedPacketClass(const TaggedPacketClass&) = delete;
    TaggedPacketClass& operator=(const TaggedPacketClass&) = delete;

    // Puts the field at the head of the list; the packet owns it.
    void Add_Field(TaggedFieldClass* field);
    // The wire form, which the caller frees with delete[].
    uint8_t* Create_Wire(int& length);
    TaggedFieldClass* Find_Field(const char* tag) const;

    bool Get_Field(const char* tag, char& value) const;
    bool Get_Field(const char* tag, unsigned char& value) const;
    bool Get_Field(const char* tag, int16_t& value) const;
    bool Get_Field(const char* tag, uint16_t& value) const;
    bool Get_Field(const char* tag, int32_t& value) const;
    bool Get_Field(const char* tag, uint32_t& value) const;
    // The string into a buffer of size bytes (cut with a NUL).
    bool Get_Field(const char* tag, char* text, int size) const;
    // At most length bytes of a chunk; length becomes the field's size.
    bool Get_Field(const char* tag, void* buffer, int& length) const;

    uint16_t Size = 0;
    uint16_t ID = 0;
    TaggedFieldClass* FieldList = nullptr;
};
