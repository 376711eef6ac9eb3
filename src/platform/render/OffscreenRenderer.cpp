/*
 * Draws a node tree into a render texture and reads it back as a picture. Create makes the context
 * first and the renderer inside it, and hands out an object only when both exist, so Render uses
 * them unchecked. The texture is kept between calls and replaced when the requested size changes.
 */
#include "platform/render/OffscreenRenderer.h"

#include "platform/Log.h"
#include "platform/gl/Gles2Api.h"

namespace render {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string* why) {
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer);
    out->m_context = platform::OffscreenContext::Create(why);
    if (!out->m_context) return nullptr;
    out->m_renderer = std::make_unique<Renderer>(gl::RealApi());
    if (!out->m_renderer->Init()) {
        if (why) *why = "the renderer's program or buffers could not be made";
        ENGINE_LOG(logkit::LEVEL_ERROR, "off-screen renderer: the renderer could not be set up");
        return nullptr;
    }
    return out;
}

// The context may be null here, because Create also destroys a half-made object. The texture goes
// before the renderer it was created with, and the context, declared first, is destroyed last.
OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go while their context is current.
    if (m_context) m_context->MakeCurrent();
    m_target.reset();
    m_renderer.reset();
}

std::optional<Image> OffscreenRenderer::Render(engine::Node& root, int pixelsWide, int pixelsHigh,
                                               const Rgba& background) {
    m_context->MakeCurrent();
    if (!m_target || m_target->PixelsWide() != pixelsWide || m_target->PixelsHigh() != pixelsHigh) {
        // Releasing the old texture first avoids holding two at once, and a failed creation leaves
        // null, so the next call tries again.
        m_target.reset();
        m_target = RenderTexture::Create(*m_renderer, pixelsWide, pixelsHigh);
        if (!m_target) return std::nullopt;
    }
    m_renderer->BeginFrame(0, 0, std::nullopt);
    m_target->Render(root, background);
    m_renderer->EndFrame();
    Image picture;
    if (!m_target->ReadPixels(picture)) return std::nullopt;
    return picture;
}

bool OffscreenRenderer::RenderToPng(engine::Node& root, int pixelsWide, int pixelsHigh, const std::string& path,
                                    const Rgba& background) {
    const std::optional<Image> picture = Render(root, pixelsWide, pixelsHigh, background);
    return picture && WritePng(path, *picture);
}

}  // namespace render
