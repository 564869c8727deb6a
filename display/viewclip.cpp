#include <cstdint>

#include "display/display.h"

int ScreenStateByte = 0;

bool DisplayClass::Clip_Line_To_View(COORDINATE& start, COORDINATE& end) const
{
    int64_t left = Coord_X(TacticalCoord);
    int64_t top = Coord_Y(TacticalCoord);
    int64_t right = left + TacLeptonWidth - 1;
    int64_t bottom = top + TacLeptonHeight - 1;
    if (TacLeptonWidth <= 0 || TacLeptonHeight <= 0) return false;

    int64_t x0 = Coord_X(start), y0 = Coord_Y(start);
    int64_t dx = int64_t(Coord_X(end)) - x0, dy = int64_t(Coord_Y(end)) - y0;
    // The part inside is the parameter range [enter, leave] of the segment
    // (0 at the start, 1 at the end), each kept as an exact fraction and
    // narrowed by each edge in turn.
    struct Fraction {
        int64_t Num, Den;  // Den > 0
    };
    auto less = [](Fraction a, Fraction b) { return a.Num * b.Den < b.Num * a.Den; };
    Fraction enter{0, 1}, leave{1, 1};
    auto edge = [&](int64_t p, int64_t q) {
        // Inside where p * t <= q.
        if (p == 0) return q >= 0;
        Fraction t = p < 0 ? Fraction{-q, -p} : Fraction{q, p};
        if (p < 0) {
            if (less(leave, t)) return false;
            if (less(enter, t)) enter = t;
        } else {
            if (less(t, enter)) return false;
            if (less(t, leave)) leave = t;
        }
        return true;
    };
    if (!edge(-dx, x0 - left) || !edge(dx, right - x0) || !edge(-dy, y0 - top) || !edge(dy, bottom - y0)) {
        return false;
    }
    auto along = [](int64_t base, int64_t delta, Fraction t) {
        int64_t product = delta * t.Num;
        // Rounded to the nearest lepton.
        int64_t offset = product >= 0 ? (2 * product + t.Den) / (2 * t.Den) : -((-2 * product + t.Den) / (2 * t.Den));
        return base + offset;
    };
    auto point = [&](Fraction t) {
        int64_t x = along(x0, dx, t), y = along(y0, dy, t);
        x = x < left ? left : x > right ? right : x;
        y = y < top ? top : y > bottom ? bottom : y;
        return XY_Coord(uint16_t(x), uint16_t(y));
    };
    COORDINATE new_start = point(enter);
    COORDINATE new_end = point(leave);
    start = new_start;
    end = new_end;
    return true;
}
