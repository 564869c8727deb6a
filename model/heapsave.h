// The heaps inside a saved game's body: which heaps it holds and in what
// order their records stand, and the two pointer passes over them. The
// saved game writes the records after the code pass; the loader reads every
// record and only then runs the decode pass, since a reference may name an
// element of any heap.
#pragma once

#include <string>

class PipeClass;
class StrawClass;

// Writes the records of Houses, TeamTypes, Teams, TriggerTypes, Triggers,
// Aircraft, Anims, Buildings, Bullets, Infantry, Overlays, Smudges,
// Templates, Terrains, Units, Factories and Vessels, in this order. False,
// with the heaps written so far in the pipe, when a heap cannot be written
// (a live element of a class that has no saved record).
bool Save_Heaps(PipeClass& pipe);

// Reads the same records into the empty heaps, then runs the decode pass.
// A saved game is outside input: on any fault (a heap refusing its record,
// a reference that names nothing live) every heap of the body is emptied
// again, so nothing half-read stays in play, and the reason is given.
bool Load_Heaps(StrawClass& straw, std::string& error);

// The pointer passes over the heaps: coding takes TeamTypes, Teams,
// Triggers, Aircraft, Anims, Buildings, Bullets, Infantry, Overlays,
// Smudges, Templates, Terrains, Units, Factories, Vessels and Houses last;
// decoding takes Houses first and then the same order. TriggerTypes has
// nothing to convert. Decoding is false, with the first bad reference in
// error, when a reference names nothing live.
void Code_Heap_Pointers();
bool Decode_Heap_Pointers(std::string& error);

// Empties every heap of the body at once (no destructor runs), as the
// scenario reset does.
void Release_Saved_Heaps();
