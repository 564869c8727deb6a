// The special weapons that leave from buildings: the tech centre opens its
// door and sends the satellite up, the missile silo opens, sends the
// missile up and, from a high enough tech level, down onto its house's
// target.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"

using namespace building_detail;

namespace {

constexpr int ANIM_SPUTDOOR = 59;
// The door's stage at which the satellite leaves.
constexpr int DOOR_OPEN_STAGE = 19;

constexpr int WARHEAD_HE = 1;
constexpr int WARHEAD_FIRE = 3;
constexpr int WARHEAD_NUKE = 7;

constexpr int LAUNCH_STRENGTH = 200;
constexpr int SATELLITE_SPEED = 60;
constexpr int MISSILE_SPEED = 100;
// From tech level 11 on the missile that went up comes down again.
constexpr int MISSILE_DOWN_TECH_LEVEL = 10;
// Rows north of its target a descending missile appears.
constexpr int MISSILE_DROP_ROWS = 15;

// The door of the tech centre, 48 leptons west of its centre.
COORDINATE Door_Coord(const BuildingClass* building) { return Move_Coord(building->Center_Coord(), 192, 48); }

// The centre of the cell in the map's row 1 above the building's centre.
TARGET Sky_Above(const BuildingClass* building)
{
    CELL centre = Cell_Of_Coord(building->Center_Coord());
    return Cell_As_Target(CELL((centre & 127) + MAP_CELL_W));
}

// A projectile made and put on the map; none when the heap is full or it
// could not be placed (then it is deleted).
bool Launch(int type, TARGET target, BuildingClass* source, int warhead, int speed, COORDINATE from, int facing)
{
    BulletClass* bullet = new BulletClass(type, target, source, LAUNCH_STRENGTH, warhead, speed);
    if (bullet == nullptr) return false;
    if (!bullet->Unlimbo(from, facing)) {
        delete bullet;
        return false;
    }
    return true;
}

int Satellite_Launch(BuildingClass* building)
{
    switch (building->MissionStatus) {
        case 0: {
            building->IsCycleComplete = 0;
            AnimClass* door = new AnimClass(ANIM_SPUTDOOR, Door_Coord(building), 0, 1);
            building->TrackedAnim = door != nullptr ? As_Target(door) : TARGET_NONE;
            building->MissionStatus = 1;
            return 1;
        }

        case 1: {
            // Without a door still opening (none could be made, or it ended
            // short of its open stage) the satellite leaves at once, rather
            // than never.
            const AnimClass* door = As_Anim(building->TrackedAnim);
            if (door != nullptr && door->IsActive && door->Stage < DOOR_OPEN_STAGE) return 1;
            if (Launch(BULLET_GPS_SATELLITE, Sky_Above(building), building, WARHEAD_FIRE, SATELLITE_SPEED,
                       Door_Coord(building), 0)) {
                building->TrackedAnim = TARGET_NONE;
                building->Assign_Mission(MISSION_GUARD);
            }
            return 1;
        }

        default: return 60;
    }
}

int Missile_Launch(BuildingClass* building)
{
    HouseClass* house = building->House;
    switch (building->MissionStatus) {
        case 0:
            building->IsCycleComplete = 0;
            building->Set_Anim_State(BANIM_WORKING);
            building->MissionStatus = 1;
            return 1;

        case 1:
            if (!building->IsCycleComplete) return 1;
            building->Set_Anim_State(BANIM_EXTRA1);
            building->MissionStatus = 2;
            return 14;

        case 2: {
            COORDINATE from = Move_Coord(building->Center_Coord(), 28, 160);
            if (!Launch(BULLET_NUKE_UP, Sky_Above(building), building, WARHEAD_HE, MISSILE_SPEED, from, 0)) return 1;
            building->MissionStatus = 3;
            return 120;
        }

        case 3: {
            building->Set_Anim_State(BANIM_EXTRA2);
            int level = house != nullptr ? house->Settings.TechLevel : 0;
            CELL target = house != nullptr ? CELL(house->NukeTarget) : CELL(-1);
            // A target that is no cell of the map has nothing to come down
            // on.
            if (level > MISSILE_DOWN_TECH_LEVEL && target >= 0 && target < MAP_CELL_TOTAL) {
                int row = (target >> 7) - MISSILE_DROP_ROWS;
                if (row < 1) row = 1;
                COORDINATE from = Cell_Center_Coord(CELL((target & 127) + MAP_CELL_W * row));
                BulletClass* bullet = new BulletClass(BULLET_NUKE_DOWN, Cell_As_Target(target), building,
                                                      LAUNCH_STRENGTH, WARHEAD_NUKE, MISSILE_SPEED);
                if (bullet == nullptr) return 1;
                // One that cannot be put down is gone, and the step is done
                // without a missile.
                if (!bullet->Unlimbo(from, 128)) delete bullet;
            }
            building->MissionStatus = 4;
            return 6;
        }

        case 4:
            building->Set_Anim_State(BANIM_NORMAL);
            building->Assign_Mission(MISSION_GUARD);
            return 60;

        default: return 60;
    }
}

}  // namespace

int BuildingClass::Mission_Missile()
{
    GAME_ASSERT(IsActive);
    switch (Class->ID) {
        case BUILDING_ATEK: return Satellite_Launch(this);
        case BUILDING_MSLO: return Missile_Launch(this);
        default: return 60;
    }
}
