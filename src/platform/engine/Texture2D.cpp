#include "platform/engine/Texture2D.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "platform/Log.h"

namespace engine {

namespace {

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// libpng reports through longjmp; the message goes to our log instead of stderr.
void PngError(png_structp png, png_const_charp message) {
    ENGINE_LOG(logkit::LEVEL_ERROR, "png: %s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp message) {
    ENGINE_LOG(logkit::LEVEL_WARN, "png: %s", message);
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromPngFile(const std::string& fullPath) {
    PngFile f;
    f.file = std::fopen(fullPath.c_str(), "rb");
    if (!f.file) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s cannot be opened", fullPath.c_str());
        return nullptr;
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, f.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s is not a PNG", fullPath.c_str());
        return nullptr;
    }
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!f.png) return nullptr;
    f.info = png_create_info_struct(f.png);
    if (!f.info) return nullptr;
    if (setjmp(png_jmpbuf(f.png))) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s has a broken PNG header", fullPath.c_str());
        return nullptr;
    }
    png_init_io(f.png, f.file);
    png_set_sig_bytes(f.png, sizeof signature);
    png_read_info(f.png, f.info);
    const png_uint_32 width = png_get_image_width(f.png, f.info);
    const png_uint_32 height = png_get_image_height(f.png, f.info);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s has no usable size", fullPath.c_str());
        return nullptr;
    }
    return std::make_shared<Texture2D>(fullPath, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace engine
