/*
 * Reads PNG files into 8-bit RGBA pictures and writes them back through libpng. Both directions
 * check their input first, then run libpng in small stages that turn its longjmp errors into a
 * false return, which the caller logs. Files and libpng structures are held by local owners, so
 * early returns release them.
 */
#include "platform/render/Image.h"

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <png.h>

#include "platform/Log.h"

namespace render {

namespace {

// Bounds what a header can make ReadPng allocate: 16384 x 16384 x 4 bytes is 1 GiB.
constexpr png_uint_32 kLargestSide = 16384;

// libpng reports through longjmp; the message goes to our log instead of stderr.
void PngError(png_structp png, png_const_charp message) {
    // libpng requires an error handler not to return, so the jump ends the call and lands in the
    // stage that last called setjmp on this structure.
    ENGINE_LOG(logkit::LEVEL_ERROR, "png: %s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp message) {
    ENGINE_LOG(logkit::LEVEL_WARN, "png: %s", message);
}

struct File {
    std::FILE* f = nullptr;
    explicit File(std::FILE* file) : f(file) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// Declared after the File in ReadPng, so it is destroyed before the file is closed. info is still
// null when only the first of the two structures could be made.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Writer() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// Each stage that may fail sets its own jump point and keeps no C++ object of its own
// alive across it.
bool ReadHeader(Reader& r, std::FILE* file, png_uint_32& width, png_uint_32& height) {
    // setjmp returns a second time, with a nonzero value, when PngError jumps. The jump point is
    // valid only while this function runs, so a later stage cannot rely on it.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, file);
    png_read_info(r.png, r.info);
    // These conversions bring the different PNG kinds to one layout: palettes and low bit depths
    // are expanded, transparency entries become alpha, 16-bit channels drop to 8 and grey becomes
    // RGB.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    // Adds an opaque fourth byte to pictures without alpha; those that have alpha keep it.
    png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    // The rows are allocated at four bytes a pixel, so any other row size must be refused before
    // libpng writes into them. A width of 3 has to give 12.
    return png_get_rowbytes(r.png, r.info) == static_cast<size_t>(width) * 4;
}

bool ReadRows(Reader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    // Reads on past the pixels to the end of the file's chunks, so a file cut off there fails too.
    png_read_end(r.png, nullptr);
    return true;
}

bool WriteRows(Writer& w, std::FILE* file, const Image& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

Image::Image(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) : width(w), height(h) {
    // A negative side counts as zero and gives no pixels, though width and height keep the values
    // passed in. A 2 by 1 picture takes 8 bytes.
    pixels.resize(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
}

bool ReadPng(const std::string& path, Image& image) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file.f) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s cannot be opened", path.c_str());
        return false;
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.f) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s is not a PNG file", path.c_str());
        return false;
    }
    // libpng is not told that the signature was already read, so it expects to find those 8 bytes
    // again.
    std::rewind(file.f);
    Reader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info) return false;
    png_uint_32 width = 0, height = 0;
    if (!ReadHeader(r, file.f, width, height)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s cannot be decoded to RGBA", path.c_str());
        return false;
    }
    // Checked before anything is allocated from these sizes; the limit also keeps the casts to int
    // in range.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s: %ux%u is no picture size", path.c_str(), static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
        return false;
    }
    // Decoding goes into a local picture, so the caller's image is unchanged when a read fails.
    Image out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    std::vector<png_bytep> rows(height);
    // The row pointers lead straight into out.pixels, which must not be resized until ReadRows is
    // done.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.At(0, static_cast<int>(y));
    if (!ReadRows(r, rows.data())) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s is broken", path.c_str());
        return false;
    }
    image = std::move(out);
    return true;
}

bool WritePng(const std::string& path, const Image& image) {
    // The row pointers below are computed from width and height, so the pixel count has to match
    // them: a 3 by 2 picture needs exactly 24 bytes.
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s: a %dx%d picture cannot be written", path.c_str(), image.width,
                   image.height);
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file.f) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s cannot be written", path.c_str());
        return false;
    }
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (w.png) w.info = png_create_info_struct(w.png);
    if (!w.png || !w.info) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // libpng's row type is not const, but writing only reads the pixels.
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
    const bool written = WriteRows(w, file.f, image, rows.data());
    // A full disk shows only when the buffered rest goes out.
    const bool closed = std::fclose(file.f) == 0;
    // Cleared so that File's destructor does not close the same handle twice.
    file.f = nullptr;
    if (!written || !closed) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "png %s: writing failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace render
