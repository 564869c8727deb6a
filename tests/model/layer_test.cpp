/*
 * Checks how a layer orders its objects and how it survives saving. Terrain objects with hand-set
 * coordinates serve as sort keys, and the order is read back through Sort_Coord. Loading takes two
 * steps: Load reads target numbers, and Decode_Pointers then turns them into objects, which must
 * exist by that time.
 */
#include "model/layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "model/heapfixture.h"
#include "terrain/terrain.h"

namespace {

// Terrain objects whose coordinates are the sort keys wanted.
class LayerObjects {
public:
    LayerObjects() : Heaps(RulesClass(), false) {}
    TerrainClass* Make(COORDINATE key)
    {
        TerrainClass* object = new TerrainClass();
        object->Coord = key;
        return object;
    }

private:
    // Declared ahead of the layer in each test, so the heaps outlive it.
    GameHeaps Heaps;
};

std::vector<COORDINATE> Keys(const LayerClass& layer)
{
    std::vector<COORDINATE> keys;
    for (int i = 0; i < layer.Count(); i++) keys.push_back(layer[i]->Sort_Coord());
    return keys;
}

TEST(Layer, SortTakesOneSwapPassACall)
{
    LayerObjects objects;
    LayerClass layer;
    for (COORDINATE key : {3u, 1u, 2u}) layer.Submit(objects.Make(key));
    layer.Sort();
    // 3 and 1 have changed places, but 2 still waits behind 3: one call does not promise a sorted
    // layer.
    EXPECT_EQ(Keys(layer), (std::vector<COORDINATE>{1, 3, 2}));
    layer.Sort();
    EXPECT_EQ(Keys(layer), (std::vector<COORDINATE>{1, 2, 3}));
}

TEST(Layer, AddSortedGoesBehindEqualKeys)
{
    LayerObjects objects;
    LayerClass layer;
    for (COORDINATE key : {2u, 5u, 7u}) layer.Submit(objects.Make(key));
    TerrainClass* added = objects.Make(5);
    ASSERT_TRUE(layer.Submit(added, true));
    EXPECT_EQ(Keys(layer), (std::vector<COORDINATE>{2, 5, 5, 7}));
    // Equal keys look alike in the list, so the pointer shows which 5 is the new one.
    EXPECT_EQ(layer[2], added);
    // The key is unsigned with y in the high half: rows first.
    layer.Submit(objects.Make(0x00010000u), true);
    layer.Submit(objects.Make(0xFFFFu), true);
    EXPECT_EQ(layer[layer.Count() - 1]->Sort_Coord(), 0x00010000u);
    EXPECT_EQ(layer[layer.Count() - 2]->Sort_Coord(), 0xFFFFu);
}

TEST(Layer, SavedAsTargetNumbersAndResolvedAfterLoad)
{
    LayerObjects objects;
    LayerClass layer;
    TerrainClass* a = objects.Make(1);
    TerrainClass* b = objects.Make(2);
    layer.Submit(b);
    layer.Submit(a);
    uint8_t bytes[64] = {};
    BufferPipeClass pipe(bytes, sizeof bytes);
    ASSERT_TRUE(layer.Save(pipe));
    // A four-byte count, low byte first, then one target for each object in layer order: b, made
    // second, has number 1, and a has 0.
    const uint8_t expect[12] = {2, 0, 0, 0, 1, 0, 0, 0x18, 0, 0, 0, 0x18};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 12), std::vector<uint8_t>(expect, expect + 12));

    LayerClass loaded;
    BufferStrawClass straw(bytes, 12);
    ASSERT_TRUE(loaded.Load(straw, 10));
    EXPECT_EQ(loaded.Count(), 0);  // target numbers until decoded
    ASSERT_TRUE(loaded.Decode_Pointers());
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded[0], b);
    EXPECT_EQ(loaded[1], a);

    // Short input, a count past the limit, a target naming nothing.
    BufferStrawClass short_straw(bytes, 10);
    // Ten bytes break off inside the second target. The failed load also empties the layer.
    EXPECT_FALSE(loaded.Load(short_straw, 10));
    EXPECT_EQ(loaded.Count(), 0);
    BufferStrawClass many(bytes, 12);
    EXPECT_FALSE(loaded.Load(many, 1));
    // Load still succeeds, as it only reads numbers; decoding fails and drops b too.
    delete a;
    BufferStrawClass dangling(bytes, 12);
    ASSERT_TRUE(loaded.Load(dangling, 10));
    EXPECT_FALSE(loaded.Decode_Pointers());
    EXPECT_EQ(loaded.Count(), 0);
}

}  // namespace
