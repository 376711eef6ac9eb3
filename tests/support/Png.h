// PNG files of the pixel tests: pictures read into and written from 8-bit RGBA bytes,
// rows top first, so that a test can compare what it drew with a reference and leave a
// picture a person can look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A per pixel, rows top first

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Any PNG, expanded to RGBA; false when the file is missing or broken.
bool ReadPng(const std::string& path, RgbaImage& image);
// False when the file cannot be written (its folder is made first).
bool WritePng(const std::string& path, const RgbaImage& image);

}  // namespace testing_support
