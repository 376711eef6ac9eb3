/*
 * Turns an X window dump, read whole into memory, into an RGBA image. The header becomes an array
 * of host-order numbers indexed by Field, the checks compare those numbers with each other and
 * with the file's length, and the colour masks then say where each channel sits in a pixel. The
 * output image is written only after the last check, so a failed read leaves it as the caller
 * passed it.
 */
#include "support/Xwd.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

namespace {

// The header's fields, in file order, each a 32-bit big-endian number.
enum Field {
    // The enumerators are indexes into the decoded header, so their order has to follow the
    // file's.
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColorCount,
    // Set by hand, since the names stop at 20 fields while the fixed header has 25, or 100 bytes.
    kFieldCount = 25,
};

constexpr uint32_t kZPixmap = 2;
constexpr size_t kColorSize = 12;  // pixel, red, green, blue, flags, pad

// The position of the mask's lowest set bit: 0x00ff0000 gives 16.
int Shift(uint32_t mask) {
    int shift = 0;
    while (shift < 32 && !((mask >> shift) & 1u)) ++shift;
    return shift;
}

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool ReadXwd(const std::string& path, render::Image& image, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why, "cannot open " + path);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kFieldCount * 4) return Fail(why, "shorter than an XWD header");
    uint32_t h[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i)
        h[i] = uint32_t(bytes[i * 4]) << 24 | uint32_t(bytes[i * 4 + 1]) << 16 | uint32_t(bytes[i * 4 + 2]) << 8 |
               uint32_t(bytes[i * 4 + 3]);
    if (h[kFileVersion] != 7) return Fail(why, "not an XWD file of version 7");
    if (h[kPixmapFormat] != kZPixmap || (h[kBitsPerPixel] != 32 && h[kBitsPerPixel] != 24))
        return Fail(why, "not a true-colour Z pixmap");
    const uint32_t width = h[kPixmapWidth], height = h[kPixmapHeight], stride = h[kBytesPerLine];
    const uint32_t pixelBytes = h[kBitsPerPixel] / 8;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || stride < width * pixelBytes)
        return Fail(why, "a pixmap of no sensible size");
    // Pixels follow the header and the colour table. The header's own size is used, not 100,
    // because the window's name is counted in it.
    const size_t start = size_t(h[kHeaderSize]) + size_t(h[kColorCount]) * kColorSize;
    if (bytes.size() < start + size_t(stride) * height) return Fail(why, "cut short");
    const int red = Shift(h[kRedMask]), green = Shift(h[kGreenMask]), blue = Shift(h[kBlueMask]);
    const bool mostFirst = h[kByteOrder] != 0;

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(size_t(width) * height * 4, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bytes[start + size_t(y) * stride + size_t(x) * pixelBytes];
            uint32_t value = 0;
            // Bytes 11 22 33 make 0x332211 with the least significant first and 0x112233 with the
            // most significant first.
            for (uint32_t b = 0; b < pixelBytes; ++b)
                value |= uint32_t(p[b]) << (mostFirst ? 8 * (pixelBytes - 1 - b) : 8 * b);
            uint8_t* out = image.At(static_cast<int>(x), static_cast<int>(y));
            out[0] = static_cast<uint8_t>(value >> red);
            out[1] = static_cast<uint8_t>(value >> green);
            out[2] = static_cast<uint8_t>(value >> blue);
            out[3] = 255;
        }
    return true;
}

}  // namespace testing_support
