// A thing leaves the game: everything that may hold its target number
// forgets it, so that no reference outlives what it names.
#pragma once

#include <cstdint>

// A trigger's target leaves the logic pass's trigger list; every house
// forgets it (its capture target, its trigger list). Every live map object
// (aircraft, animations, buildings, projectiles, infantry, terrain objects,
// vehicles, ships) is told to forget the target through its Detach; with
// everything, the holders that keep a target only while it exists let go of
// it too. Teams, team types and triggers hold no targets yet.
void Detach_From_All(uint32_t target, bool everything = true);
