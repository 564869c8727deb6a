/*
 * Keeps a layer's objects in draw order and carries them through a saved game as target numbers.
 * Insertion and the per-frame pass compare the same key. Code_Pointers or Load fills Coded, and
 * Decode_Pointers later turns it back into pointers, once the objects exist; Save works from the
 * live pointers and leaves Coded alone.
 */
#include "model/layer.h"

#include "library/pipe.h"
#include "library/straw.h"
#include "model/object.h"
#include "shell/gameassert.h"

uint32_t Layer_Sort_Key(const ObjectClass* object) { return object->Sort_Coord(); }

bool LayerClass::Submit(ObjectClass* object, bool sorted)
{
    if (sorted) return Add_Sorted(object);
    return Add(object);
}

bool LayerClass::Add_Sorted(ObjectClass* object)
{
    // Appending first makes the room; the new object is last, so the search stops short of it.
    // With keys 10, 20, 30, a new 20 takes index 2 and 30 shifts to 3.
    if (!Add(object)) return false;
    uint32_t key = Layer_Sort_Key(object);
    int place = Count() - 1;
    for (int i = 0; i < Count() - 1; i++) {
        if (Layer_Sort_Key((*this)[i]) > key) {
            place = i;
            break;
        }
    }
    for (int i = Count() - 1; i > place; i--) (*this)[i] = (*this)[i - 1];
    (*this)[place] = object;
    return true;
}

void LayerClass::Sort()
{
    for (int i = 0; i < Count() - 1; i++) {
        // Strictly less, so equal keys never swap. Keys 30, 20, 10 become 20, 30, 10 after one
        // pass.
        if (Layer_Sort_Key((*this)[i + 1]) < Layer_Sort_Key((*this)[i])) {
            ObjectClass* swap = (*this)[i];
            (*this)[i] = (*this)[i + 1];
            (*this)[i + 1] = swap;
            // The moved entry is not compared again in the same pass: an
            // entry moves at most one place a frame.
            i++;
        }
    }
}

void LayerClass::Code_Pointers()
{
    Coded.Clear();
    for (int i = 0; i < Count(); i++) {
        GAME_ASSERT((*this)[i] != nullptr);
        Coded.Add(As_Target((*this)[i]));
    }
}

bool LayerClass::Decode_Pointers()
{
    // Coded is emptied on success and failure alike, so each decode needs a fresh Code_Pointers or
    // Load.
    Delete_All();
    for (int i = 0; i < Coded.Count(); i++) {
        ObjectClass* object = As_Object(Coded[i]);
        if (object == nullptr || !Add(object)) {
            Delete_All();
            Coded.Clear();
            return false;
        }
    }
    Coded.Clear();
    return true;
}

namespace {

void Put_U32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; i++) at[i] = uint8_t(value >> (8 * i));
}

bool Get_U32(StrawClass& straw, uint32_t& value)
{
    uint8_t bytes[4];
    if (straw.Get(bytes, 4) != 4) return false;
    // Widened before shifting, since a high byte of 128 or more would overflow a signed int.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

}  // namespace

bool LayerClass::Save(PipeClass& pipe) const
{
    uint8_t bytes[4];
    Put_U32(bytes, uint32_t(Count()));
    pipe.Put(bytes, 4);
    for (int i = 0; i < Count(); i++) {
        GAME_ASSERT((*this)[i] != nullptr);
        Put_U32(bytes, As_Target((*this)[i]));
        pipe.Put(bytes, 4);
    }
    return true;
}

bool LayerClass::Load(StrawClass& straw, int limit)
{
    Clear();
    Coded.Clear();
    uint32_t count = 0;
    if (!Get_U32(straw, count)) return false;
    // Tested before any entry is read; a negative limit counts as 0 and admits only an empty
    // layer.
    if (count > uint32_t(limit < 0 ? 0 : limit)) return false;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t target = 0;
        if (!Get_U32(straw, target) || !Coded.Add(target)) {
            Coded.Clear();
            return false;
        }
    }
    return true;
}
