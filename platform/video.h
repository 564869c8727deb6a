// The display: a display mode, one 256-entry hardware palette and 8-bit
// surfaces. Surfaces are memory on every backend; the real backend shows the
// primary surface in a window through the palette, the headless one keeps
// what would be shown in memory and can inject the faults a display card
// produces (lost surfaces, failed restores, refused creations, a primary in
// system memory, an unsupported vertical-blank wait).
//
// Results are the numbers DirectDraw gives on Windows (the VIDEO_ERR_ codes
// below), so that callers can report and test them as they stand.
//
// The primary surface is presented on the main thread only: from the message
// pump, on the last unlock of the primary, after a blit or fill into it, and
// when the palette changes. Unlocks on other threads (the mouse cursor's
// timer) only mark it for the next pump.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Result codes.
constexpr int32_t VIDEO_OK = 0;
constexpr int32_t VIDEO_ERR_UNSUPPORTED = static_cast<int32_t>(0x80004001u);  // not implemented
constexpr int32_t VIDEO_ERR_GENERIC = static_cast<int32_t>(0x80004005u);
constexpr int32_t VIDEO_ERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t VIDEO_ERR_INVALIDPARAMS = static_cast<int32_t>(0x80070057u);
constexpr int32_t Video_Error(int code) { return static_cast<int32_t>(0x88760000u + static_cast<unsigned>(code)); }
constexpr int32_t VIDEO_ERR_CANNOTATTACHSURFACE = Video_Error(10);
constexpr int32_t VIDEO_ERR_INVALIDMODE = Video_Error(120);
constexpr int32_t VIDEO_ERR_INVALIDOBJECT = Video_Error(130);
constexpr int32_t VIDEO_ERR_INVALIDRECT = Video_Error(150);
constexpr int32_t VIDEO_ERR_OUTOFVIDEOMEMORY = Video_Error(380);
constexpr int32_t VIDEO_ERR_SURFACEALREADYATTACHED = Video_Error(410);
constexpr int32_t VIDEO_ERR_SURFACELOST = Video_Error(450);
constexpr int32_t VIDEO_ERR_NOSTRETCHHW = Video_Error(310);
constexpr int32_t VIDEO_ERR_PRIMARYSURFACEALREADYEXISTS = Video_Error(564);
constexpr int32_t VIDEO_ERR_NOTLOCKED = Video_Error(584);

// Starts and stops the display. Start picks the backend (see Platform_Start)
// and returns its name, "sdl2" or "headless"; Start of a started display
// returns the running backend's name.
const char* Video_Start(bool want_real_display);
void Video_Stop();
bool Video_Started();
const char* Video_Backend_Name();  // "" when stopped

// Display mode: 640x400, 640x480 and 320x200 at 8 bits are offered.
int32_t Video_Set_Mode(int width, int height, int bits);
void Video_Restore_Mode();
int Video_Mode_Width();   // 0 while no mode is set
int Video_Mode_Height();

// What the display offers. Every surface is memory here, so blits and fills
// are done alike for all; the flags are what callers test to choose a path.
struct VideoCaps {
    bool HardwareBlit = true;
    bool AsyncBlit = true;
    bool PaletteVSync = false;
    bool BankSwitched = false;
    bool ColourFill = true;
    bool NoHardware = false;
    uint32_t TotalVideoMemory = 16u * 1024u * 1024u;
};
int32_t Video_Get_Caps(VideoCaps& caps, uint32_t& free_video_memory);

// Hardware palette: 256 entries of 8-bit red, green, blue (the game keeps
// 6-bit components and shifts them up before they get here).
struct VideoColour {
    uint8_t Red, Green, Blue, Flags;
};
int32_t Video_Set_Palette(int first, int count, const VideoColour* entries);
void Video_Get_Palette(VideoColour entries[256]);

int32_t Video_Wait_Vertical_Blank();

// Surfaces.
struct VideoSurface;
struct VideoRect {
    int32_t Left, Top, Right, Bottom;  // right and bottom excluded
};

// A primary surface has the display mode's size (the size given is ignored);
// there is at most one. Null when refused; the reason in *result when given.
VideoSurface* Video_Create_Surface(bool primary, int width, int height, int32_t* result = nullptr);
void Video_Release_Surface(VideoSurface* surface);

int Video_Surface_Width(const VideoSurface* surface);
int Video_Surface_Height(const VideoSurface* surface);
bool Video_Surface_Is_Primary(const VideoSurface* surface);
bool Video_Surface_In_Video_Memory(const VideoSurface* surface);
bool Video_Surface_Is_Lost(const VideoSurface* surface);
int Video_Surface_Locks(const VideoSurface* surface);

// Locks count: each Lock needs its Unlock; pixels stay put while locked.
// A lost surface refuses locks, blits and fills with VIDEO_ERR_SURFACELOST
// until restored (its contents are then undefined: we clear them).
int32_t Video_Lock_Surface(VideoSurface* surface, uint8_t** pixels, int32_t* pitch);
int32_t Video_Unlock_Surface(VideoSurface* surface);
int32_t Video_Restore_Surface(VideoSurface* surface);
int32_t Video_Attach_Surface(VideoSurface* surface, VideoSurface* attached);

// Source colour key for keyed blits (initially 0).
void Video_Set_Colour_Key(VideoSurface* surface, uint8_t key);

// Copies equal-sized rectangles; both must lie inside their surfaces
// (VIDEO_ERR_INVALIDRECT otherwise). Overlapping copies within one surface
// are correct. With source_key, source pixels of the colour key are skipped.
int32_t Video_Blit(VideoSurface* destination, const VideoRect& to, VideoSurface* source, const VideoRect& from,
                   bool source_key);
// Fills a rectangle, which must lie inside the surface.
int32_t Video_Fill(VideoSurface* destination, const VideoRect& rect, uint8_t colour);
// How many fills the display has done (tests see by it which fills were the
// display's).
uint64_t Video_Fill_Count();
// Whether a blit may start now / whether none is running (blits finish at once).
int32_t Video_Blit_Status(VideoSurface* surface, bool ask_can_blit);

// Presentation. Present_Primary shows the primary now when on the main
// thread, else marks it for the next pump. Present_Count counts the shown
// pictures (tests use it to see that a present happened).
void Video_Present_Primary();
void Video_Present_If_Pending();  // main thread: shows a marked primary
uint64_t Video_Present_Count();

// A guard around the copy that presentation takes of the primary, so that
// the mouse cursor's critical section can be held over it.
void Video_Set_Present_Guard(void (*enter)(), void (*leave)());

// What the display shows now, as 0xRRGGBB values row by row. The real backend
// reads the window's pixels back (scaled to the window); headless gives the
// primary through the palette at its own size. False when nothing is shown.
bool Video_Read_Shown_Pixels(std::vector<uint32_t>& pixels, int& width, int& height);

// Fault injection (any backend; tests use it with headless).
struct VideoFaults {
    int RefuseCreations = 0;          // the next n surface creations fail
    int FailRestores = 0;             // the next n restores fail
    bool PrimaryInSystemMemory = false;
    bool OffscreenInSystemMemory = false;
    bool VBlankUnsupported = false;   // the vertical-blank wait is not implemented
    bool SmearOverlappingBlits = false;  // overlapping blits copy forward only
    bool CapsQueryFails = false;
    int RefuseModeHeight = 0;         // Set_Mode with this height fails
};
VideoFaults& Video_Faults();
void Video_Reset_Faults();
// Marks every surface lost, as a display taken by another program does.
void Video_Lose_Surfaces();
// Sets what Video_Get_Caps reports.
void Video_Set_Caps(const VideoCaps& caps);

}  // namespace platform
