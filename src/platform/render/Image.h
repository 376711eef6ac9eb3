// A picture in memory, 8-bit RGBA with rows top first (as PNG files and atlas
// rectangles count them), and PNG files read into and written from it with libpng. The
// renderer uploads atlases from it and hands back what it drew in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A per pixel, rows top first

    Image() = default;
    // Filled with one colour.
    Image(int w, int h, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 0);

    bool Empty() const { return width <= 0 || height <= 0; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Any PNG, expanded to 8-bit RGBA; false, with the reason logged (engine group), when
// the file is missing, broken or larger than 16384 pixels a side.
bool ReadPng(const std::string& path, Image& image);
// Writes the picture, making its folder first; false, logged, when that fails.
bool WritePng(const std::string& path, const Image& image);

}  // namespace render
