#include "world/GameMap.h"

#include <algorithm>

const int8_t spriteCrop[SURF_COUNT] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0};

SURF_TYPE iCell::LowestSurf() const {
    return std::min({Surf(TOP_LEFT), Surf(TOP_RIGHT), Surf(BOTTOM_RIGHT), Surf(BOTTOM_LEFT)});
}

SURF_TYPE iCell::HighestSurf() const {
    return std::max({Surf(TOP_LEFT), Surf(TOP_RIGHT), Surf(BOTTOM_RIGHT), Surf(BOTTOM_LEFT)});
}

iGameMap::~iGameMap() = default;
