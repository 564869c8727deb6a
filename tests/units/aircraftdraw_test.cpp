// An aircraft's picture on the hidden page: raised by its height, and a
// hovering helicopter bobbing a pixel over 16 frames while a moving one
// holds still.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "tools/datakit/shapewriter.h"
#include "ui/scheme.h"
#include "units/aircraftfixture.h"

namespace {

constexpr int BODY = 7;

class AircraftDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        HiddenPage.Init(640, 400, nullptr, 0, 0);
        for (int i = 0; i < WINDOW_FIELDS; ++i) SavedWindow[i] = TextWindowTable[0][i];
        TextWindowTable[0][WINDOWX] = 0;
        TextWindowTable[0][WINDOWY] = 0;
        TextWindowTable[0][WINDOWWIDTH] = 640;
        TextWindowTable[0][WINDOWHEIGHT] = 400;
        Clear_View_Locked(HiddenPage, 0);
        SavedPage = Set_Draw_Page(&HiddenPage);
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
        Set_Draw_Page(SavedPage);
        for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[0][i] = SavedWindow[i];
        HiddenPage.Init(0, 0, nullptr, 0, 0);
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
    std::vector<uint8_t> Body;
    AircraftTypeClass* Type = nullptr;
    const void* SavedRotor = nullptr;
    int32_t SavedWindow[WINDOW_FIELDS] = {};
    ViewPortClass* SavedPage = nullptr;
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
