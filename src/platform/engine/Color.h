// The engine's colours: red, green and blue, and with alpha, one byte each.
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    friend bool operator==(const Color3B&, const Color3B&) = default;
};

inline constexpr Color3B kWhite3B{255, 255, 255};

struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const Color4B&, const Color4B&) = default;
};

}  // namespace engine
