/*
 * Reads PNG files with libpng and puts their pixels into GLES2 textures. A texture starts in
 * FromPngFile, which reads just the signature and header to learn the size; UploadToGL later
 * decodes the whole file through DecodeRgba and creates the GL texture. The upload records its EGL
 * context, and deletion, parameter changes and read-back touch GL only while that context is
 * current. A libpng failure jumps to the latest setjmp and becomes a false or null result.
 */
#include "platform/engine/Texture2D.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/Log.h"

namespace engine {

namespace {

// Owns the file and the libpng structs, so an early return at any stage releases whatever exists
// by then. The info struct may be missing when its creation failed, hence the null passed for it.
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
    // libpng requires that an error handler does not return. The jump lands in the latest setjmp,
    // whose function must still be running.
    png_longjmp(png, 1);
}
// Returning lets libpng carry on, so a warning does not fail the decoding.
void PngWarning(png_structp, png_const_charp message) {
    ENGINE_LOG(logkit::LEVEL_WARN, "png: %s", message);
}

bool IsMinFilter(unsigned v) {
    switch (v) {
        case Texture2D::kNearest:
        case Texture2D::kLinear:
        case Texture2D::kNearestMipmapNearest:
        case Texture2D::kLinearMipmapNearest:
        case Texture2D::kNearestMipmapLinear:
        case Texture2D::kLinearMipmapLinear:
            return true;
        default:
            return false;
    }
}

// Magnification has no mipmap variants in GLES2: 0x2703 passes as a minFilter but is refused here.
bool IsMagFilter(unsigned v) {
    return v == Texture2D::kNearest || v == Texture2D::kLinear;
}

bool IsWrap(unsigned v) {
    return v == Texture2D::kRepeat || v == Texture2D::kClampToEdge || v == Texture2D::kMirroredRepeat;
}

// libpng reports failures by longjmp, so each stage that may fail sets its own jump
// point and keeps no C++ object of its own alive across it.
bool ReadRgbaHeader(PngFile& f, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_init_io(f.png, f.file);
    png_read_info(f.png, f.info);
    // Turns palette entries into RGB, widens gray below 8 bits and makes transparency chunks into
    // alpha. With the next three calls, each PNG colour type comes out as four 8-bit channels.
    png_set_expand(f.png);
    png_set_strip_16(f.png);
    png_set_gray_to_rgb(f.png);
    // Adds an opaque alpha to images that have none; an existing alpha channel is kept.
    png_set_filler(f.png, 0xff, PNG_FILLER_AFTER);
    // Makes the info struct describe the transformed rows; without it the row size checked below
    // would be that of the stored format.
    png_read_update_info(f.png, f.info);
    *width = png_get_image_width(f.png, f.info);
    *height = png_get_image_height(f.png, f.info);
    // The caller allocates width * 4 bytes a row, so a different row size would not fit the
    // buffer. A width of 100 must give 400.
    return png_get_rowbytes(f.png, f.info) == static_cast<size_t>(*width) * 4;
}

bool ReadRgbaRows(PngFile& f, png_bytepp rows) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_read_image(f.png, rows);
    // Reads the chunks after the pixels too, so an error found there also fails the decoding.
    png_read_end(f.png, nullptr);
    return true;
}

// The whole image as 8-bit RGBA rows, top row first.
bool DecodeRgba(const std::string& fullPath, int& w, int& h, std::vector<unsigned char>& pixels) {
    PngFile f;
    f.file = std::fopen(fullPath.c_str(), "rb");
    if (!f.file) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s cannot be opened", fullPath.c_str());
        return false;
    }
    // Nothing has been read from the file yet, so png_read_info checks the signature itself,
    // unlike in FromPngFile.
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!f.png) return false;
    f.info = png_create_info_struct(f.png);
    if (!f.info) return false;
    png_uint_32 width = 0, height = 0;
    if (!ReadRgbaHeader(f, &width, &height)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s cannot be decoded to RGBA", fullPath.c_str());
        return false;
    }
    // Bounds the allocation as well: 16384 x 16384 x 4 bytes is 1 GiB at the most.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s: %ux%u is no texture size", fullPath.c_str(),
                   static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    pixels.assign(stride * height, 0);
    std::vector<png_bytep> rows(height);
    // libpng writes straight into pixels through these pointers, so the vector must not be resized
    // until the rows are read.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + stride * y;
    if (!ReadRgbaRows(f, rows.data())) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s cannot be decoded", fullPath.c_str());
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

}  // namespace

Texture2D::~Texture2D() {
    // A name set through SetName belongs to its giver, and a name means nothing in another
    // context, where the same number could be a different texture.
    if (m_name != 0 && m_ownsName && OnOwnContext()) {
        const GLuint name = m_name;
        glDeleteTextures(1, &name);
    }
}

// False before an upload even with a context current, since only UploadToGL sets m_context.
bool Texture2D::OnOwnContext() const {
    return m_context != nullptr && eglGetCurrentContext() == static_cast<EGLContext>(m_context);
}

bool Texture2D::SetTexParameters(const TexParams& params) {
    // All four values are checked before any is stored, so a refused set leaves the recorded one
    // whole.
    if (!IsMinFilter(params.minFilter) || !IsMagFilter(params.magFilter) || !IsWrap(params.wrapS) ||
        !IsWrap(params.wrapT)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "texture %s: parameters 0x%x 0x%x 0x%x 0x%x refused", m_path.c_str(),
                   params.minFilter, params.magFilter, params.wrapS, params.wrapT);
        return false;
    }
    m_params = params;
    // In the other cases the values are only recorded; UploadToGL applies them if it has yet to
    // run.
    if (m_name != 0 && OnOwnContext()) ApplyParameters();
    return true;
}

void Texture2D::ApplyParameters() const {
    // Leaves this texture bound to GL_TEXTURE_2D; the earlier binding is not restored.
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(m_params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(m_params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(m_params.wrapT));
}

bool Texture2D::UploadToGL() {
    // Also covers a name given through SetName: nothing is decoded or uploaded then.
    if (m_name != 0) return true;
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture %s: no current GL context to upload into", m_path.c_str());
        return false;
    }
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    // Decoding comes before glGenTextures, so a bad file leaves no GL name to clean up.
    if (!DecodeRgba(m_path, w, h, pixels)) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture %s: the GL context gave no texture name", m_path.c_str());
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // The rows are packed without padding. The setting stays in the context after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture %s: upload failed (GL error 0x%04x)", m_path.c_str(), error);
        // The members are still untouched here, so a later call can try again.
        glDeleteTextures(1, &name);
        return false;
    }
    // The members change only once the upload has succeeded, and before ApplyParameters, which
    // binds m_name. The size is taken from the decoded image and replaces the one given at
    // construction.
    m_name = name;
    m_ownsName = true;
    m_context = context;
    m_pixelsWide = w;
    m_pixelsHigh = h;
    ApplyParameters();
    return true;
}

std::optional<Texture2D::TexParams> Texture2D::ReadBackParameters() const {
    if (m_name == 0 || !OnOwnContext()) return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, m_name);
    GLint v[4] = {};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v[0]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v[1]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v[2]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v[3]);
    // The order of v must follow the field order of TexParams.
    return TexParams{static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]), static_cast<unsigned>(v[2]),
                     static_cast<unsigned>(v[3])};
}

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
    // Covers the libpng calls below; png_info and the file are released by f on the way out.
    if (setjmp(png_jmpbuf(f.png))) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s has a broken PNG header", fullPath.c_str());
        return nullptr;
    }
    png_init_io(f.png, f.file);
    // The signature's eight bytes are already consumed; without this call libpng would look for
    // them again and reject the file.
    png_set_sig_bytes(f.png, sizeof signature);
    png_read_info(f.png, f.info);
    const png_uint_32 width = png_get_image_width(f.png, f.info);
    const png_uint_32 height = png_get_image_height(f.png, f.info);
    // Keeps both casts to int in range. The tighter limit of 16384 applies only when the pixels
    // are decoded.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture file %s has no usable size", fullPath.c_str());
        return nullptr;
    }
    return std::make_shared<Texture2D>(fullPath, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace engine
