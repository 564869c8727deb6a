// The combat object's page of the debug screen: its fields at their places.
#include <gtest/gtest.h>

#include <string>

#include "library/mono.h"
#include "model/combatfixture.h"

namespace {

class TechnoDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = DebugScreenOn;
        DebugScreenOn = true;
        Debug_Screen_Clear();
    }
    void TearDown() override { DebugScreenOn = Saved; }

    // The text at a place of a page, and a cell's attribute.
    static std::string At(int page, int x, int y, int length)
    {
        const uint8_t* memory = Debug_Screen_Memory() + page * DEBUG_PAGE_BYTES;
        std::string text;
        for (int i = 0; i < length; ++i) text += char(memory[((y * DEBUG_COLUMNS) + x + i) * 2]);
        return text;
    }
    static int Attribute(int page, int x, int y)
    {
        return Debug_Screen_Memory()[page * DEBUG_PAGE_BYTES + ((y * DEBUG_COLUMNS) + x) * 2 + 1];
    }

    CombatWorld World;
    bool Saved = false;
};

}  // namespace

TEST_F(TechnoDump, FieldsAtTheirPlaces)
{
    UnitClass* unit = new UnitClass(4, 1);
    UnitClass* other = new UnitClass(0, 2);
    unit->Ammo = 3;
    unit->PurchasePrice = 950;
    unit->CloakState = UNCLOAKING;
    unit->ArchiveTarget = 0x09001234;
    unit->FiringStage.Rate = 4;
    unit->FiringStage.Step = 12;
    unit->IsTethered = 1;
    unit->IsTeleported = 1;
    unit->InvulnerabilityTimer = 30;
    ASSERT_EQ(unit->Transmit_Message(RADIO_HELLO, other), RADIO_ROGER);
    int32_t param = 0;
    unit->Receive_Message(other, RADIO_TETHER, param);

    DebugScreenClass mono;
    ASSERT_GE(mono.Get_Page(), 0);
    unit->Debug_Dump(&mono);
    int page = mono.Get_Page();
    EXPECT_EQ(At(page, 49, 1, 3), "  3");
    EXPECT_EQ(At(page, 71, 1, 5), "$ 950");
    EXPECT_EQ(At(page, 64, 1, 4), "3(0)");
    EXPECT_EQ(At(page, 69, 5, 8), "09001234");
    EXPECT_EQ(At(page, 10, 7, 2), " 4");
    EXPECT_EQ(At(page, 14, 7, 2), "12");
    EXPECT_EQ(At(page, 47, 17, 3), " 30");
    EXPECT_EQ(Attribute(page, 27, 17), 112);  // tethered, bit 7
    EXPECT_EQ(Attribute(page, 27, 13), 2);    // not primary, bit 3
    EXPECT_EQ(Attribute(page, 40, 17), 112);  // invulnerable now
    EXPECT_EQ(Attribute(page, 66, 14), 112);  // teleported
    EXPECT_EQ(At(page, 14, 4, 22), "0-Tether established. ");
    EXPECT_EQ(At(page, 60, 2, 8), "1C000001");  // the contact: vehicle 1
}

TEST_F(TechnoDump, TheHoldShowsItsCount)
{
    UnitClass* carrier = new UnitClass(4, 1);
    // A page keeps what an earlier object wrote on it: blanked first, it
    // shows that an empty hold prints nothing.
    DebugScreenClass empty;
    empty.Clear();
    carrier->Cargo.Debug_Dump(&empty);
    EXPECT_EQ(At(empty.Get_Page(), 63, 3, 3), "   ");
    carrier->Cargo.Attach_Chain(new InfantryClass(0, 1));
    carrier->Cargo.Attach_Chain(new InfantryClass(0, 1));
    DebugScreenClass mono;
    carrier->Cargo.Debug_Dump(&mono);
    EXPECT_EQ(At(mono.Get_Page(), 63, 3, 3), "(2)");
}
