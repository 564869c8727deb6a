// A house's capture-the-flag flag: planted in a cell (its first cell is its
// home, marked by the flag-home overlay) or carried by a vehicle.
#include "houses/house.h"

#include "display/cell.h"
#include "editor/mapedit.h"
#include "model/coord.h"
#include "model/foot.h"
#include "model/techno.h"
#include "model/target.h"
#include "shell/scenario.h"
#include "units/unit.h"

namespace {

constexpr uint8_t OVERLAY_FLAG_HOME = 20;  // "FPLS"
constexpr int FLAG_SEARCH_RADIUS = 31;
constexpr int FLAG_HOME_BLOWS = 5;
constexpr int WARHEAD_HIGH_EXPLOSIVE = 1;

}  // namespace

// Takes the flag off the given vehicle or cell and reports whether one was there. FlagCarrier is
// cleared only when the removal succeeded and the target was the recorded carrier; set_home gives
// up the home cell even if no flag was removed.
bool HouseClass::Flag_Remove(TARGET target, bool set_home)
{
    if (target == TARGET_NONE) return false;
    bool removed = false;
    if (Target_Kind(target) == RTTI_UNIT) {
        UnitClass* unit = As_Unit(target);
        removed = unit != nullptr && unit->IsActive && unit->Flag_Remove();
    } else if (Target_Kind(target) == RTTI_CELL) {
        CELL cell = As_Cell_Number(target);
        removed = Map.Is_Valid_Cell(cell) && Map.In_Playfield(cell) && Map[cell].Flag_Remove();
    }
    if (removed && FlagCarrier == target) FlagCarrier = TARGET_NONE;
    // A FlagCell of 0 stands for no home, so cell 0 cannot serve as one.
    if (set_home && FlagCell != 0) {
        CELL home = CELL(FlagCell);
        if (Map.Is_Valid_Cell(home)) {
            Map[home].OverlayType = CELL_OVERLAY_NONE;
            Map.Mark_Cell_For_Redraw(home);
        }
        FlagCell = 0;
    }
    return removed;
}

// Plants the flag in the cell or, when that refuses it, in a near one that accepts it. The old
// flag comes off first, while FlagCarrier still tells where it is.
bool HouseClass::Flag_Attach(CELL cell, bool set_home)
{
    if (!Map.Is_Valid_Cell(cell) || !Map.In_Playfield(cell)) return false;
    Flag_Remove(FlagCarrier, set_home);

    CELL placed = -1;
    if (Map[cell].Flag_Place(Type_Number())) {
        placed = cell;
    } else {
        // Outward ring by ring, each walked from a random direction one way
        // round or the other.
        const COORDINATE centre = Cell_Center_Coord(cell);
        for (int radius = 1; radius <= FLAG_SEARCH_RADIUS && placed == -1; ++radius) {
            const bool clockwise = CurrentScenario.SyncRandom(0, 99) < 50;
            int direction = CurrentScenario.SyncRandom(0, 7);
            for (int step = 0; step < 8 && placed == -1; ++step) {
                // Eight directions share a circle of 256 steps, so direction 3 becomes 96.
                COORDINATE coord = Move_Coord(centre, uint8_t(direction * 32), int16_t(radius * 256));
                CELL next = Cell_Of_Coord(coord);
                if (Map.Is_Valid_Cell(next) && Map.In_Playfield(next) && Map[next].Flag_Place(Type_Number())) {
                    placed = next;
                }
                // Adding 7 and keeping the low three bits steps back by one: 5 becomes 4, and 0
                // becomes 7.
                direction = (direction + (clockwise ? 1 : 7)) & 7;
            }
        }
    }
    if (placed == -1) return false;
    FlagCarrier = Cell_As_Target(placed);
    // With set_home, Flag_Remove has already cleared the old home's overlay. A house without a
    // home gets one here even unasked.
    if (set_home || FlagCell == 0) {
        Map[placed].OverlayType = OVERLAY_FLAG_HOME;
        FlagCell = int16_t(placed);
    }
    return true;
}

// A vehicle that is null, inactive or off the map is refused before the old flag is touched. Here
// set_home only drops the present home; a carried flag founds none.
bool HouseClass::Flag_Attach(UnitClass* unit, bool set_home)
{
    if (unit == nullptr || !unit->IsActive || unit->IsInLimbo) return false;
    Flag_Remove(FlagCarrier, set_home);
    unit->Flag_Attach(Type_Number());
    FlagCarrier = As_Target(unit);
    return true;
}

void HouseClass::Flag_Redraw()
{
    // Drawn again every frame, the flag waves.
    if (Target_Kind(FlagCarrier) == RTTI_UNIT) {
        UnitClass* unit = As_Unit(FlagCarrier);
        if (unit != nullptr && unit->IsActive) unit->Mark_On_Map(MARK_REDRAW);
    } else if (FlagCarrier != TARGET_NONE && Target_Kind(FlagCarrier) == RTTI_CELL) {
        CELL cell = As_Cell_Number(FlagCarrier);
        if (Map.Is_Valid_Cell(cell)) Map[cell].Redraw_Objects(false);
    }
}

void HouseClass::Clear_Flag_Home()
{
    CELL home = CELL(FlagCell);
    if (!Map.Is_Valid_Cell(home)) return;
    TechnoClass* object = Map[home].Techno_At_Point(0, 0);
    if (object == nullptr) return;
    // Whatever stands on the flag's home is sent away; what cannot or will
    // not go is destroyed.
    object->Scatter(0, true);
    // A mover that took a destination is spared; a building goes on to the blows.
    if (Is_Foot_Kind(object->What_Am_I()) && static_cast<const FootClass*>(object)->Destination != TARGET_NONE) return;
    for (int blow = 0; blow < FLAG_HOME_BLOWS; ++blow) {
        // Read anew for each blow, so that each is worth the strength left at that moment.
        int damage = object->Strength;
        ResultType result = object->Take_Damage(damage, 0, WARHEAD_HIGH_EXPLOSIVE, nullptr, true);
        if (result == DAMAGE_DESTROYED || !object->IsActive || object->IsInLimbo) break;
    }
}
