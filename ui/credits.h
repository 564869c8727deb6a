// The credits screen the main menu opens on Backspace: the lines of
// "credits.txt" scrolling up over nine pictures that fade in and out in
// turn, to the score theme, until the text has passed or Escape.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "library/buffer.h"
#include "ui/dialog.h"

// One piece of the credits text and where it stands on the page (y from
// the top; it moves up a pixel a step).
class CreditLine {
public:
    CreditLine(int x, int y, const char* text, TextPrintStyle style);
    // Moves the line up; true once it is more than 20 pixels above the top.
    bool Scroll(int pixels);
    // Drawn while it lies between 16 pixels above the top and the bottom.
    void Draw() const;
    // Puts the backdrop back under the line.
    void Erase(ViewPortClass& backdrop) const;

    std::string Text;
    int X;
    int Y;
    TextPrintStyle Style;
};

extern std::vector<std::unique_ptr<CreditLine>> CreditLines;

constexpr int CREDIT_STEP_TICKS = 3;

// The pieces of a credits text, placed on a grid of 80 columns across the
// width, the first row just below the height.
std::vector<std::unique_ptr<CreditLine>> Lay_Out_Credits(const char* text, size_t length, int width, int height);
// One step of a picture's cycle of 400: copied in, faded in, shown, faded
// out.
void Credits_Picture_Step(int picture, int step);

// Runs the credits screen and returns when it is over; nothing at all
// without "credits.txt".
void Show_Credits();
