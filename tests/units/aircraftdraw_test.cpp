// An aircraft's picture on the hidden page: raised by its height, a
// hovering helicopter bobbing a pixel over 16 frames while a moving one
// holds still, its shadow on the ground below it and its rotor's frames in
// the air and on the ground.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/shapedraw.h"
#include "support/drawpage.h"
#include "tools/datakit/shapewriter.h"
#include "ui/scheme.h"
#include "units/aircraftfixture.h"

namespace {

constexpr int BODY = 7;

class AircraftDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A body of 2 by 2 pixels in every frame a helicopter shows, and no
        // rotors.
        std::vector<datakit::Picture> frames(36, datakit::Picture(2, 2, BODY));
        Body = datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(36, datakit::FrameKind::KEY));
        Type = AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI);
        Type->ImageData = Body.data();
        SavedRotor = RRotorShape;
        RRotorShape = nullptr;
    }
    void TearDown() override
    {
        Type->ImageData = nullptr;
        Type->ShapeBounds = nullptr;
        RRotorShape = SavedRotor;
    }
    // The first row from the top with the body's colour in the column.
    int Top_Row(int x)
    {
        HiddenPage.Lock();
        int row = -1;
        for (int y = 0; y < 400 && row < 0; ++y) {
            if (Get_Pixel(HiddenPage, x, y) == BODY) row = y;
        }
        HiddenPage.Unlock();
        return row;
    }

    AirWorld World;
    testsupport::DrawPage Page;
    std::vector<uint8_t> Body;
    AircraftTypeClass* Type = nullptr;
    const void* SavedRotor = nullptr;
};

}  // namespace

TEST_F(AircraftDrawing, AHoveringHelicopterBobsAMovingOneDoesNot)
{
    AircraftClass* heli = new AircraftClass(AIRCRAFT_HELI, World.Player->Type_Number());
    ASSERT_NE(heli, nullptr);
    heli->Flight.Speed = 0;
    // The house's colours leave the body's colour as it is.
    uint8_t* remap = ColorSchemes[World.Player->ColorScheme].RemapTable;
    uint8_t saved_remap[256];
    for (int i = 0; i < 256; ++i) {
        saved_remap[i] = remap[i];
        remap[i] = uint8_t(i);
    }
    const int32_t saved = Frame;
    // The bob by frame: 0, 0, 0, 0, 1, 1, 1, 0, ... -1, -1, -1, 0.
    struct Case {
        int GameFrame, Bob;
    } cases[] = {{0, 0}, {4, 1}, {6, 1}, {7, 0}, {12, -1}, {14, -1}, {15, 0}, {20, 1}};
    Frame = 0;
    Clear_View_Locked(HiddenPage, 0);
    heli->Draw_At(200, 150, 0);
    const int level = Top_Row(200);
    // Drawn a cell's height above its place.
    ASSERT_GE(level, 0);
    EXPECT_LT(level, 150 - 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.GameFrame);
        Frame = c.GameFrame;
        Clear_View_Locked(HiddenPage, 0);
        heli->Draw_At(200, 150, 0);
        EXPECT_EQ(Top_Row(200), level + c.Bob);
        // Moving, it holds its line.
        heli->Flight.Speed = 3;
        Clear_View_Locked(HiddenPage, 0);
        heli->Draw_At(200, 150, 0);
        EXPECT_EQ(Top_Row(200), level);
        heli->Flight.Speed = 0;
    }
    // On the ground it stands at its place.
    heli->Height = 0;
    Clear_View_Locked(HiddenPage, 0);
    heli->Draw_At(200, 150, 0);
    EXPECT_GE(Top_Row(200), 148);
    Frame = saved;
    for (int i = 0; i < 256; ++i) remap[i] = saved_remap[i];
    delete heli;
}

TEST_F(AircraftDrawing, TheShadowLiesAtItsPlaceAndTheRotorShowsItsFrameInTheAirAndOnTheGround)
{
    // Rotor frame k a line 4 + 2k pixels long in a frame one pixel high.
    std::vector<datakit::Picture> blades;
    for (int k = 0; k < 12; ++k) {
        datakit::Picture blade(28, 1);
        for (int x = 0; x < 4 + 2 * k; ++x) blade.Set(x, 0, 9);
        blades.push_back(blade);
    }
    std::vector<uint8_t> rotor = datakit::Write_Keyframes(blades, std::vector<datakit::FrameKind>(12, datakit::FrameKind::KEY));
    RRotorShape = rotor.data();
    AircraftClass* heli = new AircraftClass(AIRCRAFT_HELI, World.Player->Type_Number());
    ASSERT_NE(heli, nullptr);
    heli->Flight.Speed = 5;
    uint8_t* remap = ColorSchemes[World.Player->ColorScheme].RemapTable;
    uint8_t saved_remap[256];
    for (int i = 0; i < 256; ++i) {
        saved_remap[i] = remap[i];
        remap[i] = uint8_t(i);
    }
    // The display's fading table, as the game has it once its tables are
    // built: the shadow and the turning rotor go dark through it.
    uint8_t fading[256];
    for (int i = 0; i < 256; ++i) fading[i] = uint8_t(i);
    const uint8_t* saved_fading = DefaultFadingTable;
    DefaultFadingTable = fading;
    constexpr int GROUND = 3;
    // The pixels of a row that are not the ground's colour.
    auto marked = [](int y) {
        HiddenPage.Lock();
        int count = 0;
        for (int x = 100; x < 300; ++x) count += Get_Pixel(HiddenPage, x, y) != GROUND ? 1 : 0;
        HiddenPage.Unlock();
        return count;
    };
    // In the air (rising 24 pixels) the rotor turns through frames 0..3,
    // on the ground through 4..11.
    struct Case {
        int Height, Step, Frame;
    } cases[] = {{256, 0, 0}, {256, 5, 1}, {256, 3, 3}, {0, 0, 4}, {0, 3, 7}, {0, 9, 5}, {0, 15, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height * 100 + c.Step);
        heli->Height = c.Height;
        heli->FiringStage.Step = c.Step;
        Clear_View_Locked(HiddenPage, GROUND);
        heli->Draw_At(200, 150, 0);
        const int rise = c.Height == 0 ? 0 : 24;
        EXPECT_EQ(marked(150 - rise - 2), 4 + 2 * c.Frame);
        // The body stands raised by the height; its shadow, a pixel right and
        // two down of its place, darkens the ground there and shows no body.
        HiddenPage.Lock();
        EXPECT_EQ(Get_Pixel(HiddenPage, 200, 150 - rise), BODY);
        if (c.Height != 0) {
            for (int x = 200; x <= 201; ++x) {
                for (int y = 151; y <= 152; ++y) {
                    const int colour = Get_Pixel(HiddenPage, x, y);
                    EXPECT_NE(colour, GROUND);
                    EXPECT_NE(colour, BODY);
                }
            }
        }
        HiddenPage.Unlock();
    }
    for (int i = 0; i < 256; ++i) remap[i] = saved_remap[i];
    DefaultFadingTable = saved_fading;
    delete heli;
}
