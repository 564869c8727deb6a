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

    EXPECT_EQ(TriggerTypeClass::By_Name("win"), nullptr);
    {
        TriggerTypeClass first("win");
        TriggerTypeClass second("WIN");
        EXPECT_EQ(TriggerTypeClass::By_Name("Win"), &first);
    }
    EXPECT_EQ(TriggerTypeClass::By_Name("win"), nullptr);
}

}  // namespace
