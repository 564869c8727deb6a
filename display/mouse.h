// The mouse cursor layer of the screen chain: which of the 41 cursor
// shapes of "MOUSE.SHP" the software cursor shows, its animation on the
// system timer, and the small variants the radar asks for.
#pragma once

#include <cstdint>
#include <string>

#include "display/scroll.h"
#include "library/timer.h"

constexpr int MOUSE_COUNT = 41;

// A cursor shape: its first frame in "MOUSE.SHP", the frames of its
// animation, the rate in system ticks a step (0 still), the first frame of
// its small variant (-1 none) and the hot spot.
struct MouseShapeRow {
    int16_t Frame;
    int16_t Count;
    int16_t Rate;
    int16_t Small;
    int16_t X;
    int16_t Y;
};
extern const MouseShapeRow MouseControl[MOUSE_COUNT];

// The loaded cursor shapes (null until Init_Once finds them) and the
// countdown that paces the animation.
extern const void* CursorShapes;
extern CountdownClass<SystemTickSource> AnimationTimer;

class PipeClass;
class StrawClass;

// The saved image of the map object: every layer of the chain from the
// root to the mouse layer, in chain order.
constexpr int MAP_IMAGE_SIZE = 2989;

class MouseClass : public ScrollClass {
public:
    MouseClass() = default;

    // The layers below, then the shapes: a loose "MOUSE.SHP" in the current
    // directory when there is one, else the archives' copy. A file that is
    // no sound shape set counts as missing.
    void Init_Once() override;
    // The layers below; the default shape becomes the arrow, not small.
    void Clear_State() override;
    // Steps the animation of the shown shape, then the layers below.
    void Update(int& key, int x, int y) override;
    void Set_Default_Mouse(int shape, bool small = false) override;
    // Shows a shape now; false when it is already shown in that form, or
    // (after the first cursor) when no shapes are loaded. A shape without a
    // small form is shown normal.
    bool Override_Mouse_Shape(int shape, bool small = false) override;
    void Revert_Mouse_Shape() override { Override_Mouse_Shape(DefaultShape, false); }
    // Switches the shown shape between its normal and small forms; a shape
    // without a small form shows the arrow while small.
    void Mouse_Small(bool small) override;
    int Get_Mouse_Shape() const { return DefaultShape; }

    // The layer's 10 bytes of the saved map record.
    void Walk(RecordWalker& w);
    // The whole map object's image: each layer's record after the one below.
    void Walk_Map_Image(RecordWalker& w);

    // The map part of a saved game: the theater byte, the map object's
    // image, then the cells that differ from fresh ones. Saving is true when
    // every counted cell went out. Loading sets the theater up, reads the
    // image over the map and the cells into fresh ones; a short input, a
    // theater that is none, a bad field or a bad cell record give false and
    // why in error (the image read so far is taken back, the cells left
    // fresh), so the caller gives the whole load up.
    virtual bool Save_Map(PipeClass& pipe);
    virtual bool Load_Map(StrawClass& straw, std::string& error);

    uint32_t SmallShown : 1 = 0;
    uint8_t ShownShape = 0;
    uint8_t DefaultShape = 0;
    int32_t AnimationStep = 0;

    // Forgets the loaded shapes and the first cursor (a test's fresh start).
    static void Reset_Shapes();

private:
    static void Show_Frame(int frame, int shape);
};
