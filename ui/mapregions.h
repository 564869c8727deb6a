// The places of the campaign map that can be chosen after each scenario:
// the map selection reads them, and the data kit draws its maps around them.
#pragma once

#include <cstdint>

constexpr int MAP_CHOICE_SCENARIOS = 14;
constexpr int MAP_CHOICE_REGIONS = 3;
// A place is 12 x 10 pixels of the 320 x 200 map.
constexpr int MAP_CHOICE_WIDTH = 12;
constexpr int MAP_CHOICE_HEIGHT = 10;

struct MapChoicePoint {
    int32_t X;
    int32_t Y;
};

// The top-left corners of the places on the map, by side (0 Allied, 1
// Soviet), scenario and place, in pixels of the 320 x 200 animation; x = -1
// ends a list. A place is 12 x 10 pixels.
inline constexpr MapChoicePoint MapChoiceRegions[2][MAP_CHOICE_SCENARIOS][MAP_CHOICE_REGIONS] = {
    {
        {{185, 123}, {-1, -1}, {-1, -1}},
        {{173, 112}, {-1, -1}, {-1, -1}},
        {{196, 100}, {200, 112}, {-1, -1}},
        {{175, 113}, {-1, -1}, {-1, -1}},
        {{187, 91}, {202, 93}, {206, 105}},
        {{207, 161}, {212, 172}, {-1, -1}},
        {{172, 92}, {-1, -1}, {-1, -1}},
        {{132, 119}, {146, 125}, {-1, -1}},
        {{199, 73}, {205, 86}, {-1, -1}},
        {{236, 114}, {-1, -1}, {-1, -1}},
        {{219, 64}, {225, 76}, {-1, -1}},
        {{256, 69}, {-1, -1}, {-1, -1}},
        {{262, 77}, {-1, -1}, {-1, -1}},
        {{249, 97}, {-1, -1}, {-1, -1}},
    },
    {
        {{178, 105}, {-1, -1}, {-1, -1}},
        {{163, 101}, {163, 113}, {-1, -1}},
        {{160, 89}, {-1, -1}, {-1, -1}},
        {{142, 101}, {142, 117}, {-1, -1}},
        {{212, 163}, {-1, -1}, {-1, -1}},
        {{155, 133}, {171, 144}, {-1, -1}},
        {{216, 103}, {-1, -1}, {-1, -1}},
        {{132, 145}, {154, 154}, {-1, -1}},
        {{122, 117}, {-1, -1}, {-1, -1}},
        {{117, 130}, {-1, -1}, {-1, -1}},
        {{99, 107}, {109, 146}, {-1, -1}},
        {{134, 125}, {-1, -1}, {-1, -1}},
        {{32, 156}, {46, 171}, {-1, -1}},
        {{108, 97}, {-1, -1}, {-1, -1}},
    },
};

