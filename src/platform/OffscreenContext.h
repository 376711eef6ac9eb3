// An OpenGL ES 2.0 context without a window: EGL on Mesa's surfaceless platform with a
// 1 x 1 pixel buffer. It serves the start-up limits query, pixel tests and screenshots.
// The EGL and GL headers stay inside the implementation.
#pragma once

#include <memory>
#include <string>

namespace platform {

class OffscreenContext {
public:
    // Creates the context and its buffer on the run's one EGL display (made on first
    // use, kept until exit) and makes the context current. Null when any step fails;
    // why is logged (engine group) and kept in *reason.
    static std::unique_ptr<OffscreenContext> Create(std::string* reason = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool MakeCurrent();

    // GL_MAX_TEXTURE_SIZE and GL_MAX_TEXTURE_IMAGE_UNITS of the current context.
    int MaxTextureSize() const;
    int MaxTextureImageUnits() const;
    // GL_RENDERER, for logs.
    std::string Renderer() const;

private:
    struct Handles;
    explicit OffscreenContext(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

}  // namespace platform
