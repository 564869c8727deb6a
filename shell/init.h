// Game initialisation: the steps that give the heaps their slots.
#pragma once

#include <string>

// Gives each type heap as many slots as its static type table has types,
// before the prototypes are copied in.
void Size_Type_Heaps();

// After "RULES.INI" is read: gives each object heap its [Maximums] capacity
// (the houses always 21), each owning its slots.
void Size_Object_Heaps();

// When the rules are read: gives the warhead and weapon type heaps their
// [Maximums] capacities ("Warhead", "Weapon"), before the rules create the
// types in them.
void Size_Rules_Type_Heaps();

// The shortages of heap slots that the rules maxima cause and that nothing
// else reports: fewer warhead or weapon slots than the rules create types,
// and no trigger type slots at all. Each shortage is one line of the
// result (empty when there is none) and is written to the debugger output.
std::string Check_Heap_Shortages();
