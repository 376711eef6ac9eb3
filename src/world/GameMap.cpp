/*
 * Tells which surfaces meet in a cell by comparing its four corner values; the numeric order of
 * the surfaces decides which one is the base.
 */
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

bool iGameMap::GetCellSurf(const iPoint& pos, iSurfCell& out) const {
    out = iSurfCell{};
    if (!IsValidPos(pos.x, pos.y)) return true;
    const iCell& cell = GetAt(pos.x, pos.y);
    const SURF_TYPE base = cell.LowestSurf();
    out.base = static_cast<uint8_t>(base);
    if (base == cell.HighestSurf()) return true;
    for (int corner = iCell::TOP_LEFT; corner <= iCell::BOTTOM_LEFT; ++corner) {
        const SURF_TYPE surf = cell.Surf(static_cast<iCell::Corner>(corner));
        // With top-left 0 and the other corners 2, the base is 0 and masks[2] becomes 2 + 4 + 8 =
        // 14.
        if (surf != base) out.masks[surf] = static_cast<uint8_t>(out.masks[surf] | (1u << corner));
    }
    return false;
}
