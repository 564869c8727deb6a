// Gadgets that show and set a number from 0 to a maximum: the gauge, a bar
// filled up to its value with a small thumb the player drags, and the
// slider, whose thumb covers a range of values (a page of a list), which a
// click on its track moves by that range and which, standing alone, has a
// plus and a minus button at its ends.
#pragma once

#include <cstdint>

#include "ui/button.h"

class GaugeClass : public ControlClass {
public:
    GaugeClass(int id, int x, int y, int width, int height);

    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;

    // True when the maximum (or the value, limited to 0 .. the maximum)
    // changed; the gauge is then drawn again. A lower maximum leaves the
    // value as it is.
    virtual bool Set_Maximum(int value);
    virtual bool Set_Value(int value);
    virtual int Get_Value() const { return CurValue; }
    // Without its thumb the gauge only shows its value and takes no input.
    virtual void Use_Thumb(bool on) { HasThumb = on; }
    virtual int Thumb_Pixels() const { return 4; }
    virtual void Draw_Thumb();
    // The value at a screen coordinate along the gauge, and back.
    virtual int Pixel_To_Value(int pixel) const;
    virtual int Value_To_Pixel(int value) const;

    bool FillsValue = true;
    bool HasThumb = true;
    bool IsHorizontal = false;
    int32_t MaxValue = 0;
    int32_t CurValue = 0;
    // The pointer's distance from the thumb's start while it is dragged.
    int32_t GrabOffset = 0;
};

// A gauge that is always filled, in up to three colour bands: to the low
// mark, to the high mark and beyond.
class TriColorGaugeClass : public GaugeClass {
public:
    TriColorGaugeClass(int id, int x, int y, int width, int height);

    bool Draw_Self(bool forced) override;
    // A mark from 0 to below the maximum is taken (true); any other value
    // changes nothing.
    virtual bool Set_Low_Mark(int value);
    virtual bool Set_High_Mark(int value);

    int32_t LowMark = 0;
    int32_t HighMark = 0;
};

class SliderClass : public GaugeClass {
public:
    // A slider of a list box has no plus and minus buttons; any other
    // makes its two, with its own ID, linked right after it.
    SliderClass(int id, int x, int y, int width, int height, bool list_part = false);
    ~SliderClass() override;
    SliderClass(const SliderClass&) = delete;
    SliderClass& operator=(const SliderClass&) = delete;

    void Peer_Notify(uint32_t flags, int& key, GadgetClass* sender) override;
    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;
    bool Set_Maximum(int value) override;
    // The value goes no higher than the maximum less the thumb's range.
    bool Set_Value(int value) override;
    int Thumb_Pixels() const override { return ThumbPixels; }
    void Draw_Thumb() override;

    // The range the thumb covers, 1 .. the maximum.
    virtual void Set_Thumb_Size(int size);
    // By the thumb's range, or by one; up lowers the value. True when it
    // changed.
    virtual bool Step(bool up);
    virtual bool Bump(bool up);

    ShapeButtonClass* PlusButton = nullptr;
    ShapeButtonClass* MinusButton = nullptr;
    bool IsListPart = false;
    int32_t ThumbSize = 1;
    int32_t ThumbPixels = 4;
    int32_t ThumbStart = 0;

private:
    void Recalc_Thumb();
};
