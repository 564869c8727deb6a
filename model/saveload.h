// Saved records: every class that goes into a saved game (or a carry-over
// record, or the map image) describes its record once, as one walk over its
// fields in record order, base class first:
//
//     void UnitClass::Walk(RecordWalker& w)
//     {
//         DriveClass::Walk(w);
//         w.Int("Flagged", Flagged, 1);                 // bit field: see Bits
//         w.Int("Mission", Mission, 1, -1, MISSION_COUNT - 1);
//         w.Target("TarCom", TarCom);
//     }
//
// The same walk writes the record, reads it back (every value checked where
// it is read), sums it for the frame check and dumps it as text, so a field
// added to a record is added in one place. Each field has an explicit width
// on disk (1, 2 or 4 bytes, little-endian), independent of its width in
// memory; pointers are never written: a reference is a target number or a
// heap ID in its 4-byte place.
//
// Reading never throws and never reads past its input: a short input or a
// value outside its bounds marks the walk failed (the first reason is kept),
// and every later read gives 0. The caller tests Ok() when the walk ends and
// gives the whole load up when it is false.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class TargetField;
template <class T>
class NamedPointer;

class RecordWalker {
public:
    enum ModeType : uint8_t { WRITE, READ, SUM, DUMP };

    explicit RecordWalker(ModeType mode) : Mode(mode) {}
    virtual ~RecordWalker() = default;
    RecordWalker(const RecordWalker&) = delete;
    RecordWalker& operator=(const RecordWalker&) = delete;

    ModeType Walk_Mode() const { return Mode; }
    bool Is_Reading() const { return Mode == READ; }
    bool Ok() const { return Error.empty(); }
    // Why the walk failed (empty while it has not).
    const std::string& Error_Text() const { return Error; }
    // Marks the walk failed; the first reason given is the one kept.
    void Fail(const std::string& why)
    {
        if (Error.empty()) Error = why.empty() ? std::string("bad record") : why;
    }

    // An integer (or enumeration, or bool) stored in width bytes. On reading,
    // a signed field sign-extends and an unsigned one zero-extends.
    template <class T>
    void Int(const char* name, T& value, int width)
    {
        int64_t v = 0;
        if (Mode != READ) v = static_cast<int64_t>(value);
        Value(name, v, width, Is_Signed<T>());
        if (Mode == READ) value = static_cast<T>(v);
    }

    // The same, and on reading a value outside lo .. hi fails the walk (the
    // field is then left 0): for enumerations that index tables, counts that
    // index heaps, cells that index the map.
    template <class T>
    void Int(const char* name, T& value, int width, int64_t lo, int64_t hi)
    {
        int64_t v = 0;
        if (Mode != READ) v = static_cast<int64_t>(value);
        Value(name, v, width, Is_Signed<T>());
        if (Mode == READ) {
            if (v < lo || v > hi) {
                Fail(std::string(name) + " out of range: " + std::to_string(v));
                v = 0;
            }
            value = static_cast<T>(v);
        }
    }

    // A bit field, or any value reached through a getter and a setter:
    // w.Bits("IsDown", [&] { return IsDown; }, [&](uint32_t v) { IsDown = v; }, 1);
    template <class Get, class Set>
    void Bits(const char* name, Get get, Set set, int width)
    {
        int64_t v = 0;
        if (Mode != READ) v = static_cast<int64_t>(get());
        Value(name, v, width, false);
        if (Mode == READ) set(static_cast<uint32_t>(v));
    }

    // A reference: its target number, 4 bytes. Its meaning is checked when
    // the references are resolved after every record is read.
    void Target(const char* name, uint32_t& target) { Int(name, target, 4); }
    // The same for a field whose stores are noted (model/target.h).
    template <class Field>
        requires std::is_same_v<Field, TargetField>
    void Target(const char* name, Field& target)
    {
        uint32_t value = target;
        Int(name, value, 4);
        if (Mode == READ) target = value;
    }

    // A pointer to a game thing (any record with a kind and an ID: objects,
    // houses, teams, triggers), stored as the thing's target number. Writing
    // (and summing, and dumping) makes the number from the live pointer;
    // reading leaves the number in the pointer's place until the decode
    // pass, run once every heap is loaded, turns it back (Decode_Pointer).
    template <class T>
    void Pointer(const char* name, T*& pointer)
    {
        int64_t v = 0;
        if (Mode != READ && pointer != nullptr) {
            v = static_cast<int64_t>((uint32_t(pointer->RTTI) << 24) | (uint32_t(pointer->ID) & 0xFFFFFFu));
        }
        Value(name, v, 4, false);
        if (Mode == READ) pointer = reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(v)));
    }

    template <class T>
    void Pointer(const char* name, NamedPointer<T>& pointer)
    {
        Pointer(name, pointer.Unnoted());
    }

    // Raw bytes of a fixed length: texts (terminated inside their length on
    // reading), byte arrays.
    virtual void Bytes(const char* name, void* data, int size) = 0;
    // A fixed-length text: as Bytes, and on reading the last byte is made 0.
    void Text(const char* name, char* text, int size)
    {
        Bytes(name, text, size);
        if (Mode == READ && size > 0) text[size - 1] = '\0';
    }

protected:
    // The one primitive every typed field goes through.
    virtual void Value(const char* name, int64_t& value, int width, bool is_signed) = 0;

    template <class T>
    static constexpr bool Is_Signed()
    {
        if constexpr (std::is_enum_v<T>) return std::is_signed_v<std::underlying_type_t<T>>;
        else return std::is_signed_v<T>;
    }

    ModeType Mode;
    std::string Error;
};

// Appends the record to a byte buffer.
class RecordWriter : public RecordWalker {
public:
    RecordWriter() : RecordWalker(WRITE) {}
    void Bytes(const char* name, void* data, int size) override;
    const std::vector<uint8_t>& Data() const { return Buffer; }
    std::vector<uint8_t>& Data() { return Buffer; }
    int Size() const { return static_cast<int>(Buffer.size()); }

protected:
    void Value(const char* name, int64_t& value, int width, bool is_signed) override;

private:
    std::vector<uint8_t> Buffer;
};

// Reads a record from bytes it does not own; never past their end.
class RecordReader : public RecordWalker {
public:
    RecordReader(const void* data, int size)
        : RecordWalker(READ), Data(static_cast<const uint8_t*>(data)), Size(size < 0 ? 0 : size)
    {
    }
    void Bytes(const char* name, void* data, int size) override;
    // Bytes read so far, and what is left.
    int Position() const { return Offset; }
    int Remaining() const { return Size - Offset; }

protected:
    void Value(const char* name, int64_t& value, int width, bool is_signed) override;

private:
    // True and the bytes when size more can be read; else the walk fails.
    const uint8_t* Take(const char* name, int size);

    const uint8_t* Data;
    int Size;
    int Offset = 0;
};

// Sums the record's bytes as written, for the per-frame state check: the
// same bytes give the same sum on every machine.
class RecordSummer : public RecordWalker {
public:
    RecordSummer() : RecordWalker(SUM) {}
    void Bytes(const char* name, void* data, int size) override;
    uint32_t Sum() const { return Total; }

protected:
    void Value(const char* name, int64_t& value, int width, bool is_signed) override;

private:
    void Add(const uint8_t* bytes, int size);
    uint32_t Total = 0;
};

// Writes one "name=value" line a field, for the debug output and tests.
class RecordDumper : public RecordWalker {
public:
    RecordDumper() : RecordWalker(DUMP) {}
    void Bytes(const char* name, void* data, int size) override;
    const std::string& Text() const { return Out; }

protected:
    void Value(const char* name, int64_t& value, int width, bool is_signed) override;

private:
    std::string Out;
};

// The bytes a walk writes: how big a class's saved record is.
template <class Record>
int Record_Size(Record& record)
{
    RecordWriter writer;
    record.Walk(writer);
    return writer.Size();
}

// The load-time construction of a heap element: `T(NoInitClass())` builds
// the class chain (its virtual operations) and sets the element's kind,
// nothing else; the loaded record then fills every field.
struct NoInitClass {};

// The decode pass of a saved game: once every heap is loaded, each record
// turns the target numbers its pointer fields were read as back into the
// things they name, and checks its target-number fields. A number that
// names nothing live of the kind the field expects (a damaged or forged
// saved game) is recorded here, and the loader gives the whole load up.
// Records the first reference of the decode pass that named nothing.
void Decode_Failed(const char* field, uint32_t target);
// Forgets the failures recorded: the start of a decode pass.
void Decode_Reset();
// True while the decode pass has met no bad reference.
bool Decode_Ok();
// What the first bad reference was (empty while there is none).
const std::string& Decode_Error();

// Turns a coded pointer back with the kind's resolver (As_Unit, As_Object,
// ...; a resolver answers null for a number naming nothing live of its
// kind). None stays null; a number that resolves to nothing leaves the
// pointer null and is recorded.
template <class T, class R>
void Decode_Pointer(const char* field, T*& pointer, R* (*resolve)(uint32_t))
{
    uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    pointer = nullptr;
    if (target == 0) return;
    R* thing = resolve(target);
    if (thing == nullptr) {
        Decode_Failed(field, target);
        return;
    }
    pointer = static_cast<T*>(thing);
}
template <class T, class R>
void Decode_Pointer(const char* field, NamedPointer<T>& pointer, R* (*resolve)(uint32_t))
{
    T* bare = pointer.Unnoted();
    Decode_Pointer(field, bare, resolve);
    pointer = bare;
}

// Checks a target-number field of a loaded record: none, a cell of the map
// in either cell form, or a live game thing of the kind its top byte names
// (an object, team, team type, trigger, trigger type, house or combat object
// type). Anything else is recorded as a bad reference.
void Decode_Target(const char* field, uint32_t target);
// The same test without recording.
bool Target_Is_Live(uint32_t target);
