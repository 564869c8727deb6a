// Layers: ordered lists of objects. The display keeps three (ground, air,
// top); the ground layer is sorted a little every frame by each object's
// sort coordinate so that nearer objects draw over farther ones. The logic
// layer is built on the same class.
#pragma once

#include <cstdint>
#include <string>

#include "model/object.h"
#include "model/target.h"
#include "model/vector.h"

class PipeClass;
class RecordWalker;
class StrawClass;

class LayerClass : public DynamicVectorClass<ObjectClass*> {
public:
    LayerClass() = default;

    virtual void Init() { Clear(); }
    virtual void Init_Once() {}
    // Around a saved game: the entries as target numbers (Coded), and back.
    virtual void Code_Pointers();
    // False, with the layer emptied, when an entry names no live object.
    virtual bool Decode_Pointers();

    // Adds an object: sorted into place, or at the end.
    bool Submit(ObjectClass* object, bool sorted = false);
    // Before the first entry whose sort key is greater; equal keys keep the
    // order in which they came.
    bool Add_Sorted(ObjectClass* object);
    // One pass of neighbour swaps toward sort-key order; an entry moves at
    // most one place a pass, so a layer settles over several frames.
    void Sort();

    // The saved form: a 4-byte count, then each entry as its 4-byte target
    // number, little-endian. Load reads the numbers into Coded, to be
    // resolved by Decode_Pointers once every object is back; it refuses a
    // short input and a count above the limit (the most objects the heaps
    // can hold), leaving the layer empty.
    bool Save(PipeClass& pipe) const;
    bool Load(StrawClass& straw, int limit);

    // Target numbers of a coded layer, or of one just read.
    DynamicVectorClass<TARGET> Coded;
};

// The sort key of a layer entry: its sort coordinate, y in the high half.
uint32_t Layer_Sort_Key(const ObjectClass* object);
