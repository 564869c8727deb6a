// A thing leaves the game: everything that may hold its target number
// forgets it, so that no reference outlives what it names.
#pragma once

#include <cstdint>

// In this order: every house (its capture target, its trigger list); every
// team (its targets, its trigger) and team type (its trigger type); every
// live map object (units, ships, aircraft, buildings, projectiles,
// infantry, animations, terrain objects) through its Detach, where with
// everything the holders that keep a target only while it exists let go of
// it too; the map (its cells and its trigger list) and the logic pass's
// trigger list; for a trigger type, every instance of it, which leaves the
// game in turn; last every trigger and every trigger type (whose actions
// forget a team type or trigger type).
void Detach_From_All(uint32_t target, bool everything = true);
