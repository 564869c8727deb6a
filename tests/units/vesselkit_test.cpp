// The data kit's first missions at sea: started in-process as the game
// starts them, on the headless display and the manual clock, the sea lies
// along the south edge, the player's shipyard stands on it and the enemy's
// ships lie on guard there; a submarine let out of the soviet player's sub
// pen and sent at the enemy's destroyer sails out and hits it.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/logic.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/scenarios.h"
#include "units/vessel.h"

namespace {

class KitSea : public testsupport::KitGameTest {
protected:
    static VesselClass* Ship_At(int cell)
    {
        for (int i = 0; i < Vessels.Count(); ++i) {
            VesselClass* ship = Vessels.Active_Ptr(i);
            if (!ship->IsInLimbo && Cell_Of_Coord(ship->Coord) == CELL(cell)) return ship;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(KitSea, TheSeaHoldsTheShipyardAndTheEnemyShips)
{
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        ASSERT_TRUE(Begin_First_Mission(soviet));
        for (int x = 20; x < 84; ++x) {
            for (int y = datakit::KIT_SEA_ROW; y < datakit::KIT_SEA_ROW + 6; ++y) {
                CELL cell = CELL(y * 128 + x);
                if (Map[cell].Building_Here() != nullptr) continue;
                ASSERT_EQ(Map[cell].LandType, LAND_WATER) << x << "," << y;
            }
        }
        const datakit::KitStructure& yard = datakit::KIT_PLAYER_STRUCTURES[std::size(datakit::KIT_PLAYER_STRUCTURES) - 1];
        BuildingClass* building = Map[CELL(yard.Cell + 129)].Building_Here();
        ASSERT_NE(building, nullptr);
        EXPECT_STREQ(building->Class->IniName, soviet ? "SPEN" : "SYRD");
        EXPECT_EQ(building->House, PlayerPtr);
        ASSERT_EQ(Vessels.Count(), 4);
        VesselClass* own = Ship_At(datakit::KIT_PLAYER_SHIP_CELL);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->House, PlayerPtr);
        // It shows the shipyard, which offers its ships.
        EXPECT_TRUE(building->IsDiscoveredByPlayer);
        for (int i = 0; i < 3; ++i) {
            VesselClass* ship = Ship_At(datakit::KIT_ENEMY_SHIP_CELLS[i]);
            ASSERT_NE(ship, nullptr) << i;
            const char* types[3] = {soviet ? "DD" : "SS", soviet ? "PT" : "SS", "LST"};
            EXPECT_STREQ(ship->Class->IniName, types[i]);
            EXPECT_FALSE(PlayerPtr->Is_Ally(ship));
            EXPECT_EQ(ship->Strength, ship->Class->MaxStrength);
        }
        Clear_Scenario();
    }
}

TEST_F(KitSea, ASubmarineFromThePenHitsTheEnemyDestroyer)
{
    ASSERT_TRUE(Begin_First_Mission(true));
    const datakit::KitStructure& yard = datakit::KIT_PLAYER_STRUCTURES[std::size(datakit::KIT_PLAYER_STRUCTURES) - 1];
    BuildingClass* pen = Map[CELL(yard.Cell + 129)].Building_Here();
    ASSERT_NE(pen, nullptr);
    VesselClass* sub = new VesselClass(VESSEL_SS, PlayerPtr->Type_Number());
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(pen->Exit_Object(sub), EXIT_DONE);
    EXPECT_EQ(Map[Cell_Of_Coord(sub->Coord)].LandType, LAND_WATER);
    VesselClass* destroyer = Ship_At(datakit::KIT_ENEMY_SHIP_CELLS[0]);
    ASSERT_NE(destroyer, nullptr);
    const int full = destroyer->Strength;
    sub->Assign_Mission(MISSION_ATTACK);
    sub->Assign_Target(As_Target(destroyer));
    bool hit = false;
    for (int frame = 0; frame < 6000 && !hit; ++frame) {
        Logic.Process();
        ++Frame;
        hit = !destroyer->IsActive || destroyer->Strength < full;
        if (sub->IsActive) {
            CELL here = Cell_Of_Coord(sub->Coord);
            ASSERT_EQ(Map[here].LandType, LAND_WATER) << (here & 127) << "," << (here >> 7);
        }
    }
    EXPECT_TRUE(hit);
}

TEST_F(KitSea, ShapesAndIconsOfTheShipTypes)
{
    // The data set draws every hull and icon; each type is buildable there.
    for (int type = 0; type < VESSEL_COUNT; ++type) {
        const VesselTypeClass* ship = VesselTypeClass::Type_By_Index(type);
        SCOPED_TRACE(ship->IniName);
        EXPECT_NE(ship->ImageData, nullptr);
        EXPECT_NE(ship->IconData, nullptr);
    }
    // A type that can never be built gets no icon, and the editor still
    // offers it by its hull.
    VesselTypeClass* cruiser = VesselTypeClass::Type_By_Index(VESSEL_CA);
    cruiser->TechLevel = -1;
    cruiser->IconData = nullptr;
    VesselTypeClass::Init_Once();
    EXPECT_EQ(cruiser->IconData, nullptr);
    EXPECT_NE(cruiser->ImageData, nullptr);
    Map.Clear_Choice_List();
    VesselTypeClass::Add_All_To_Choice_List();
    ASSERT_EQ(Map.Choice_List().size(), size_t(VESSEL_COUNT));
    EXPECT_EQ(Map.Choice_List()[VESSEL_CA], cruiser);
    Map.Clear_Choice_List();
}
