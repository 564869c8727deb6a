// The display manager: the display mode, the one 256-entry hardware palette,
// the list of surfaces to restore when the program gets the focus back, the
// overlapping-blit test, capabilities and free video memory, and the warning
// box for every display result code. Over platform/video.h.
// Asks of its caller: the platform's main window made before the display mode
// is set.
#pragma once

#include <cstdint>

#include "platform/video.h"

// True from the first Set_Video_Mode until Restore_Video_Mode.
extern bool TheDirectDraw;
extern platform::VideoSurface* PrimarySurface;
// The hardware palette's entries in 8-bit range (red, green, blue, flags).
extern platform::VideoColour HardwareEntries[256];
extern bool HardwarePalette;  // created by Set_Video_Mode
extern bool PaletteAttached;  // attached to the primary surface by the first palette set
extern int OverlapBlitWorks;
extern int VBlankWaitWorks;
extern void (*RestoreFailedCallback)();

constexpr int MAX_SURFACES = 20;

class SurfaceListClass {
public:
    SurfaceListClass() = default;
    void Add_Surface(platform::VideoSurface* surface);
    void Remove_Surface(platform::VideoSurface* surface);
    bool Is_Listed(const platform::VideoSurface* surface) const;
    void Restore_All();
    void Set_Focus(int focus) { HasFocus = focus; }
    void Release_All();

    int32_t SurfacesRestored = 0;
    platform::VideoSurface* Surface[MAX_SURFACES] = {};
    int32_t HasFocus = 0;
};
extern SurfaceListClass TheSurfaceList;

// Capability bits of Get_Video_Hardware_Caps.
constexpr unsigned VIDEO_BLITTER = 1;
constexpr unsigned VIDEO_BLITTER_ASYNC = 2;
constexpr unsigned VIDEO_SYNC_PALETTE = 4;
constexpr unsigned VIDEO_BANK_SWITCHED = 8;
constexpr unsigned VIDEO_COLOR_FILL = 16;
constexpr unsigned VIDEO_NO_HARDWARE_ASSIST = 32;

// The window is the platform's one main window, so it is not passed.
bool Set_Video_Mode(int width, int height, int bits_per_pixel);
void Restore_Video_Mode();
uint32_t Get_Free_Video_Memory();
unsigned Get_Video_Hardware_Caps();
// A palette of 768 bytes of 6-bit components.
void Set_DirectDraw_Palette(const void* palette);
void Test_Overlapped_Blit();
void Wait_Vertical_Blank();
int32_t Wait_Blit_Done();
// Shows the warning box for a result (DD_OK only when asked); returns the
// box's answer, 0 when nothing was shown.
int Show_DirectDraw_Result(int32_t result, bool show_success);
// The text of a result's box.
const char* DirectDraw_Result_Text(int32_t result, char* scratch, int scratch_size);
