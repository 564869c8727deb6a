// How a house leaves the game: destroyed when its dying mark comes due,
// defeated in a multiplayer game when it has nothing left, and the
// session's score table that remembers the games of a multiplayer session.
#include "houses/house.h"

void HouseClass::Destroy_All()
{
}

void HouseClass::Multiplayer_Defeat()
{
    IsDefeated = 1;
}

void HouseClass::Tally_Score()
{
}
