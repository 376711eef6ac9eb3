// The engine's colours: red, green, blue and alpha, one byte each.
#pragma once

#include <cstdint>

namespace engine {

struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const Color4B&, const Color4B&) = default;
};

}  // namespace engine
