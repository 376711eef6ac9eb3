// A borrowed, read-only look at a pass map (an iMapT<signed char>, or any buffer laid
// out like one): width x height signed values stored row by row, with the meanings of
// the map grid (-128 open water, -127 shore, -2 an object's cell, -1 never discovered,
// 1 to 127 the cost of entering). The path finder and the path's move-point rules read
// pass maps through it; the grid it points into must outlive it, and writes made to that
// grid are seen at once.
#pragma once

#include <cstdint>

#include "core/MapT.h"

struct PassMapView {
    int32_t width = 0;
    int32_t height = 0;
    const signed char* values = nullptr;

    constexpr PassMapView() = default;
    constexpr PassMapView(int32_t w, int32_t h, const signed char* v) : width(w), height(h), values(v) {}
    // The world's and the players' pass maps.
    PassMapView(const iMapT<signed char>& map) : width(map.GetWidth()), height(map.GetHeight()), values(map.GetPtr()) {}

    // Negative coordinates compare as large unsigned numbers and fall outside.
    constexpr bool IsInside(int32_t x, int32_t y) const {
        return values && width > 0 && height > 0 && static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
    }
    // The caller checks IsInside first.
    constexpr signed char At(int32_t x, int32_t y) const { return values[x + y * width]; }
};
