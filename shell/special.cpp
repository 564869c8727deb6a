/*
 * Overwrites the rules' two ore flags from SpecialFlags, unless the game is single-player.
 */
#include "shell/special.h"

#include "net/session.h"
#include "shell/rules.h"

uint32_t SpecialFlags = 0;

void Apply_Ore_Options()
{
    if (Session.Type == GAME_NORMAL) return;
    Rules.OreGrows = (SpecialFlags & SPECIAL_ORE_GROWS) != 0;
    Rules.OreSpreads = (SpecialFlags & SPECIAL_ORE_SPREADS) != 0;
}
