/*
 * Draws the mouse pointer as an image in the buffer behind CursorView, keeping the pixels under it
 * so they can be put back. A timer redraws it when the pointer has moved, while other code hides,
 * shows, reshapes it or draws it on a page. Section keeps these apart, and HideCount nests hides:
 * the pixels return at the first hide and the image at the last matching show. The free functions
 * at the end pass calls to TheMouseCursor and do nothing, or return 0 or null, without one.
 */
#include "library/cursor.h"

#include <algorithm>
#include <cstring>

#include "library/buffer.h"
#include "library/lcw.h"
#include "library/shape.h"
#include "platform/video.h"
#include "platform/window.h"

// The cursor that the hooks, the timer callback and the free functions act on. The constructor
// sets it and the destructor clears it.
MouseCursorClass* TheMouseCursor = nullptr;

namespace {

std::atomic<bool> TimerRunning{false};  // the callback's re-entrancy flag

// The hooks take no argument, so they find the cursor through the global. It is read once, so the
// test and the call use the same pointer.
void Enter_Hook()
{
    if (MouseCursorClass* cursor = TheMouseCursor) cursor->Enter();
}

void Leave_Hook()
{
    if (MouseCursorClass* cursor = TheMouseCursor) cursor->Leave();
}

PixelBufferClass* Owner_Of(ViewPortClass* view)
{
    return view != nullptr ? view->Get_Graphic_Buffer() : nullptr;
}

}  // namespace

MouseCursorClass::MouseCursorClass(ViewPortClass* view, int max_width, int max_height)
    : MaxWidth(std::clamp(max_width, 1, 255)), MaxHeight(std::clamp(max_height, 1, 255)), CursorView(view)
{
    size_t area = static_cast<size_t>(MaxWidth) * static_cast<size_t>(MaxHeight);
    CursorImage.assign(area, 0);
    SaveUnder.assign(area, 0);
    FlipSaveUnder.assign(area, 0);
    // Room for unpacking a compressed shape; Decode refuses packed data longer than this.
    Work.assign(65000, 0);
    // Set before the hooks and the timer are installed, since both look the cursor up here.
    TheMouseCursor = this;
    CursorLock.Buffer = Owner_Of(view);
    CursorLock.Enter = Enter_Hook;
    CursorLock.Leave = Leave_Hook;
    platform::Video_Set_Present_Guard(Enter_Hook, Leave_Hook);
    platform::Show_System_Pointer(false);
    Timer = platform::Timer_Start(16, Mouse_Timer_Callback, this);
    Clip_To_Screen();
}

MouseCursorClass::~MouseCursorClass()
{
    // The timer stops before anything it touches goes.
    ++BusyCount;
    // Called without holding Section, which a running Timer_Update may be waiting for. The raised
    // BusyCount makes such an update return without drawing.
    platform::Timer_Stop(Timer);
    Timer = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(Section);
        platform::Video_Set_Present_Guard(nullptr, nullptr);
        CursorLock = CursorLockHooks{};
        // A cursor made later may have taken the place already, and then it stays.
        if (TheMouseCursor == this) TheMouseCursor = nullptr;
    }
    Release_Clip();
    platform::Show_System_Pointer(true);
}

void MouseCursorClass::Clip_To_Screen()
{
    if (CursorView != nullptr) platform::Clip_Pointer(0, 0, CursorView->Get_Width(), CursorView->Get_Height());
}

void MouseCursorClass::Release_Clip()
{
    platform::Release_Pointer_Clip();
}

int MouseCursorClass::Get_X() const
{
    int x = 0;
    int y = 0;
    platform::Get_Pointer_Position(x, y);
    return x;
}

int MouseCursorClass::Get_Y() const
{
    int x = 0;
    int y = 0;
    platform::Get_Pointer_Position(x, y);
    return y;
}

void MouseCursorClass::Get_Position(int& x, int& y) const
{
    platform::Get_Pointer_Position(x, y);
}

// Gives the place where the image was last drawn, or -1, -1 after a hide.
void MouseCursorClass::Get_Saved_Position(int& x, int& y) const
{
    x = SavedX;
    y = SavedY;
}

// On success the buffer stays locked until Unlock_Cursor_View; on failure nothing is left locked.
bool MouseCursorClass::Lock_Cursor_View(Target& target)
{
    PixelBufferClass* owner = Owner_Of(CursorView);
    if (owner == nullptr || !owner->Lock()) return false;
    uint8_t* base = owner->Get_Offset();
    if (base == nullptr) {
        owner->Unlock();
        return false;
    }
    // The shared view's own fields are left alone (the main thread attaches
    // it on its locks); its place in the buffer is fixed.
    target.Stride = owner->Stride();
    // A view at column 20, row 10 of a buffer with stride 640 starts 6420 bytes in.
    target.Start = base + static_cast<intptr_t>(CursorView->Get_YPos()) * target.Stride + CursorView->Get_XPos();
    target.Width = CursorView->Get_Width();
    target.Height = CursorView->Get_Height();
    return true;
}

void MouseCursorClass::Unlock_Cursor_View()
{
    if (PixelBufferClass* owner = Owner_Of(CursorView)) owner->Unlock();
}

bool MouseCursorClass::Lock_Page(ViewPortClass& page, Target& target)
{
    if (!page.Lock()) return false;
    if (page.Get_Offset() == nullptr) {
        page.Unlock();
        return false;
    }
    target.Start = page.Get_Offset();
    target.Stride = page.Stride();
    target.Width = page.Get_Width();
    target.Height = page.Get_Height();
    return true;
}

// Copies the cursor's rectangle between the target and the buffer, clipped to the target. With x
// 2, hot_x 5 and width 16, left is -3: the first 3 columns are skipped and 13 are copied to or
// from screen columns 0 to 12.
void MouseCursorClass::Save_Restore(const Target& target, uint8_t* buffer, int x, int y, int hot_x, int hot_y,
                                    bool save) const
{
    int left = x - hot_x;
    int top = y - hot_y;
    int skip_x = std::max(0, -left);
    int skip_y = std::max(0, -top);
    int right = std::min(left + CursorWidth, target.Width);
    int bottom = std::min(top + CursorHeight, target.Height);
    int width = right - (left + skip_x);
    if (width <= 0 || bottom <= top + skip_y) return;
    for (int row = top + skip_y; row < bottom; ++row) {
        uint8_t* screen = target.Start + static_cast<intptr_t>(row) * target.Stride + left + skip_x;
        // The buffer is laid out as the unclipped cursor, so a restore must use the same position,
        // hot spot and cursor size as its save.
        uint8_t* kept = buffer + static_cast<size_t>(row - top) * static_cast<size_t>(CursorWidth) + skip_x;
        if (save) {
            std::memcpy(kept, screen, static_cast<size_t>(width));
        } else {
            std::memcpy(screen, kept, static_cast<size_t>(width));
        }
    }
}

void MouseCursorClass::Draw_Image(const Target& target, int x, int y) const
{
    int left = x - HotX;
    int top = y - HotY;
    int skip_x = std::max(0, -left);
    int skip_y = std::max(0, -top);
    int right = std::min(left + CursorWidth, target.Width);
    int bottom = std::min(top + CursorHeight, target.Height);
    for (int row = top + skip_y; row < bottom; ++row) {
        uint8_t* screen = target.Start + static_cast<intptr_t>(row) * target.Stride;
        const uint8_t* image = CursorImage.data() + static_cast<size_t>(row - top) * static_cast<size_t>(CursorWidth);
        for (int col = left + skip_x; col < right; ++col) {
            uint8_t c = image[col - left];
            // Colour 0 is transparent and leaves the screen pixel as it is.
            if (c != 0) screen[col] = c;
        }
    }
}

void MouseCursorClass::Hide_Raw()
{
    // Only the first of nested hides has pixels to put back, and only if the image was drawn.
    if (HideCount.load() == 0 && !(SavedX == -1 && SavedY == -1)) {
        Target target;
        if (Lock_Cursor_View(target)) {
            Save_Restore(target, SaveUnder.data(), SavedX, SavedY, HotX, HotY, false);
            Unlock_Cursor_View();
        }
    }
    SavedX = SavedY = -1;
    ++HideCount;
}

void MouseCursorClass::Show_Raw(int x, int y)
{
    // A show without a matching hide is ignored, so the count does not fall below 0.
    if (HideCount.load() == 0) return;
    // With a count of 2, the first show only lowers it to 1; the second reaches 0 and draws.
    if (--HideCount != 0) return;
    Target target;
    // The count is already 0 here while the saved place is still -1 from the hide, so a later
    // Timer_Update sees a difference and tries to draw again.
    if (!Lock_Cursor_View(target)) return;
    // Saving must come before drawing, or the cursor's own pixels would be kept as background.
    Save_Restore(target, SaveUnder.data(), x, y, HotX, HotY, true);
    Draw_Image(target, x, y);
    SavedX = x;
    SavedY = y;
    Unlock_Cursor_View();
}

void MouseCursorClass::Hide()
{
    // The mutex has to be recursive: Area_Hide, Set_Cursor and Draw_On_Page call this while
    // holding it.
    std::lock_guard<std::recursive_mutex> guard(Section);
    ++BusyCount;
    Hide_Raw();
    --BusyCount;
}

void MouseCursorClass::Show()
{
    int x = 0;
    int y = 0;
    Get_Position(x, y);
    std::lock_guard<std::recursive_mutex> guard(Section);
    ++BusyCount;
    Show_Raw(x, y);
    --BusyCount;
}

bool MouseCursorClass::In_Area(int x, int y) const
{
    return x >= AreaLeft && x <= AreaRight && y >= AreaTop && y <= AreaBottom;
}

void MouseCursorClass::Timer_Update()
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    PixelBufferClass* owner = Owner_Of(CursorView);
    // Gives up instead of waiting: a later tick can move the cursor once it is visible, no page
    // drawing is pending and the buffer is not locked.
    if (owner == nullptr || TheMouseCursor != this || HideCount.load() != 0 || BusyCount.load() != 0 ||
        FlipDrawn.load() != 0 || AppInFocus == 0 || owner->Get_LockCount() != 0) {
        return;
    }
    int x = 0;
    int y = 0;
    Get_Position(x, y);
    if (x == SavedX && y == SavedY) return;
    Target target;
    if (!Lock_Cursor_View(target)) return;
    // The outer lock spans both the erase and the redraw, each of which locks again inside it.
    Hide_Raw();
    // Bit 1 means an area is in force, bit 2 that the cursor was hidden because of it. When the
    // pointer enters the area, the Show_Raw below is left out, and Area_Release later balances
    // this hide.
    if ((AreaFlags & 1) != 0 && In_Area(x, y)) AreaFlags |= 2;
    if ((AreaFlags & 2) == 0) Show_Raw(x, y);
    Unlock_Cursor_View();
}

void MouseCursorClass::Area_Hide(int x1, int y1, int x2, int y2)
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    ++BusyCount;
    int view_width = CursorView != nullptr ? CursorView->Get_Width() : 0;
    int view_height = CursorView != nullptr ? CursorView->Get_Height() : 0;
    // The area grows by the cursor's reach, so that it tests the hot spot alone. For a 16-wide
    // cursor with HotX 4, edges 100 and 200 become 88 and 204.
    x1 = std::max(0, x1 - (CursorWidth - HotX));
    y1 = std::max(0, y1 - (CursorHeight - HotY));
    x2 = std::min(view_width, x2 + HotX);
    y2 = std::min(view_height, y2 + HotY);
    if (AreaDepth == 0) {
        AreaLeft = x1;
        AreaTop = y1;
        AreaRight = x2;
        AreaBottom = y2;
    } else {
        // Nested areas merge into one rectangle around them all, which does not shrink until the
        // last release.
        AreaLeft = std::min(AreaLeft, x1);
        AreaTop = std::min(AreaTop, y1);
        AreaRight = std::max(AreaRight, x2);
        AreaBottom = std::max(AreaBottom, y2);
    }
    // A hidden cursor is saved at -1, outside any area because the left and top edges are at least
    // 0, so it is not hidden a second time.
    if ((AreaFlags & 2) == 0 && In_Area(SavedX, SavedY)) {
        Hide();
        AreaFlags |= 2;
    }
    AreaFlags |= 1;
    ++AreaDepth;
    --BusyCount;
}

void MouseCursorClass::Area_Release()
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    ++BusyCount;
    if (AreaDepth > 0) {
        if (--AreaDepth == 0) {
            // Shows only if the area caused a hide, so hides made by others stay counted.
            if ((AreaFlags & 2) != 0) Show();
            AreaFlags = 0;
        }
    }
    --BusyCount;
}

bool MouseCursorClass::Decode(void const* shape)
{
    const auto* bytes = static_cast<const uint8_t*>(shape);
    int width = Shape_Width(shape);
    int height = Shape_Full_Height(shape);
    int length = Shape_Data_Length(shape);
    // CursorImage and the save buffers were sized for the maximum, so a larger shape is refused.
    if (width > MaxWidth || height > MaxHeight) return false;
    int flags = Shape_Flags(shape);
    const uint8_t* colours = (flags & SHAPE_HAS_COLOUR_TABLE) != 0 ? bytes + SHAPE_HEADER_SIZE : nullptr;
    const uint8_t* data = bytes + SHAPE_HEADER_SIZE + (colours != nullptr ? SHAPE_COLOUR_TABLE_SIZE : 0);
    if ((flags & SHAPE_UNCOMPRESSED) == 0) {
        // A set is checked whole when it is loaded; the expansion is still
        // held to what a stream of this length can take and make.
        if (length > static_cast<int>(Work.size())) return false;
        if (LCW_Unpack_Limited(data, Work.data(), length, LCW_Pack_Bound(length)) < 0) return false;
        data = Work.data();
    }
    // Decoding goes to a separate image first, so a bad shape leaves the current cursor and its
    // size unchanged.
    std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!Shape_Decode_Pixels(data, length, width, height, colours, image.data())) return false;
    std::copy(image.begin(), image.end(), CursorImage.begin());
    CursorWidth = width;
    CursorHeight = height;
    return true;
}

void const* MouseCursorClass::Set_Cursor(int hot_x, int hot_y, void const* shape)
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    // Only the pointers are compared, so new pixels at the same address are not picked up.
    if (shape == nullptr || shape == CursorShape) return CursorShape;
    void const* previous = CursorShape;
    ++BusyCount;
    // The old image must go while its size and hot spot still hold, since Hide_Raw restores with
    // them.
    Hide();
    if (Decode(shape)) {
        HotX = hot_x;
        HotY = hot_y;
        CursorShape = shape;
    }
    // Also runs when Decode failed, bringing the old cursor back; if it was hidden before the
    // call, it stays hidden.
    Show();
    --BusyCount;
    return previous;
}

void MouseCursorClass::Draw_On_Page(ViewPortClass& page)
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    if (HideCount.load() != 0) return;
    ++BusyCount;
    int x = 0;
    int y = 0;
    Get_Position(x, y);
    if ((AreaFlags & 1) != 0 && In_Area(x, y)) {
        // Left hidden until Area_Release, just as when Timer_Update finds the pointer inside the
        // area.
        Hide();
        AreaFlags |= 2;
        --BusyCount;
        return;
    }
    // Keeps Timer_Update from moving the cursor until Erase_From_Page clears it.
    FlipDrawn = 1;
    Target target;
    if (Lock_Page(page, target)) {
        Save_Restore(target, FlipSaveUnder.data(), x, y, HotX, HotY, true);
        // The normal save buffer and position take over the page's values, so the next Hide_Raw
        // puts back these pixels.
        SaveUnder = FlipSaveUnder;
        Draw_Image(target, x, y);
        FlipX = SavedX = x;
        FlipY = SavedY = y;
        // Kept apart from HotX and HotY, which Set_Cursor may change before the page is erased.
        FlipHotX = HotX;
        FlipHotY = HotY;
        page.Unlock();
    }
    --BusyCount;
}

void MouseCursorClass::Erase_From_Page(ViewPortClass& page, bool restore)
{
    std::lock_guard<std::recursive_mutex> guard(Section);
    if (restore && FlipX == -1 && FlipY == -1) return;
    ++BusyCount;
    // Without restore the page keeps its image and the flip position stays set; only FlipDrawn is
    // cleared, which lets the timer draw again.
    if (restore) {
        Target target;
        if (Lock_Page(page, target)) {
            Save_Restore(target, FlipSaveUnder.data(), FlipX, FlipY, FlipHotX, FlipHotY, false);
            page.Unlock();
        }
        FlipX = FlipY = -1;
    }
    --BusyCount;
    FlipDrawn = 0;
}

void Mouse_Timer_Callback(void* user)
{
    auto* cursor = static_cast<MouseCursorClass*>(user);
    if (cursor == nullptr || TheMouseCursor != cursor) return;
    bool expected = false;
    // A tick that arrives while another is still running is dropped, so ticks do not queue up on
    // Section.
    if (!TimerRunning.compare_exchange_strong(expected, true)) return;
    cursor->Timer_Update();
    TimerRunning.store(false);
}

// Acts only for the buffer the cursor is drawn in. Leave_Cursor_Section makes the same test, so
// both calls of a pair need the same buffer.
void Enter_Cursor_Section(PixelBufferClass* buffer)
{
    MouseCursorClass* cursor = TheMouseCursor;
    if (cursor != nullptr && buffer != nullptr && buffer == Owner_Of(cursor->Get_View())) cursor->Enter();
}

void Leave_Cursor_Section(PixelBufferClass* buffer)
{
    MouseCursorClass* cursor = TheMouseCursor;
    if (cursor != nullptr && buffer != nullptr && buffer == Owner_Of(cursor->Get_View())) cursor->Leave();
}

void Hide_Mouse_Cursor()
{
    if (TheMouseCursor != nullptr) TheMouseCursor->Hide();
}

void Show_Mouse_Cursor()
{
    if (TheMouseCursor != nullptr) TheMouseCursor->Show();
}

void Hide_Cursor_Over_Area(int x1, int y1, int x2, int y2)
{
    if (TheMouseCursor != nullptr) TheMouseCursor->Area_Hide(x1, y1, x2, y2);
}

void Release_Area_Hide()
{
    if (TheMouseCursor != nullptr) TheMouseCursor->Area_Release();
}

// A result of 0 means either a visible cursor or none at all.
int Mouse_Hide_Count()
{
    return TheMouseCursor != nullptr ? TheMouseCursor->Get_Hide_Count() : 0;
}

void const* Set_Cursor_Shape(int hot_x, int hot_y, void const* shape)
{
    return TheMouseCursor != nullptr ? TheMouseCursor->Set_Cursor(hot_x, hot_y, shape) : nullptr;
}

int Mouse_X()
{
    return TheMouseCursor != nullptr ? TheMouseCursor->Get_X() : 0;
}

int Mouse_Y()
{
    return TheMouseCursor != nullptr ? TheMouseCursor->Get_Y() : 0;
}
