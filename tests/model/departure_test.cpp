// A thing that leaves the game is forgotten by every object field that
// named it, whatever kind it is and whichever field named it: the walk of
// the objects is left out only for things no such field names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/building.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/detach.h"
#include "model/fightfixture.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

struct DepartingKind {
    const char* Name;
    bool Techno;  // a radio contact or a shot's firer can name it
    std::function<ObjectClass*()> Make;
};

const DepartingKind Kinds[] = {
    {"vehicle", true, [] { return static_cast<ObjectClass*>(new UnitClass(2, 2)); }},
    {"soldier", true, [] { return static_cast<ObjectClass*>(new InfantryClass(1, 2)); }},
    {"building", true, [] { return static_cast<ObjectClass*>(new BuildingClass(5, 2)); }},
    {"helicopter", true, [] { return static_cast<ObjectClass*>(new AircraftClass(0, 2)); }},
    {"ship", true, [] { return static_cast<ObjectClass*>(new VesselClass(0, 2)); }},
    {"animation", false, [] { return static_cast<ObjectClass*>(new AnimClass(0, FightWorld::Centre(50, 50))); }},
    {"projectile", false, [] { return static_cast<ObjectClass*>(new BulletClass(0, TARGET_NONE, nullptr, 10, 0, 40)); }},
};

// The fields that may name a departing thing: each names it, then is
// checked to have forgotten it.
struct HolderField {
    const char* Name;
    bool TechnoOnly;
    std::function<void(UnitClass&, BulletClass&, AnimClass&, ObjectClass&)> Name_It;
    std::function<bool(UnitClass&, BulletClass&, AnimClass&)> Still_Names;
};

const HolderField Fields[] = {
    {"Target", false, [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.Target = As_Target(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.Target != TARGET_NONE; }},
    {"SuspendedTarget", false,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) {
         u.SuspendedMission = MISSION_ATTACK;
         u.SuspendedTarget = As_Target(&x);
     },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.SuspendedTarget != TARGET_NONE; }},
    {"ArchiveTarget", false,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.ArchiveTarget = As_Target(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.ArchiveTarget != TARGET_NONE; }},
    {"Destination", false,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.Destination = As_Target(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.Destination != TARGET_NONE; }},
    {"SuspendedDestination", false,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.SuspendedDestination = As_Target(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.SuspendedDestination != TARGET_NONE; }},
    {"NavQueue", false,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.NavQueue[1] = As_Target(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.NavQueue[0] != TARGET_NONE || u.NavQueue[1] != TARGET_NONE; }},
    {"Radio", true,
     [](UnitClass& u, BulletClass&, AnimClass&, ObjectClass& x) { u.Radio = static_cast<TechnoClass*>(&x); },
     [](UnitClass& u, BulletClass&, AnimClass&) { return u.Radio != nullptr; }},
    {"a shot's target", false,
     [](UnitClass&, BulletClass& b, AnimClass&, ObjectClass& x) { b.Target = As_Target(&x); },
     [](UnitClass&, BulletClass& b, AnimClass&) { return b.Target != TARGET_NONE; }},
    {"a shot's firer", true,
     [](UnitClass&, BulletClass&, AnimClass&, ObjectClass&) {},  // named when the shot is made
     [](UnitClass&, BulletClass& b, AnimClass&) { return b.Payback != nullptr; }},
    {"what an animation rides on", false,
     [](UnitClass&, BulletClass&, AnimClass& a, ObjectClass& x) { a.Object = As_Target(&x); },
     [](UnitClass&, BulletClass&, AnimClass& a) { return a.Object != TARGET_NONE; }},
};

class Departures : public ::testing::Test {
protected:
    void SetUp() override { Forget_Named(); }
    void TearDown() override { Forget_Named(); }
    FightWorld World;
};

TEST_F(Departures, EveryFieldThatNamedAThingOfAnyKindForgetsItWhenItLeaves)
{
    for (const DepartingKind& kind : Kinds) {
        for (const HolderField& field : Fields) {
            if (field.TechnoOnly && !kind.Techno) continue;
            SCOPED_TRACE(std::string(kind.Name) + " named by " + field.Name);
            ObjectClass* departing = kind.Make();
            ASSERT_NE(departing, nullptr);
            UnitClass* holder = new UnitClass(2, 1);
            TechnoClass* firer = kind.Techno ? static_cast<TechnoClass*>(departing) : nullptr;
            BulletClass* shot = new BulletClass(0, TARGET_NONE, firer, 10, 0, 40);
            AnimClass* riding = new AnimClass(0, FightWorld::Centre(40, 40));
            ASSERT_TRUE(holder && shot && riding);
            field.Name_It(*holder, *shot, *riding, *departing);
            ASSERT_TRUE(field.Still_Names(*holder, *shot, *riding));
            Detach_From_All(As_Target(departing));
            EXPECT_FALSE(field.Still_Names(*holder, *shot, *riding));
            delete riding;
            delete shot;
            delete holder;
            delete departing;
        }
    }
}

// A field may keep a number after what it named left (a target put aside
// without a mission to go back to): the next thing in the same slot is
// still forgotten by it once the field counts again.
TEST_F(Departures, ANumberKeptAfterItsThingLeftIsForgottenWhenTheSlotsNextThingLeaves)
{
    UnitClass* holder = new UnitClass(2, 1);
    UnitClass* first = new UnitClass(2, 2);
    ASSERT_TRUE(holder && first);
    const int slot = first->ID;
    holder->SuspendedMission = MISSION_NONE;
    holder->SuspendedTarget = As_Target(first);
    Detach_From_All(As_Target(first));
    delete first;
    ASSERT_NE(holder->SuspendedTarget, TARGET_NONE);  // kept: no mission was put aside
    UnitClass* second = new UnitClass(2, 2);
    ASSERT_EQ(second->ID, slot);
    holder->SuspendedMission = MISSION_ATTACK;
    Detach_From_All(As_Target(second));
    EXPECT_EQ(holder->SuspendedTarget, TARGET_NONE);
    delete second;
    delete holder;
}

// A soft departure (cloaking, a change of owner) leaves what rides on the
// thing riding: the thing's real departure later still takes it off.
TEST_F(Departures, WhatASoftDepartureLeftHoldingIsForgottenWhenTheThingLeaves)
{
    UnitClass* carrier = new UnitClass(2, 2);
    AnimClass* riding = new AnimClass(0, FightWorld::Centre(40, 40));
    BulletClass* shot = new BulletClass(0, As_Target(carrier), carrier, 10, 0, 40);
    ASSERT_TRUE(carrier && riding && shot);
    riding->Object = As_Target(carrier);
    Detach_From_All(As_Target(carrier), false);
    ASSERT_EQ(riding->Object, As_Target(carrier));
    ASSERT_EQ(shot->Target, As_Target(carrier));
    Detach_From_All(As_Target(carrier), false);  // a second soft one changes nothing either
    Detach_From_All(As_Target(carrier), true);
    EXPECT_EQ(riding->Object, TARGET_NONE);
    EXPECT_EQ(shot->Target, TARGET_NONE);
    EXPECT_EQ(shot->Payback, nullptr);
    delete shot;
    delete riding;
    delete carrier;
}

}  // namespace
