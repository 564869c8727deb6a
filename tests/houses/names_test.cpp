/*
 * Looks names up among the house types and in the trigger type heap: case is ignored, a miss gives
 * -1 for a house and null for a trigger type, and the older of two equal names wins.
 */
#include <gtest/gtest.h>

#include "houses/housetype.h"
#include "houses/trigtype.h"

namespace {

TEST(HouseNames, HouseTypesAndTriggerTypes)
{
    EXPECT_EQ(HouseTypeClass::By_Name("ussr"), 2);
    EXPECT_EQ(HouseTypeClass::By_Name("USSR"), 2);
    EXPECT_EQ(HouseTypeClass::By_Name("Multi8"), 19);
    EXPECT_EQ(HouseTypeClass::By_Name("Mars"), -1);
    EXPECT_EQ(HouseTypeClass::By_Name(nullptr), -1);

    // Trigger types live in their heap, oldest first.
    ASSERT_TRUE(TriggerTypes.Set_Capacity(4));
    EXPECT_EQ(TriggerTypeClass::By_Name("win"), nullptr);
    TriggerTypeClass* first = new TriggerTypeClass("win");
    TriggerTypeClass* second = new TriggerTypeClass("WIN");
    EXPECT_EQ(TriggerTypeClass::By_Name("Win"), first);
    // Removing the older one uncovers "WIN" to the same lookup.
    delete first;
    EXPECT_EQ(TriggerTypeClass::By_Name("win"), second);
    delete second;
    EXPECT_EQ(TriggerTypeClass::By_Name("win"), nullptr);
    TriggerTypes.Clear();
}

}  // namespace
