/*
 * Picks, animates and draws the mouse cursor, and saves and loads the map with all its screen
 * layers. Init_Once finds the shape set, a request through Set_Default_Mouse or
 * Override_Mouse_Shape selects a MouseControl row, and each Update steps that row's frames when
 * the countdown has run out. The shape set, the countdown and the first-cursor flag belong to the
 * file, not to an object. Load_Map must read in the very order Save_Map writes: theater, layer
 * image, cells.
 */
#include "display/mouse.h"

#include <memory>

#include "library/cursor.h"
#include "library/keyframe.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "library/shape.h"
#include "model/saveload.h"
#include "library/diskfile.h"
#include "shell/gameassert.h"
#include "shell/init.h"
#include "shell/scenario.h"
#include "shell/utility.h"
#include "terrain/theater.h"

// Each row gives first frame, frame count, ticks per frame, first small frame (-1 for none) and
// the hot spot. Row 18, {10, 4, 4, 29, 14, 11}, plays frames 10 to 13, or 29 to 32 when small. A
// count is never 0, since Update divides by it.
const MouseShapeRow MouseControl[MOUSE_COUNT] = {
    {0, 1, 0, 80, 0, 0},      {1, 1, 0, -1, 14, 0},     {2, 1, 0, -1, 29, 0},     {3, 1, 0, -1, 29, 11},
    {4, 1, 0, -1, 29, 23},    {5, 1, 0, -1, 14, 23},    {6, 1, 0, -1, 0, 23},     {7, 1, 0, -1, 0, 11},
    {8, 1, 0, -1, 0, 0},      {124, 1, 0, -1, 14, 0},   {125, 1, 0, -1, 29, 0},   {126, 1, 0, -1, 29, 11},
    {127, 1, 0, -1, 29, 23},  {128, 1, 0, -1, 14, 23},  {129, 1, 0, -1, 0, 23},   {130, 1, 0, -1, 0, 11},
    {131, 1, 0, -1, 0, 0},    {14, 1, 0, 33, 14, 11},   {10, 4, 4, 29, 14, 11},   {113, 3, 4, 142, 14, 11},
    {59, 9, 4, -1, 14, 11},   {15, 6, 4, -1, 14, 11},   {21, 8, 4, 134, 14, 11},  {68, 12, 2, -1, 14, 11},
    {148, 12, 2, -1, 14, 11}, {35, 24, 2, -1, 14, 11},  {120, 1, 0, -1, 14, 11},  {119, 1, 0, -1, 14, 11},
    {81, 1, 0, 146, 0, 0},    {97, 16, 2, -1, 14, 11},  {90, 7, 4, -1, 14, 11},   {82, 8, 2, -1, 14, 11},
    {116, 3, 4, 121, 14, 11}, {147, 1, 0, 146, 14, 11}, {160, 4, 4, 194, 14, 11}, {164, 3, 4, 167, 14, 11},
    {170, 24, 2, -1, 14, 11}, {195, 8, 4, 203, 14, 11}, {211, 1, 0, -1, 14, 11},  {212, 1, 0, -1, 14, 11},
    {213, 1, 0, -1, 14, 11},
};

const void* CursorShapes = nullptr;
CountdownClass<SystemTickSource> AnimationTimer{0};

namespace {

// Set once the first cursor was shown: before it every request is taken.
bool FirstCursorSet = false;
// The loose file's bytes, kept for the whole run.
std::unique_ptr<uint8_t[]> LooseShapes;

// A loose file that passes the check wins over the packed game data; a missing or bad one falls
// through to it. Null means neither gave a usable set.
const void* Load_Cursor_Shapes()
{
    int size = 0;
    DiskFileClass loose("MOUSE.SHP");
    if (loose.Exists()) {
        std::unique_ptr<uint8_t[]> bytes(Load_File_Into_Memory(loose, &size));
        if (bytes != nullptr && Shape_Set_Check(bytes.get(), size_t(size))) {
            LooseShapes = std::move(bytes);
            return LooseShapes.get();
        }
    }
    const void* shapes = Game_Data_File("MOUSE.SHP", &size);
    if (shapes == nullptr || size <= 0 || !Shape_Set_Check(shapes, size_t(size))) return nullptr;
    return shapes;
}

}  // namespace

void MouseClass::Reset_Shapes()
{
    // The pointer may lead into the loose bytes, so it is dropped before they are freed.
    CursorShapes = nullptr;
    LooseShapes.reset();
    FirstCursorSet = false;
}

void MouseClass::Show_Frame(int frame, int shape)
{
    // Without a shape set, or with a frame outside it, the cursor stays as it is. The shape only
    // supplies the hot spot and is not checked here.
    if (CursorShapes == nullptr || frame < 0 || frame >= Shape_Frame_Count(CursorShapes)) return;
    ::Set_Cursor_Shape(MouseControl[shape].X, MouseControl[shape].Y, Shape_From_Set(CursorShapes, frame));
}

void MouseClass::Init_Once()
{
    ScrollClass::Init_Once();
    CursorShapes = Load_Cursor_Shapes();
}

void MouseClass::Clear_State()
{
    ScrollClass::Clear_State();
    DefaultShape = 0;
    SmallShown = 0;
}

void MouseClass::Set_Default_Mouse(int mouse, bool small)
{
    GAME_ASSERT((unsigned)mouse < MOUSE_COUNT);
    DefaultShape = uint8_t(mouse);
    Override_Mouse_Shape(mouse, small);
}

bool MouseClass::Override_Mouse_Shape(int mouse, bool small)
{
    GAME_ASSERT((unsigned)mouse < MOUSE_COUNT);
    int shape = mouse;
    const MouseShapeRow& row = MouseControl[shape];
    // This comes before the comparison below, so that asking again for the small form of a shape
    // without one counts as a repeat.
    if (row.Small == -1) small = false;
    // A repeat is refused so that a caller asking every frame does not keep restarting the
    // animation at step 0.
    if (FirstCursorSet && (CursorShapes == nullptr || (shape == ShownShape && small == bool(SmallShown)))) {
        return false;
    }
    FirstCursorSet = true;
    AnimationTimer = uint32_t(row.Rate);
    AnimationStep = 0;
    Show_Frame(small ? row.Small : row.Frame, shape);
    ShownShape = uint8_t(shape);
    SmallShown = small;
    return true;
}

void MouseClass::Mouse_Small(bool small)
{
    if (small == bool(SmallShown)) return;
    SmallShown = small;
    const MouseShapeRow& row = MouseControl[ShownShape];
    if (small) {
        if (row.Small != -1) {
            Show_Frame(row.Small + AnimationStep / 4, ShownShape);
        } else {
            // A shape without a small form borrows row 0's frame and hot spot; ShownShape is kept,
            // so growing back restores the real cursor.
            Show_Frame(MouseControl[0].Frame, 0);
        }
    } else {
        Show_Frame(row.Frame + AnimationStep / 4, ShownShape);
    }
}

void MouseClass::Update(int& key, int x, int y)
{
    const MouseShapeRow& row = MouseControl[ShownShape < MOUSE_COUNT ? ShownShape : 0];
    if (row.Rate != 0 && AnimationTimer.Expired()) {
        // The step wraps within the row: with 4 frames, step 3 goes to 0. It advances even while a
        // shape without a small form is shown small, though nothing is drawn then.
        AnimationStep = (AnimationStep + 1) % row.Count;
        AnimationTimer = uint32_t(row.Rate);
        if (!SmallShown || row.Small != -1) {
            Show_Frame((SmallShown ? row.Small : row.Frame) + AnimationStep, ShownShape);
        }
    }
    ScrollClass::Update(key, x, y);
}

void MouseClass::Walk(RecordWalker& w)
{
    // The order and widths of these fields are the saved layout. The bounds on both shapes keep a
    // loaded number inside MouseControl.
    w.Bits("MouseBits", [&] { return uint32_t(SmallShown); }, [&](uint32_t v) { SmallShown = v & 1; }, 4);
    w.Int("ShownShape", ShownShape, 1, 0, MOUSE_COUNT - 1);
    w.Int("DefaultShape", DefaultShape, 1, 0, MOUSE_COUNT - 1);
    w.Int("AnimationStep", AnimationStep, 4);
}

// One walk serves writing, reading and restoring, so the three cannot drift apart. Its total
// length has to match MAP_IMAGE_SIZE, which Load_Map reads in one piece.
void MouseClass::Walk_Map_Image(RecordWalker& w)
{
    ScreenClass::Walk(w);
    MapClass::Walk(w);
    DisplayClass::Walk(w);
    RadarClass::Walk(w);
    PowerClass::Walk(w);
    SidebarClass::Walk(w);
    TabClass::Walk(w);
    HelpClass::Walk(w);
    ScrollClass::Walk(w);
    MouseClass::Walk(w);
}

bool MouseClass::Save_Map(PipeClass& pipe)
{
    uint8_t theater = uint8_t(CurrentScenario.Theater);
    pipe.Put(&theater, 1);
    RecordWriter image;
    Walk_Map_Image(image);
    pipe.Put(image.Data().data(), image.Size());
    return Save_Cells(pipe);
}

// Both theater checks return before anything of the current game is changed.
bool MouseClass::Load_Map(StrawClass& straw, std::string& error)
{
    uint8_t theater = 0;
    if (straw.Get(&theater, 1) != 1) {
        error = "the map's theater is cut short";
        return false;
    }
    if (theater >= THEATER_COUNT) {
        error = "the map's theater is none: " + std::to_string(int(theater));
        return false;
    }
    CurrentScenario.Theater = int8_t(theater);
    // Shapes decoded for the last theater go from the cache.
    if (int(theater) != LastTheater) Release_Temporary_Keyframes();
    Set_Theater(theater);

    // What the map holds now comes back if the image proves bad.
    RecordWriter before;
    // The snapshot holds the layers' fields only. The cells are freed next, so the failure path
    // below builds new ones instead of bringing the old back.
    Walk_Map_Image(before);
    Free_Cells();
    uint8_t bytes[MAP_IMAGE_SIZE];
    bool whole = straw.Get(bytes, MAP_IMAGE_SIZE) == MAP_IMAGE_SIZE;
    RecordReader image(bytes, whole ? MAP_IMAGE_SIZE : 0);
    Walk_Map_Image(image);
    // The image carries no running timer: the cursor's animation starts
    // over.
    AnimationTimer = 0u;
    if (!whole || !image.Ok()) {
        error = whole ? "the map's image: " + image.Error_Text() : "the map's image is cut short";
        RecordReader back(before.Data().data(), before.Size());
        Walk_Map_Image(back);
        Alloc_Cells();
        Init_Cells();
        return false;
    }
    Alloc_Cells();
    Init_Cells();
    // The cells must exist in their initial state by now, because the input holds records only for
    // those that differ from it.
    return Load_Cells(straw, error);
}
