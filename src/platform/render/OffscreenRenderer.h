// Any node tree drawn off-screen into a picture or a PNG file: an off-screen GLES2
// context (EGL on Mesa's surfaceless platform) with a renderer in it. Its own buffer is
// 1 x 1, so each picture is drawn into a render texture of the picture's size. For
// tests, screenshots and tools.
//
//   auto offscreen = render::OffscreenRenderer::Create(&why);
//   if (!offscreen) ... // no EGL here: why says what failed
//   offscreen->RenderToPng(*scene, 1024, 768, "build/shots/world.png");
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/OffscreenContext.h"
#include "platform/engine/Node.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Rgba.h"

namespace render {

class OffscreenRenderer {
public:
    // Null, with the reason in *why (and logged), when no context or renderer can be made.
    static std::unique_ptr<OffscreenRenderer> Create(std::string* why = nullptr);
    ~OffscreenRenderer();

    // The tree drawn over the colour into a picture of that many pixels (points times
    // the director's content scale factor); none, logged, when GL fails.
    std::optional<Image> Render(engine::Node& root, int pixelsWide, int pixelsHigh,
                                const Rgba& background = Rgba{0, 0, 0, 255});
    bool RenderToPng(engine::Node& root, int pixelsWide, int pixelsHigh, const std::string& path,
                     const Rgba& background = Rgba{0, 0, 0, 255});

    Renderer& GetRenderer() { return *m_renderer; }
    platform::OffscreenContext& Context() { return *m_context; }

private:
    OffscreenRenderer() = default;

    std::unique_ptr<platform::OffscreenContext> m_context;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<RenderTexture> m_target;  // kept while pictures keep their size
};

}  // namespace render
