// The special weapons that leave from buildings: the tech centre's
// satellite after its door opens (or at once without a door), the silo's
// missile up and, above tech level 10, down onto its house's target.
#include <gtest/gtest.h>

#include "buildings/defencefixture.h"

using namespace defence;

namespace {

constexpr int ANIM_SPUTDOOR = 59;

class BuildingLaunch : public ::testing::Test, public DefenceWorld {
protected:
    BuildingLaunch()
    {
        // The door's frames as the data set has them.
        AnimTypeClass* door = AnimTypeClass::Type_By_Index(ANIM_SPUTDOOR);
        // Twenty stages run from 0 to 19, so stage 19, which the first test waits for, is the
        // door's last.
        door->Stages = 20;
        door->LoopEnd = 20;
    }
    // Logic passes until the test holds or the frames run out; the frames
    // that passed.
    template <class Test>
    int Tick_Until(Test test, int limit = 400)
    {
        int frames = 0;
        // The condition is tested before each pass, so one that already holds returns 0. Running
        // out returns the limit, the same as success on the last pass, so callers must check the
        // outcome again afterwards.
        while (!test() && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }
    static std::vector<BulletClass*> Bullets_Of(int type)
    {
        std::vector<BulletClass*> found;
        for (BulletClass* bullet : Live_Bullets()) {
            if (bullet->Class.Is_Valid() && bullet->Class->Type == type) found.push_back(bullet);
        }
        return found;
    }
};

TEST_F(BuildingLaunch, TheSatelliteLeavesWhenTheDoorIsOpen)
{
    BuildingClass* centre = Place(ATEK, Player, 40, 40);
    ASSERT_NE(centre, nullptr);
    centre->Assign_Mission(MISSION_MISSILE);
    centre->Start_Queued_Mission();
    EXPECT_EQ(centre->Mission_Missile(), 1);
    AnimClass* door = As_Anim(centre->TrackedAnim);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Class->Type, ANIM_SPUTDOOR);
    const COORDINATE spot = Move_Coord(centre->Center_Coord(), 192, 48);
    EXPECT_EQ(door->Coord, spot);

    // It waits while the door opens.
    while (door->Stage < 19) {
        ASSERT_EQ(centre->Mission_Missile(), 1);
        ASSERT_EQ(Bullets.Count(), 0);
        // The clock and the door are stepped by hand. A full Tick would also run the centre's own
        // mission and add calls to Mission_Missile that this loop does not count.
        ++Frame;
        door->Per_Tick_Logic();
        // The door is held by a bare pointer, so the loop must stop as soon as the animation is no
        // longer active instead of reading a stage from it.
        ASSERT_TRUE(door->IsActive) << "the door ended before it opened";
    }
    // At stage 19 the same call launches. Its return value is still 1, so only the bullet and the
    // queued guard mission tell the launch from another wait.
    EXPECT_EQ(centre->Mission_Missile(), 1);
    std::vector<BulletClass*> satellites = Bullets_Of(BULLET_GPS_SATELLITE);
    ASSERT_EQ(satellites.size(), 1u);
    EXPECT_EQ(satellites[0]->Coord, spot);
    EXPECT_EQ(satellites[0]->Payback, centre);
    // Cells are numbered column + 128 * row. Masking with 127 keeps the centre's column and adding
    // 128 picks row 1: a centre in column 41 gives 41 + 128 = 169, whatever its row.
    const CELL top = CELL((Cell_Of_Coord(centre->Center_Coord()) & 127) + 128);
    EXPECT_EQ(satellites[0]->Target, Cell_As_Target(top));
    EXPECT_EQ(centre->MissionQueue, MISSION_GUARD);
}

TEST_F(BuildingLaunch, WithoutADoorTheSatelliteLeavesAtOnce)
{
    struct Row {
        const char* name;
        bool heap_full;  // no door can be made
        bool door_ends;  // the door goes before it opens
    };
    for (const Row& row : {Row{"animation heap full", true, false}, Row{"door gone early", false, true}}) {
        SCOPED_TRACE(row.name);
        BuildingClass* centre = Place(ATEK, Player, 40, 40);
        std::vector<AnimClass*> filler;
        if (row.heap_full) {
            for (AnimClass* anim = new AnimClass(ANIM_SPUTDOOR, Centre(10, 10), 0, 1); anim != nullptr;
                 anim = new AnimClass(ANIM_SPUTDOOR, Centre(10, 10), 0, 1)) {
                filler.push_back(anim);
            }
        }
        centre->Assign_Mission(MISSION_MISSILE);
        centre->Start_Queued_Mission();
        EXPECT_EQ(centre->Mission_Missile(), 1);
        if (row.heap_full) {
            EXPECT_EQ(centre->TrackedAnim, TARGET_NONE);
        }
        if (row.door_ends) {
            AnimClass* door = As_Anim(centre->TrackedAnim);
            ASSERT_NE(door, nullptr);
            delete door;
            EXPECT_EQ(centre->TrackedAnim, TARGET_NONE);
        }
        // The fillers go before the second call, so the heap has room again. The satellite must
        // still leave then: the second call does not go back to making a door.
        for (AnimClass* anim : filler) delete anim;
        EXPECT_EQ(centre->Mission_Missile(), 1);
        EXPECT_EQ(Bullets_Of(BULLET_GPS_SATELLITE).size(), 1u);
        EXPECT_EQ(centre->MissionQueue, MISSION_GUARD);
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(0);
        delete centre;
    }
}

TEST_F(BuildingLaunch, TheMissileComesDownOnlyAboveTechLevelTen)
{
    // The silo's loops: normal, working (three frames, two game frames
    // each) and the two doors.
    BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(MSLO);
    type->Init_Anim(BANIM_NORMAL, 0, 1, 0);
    // Working covers frames 1 to 3, which puts the doors' single frames at 4 and 5. Going from its
    // first frame to its last takes (3 - 1) * 2 = 4 game frames, the 4 in the bounds further down.
    type->Init_Anim(BANIM_WORKING, 1, 3, 2);
    type->Init_Anim(BANIM_EXTRA1, 4, 1, 0);
    type->Init_Anim(BANIM_EXTRA2, 5, 1, 0);
    struct Row {
        int level;
        CELL target;
        bool down;
        int start_row;
    };
    // Levels 10 and 11 sit on either side of the limit. The descent starts 15 rows above the
    // target, 60 - 15 = 45, but no higher than row 1: 5 - 15 = -10 becomes 1. The first case's
    // start row is not read.
    const Row rows[] = {{10, Cell(70, 60), false, 0}, {11, Cell(70, 60), true, 45}, {11, Cell(70, 5), true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.level << " " << row.target);
        BuildingClass* silo = Place(MSLO, Enemy, 40, 40);
        ASSERT_NE(silo, nullptr);
        Tick();
        Enemy->Settings.TechLevel = row.level;
        Enemy->NukeTarget = row.target;
        silo->Assign_Mission(MISSION_MISSILE);
        silo->Start_Queued_Mission();

        // The working loop, the opened door's 14 frames, then the ascent.
        int frames = Tick_Until([&] { return !Bullets_Of(BULLET_NUKE_UP).empty(); });
        std::vector<BulletClass*> up = Bullets_Of(BULLET_NUKE_UP);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_GE(frames, 4 + 14);
        EXPECT_LE(frames, 4 + 14 + 3);
        EXPECT_EQ(silo->AnimState, BANIM_EXTRA1);
        EXPECT_EQ(up[0]->Payback, silo);
        EXPECT_EQ(up[0]->Target, Cell_As_Target(Cell(Cell_Of_Coord(silo->Center_Coord()) & 127, 1)));

        // The descent 120 frames later.
        frames = Tick_Until([&] { return silo->MissionStatus == 4; });
        // Counted from the frame in which the rising missile appeared. Status 4 comes after the
        // same 120 frames when nothing descends, so the tech level changes the bullet and not the
        // timing.
        EXPECT_EQ(frames, 120);
        std::vector<BulletClass*> down = Bullets_Of(BULLET_NUKE_DOWN);
        ASSERT_EQ(down.size(), row.down ? 1u : 0u);
        if (row.down) {
            EXPECT_EQ(down[0]->Target, Cell_As_Target(row.target));
            EXPECT_EQ(down[0]->Payback, silo);
            EXPECT_EQ(Cell_Of_Coord(down[0]->Coord), Cell(70, row.start_row));
            EXPECT_EQ(down[0]->Warhead, 7);
            delete down[0];
        }
        Tick_Until([&] { return silo->Mission == MISSION_GUARD; });
        EXPECT_EQ(silo->Mission, MISSION_GUARD);
        EXPECT_EQ(silo->AnimState, BANIM_NORMAL);
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(0);
        delete silo;
    }
}

TEST_F(BuildingLaunch, AnyOtherBuildingJustWaits)
{
    BuildingClass* plant = Place(POWR, Enemy, 40, 40);
    plant->Assign_Mission(MISSION_MISSILE);
    plant->Start_Queued_Mission();
    // The answer stays 60 on repeated calls, so the mission does not move on to another step.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plant->Mission_Missile(), 60);
    EXPECT_EQ(Bullets.Count(), 0);
    EXPECT_EQ(Anims.Count(), 0);
}

}  // namespace
