// The power bar: heights of power values, the bar gliding and bouncing to
// them, its pixels and colours, and its part of the saved map record.
#include <gtest/gtest.h>

#include <climits>

#include "display/power.h"
#include "display/sidebarfixture.h"
#include "library/buffer.h"
#include "model/saveload.h"

namespace {

TEST(PowerHeight, EachHundredFillsAFifthOfWhatIsLeft)
{
    struct Case {
        int Value;
        int Height;
    };
    const Case cases[] = {{0, 0},     {-50, 0},     {50, 10},     {100, 21},     {150, 29},
                          {200, 38},  {500, 72},    {1000, 95},   {2000, 104},   {INT_MAX, 104}};
    for (const Case& c : cases) EXPECT_EQ(PowerClass::Power_Height(c.Value), c.Height) << c.Value;
}

using PowerBar = SidebarWorld;

// Frames of the bar's logic until nothing moves or bounces.
void Settle()
{
    for (int frame = 0; frame < 200; ++frame) {
        int key = 0;
        Map.PowerClass::Update(key, 0, 0);
    }
}

TEST_F(PowerBar, ShortPowerDrawsAYellowBarWithTheMarkerAtTheDrain)
{
    Player->PowerOutput = 100;
    Player->PowerDrain = 150;
    Settle();
    EXPECT_EQ(Map.OutputHeight, 21);
    EXPECT_EQ(Map.DrainHeight, 29);
    Map.IsDisplayRedraw = 0;
    Map.PowerRedraw = 1;
    Map.PowerClass::Draw_Layer(false);
    EXPECT_EQ(Map.PowerRedraw, 0u);
    // 30 pixels, rows 321 .. 351, in two columns of colour.
    EXPECT_EQ(Get_View_Pixel(HiddenView, 490, 321), 211);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 491, 351), 211);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 492, 321), 214);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 493, 351), 214);
    EXPECT_NE(Get_View_Pixel(HiddenView, 490, 320), 211);
    // The marker's point at 351 - 41 + 2 + 2 (its middle row).
    EXPECT_EQ(Get_View_Pixel(HiddenView, 482, 351 - 41 + 2 + 2), 15);

    // Enough power is green; far too little red.
    for (auto [drain, colour] : {std::pair{50, 4}, std::pair{201, 230}}) {
        Player->PowerDrain = drain;
        Settle();
        Map.PowerRedraw = 1;
        Map.PowerClass::Draw_Layer(false);
        EXPECT_EQ(Get_View_Pixel(HiddenView, 490, 340), colour) << drain;
    }
}

TEST_F(PowerBar, WithoutOutputThereIsNoBarAndTheMarkerStandsUnscaled)
{
    Player->PowerOutput = 0;
    Player->PowerDrain = 100;
    Settle();
    Fill_View_Rect(HiddenView, 480, 176, 500, 399, 77);
    Map.PowerRedraw = 1;
    Map.IsDisplayRedraw = 0;
    Map.PowerClass::Draw_Layer(false);
    EXPECT_NE(Get_View_Pixel(HiddenView, 490, 350), 211);
    EXPECT_NE(Get_View_Pixel(HiddenView, 490, 350), 4);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 482, 398 - 21 + 2 + 2), 15);
}

TEST_F(PowerBar, ANewOutputClimbsAUnitAFrameThenBouncesByTheTable)
{
    Player->PowerOutput = 0;
    Player->PowerDrain = 0;
    Settle();
    Player->PowerOutput = 100;
    std::vector<int> heights;
    std::vector<int> bounces;
    for (int frame = 0; frame < 40; ++frame) {
        int key = 0;
        Map.PowerRedraw = 0;
        Map.PowerClass::Update(key, 0, 0);
        heights.push_back(Map.OutputHeight);
        bounces.push_back(Map.OutputBounce);
        // Every frame of the climb and the bounce asks for the bar.
        if (frame < 21 + 12) {
            EXPECT_EQ(Map.PowerRedraw, 1u) << frame;
        }
    }
    for (int frame = 0; frame < 21; ++frame) EXPECT_EQ(heights[frame], frame + 1);
    EXPECT_EQ(Map.OutputDirection, 1);
    for (int frame = 21; frame < 33; ++frame) EXPECT_EQ(bounces[frame], 32 - frame);
    EXPECT_EQ(Map.PowerRedraw, 0u) << "nothing moves once the bounce is over";
    EXPECT_EQ(heights.back(), 21);
}

TEST_F(PowerBar, TheRecordIsFortyBytesAndRefusesHeightsAndBouncesOutOfRange)
{
    EXPECT_EQ(Record_Size(static_cast<PowerClass&>(Map)), 40);
    struct Case {
        int Offset;
        int32_t Value;
        bool Good;
    };
    // Offsets within the layer's bytes: a desired height, a height, a
    // bounce, a direction.
    const Case cases[] = {{12, 108, true}, {12, 109, false}, {20, -1, false}, {28, 12, true},
                          {28, 13, false}, {32, -1, false},  {36, 1, true},   {36, 2, false}};
    for (const Case& c : cases) {
        RecordWriter writer;
        static_cast<PowerClass&>(Map).Walk(writer);
        std::vector<uint8_t> bytes = writer.Data();
        int width = c.Offset >= 36 ? 2 : 4;
        for (int i = 0; i < width; ++i) bytes[size_t(c.Offset + i)] = uint8_t(uint32_t(c.Value) >> (8 * i));
        RecordReader reader(bytes.data(), int(bytes.size()));
        PowerClass& power = Map;
        int32_t kept = Map.OutputHeight;
        power.Walk(reader);
        EXPECT_EQ(reader.Ok(), c.Good) << c.Offset << " " << c.Value;
        Map.OutputHeight = kept;
        Map.DesiredDrainHeight = Map.DrainHeight = Map.DrainBounce = 0;
        Map.OutputDirection = 0;
    }
}

}  // namespace
