// Reinforcements: whole team types brought into play for a house, at its
// map edge or straight into a transport or building at their start
// waypoint, and aircraft flown in one type at a time.
#pragma once

#include <cstdint>

#include "model/missiontype.h"
#include "model/target.h"

class FootClass;
class HouseClass;
class ObjectClass;
class TeamTypeClass;
class TechnoClass;
class TechnoTypeClass;

// Delivers the team type: its objects are made, put into a team that
// starts its script at once, and come in. False when the type wants
// nobody, has no house, or nothing could be made.
bool Deliver_Reinforcements(TeamTypeClass* teamtype);
// Aircraft of a type that fly in from the house's edge with the mission,
// the target and destination when given; the number that entered.
int Deliver_Aircraft(HouseClass* house, int air, int number, MissionType mission, TARGET target, TARGET destination,
                     int8_t drop_kind);
// A facility without caller: a temporary team type "TEMP" of one object of
// the type (and one of the second type when given) with one step, the
// mission given, or an unload when only a second type is given, or a move
// to the house's entry cell. The type is deleted again when the delivery
// fails.
bool Reinforce_With_Temporary_Team(HouseClass* house, const TechnoTypeClass* type,
                                   const TechnoTypeClass* second, int mission, int argument);

// The steps of a delivery.
// The objects made, transports first, the rest in the first transport's
// hold; null when nothing was made.
FootClass* Build_Reinforcement_Chain(TeamTypeClass* teamtype);
// A transport vehicle with strength in or beside the cell, else the last
// building with strength there; null for none.
TechnoClass* Find_Host_Near(int cell);
// Puts the chain into the host; whether it took at least one.
bool Load_Into_Host(FootClass* chain, TechnoClass* host);
bool Is_All_Infantry(const FootClass* chain);
// Whether an attack plane finds an airfield of its house that no other of
// its house's planes (not lent) needs.
bool Has_Free_Airfield(const FootClass* plane);
