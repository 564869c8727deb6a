/*
 * Draws map icons in two ways: Stamp_Icon and Draw_Icon copy pixels from an icon set into a locked
 * view, while IconCacheClass keeps single icons in display surfaces and blits them. A set must be
 * registered with Add_Icon_Set_To_Cache before Get_Cached_Icon_Slot can give its icons slots; the
 * slot found is remembered in IconSlotMap, and the caller then draws with that entry of IconCache.
 * IconCacheFull is raised when a surface cannot be made, and makes the next request for an
 * uncached icon go through Evict first. The slots keep pointers into the sets' pixels, from which
 * Restore_Icon_Cache fills the surfaces again.
 */
#include "library/iconcache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/ddraw.h"
#include "library/iconset.h"
#include "platform/debug.h"

IconCacheClass IconCache[ICON_CACHE_SLOTS];
// The ranges of all registered sets lie end to end here; the entry at MapBase + icon number holds
// a slot of IconCache or NOT_CACHED.
uint16_t IconSlotMap[ICON_SLOT_MAP_SIZE];
bool IconCacheFull = false;
int32_t HardwareIconDraws = 0;
int32_t SoftwareIconDraws = 0;

namespace {

// Slots run from 0 to 499, so this value cannot be mistaken for one.
constexpr uint16_t NOT_CACHED = 0xFFFF;

// Sets fills from index 0 without gaps, since Add_Icon_Set_To_Cache takes the first free entry and
// only Invalidate_Icon_Cache empties them, all together.
struct Registered {
    void const* Set = nullptr;
    int MapBase = 0;  // in entries of IconSlotMap
};
Registered Sets[ICON_CACHE_SETS];

// Every map entry starts out not cached.
bool Clear_Map()
{
    std::fill(std::begin(IconSlotMap), std::end(IconSlotMap), NOT_CACHED);
    return true;
}
// Its initialiser runs Clear_Map at start-up; the map's zero-filled entries would otherwise each
// name slot 0.
bool MapCleared = Clear_Map();

// The stored icon an icon number draws: the set's map byte for it; -1 for a
// null set, a number outside the map, or a map byte naming no stored icon.
int Stored_Icon(void const* set, int icon)
{
    if (set == nullptr || icon < 0 || icon >= Icon_Count(set)) return -1;
    int stored = Icon_Set_Map(set)[icon];
    if (stored >= Icon_Count(set) || stored >= Icon_Stored_Count(set)) return -1;
    return stored;
}

// Frees a slot's map entries, so that the slot taken by another icon later
// is not mistaken for this one.
void Forget_Slot(int slot)
{
    for (uint16_t& entry : IconSlotMap) {
        if (entry == slot) entry = NOT_CACHED;
    }
}

// Runs only while the cache is full; false when it declines.
bool Evict()
{
    // Declines until more than 1000 draws are counted and software draws outnumber hardware ones:
    // 600 hardware and 500 software decline, 400 and 700 go ahead.
    if (HardwareIconDraws + SoftwareIconDraws <= 1000 || HardwareIconDraws >= SoftwareIconDraws) return false;
    std::vector<int> wanted;
    std::vector<int> rare;
    for (int i = 0; i < ICON_CACHE_SLOTS; ++i) {
        if (IconCache[i].RequestCount > 5) wanted.push_back(i);
        if (IconCache[i].DrawCount < 3) rare.push_back(i);
    }
    // Bubble sort by rising DrawCount, so that the least drawn slots are given up first.
    if (rare.size() > 1) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (size_t i = 0; i + 1 < rare.size(); ++i) {
                if (IconCache[rare[i + 1]].DrawCount < IconCache[rare[i]].DrawCount) {
                    std::swap(rare[i], rare[i + 1]);
                    swapped = true;
                }
            }
        }
    }
    // At most one rare slot is emptied for each wanted one: with 3 wanted and 10 rare, the 3 least
    // drawn go.
    size_t n = std::min(wanted.size(), rare.size());
    for (size_t i = 0; i < n; ++i) {
        IconCache[rare[i]].Uncache();
        Forget_Slot(rare[i]);
    }
    IconCacheFull = false;
    // Both counts restart, so the next eviction has to wait for its 1000 draws again.
    HardwareIconDraws = 0;
    SoftwareIconDraws = 0;
    return true;
}

// The icon's pixels drawn row by row: mode by remap table and transparency.
void Draw_Rows(uint8_t* destination, int stride, const uint8_t* pixels, int icon_width, int first_col, int first_row,
               int columns, int rows, const uint8_t* remap, bool transparent)
{
    // The map's whole cells: rows of 24 copied as fixed-size moves rather
    // than a call a row.
    if (remap == nullptr && !transparent && columns == 24) {
        const uint8_t* in = pixels + static_cast<size_t>(first_row) * icon_width + first_col;
        for (int row = 0; row < rows; ++row, in += icon_width, destination += stride) std::memcpy(destination, in, 24);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        const uint8_t* in = pixels + static_cast<size_t>(first_row + row) * icon_width + first_col;
        uint8_t* out = destination + static_cast<intptr_t>(row) * stride;
        // With a remap table the transparency flag plays no part: the test is on the remapped
        // value, so a source 0 that maps to another colour is drawn.
        if (remap != nullptr) {
            for (int col = 0; col < columns; ++col) {
                uint8_t c = remap[in[col]];
                if (c != 0) out[col] = c;
            }
        } else if (transparent) {
            // A select, not a branch a pixel: the compiler makes it vectors.
            for (int col = 0; col < columns; ++col) out[col] = in[col] != 0 ? in[col] : out[col];
        } else {
            std::memcpy(out, in, static_cast<size_t>(columns));
        }
    }
}

void Draw_Clipped(ViewPortClass& view, void const* set, int icon, int x, int y, const uint8_t* remap, int left,
                  int top, int right, int bottom)
{
    int stored = Stored_Icon(set, icon);
    if (stored < 0 || view.Get_Offset() == nullptr) return;
    int width = Icon_Width(set);
    int height = Icon_Height(set);
    // The window is first cut to the view, then the icon to the window. An icon 24 wide at x = -5
    // gets x0 = 0 and x1 = 19, so Draw_Rows starts at source column 5 and draws 19 columns.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, view.Get_Width());
    bottom = std::min(bottom, view.Get_Height());
    int x0 = std::max(x, left);
    int y0 = std::max(y, top);
    int x1 = std::min(x + width, right);
    int y1 = std::min(y + height, bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // Stored icons lie one after another, a byte a pixel; the transparency table is likewise
    // indexed by stored icon, not by icon number.
    const uint8_t* pixels = Icon_Set_Data(set) + static_cast<size_t>(stored) * width * height;
    bool transparent = Icon_Set_Transparency(set)[stored] != 0;
    uint8_t* out = view.Get_Offset() + static_cast<intptr_t>(y0) * view.Stride() + x0;
    Draw_Rows(out, view.Stride(), pixels, width, x0 - x, y0 - y, x1 - x0, y1 - y0, remap, transparent);
}

}  // namespace

IconCacheClass::~IconCacheClass()
{
    // At exit the display may be gone with every surface; only a live one
    // is given back.
    if (Surface != nullptr && platform::Video_Started()) platform::Video_Release_Surface(Surface);
    Surface = nullptr;
}

bool IconCacheClass::Cache(const uint8_t* pixels)
{
    if (!TheDirectDraw || pixels == nullptr) return false;
    if (Surface == nullptr) {
        Surface = platform::Video_Create_Surface(false, CACHED_ICON_SIZE, CACHED_ICON_SIZE);
        if (Surface == nullptr) {
            // Only a failed creation raises the flag; a surface that lands in system memory,
            // below, is released without raising it.
            IconCacheFull = true;
            return false;
        }
    }
    if (!platform::Video_Surface_In_Video_Memory(Surface)) {
        // In system memory a cached icon is no faster than a stamped one.
        platform::Video_Release_Surface(Surface);
        Surface = nullptr;
        return false;
    }
    uint8_t* out = nullptr;
    int32_t pitch = 0;
    bool locked = platform::Video_Lock_Surface(Surface, &out, &pitch) == platform::VIDEO_OK;
    if (locked) {
        // Row by row, because the surface's pitch may be wider than the 24 bytes of an icon row.
        for (int row = 0; row < CACHED_ICON_SIZE; ++row) {
            std::memcpy(out + static_cast<intptr_t>(row) * pitch, pixels + row * CACHED_ICON_SIZE, CACHED_ICON_SIZE);
        }
        IsCached = 1;
        Counter = 0;
        // The address is kept, not a copy of the pixels: Restore reads from it again, so the icon
        // set must outlive the cached icon.
        SourcePixels = pixels;
    }
    platform::Video_Unlock_Surface(Surface);
    return locked;
}

// Leaves IconSlotMap alone, so the caller must clear the entries naming this slot, as Evict does
// with Forget_Slot and Invalidate_Icon_Cache with Clear_Map. The draw and request counts stay as
// they are.
void IconCacheClass::Uncache()
{
    if (IsCached == 0 || Surface == nullptr) return;
    platform::Video_Release_Surface(Surface);
    Surface = nullptr;
    IsCached = 0;
    SourcePixels = nullptr;
    IconCacheFull = false;
}

void IconCacheClass::Restore()
{
    if (IsCached == 0 || Surface == nullptr) return;
    platform::Video_Restore_Surface(Surface);
    // Copies the pixels in again through Cache, which reuses the surface already held.
    if (SourcePixels != nullptr) Cache(SourcePixels);
}

void IconCacheClass::Draw_Icon(platform::VideoSurface* destination, int x, int y, int window_x, int window_y,
                               int window_width, int window_height)
{
    platform::VideoRect to{window_x + x, window_y + y, window_x + x + CACHED_ICON_SIZE,
                           window_y + y + CACHED_ICON_SIZE};
    platform::VideoRect from{0, 0, CACHED_ICON_SIZE, CACHED_ICON_SIZE};
    // Each edge cut from the target is cut from the source by the same amount, so the blit never
    // scales: at x = -5 the target starts at the window's edge and the source at column 5, both 19
    // wide.
    if (to.Left < window_x) {
        from.Left += window_x - to.Left;
        to.Left = window_x;
    }
    if (to.Top < window_y) {
        from.Top += window_y - to.Top;
        to.Top = window_y;
    }
    if (to.Right > window_x + window_width) {
        from.Right -= to.Right - (window_x + window_width);
        to.Right = window_x + window_width;
    }
    if (to.Bottom > window_y + window_height) {
        from.Bottom -= to.Bottom - (window_y + window_height);
        to.Bottom = window_y + window_height;
    }
    if (from.Left < from.Right && from.Top < from.Bottom && Surface != nullptr) {
        int32_t result = platform::Video_Blit(destination, to, Surface, from, false);
        if (result == platform::VIDEO_ERR_SURFACELOST) {
            if (LostSurfaceCallback != nullptr) LostSurfaceCallback();
        } else if (result != platform::VIDEO_OK) {
            platform::Debug_Printf("DD Error code %d\n", static_cast<int>(result & 0xFFFF));
        }
    }
    // Counted even when the icon was clipped away or the blit failed; Evict ranks slots by this
    // number.
    ++DrawCount;
}

void Stamp_Icon(ViewPortClass& view, void const* set, int icon, int x, int y, const uint8_t* remap)
{
    Draw_Clipped(view, set, icon, x, y, remap, 0, 0, view.Get_Width(), view.Get_Height());
}

void Draw_Icon(ViewPortClass& view, void const* set, int icon, int x, int y, const uint8_t* remap, int window_x,
               int window_y, int window_width, int window_height)
{
    Draw_Clipped(view, set, icon, window_x + x, window_y + y, remap, window_x, window_y, window_x + window_width,
                 window_y + window_height);
}

// Returns the slot holding the icon, caching it on first request, or -1 when it has none: a number
// that draws nothing, a size other than 24 x 24, an unregistered set, no free slot or a failed
// caching. Entries go by icon number, so two numbers that share one stored icon take two slots.
int Get_Cached_Icon_Slot(void const* set, int icon)
{
    int stored = Stored_Icon(set, icon);
    if (stored < 0) return -1;
    if (Icon_Width(set) != CACHED_ICON_SIZE || Icon_Height(set) != CACHED_ICON_SIZE) return -1;
    const Registered* registered = nullptr;
    for (const Registered& r : Sets) {
        if (r.Set == set) {
            registered = &r;
            break;
        }
    }
    if (registered == nullptr) return -1;
    // Stored_Icon has already held the number below the set's icon count, which keeps the index
    // inside the set's own range.
    uint16_t& entry = IconSlotMap[registered->MapBase + icon];
    if (entry != NOT_CACHED) return entry;
    int slot = -1;
    for (int i = 0; i < ICON_CACHE_SLOTS; ++i) {
        if (!IconCache[i].Is_Cached()) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;
    if (IconCacheFull) {
        ++IconCache[slot].RequestCount;
        if (!Evict()) return -1;
    }
    const uint8_t* pixels = Icon_Set_Data(set) + static_cast<size_t>(stored) * CACHED_ICON_SIZE * CACHED_ICON_SIZE;
    if (!IconCache[slot].Cache(pixels)) return -1;
    // Written only after Cache succeeded, so a failed attempt is tried again at the next request.
    entry = static_cast<uint16_t>(slot);
    return slot;
}

void Add_Icon_Set_To_Cache(void const* set, bool pre_cache)
{
    if (set == nullptr) return;
    for (int i = 0; i < ICON_CACHE_SETS; ++i) {
        if (Sets[i].Set != nullptr) continue;
        // Each range starts where the one before ends: sets of 256 and 100 icons get bases 0 and
        // 256, and a third gets 356. The earlier set's count is read from its header here, so that
        // set must still be in memory.
        int base = i == 0 ? 0 : Sets[i - 1].MapBase + Icon_Count(Sets[i - 1].Set);
        // A set that would run past the map's 3000 entries is not registered, and its icons then
        // get -1 from Get_Cached_Icon_Slot.
        if (base + Icon_Count(set) > ICON_SLOT_MAP_SIZE) return;
        Sets[i].Set = set;
        Sets[i].MapBase = base;
        if (pre_cache) {
            // Numbers past the set's count are turned away by Stored_Icon, so a fixed 256 serves
            // sets of fewer icons.
            for (int icon = 0; icon < 256; ++icon) Get_Cached_Icon_Slot(set, icon);
        }
        return;
    }
}

// Forgets the registered sets along with the surfaces, so sets must be added again before anything
// is cached.
void Invalidate_Icon_Cache()
{
    for (IconCacheClass& slot : IconCache) {
        slot.Uncache();
        // A surface kept from a failed caching goes too.
        if (slot.Surface != nullptr) platform::Video_Release_Surface(slot.Surface);
        slot.Surface = nullptr;
    }
    Clear_Map();
    for (Registered& r : Sets) r = Registered{};
    IconCacheFull = false;
}

void Restore_Icon_Cache()
{
    for (IconCacheClass& slot : IconCache) slot.Restore();
    // Lets new surfaces be tried for again; slots and map entries stay valid, since each icon went
    // back into its own slot.
    IconCacheFull = false;
}
