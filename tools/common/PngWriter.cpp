/*
 * Turns a pixel vector into a PNG in two layers: WriteRgbaPng checks the size, owns the file and
 * words the error, while WriteRows drives libpng on the open file and only says whether it worked.
 */
#include "PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace tools {

namespace {

// Kept apart from the caller's C++ objects: libpng reports failures by longjmp.
bool WriteRows(std::FILE* file, int width, int height, const std::vector<uint32_t>& pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    // A libpng call that fails further down jumps back here with a nonzero result, so both structs
    // are freed. Neither png nor info changes after this point, so their values still hold after
    // the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[static_cast<size_t>(y) * width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                  std::string* error) {
    // The product is taken in size_t, not int, and the exact match keeps the row pointers of
    // WriteRows inside the vector.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        if (error)
            *error = path + ": " + std::to_string(pixels.size()) + " pixels for " + std::to_string(width) + "x" +
                     std::to_string(height);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    const bool written = WriteRows(file, width, height, pixels);
    // fclose flushes what is still buffered, so a full disk may show only here; it runs even when
    // WriteRows failed.
    const bool closed = std::fclose(file) == 0;
    if (!(written && closed)) {
        if (error) *error = "libpng failed on " + path;
        return false;
    }
    return true;
}

}  // namespace tools
