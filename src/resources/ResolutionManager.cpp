/*
 * Holds the fixed cell sizes of the three art scales and what follows from them: name suffixes,
 * drawing coefficients, cell sizes in the engine's units and anchors moved between scales.
 * calcAnchor treats each axis on its own through ConvertAxis, using the two cell sizes as the
 * ratio.
 */
#include "resources/ResolutionManager.h"

#include "platform/engine/Director.h"

ResolutionManager gResolutionMgr;

namespace {

bool IsScale(RESOLUTION_SCALE scale) {
    return scale >= RESOLUTION_1X && scale <= RESOLUTION_4X;
}

// One axis: the whole-number quotient upwards, the rounded exact ratio downwards (the
// quotient would be 0 there and put every anchor at the origin).
int32_t ConvertAxis(int32_t value, int32_t fromCells, int32_t toCells) {
    if (fromCells <= 0) return 0;
    // The division drops the remainder: from 1x to 2x, 96 / 40 gives 2, so 10 becomes 20. From 1x
    // to 4x the axes differ, with x times 4 and y times 5.
    if (toCells >= fromCells) return value * (toCells / fromCells);
    const int64_t scaled = static_cast<int64_t>(value) * toCells;
    const int64_t half = fromCells / 2;
    // Half the divisor is added to the magnitude, so both signs round alike: from 2x to 1x, 10
    // gives (400 + 48) / 96 = 4 and -10 gives -4. Going up and back isn't exact, as 10 becomes 20
    // and then 8.
    const int64_t rounded = scaled >= 0 ? (scaled + half) / fromCells : -((-scaled + half) / fromCells);
    return static_cast<int32_t>(rounded);
}

}  // namespace

iSize ResolutionManager::GetCellSize(RESOLUTION_SCALE scale) {
    switch (scale) {
        case RESOLUTION_1X:
            return iSize(40, 19);
        case RESOLUTION_2X:
            return iSize(96, 47);
        case RESOLUTION_4X:
            return iSize(192, 95);
        default:
            return iSize(0, 0);
    }
}

iWideString ResolutionManager::Suffix(RESOLUTION_SCALE scale) {
    switch (scale) {
        case RESOLUTION_1X:
            return iWideString(L"1x");
        case RESOLUTION_2X:
            return iWideString(L"2x");
        case RESOLUTION_4X:
            return iWideString(L"4x");
        default:
            return iWideString();
    }
}

float ResolutionManager::scaleCoeff(RESOLUTION_SCALE scale) {
    // The 1x art is drawn at twice its size, like the 2x art.
    switch (scale) {
        case RESOLUTION_1X:
        case RESOLUTION_2X:
            return 2.0f;
        default:
            return 1.0f;
    }
}

float ResolutionManager::getCellWidth(RESOLUTION_SCALE scale) {
    return static_cast<float>(GetCellSize(scale).w) / engine::Director::Instance().ContentScaleFactor();
}

float ResolutionManager::getCellHeight(RESOLUTION_SCALE scale) {
    return static_cast<float>(GetCellSize(scale).h) / engine::Director::Instance().ContentScaleFactor();
}

iPoint ResolutionManager::calcAnchor(const iPoint& point, RESOLUTION_SCALE from, RESOLUTION_SCALE to) {
    // Equal scales return before the range check, so the point comes back unchanged even if the
    // scale is not a valid one.
    if (from == to) return point;
    if (!IsScale(from) || !IsScale(to)) return iPoint(0, 0);
    const iSize a = GetCellSize(from);
    const iSize b = GetCellSize(to);
    return iPoint(ConvertAxis(point.x, a.w, b.w), ConvertAxis(point.y, a.h, b.h));
}
