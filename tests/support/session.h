// The session the skirmish dialog leaves for one person: "Local" of the
// Greeks in the colour given, and three computer players, each with 10,000
// credits, at technology level 10. Free of the test framework, so that the
// fuzz targets and the benchmarks set a skirmish up the same way.
#pragma once

#include <cstdio>

#include "net/session.h"
#include "shell/choose.h"

namespace testsupport {

inline void Skirmish_Session(int colour, bool bases, int units)
{
    Session.Type = GAME_SKIRMISH;
    Session.Free_Lists();
    NetNode* me = new NetNode;
    std::snprintf(me->Name, sizeof me->Name, "Local");
    me->Color = static_cast<uint8_t>(colour);
    me->Side = HOUSE_GREECE;
    Session.Players.Add(me);
    Session.NumPlayers = 1;
    Session.AIPlayers = 3;
    Session.Credits = 10000;
    Session.Bases = bases;
    Session.UnitCount = units;
    BuildLevel = 10;
}

}  // namespace testsupport
