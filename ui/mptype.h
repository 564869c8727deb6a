// The choice of how a multiplayer game is connected: a serial or modem
// game, a skirmish against computer players, or a game on the local
// network, over the title picture. The serial and skirmish set-ups run from
// here; backing out of them comes back to the choice.
#pragma once

#include <cstdint>

#include "model/vector.h"

class ListBoxClass;

// The session type of the game chosen and set up: 1 or 2 for a modem or
// null-modem game, 5 for a skirmish, 3 for a network game (whose set-up is
// the caller's), 0 for Cancel or Escape.
uint8_t Select_Multiplayer_Type();

// Frees the texts of a list box the owner allocated with array new, taking
// every item out of the list.
void Delete_List_Items(ListBoxClass& list);

// Frees every record of a vector (each made with scalar new), in index
// order, and empties the vector.
template <class T>
void Delete_Vector_Items(DynamicVectorClass<T*>& vector)
{
    for (int i = 0; i < vector.Count(); ++i) delete vector[i];
    vector.Clear();
}
