// A vehicle's picture on the hidden page: the flag it carries waves over
// its body, frame by frame, in the colours of the house it was taken from.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"
#include "model/combatfixture.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "support/drawpage.h"
#include "ui/scheme.h"
#include "tools/datakit/shapewriter.h"
#include "units/unit.h"

namespace {

constexpr int BODY = 7;
// Flag frame f is a square of colour FIRST_FLAG_COLOUR + f.
constexpr int FIRST_FLAG_COLOUR = 100;

class VehicleDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A body of 2 by 2 pixels for every frame a vehicle may show, and a
        // flag of 8 by 8 in 14 frames.
        std::vector<datakit::Picture> frames(128, datakit::Picture(2, 2, BODY));
        Body = datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(128, datakit::FrameKind::KEY));
        std::vector<std::vector<uint8_t>> flags;
        for (int f = 0; f < 14; ++f) flags.push_back(datakit::Write_Shape(datakit::Picture(8, 8, uint8_t(FIRST_FLAG_COLOUR + f)), true));
        Flags = datakit::Write_Shape_Set(flags);
        SavedFlags = FlagShapes;
        FlagShapes = Flags.data();
        Type = UnitTypeClass::Type_By_Index(UNIT_APC);
        SavedImage = Type->ImageData;
        Type->ImageData = Body.data();
    }
    void TearDown() override
    {
        Type->ImageData = SavedImage;
        Type->ShapeBounds = nullptr;
        FlagShapes = SavedFlags;
    }
    static int Pixel(int x, int y) { return testsupport::DrawPage::Pixel(x, y); }

    CombatWorld World;
    testsupport::DrawPage Page;
    std::vector<uint8_t> Body;
    std::vector<uint8_t> Flags;
    UnitTypeClass* Type = nullptr;
    const void* SavedImage = nullptr;
    const void* SavedFlags = nullptr;
};

}  // namespace

TEST_F(VehicleDrawing, ACarriedFlagWavesOverTheBodyInItsHousesColours)
{
    UnitClass* carrier = new UnitClass(UNIT_APC, World.Player->Type_Number());
    ASSERT_NE(carrier, nullptr);
    // No flag: nothing beyond the body's two pixels.
    carrier->Draw_At(200, 150, 0);
    EXPECT_EQ(Pixel(197, 147), 0);
    EXPECT_EQ(Pixel(202, 152), 0);

    // The enemy's flag aboard: an 8-pixel square centred on the vehicle,
    // the frame by the game frame modulo 14, recoloured for the enemy.
    carrier->FlagOwner = int8_t(World.Enemy->Type_Number());
    uint8_t* remap = ColorSchemes[World.Enemy->ColorScheme].RemapTable;
    uint8_t saved_remap[256];
    for (int i = 0; i < 256; ++i) saved_remap[i] = remap[i];
    for (int f = 0; f < 14; ++f) remap[FIRST_FLAG_COLOUR + f] = uint8_t(200 + f);
    struct Case {
        int32_t GameFrame;
        int Shown;
    } cases[] = {{0, 0}, {5, 5}, {13, 13}, {19, 5}};
    int32_t saved_frame = Frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.GameFrame);
        Clear_View_Locked(HiddenPage, 0);
        Frame = c.GameFrame;
        carrier->Draw_At(200, 150, 0);
        int colour = 200 + c.Shown;
        EXPECT_EQ(Pixel(196, 146), colour);
        EXPECT_EQ(Pixel(203, 153), colour);
        EXPECT_EQ(Pixel(195, 150), 0);
        EXPECT_EQ(Pixel(204, 150), 0);
    }
    Frame = saved_frame;
    for (int i = 0; i < 256; ++i) remap[i] = saved_remap[i];

    // Without the flag's pictures the vehicle still draws.
    Clear_View_Locked(HiddenPage, 0);
    FlagShapes = nullptr;
    carrier->Draw_At(200, 150, 0);
    EXPECT_EQ(Pixel(196, 146), 0);
    delete carrier;
}
