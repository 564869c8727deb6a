// The map size dialog: the whole map as an overview, one pixel a cell, with
// the playable rectangle dragged by its corners or whole.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "display/cell.h"
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "shell/globals.h"
#include "shell/scenario.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/scheme.h"

namespace {

// Lets the user drag the playable rectangle over a picture of the map, and hands it to the map
// only on OK. The working rectangle lives in the dialog function in page pixels, offset by LEFT
// and TOP from cell coordinates. The input handler changes it and repaints through Draw_Overview,
// which also prints its position and size in cells. On OK the pixels become cells again, the map
// takes the new dimensions and the home waypoint is pulled inside them; cancelling leaves both as
// they were.
constexpr int LEFT = 46;
constexpr int TOP = 26;
// The land colours by land type.
constexpr int LandColors[9] = {46, 44, 11, 13, 13, 158, 64, 13, 13};

// The corners run clockwise without gaps: the press handler adds a corner's index to
// DRAG_TOP_LEFT, and Draw_Overview tests them as a range.
enum Drag { DRAG_NONE, DRAG_TOP_LEFT, DRAG_TOP_RIGHT, DRAG_BOTTOM_RIGHT, DRAG_BOTTOM_LEFT, DRAG_MOVE };

// Page pixels with all four edges inclusive, so a width is Right - Left + 1.
struct Rectangle {
    int Left, Top, Right, Bottom;
};

void Draw_Overview(const Rectangle& r, int drag)
{
    ViewPortClass& view = *DrawPage;
    Fill_View_Rect(view, LEFT, TOP, LEFT + 127, TOP + 127, 12);
    if (!view.Lock()) return;
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        const CellClass& c = Map[cell];
        // Occupied cells wait for the second pass, which runs after the outline so that objects
        // lying on it stay visible.
        if (c.Cell_Occupier() != nullptr) continue;
        // Land types above 8 share the table's last colour.
        Put_Pixel(view, LEFT + cell % MAP_CELL_W, TOP + cell / MAP_CELL_W, LandColors[std::min<int>(c.LandType, 8)]);
    }
    // While a corner is dragged only a bracket at that corner is drawn, its 4-pixel arms pointing
    // into the rectangle.
    if (drag >= DRAG_TOP_LEFT && drag <= DRAG_BOTTOM_LEFT) {
        const int x = drag == DRAG_TOP_LEFT || drag == DRAG_BOTTOM_LEFT ? r.Left : r.Right;
        const int y = drag == DRAG_TOP_LEFT || drag == DRAG_TOP_RIGHT ? r.Top : r.Bottom;
        const int dx = x == r.Left ? 4 : -4;
        const int dy = y == r.Top ? 4 : -4;
        Draw_Line(view, x, y, x + dx, y, 11);
        Draw_Line(view, x, y, x, y + dy, 11);
    } else {
        Draw_Rect(view, r.Left, r.Top, r.Right, r.Bottom, drag == DRAG_MOVE ? 11 : 15);
    }
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        const ObjectClass* object = Map[cell].Cell_Occupier();
        if (object == nullptr) continue;
        int colour = 3;
        // An object with no owner, or whose house is not found, keeps colour 3, the legend's
        // Terrain Object.
        const HousesType owner = object->Owner();
        if (owner >= 0) {
            const HouseClass* house = HouseClass::Find_By_Type(owner);
            if (house != nullptr && house->ColorScheme < SCHEME_COUNT) {
                colour = ColorSchemes[house->ColorScheme].BrightColor;
            }
        }
        Put_Pixel(view, LEFT + cell % MAP_CELL_W, TOP + cell / MAP_CELL_W, colour);
    }
    const CELL home = CurrentScenario.Waypoints[WAYPOINT_HOME];
    if (home >= 0 && home < MAP_CELL_TOTAL) Put_Pixel(view, LEFT + home % MAP_CELL_W, TOP + home / MAP_CELL_W, 15);
    view.Unlock();
    char text[16];
    // Back from pixels to cells: Left 47 and Right 172 print as X 1 and Width 126.
    const int values[4] = {r.Left - LEFT, r.Top - TOP, r.Right - r.Left + 1, r.Bottom - r.Top + 1};
    const int xs[4] = {43, 125, 207, 289};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%5d", values[i]);
        Fill_View_Rect(view, xs[i], 184, xs[i] + 60, 192, 12);
        Print_Text(text, xs[i], 184, GadgetScheme, 12, STYLE_FONT_EDIT | STYLE_NO_SHADOW);
    }
}

}  // namespace

int Map_Size_Dialog(int x, int y, int width, int height)
{
    // At least 3 cells a side, the same minimum the corner drags keep, and at most 126, which
    // leaves a one-cell border all round.
    width = std::clamp(width, 3, 126);
    height = std::clamp(height, 3, 126);
    if (x == -1) x = (MAP_CELL_W - width) / 2;
    if (y == -1) y = (MAP_CELL_H - height) / 2;
    // The upper limit keeps the far edge at 126 or less: a width of 100 allows x from 1 to 27, and
    // 27 + 100 - 1 is 126.
    x = std::clamp(x, 1, 126 - width + 1);
    y = std::clamp(y, 1, 126 - height + 1);
    Rectangle r{LEFT + x, TOP + y, LEFT + x + width - 1, TOP + y + height - 1};
    int drag = DRAG_NONE;
    int last_x = 0;
    int last_y = 0;
    const TextPrintStyle style = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
    TextButtonClass ok(100, 23, style, 45, 199, 45, 9);
    TextButtonClass cancel(101, 19, style, 270, 199, 45, 9);
    GadgetClass* list = Link_Gadgets({&ok, &cancel});
    bool overview = true;
    const int result = Run_Editor_Dialog(
        [&] { return list; },
        [&] {
            Draw_Dialog_Frame(0, 0, 350, 225);
            Draw_Caption(1041, 0, 0, 350);
            Draw_Rect(*DrawPage, 45, 25, 174, 154, GadgetScheme != nullptr ? GadgetScheme->FrameColor : 15);
            static const char* const legend[10] = {"Clear Terrain", "Water", "Gravlite", "Rock", "Wall",
                                                   "Beach", "Rough", "River", "Terrain Object", "Starting Cell"};
            static const int colours[10] = {LandColors[0], LandColors[2], LandColors[5], LandColors[3], LandColors[4],
                                            LandColors[6], LandColors[7], LandColors[8], 3, 15};
            for (int i = 0; i < 10; ++i) {
                Print_Text_In_Color(legend[i], 189, 25 + 8 * i, colours[i], 0, STYLE_FONT_EDIT | STYLE_NO_SHADOW);
            }
            static const char* const heads[4] = {"  X", "  Y", " Width", " Height"};
            const int xs[4] = {43, 125, 207, 289};
            for (int i = 0; i < 4; ++i) Print_Text(heads[i], xs[i], 173, GadgetScheme, 0, style);
            Draw_Overview(r, drag);
        },
        [&](int key, bool& redraw) {
            const int mx = Mouse_X();
            const int my = Mouse_Y();
            switch (key) {
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 100: return 0;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 101: return -1;
            default: break;
            }
            if (drag != DRAG_NONE) {
                if (key == KEY_LEFT_RELEASE) {
                    drag = DRAG_NONE;
                    overview = true;
                } else if (mx != last_x || my != last_y) {
                    const int dx = mx - last_x;
                    const int dy = my - last_y;
                    // Each edge stops two pixels short of its opposite, keeping 3 cells, and one
                    // cell inside the overview's rim. Because the rectangle starts within these
                    // limits and every move keeps them, the lower bound given to clamp never
                    // passes the upper one.
                    auto move_left = [&] { r.Left = std::clamp(r.Left + dx, LEFT + 1, r.Right - 2); };
                    auto move_top = [&] { r.Top = std::clamp(r.Top + dy, TOP + 1, r.Bottom - 2); };
                    auto move_right = [&] { r.Right = std::clamp(r.Right + dx, r.Left + 2, LEFT + 126); };
                    auto move_bottom = [&] { r.Bottom = std::clamp(r.Bottom + dy, r.Top + 2, TOP + 126); };
                    switch (drag) {
                    case DRAG_TOP_LEFT: move_left(); move_top(); break;
                    case DRAG_TOP_RIGHT: move_right(); move_top(); break;
                    case DRAG_BOTTOM_RIGHT: move_right(); move_bottom(); break;
                    case DRAG_BOTTOM_LEFT: move_left(); move_bottom(); break;
                    default:
                        // A whole move must keep the size, so a step that would cross the border
                        // is dropped for that axis instead of clamped: with Left at LEFT + 5, a dx
                        // of -8 moves nothing sideways, while the vertical step still counts.
                        if (r.Left + dx > LEFT && r.Right + dx < LEFT + 127) {
                            r.Left += dx;
                            r.Right += dx;
                        }
                        if (r.Top + dy > TOP && r.Bottom + dy < TOP + 127) {
                            r.Top += dy;
                            r.Bottom += dy;
                        }
                        break;
                    }
                    // The reference point follows the pointer even when an edge was held back, so
                    // the edge moves again as soon as the pointer turns round.
                    last_x = mx;
                    last_y = my;
                    overview = true;
                }
            } else if (key == KEY_LEFT_PRESS) {
                const int corners[4][2] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
                for (int i = 0; i < 4 && drag == DRAG_NONE; ++i) {
                    // The first corner within 2 pixels wins, so on a tiny rectangle the top left
                    // one takes precedence.
                    if (std::abs(mx - corners[i][0]) <= 2 && std::abs(my - corners[i][1]) <= 2) drag = DRAG_TOP_LEFT + i;
                }
                // The whole rectangle is grabbed only near its centre, less than a quarter of its
                // extent away on each axis. With Left 60 and Right 160 that is x from 86 to 134;
                // below 5 cells the quarter rounds to 0 and nothing matches.
                if (drag == DRAG_NONE && std::abs(mx - (r.Left + r.Right) / 2) < (r.Right - r.Left) / 4 &&
                    std::abs(my - (r.Top + r.Bottom) / 2) < (r.Bottom - r.Top) / 4) {
                    drag = DRAG_MOVE;
                }
                if (drag != DRAG_NONE) {
                    last_x = mx;
                    last_y = my;
                    overview = true;
                }
            }
            // Only the overview and its numbers are repainted here, with the cursor hidden
            // meanwhile; the rest of the dialog stays as drawn.
            if (overview) {
                overview = false;
                Hide_Mouse_Cursor();
                Draw_Overview(r, drag);
                Show_Mouse_Cursor();
                Map.Show_Page();
            }
            (void)redraw;
            return DIALOG_GOES_ON;
        });
    // The buttons are locals of this function, so they leave the gadget chain before they are
    // destroyed.
    Unlink_Gadgets({&ok, &cancel});
    if (result != 0) return -1;
    const int cx = r.Left - LEFT;
    const int cy = r.Top - TOP;
    const int cw = r.Right - r.Left + 1;
    const int ch = r.Bottom - r.Top + 1;
    Map.Set_Map_Dimensions(cx, cy, cw, ch);
    CELL& home = CurrentScenario.Waypoints[WAYPOINT_HOME];
    if (home >= 0 && home < MAP_CELL_TOTAL) {
        // Takes the nearest column and row inside the new rectangle: with cx 10 and cw 50, column
        // 5 becomes 10 and column 80 becomes 59.
        const int hx = std::clamp(home % MAP_CELL_W, cx, cx + cw - 1);
        const int hy = std::clamp(home / MAP_CELL_W, cy, cy + ch - 1);
        const CELL moved = CELL(hy * MAP_CELL_W + hx);
        if (moved != home) {
            // This must come before home is overwritten, since home refers to the scenario's own
            // waypoint and still names the old cell here. The mark stays if WAYPOINT_REINF is on
            // that cell too.
            if (Map[home].HasWaypoint && CurrentScenario.Waypoints[WAYPOINT_REINF] != home) Map[home].HasWaypoint = 0;
            home = moved;
            Map[home].HasWaypoint = 1;
        }
    }
    return 0;
}
