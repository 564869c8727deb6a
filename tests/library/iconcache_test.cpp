// Icon stamps from memory and the display-memory icon cache on the headless
// display, with its faults.
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "library/iconcache.h"
#include "library/iconset.h"
#include "platform/debug.h"
#include "tools/datakit/shapewriter.h"

namespace {

// A set of `count` stored 24x24 icons (icon i is filled with i + 1, with a
// transparent hole in the odd ones) and a map entry for each, in reverse.
std::vector<uint8_t> Tiles(int count, int map_entries = -1)
{
    datakit::IconSetDesign d;
    if (map_entries < 0) map_entries = count;
    for (int i = 0; i < count; ++i) {
        datakit::Picture p(24, 24, static_cast<uint8_t>(i + 1));
        if (i % 2 == 1) p.At(5, 5) = 0;
        p.At(0, 0) = 200;
        p.At(23, 0) = 201;
        d.Icons.push_back(p);
        d.Transparent.push_back(i % 2);
    }
    for (int i = 0; i < map_entries; ++i) d.Map.push_back(static_cast<uint8_t>(i < count ? count - 1 - i : 255));
    d.MapWidth = map_entries;
    d.MapHeight = 1;
    d.LandCodes.assign(static_cast<size_t>(map_entries), 0);
    return datakit::Write_Icon_Set(d);
}

TEST(IconStamp, ModesAndClipping)
{
    std::vector<uint8_t> set = Tiles(4);
    std::vector<uint8_t> memory(100 * 60, 77);
    PixelBufferClass page(100, 60, memory.data(), 100 * 60);
    ViewPortClass view(&page, 10, 10, 80, 40);
    auto at = [&](int x, int y) { return memory[static_cast<size_t>((y + 10) * 100 + x + 10)]; };

    Stamp_Icon(view, set.data(), 3, 0, 0, nullptr);  // map 3 -> stored 0: opaque
    EXPECT_EQ(at(0, 0), 200);
    EXPECT_EQ(at(1, 1), 1);
    Stamp_Icon(view, set.data(), 2, 30, 0, nullptr);  // stored 1: transparent, a hole at (5, 5)
    EXPECT_EQ(at(31, 1), 2);
    EXPECT_EQ(at(35, 5), 77);
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint8_t>(i == 3 ? 0 : i + 50);
    Stamp_Icon(view, set.data(), 1, 0, 0, remap);  // stored 2 (colour 3) remapped to 0: only the corners
    EXPECT_EQ(at(0, 0), 250);
    EXPECT_EQ(at(1, 1), 1);
    Stamp_Icon(view, set.data(), 0, 70, 30, nullptr);  // past the view's corner: kept inside
    EXPECT_EQ(at(79, 39), 4);
    EXPECT_EQ(memory[static_cast<size_t>(50 * 100 + 90)], 77);

    // Draw_Icon at x = -10 in a window: the right 14 columns at its left edge.
    std::fill(memory.begin(), memory.end(), 77);
    Draw_Icon(view, set.data(), 3, -10, 0, nullptr, 20, 5, 40, 30);
    EXPECT_EQ(at(19, 5), 77);
    EXPECT_EQ(at(20, 5), 1);
    EXPECT_EQ(at(33, 5), 201);
    EXPECT_EQ(at(34, 5), 77);
    Draw_Icon(view, set.data(), 3, 40, 0, nullptr, 20, 5, 40, 30);  // at the window's right edge: nothing
    EXPECT_EQ(at(60, 5), 77);

    // Numbers outside the map, or mapping to no stored icon, draw nothing.
    std::vector<uint8_t> holes = Tiles(2, 6);
    std::fill(memory.begin(), memory.end(), 77);
    for (int icon : {4, 5, 6, 300, -1}) Stamp_Icon(view, holes.data(), icon, 0, 0, nullptr);
    Stamp_Icon(view, nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 77), 100 * 60);
}

// Every pixel of an icon with a pattern of its own, opaque, with holes and
// through a remap table, whole and clipped at each side of the view,
// against the pixel rule.
TEST(IconStamp, PatternedIconsFollowThePixelRule)
{
    datakit::IconSetDesign d;
    for (int i = 0; i < 2; ++i) {
        datakit::Picture p(24, 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) p.At(x, y) = static_cast<uint8_t>(i == 1 && (x + y) % 3 == 0 ? 0 : 1 + (x * 7 + y * 13) % 250);
        }
        d.Icons.push_back(p);
        d.Transparent.push_back(uint8_t(i));
        d.Map.push_back(uint8_t(i));
    }
    d.MapWidth = 2;
    d.MapHeight = 1;
    d.LandCodes.assign(2, 0);
    std::vector<uint8_t> set = datakit::Write_Icon_Set(d);
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : 255 - i);
    struct Case {
        int Icon, X, Y;
        bool Remapped;
    };
    const Case cases[] = {{0, 3, 2, false}, {0, -5, 7, false}, {0, 10, -9, false}, {0, 60, 20, false},
                          {0, 12, 30, false}, {1, 3, 2, false}, {1, -7, -3, false}, {1, 70, 25, false},
                          {0, 8, 8, true},    {1, -2, 31, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> memory(100 * 60);
        for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 31);
        std::vector<uint8_t> want = memory;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                int vx = c.X + x, vy = c.Y + y;
                if (vx < 0 || vy < 0 || vx >= 80 || vy >= 40) continue;
                uint8_t p = d.Icons[size_t(c.Icon)].At(x, y);
                if (c.Remapped) p = remap[p];
                if (p != 0 || (!c.Remapped && c.Icon == 0)) want[size_t((vy + 10) * 100 + vx + 10)] = p;
            }
        }
        PixelBufferClass page(100, 60, memory.data(), 100 * 60);
        ViewPortClass view(&page, 10, 10, 80, 40);
        Stamp_Icon(view, set.data(), c.Icon, c.X, c.Y, c.Remapped ? remap : nullptr);
        EXPECT_EQ(memory, want) << "icon " << c.Icon << " at " << c.X << "," << c.Y << (c.Remapped ? " remapped" : "");
    }
}

class IconCacheTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Invalidate_Icon_Cache();
        HardwareIconDraws = SoftwareIconDraws = 0;
        for (IconCacheClass& slot : IconCache) slot.DrawCount = slot.RequestCount = 0;
    }
    void TearDown() override
    {
        Invalidate_Icon_Cache();
        DisplayTest::TearDown();
    }
};

TEST_F(IconCacheTest, SlotsAreFoundOnceAndRunOut)
{
    std::vector<uint8_t> a = Tiles(255);
    std::vector<uint8_t> b = Tiles(255);
    EXPECT_EQ(Get_Cached_Icon_Slot(a.data(), 0), -1) << "not registered";
    Add_Icon_Set_To_Cache(a.data(), false);
    Add_Icon_Set_To_Cache(b.data(), true);  // pre-cached: slots 0 .. 254
    int slot = Get_Cached_Icon_Slot(a.data(), 7);
    EXPECT_EQ(slot, 255);
    EXPECT_EQ(Get_Cached_Icon_Slot(a.data(), 7), slot) << "the same slot again";
    EXPECT_EQ(Get_Cached_Icon_Slot(b.data(), 0), 0);
    int got = 0;
    for (int icon = 0; icon < 255; ++icon) got += Get_Cached_Icon_Slot(a.data(), icon) >= 0 ? 1 : 0;
    EXPECT_EQ(got, 245) << "500 slots in all";
    EXPECT_EQ(Get_Cached_Icon_Slot(a.data(), 254), -1);
    EXPECT_FALSE(IconCacheFull);

    Invalidate_Icon_Cache();
    EXPECT_EQ(Get_Cached_Icon_Slot(a.data(), 7), -1) << "sets forgotten";
    for (const IconCacheClass& s : IconCache) EXPECT_FALSE(s.Is_Cached());
}

TEST_F(IconCacheTest, BlitsClippedToTheWindowAndRestoresAfterLoss)
{
    std::vector<uint8_t> set = Tiles(3);
    Add_Icon_Set_To_Cache(set.data(), false);
    int slot = Get_Cached_Icon_Slot(set.data(), 2);  // stored 0
    ASSERT_GE(slot, 0);
    PixelBufferClass page(200, 100, GBC_VIDEOMEM);
    ASSERT_TRUE(page.Lock());
    std::fill(page.Get_Offset(), page.Get_Offset() + page.Stride() * 100, 9);
    page.Unlock();
    IconCache[slot].Draw_Icon(page.Get_DD_Surface(), -10, 0, 50, 20, 100, 60);
    EXPECT_EQ(IconCache[slot].DrawCount, 1);
    ASSERT_TRUE(page.Lock());
    auto at = [&](int x, int y) { return page.Get_Offset()[y * page.Stride() + x]; };
    EXPECT_EQ(at(49, 20), 9);
    EXPECT_EQ(at(50, 20), 1);
    EXPECT_EQ(at(63, 20), 201);
    EXPECT_EQ(at(64, 20), 9);
    page.Unlock();

    // A lost destination calls the lost-surface hook; the slot restores.
    static int lost;
    lost = 0;
    LostSurfaceCallback = [] { ++lost; };
    platform::Video_Lose_Surfaces();
    IconCache[slot].Draw_Icon(page.Get_DD_Surface(), 0, 0, 0, 0, 200, 100);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(IconCache[slot].DrawCount, 2) << "counted, failed or not";
    TheSurfaceList.Restore_All();
    TheSurfaceList.SurfacesRestored = 0;  // the game takes the flag; later tests start clear
    platform::Video_Restore_Surface(page.Get_DD_Surface());
    Restore_Icon_Cache();
    IconCache[slot].Draw_Icon(page.Get_DD_Surface(), 0, 0, 0, 0, 200, 100);
    ASSERT_TRUE(page.Lock());
    EXPECT_EQ(at(1, 1), 1) << "the pixels came back with the restore";
    page.Unlock();

    // Other blit failures go to the debugger output.
    static std::string said;
    platform::DebugSink old = platform::Set_Debug_Sink([](const char* text) { said += text; });
    IconCache[slot].Draw_Icon(nullptr, 0, 0, 0, 0, 200, 100);
    platform::Set_Debug_Sink(old);
    EXPECT_EQ(said.rfind("DD Error code ", 0), 0u) << said;
}

TEST_F(IconCacheTest, FullDisplayMemoryEvictsRarelyDrawnIcons)
{
    std::vector<uint8_t> set = Tiles(20);
    Add_Icon_Set_To_Cache(set.data(), false);
    for (int icon = 0; icon < 10; ++icon) ASSERT_EQ(Get_Cached_Icon_Slot(set.data(), icon), icon);
    platform::Video_Faults().RefuseCreations = 100;
    EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 10), -1);
    EXPECT_TRUE(IconCacheFull);
    // Slots 0-6 drawn often, 7-9 rarely (9 least).
    for (int s = 0; s < 7; ++s) IconCache[s].DrawCount = 10;
    IconCache[7].DrawCount = 2;
    IconCache[8].DrawCount = 1;
    IconCache[9].DrawCount = 0;
    // Slot 10 keeps being asked for while the cache is full.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 10), -1) << "no eviction yet";
    EXPECT_EQ(IconCache[10].RequestCount, 6) << "counted while the cache is full";
    HardwareIconDraws = 600;
    SoftwareIconDraws = 600;
    EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 10), -1) << "hardware draws not below software draws";
    SoftwareIconDraws = 601;
    platform::Video_Faults().RefuseCreations = 0;
    // The pass empties slot 9 (the least drawn of the rare ones), then
    // caching goes on into slot 10.
    EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 10), 10);
    EXPECT_FALSE(IconCache[9].Is_Cached());
    EXPECT_TRUE(IconCache[8].Is_Cached());
    EXPECT_EQ(HardwareIconDraws + SoftwareIconDraws, 0);
    // The evicted icon's map entry is gone: asking for icon 9 caches it
    // anew instead of answering with the emptied slot.
    int again = Get_Cached_Icon_Slot(set.data(), 9);
    EXPECT_EQ(again, 9);
    EXPECT_TRUE(IconCache[again].Is_Cached());
}

TEST_F(IconCacheTest, SurfacesInSystemMemoryAreNotKept)
{
    std::vector<uint8_t> set = Tiles(2);
    Add_Icon_Set_To_Cache(set.data(), false);
    platform::Video_Faults().OffscreenInSystemMemory = true;
    EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 0), -1);
    EXPECT_EQ(IconCache[0].Surface, nullptr);
    EXPECT_FALSE(IconCacheFull);
    platform::Video_Faults().OffscreenInSystemMemory = false;
    EXPECT_EQ(Get_Cached_Icon_Slot(set.data(), 0), 0);
}

TEST_F(IconCacheTest, TheMapHoldsThreeThousandEntries)
{
    std::vector<std::vector<uint8_t>> sets;
    for (int i = 0; i < 12; ++i) sets.push_back(Tiles(255));
    for (auto& s : sets) Add_Icon_Set_To_Cache(s.data(), false);
    // 11 sets of 255 entries fit (2,805); the twelfth would pass 3,000.
    EXPECT_EQ(Get_Cached_Icon_Slot(sets[10].data(), 0), 0);
    EXPECT_EQ(Get_Cached_Icon_Slot(sets[11].data(), 0), -1);
}

}  // namespace
