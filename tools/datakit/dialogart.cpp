#include "tools/datakit/dialogart.h"

#include <cstdio>
#include <vector>

#include "tools/datakit/dataset.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

// Colours of the ramps the title's palette shares with the theaters' (grey
// 16..31, green 48..63): a dialog looks the same over the menus as over a
// mission. A dark green panel in a grey frame.
constexpr uint8_t PANEL_DARK = 50;
constexpr uint8_t PANEL_LIGHT = 52;
constexpr uint8_t FRAME_DARK = 22;
constexpr uint8_t FRAME = 26;
constexpr uint8_t FRAME_LIGHT = 30;

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

// A quarter of the background: a dark panel with a faint diagonal weave,
// continuous across the quarters' seams.
Picture Background_Quarter(int quarter)
{
    Picture p(312, 192);
    int ox = (quarter & 1) * 312;
    int oy = (quarter >> 1) * 192;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 312; ++x) p.At(x, y) = ((ox + x + oy + y) % 8) == 0 ? PANEL_LIGHT : PANEL_DARK;
    }
    return p;
}

// An inner edge strip: its top six rows drawn (the frame repeats it every
// six lines), the rest transparent. Frame 0 lights its left side, frame 1
// its right.
Picture Edge_Strip(bool right)
{
    Picture p(14, 200);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 14; ++x) p.At(x, y) = FRAME_DARK;
        p.At(right ? 13 : 0, y) = FRAME_LIGHT;
    }
    return p;
}

// A side: a bar with a light outer line.
Picture Side(bool right)
{
    Picture p(14, 200, FRAME);
    for (int y = 0; y < 200; ++y) {
        p.At(right ? 13 : 0, y) = FRAME_LIGHT;
        p.At(right ? 0 : 13, y) = FRAME_DARK;
    }
    return p;
}

Picture Bar(bool bottom)
{
    Picture p(320, 16, FRAME);
    for (int x = 0; x < 320; ++x) {
        p.At(x, bottom ? 15 : 0) = FRAME_LIGHT;
        p.At(x, bottom ? 0 : 15) = FRAME_DARK;
    }
    return p;
}

// A corner: a light square with a dark bevel toward the inside.
Picture Corner(int which)
{
    Picture p(23, 24, FRAME_LIGHT);
    bool right = (which & 1) != 0;
    bool bottom = (which & 2) != 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 23; ++x) {
            int inner_x = right ? x : 22 - x;
            int inner_y = bottom ? y : 23 - y;
            if (inner_x < 4 || inner_y < 4) p.At(x, y) = FRAME_DARK;
        }
    }
    return p;
}

// A slider's end button, 5 x 16: raised, pressed and disabled, with a plus
// or a minus on it.
std::vector<Picture> End_Button(bool plus)
{
    std::vector<Picture> frames;
    for (int state = 0; state < 3; ++state) {
        uint8_t face = state == 2 ? PANEL_DARK : FRAME;
        Picture p(5, 16, face);
        uint8_t light = state == 1 ? FRAME_DARK : FRAME_LIGHT;
        uint8_t dark = state == 1 ? FRAME_LIGHT : FRAME_DARK;
        for (int y = 0; y < 16; ++y) {
            p.At(0, y) = light;
            p.At(4, y) = dark;
        }
        for (int x = 0; x < 5; ++x) {
            p.At(x, 0) = light;
            p.At(x, 15) = dark;
        }
        for (int x = 1; x < 4; ++x) p.At(x, 7) = PANEL_DARK;
        if (plus) {
            for (int y = 6; y < 9; ++y) p.At(2, y) = PANEL_DARK;
        }
        frames.push_back(p);
    }
    return frames;
}

// A scroll bar's arrow button, 11 x 9: raised, pressed and disabled, with
// a triangle pointing up or down.
std::vector<Picture> Arrow_Button(bool up)
{
    std::vector<Picture> frames;
    for (int state = 0; state < 3; ++state) {
        Picture p(11, 9, state == 2 ? PANEL_DARK : FRAME);
        uint8_t light = state == 1 ? FRAME_DARK : FRAME_LIGHT;
        uint8_t dark = state == 1 ? FRAME_LIGHT : FRAME_DARK;
        for (int y = 0; y < 9; ++y) {
            p.At(0, y) = light;
            p.At(10, y) = dark;
        }
        for (int x = 0; x < 11; ++x) {
            p.At(x, 0) = light;
            p.At(x, 8) = dark;
        }
        // Rows 2..6 of the triangle: one pixel at the tip, nine at the base.
        uint8_t mark = state == 2 ? FRAME : PANEL_DARK;
        for (int row = 0; row < 5; ++row) {
            int y = up ? 2 + row : 6 - row;
            for (int x = 5 - row; x <= 5 + row; ++x) {
                if (x > 0 && x < 10) p.At(x, y) = mark;
            }
        }
        frames.push_back(p);
    }
    return frames;
}

}  // namespace

bool Write_Dialog_Shapes(const std::string& directory)
{
    std::vector<Picture> background;
    for (int q = 0; q < 4; ++q) background.push_back(Background_Quarter(q));
    std::vector<Picture> corners;
    for (int c = 0; c < 4; ++c) corners.push_back(Corner(c));
    struct Piece {
        const char* Name;
        std::vector<Picture> Frames;
    };
    const Piece pieces[] = {
        {"DD-BKGND.SHP", background},
        {"DD-EDGE.SHP", {Edge_Strip(false), Edge_Strip(true)}},
        {"DD-LEFT.SHP", {Side(false)}},
        {"DD-RIGHT.SHP", {Side(true)}},
        {"DD-TOP.SHP", {Bar(false)}},
        {"DD-BOTM.SHP", {Bar(true)}},
        {"DD-CRNR.SHP", corners},
        {"BTN-PLUS.SHP", End_Button(true)},
        {"BTN-MINS.SHP", End_Button(false)},
        {"BTN-UP.SHP", Arrow_Button(true)},
        {"BTN-DN.SHP", Arrow_Button(false)},
    };
    for (const Piece& piece : pieces) {
        std::vector<uint8_t> file = Key_Frames(piece.Frames);
        if (file.empty()) {
            std::fprintf(stderr, "datakit: %s cannot be written\n", piece.Name);
            return false;
        }
        if (!Write_File(directory + "/" + piece.Name, file)) return false;
    }
    return true;
}

}  // namespace datakit
