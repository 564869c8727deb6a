// What a combat object draws over its body (the health bar and selection
// brackets on the hidden page), its remap, and the path of a tesla bolt.
#include <gtest/gtest.h>

#include <cstdlib>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/scale.h"
#include "library/textwin.h"
#include "model/bolt.h"
#include "model/combatfixture.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "support/drawpage.h"
#include "tools/datakit/shapewriter.h"
#include "ui/scheme.h"

namespace {

class TechnoDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A vehicle image of 13 pixels: a selection box of 10 by 10.
        UnitTypeClass::Type_By_Index(0)->ImageSize = 13;
    }
    static int Pixel(int x, int y) { return testsupport::DrawPage::Pixel(x, y); }

    CombatWorld World;
    testsupport::DrawPage Page;
};

}  // namespace

TEST_F(TechnoDrawing, HealthBarAndBrackets)
{
    // The box of a type is 10 by 10 pixels: drawn at (100, 100) the bar's
    // outline spans x 95..104, y 95..98, and its inside x 96..103.
    struct Case {
        int strength;
        int last_lit;  // the bar's last pixel
        int colour;
    } cases[] = {
        {100, 103, 4},
        {50, 99, 5},  // at the yellow ratio exactly
        {25, 97, 8},  // at the red ratio
        {1, 96, 8},   // one point left still shows a pixel
    };
    UnitClass* unit = new UnitClass(0, 1);
    unit->IsSelected = 1;
    for (const Case& c : cases) {
        Clear_View_Locked(HiddenPage, 0);
        unit->Strength = int16_t(c.strength);
        unit->Draw_At(100, 100, 0);
        EXPECT_EQ(Pixel(95, 95), 12) << c.strength;
        EXPECT_EQ(Pixel(104, 98), 12) << c.strength;
        EXPECT_EQ(Pixel(96, 96), c.colour) << c.strength;
        EXPECT_EQ(Pixel(c.last_lit, 97), c.colour) << c.strength;
        EXPECT_NE(Pixel(c.last_lit + 1, 96), c.colour) << c.strength;
        // The top brackets sit 4 pixels lower below a bar.
        EXPECT_EQ(Pixel(95, 99), 15) << c.strength;
        EXPECT_EQ(Pixel(105, 105), 15) << c.strength;
    }
    unit->IsSelected = 0;
    delete unit;
}

TEST_F(TechnoDrawing, AnEnemyWithoutEnemyHealthShowsBracketsOnly)
{
    Rules.IsEnemyHealth = false;
    UnitClass* enemy = new UnitClass(0, 2);
    enemy->IsSelected = 1;
    enemy->Draw_At(100, 100, 0);
    EXPECT_EQ(Pixel(95, 95), 15);  // no shift: the bracket's corner
    EXPECT_EQ(Pixel(96, 96), 0);   // no bar
    EXPECT_EQ(Pixel(99, 95), 0);   // the bracket's arm is 2 pixels (10 / 5)
    EXPECT_EQ(Pixel(97, 95), 15);
    Clear_View_Locked(HiddenPage, 0);
    enemy->IsSelected = 0;
    enemy->Draw_At(100, 100, 0);  // not selected: nothing
    EXPECT_EQ(Pixel(95, 95), 0);
    delete enemy;
}

TEST_F(TechnoDrawing, RemapFollowsTheTypeAndTheFlash)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitTypeClass::Type_By_Index(0)->IsRemappable = 0;
    EXPECT_EQ(unit->Remap_Table(), ColorSchemes[0].RemapTable);
    UnitTypeClass::Type_By_Index(0)->IsRemappable = 1;
    EXPECT_EQ(unit->Remap_Table(), World.Player->Remap_Table(false, UnitTypeClass::Type_By_Index(0)->RemapKind));
    delete unit;
}

TEST(TeslaBolt, EveryPassEndsForAGridOfOffsets)
{
    RandomClass random(12345);
    BoltPoint points[512];
    int reached = 0, cases = 0;
    for (int dx = -300; dx <= 300; dx += 13) {
        for (int dy = -200; dy <= 200; dy += 11) {
            int limit = Bolt_Step_Limit(320, 200, 320 + dx, 200 + dy);
            ASSERT_LE(limit, 512);
            for (int pass = 0; pass < 3; ++pass) {
                int count = Bolt_Pass(320, 200, 320 + dx, 200 + dy, pass == 0, random, points, 512);
                ASSERT_LE(count, limit) << dx << "," << dy;
                for (int i = 0; i < count; ++i) {
                    ASSERT_EQ(points[i].Frame / 4, pass == 0 ? 0 : 1);
                    // Each step moves at most 8 pixels on each axis.
                    int px = i == 0 ? 320 : points[i - 1].X, py = i == 0 ? 200 : points[i - 1].Y;
                    ASSERT_LE(std::abs(points[i].X - px), 8);
                    ASSERT_LE(std::abs(points[i].Y - py), 8);
                }
                int ex = count == 0 ? 320 : points[count - 1].X, ey = count == 0 ? 200 : points[count - 1].Y;
                ++cases;
                reached += std::abs(ex - 320 - dx) <= 5 && std::abs(ey - 200 - dy) < 6;
            }
        }
    }
    // Most bolts reach their end; none runs on for ever.
    EXPECT_GT(reached, cases * 3 / 4);
}

TEST(TeslaBolt, CloseEndsRunStraightAndACirclingBoltStops)
{
    RandomClass random(99);
    BoltPoint points[64];
    uint32_t seed = random.Seed;
    // Within 30 pixels on both axes no number is drawn: every pass the same.
    int first = Bolt_Pass(0, 0, 24, -16, true, random, points, 64);
    BoltPoint last = points[first - 1];
    int second = Bolt_Pass(0, 0, 24, -16, false, random, points, 64);
    EXPECT_EQ(random.Seed, seed);
    EXPECT_EQ(first, second);
    EXPECT_EQ(points[second - 1].X, last.X);
    EXPECT_EQ(points[second - 1].Y, last.Y);

    // 26 left and 25 up: the steps circle the end and never come within
    // 5 by 6 pixels of it; the pass stops at its limit.
    int count = Bolt_Pass(0, 0, -26, -25, true, random, points, 64);
    EXPECT_EQ(count, Bolt_Step_Limit(0, 0, -26, -25));
    EXPECT_EQ(random.Seed, seed);
}

// The bolt lies where its ends show on the screen, with a tactical view
// that starts below the tab row: its points are placed in the tactical
// window, not offset by the window's origin a second time.
TEST_F(TechnoDrawing, TheBoltLiesOnTheLineBetweenItsEnds)
{
    Map.Alloc_Cells();
    Map.TacticalCoord = XY_Coord(10 * 256, 10 * 256);
    Map.Set_View_Dimensions(0, 16, 10, 8);
    std::vector<datakit::Picture> frames(8, datakit::Picture(1, 1, 9));
    std::vector<uint8_t> litning =
        datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(8, datakit::FrameKind::KEY));
    ASSERT_FALSE(litning.empty());
    const void* saved = LightningShapes;
    LightningShapes = litning.data();
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* target = new UnitClass(0, 2);
    // Two cells apart on one row, 24 pixels: a straight bolt.
    unit->Coord = XY_Coord(12 * 256 + 128, 13 * 256 + 128);
    target->Coord = XY_Coord(13 * 256 + 128, 13 * 256 + 128);
    Clear_View_Locked(HiddenPage, 0);
    ObjectClass* hit = nullptr;
    ASSERT_TRUE(unit->Electric_Zap(As_Target(target), 0, &hit, unit->Coord));
    int sx = 0, sy = 0;
    Map.Coord_To_Pixel(unit->Coord, sx, sy);
    // On the screen the source's row is the view's row plus the view's top.
    int on_row = 0, below = 0;
    for (int x = 0; x < 240; ++x) {
        if (Pixel(x, sy + 16) == 9) ++on_row;
        if (Pixel(x, sy + 32) == 9) ++below;
    }
    EXPECT_GT(on_row, 0);
    EXPECT_EQ(below, 0);
    LightningShapes = saved;
    Map.TacticalCoord = 0;
    Map.TacLeptonWidth = 0;
    Map.TacLeptonHeight = 0;
    delete unit;
    delete target;
}

TEST_F(TechnoDrawing, AZapOutOfViewDrawsNothing)
{
    Map.Alloc_Cells();
    Map.TacticalCoord = XY_Coord(10 * 256, 10 * 256);
    Map.TacLeptonWidth = 10 * 256;
    Map.TacLeptonHeight = 8 * 256;
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* target = new UnitClass(0, 2);
    unit->Coord = XY_Coord(40 * 256, 40 * 256);
    target->Coord = XY_Coord(50 * 256, 40 * 256);
    ObjectClass* hit = nullptr;
    EXPECT_FALSE(unit->Electric_Zap(As_Target(target), 0, &hit, unit->Coord));
    EXPECT_EQ(hit, target);  // the object struck is told even when unseen

    // Through the view: drawn (clipped to it), unless the screen forbids it.
    unit->Coord = XY_Coord(5 * 256, 14 * 256);
    target->Coord = XY_Coord(30 * 256, 14 * 256);
    EXPECT_TRUE(unit->Electric_Zap(As_Target(target), 0, &hit, unit->Coord));
    ScreenStateByte = 1;
    EXPECT_FALSE(unit->Electric_Zap(As_Target(target), 0, &hit, unit->Coord));
    ScreenStateByte = 0;
    EXPECT_FALSE(unit->Electric_Zap(Cell_As_Target(CELL(40 * 128 + 40)), 0, &hit, XY_Coord(45 * 256, 45 * 256)));
    EXPECT_EQ(hit, nullptr);  // a cell is no object
    Map.TacticalCoord = 0;
    Map.TacLeptonWidth = 0;
    Map.TacLeptonHeight = 0;
    delete unit;
    delete target;
}

TEST(ViewClip, TheSegmentIsCutToTheView)
{
    DisplayClass display;
    display.TacticalCoord = XY_Coord(1000, 1000);
    display.TacLeptonWidth = 1000;
    display.TacLeptonHeight = 500;
    struct Case {
        int x0, y0, x1, y1;
        bool visible;
        int cx0, cy0, cx1, cy1;
    } cases[] = {
        {1100, 1100, 1200, 1200, true, 1100, 1100, 1200, 1200},  // inside
        {500, 1200, 2500, 1200, true, 1000, 1200, 1999, 1200},   // across
        {500, 500, 600, 600, false, 0, 0, 0, 0},                 // beside it
        {500, 1000, 1000, 500, false, 0, 0, 0, 0},               // passing the corner
        {1500, 1200, 1500, 3000, true, 1500, 1200, 1500, 1499},
    };
    for (const Case& c : cases) {
        COORDINATE a = XY_Coord(uint16_t(c.x0), uint16_t(c.y0)), b = XY_Coord(uint16_t(c.x1), uint16_t(c.y1));
        COORDINATE a0 = a, b0 = b;
        ASSERT_EQ(display.Clip_Line_To_View(a, b), c.visible) << c.x0 << "," << c.y0;
        if (!c.visible) {
            EXPECT_EQ(a, a0);
            EXPECT_EQ(b, b0);
            continue;
        }
        EXPECT_EQ(int(Coord_X(a)), c.cx0);
        EXPECT_EQ(int(Coord_Y(a)), c.cy0);
        EXPECT_EQ(int(Coord_X(b)), c.cx1);
        EXPECT_EQ(int(Coord_Y(b)), c.cy1);
    }
}

TEST_F(TechnoDrawing, TheBodyDrawsByTheCloakAndTheHeight)
{
    // Two frames of 4 by 4 pixels of colour 7.
    std::vector<datakit::Picture> frames(2, datakit::Picture(4, 4, 7));
    std::vector<uint8_t> shape = datakit::Write_Keyframes(frames, {datakit::FrameKind::KEY, datakit::FrameKind::KEY});
    ASSERT_FALSE(shape.empty());
    uint8_t saved[256];
    for (int i = 0; i < 256; ++i) {
        saved[i] = ColorSchemes[0].RemapTable[i];
        ColorSchemes[0].RemapTable[i] = uint8_t(i);
    }
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    type->ImageData = shape.data();
    type->IsRemappable = 0;
    // A ground shadow table in which no colour is a shadow colour.
    uint8_t no_shadow[256];
    for (uint8_t& row : no_shadow) row = 0xFF;
    const uint8_t* saved_shadow = ObjectShadowTable;
    ObjectShadowTable = no_shadow;

    UnitClass* own = new UnitClass(0, 1);
    own->Draw_Techno_Shape(shape.data(), 0, 100, 100, 0);
    EXPECT_EQ(Pixel(98, 98), 7);  // centred on the point
    EXPECT_EQ(Pixel(101, 101), 7);
    EXPECT_EQ(Pixel(102, 102), 0);
    // The bounds of the frame drawn are kept with the type.
    ASSERT_NE(type->ShapeBounds, nullptr);
    const RectClass& bounds = static_cast<const RectClass*>(type->ShapeBounds)[0];
    EXPECT_EQ(bounds.X, -2);
    EXPECT_EQ(bounds.Y, -2);
    EXPECT_EQ(bounds.Width, 4);
    EXPECT_EQ(bounds.Height, 4);

    // Before the palette's tables are made the body draws as it is.
    Clear_View_Locked(HiddenPage, 0);
    ObjectShadowTable = nullptr;
    own->Draw_Techno_Shape(shape.data(), 0, 100, 100, 0);
    EXPECT_EQ(Pixel(100, 100), 7);
    // Colour 7 made a shadow colour: it darkens what lies below to 3.
    uint8_t shadow[512];
    for (int i = 0; i < 512; ++i) shadow[i] = i < 256 ? 0xFF : 3;
    shadow[7] = 0;
    ObjectShadowTable = shadow;
    own->Draw_Techno_Shape(shape.data(), 0, 100, 100, 0);
    EXPECT_EQ(Pixel(100, 100), 3);
    ObjectShadowTable = no_shadow;

    // Raised by 48 leptons: 5 pixels up.
    Clear_View_Locked(HiddenPage, 0);
    own->Height = 48;
    own->Draw_Techno_Shape(shape.data(), 0, 100, 100, 0);
    EXPECT_EQ(Pixel(98, 93), 7);
    EXPECT_EQ(Pixel(98, 97), 0);
    own->Height = 0;

    // A cloaked enemy is not drawn at all.
    Clear_View_Locked(HiddenPage, 0);
    UnitClass* enemy = new UnitClass(0, 2);
    enemy->CloakState = CLOAKED;
    enemy->Draw_Techno_Shape(shape.data(), 0, 100, 100, 0);
    EXPECT_EQ(Pixel(100, 100), 0);
    // Frame -1 and no shape draw nothing.
    own->Draw_Techno_Shape(shape.data(), -1, 100, 100, 0);
    own->Draw_Techno_Shape(nullptr, 0, 100, 100, 0);
    EXPECT_EQ(Pixel(100, 100), 0);

    // An image with more frames than the first (a theater's own) gets a
    // table of bounds as long as it: its last frames are kept too.
    std::vector<datakit::Picture> more(6, datakit::Picture(2, 2, 7));
    std::vector<uint8_t> longer = datakit::Write_Keyframes(more, std::vector<datakit::FrameKind>(6, datakit::FrameKind::KEY));
    ASSERT_FALSE(longer.empty());
    type->ImageData = longer.data();
    own->Draw_Techno_Shape(longer.data(), 4, 100, 100, 0);
    ASSERT_NE(type->ShapeBounds, nullptr);
    EXPECT_EQ(static_cast<const RectClass*>(type->ShapeBounds)[4].Width, 2);

    type->ShapeBounds = nullptr;
    type->ImageData = nullptr;
    ObjectShadowTable = saved_shadow;
    for (int i = 0; i < 256; ++i) ColorSchemes[0].RemapTable[i] = saved[i];
    delete own;
    delete enemy;
}

TEST_F(TechnoDrawing, PipsMarkersAndTheSpiedMoney)
{
    // Pip frames of one pixel each, frame f in colour f + 1.
    std::vector<datakit::Picture> frames;
    for (int f = 0; f < 21; ++f) frames.push_back(datakit::Picture(1, 1, uint8_t(f + 1)));
    std::vector<uint8_t> pips = datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(21, datakit::FrameKind::KEY));
    const void* saved = PipShapes;
    PipShapes = pips.data();

    // A spied enemy refinery shows its owner's money, last digit at
    // x + 6 * digits - 3.
    BuildingTypeClass::Type_By_Index(12)->Storage = 1000;
    BuildingClass* refinery = new BuildingClass(12, 2);
    refinery->SpiedByMask = 1u << World.Player->ID;
    World.Enemy->Credits = 1234;
    World.Enemy->StoredOre = 0;
    refinery->Draw_Pips(100, 100, 0);
    const int digits[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(103 + 6 * i, 94), digits[i] + 8 + 1) << i;
    EXPECT_EQ(Pixel(97, 94), 0);

    // With no money, no digits; unspied, none either.
    Clear_View_Locked(HiddenPage, 0);
    World.Enemy->Credits = 0;
    refinery->Draw_Pips(100, 100, 0);
    EXPECT_EQ(Pixel(103, 94), 0);
    World.Enemy->Credits = 5;
    refinery->SpiedByMask = 0;
    refinery->Draw_Pips(100, 100, 0);
    EXPECT_EQ(Pixel(103, 94), 0);
    // A spy in another storage building of the house shows the money too.
    BuildingClass* silo = new BuildingClass(12, 2);
    silo->SpiedByMask = 1u << World.Player->ID;
    refinery->Draw_Pips(100, 100, 0);
    EXPECT_EQ(Pixel(103, 94), 5 + 8 + 1);

    // A decoy of the player's own is marked.
    Clear_View_Locked(HiddenPage, 0);
    BuildingClass* fake = new BuildingClass(32, 1);
    fake->Draw_Pips(100, 100, 0);
    EXPECT_EQ(Pixel(100, 84), 18 + 1);

    // A vehicle of the player's group 3, in a type without pips.
    Clear_View_Locked(HiddenPage, 0);
    UnitClass* unit = new UnitClass(0, 1);
    unit->Group = 3;
    unit->Draw_Pips(100, 100, 0);
    EXPECT_EQ(Pixel(102, 99), 3 + 9 + 1);

    PipShapes = saved;
    delete unit;
    delete fake;
    delete silo;
    delete refinery;
}

TEST_F(TechnoDrawing, AHarvestersPipsShowItsTwoKindsOfOre)
{
    std::vector<datakit::Picture> frames;
    for (int f = 0; f < 21; ++f) frames.push_back(datakit::Picture(1, 1, uint8_t(f + 1)));
    std::vector<uint8_t> pips = datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(21, datakit::FrameKind::KEY));
    const void* saved = PipShapes;
    PipShapes = pips.data();
    int saved_bails = Rules.BailCount;
    Rules.BailCount = 28;

    // Gold and gem bails, and the frames of the seven pips (0 empty, 1
    // gold, 6 gems).
    struct Load {
        int Gold, Gems;
        int Frames[7];
    };
    const Load loads[] = {
        {28, 0, {1, 1, 1, 1, 1, 1, 1}},
        {0, 28, {6, 6, 6, 6, 6, 6, 6}},
        {14, 14, {1, 1, 1, 1, 6, 6, 6}},
        {12, 8, {1, 1, 1, 1, 6, 0, 0}},
        {8, 12, {1, 6, 6, 6, 6, 0, 0}},
        {3, 0, {0, 0, 0, 0, 0, 0, 0}},
    };
    UnitClass* harvester = new UnitClass(UNIT_HARVESTER, 1);
    for (const Load& load : loads) {
        Clear_View_Locked(HiddenPage, 0);
        harvester->GoldBails = uint8_t(load.Gold);
        harvester->GemBails = uint8_t(load.Gems);
        harvester->Draw_Pips(100, 100, 0);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Pixel(100 + 3 * i, 100), load.Frames[i] + 1) << load.Gold << "/" << load.Gems << " pip " << i;
    }

    // A mine layer shows its mines left, at least one while it has any.
    UnitTypeClass* layer_type = UnitTypeClass::Type_By_Index(UNIT_MINELAYER);
    int saved_ammo = layer_type->MaxAmmo;
    layer_type->MaxAmmo = 5;
    UnitClass* layer = new UnitClass(UNIT_MINELAYER, 1);
    const int fills[][2] = {{5, 5}, {3, 3}, {1, 1}, {0, 0}};
    for (const auto& fill : fills) {
        layer->Ammo = fill[0];
        EXPECT_EQ(layer->Pip_Fill_Count(), fill[1]) << fill[0];
    }
    layer_type->MaxAmmo = 300;
    layer->Ammo = 1;
    EXPECT_EQ(layer->Pip_Fill_Count(), 1);

    layer_type->MaxAmmo = saved_ammo;
    Rules.BailCount = saved_bails;
    PipShapes = saved;
    delete layer;
    delete harvester;
}
