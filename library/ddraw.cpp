/*
 * Keeps the display state in globals and passes work on to the platform's video layer.
 * Set_Video_Mode must succeed first: it raises TheDirectDraw and HardwarePalette, the palette,
 * memory and capability calls do nothing while TheDirectDraw is down, and Restore_Video_Mode
 * lowers both. Setting the palette and waiting for a blit also need PrimarySurface. The surface
 * list brings its surfaces back once the focus is regained and then reloads the active palette
 * through Set_DirectDraw_Palette. Result codes become text through one table, and that text goes
 * into a warning box.
 */
#include "library/ddraw.h"

#include <cstdio>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/palette.h"
#include "platform/window.h"

bool TheDirectDraw = false;
// Nothing in this file assigns it. While it is null, Set_DirectDraw_Palette returns without
// storing the colours and Wait_Blit_Done answers with an invalid-object error.
platform::VideoSurface* PrimarySurface = nullptr;
platform::VideoColour HardwareEntries[256] = {};
bool HardwarePalette = false;
bool PaletteAttached = false;
// Taken as 1 until Test_Overlapped_Blit finds a smeared copy; every successful mode set runs that
// test afresh.
int OverlapBlitWorks = 1;
// Drops to 0 the first time the platform says the wait is unsupported, after which
// Wait_Vertical_Blank returns at once.
int VBlankWaitWorks = 1;
// Optional: Restore_All calls it when a surface will not come back, and skips it when it is null.
void (*RestoreFailedCallback)() = nullptr;
SurfaceListClass TheSurfaceList;

namespace {

// Width of the last mode set, 0 after Restore_Video_Mode. Its one reader is Wait_Vertical_Blank,
// which leaves out the wait at width 320.
int ModeWidth = 0;

// Text points at a string literal, so it stays valid for the whole run, unlike a message built in
// a caller's scratch buffer.
struct ResultText {
    int32_t Result;
    const char* Text;
};

// Turns a short code number into the full result value, so that table rows can be compared
// directly with what the platform returns.
constexpr int32_t E(int code)
{
    return platform::Video_Error(code);
}

// One sentence for each result code the display interface defines.
const ResultText ResultTexts[] = {
    {0, "Direct Draw request went ok."},
    {platform::VIDEO_ERR_UNSUPPORTED, "The operation is not supported."},
    {platform::VIDEO_ERR_GENERIC, "There is an undefined error condition."},
    {platform::VIDEO_ERR_OUTOFMEMORY, "There is not enough memory to perform the operation."},
    {platform::VIDEO_ERR_INVALIDPARAMS, "One or more of the parameters passed to the function are incorrect."},
    {E(5), "This object is already initialized."},
    {E(10), "This surface cannot be attached to the requested surface."},
    {E(20), "This surface cannot be detached from the requested surface."},
    {E(40), "Support is currently not available."},
    {E(55), "An exception was encountered while performing the requested operation."},
    {E(90), "The height of the provided rectangle is not a multiple of the required alignment."},
    {E(95), "Unable to match primary surface creation request with existing primary surface."},
    {E(100), "One or more of the capability bits passed to the callback are incorrect."},
    {E(110), "The provided clip list is not supported."},
    {E(120), "The requested display mode is not supported."},
    {E(130), "The object passed is not a valid display object."},
    {E(145), "The pixel format was invalid as specified."},
    {E(150), "The provided rectangle was invalid."},
    {E(160), "Operation could not be carried out because one or more surfaces are locked."},
    {E(170), "There is no 3D present."},
    {E(180), "Operation could not be carried out because there is no alpha acceleration hardware present or available."},
    {E(205), "No clip list is available."},
    {E(210), "Operation could not be carried out because there is no colour conversion hardware present or available."},
    {E(212), "Create function called without the cooperative level being set."},
    {E(215), "The surface does not currently have a colour key."},
    {E(220), "Operation could not be carried out because there is no hardware support of the destination colour key."},
    {E(225), "Operation requires the application to have exclusive mode but it does not."},
    {E(230), "Flipping visible surfaces is not supported."},
    {E(240), "There is no graphics device interface present."},
    {E(250), "Operation could not be carried out because there is no mirroring hardware present or available."},
    {E(255), "The requested item was not found."},
    {E(260), "Operation could not be carried out because there is no overlay hardware present or available."},
    {E(280), "Operation could not be carried out because there is no appropriate raster operation hardware present or available."},
    {E(290), "Operation could not be carried out because there is no rotation hardware present or available."},
    {E(310), "Operation could not be carried out because there is no hardware support for stretching."},
    {E(316), "The surface is not using a 4-bit colour palette and the requested operation requires one."},
    {E(317), "The surface is not using a 4-bit colour index palette and the requested operation requires one."},
    {E(320), "The surface is not using an 8-bit colour palette and the requested operation requires one."},
    {E(330), "Operation could not be carried out because there is no texture mapping hardware present or available."},
    {E(335), "Operation could not be carried out because there is no hardware support for vertical blank synchronised operations."},
    {E(340), "Operation could not be carried out because there is no hardware support for depth buffers."},
    {E(350), "The overlay surfaces cannot be ordered by depth because the hardware does not support it."},
    {E(360), "The hardware needed for the requested operation has already been allocated."},
    {E(380), "Display memory is not large enough to perform the operation."},
    {E(382), "The hardware does not support clipped overlays."},
    {E(384), "Only one colour key can be active on an overlay at a time."},
    {E(387), "Access to this palette is being refused because the palette is already locked by another thread."},
    {E(400), "No source colour key was specified for this operation."},
    {E(410), "This surface is already attached to the surface it is being attached to."},
    {E(420), "This surface is already a dependency of the surface it is being made a dependency of."},
    {E(430), "Access to this surface is being refused because the surface is already locked by another thread."},
    {E(440), "Access to this surface is being refused because the surface is obscured."},
    {E(450), "Access to this surface is being refused because the surface memory is gone. The DirectDrawSurface object representing this surface should have Restore called on it."},
    {E(460), "The requested surface is not attached."},
    {E(470), "The height requested is too large."},
    {E(480), "The size requested is too large."},
    {E(490), "The width requested is too large."},
    {E(510), "The pixel format requested is not supported."},
    {E(520), "The bitmask in the pixel format requested is not supported."},
    {E(537), "The vertical blank is in progress."},
    {E(540), "The previous blit operation that is transferring information to or from this surface is incomplete."},
    {E(560), "The rectangle provided was not horizontally aligned on the required boundary."},
    {E(561), "The display device identifier passed is not a valid display driver identifier."},
    {E(562), "A display object representing this driver has already been created for this process."},
    {E(563), "A hardware-only display object creation was attempted but the driver did not support any hardware."},
    {E(564), "This process has already created a primary surface."},
    {E(565), "Software emulation is not available."},
    {E(566), "The region passed to the clipper's window list is too small."},
    {E(567), "An attempt was made to set a clip list for a clipper object that is already monitoring a window."},
    {E(568), "No clipper object is attached to the surface object."},
    {E(569), "Clipper notification requires a window handle, or no window handle has been set as the cooperative level window."},
    {E(570), "The window handle used by the display object has been subclassed."},
    {E(571), "The cooperative level window handle has already been set and cannot be reset while surfaces or palettes exist."},
    {E(572), "No palette object is attached to this surface."},
    {E(573), "There is no hardware support for 16 or 256 colour palettes."},
    {E(574), "A blit without clipping was attempted with a clipper attached to the destination surface."},
    {E(575), "There is no blitter hardware present."},
    {E(576), "There is no raster operation hardware present."},
    {E(577), "The overlay is not visible, so its position cannot be read or set."},
    {E(578), "The overlay's destination has not been set."},
    {E(579), "The position of the overlay on the destination is no longer legal."},
    {E(580), "The surface is not an overlay surface."},
    {E(581), "Exclusive mode has already been taken by another process."},
    {E(582), "The surface is not part of a flipping chain."},
    {E(583), "This surface cannot be duplicated."},
    {E(584), "An operation that needs a locked surface was attempted on a surface that is not locked."},
    {E(585), "A device context cannot be created for this surface."},
    {E(586), "No device context was ever created for this surface."},
    {E(587), "This surface cannot be restored because it was created in a different display mode."},
    {E(588), "This surface cannot be restored because it is an implicitly created surface."},
    {E(589), "The surface is not attached to or using a palette."},
};
// Stops the build when a row is added or dropped without changing the count: 1 + 4 + 86 = 91. It
// does not notice a code listed twice; the lookup would then give the first row's text.
static_assert(sizeof(ResultTexts) / sizeof(ResultTexts[0]) == 91);  // DD_OK, four general codes, 86 display codes

}  // namespace

// Searches the table in order and falls back to a message written into scratch. The returned
// pointer may therefore be scratch itself, and the caller must keep that buffer alive as long as
// it uses the text.
const char* DirectDraw_Result_Text(int32_t result, char* scratch, int scratch_size)
{
    for (const ResultText& entry : ResultTexts) {
        if (entry.Result == result) return entry.Text;
    }
    // Prints the low 16 bits alone, as a number from 0 to 65535: 0x12345 keeps 0x2345 and reads
    // 9029. Text longer than scratch_size is cut short.
    std::snprintf(scratch, static_cast<size_t>(scratch_size), "Unrecognised Direct Draw result code: %d",
                  static_cast<int>(static_cast<uint32_t>(result) & 0xFFFFu));
    return scratch;
}

int Show_DirectDraw_Result(int32_t result, bool show_success)
{
    if (result == platform::VIDEO_OK && !show_success) return 0;
    // The fixed wording takes 38 characters, the number at most 5 and the terminator 1, 44 in all,
    // so an unknown code is never cut here.
    char scratch[64];
    return platform::Message_Box("Note", DirectDraw_Result_Text(result, scratch, sizeof(scratch)),
                                 platform::MB_ICONWARNING);
}

// Returns false in two ways: with a box when the platform's video is not started, and without one
// when the mode itself is refused, so a caller who wants the user told about a refused mode must
// do that itself.
bool Set_Video_Mode(int width, int height, int bits_per_pixel)
{
    if (!TheDirectDraw) {
        if (!platform::Video_Started()) {
            Show_DirectDraw_Result(platform::VIDEO_ERR_GENERIC, false);
            return false;
        }
        TheDirectDraw = true;
    }
    if (platform::Video_Set_Mode(width, height, bits_per_pixel) != platform::VIDEO_OK) {
        // Lowering the flag makes the other calls here treat the display as absent, and makes the
        // next attempt check again that video is started.
        TheDirectDraw = false;
        return false;
    }
    ModeWidth = width;
    HardwarePalette = true;
    // Runs last, when the new mode is in place, because the answer has to describe blits under
    // this mode and not an earlier one.
    Test_Overlapped_Blit();
    return true;
}

// A second call, or one with no mode set, does nothing. PrimarySurface and the surface list are
// left as they are; releasing listed surfaces is the work of Release_All.
void Restore_Video_Mode()
{
    if (!TheDirectDraw) return;
    platform::Video_Restore_Mode();
    TheDirectDraw = false;
    HardwarePalette = false;
    PaletteAttached = false;
    ModeWidth = 0;
}

// A result of 0 can mean no display, a failed query or no memory left; the failure is not shown to
// the user.
uint32_t Get_Free_Video_Memory()
{
    if (!TheDirectDraw) return 0;
    platform::VideoCaps caps;
    uint32_t free_memory = 0;
    if (platform::Video_Get_Caps(caps, free_memory) != platform::VIDEO_OK) return 0;
    return free_memory;
}

// Builds the mask from the platform's separate flags: a card with a blitter and colour fill and
// nothing else gives 1 | 16 = 17. A failed query also returns 0, but shows its box first.
unsigned Get_Video_Hardware_Caps()
{
    if (!TheDirectDraw) return 0;
    platform::VideoCaps caps;
    uint32_t free_memory = 0;
    int32_t result = platform::Video_Get_Caps(caps, free_memory);
    if (result != platform::VIDEO_OK) {
        Show_DirectDraw_Result(result, false);
        return 0;
    }
    unsigned bits = 0;
    if (caps.HardwareBlit) bits |= VIDEO_BLITTER;
    if (caps.AsyncBlit) bits |= VIDEO_BLITTER_ASYNC;
    if (caps.PaletteVSync) bits |= VIDEO_SYNC_PALETTE;
    if (caps.BankSwitched) bits |= VIDEO_BANK_SWITCHED;
    if (caps.ColourFill) bits |= VIDEO_COLOR_FILL;
    if (caps.NoHardware) bits |= VIDEO_NO_HARDWARE_ASSIST;
    return bits;
}

void Set_DirectDraw_Palette(const void* palette)
{
    // HardwareEntries keeps its old contents when any of these conditions turns the call away, so
    // a palette offered too early is not remembered and must be set again.
    if (palette == nullptr || !HardwarePalette || !TheDirectDraw || PrimarySurface == nullptr) return;
    const auto* components = static_cast<const uint8_t*>(palette);
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 4 takes the 6-bit range to 8 bits: 0 stays 0, 32 becomes 128 and 63
        // becomes 252. A component above 63 loses its top bits in the cast, so 64 would come out
        // as 0.
        HardwareEntries[i].Red = static_cast<uint8_t>(components[i * 3] << 2);
        HardwareEntries[i].Green = static_cast<uint8_t>(components[i * 3 + 1] << 2);
        HardwareEntries[i].Blue = static_cast<uint8_t>(components[i * 3 + 2] << 2);
        HardwareEntries[i].Flags = 0;
    }
    if (!PaletteAttached) PaletteAttached = true;
    platform::Video_Set_Palette(0, 256, HardwareEntries);
}

// Finds out whether a blit within one surface copes with overlapping rectangles. A single 255
// pixel is put in the top row of a cleared buffer, and the picture is then copied one row down
// onto itself.
void Test_Overlapped_Blit()
{
    // Starts from 1 so that a bad result from an earlier mode does not stick. If the last lock
    // fails, nothing can be read and the 1 stands.
    OverlapBlitWorks = 1;
    PixelBufferClass test(64, 64, GBC_VIDEOMEM);
    if (test.Lock()) {
        // Row 5 must start out as 0, or leftover memory could pass for a smear.
        Clear_View(test, 0);
        test.Unlock();
    }
    if (test.Lock()) {
        Put_Pixel(test, 0, 0, 255);
        // The lock is given up before the blit, since a locked surface makes DirectDraw refuse it.
        test.Unlock();
    }
    // 63 rows, not 64, because the copy starts at row 1 and has to end inside the 64-row buffer.
    Blit_View_To_View(test, test, 0, 0, 0, 1, 64, 63, false);
    if (test.Lock()) {
        // A correct copy moves the pixel to row 1 and leaves row 5 at 0. A copy that runs from the
        // top down reads rows it has just written, so the 255 travels on from row 1 to 2, 3, 4 and
        // 5.
        if (Get_Pixel(test, 0, 5) == 255) OverlapBlitWorks = 0;
        test.Unlock();
    }
}

void Wait_Vertical_Blank()
{
    if (ModeWidth == 320 || VBlankWaitWorks == 0) return;
    int32_t result = platform::Video_Wait_Vertical_Blank();
    // Lack of support is remembered quietly instead of being shown, as otherwise each call would
    // raise a box. Other errors are shown and the wait is tried again next time.
    if (result == platform::VIDEO_ERR_UNSUPPORTED) {
        VBlankWaitWorks = 0;
    } else if (result != platform::VIDEO_OK) {
        Show_DirectDraw_Result(result, false);
    }
}

// Polls without sleeping, so it keeps the processor busy until the blit ends. A lost surface ends
// the wait too, and the caller must check for it.
int32_t Wait_Blit_Done()
{
    if (PrimarySurface == nullptr) return platform::VIDEO_ERR_INVALIDOBJECT;
    for (;;) {
        int32_t result = platform::Video_Blit_Status(PrimarySurface, false);
        if (result == platform::VIDEO_OK || result == platform::VIDEO_ERR_SURFACELOST) return result;
        if (result != platform::Video_Error(540)) return result;  // only "still drawing" is waited out
    }
}

// Takes the first free slot, so gaps left by Remove_Surface are used again. A surface already
// listed is not added twice, which keeps Release_All from releasing it twice. With all 20 slots
// taken the surface is dropped without a sign; Is_Listed tells whether it went in.
void SurfaceListClass::Add_Surface(platform::VideoSurface* surface)
{
    if (surface == nullptr || Is_Listed(surface)) return;
    for (platform::VideoSurface*& slot : Surface) {
        if (slot == nullptr) {
            slot = surface;
            return;
        }
    }
}

// Forgets the surface without releasing it, so the release is then up to the caller.
void SurfaceListClass::Remove_Surface(platform::VideoSurface* surface)
{
    for (platform::VideoSurface*& slot : Surface) {
        if (slot == surface && surface != nullptr) {
            slot = nullptr;
            return;
        }
    }
}

bool SurfaceListClass::Is_Listed(const platform::VideoSurface* surface) const
{
    // Without this test a null pointer would match any empty slot and count as listed.
    if (surface == nullptr) return false;
    for (const platform::VideoSurface* slot : Surface) {
        if (slot == surface) return true;
    }
    return false;
}

// Needs Set_Focus with a nonzero value beforehand, or it returns at once.
void SurfaceListClass::Restore_All()
{
    if (HasFocus == 0) return;
    for (platform::VideoSurface* slot : Surface) {
        if (slot == nullptr) continue;
        if (platform::Video_Restore_Surface(slot) != platform::VIDEO_OK) {
            if (RestoreFailedCallback != nullptr) RestoreFailedCallback();
            // The first failure ends the pass: later slots are not tried, SurfacesRestored is not
            // set and the palette is not reloaded. The next call starts again from the first slot.
            return;
        }
    }
    // Set when every listed surface is back, and also when the list is empty. Nothing in this
    // class clears it again.
    SurfacesRestored = 1;
    Set_DirectDraw_Palette(&ActivePalette);
}

void SurfaceListClass::Release_All()
{
    for (platform::VideoSurface*& slot : Surface) {
        if (slot != nullptr) platform::Video_Release_Surface(slot);
        // Emptying the slot makes a second call harmless and keeps Restore_All from using a
        // released surface.
        slot = nullptr;
    }
}
