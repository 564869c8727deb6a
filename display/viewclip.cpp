#include <cstdint>

#include "display/display.h"

const uint8_t* ObjectShadowTable = nullptr;
const uint8_t* AirShadowTable = nullptr;
const uint8_t* DarkenTable = nullptr;
const uint8_t* InvulnerableRemap = nullptr;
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
    // The parameter range [enter, leave] of the part inside, in 1/65536ths
    // of the segment, narrowed by each edge in turn.
    constexpr int64_t ONE = 65536;
    int64_t enter = 0, leave = ONE;
    auto edge = [&](int64_t p, int64_t q) {
        // Inside where p * t <= q.
        if (p == 0) return q >= 0;
        int64_t t = (q * ONE) / p;
        if (p < 0) {
            if (t > leave) return false;
            if (t > enter) enter = t;
        } else {
            if (t < enter) return false;
            if (t < leave) leave = t;
        }
        return true;
    };
    if (!edge(-dx, x0 - left) || !edge(dx, right - x0) || !edge(-dy, y0 - top) || !edge(dy, bottom - y0)) {
        return false;
    }
    auto point = [&](int64_t t) {
        int64_t x = x0 + dx * t / ONE, y = y0 + dy * t / ONE;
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
