// The chronal vortex on the data kit's first mission, on the manual clock:
// where it opens, its cycle, its drift off the playfield's edges, its
// strikes and their damage, its saved block, its shading tables and its
// drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "support/bytepipes.h"
#include "support/kitgame.h"
#include "units/unit.h"

namespace {

// Starts the mission for each test and puts the shared Vortex back afterwards. Vortex is a global,
// so a tuned Range, MaxSpeed or Damage would otherwise carry over into the next test.
class VortexTest : public testsupport::KitGameTest {
protected:
    VortexTest()
    {
        EXPECT_TRUE(Begin_First_Mission(false));
        // Appear does nothing while a vortex is active, so one left running would make a test's
        // own Appear a silent no-op.
        Vortex.Stop();
        Saved[0] = Vortex.Range;
        Saved[1] = Vortex.MaxSpeed;
        Saved[2] = Vortex.Damage;
    }
    // Runs after a failed ASSERT too, which is why the tests change these three settings without
    // restoring them.
    ~VortexTest() override
    {
        Vortex.Stop();
        Vortex.Range = Saved[0];
        Vortex.MaxSpeed = Saved[1];
        Vortex.Damage = Saved[2];
    }

    // One frame of the vortex's logic.
    static void Tick()
    {
        // The logic runs first and the frame counter moves after it, so a tick sees the same Frame
        // as the code just before it. Calling Per_Tick_Logic alone would leave Frame standing
        // still.
        Vortex.Per_Tick_Logic();
        ++Frame;
    }
    // A coordinate of the playfield, in cells from its corner.
    static COORDINATE Place(int x, int y)
    {
        // Rows of the map are 128 cells wide. With the playfield's corner at 10, 5, Place(2, 3) is
        // cell 8 * 128 + 12 = 1036, and the result is that cell's centre. Nothing checks that the
        // cell lies in the playfield.
        return Cell_Center_Coord(CELL((Map.PlayfieldY + y) * 128 + Map.PlayfieldX + x));
    }
    // Gives the first unit on the map that is not the player's, or null if there is none, so
    // callers assert on it before use. Units in limbo are passed over, as they have no place on
    // the map.
    static UnitClass* Enemy_Unit()
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House != PlayerPtr && !unit->IsInLimbo) return unit;
        }
        return nullptr;
    }

    // Range, MaxSpeed and Damage, in that order; constructor and destructor have to agree on it.
    int32_t Saved[3] = {};
};

}  // namespace

TEST_F(VortexTest, ItOpensAroundTheCoordinateWithARandomDrift)
{
    // Moves the point off the cell's centre by 0x50 in the low half and 0x30 in the high half.
    // Both stay below 0x100 when added to 0x80, so the point remains in the same cell.
    const COORDINATE at = Place(20, 12) + 0x00300050;
    // A copy taken before Appear draws from the generator, so that the same numbers can be drawn
    // again below.
    const RandomClass before = CurrentScenario.SyncRandom;
    Vortex.Appear(at);
    ASSERT_TRUE(Vortex.Is_Active());
    // 32 pixels (about 341 leptons) up and left, taken in whole pixels;
    // the centre lies in the point's pixel.
    auto pixel = [](uint16_t leptons) { return (int(leptons) * 24 + 128) / 256; };
    // A cell is 24 pixels or 256 leptons, so 32 pixels are 341.3 leptons and one pixel is about
    // 10.7. The tolerance of 6 covers rounding to the nearest pixel.
    EXPECT_NEAR(int(Coord_X(at)) - int(Coord_X(Vortex.Coord)), 341, 6);
    EXPECT_NEAR(int(Coord_Y(at)) - int(Coord_Y(Vortex.Coord)), 341, 6);
    EXPECT_EQ(pixel(Coord_X(Vortex.Center_Coord())), pixel(Coord_X(at)));
    EXPECT_EQ(pixel(Coord_Y(Vortex.Center_Coord())), pixel(Coord_Y(at)));
    RandomClass replay = before;
    // X is drawn before Y. Swapping the two draws, or adding one before them, would change what
    // every later user of the synchronised generator gets.
    EXPECT_EQ(Vortex.XDrift, replay.Range(-Vortex.MaxSpeed, Vortex.MaxSpeed));
    EXPECT_EQ(Vortex.YDrift, replay.Range(-Vortex.MaxSpeed, Vortex.MaxSpeed));
    EXPECT_EQ(Vortex.VortexState, VORTEX_OPENING);
    EXPECT_EQ(Vortex.TargetFrame, Frame);
    // A second appearance changes nothing.
    const COORDINATE coord = Vortex.Coord;
    // The vortex is still active, so this call has to be ignored; moving it would make it jump
    // across the map.
    Vortex.Appear(Place(40, 30));
    EXPECT_EQ(Vortex.Coord, coord);
}

TEST_F(VortexTest, ItOpensOverThirtyTwoFramesAndLeavesAfterAClosingCycle)
{
    Vortex.Range = 0;  // no far search: nothing near to strike
    Vortex.Appear(Place(2, 2));
    // The state is checked before each tick, so all 32 opening frames are covered. The tick after
    // the loop is the 33rd, and it leaves the vortex open at cycle frame 1.
    for (int frame = 0; frame < 32; ++frame) {
        EXPECT_EQ(Vortex.VortexState, VORTEX_OPENING) << frame;
        Tick();
    }
    Tick();
    EXPECT_EQ(Vortex.VortexState, VORTEX_OPEN);
    EXPECT_EQ(Vortex.CycleFrame, 1);
    // Only marks the vortex as leaving. It stays active and needs further ticks to close.
    Vortex.Disappear();
    ASSERT_TRUE(Vortex.IsLeaving);
    int frames = 0;
    // The limit of 200 ends the loop if the vortex never goes, and the checks below then fail.
    while (Vortex.Is_Active() && frames < 200) {
        Tick();
        ++frames;
        if (Vortex.Is_Active()) {
            // A vortex that is leaving must not go into a rest on the way, or it would vanish from
            // view and stay active.
            EXPECT_NE(Vortex.IsResting, 1u);
        }
    }
    EXPECT_FALSE(Vortex.Is_Active());
    // The rest of the open cycle, then a whole closing one.
    EXPECT_GT(frames, 32);
    // It left at cycle frame 1, so about 31 frames remain of that cycle and 32 more are needed to
    // close.
    EXPECT_LE(frames, 64);
}

// Puts the vortex near each edge and calls Drift by itself. The drift is reversed, not drawn anew,
// and only when it points outward.
TEST_F(VortexTest, ItTurnsBackAtThePlayfieldsEdges)
{
    struct Case {
        const char* What;
        // Coord is the top left of a 64 pixel square, about 683 leptons wide. At width - 900 its
        // right side is therefore only about 217 leptons from the edge, while 300 is measured
        // straight from the left one. The 5000 keeps the other axis clear of its bands.
        int X, Y;  // lepton offsets from the playfield's corner
        int XDrift, YDrift;
        int Want_X, Want_Y;
    };
    const int width = Map.PlayfieldWidth * 256;
    const int height = Map.PlayfieldHeight * 256;
    const Case cases[] = {
        {"left band", 300, 5000, -3, 0, 3, 0},
        {"top band", 5000, 300, 0, -3, 0, 3},
        {"right band", width - 900, 5000, 4, 0, -4, 0},
        {"bottom band", 5000, height - 900, 0, 4, 0, -4},
        {"near the left edge heading in stays", 300, 5000, 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Stop has to come first, or Appear would be ignored in every case after the first.
        Vortex.Stop();
        Vortex.Appear(Place(10, 10));
        Vortex.Coord = XY_Coord(uint16_t(Map.PlayfieldX * 256 + c.X), uint16_t(Map.PlayfieldY * 256 + c.Y));
        // Written after Appear, which draws a random drift of its own.
        Vortex.XDrift = c.XDrift;
        Vortex.YDrift = c.YDrift;
        // Read after Appear too, since that call moves the seed on.
        const uint32_t seed = CurrentScenario.SyncRandom.Seed;
        Vortex.Drift();
        EXPECT_EQ(Vortex.XDrift, c.Want_X);
        EXPECT_EQ(Vortex.YDrift, c.Want_Y);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed) << "no new drift is drawn at an edge";
    }
    // Open, it speeds up toward its drift one step a tick.
    Vortex.Coord = Place(20, 20);
    // The state is set by hand to skip the opening frames.
    Vortex.VortexState = VORTEX_OPEN;
    Vortex.XSpeed = 0;
    Vortex.XDrift = 3;
    Vortex.YSpeed = Vortex.YDrift = 0;
    const uint16_t x = Coord_X(Vortex.Coord);
    Vortex.Drift();
    Vortex.Drift();
    EXPECT_EQ(Vortex.XSpeed, 2);
    // Speed goes from 0 to 1 to 2 over the two calls, yet the position has moved by just one
    // lepton: the full new speed is not applied in the tick that reaches it.
    EXPECT_EQ(Coord_X(Vortex.Coord), x + 1);
}

// Calls Zap_Target directly, without the frame logic, to count strikes one by one. Two strikes
// only raise ZapCount; the third does the damage, sets the count back to 0 and drops the target.
TEST_F(VortexTest, EveryThirdStrikeDamagesTheTargetAndDropsIt)
{
    UnitClass* unit = Enemy_Unit();
    ASSERT_NE(unit, nullptr);
    // Well above the 123 of one strike, so the unit survives and the exact loss can be read.
    unit->Strength = 2000;
    // The strike is forced: its damage as it stands, whatever the target's
    // immunity, armour bias or distance from the vortex would make of it.
    unit->Class->IsImmune = 1;
    unit->ArmorBias = FixedClass(1, 4);
    Vortex.Damage = 123;
    // 0x300 is 768 leptons, three cells, added to the low half alone, so the distance checked
    // below cannot be 0.
    Vortex.Appear(unit->Center_Coord() + 0x300);
    Vortex.Set_Target(unit);
    EXPECT_EQ(Vortex.Target, As_Target(unit));
    EXPECT_EQ(Vortex.TargetDistance, Distance_Between(unit->Center_Coord(), Vortex.Coord));
    EXPECT_GT(Vortex.TargetDistance, 0);
    EXPECT_EQ(Vortex.ZapCount, 0);
    for (int zap = 1; zap <= 2; ++zap) {
        Vortex.IsRestPending = 0;
        Vortex.Zap_Target();
        EXPECT_EQ(Vortex.ZapCount, zap);
        EXPECT_EQ(unit->Strength, 2000);
    }
    Vortex.Zap_Target();
    EXPECT_EQ(Vortex.ZapCount, 0);
    EXPECT_EQ(Vortex.Target, TARGET_NONE);
    EXPECT_EQ(unit->Strength, 2000 - 123);
    // The flag sits on the type that units share, not on this unit, and the fixture does not
    // restore it.
    unit->Class->IsImmune = 0;
    // Without a target nothing more happens until a search finds one.
    const int16_t after = unit->Strength;
    Vortex.Zap_Target();
    EXPECT_EQ(unit->Strength, after);
    // A target gone since it was chosen is dropped.
    Vortex.Set_Target(unit);
    // The vortex holds a target value, not the pointer, so the next strike can find that the unit
    // is gone. The test must not use unit after this.
    delete unit;
    Vortex.Zap_Target();
    EXPECT_EQ(Vortex.Target, TARGET_NONE);
    EXPECT_EQ(Vortex.ZapCount, 0);
}

// Goes through the whole frame logic and sets no target itself, so a loss of strength proves that
// search, strikes and damage work together.
TEST_F(VortexTest, OverFramesItFindsWhatIsNearAndStrikesIt)
{
    UnitClass* unit = Enemy_Unit();
    ASSERT_NE(unit, nullptr);
    // Close to the 32767 that 16 bits hold, so that the unit outlasts repeated strikes.
    unit->Strength = 30000;
    Vortex.Appear(unit->Center_Coord());
    Vortex.MaxSpeed = 0;  // it stays where it opened
    // Appear has already drawn a drift with the old MaxSpeed, so both values have to be cleared as
    // well.
    Vortex.XDrift = Vortex.YDrift = 0;
    int struck = 0;
    int16_t last = unit->Strength;
    for (int frame = 0; frame < 400 && unit->IsActive; ++frame) {
        Tick();
        // The third strike resets the count within the same call, so 3 must never be seen between
        // ticks.
        ASSERT_LE(Vortex.ZapCount, 2);
        if (unit->Strength < last) {
            ++struck;
            last = unit->Strength;
        }
    }
    EXPECT_GE(struck, 1) << "the searches at the cycle's middle and end find it within 512 leptons";
}

// Fixes the byte offsets of the saved block, since saves depend on them, then loads it back and
// tries damaged copies.
TEST_F(VortexTest, TheSavedBlockKeepsItsLayoutAndLoadsWithoutATarget)
{
    UnitClass* unit = Enemy_Unit();
    ASSERT_NE(unit, nullptr);
    Vortex.Appear(Place(15, 9));
    // Enough ticks to get past the 32 opening frames, so the block holds more than starting
    // values.
    for (int frame = 0; frame < 41; ++frame) Tick();
    Vortex.Set_Target(unit);
    Vortex.ZapCount = 2;
    // Four different bytes, so a wrong byte order or offset shows.
    Vortex.RestFrame = 0x01020304;
    VectorPipe pipe;
    ASSERT_TRUE(Vortex.Save(pipe));
    ASSERT_EQ(pipe.Bytes.size(), size_t(VORTEX_RECORD_SIZE));
    const std::vector<uint8_t>& b = pipe.Bytes;
    // Puts a little-endian value together byte by byte. The block is packed and many fields start
    // at odd offsets such as 4369, so they cannot be read through an int pointer.
    auto at32 = [&](int offset) {
        return uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
               uint32_t(b[offset + 3]) << 24;
    };
    EXPECT_EQ(at32(0), Vortex.Coord);
    EXPECT_EQ(at32(8), uint32_t(Vortex.CycleFrame));
    EXPECT_EQ(b[16], Vortex.VortexState);
    // The state takes one byte at 16, so the tables begin at 17. Entry 7 of table 3 is at 17 + 768
    // + 7 = 792, and sixteen tables of 256 bytes end at 4113, where ZapRemap starts.
    EXPECT_EQ(b[17 + 256 * 3 + 7], Vortex.RemapTables[3][7]);
    EXPECT_EQ(b[4113 + 195], Vortex.ZapRemap[195]);
    // Four flags share one 32-bit value: active in bit 0, then leaving, rest pending and resting.
    EXPECT_EQ(at32(4369), 1u | uint32_t(Vortex.IsLeaving) << 1 | uint32_t(Vortex.IsRestPending) << 2 |
                              uint32_t(Vortex.IsResting) << 3);
    // Read as signed because LastTheater can be -1.
    EXPECT_EQ(int8_t(b[4373]), Vortex.LastTheater);
    EXPECT_EQ(at32(4378), 2u);
    EXPECT_EQ(at32(4382), 0u) << "the target is not saved";
    EXPECT_EQ(at32(4390), 0x01020304u);
    EXPECT_EQ(at32(4410), uint32_t(Vortex.Range));
    EXPECT_EQ(at32(4418), uint32_t(Vortex.Damage));
    EXPECT_EQ(at32(4422), 0u);

    const COORDINATE coord = Vortex.Coord;
    const int32_t cycle = Vortex.CycleFrame;
    const int32_t xdrift = Vortex.XDrift;
    Vortex.Stop();
    // Cleared by hand so that the check after loading cannot pass on a value left in memory.
    Vortex.Coord = 0;
    VectorStraw straw(pipe.Bytes);
    ASSERT_TRUE(Vortex.Load(straw));
    EXPECT_TRUE(Vortex.Is_Active());
    EXPECT_EQ(Vortex.Coord, coord);
    EXPECT_EQ(Vortex.CycleFrame, cycle);
    EXPECT_EQ(Vortex.XDrift, xdrift);
    EXPECT_EQ(Vortex.Target, TARGET_NONE);
    // The drawing buffer is not part of the block; a loaded vortex starts with none.
    EXPECT_EQ(Vortex.RenderBuffer, nullptr);
    // It goes on from there.
    Tick();

    // A short block or one no vortex wrote leaves no vortex.
    struct Bad {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    std::vector<uint8_t> bad_state = pipe.Bytes;
    // Byte 16 is the state, and 7 is none of its values. Below, byte 8 is the low byte of
    // CycleFrame, and 60 lies beyond a cycle.
    bad_state[16] = 7;
    std::vector<uint8_t> bad_cycle = pipe.Bytes;
    bad_cycle[8] = 60;
    const Bad bad[] = {
        {"short", std::vector<uint8_t>(pipe.Bytes.begin(), pipe.Bytes.begin() + 4000)},
        {"state", bad_state},
        {"cycle", bad_cycle},
    };
    // The vortex is active when the first bad block is read, so a failed load has to end it and
    // not merely leave it as it was.
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.What);
        VectorStraw broken(c.Bytes);
        EXPECT_FALSE(Vortex.Load(broken));
        EXPECT_FALSE(Vortex.Is_Active());
    }
}

// Needs no mission: tables, picture and distortion are all made up here, so each result can be
// worked out by hand.
TEST(VortexDistortion, EachPixelComesFromTheUndistortedPictureThroughItsShade)
{
    static VortexClass vortex;
    // Level 15 maps each colour to itself and the others add their level, so the result shows
    // which table was used.
    for (int level = 0; level < VORTEX_SHADES; ++level) {
        for (int i = 0; i < 256; ++i) vortex.RemapTables[level][i] = uint8_t(level == 15 ? i : (i + level) & 0xFF);
    }
    std::vector<uint8_t> pixels(VORTEX_BUFFER_SIZE * VORTEX_BUFFER_SIZE);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + (i / 96) * 3);
    // Distort_Area works in place. In a mirrored row each end reads the other, so it has to read
    // from a picture it has not yet written to; this copy stands for that picture.
    const std::vector<uint8_t> original = pixels;
    std::vector<uint8_t> table(VORTEX_LUT_BYTES);
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 64; ++c) {
            // Three bytes for each pixel: source column, source row and shade, the first two
            // counted from the area's corner.
            uint8_t* e = table.data() + 3 * (r * 64 + c);
            // Mirrored left to right; one row past the sixteen shades; one
            // pointing far outside the block.
            e[0] = uint8_t(63 - c);
            e[1] = uint8_t(r);
            e[2] = uint8_t(r == 5 ? 200 : r % 16);
            if (r == 9 && c == 9) e[0] = 250;
        }
    }
    // Leaves a margin on every side of the 64 by 64 area, so the pixels just outside it can be
    // checked.
    const int x = 10, y = 20;
    vortex.Distort_Area(pixels.data(), x, y, table.data());
    auto source = [&](int px, int py) { return original[size_t(py * VORTEX_BUFFER_SIZE + px)]; };
    auto out = [&](int px, int py) { return pixels[size_t(py * VORTEX_BUFFER_SIZE + px)]; };
    EXPECT_EQ(out(x + 0, y + 1), vortex.RemapTables[1][source(x + 63, y + 1)]);
    EXPECT_EQ(out(x + 63, y + 2), vortex.RemapTables[2][source(x + 0, y + 2)]);
    // Row 5 asks for shade 200, which is held to 15, the table that changes nothing.
    EXPECT_EQ(out(x + 3, y + 5), source(x + 60, y + 5)) << "a shade past the tables is the lightest";
    // Column 250 is outside the area, so the pixel uses its own colour, still put through shade 9.
    EXPECT_EQ(out(x + 9, y + 9), vortex.RemapTables[9][source(x + 9, y + 9)]) << "a source outside stays";
    EXPECT_EQ(out(x - 1, y), source(x - 1, y)) << "outside the area nothing changes";
    EXPECT_EQ(out(x + 64, y + 63), source(x + 64, y + 63));
}

TEST_F(VortexTest, AMissingShadingFileIsBuiltWrittenAndReadLater)
{
    std::filesystem::remove("TEMP_VTX.PAL");
    // -1 matches no theater, so the next call has to do its work and not return early.
    Vortex.LastTheater = -1;
    Vortex.Setup_Remap_Tables(0);
    EXPECT_EQ(Vortex.LastTheater, 0);
    ASSERT_TRUE(std::filesystem::exists("TEMP_VTX.PAL"));
    EXPECT_EQ(std::filesystem::file_size("TEMP_VTX.PAL"), 4096u);
    for (int k = 0; k < VORTEX_SHADES; ++k) {
        // Colours 0, 255 and 96 to 103 stay themselves in every table; the loop below checks that
        // no other colour is turned into one of 96 to 103.
        for (int kept : {0, 96, 100, 103, 255}) EXPECT_EQ(Vortex.RemapTables[k][kept], kept);
        for (int i = 1; i < 255; ++i) {
            if (i >= 96 && i <= 103) continue;
            EXPECT_FALSE(Vortex.RemapTables[k][i] >= 96 && Vortex.RemapTables[k][i] <= 103) << k << " " << i;
        }
    }
    // The table of fraction 0 gives every colour its nearest, itself where
    // the palette has no equal before it.
    uint8_t table[256];
    VortexClass::Build_Fading_Table(GamePalette, table, 0, 0);
    EXPECT_EQ(std::memcmp(table, Vortex.RemapTables[15], 256), 0);
    // Moves the eight colours 192 to 199 up by 16, for example 195 to 211, and leaves the rest
    // alone.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Vortex.ZapRemap[i], i >= 192 && i < 200 ? i + 16 : i);

    // A later game reads the file as it stands.
    {
        // Opening for both reading and writing keeps the contents; writing alone would cut the
        // file down to the one byte put here.
        std::fstream file("TEMP_VTX.PAL", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0);
        file.put(char(77));
    }
    Vortex.LastTheater = -1;
    Vortex.Setup_Remap_Tables(0);
    // A rebuilt table would have 0 here, since colour 0 stays itself, so 77 can only come from the
    // file.
    EXPECT_EQ(Vortex.RemapTables[0][0], 77);
    // The same theater again reads nothing.
    Vortex.RemapTables[0][0] = 5;
    Vortex.Setup_Remap_Tables(0);
    EXPECT_EQ(Vortex.RemapTables[0][0], 5);
    // The changed file goes first, so the 77 cannot be read back when the shared tables are set up
    // again for the mission's own theater.
    std::filesystem::remove("TEMP_VTX.PAL");
    Vortex.LastTheater = -1;
    Vortex.Setup_Remap_Tables(CurrentScenario.Theater);
}

TEST_F(VortexTest, ItDrawsADistortedGroundInsideTheTacticalView)
{
    // The view over the playfield's corner, the vortex in it.
    Map.Set_Tactical_Position(Place(0, 0) & 0xFF00FF00u);
    // Five cells across and four down keep the 64 pixel square away from the view's top left
    // edges.
    Vortex.Appear(Place(5, 4));
    for (int frame = 0; frame < 40; ++frame) Tick();
    // A resting vortex draws nothing, which would make the counts below meaningless.
    ASSERT_FALSE(Vortex.IsResting);
    ViewPortClass* previous = Set_Draw_Page(&HiddenView);
    ASSERT_TRUE(HiddenView.Lock());
    const int stride = HiddenView.Stride();
    // Fills the page with one marker value, so any other value was drawn. A drawn pixel that
    // happens to be 0xEE is not counted, so the count can only be too low. Rows are stride bytes
    // apart, which may be more than the width.
    std::memset(HiddenView.Get_Offset(), 0xEE, size_t(stride) * HiddenView.Get_Height());
    Vortex.Render();
    int changed = 0, outside = 0;
    // Right and bottom are the first pixels past the view, hence the strict comparison in the
    // loop.
    const int right = Map.TacPixelX + Lepton_To_Pixel(Map.TacLeptonWidth);
    const int bottom = Map.TacPixelY + Lepton_To_Pixel(Map.TacLeptonHeight);
    for (int y = 0; y < HiddenView.Get_Height(); ++y) {
        for (int x = 0; x < HiddenView.Get_Width(); ++x) {
            if (HiddenView.Get_Offset()[y * stride + x] == 0xEE) continue;
            bool in_view = x >= Map.TacPixelX && x < right && y >= Map.TacPixelY && y < bottom;
            (in_view ? changed : outside)++;
        }
    }
    HiddenView.Unlock();
    Set_Draw_Page(previous);
    // The square holds 4096 pixels, so this asks for about a quarter of them, while a single pixel
    // outside the view is a failure.
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(outside, 0);
    ASSERT_NE(Vortex.RenderBuffer, nullptr);
    // Resting, it is not drawn.
    Vortex.IsResting = 1;
    ASSERT_TRUE(HiddenView.Lock());
    std::memset(HiddenView.Get_Offset(), 0xEE, size_t(stride) * HiddenView.Get_Height());
    Vortex.Render();
    int drawn = 0;
    for (int i = 0; i < stride * HiddenView.Get_Height(); ++i) drawn += HiddenView.Get_Offset()[i] != 0xEE;
    HiddenView.Unlock();
    EXPECT_EQ(drawn, 0);
}
