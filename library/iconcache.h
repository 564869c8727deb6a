// Icons of the map: stamped from their icon set in memory into a locked
// view, or blitted by the display from a cache of up to 500 icons kept in
// small off-screen surfaces of their own. The cache maps (icon set, icon
// number) to a slot, evicts rarely drawn icons when display memory runs
// out, and refills itself when the surfaces are restored.
// Asks of its caller: a display mode set for the cache's surfaces (ddraw.h)
// and a locked view to stamp into; the icon sets stay in memory while their
// icons are cached.
#pragma once

#include <cstdint>

#include "platform/video.h"

class ViewPortClass;

constexpr int ICON_CACHE_SLOTS = 500;
constexpr int ICON_CACHE_SETS = 100;
constexpr int ICON_SLOT_MAP_SIZE = 3000;
constexpr int CACHED_ICON_SIZE = 24;

class IconCacheClass {
public:
    IconCacheClass() = default;
    ~IconCacheClass();
    IconCacheClass(const IconCacheClass&) = delete;
    IconCacheClass& operator=(const IconCacheClass&) = delete;

    // Copies 24 x 24 pixels into the slot's surface (made on first use).
    bool Cache(const uint8_t* pixels);
    void Uncache();
    void Restore();
    bool Is_Cached() const { return IsCached != 0; }
    // Blits the icon to (window x + x, window y + y) of the destination,
    // clipped to the window.
    void Draw_Icon(platform::VideoSurface* destination, int x, int y, int window_x, int window_y, int window_width,
                   int window_height);

    int32_t DrawCount = 0;
    int32_t RequestCount = 0;
    platform::VideoSurface* Surface = nullptr;
    int32_t IsCached = 0;
    int32_t Counter = 0;
    const uint8_t* SourcePixels = nullptr;
};

extern IconCacheClass IconCache[ICON_CACHE_SLOTS];
extern uint16_t IconSlotMap[ICON_SLOT_MAP_SIZE];
extern bool IconCacheFull;
extern int32_t HardwareIconDraws;
extern int32_t SoftwareIconDraws;

// Draws an icon of a set into a locked view at (x, y): through the remap
// table (colour 0 after remapping is not drawn), transparent when the set
// says so, else opaque. Kept inside the view.
void Stamp_Icon(ViewPortClass& view, void const* set, int icon, int x, int y, const uint8_t* remap);
// The same with (x, y) relative to a window of the view, clipped to it.
void Draw_Icon(ViewPortClass& view, void const* set, int icon, int x, int y, const uint8_t* remap, int window_x,
               int window_y, int window_width, int window_height);

int Get_Cached_Icon_Slot(void const* set, int icon);
void Add_Icon_Set_To_Cache(void const* set, bool pre_cache);
void Invalidate_Icon_Cache();
void Restore_Icon_Cache();
