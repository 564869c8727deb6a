/*
 * Manages pixel memory and display surfaces, and the views that address rectangles of them. A view
 * holds no pixels: its Lock and Unlock go to the buffer in OwnerBuffer, which keeps the lock
 * count, and the view then works out its own PixelStart again. A pixel buffer is its own owner, so
 * the same calls work on it through a ViewPortClass reference without virtual methods. For a
 * surface, PixelStart is valid only between Lock and Unlock; the copy routines do nothing when it
 * is null.
 */
#include "library/buffer.h"

#include <algorithm>
#include <cstring>

#include "library/ddraw.h"

ViewPortClass* DrawPage = nullptr;
int AppInFocus = 1;
void (*LostSurfaceCallback)() = nullptr;
CursorLockHooks CursorLock;
// The screen pages own nothing until the program makes their memory
// or surfaces; the views wait over them.
PixelBufferClass VisiblePage;
PixelBufferClass HiddenPage;
// Defined after the pages because objects in one source file are constructed in order. The pages
// are still empty here, so both views are clipped to 0 by 0; Lock reuses that clipped size, so
// they must be attached again once the pages have dimensions.
ViewPortClass VisibleView(&VisiblePage, 0, 0, 640, 480);
ViewPortClass HiddenView(&HiddenPage, 0, 0, 640, 480);

namespace {

// Holds the cursor's critical section for the buffer it draws on.
class CursorSection {
public:
    // Held records the decision at entry, so the destructor leaves only a section that was
    // entered, even if CursorLock.Buffer changes in between.
    explicit CursorSection(const PixelBufferClass* buffer)
        : Held(buffer != nullptr && buffer == CursorLock.Buffer && CursorLock.Enter != nullptr)
    {
        if (Held) CursorLock.Enter();
    }
    ~CursorSection()
    {
        if (Held && CursorLock.Leave != nullptr) CursorLock.Leave();
    }
    CursorSection(const CursorSection&) = delete;
    CursorSection& operator=(const CursorSection&) = delete;

private:
    bool Held;
};

// Rows of 10 bytes or more move as bytes up to the destination's alignment,
// then words, then bytes; memcpy does exactly that on this machine.
void Copy_Row(uint8_t* to, const uint8_t* from, int count)
{
    std::memcpy(to, from, static_cast<size_t>(count));
}

}  // namespace

ViewPortClass::ViewPortClass(PixelBufferClass* buffer, int x, int y, int width, int height)
{
    Attach(buffer, x, y, width, height);
}

ViewPortClass::~ViewPortClass()
{
    PixelStart = nullptr;
    ViewWidth = ViewHeight = RowSkip = ViewX = ViewY = PitchExtra = 0;
    OwnerBuffer = nullptr;
    IsVideoSurface = 0;
    Locks = 0;
}

void ViewPortClass::Attach(PixelBufferClass* buffer, int x, int y, int width, int height)
{
    // A pixel buffer owns itself; attaching it elsewhere would overwrite its own dimensions and
    // start.
    if (OwnerBuffer == this || buffer == nullptr) return;
    int buffer_width = buffer->ViewWidth;
    int buffer_height = buffer->ViewHeight;
    // The inner max keeps the upper bound from falling below 0 for an empty buffer, which
    // std::clamp doesn't allow.
    x = std::clamp(x, 0, std::max(0, buffer_width - 1));
    y = std::clamp(y, 0, std::max(0, buffer_height - 1));
    if (x + width > buffer_width) width = buffer_width - x;
    if (y + height > buffer_height) height = buffer_height - y;
    PixelStart = buffer->PixelStart != nullptr
                     ? buffer->PixelStart + x + static_cast<intptr_t>(y) * (buffer_width + buffer->PitchExtra)
                     : nullptr;
    ViewX = x;
    ViewY = y;
    // On a 640-wide buffer, a view asked for at x 600 with width 100 is cut to 40 and skips 600,
    // so Stride still comes to 640 plus PitchExtra.
    RowSkip = buffer_width - width;
    ViewWidth = width;
    ViewHeight = height;
    PitchExtra = buffer->PitchExtra;
    OwnerBuffer = buffer;
    IsVideoSurface = buffer->IsVideoSurface;
}

bool ViewPortClass::Reattach(int x, int y, int width, int height)
{
    if (OwnerBuffer == this || OwnerBuffer == nullptr) return false;
    Attach(OwnerBuffer, x, y, width, height);
    return true;
}

bool ViewPortClass::Lock()
{
    if (OwnerBuffer == nullptr) return false;
    if (!OwnerBuffer->Lock()) return false;
    // The lock may have given the surface a new address or pitch, so the view's start and stride
    // are worked out again from the buffer.
    if (OwnerBuffer != this) Attach(OwnerBuffer, ViewX, ViewY, ViewWidth, ViewHeight);
    return true;
}

bool ViewPortClass::Unlock()
{
    if (OwnerBuffer == nullptr) return false;
    if (!OwnerBuffer->Unlock()) return false;
    // Other views may still hold the buffer locked; the pointer is dropped only when the last lock
    // is gone. Plain memory stays put, so its pointer is kept.
    if (OwnerBuffer != this && IsVideoSurface != 0 && OwnerBuffer->Locks == 0) PixelStart = nullptr;
    return true;
}

int32_t ViewPortClass::Hardware_Blit(ViewPortClass& destination, int sx, int sy, int dx, int dy, int width,
                                     int height, bool transparent)
{
    // Plain-memory buffers have no surface and end in the error below, so callers need another way
    // to copy those.
    platform::VideoSurface* from = OwnerBuffer != nullptr ? OwnerBuffer->Get_DD_Surface() : nullptr;
    platform::VideoSurface* to =
        destination.OwnerBuffer != nullptr ? destination.OwnerBuffer->Get_DD_Surface() : nullptr;
    if (from == nullptr || to == nullptr) return platform::VIDEO_ERR_INVALIDOBJECT;
    // Right and bottom are one past the last pixel. Nothing is clipped here.
    platform::VideoRect source{sx, sy, sx + width, sy + height};
    platform::VideoRect target{dx, dy, dx + width, dy + height};
    return platform::Video_Blit(to, target, from, source, transparent);
}

void ViewPortClass::Copy_To_Memory(ViewPortClass& view, int x, int y, int width, int height, void* buffer,
                                   int32_t buffer_size)
{
    if (buffer == nullptr || view.PixelStart == nullptr || width <= 0 || height <= 0) return;
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = std::min(x + width, view.ViewWidth);
    int bottom = std::min(y + height, view.ViewHeight);
    if (left >= right || top >= bottom) return;
    if (static_cast<int64_t>(width) * (bottom - top) > buffer_size) return;
    auto* out = static_cast<uint8_t*>(buffer);
    for (int row = top; row < bottom; ++row) {
        // Subtracting x and y keeps each pixel at its unclipped place: with x at -2 and width 10,
        // view column 0 lands at byte 2 of its row, and bytes 0 and 1 are left untouched.
        Copy_Row(out + static_cast<intptr_t>(row - y) * width + (left - x),
                 view.PixelStart + static_cast<intptr_t>(row) * view.Stride() + left, right - left);
    }
}

// No buffer size is passed, so the caller must supply rows of width bytes down to the last one
// that falls within the view.
void ViewPortClass::Copy_From_Memory(int x, int y, int width, int height, const void* buffer, ViewPortClass& view)
{
    if (buffer == nullptr || view.PixelStart == nullptr || width <= 0 || height <= 0) return;
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = std::min(x + width, view.ViewWidth);
    int bottom = std::min(y + height, view.ViewHeight);
    if (left >= right || top >= bottom) return;
    const auto* in = static_cast<const uint8_t*>(buffer);
    for (int row = top; row < bottom; ++row) {
        Copy_Row(view.PixelStart + static_cast<intptr_t>(row) * view.Stride() + left,
                 in + static_cast<intptr_t>(row - y) * width + (left - x), right - left);
    }
}

PixelBufferClass::PixelBufferClass()
{
    // Makes Attach a no-op on this object and sends the base Lock and Unlock to the versions
    // below.
    OwnerBuffer = this;
}

PixelBufferClass::PixelBufferClass(int width, int height, void* memory, int32_t size)
{
    Init(width, height, memory, size, 0);
}

PixelBufferClass::PixelBufferClass(int width, int height, void* memory)
{
    Init(width, height, memory, width * height, 0);
}

PixelBufferClass::PixelBufferClass(int width, int height, unsigned flags)
{
    Init(width, height, nullptr, width * height, flags);
}

// Views keep a plain pointer to their buffer and aren't told of its end, so none may be locked or
// attached through it afterwards.
PixelBufferClass::~PixelBufferClass()
{
    Release_Surface();
    Memory.reset();
    PixelStart = nullptr;
    ViewWidth = ViewHeight = RowSkip = ViewX = ViewY = PitchExtra = 0;
    IsVideoSurface = 0;
    Locks = 0;
}

void PixelBufferClass::Init(int width, int height, void* memory, int32_t size, unsigned flags)
{
    // Whatever the buffer held before is given up first, so Init can be called again to change its
    // size or kind.
    Release_Surface();
    Memory.reset();
    ViewWidth = width;
    ViewHeight = height;
    if ((flags & (GBC_VIDEOMEM | GBC_VISIBLE)) != 0) {
        Create_Surface(flags);
    } else {
        // A size of 0 stands for one byte per pixel: 320 by 200 gives 64000.
        if (size == 0) size = width * height;
        Memory.emplace(memory, size);  // given memory is not owned; without, it is allocated
        PixelStart = reinterpret_cast<uint8_t*>(Memory->Get_Buffer());
        IsVideoSurface = 0;
    }
    PitchExtra = 0;
    RowSkip = 0;
    ViewX = 0;
    ViewY = 0;
    OwnerBuffer = this;
}

void PixelBufferClass::Create_Surface(unsigned flags)
{
    VideoDescription = SurfaceDescription{};
    bool primary = (flags & GBC_VISIBLE) != 0;
    // With both flags set, the primary surface wins.
    VideoDescription.Caps = primary ? GBC_VISIBLE : GBC_VIDEOMEM;
    VideoDescription.Width = ViewWidth;
    VideoDescription.Height = ViewHeight;
    // A refused creation leaves no surface: every lock then fails.
    Surface = platform::Video_Create_Surface(primary, ViewWidth, ViewHeight);
    if (Surface != nullptr) {
        TheSurfaceList.Add_Surface(Surface);
        if (primary) PrimarySurface = Surface;
    }
    // Set even when creation failed; otherwise Lock would treat the buffer as plain memory and
    // report success with no pixels.
    IsVideoSurface = 1;
    PixelStart = nullptr;
    Locks = 0;
}

bool PixelBufferClass::Lock()
{
    if (IsVideoSurface == 0) return true;
    // Tested before the count, so even a nested lock fails while the program is out of focus. A
    // failed lock adds nothing to Locks and must not be paired with an Unlock.
    if (Surface == nullptr || AppInFocus == 0) return false;
    CursorSection section(this);
    // Only the first lock reaches the platform; nested ones just count, and the address stays as
    // it is.
    if (Locks > 0) {
        ++Locks;
        return true;
    }
    // A lost surface gets one restore and one more try. Any other error, or a second loss, ends in
    // false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint8_t* pixels = nullptr;
        int32_t pitch = 0;
        int32_t result = platform::Video_Lock_Surface(Surface, &pixels, &pitch);
        if (result == platform::VIDEO_OK) {
            VideoDescription.Surface = pixels;
            VideoDescription.Pitch = pitch;
            PixelStart = pixels;
            // The bytes in a row beyond the visible width: a pitch of 1024 on a 640-wide surface
            // leaves 384.
            PitchExtra = pitch - ViewWidth;
            ++Locks;
            return true;
        }
        if (result != platform::VIDEO_ERR_SURFACELOST || attempt == 1) return false;
        if (LostSurfaceCallback != nullptr) LostSurfaceCallback();
        TheSurfaceList.Restore_All();
    }
    return false;
}

bool PixelBufferClass::Unlock()
{
    if (Locks == 0 || IsVideoSurface == 0) return true;
    if (Locks > 1) {
        --Locks;
        return true;
    }
    CursorSection section(this);
    // On failure the count and PixelStart stay as they were, so the buffer still counts as locked
    // and Unlock can be tried again.
    if (platform::Video_Unlock_Surface(Surface) != platform::VIDEO_OK) return false;
    PixelStart = nullptr;
    Locks = 0;
    return true;
}

int32_t PixelBufferClass::Attach_Surface(PixelBufferClass& other)
{
    if (Surface == nullptr || other.Surface == nullptr) return platform::VIDEO_ERR_INVALIDOBJECT;
    return platform::Video_Attach_Surface(Surface, other.Surface);
}

void PixelBufferClass::Release_Surface()
{
    if (Surface == nullptr) return;
    // The count drops whatever the platform answers, so the loop ends even if an unlock fails.
    while (Locks > 0) {
        if (platform::Video_Unlock_Surface(Surface) == platform::VIDEO_ERR_SURFACELOST) {
            if (LostSurfaceCallback != nullptr) LostSurfaceCallback();
            TheSurfaceList.Restore_All();
        }
        --Locks;
    }
    // Taken off the list before its release, so a later Restore_All can't reach a surface that is
    // gone.
    TheSurfaceList.Remove_Surface(Surface);
    if (PrimarySurface == Surface) PrimarySurface = nullptr;
    platform::Video_Release_Surface(Surface);
    Surface = nullptr;
    PixelStart = nullptr;
}

// Returns the page it replaces, so a caller can draw elsewhere and then put the old one back.
ViewPortClass* Set_Draw_Page(ViewPortClass* page)
{
    ViewPortClass* previous = DrawPage;
    DrawPage = page;
    return previous;
}

ViewPortClass* Set_Draw_Page(PixelBufferClass* page)
{
    // The cast picks the ViewPortClass overload; without it this function would call itself
    // forever.
    return Set_Draw_Page(static_cast<ViewPortClass*>(page));
}
