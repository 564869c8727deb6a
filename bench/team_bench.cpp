// One frame of 60 teams recruiting over full heaps of infantry, vehicles,
// aircraft and ships in a campaign game, against the 66.7 ms of a frame at
// 15 frames a second. Every object is of the teams' house but guards an
// area, so no team ever fills and each pass of every team searches every
// heap its five member classes name: the most a frame of team logic asks.
// The reference, timed in the same run over the same objects, is a plain
// loop that takes the same distances (each object of each class's heap to
// each team's search centre) and keeps the nearest. "vs_ref" is how many
// times slower ours is; "frame_ms" is our frame.
#include <benchmark/benchmark.h>

#include <climits>

#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "timing.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

constexpr int TEAM_HOUSE = 2;
constexpr int TEAM_COUNT = 60;

// Each team's search centre, for the reference loop.
COORDINATE Centres[TEAM_COUNT];

// The world, made at each call: a benchmark run in between may have made
// the heaps anew.
void Set_Up_World()
{
    // Nothing of the last world stays listed.
    for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
    Logic.Clear();
    // The heaps sized by the built-in rules, not by what an earlier
    // benchmark read or changed of them.
    Rules = RulesClass();
    Session.Type = GAME_NORMAL;
    GameRunning = true;
    Size_Type_Heaps();
    Size_Object_Heaps();
    HouseTypeClass::Populate_Heap();
    BuildingTypeClass::Populate_Heap();
    UnitTypeClass::Populate_Heap();
    InfantryTypeClass::Populate_Heap();
    VesselTypeClass::Populate_Heap();
    AircraftTypeClass::Populate_Heap();
    HouseClass::Create(TEAM_HOUSE);
    uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // Spread over the map, standing in play, guarding an area.
    auto place = [&](FootClass* object) {
        if (object == nullptr) return false;
        object->IsInLimbo = 0;
        object->Coord = Cell_Center_Coord(CELL(next() % MAP_CELL_TOTAL));
        object->Mission = MISSION_GUARD_AREA;
        return true;
    };
    while (place(new UnitClass(int(next() % UNIT_COUNT), TEAM_HOUSE))) {}
    while (place(new InfantryClass(int(next() % INFANTRY_COUNT), TEAM_HOUSE))) {}
    while (place(new AircraftClass(int(next() % AIRCRAFT_COUNT), TEAM_HOUSE))) {}
    while (place(new VesselClass(int(next() % VESSEL_COUNT), TEAM_HOUSE))) {}

    // Sixty teams of five classes each (infantry, a vehicle, an aircraft, a
    // ship and more infantry), each gathering at its own waypoint.
    for (int t = 0; t < TEAM_COUNT && t < WAYPOINT_COUNT; ++t) {
        TeamTypeClass* type = new TeamTypeClass("BENCH");
        if (type == nullptr) break;
        type->House = TEAM_HOUSE;
        type->MaxTeams = 1;
        const TechnoTypeClass* classes[5] = {
            InfantryTypeClass::Type_By_Index(t % INFANTRY_COUNT), UnitTypeClass::Type_By_Index(t % UNIT_COUNT),
            AircraftTypeClass::Type_By_Index(t % AIRCRAFT_COUNT), VesselTypeClass::Type_By_Index(t % VESSEL_COUNT),
            InfantryTypeClass::Type_By_Index((t + 7) % INFANTRY_COUNT)};
        for (const TechnoTypeClass* cls : classes) type->Members[type->ClassCount++] = {3, cls};
        CurrentScenario.Waypoints[t] = CELL(next() % MAP_CELL_TOTAL);
        Centres[t] = Cell_Center_Coord(CurrentScenario.Waypoints[t]);
        type->StartWaypoint = t;
        type->Create_Team();
    }
}

void Team_Frame()
{
    for (int index = 0; index < Teams.Count(); ++index) {
        TeamClass* team = Teams.Active_Ptr(index);
        team->Per_Tick_Logic();
        if (index >= Teams.Count() || Teams.Active_Ptr(index) != team) --index;
    }
}

template <class T>
int Nearest(const TypedHeapClass<T>& heap, COORDINATE centre)
{
    int best = INT_MAX;
    for (int i = 0; i < heap.Count(); ++i) {
        int distance = Distance_Between(heap.Active_Ptr(i)->Center_Coord(), centre);
        if (distance < best) best = distance;
    }
    return best;
}

// The same distances in a plain loop: for every team and class, every
// object of the heaps the search walks (the vehicles and ships of the
// class's type only, as the search filters them).
int64_t Plain_Distances()
{
    int64_t sum = 0;
    for (int t = 0; t < Teams.Count(); ++t) {
        const TeamTypeClass* type = Teams.Active_Ptr(t)->Class;
        COORDINATE centre = Centres[t];
        for (int m = 0; m < type->ClassCount; ++m) {
            const TechnoTypeClass* cls = type->Members[m].Class;
            switch (cls->What_Am_I()) {
                case RTTI_INFANTRYTYPE: sum += Nearest(Infantry, centre); break;
                case RTTI_AIRCRAFTTYPE: sum += Nearest(Aircraft, centre); break;
                case RTTI_UNITTYPE: {
                    int best = INT_MAX;
                    for (int i = 0; i < Units.Count(); ++i) {
                        const UnitClass* unit = Units.Active_Ptr(i);
                        if (&unit->Techno_Type_Class() != cls) continue;
                        int distance = Distance_Between(unit->Center_Coord(), centre);
                        if (distance < best) best = distance;
                    }
                    sum += best;
                    break;
                }
                case RTTI_VESSELTYPE: {
                    int best = INT_MAX;
                    for (int i = 0; i < Vessels.Count(); ++i) {
                        const VesselClass* vessel = Vessels.Active_Ptr(i);
                        if (&vessel->Techno_Type_Class() != cls) continue;
                        int distance = Distance_Between(vessel->Center_Coord(), centre);
                        if (distance < best) best = distance;
                    }
                    sum += best;
                    break;
                }
                default: break;
            }
        }
    }
    return sum;
}

void BM_Team_Frame_Recruiting(benchmark::State& state)
{
    Set_Up_World();
    for (auto _ : state) Team_Frame();
    int64_t sink = 0;
    auto [reference, own] = Fastest_In_Turns([&] { sink += Plain_Distances(); }, [] { Team_Frame(); });
    Keep(sink);
    state.counters["vs_ref"] = own / reference;
    state.counters["frame_ms"] = own * 1000.0;
    state.counters["within_66.7ms"] = own * 1000.0 <= 66.7 ? 1 : 0;
    state.counters["teams"] = double(Teams.Count());
    state.counters["objects"] = double(Units.Count() + Infantry.Count() + Aircraft.Count() + Vessels.Count());
    int members = 0;
    for (int t = 0; t < Teams.Count(); ++t) members += Teams.Active_Ptr(t)->MemberCount;
    state.counters["recruited"] = double(members);
    state.SetLabel("reference: a plain loop of the same distances to each team's search centre");
}
BENCHMARK(BM_Team_Frame_Recruiting)->Unit(benchmark::kMillisecond);

}  // namespace
