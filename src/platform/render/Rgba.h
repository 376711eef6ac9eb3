// A colour as the renderer's vertices carry it: red, green, blue and alpha, one byte
// each, alpha not multiplied in. A node's tint and opacity, a colour layer's fill and a
// label's ink all meet as products of these.
#pragma once

#include <cstdint>

namespace render {

struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Rgba kOpaqueWhite{255, 255, 255, 255};
inline constexpr Rgba kTransparent{0, 0, 0, 0};

// Channel by channel, rounded: white changes nothing, and an opacity of 128 halves.
constexpr Rgba Modulate(const Rgba& x, const Rgba& y) {
    auto mul = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>((p * q + 127) / 255); };
    return Rgba{mul(x.r, y.r), mul(x.g, y.g), mul(x.b, y.b), mul(x.a, y.a)};
}

// The colour with its alpha multiplied into red, green and blue, as premultiplied
// pictures are blended.
constexpr Rgba Premultiplied(const Rgba& c) {
    return Modulate(c, Rgba{c.a, c.a, c.a, 255});
}

}  // namespace render
