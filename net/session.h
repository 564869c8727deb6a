// The session: how the game is played (single player or one of the
// multiplayer kinds). Only what the object layer reads is here so far; the
// multiplayer layer fills in the rest.
#pragma once

#include <cstdint>

// Session types.
enum GameType : uint8_t {
    GAME_NORMAL = 0,
    GAME_MODEM = 1,
    GAME_NULL_MODEM = 2,
    GAME_IPX = 3,
    GAME_INTERNET = 4,
    GAME_SKIRMISH = 5,
};

class SessionClass {
public:
    GameType Type = GAME_NORMAL;
};

extern SessionClass Session;
