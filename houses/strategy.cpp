// The computer player's strategy pass and its actions.
#include "houses/house.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"

int HouseClass::Strategy_Pass()
{
    GAME_ASSERT(IsActive);
    return 75 + CurrentScenario.SyncRandom.Range(1, 7);
}

bool HouseClass::Fire_Sale()
{
    GAME_ASSERT(IsActive);
    return false;
}

bool HouseClass::Act_Fire_Sale(int) { return false; }
bool HouseClass::Act_Raise_Money(int) { return false; }
bool HouseClass::Act_Lower_Power(int) { return false; }
bool HouseClass::Act_Sell_Power(int) { return false; }
bool HouseClass::Act_Attack(int) { return false; }
