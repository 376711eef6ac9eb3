// A texture of the engine: the image file behind an atlas, its size in pixels and its
// GL sampling parameters. The pixels reach the GPU only when they are uploaded into a
// GL context; until then the texture has no GL name, and everything that places
// frames works from the size alone. Parameters set before the upload are recorded and
// applied by it; set afterwards, they are applied at once while the texture's context
// is current.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Texture2D {
public:
    // Parameter values as OpenGL ES 2.0 numbers them, so callers need no GL header.
    static constexpr unsigned kNearest = 0x2600;
    static constexpr unsigned kLinear = 0x2601;
    static constexpr unsigned kNearestMipmapNearest = 0x2700;
    static constexpr unsigned kLinearMipmapNearest = 0x2701;
    static constexpr unsigned kNearestMipmapLinear = 0x2702;
    static constexpr unsigned kLinearMipmapLinear = 0x2703;
    static constexpr unsigned kRepeat = 0x2901;
    static constexpr unsigned kClampToEdge = 0x812F;
    static constexpr unsigned kMirroredRepeat = 0x8370;

    // The engine's own defaults: no mipmaps are made, and atlases are not powers of
    // two, which GLES2 samples only with these.
    struct TexParams {
        unsigned minFilter = kLinear;
        unsigned magFilter = kLinear;
        unsigned wrapS = kClampToEdge;
        unsigned wrapT = kClampToEdge;
        friend bool operator==(const TexParams&, const TexParams&) = default;
    };

    Texture2D(std::string path, int pixelsWide, int pixelsHigh)
        : m_path(std::move(path)), m_pixelsWide(pixelsWide), m_pixelsHigh(pixelsHigh) {}
    // Deletes the GL texture when its context is current (otherwise the context's own
    // end takes it).
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Reads the size from a PNG file's header; null, with an error logged, when the
    // file is missing or is not a PNG.
    static std::shared_ptr<Texture2D> FromPngFile(const std::string& fullPath);

    // Whether PVR images are taken as having premultiplied alpha (the blending of their
    // sprites follows); set once at start-up.
    static void PVRImagesHavePremultipliedAlpha(bool premultiplied) { PremultipliedPVR() = premultiplied; }
    static bool PVRImagesArePremultiplied() { return PremultipliedPVR(); }

    const std::string& Path() const { return m_path; }
    int PixelsWide() const { return m_pixelsWide; }
    int PixelsHigh() const { return m_pixelsHigh; }

    // 0 until the pixels are uploaded.
    unsigned Name() const { return m_name; }
    // A name given from outside (a renderer that uploads by itself); it is not
    // deleted here.
    void SetName(unsigned name) {
        m_name = name;
        m_ownsName = false;
    }

    // Records the parameters and applies them when the texture lives in the current
    // GL context. A value GLES2 does not know for its slot is refused with a warning
    // and nothing changes.
    bool SetTexParameters(const TexParams& params);
    const TexParams& TexParameters() const { return m_params; }

    // Decodes the PNG into RGBA and uploads it into the current GL context with the
    // recorded parameters. False, with an error, without a current context or a
    // readable file; true at once when already uploaded.
    bool UploadToGL();
    // What the GL context holds for the texture (tests, diagnostics); none before the
    // upload or away from its context.
    std::optional<TexParams> ReadBackParameters() const;

private:
    void ApplyParameters() const;
    bool OnOwnContext() const;

    std::string m_path;
    int m_pixelsWide;
    int m_pixelsHigh;
    unsigned m_name = 0;
    bool m_ownsName = false;
    void* m_context = nullptr;  // the EGL context of the upload
    TexParams m_params;

    static bool& PremultipliedPVR() {
        static bool premultiplied = false;
        return premultiplied;
    }
};

}  // namespace engine
