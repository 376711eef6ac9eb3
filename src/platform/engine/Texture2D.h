// A texture of the engine: the image file behind an atlas and its size in pixels. The
// pixels themselves reach the GPU only when a renderer uploads them; until then the
// texture has no GL name, and everything that places frames works from the size alone.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {

class Texture2D {
public:
    Texture2D(std::string path, int pixelsWide, int pixelsHigh)
        : m_path(std::move(path)), m_pixelsWide(pixelsWide), m_pixelsHigh(pixelsHigh) {}

    // Reads the size from a PNG file's header; null, with an error logged, when the
    // file is missing or is not a PNG.
    static std::shared_ptr<Texture2D> FromPngFile(const std::string& fullPath);

    const std::string& Path() const { return m_path; }
    int PixelsWide() const { return m_pixelsWide; }
    int PixelsHigh() const { return m_pixelsHigh; }

    // 0 until the renderer has uploaded the pixels.
    unsigned Name() const { return m_name; }
    void SetName(unsigned name) { m_name = name; }

private:
    std::string m_path;
    int m_pixelsWide;
    int m_pixelsHigh;
    unsigned m_name = 0;
};

}  // namespace engine
