// The session the skirmish dialog leaves for one person: "Local" of the
// Greeks in the colour given, and three computer players, each with 10,000
// credits, at technology level 10. Free of the test framework, so that the
// fuzz targets and the benchmarks set a skirmish up the same way. Also a
// LAN game's session as the set-up dialogs leave it. Both grow ore, as the
// kit's multiplayer defaults have the dialogs choose.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "net/session.h"
#include "shell/choose.h"
#include "shell/special.h"

namespace testsupport {

inline void Choose_Ore(bool on)
{
    Session.Gravlite = on ? 1 : 0;
    constexpr uint32_t bits = SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS;
    SpecialFlags = on ? (SpecialFlags | bits) : (SpecialFlags & ~bits);
}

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
    Choose_Ore(true);
}

// A LAN game of the named players (the first this machine), all Greeks,
// with one computer player, bases, 6 units and 10,000 credits each, at
// technology level 10.
inline void Lan_Session(std::initializer_list<const char*> names)
{
    Session.Free_Lists();
    for (const char* name : names) {
        NetNode* node = new NetNode;
        std::snprintf(node->Name, sizeof node->Name, "%s", name);
        node->Color = static_cast<uint8_t>(Session.Players.Count() * 2 + 1);
        node->Side = HOUSE_GREECE;
        Session.Players.Add(node);
    }
    Session.NumPlayers = Session.Players.Count();
    Session.AIPlayers = 1;
    Session.Credits = 10000;
    Session.Bases = true;
    Session.UnitCount = 6;
    BuildLevel = 10;
    Choose_Ore(true);
    Session.Type = GAME_IPX;
}

}  // namespace testsupport
