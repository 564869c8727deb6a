// The game's assertion handler: a failed check of a game class is reported
// on the debug screen, to the debugger output and into "ASSERT.TXT", and the
// program ends.
#pragma once

[[noreturn]] void Game_Assert(const char* expression, int line, const char* module);

#define GAME_ASSERT(expression) \
    ((expression) ? (void)0 : Game_Assert(#expression, __LINE__, __FILE__))
