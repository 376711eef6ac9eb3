// One change of a player's fog map: the disc of cells around (x, y) that was
// discovered or hidden again.
#pragma once

#include <cstdint>

struct FogCircle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
};
