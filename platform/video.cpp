// The surfaces, mode and palette shared by every backend; the backends only
// open the window and show the pictures handed to them.
#include "platform/video.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/video_backend.h"

namespace platform {

// One 8-bit picture, each pixel an index into Palette. Row y starts at y * Pitch, not y * Width.
// Attached is a link that owns nothing, and Locks counts the locks not yet given back.
struct VideoSurface {
    int Width = 0;
    int Height = 0;
    int Pitch = 0;
    std::vector<uint8_t> Pixels;
    bool Primary = false;
    bool InVideoMemory = false;
    bool Lost = false;
    int Locks = 0;
    uint8_t Key = 0;
    VideoSurface* Attached = nullptr;
};

namespace {

std::mutex StateLock;  // surfaces, mode, palette; never held while a backend shows
std::unique_ptr<videobackend::Backend> TheBackend;
// The thread that called Video_Start. Drawing on other threads only leaves a request, which this
// thread shows.
std::thread::id MainThread;
// Never destroyed: pages that are other files' globals give their surfaces
// back while the program's globals are torn down, in an order this file
// cannot know, so the list must outlive them all.
std::vector<VideoSurface*>& Surface_List()
{
    static auto* list = new std::vector<VideoSurface*>;
    return *list;
}
// Points at an entry of Surface_List, which owns it; null while there is no primary.
VideoSurface* Primary = nullptr;
int ModeWidth = 0;
int ModeHeight = 0;
VideoColour Palette[256] = {};
// Caps and Faults are settings a caller can change to imitate other hardware. RefuseCreations and
// FailRestores count down as they are used up.
VideoCaps Caps;
VideoFaults Faults;
bool PresentPending = false;
uint64_t PresentCount = 0;
uint64_t FillCount = 0;
// Hooks called around the copying of the primary, or null for none.
void (*GuardEnter)() = nullptr;
void (*GuardLeave)() = nullptr;

// Compares addresses without reading through the pointer, so null or a surface no longer listed is
// turned away before it is touched. The caller must hold StateLock.
bool Listed(const VideoSurface* surface)
{
    return surface != nullptr && std::find(Surface_List().begin(), Surface_List().end(), surface) != Surface_List().end();
}

uint32_t Used_Video_Memory()
{
    uint32_t used = 0;
    for (const VideoSurface* s : Surface_List()) {
        // Padding counts as well: a 640x480 surface has a pitch of 656 and takes 314880 bytes.
        if (s->InVideoMemory) used += static_cast<uint32_t>(s->Pitch) * static_cast<uint32_t>(s->Height);
    }
    return used;
}

// Rows are padded past the width, as display memory is, so that every caller
// honours the pitch.
int Pitch_For(int width)
{
    // Adds 16 to 31 bytes and lands on a multiple of 16: 640 gives 656, and 320 gives 336.
    return (width + 31) & ~15;
}

void Size_Surface(VideoSurface& surface, int width, int height)
{
    surface.Width = width;
    surface.Height = height;
    surface.Pitch = Pitch_For(width);
    // Clears every pixel and may move the memory, so pointers from an earlier lock must no longer
    // be in use.
    surface.Pixels.assign(static_cast<size_t>(surface.Pitch) * static_cast<size_t>(height), 0);
}

bool Rect_Inside(const VideoRect& rect, const VideoSurface& surface)
{
    // Right and Bottom lie just outside the rectangle, so on a 640-wide surface Right may be 640
    // but not 641. Empty and inverted rectangles are refused.
    return rect.Left >= 0 && rect.Top >= 0 && rect.Left < rect.Right && rect.Top < rect.Bottom &&
           rect.Right <= surface.Width && rect.Bottom <= surface.Height;
}

bool On_Main_Thread()
{
    return std::this_thread::get_id() == MainThread;
}

// Takes the picture to show; false when there is none.
bool Capture_Primary(std::vector<uint32_t>& picture, int& width, int& height)
{
    // Entered before StateLock is taken. If the hook takes a lock, that order must hold
    // everywhere: a thread that owns it may call in here and wait for StateLock.
    if (GuardEnter != nullptr) GuardEnter();
    bool captured = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (Primary != nullptr && !Primary->Lost) {
            width = Primary->Width;
            height = Primary->Height;
            picture.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            uint32_t lookup[256];
            for (int i = 0; i < 256; ++i) {
                // Packs a colour as 0x00RRGGBB, so red 1, green 2, blue 3 becomes 0x010203. The
                // table is built once per picture, which leaves one lookup per pixel.
                lookup[i] = (uint32_t{Palette[i].Red} << 16) | (uint32_t{Palette[i].Green} << 8) | Palette[i].Blue;
            }
            for (int y = 0; y < height; ++y) {
                const uint8_t* row = Primary->Pixels.data() + static_cast<size_t>(y) * Primary->Pitch;
                uint32_t* out = picture.data() + static_cast<size_t>(y) * width;
                for (int x = 0; x < width; ++x) out[x] = lookup[row[x]];
            }
            captured = true;
        }
        // Cleared under the same lock as the copy, so a change made after the copy sets it again.
        // It is cleared even when the primary is missing or lost.
        PresentPending = false;
    }
    if (GuardLeave != nullptr) GuardLeave();
    return captured;
}

// Must be called without StateLock, which it takes twice itself; the mutex is not recursive. The
// backend gets a private copy, so other threads can draw while it shows.
void Present_Now()
{
    // Kept from one showing to the next: a new picture every frame is a
    // megabyte allocated and cleared for nothing.
    thread_local std::vector<uint32_t> picture;
    int width = 0;
    int height = 0;
    if (!Capture_Primary(picture, width, height)) return;
    if (TheBackend) TheBackend->Show(picture.data(), width, height);
    std::lock_guard<std::mutex> guard(StateLock);
    ++PresentCount;
}

// Called with StateLock held: shows now on the main thread, else later.
bool Mark_Present_Locked()
{
    // Set on the main thread too, where the caller's Present_Now clears it again. On other threads
    // it stays set until the main thread next shows a picture.
    PresentPending = true;
    return On_Main_Thread();
}

}  // namespace

namespace videobackend {
Backend* Current()
{
    return TheBackend.get();
}
}  // namespace videobackend

const char* Video_Start(bool want_real_display)
{
    if (TheBackend) return TheBackend->Name();
    if (want_real_display) {
        auto real = videobackend::Make_Sdl_Backend();
        if (real->Start()) TheBackend = std::move(real);
    }
    // Reached both when no real display was wanted and when the real one failed to start.
    if (!TheBackend) {
        TheBackend = videobackend::Make_Headless_Backend();
        TheBackend->Start();
    }
    std::lock_guard<std::mutex> guard(StateLock);
    // The calling thread becomes the one that shows pictures.
    MainThread = std::this_thread::get_id();
    std::memset(Palette, 0, sizeof(Palette));
    PresentPending = false;
    return TheBackend->Name();
}

// Deletes all surfaces, including those callers still point to. Releasing such a pointer later
// does nothing, because it is no longer listed. The present and fill counts are kept.
void Video_Stop()
{
    if (!TheBackend) return;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        for (VideoSurface* s : Surface_List()) delete s;
        Surface_List().clear();
        Primary = nullptr;
        ModeWidth = 0;
        ModeHeight = 0;
        PresentPending = false;
    }
    TheBackend->Close_Window();
    TheBackend->Stop();
    TheBackend.reset();
}

bool Video_Started()
{
    return TheBackend != nullptr;
}

const char* Video_Backend_Name()
{
    return TheBackend ? TheBackend->Name() : "";
}

int32_t Video_Set_Mode(int width, int height, int bits)
{
    // Only 640x400, 640x480 and 320x200 are offered, all with 8 bits. The fault goes by height
    // alone: 480 refuses 640x480 and leaves 640x400 working.
    bool offered = bits == 8 && ((width == 640 && (height == 400 || height == 480)) || (width == 320 && height == 200));
    std::lock_guard<std::mutex> guard(StateLock);
    if (!offered || (Faults.RefuseModeHeight != 0 && Faults.RefuseModeHeight == height)) return VIDEO_ERR_INVALIDMODE;
    // Setting the current mode again loses nothing. After a real change each surface needs
    // Video_Restore_Surface before it can be locked or drawn on.
    if (width != ModeWidth || height != ModeHeight) {
        // A mode change takes display memory away from every surface.
        for (VideoSurface* s : Surface_List()) s->Lost = true;
    }
    ModeWidth = width;
    ModeHeight = height;
    return VIDEO_OK;
}

void Video_Restore_Mode()
{
    std::lock_guard<std::mutex> guard(StateLock);
    // A width of 0 stands for no mode: a primary cannot be created then. Surfaces are not lost
    // here, but the next mode set counts as a change and loses them.
    ModeWidth = 0;
    ModeHeight = 0;
}

int Video_Mode_Width()
{
    std::lock_guard<std::mutex> guard(StateLock);
    return ModeWidth;
}

int Video_Mode_Height()
{
    std::lock_guard<std::mutex> guard(StateLock);
    return ModeHeight;
}

int32_t Video_Get_Caps(VideoCaps& caps, uint32_t& free_video_memory)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (Faults.CapsQueryFails) return VIDEO_ERR_GENERIC;
    caps = Caps;
    uint32_t used = Used_Video_Memory();
    // Use can exceed the total, since a primary is placed without a check for room and
    // Video_Set_Caps can lower the total later. The unsigned subtraction would then wrap, so 0 is
    // reported.
    free_video_memory = used < Caps.TotalVideoMemory ? Caps.TotalVideoMemory - used : 0;
    return VIDEO_OK;
}

void Video_Set_Caps(const VideoCaps& caps)
{
    std::lock_guard<std::mutex> guard(StateLock);
    // Surfaces that exist keep their place; InVideoMemory is decided at creation.
    Caps = caps;
}

int32_t Video_Set_Palette(int first, int count, const VideoColour* entries)
{
    if (entries == nullptr || first < 0 || count < 0 || first + count > 256) return VIDEO_ERR_INVALIDPARAMS;
    bool now = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        std::memcpy(Palette + first, entries, sizeof(VideoColour) * static_cast<size_t>(count));
        // No pixel changes, but the indices now mean other colours, so the primary has to be shown
        // again.
        if (Primary != nullptr) now = Mark_Present_Locked();
    }
    if (now) Present_Now();
    return VIDEO_OK;
}

void Video_Get_Palette(VideoColour entries[256])
{
    std::lock_guard<std::mutex> guard(StateLock);
    std::memcpy(entries, Palette, sizeof(Palette));
}

int32_t Video_Wait_Vertical_Blank()
{
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (Faults.VBlankUnsupported) return VIDEO_ERR_UNSUPPORTED;
        if (ModeWidth == 0) return VIDEO_ERR_GENERIC;
    }
    // Waits after StateLock is released, so other threads can go on drawing.
    if (TheBackend) TheBackend->Wait_Vertical_Blank();
    return VIDEO_OK;
}

VideoSurface* Video_Create_Surface(bool primary, int width, int height, int32_t* result)
{
    auto fail = [&](int32_t code) -> VideoSurface* {
        if (result != nullptr) *result = code;
        return nullptr;
    };
    std::lock_guard<std::mutex> guard(StateLock);
    if (!TheBackend) return fail(VIDEO_ERR_GENERIC);
    // The fault comes before the size checks, so a call with a bad size uses up a refusal too.
    if (Faults.RefuseCreations > 0) {
        --Faults.RefuseCreations;
        return fail(VIDEO_ERR_OUTOFVIDEOMEMORY);
    }
    if (primary) {
        if (Primary != nullptr) return fail(VIDEO_ERR_PRIMARYSURFACEALREADYEXISTS);
        if (ModeWidth == 0) return fail(VIDEO_ERR_INVALIDMODE);
        // A primary always takes the size of the mode; the caller's width and height are ignored.
        width = ModeWidth;
        height = ModeHeight;
    } else if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return fail(VIDEO_ERR_INVALIDPARAMS);
    }
    auto* surface = new VideoSurface;
    Size_Surface(*surface, width, height);
    surface->Primary = primary;
    // Measured before the new surface joins the list, so its bytes are not counted twice.
    uint32_t used = Used_Video_Memory();
    uint32_t bytes = static_cast<uint32_t>(surface->Pixels.size());
    bool room = used + bytes <= Caps.TotalVideoMemory;
    // An offscreen surface that does not fit goes to system memory instead of failing. With a
    // total of 1000000, three 640x480 surfaces (944640 bytes) fit and a fourth does not.
    surface->InVideoMemory = primary ? !Faults.PrimaryInSystemMemory : (room && !Faults.OffscreenInSystemMemory);
    Surface_List().push_back(surface);
    if (primary) Primary = surface;
    if (result != nullptr) *result = VIDEO_OK;
    return surface;
}

void Video_Release_Surface(VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Listed(surface)) return;
    Surface_List().erase(std::find(Surface_List().begin(), Surface_List().end(), surface));
    for (VideoSurface* s : Surface_List()) {
        // Clears links to the surface, which would otherwise point at freed memory.
        if (s->Attached == surface) s->Attached = nullptr;
    }
    if (Primary == surface) Primary = nullptr;
    delete surface;
}

int Video_Surface_Width(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) ? surface->Width : 0;
}

int Video_Surface_Height(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) ? surface->Height : 0;
}

bool Video_Surface_Is_Primary(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) && surface->Primary;
}

bool Video_Surface_In_Video_Memory(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) && surface->InVideoMemory;
}

bool Video_Surface_Is_Lost(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) && surface->Lost;
}

int Video_Surface_Locks(const VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    return Listed(surface) ? surface->Locks : 0;
}

// Locks nest, and each needs its own unlock. The count also holds back showing a primary that is
// still being written.
int32_t Video_Lock_Surface(VideoSurface* surface, uint8_t** pixels, int32_t* pitch)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Listed(surface) || pixels == nullptr) return VIDEO_ERR_INVALIDPARAMS;
    if (surface->Lost) return VIDEO_ERR_SURFACELOST;
    ++surface->Locks;
    *pixels = surface->Pixels.data();
    if (pitch != nullptr) *pitch = surface->Pitch;
    return VIDEO_OK;
}

int32_t Video_Unlock_Surface(VideoSurface* surface)
{
    // The choice to show is made under StateLock and carried out after it is released, because
    // Present_Now takes it again. The drawing calls below do the same.
    bool now = false;
    int32_t code = VIDEO_OK;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (!Listed(surface)) return VIDEO_ERR_INVALIDPARAMS;
        if (surface->Locks == 0) return VIDEO_ERR_NOTLOCKED;
        // The lock is given up even on a lost surface; the caller hears of
        // the loss. The memory stays where it was until the surface goes.
        --surface->Locks;
        if (surface->Lost) {
            // Only the last unlock shows the primary: after two locks, the first unlock shows
            // nothing.
            code = VIDEO_ERR_SURFACELOST;
        } else if (surface->Primary && surface->Locks == 0) {
            now = Mark_Present_Locked();
        }
    }
    if (now) Present_Now();
    return code;
}

// Pixels come back as zeros, so the caller must draw them again. A surface that was not lost keeps
// its picture.
int32_t Video_Restore_Surface(VideoSurface* surface)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Listed(surface)) return VIDEO_ERR_INVALIDPARAMS;
    if (!surface->Lost) return VIDEO_OK;
    // The surface stays lost, so the caller can try again.
    if (Faults.FailRestores > 0) {
        --Faults.FailRestores;
        return VIDEO_ERR_GENERIC;
    }
    surface->Lost = false;
    // A primary follows the new mode, so one of 640x400 becomes 640x480. While it is locked it
    // keeps its old size, because resizing could move memory the caller still points to.
    if (surface->Primary && surface->Locks == 0 && ModeWidth != 0 &&
        (surface->Width != ModeWidth || surface->Height != ModeHeight)) {
        Size_Surface(*surface, ModeWidth, ModeHeight);
    } else {
        std::fill(surface->Pixels.begin(), surface->Pixels.end(), uint8_t{0});
    }
    return VIDEO_OK;
}

int32_t Video_Attach_Surface(VideoSurface* surface, VideoSurface* attached)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Listed(surface) || !Listed(attached) || surface == attached) return VIDEO_ERR_INVALIDPARAMS;
    if (surface->Attached == attached) return VIDEO_ERR_SURFACEALREADYATTACHED;
    if (!attached->InVideoMemory || attached->Primary) return VIDEO_ERR_CANNOTATTACHSURFACE;
    // A surface has one link, so attaching another replaces the first.
    surface->Attached = attached;
    return VIDEO_OK;
}

void Video_Set_Colour_Key(VideoSurface* surface, uint8_t key)
{
    std::lock_guard<std::mutex> guard(StateLock);
    // The key counts when this surface is the source of a keyed blit, not when it is the
    // destination.
    if (Listed(surface)) surface->Key = key;
}

// Copies between rectangles of equal size, with no stretching or clipping. The source and
// destination may be the same surface, and the branches below differ in how they treat that
// overlap.
int32_t Video_Blit(VideoSurface* destination, const VideoRect& to, VideoSurface* source, const VideoRect& from,
                   bool source_key)
{
    bool now = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (!Listed(destination) || !Listed(source)) return VIDEO_ERR_INVALIDPARAMS;
        if (destination->Lost || source->Lost) return VIDEO_ERR_SURFACELOST;
        if (!Rect_Inside(to, *destination) || !Rect_Inside(from, *source)) return VIDEO_ERR_INVALIDRECT;
        int width = from.Right - from.Left;
        int height = from.Bottom - from.Top;
        if (to.Right - to.Left != width || to.Bottom - to.Top != height) return VIDEO_ERR_NOSTRETCHHW;

        auto src_row = [&](int y) { return source->Pixels.data() + static_cast<size_t>(from.Top + y) * source->Pitch + from.Left; };
        auto dst_row = [&](int y) {
            return destination->Pixels.data() + static_cast<size_t>(to.Top + y) * destination->Pitch + to.Left;
        };
        if (source == destination && Faults.SmearOverlappingBlits) {
            // A card that copies strictly forward, byte by byte.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Reads pixels this loop may already have written: moving a, b, c one to the
                    // right gives a, a, a, a.
                    uint8_t p = src_row(y)[x];
                    if (!source_key || p != source->Key) dst_row(y)[x] = p;
                }
            }
        } else if (!source_key) {
            // Moving down, the last row goes first so that no source row is overwritten before it
            // is read: three rows from 0 to 1 go in the order 2, 1, 0. memmove handles overlap
            // within a row.
            bool backward = source == destination && to.Top > from.Top;
            for (int i = 0; i < height; ++i) {
                int y = backward ? height - 1 - i : i;
                std::memmove(dst_row(y), src_row(y), static_cast<size_t>(width));
            }
        } else {
            std::vector<uint8_t> copy;
            const uint8_t* base = nullptr;
            size_t stride = 0;
            if (source == destination) {
                // Skipping key pixels rules out memmove, so a keyed blit onto the same surface
                // reads from a copy taken beforehand.
                copy.resize(static_cast<size_t>(width) * height);
                for (int y = 0; y < height; ++y) std::memcpy(copy.data() + static_cast<size_t>(y) * width, src_row(y), width);
                base = copy.data();
                stride = static_cast<size_t>(width);
            } else {
                base = src_row(0);
                stride = static_cast<size_t>(source->Pitch);
            }
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = base + y * stride;
                uint8_t* out = dst_row(y);
                for (int x = 0; x < width; ++x) {
                    if (in[x] != source->Key) out[x] = in[x];
                }
            }
        }
        // A locked primary is left alone here; its last unlock asks for the showing.
        if (destination->Primary && destination->Locks == 0) now = Mark_Present_Locked();
    }
    if (now) Present_Now();
    return VIDEO_OK;
}

int32_t Video_Fill(VideoSurface* destination, const VideoRect& rect, uint8_t colour)
{
    bool now = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (!Listed(destination)) return VIDEO_ERR_INVALIDPARAMS;
        if (destination->Lost) return VIDEO_ERR_SURFACELOST;
        if (!Rect_Inside(rect, *destination)) return VIDEO_ERR_INVALIDRECT;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            // Goes row by row, since one long fill would run over the pixels beside the rectangle.
            std::memset(destination->Pixels.data() + static_cast<size_t>(y) * destination->Pitch + rect.Left, colour,
                        static_cast<size_t>(rect.Right - rect.Left));
        }
        ++FillCount;
        if (destination->Primary && destination->Locks == 0) now = Mark_Present_Locked();
    }
    if (now) Present_Now();
    return VIDEO_OK;
}

int32_t Video_Blit_Status(VideoSurface* surface, bool /*ask_can_blit*/)
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Listed(surface)) return VIDEO_ERR_INVALIDPARAMS;
    // Blits are finished when Video_Blit returns, so there is no busy state to report.
    return surface->Lost ? VIDEO_ERR_SURFACELOST : VIDEO_OK;
}

void Video_Present_Primary()
{
    bool now = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        if (Primary == nullptr) return;
        // Shows the primary even while it is locked. From another thread it only leaves the
        // request.
        now = Mark_Present_Locked();
    }
    if (now) Present_Now();
}

void Video_Present_If_Pending()
{
    bool now = false;
    {
        std::lock_guard<std::mutex> guard(StateLock);
        // Off the main thread this does nothing and the request stays. Several requests since the
        // last showing become one picture.
        now = PresentPending && On_Main_Thread();
    }
    if (now) Present_Now();
}

uint64_t Video_Present_Count()
{
    std::lock_guard<std::mutex> guard(StateLock);
    // Counts pictures taken and shown, not requests, so merged requests count once.
    return PresentCount;
}

uint64_t Video_Fill_Count()
{
    std::lock_guard<std::mutex> guard(StateLock);
    return FillCount;
}

void Video_Set_Present_Guard(void (*enter)(), void (*leave)())
{
    std::lock_guard<std::mutex> guard(StateLock);
    GuardEnter = enter;
    GuardLeave = leave;
}

bool Video_Read_Shown_Pixels(std::vector<uint32_t>& pixels, int& width, int& height)
{
    if (!TheBackend) return false;
    return TheBackend->Read_Shown(pixels, width, height);
}

VideoFaults& Video_Faults()
{
    return Faults;
}

void Video_Reset_Faults()
{
    std::lock_guard<std::mutex> guard(StateLock);
    Faults = VideoFaults{};
    // Puts the capabilities back to their defaults along with the faults.
    Caps = VideoCaps{};
}

void Video_Lose_Surfaces()
{
    std::lock_guard<std::mutex> guard(StateLock);
    // The pixels stay as they are until Video_Restore_Surface clears them, but a lost primary is
    // no longer shown.
    for (VideoSurface* s : Surface_List()) s->Lost = true;
}

}  // namespace platform
