// A building placed as a scenario places them: finished at once, with no
// build-up, at its spot on the map.
#pragma once

#include <gtest/gtest.h>

#include "buildings/building.h"
#include "houses/house.h"
#include "shell/scenario.h"

namespace testsupport {

// A new building of the house with its corner at the coordinate, placed
// while the scenario is being read (so it stands finished); a failure of
// the test where it could not be placed.
inline BuildingClass* Place_Building(int type, HouseClass* house, COORDINATE at)
{
    BuildingClass* building = new BuildingClass(type, house->Type_Number());
    ++ScenarioInitDepth;
    const bool placed = building->Unlimbo(at, 0);
    --ScenarioInitDepth;
    EXPECT_TRUE(placed);
    return building;
}

}  // namespace testsupport
