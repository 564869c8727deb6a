// The software mouse cursor: a shape of at most MaxWidth x MaxHeight drawn
// into the visible page by its own 16 ms timer, which puts back the saved
// background and draws the cursor at the pointer's new place. The main
// thread hides it while it draws on the visible page, always (a counted
// hide) or only while the pointer is over the area it draws (a conditional
// hide), and has it drawn into the hidden page before that page is copied
// to the screen.
//
// One critical section guards the cursor: the timer holds it for the whole
// of its work, every operation of the main thread on the cursor takes it,
// and so do the surface lock and unlock of the buffer the cursor draws on
// and the presenter's copy of the primary surface.
// Asks of its caller: the view it draws on, given when it is made, and a hide
// around every drawing of the main thread's own on that view.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/timer.h"

class PixelBufferClass;
class ViewPortClass;

class MouseCursorClass {
public:
    MouseCursorClass(ViewPortClass* view, int max_width, int max_height);
    ~MouseCursorClass();
    MouseCursorClass(const MouseCursorClass&) = delete;
    MouseCursorClass& operator=(const MouseCursorClass&) = delete;

    void Clip_To_Screen();
    void Release_Clip();
    void Hide();
    void Show();
    void Area_Hide(int x1, int y1, int x2, int y2);
    void Area_Release();
    // The previous shape; the current one unchanged for a null shape, the
    // current shape itself, or one larger than the maximum.
    void const* Set_Cursor(int hot_x, int hot_y, void const* shape);
    void Draw_On_Page(ViewPortClass& page);
    void Erase_From_Page(ViewPortClass& page, bool restore);
    void Timer_Update();

    int Get_Hide_Count() const { return HideCount.load(); }
    int Get_X() const;
    int Get_Y() const;
    void Get_Position(int& x, int& y) const;
    // Where the cursor is drawn on the view; -1, -1 when it is not.
    void Get_Saved_Position(int& x, int& y) const;

    // The critical section (re-entrant on one thread).
    void Enter() { Section.lock(); }
    void Leave() { Section.unlock(); }
    ViewPortClass* Get_View() const { return CursorView; }

private:
    // Pixels of a locked view or buffer: the top-left of the view, the row
    // stride and the view's size.
    struct Target {
        uint8_t* Start = nullptr;
        int Stride = 0;
        int Width = 0;
        int Height = 0;
    };
    bool Lock_Cursor_View(Target& target);
    void Unlock_Cursor_View();
    static bool Lock_Page(ViewPortClass& page, Target& target);
    // Copies the cursor's rectangle between the target and a buffer (save:
    // target to buffer; else back), clipped to the target.
    void Save_Restore(const Target& target, uint8_t* buffer, int x, int y, int hot_x, int hot_y, bool save) const;
    void Draw_Image(const Target& target, int x, int y) const;
    void Hide_Raw();
    void Show_Raw(int x, int y);
    bool In_Area(int x, int y) const;
    bool Decode(void const* shape);

    std::vector<uint8_t> CursorImage;
    int32_t HotX = 0;
    int32_t HotY = 0;
    int32_t CursorWidth = 0;
    int32_t CursorHeight = 0;
    std::vector<uint8_t> SaveUnder;
    int32_t SavedX = -1;
    int32_t SavedY = -1;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    int32_t AreaLeft = 0;
    int32_t AreaTop = 0;
    int32_t AreaRight = 0;
    int32_t AreaBottom = 0;
    uint8_t AreaFlags = 0;
    uint8_t AreaDepth = 0;
    ViewPortClass* CursorView = nullptr;
    void const* CursorShape = nullptr;
    std::atomic<int32_t> BusyCount{0};
    std::atomic<int32_t> HideCount{1};
    std::vector<uint8_t> FlipSaveUnder;
    int32_t FlipX = -1;
    int32_t FlipY = -1;
    int32_t FlipHotX = -1;
    int32_t FlipHotY = -1;
    std::atomic<int32_t> FlipDrawn{0};
    std::recursive_mutex Section;
    platform::TimerId Timer = 0;
    std::vector<uint8_t> Work;  // an expanded copy of a compressed shape
};

extern MouseCursorClass* TheMouseCursor;

void Mouse_Timer_Callback(void* user);

// The cursor's section around the lock and unlock of the buffer that owns
// its view; nothing for other buffers or without a cursor.
void Enter_Cursor_Section(PixelBufferClass* buffer);
void Leave_Cursor_Section(PixelBufferClass* buffer);

void Hide_Mouse_Cursor();
void Show_Mouse_Cursor();
void Hide_Cursor_Over_Area(int x1, int y1, int x2, int y2);
void Release_Area_Hide();
int Mouse_Hide_Count();
void const* Set_Cursor_Shape(int hot_x, int hot_y, void const* shape);
int Mouse_X();
int Mouse_Y();
