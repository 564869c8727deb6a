/*
 * Prepares the houses of a multiplayer game and puts their first units on the map.
 * Create_Multiplayer_Houses hands out houses from Multi1 upward, first to players and then to
 * computer players, and Remove_Unused_Computer_Houses empties the surplus. Create_Start_Forces
 * then spreads the houses over the map's start waypoints and deals each its vehicles and soldiers,
 * which Place_Near_Cell fits in around the start cell. Random choices come from the scenario's
 * SyncRandom through Sync(), so adding, dropping or reordering a draw changes all that follows and
 * must happen alike on every machine.
 */
#include "shell/multihouse.h"

#include <algorithm>
#include <cstdint>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/choose.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int COLOR_COUNT = PLAYER_COLOR_COUNT;
// The computer players' limits.
constexpr int AI_MAX_UNITS = 80;
constexpr int AI_MAX_BUILDINGS = 60;
constexpr int AI_MAX_INFANTRY = 60;
constexpr int AI_MAX_VESSELS = 60;
// The start cell draws before a house takes a random playfield cell.
constexpr int START_DRAWS = 201;
constexpr int PLACE_RADIUS = 31;

RandomClass& Sync() { return CurrentScenario.SyncRandom; }

// The players and computer players a game can have: one house each, from
// Multi1 to Multi8.
int Player_Houses() { return std::min(Session.Players.Count(), MULTI_HOUSE_COUNT); }
// Bounds both the houses that get start forces and the range of the draws in Start_Cell.
int Slots() { return std::clamp(Session.PlayerSlots, 0, MULTI_HOUSE_COUNT); }

bool Is_Soviet(const HouseClass& house) { return house.ActLike == HOUSE_USSR || house.ActLike == HOUSE_BAD; }

// The starting vehicles by technology level: each record is one of each of
// its side's types.
struct VehicleRecord {
    // The lowest BuildLevel that reaches the record. Available needs the records in ascending
    // order of it.
    int Level;
    const char* Allied[2];
    // A null name means that the side gets one vehicle fewer from this record.
    const char* Soviet[2];
};
constexpr VehicleRecord VehicleRecords[] = {
    {0, {"2TNK", "1TNK"}, {"3TNK", nullptr}},
    {5, {"APC", nullptr}, {"V2RL", nullptr}},
    {8, {"ARTY", "JEEP"}, {"3TNK", nullptr}},
    {10, {"2TNK", "2TNK"}, {"4TNK", nullptr}},
};

// The starting soldiers by technology level: a count of one type a side.
struct InfantryRecord {
    int Level;
    int AlliedCount;
    const char* Allied;
    int SovietCount;
    const char* Soviet;
};
constexpr InfantryRecord InfantryRecords[] = {
    {0, 1, "E1", 1, "E1"},   {2, 1, "E3", 1, "E2"},  {4, 1, "E3", 1, "E4"},     {5, 1, "E6", 1, "E6"},
    {6, 1, "SPY", 1, "DOG"}, {10, 1, "THF", 1, "DOG"}, {12, 1, "MEDI", 2, "DOG"},
};

// The records a level reaches: all from the first up to the last whose
// level it reaches.
template <typename Record, size_t N>
int Available(const Record (&records)[N])
{
    // At BuildLevel 7 the vehicle records for levels 0 and 5 are reached and the one for 8 is not,
    // which gives 2.
    int count = 0;
    for (size_t i = 0; i < N; ++i) {
        if (BuildLevel >= records[i].Level) count = int(i) + 1;
    }
    return count;
}

// Picks dealt one at a time to the records in turn from the first.
int Picks_Of(int total, int records, int record)
{
    // 20 picks over 3 records give 7, 7 and 6: the remainder of 2 goes to the first two records.
    // Without records there is nothing to divide by, so the answer is 0.
    if (records <= 0 || total <= 0) return 0;
    return total / records + (record < total % records ? 1 : 0);
}

// A cell number is y * 128 + x, seven bits each: cell 1290 is x 10, y 10.
int Cell_X(CELL cell) { return cell & 127; }
int Cell_Y(CELL cell) { return (cell >> 7) & 127; }

CELL Held_In_Playfield(int x, int y)
{
    // A playfield starting at 10 and 50 wide keeps x within 10 to 59. Counting a width of 0 as 1
    // keeps the upper bound from falling below the lower, which std::clamp does not allow.
    x = std::clamp(x, int(Map.PlayfieldX), int(Map.PlayfieldX + std::max(Map.PlayfieldWidth, 1) - 1));
    y = std::clamp(y, int(Map.PlayfieldY), int(Map.PlayfieldY + std::max(Map.PlayfieldHeight, 1) - 1));
    return CELL(y * 128 + x);
}

// Puts the object at the cell's centre when the cell is in the playfield
// and free of combat objects (soldiers share a cell with soldiers).
bool Place_In(TechnoClass* object, CELL cell)
{
    if (!Map.In_Playfield(cell)) return false;
    const TechnoClass* occupant = Map[cell].Techno_At_Point(0, 0);
    if (occupant != nullptr &&
        !(occupant->What_Am_I() == RTTI_INFANTRY && object->What_Am_I() == RTTI_INFANTRY)) {
        return false;
    }
    // Unlimbo has the last word: it can still refuse a cell that passed the checks above.
    return object->Unlimbo(Cell_Center_Coord(cell), 0);
}

// A new object placed near the scatter centre; guarding the area for a
// computer house; deleted when no cell takes it. False when the heap had no
// room for it.
template <typename Object>
bool Start_Object(int type, HouseClass& house, CELL centre)
{
    Object* object = new Object(type, house.Type_Number());
    if (object == nullptr) return false;
    // An object that finds no place is deleted, yet the result is still true: the pick is lost,
    // not repeated, and the dealing goes on. Only false stops it.
    if (Place_Near_Cell(object, centre)) {
        if (!house.IsHuman) object->Set_Mission(MISSION_GUARD_AREA);
    } else {
        delete object;
    }
    return true;
}

// The vehicle that starts the house's base (or carries its flag), at the
// start cell; deleted when it finds no place.
UnitClass* Start_Vehicle(const char* name, HouseClass& house, CELL start, bool near)
{
    int type = UnitTypeClass::Type_From_Name(name);
    if (type < 0) return nullptr;
    UnitClass* unit = new UnitClass(type, house.Type_Number());
    if (unit == nullptr) return nullptr;
    if (unit->Unlimbo(Cell_Center_Coord(start), 0)) return unit;
    // With near false the vehicle stands on the start cell itself or not at all.
    if (near && Place_Near_Cell(unit, start)) return unit;
    delete unit;
    return nullptr;
}

void Clear_Flag_Fields(HouseClass& house)
{
    house.FlagCarrier = TARGET_NONE;
    house.FlagCell = 0;
}

// The start cell of a house: one of the ordered candidates not yet used,
// else a random playfield cell; -1 when the playfield has no cell.
CELL Start_Cell(const CELL* ordered, int count, bool* used)
{
    // A draw can miss, either because the candidate is used or because the map has fewer
    // candidates than slots: with 4 slots and 2 candidates, 2 and 3 always miss. The limit on
    // draws ends the search when nothing is left to find.
    for (int draw = 0; draw < START_DRAWS; ++draw) {
        int q = Sync().Range(0, Slots() - 1);
        if (q >= 0 && q < count && !used[q]) {
            used[q] = true;
            return ordered[q];
        }
    }
    // Without this check the loop below would never end on an empty playfield, as no cell could
    // lie inside it.
    if (Map.PlayfieldWidth <= 0 || Map.PlayfieldHeight <= 0) return -1;
    CELL cell;
    do {
        cell = CELL(Sync().Range(0, MAP_CELL_TOTAL - 1));
    } while (!Map.In_Playfield(cell));
    return cell;
}

// The base vehicle or flag truck goes first, while the start cell is still free of the house's
// other units. Vehicles and then soldiers follow, each record around a random centre of its own
// near the start.
void Start_Forces_Of(HouseClass& house, CELL start)
{
    const bool soviet = Is_Soviet(house);
    const bool flag = (SpecialFlags & SPECIAL_CAPTURE_THE_FLAG) != 0;
    if (Session.Bases) {
        UnitClass* mcv = Start_Vehicle("MCV", house, start, true);
        if (mcv != nullptr) {
            // Cleared before Flag_Attach, so that the attachment is not wiped again.
            Clear_Flag_Fields(house);
            if (flag) house.Flag_Attach(mcv, false);
        }
    } else if (flag) {
        Start_Vehicle("TRUK", house, start, false);
        Clear_Flag_Fields(house);
    }

    // Two thirds of the units are vehicles, the rest soldiers.
    const int64_t units = std::max(Session.UnitCount, 0);
    // A unit count of 10 gives 6 vehicle picks and 4 soldier picks. These are picks, not objects:
    // one Allied pick from the first record makes both a 2TNK and a 1TNK.
    const int vehicle_picks = int(units * 2 / 3);
    const int infantry_picks = int(units - vehicle_picks);

    bool room = true;
    const int vehicle_records = Available(VehicleRecords);
    for (int r = 0; r < vehicle_records; ++r) {
        // Drawn even when the record gets no picks or there is no room left, so the number of
        // these draws does not depend on either.
        CELL centre = Random_Cell_Near(start, 4);
        const VehicleRecord& record = VehicleRecords[r];
        for (int pick = Picks_Of(vehicle_picks, vehicle_records, r); pick > 0 && room; --pick) {
            for (const char* name : soviet ? record.Soviet : record.Allied) {
                int type = name != nullptr ? UnitTypeClass::Type_From_Name(name) : -1;
                if (type >= 0 && room) room = Start_Object<UnitClass>(type, house, centre);
            }
        }
    }
    // A full heap of vehicles does not keep the soldiers from being made.
    room = true;
    const int infantry_records = Available(InfantryRecords);
    for (int r = 0; r < infantry_records; ++r) {
        CELL centre = Random_Cell_Near(start, 4);
        const InfantryRecord& record = InfantryRecords[r];
        const int type = InfantryTypeClass::Type_From_Name(soviet ? record.Soviet : record.Allied);
        const int count = soviet ? record.SovietCount : record.AlliedCount;
        for (int pick = Picks_Of(infantry_picks, infantry_records, r); pick > 0 && room && type >= 0; --pick) {
            for (int n = 0; n < count && room; ++n) room = Start_Object<InfantryClass>(type, house, centre);
        }
    }
}

}  // namespace

// Players get houses by colour, not by their place in the list: with colours 5 and 2 listed in
// that order, the second player gets Multi1 and the first Multi2. The computer players continue
// from the next house number.
void Create_Multiplayer_Houses()
{
    bool color_taken[COLOR_COUNT] = {};
    bool player_taken[MULTI_HOUSE_COUNT] = {};
    const int players = Player_Houses();
    int house_number = HOUSE_MULTI1;
    for (int k = 0; k < players; ++k, ++house_number) {
        // The lowest colour first; the earlier of two with one colour.
        int best = -1;
        for (int i = 0; i < players; ++i) {
            if (player_taken[i]) continue;
            if (best < 0 || Held_Color(Session.Players[i]->Color) < Held_Color(Session.Players[best]->Color)) best = i;
        }
        NetNode& player = *Session.Players[best];
        const int color = Held_Color(player.Color);
        // Marked before the house is looked up, so a player whose house does not exist still uses
        // up a turn, a colour and a house number.
        player_taken[best] = true;
        color_taken[color] = true;

        HouseClass* house = HouseClass::Find_By_Type(house_number);
        if (house == nullptr) {
            platform::Debug_Printf("Multiplayer house %d does not exist: player \"%.11s\" has none\n", house_number,
                                   player.Name);
            continue;
        }
        house->Set_Player_Name(player.Name);
        house->IsHuman = 1;
        house->Init_Data(color, player.Side, Session.Credits);
        // The first player in the list is the one PlayerPtr follows, whichever house the colour
        // order gave it.
        if (best == 0) PlayerPtr = house;
        house->Settings.TechLevel = BuildLevel;
        player.HouseID = int8_t(house_number);
    }

    for (int a = 0; a < Session.AIPlayers && house_number <= HOUSE_MULTI8; ++a, ++house_number) {
        // 0 to 49 gives Greece and 50 to 99 the USSR, an even chance.
        const int side = Sync().Range(0, 99) < 50 ? HOUSE_GREECE : HOUSE_USSR;
        int color;
        // Repeats until it hits a colour nobody holds, so it needs at least one to be left. The
        // number of draws depends on the colours already taken.
        do {
            color = Sync().Range(0, COLOR_COUNT - 1);
        } while (color_taken[color]);
        color_taken[color] = true;

        HouseClass* house = HouseClass::Find_By_Type(house_number);
        if (house == nullptr) {
            platform::Debug_Printf("Multiplayer house %d does not exist: a computer player has none\n", house_number);
            continue;
        }
        house->Settings.MaxUnit = AI_MAX_UNITS;
        house->Settings.MaxBuilding = AI_MAX_BUILDINGS;
        house->Settings.MaxInfantry = AI_MAX_INFANTRY;
        house->Settings.MaxVessel = AI_MAX_VESSELS;
        house->IsHuman = 0;
        house->IsProducing = 1;
        house->IQ = Rules.MaxIQ;
        house->Init_Data(color, side, Session.Credits);
        house->Settings.TechLevel = BuildLevel;
    }
}

// Must run after Create_Multiplayer_Houses, which sets IsHuman. With one player in Multi1 and two
// computer players, Multi2 and Multi3 stay, and any later computer house is emptied.
void Remove_Unused_Computer_Houses()
{
    int computers = 0;
    for (int number = HOUSE_MULTI1; number <= HOUSE_MULTI8; ++number) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        if (house == nullptr || house->IsHuman) continue;
        if (++computers > Session.AIPlayers) house->Delete_Everything();
    }
}

void Create_Start_Forces()
{
    CELL candidates[START_CANDIDATE_COUNT];
    int count = 0;
    for (int w = 0; w < START_CANDIDATE_COUNT; ++w) {
        CELL cell = CurrentScenario.Waypoints[w];
        // Waypoints without a cell on the map are left out and the rest close up, so count is the
        // number of usable start cells.
        if (cell >= 0 && cell < MAP_CELL_TOTAL) candidates[count++] = cell;
    }
    CELL ordered[START_CANDIDATE_COUNT];
    Order_Start_Positions(candidates, count, ordered);
    bool used[START_CANDIDATE_COUNT] = {};

    for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + Slots(); ++number) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        if (house == nullptr) continue;
        // Called once for each existing house in number order. The used marks are shared between
        // the calls, so two houses never get the same candidate.
        CELL start = Start_Cell(ordered, count, used);
        if (start < 0) {
            platform::Debug_Printf("The map has no playfield: house %d gets no start forces\n", number);
            continue;
        }
        Start_Forces_Of(*house, start);
    }
}

// Tries the cell itself, then widening rings up to PLACE_RADIUS cells away. Each ring starts in a
// random direction and is tried twice: first at its eight exact points, then at a random cell
// within one of each. The first cell that takes the object ends the search, so the number of draws
// depends on what is in the way.
bool Place_Near_Cell(TechnoClass* object, CELL cell)
{
    if (object == nullptr) return false;
    if (Place_In(object, cell)) return true;
    for (int radius = 1; radius <= PLACE_RADIUS; ++radius) {
        const int first = Sync().Range(0, 7);
        for (int pass = 0; pass < 2; ++pass) {
            for (int step = 0; step < 8; ++step) {
                // The mask wraps the direction round: starting from 6, the order is 6, 7, 0, 1 and
                // on to 5.
                CELL near = Cell_In_Direction(cell, (first + step) & 7, radius);
                if (pass == 1) near = Random_Cell_Near(near, 1);
                // Near the playfield's edge the clamping can lead back to the centre cell, which
                // has already been refused.
                if (near != cell && Place_In(object, near)) return true;
            }
        }
    }
    return false;
}

// The first position is random, and each later one is the candidate farthest from those already
// chosen. The candidates array is used up on the way, so the caller must not read it afterwards.
void Order_Start_Positions(CELL* candidates, int count, CELL* out)
{
    int remaining = count;
    auto take = [&](int index) {
        CELL cell = candidates[index];
        // Closing the gap keeps the others in their order, on which Farthest_Candidate's choice
        // between equals depends.
        for (int i = index; i + 1 < remaining; ++i) candidates[i] = candidates[i + 1];
        --remaining;
        return cell;
    };
    // The first draw is made with no candidate too.
    const int first = Sync().Range(0, count - 1);
    if (count <= 0) return;
    out[0] = take(first);
    for (int i = 1; i < count; ++i) out[i] = take(Farthest_Candidate(out, i, candidates, remaining));
}

// A candidate is worth the distance to its nearest taken cell, and the highest worth wins: one at
// 10 and 90 from two taken cells loses to one at 40 and 50.
int Farthest_Candidate(const CELL* taken, int taken_count, const CELL* candidates, int candidate_count)
{
    int best = 0;
    int best_distance = -1;
    for (int c = 0; c < candidate_count; ++c) {
        int nearest = 65535;
        for (int t = 0; t < taken_count; ++t) {
            nearest = std::min(nearest, Distance_Between(Cell_Center_Coord(taken[t]), Cell_Center_Coord(candidates[c])));
        }
        // With >= the later of two equal candidates wins. A plain > would favour the earlier one
        // and change the start order.
        if (nearest >= best_distance) {
            best_distance = nearest;
            best = c;
        }
    }
    return best;
}

// Makes four draws in a fixed order, size and sign for x and then for y, even when a size comes
// out as 0. The result is held in the playfield, so near an edge it can be closer than drawn.
CELL Random_Cell_Near(CELL cell, int distance)
{
    int x = Cell_X(cell);
    int y = Cell_Y(cell);
    const int dx = Sync().Range(0, distance);
    x += Sync().Range(0, 99) >= 50 ? -dx : dx;
    const int dy = Sync().Range(0, distance);
    y += Sync().Range(0, 99) >= 50 ? -dy : dy;
    return Held_In_Playfield(x, y);
}

CELL Cell_In_Direction(CELL cell, int direction, int distance)
{
    // Direction 0 lowers y, 2 raises x, 4 raises y and 6 lowers x, with the diagonals between
    // them. From cell 1290 (10, 10), direction 1 at distance 3 leads to (13, 7), cell 909, if the
    // playfield reaches that far.
    static constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    int x = Cell_X(cell);
    int y = Cell_Y(cell);
    // Any other direction leaves the cell where it is, apart from the clamping below.
    if (direction >= 0 && direction < 8) {
        x += DX[direction] * distance;
        y += DY[direction] * distance;
    }
    return Held_In_Playfield(x, y);
}
