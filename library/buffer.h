// Pixel buffers and view ports. A pixel buffer owns 8-bit pixels, as plain
// memory or as a display surface (the primary surface on screen, or an
// off-screen one); a view port is a clipped rectangle of a buffer, and every
// drawing routine takes one. A surface's pixels exist only while it is
// locked, so drawing locks the view, draws and unlocks it.
// Asks of its caller: a display mode set (ddraw.h) before a buffer becomes a
// display surface; plain-memory buffers need nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "library/memory.h"
#include "platform/video.h"

class PixelBufferClass;

class ViewPortClass {
public:
    ViewPortClass() = default;
    ViewPortClass(PixelBufferClass* buffer, int x, int y, int width, int height);
    ~ViewPortClass();
    ViewPortClass(const ViewPortClass&) = delete;
    ViewPortClass& operator=(const ViewPortClass&) = delete;

    // Places the view on a rectangle of the buffer, clamped to it. Does
    // nothing on a pixel buffer itself.
    void Attach(PixelBufferClass* buffer, int x, int y, int width, int height);
    bool Reattach(int x, int y, int width, int height);

    bool Lock();
    bool Unlock();

    // One display blit of the rectangle at surface positions (callers add
    // the views' ViewX and ViewY); a display result code.
    int32_t Hardware_Blit(ViewPortClass& destination, int sx, int sy, int dx, int dy, int width, int height,
                          bool transparent);

    // Copy a rectangle between a locked view and a linear buffer of rows
    // `width` bytes long; the rectangle is clipped to the view and the part
    // kept lands at its own place in the buffer. Copy_To_Memory copies
    // nothing when width x clipped height exceeds the buffer's size.
    static void Copy_To_Memory(ViewPortClass& view, int x, int y, int width, int height, void* buffer,
                               int32_t buffer_size);
    static void Copy_From_Memory(int x, int y, int width, int height, const void* buffer, ViewPortClass& view);

    uint8_t* Get_Offset() const { return PixelStart; }
    int Get_Width() const { return ViewWidth; }
    int Get_Height() const { return ViewHeight; }
    int Get_XAdd() const { return RowSkip; }
    int Get_XPos() const { return ViewX; }
    int Get_YPos() const { return ViewY; }
    int Get_Pitch() const { return PitchExtra; }
    PixelBufferClass* Get_Graphic_Buffer() const { return OwnerBuffer; }
    bool Get_IsDirectDraw() const { return IsVideoSurface != 0; }
    int Get_LockCount() const { return Locks; }
    // Bytes from one row to the next.
    int Stride() const { return ViewWidth + RowSkip + PitchExtra; }

protected:
    friend class PixelBufferClass;

    uint8_t* PixelStart = nullptr;
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    int32_t RowSkip = 0;
    int32_t ViewX = 0;
    int32_t ViewY = 0;
    int32_t PitchExtra = 0;
    PixelBufferClass* OwnerBuffer = nullptr;
    int32_t IsVideoSurface = 0;
    int32_t Locks = 0;
};

// Creation flags.
constexpr unsigned GBC_VIDEOMEM = 1;  // an off-screen display surface
constexpr unsigned GBC_VISIBLE = 2;   // the primary surface

// What the last surface lock reported (our stand-in for the platform's
// surface description).
struct SurfaceDescription {
    uint8_t* Surface = nullptr;
    int32_t Pitch = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    unsigned Caps = 0;  // the creation flags
};

class PixelBufferClass : public ViewPortClass {
public:
    PixelBufferClass();
    PixelBufferClass(int width, int height, void* memory, int32_t size);
    PixelBufferClass(int width, int height, void* memory);
    PixelBufferClass(int width, int height, unsigned flags);
    ~PixelBufferClass();

    void Init(int width, int height, void* memory, int32_t size, unsigned flags);
    bool Lock();
    bool Unlock();
    int32_t Attach_Surface(PixelBufferClass& other);
    void Release_Surface();

    platform::VideoSurface* Get_DD_Surface() const { return Surface; }
    const SurfaceDescription& Description() const { return VideoDescription; }

private:
    void Create_Surface(unsigned flags);

    std::optional<MemoryBlockClass> Memory;
    platform::VideoSurface* Surface = nullptr;
    SurfaceDescription VideoDescription;
};

// The current draw page of the shape and text routines.
extern ViewPortClass* DrawPage;
ViewPortClass* Set_Draw_Page(ViewPortClass* page);
ViewPortClass* Set_Draw_Page(PixelBufferClass* page);

// The screen pages and their 640x400 views (made by the start-up).
extern PixelBufferClass VisiblePage;
extern PixelBufferClass HiddenPage;
extern ViewPortClass VisibleView;
extern ViewPortClass HiddenView;

// Whether the program has the focus; surface locks fail without it.
extern int AppInFocus;
// Called when a lock meets a lost surface, before the surfaces are restored.
extern void (*LostSurfaceCallback)();

// The mouse cursor's critical section, held around the surface lock and
// unlock of the buffer the cursor draws on. The cursor sets these when it is
// made; without a cursor no lock is taken. Enter must allow re-entry on the
// same thread.
struct CursorLockHooks {
    PixelBufferClass* Buffer = nullptr;
    void (*Enter)() = nullptr;
    void (*Leave)() = nullptr;
};
extern CursorLockHooks CursorLock;
