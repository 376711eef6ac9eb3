/*
 * Moves pictures between PNG files and 8-bit RGBA buffers through libpng. The public functions
 * open and close the file; the row helpers own the libpng structs and free them on each return.
 * Failures of either layer come back as false.
 */
#include "support/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>

namespace testing_support {

namespace {

// libpng reports failures by longjmp: no C++ object of this frame lives across it.
bool ReadRows(std::FILE* file, RgbaImage* image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    // A libpng error in a later call returns here with a non-zero value. png and info are not
    // changed after this point, so they can still be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // The transforms bring the colour types to four bytes a pixel: palettes and low-bit greys are
    // widened, 16-bit samples cut to 8, grey spread over RGB, and 0xff added where there is no
    // alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    // The row size takes in the transforms only after this call: a row 10 pixels wide must then be
    // 40 bytes.
    png_read_update_info(png, info);
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    if (image->width <= 0 || image->height <= 0 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(image->width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    image->pixels.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
    // An interlaced file takes seven passes, each adding pixels to the rows left by the ones
    // before.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < image->height; ++y) png_read_row(png, image->At(0, y), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool WriteRows(std::FILE* file, const RgbaImage* image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image->height; ++y) png_write_row(png, image->At(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// On false the image may already have a new size or part of its rows.
bool ReadPng(const std::string& path, RgbaImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool ok = ReadRows(file, &image);
    std::fclose(file);
    return ok;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
    // Checked before the file is opened, so a bad image does not truncate an existing one; 2x3
    // pixels need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return false;
    // The error is not looked at: a bare file name has no parent folder, and fopen decides either
    // way.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = WriteRows(file, &image);
    // Closing flushes the last buffered bytes, so a full disk may show only here. It comes first
    // in the test so that the file is closed after a failed write too.
    return std::fclose(file) == 0 && written;
}

}  // namespace testing_support
