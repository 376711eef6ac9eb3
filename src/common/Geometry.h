// Integer plane types shared by the world model, the battle engine and the readers.
#pragma once

#include <cstdint>

struct iPoint {
    int32_t x = 0, y = 0;

    constexpr iPoint() = default;
    constexpr iPoint(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const iPoint&) const = default;
};

struct iSize {
    uint32_t w = 0, h = 0;

    constexpr iSize() = default;
    constexpr iSize(uint32_t sw, uint32_t sh) : w(sw), h(sh) {}

    bool operator==(const iSize&) const = default;
};

struct iRect {
    int32_t x = 0, y = 0;
    uint32_t w = 0, h = 0;

    constexpr iRect() = default;
    constexpr iRect(int32_t rx, int32_t ry, uint32_t rw, uint32_t rh) : x(rx), y(ry), w(rw), h(rh) {}

    bool operator==(const iRect&) const = default;
};

// Positive on purpose (not -1): "no point" is compared against these exact values.
inline constexpr iPoint cInvalidPoint{0x7fff, 0x7fff};
inline constexpr iSize cInvalidSize{0xffff, 0xffff};
inline constexpr iRect cInvalidRect{0x7fff, 0x7fff, 0xffff, 0xffff};
