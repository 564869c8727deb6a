// The shapes of the effect types, found as the game finds every type's
// shape at start-up.
#pragma once

// The shape file of the name: a loose file on disk wins (read whole into
// memory this module keeps until the program ends), else the file inside
// the cached archives; each must hold every frame its header lists within
// its size, and null comes back when neither does.
const void* Load_Type_Shape(const char* filename);
