/*
 * Wraps a GL texture in a framebuffer object so that the renderer can draw into it, and hands the
 * result on as an engine texture, a sprite frame or an Image. Creation registers the object with
 * its renderer, builds the GL objects and has the texture uploader adopt the colour texture, so
 * sprites find it without an upload. Begin and End push and pop a target on the renderer's stack,
 * so pairs on several render textures must nest. Once the renderer has gone its pointer is null,
 * and drawing and reading do nothing.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "platform/Log.h"
#include "platform/render/Renderer.h"

namespace render {

std::unique_ptr<RenderTexture> RenderTexture::Create(Renderer& renderer, int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "render texture: %dx%d is no picture size", pixelsWide, pixelsHigh);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it. When Build fails, the
    // destructor takes the half-made object off the renderer's list again.
    std::unique_ptr<RenderTexture> texture(new RenderTexture(renderer, pixelsWide, pixelsHigh));
    if (!texture->Build()) return nullptr;
    return texture;
}

RenderTexture::RenderTexture(Renderer& renderer, int pixelsWide, int pixelsHigh)
    : m_renderer(&renderer),
      m_width(pixelsWide),
      m_height(pixelsHigh),
      m_texture(std::make_shared<engine::Texture2D>("", pixelsWide, pixelsHigh)) {
    renderer.Register(this);
}

// End comes before Release so that the framebuffer is off the target stack before it is deleted.
RenderTexture::~RenderTexture() {
    if (!m_renderer) return;
    if (m_begun) End();
    Release();
    m_renderer->Unregister(this);
}

bool RenderTexture::Build() {
    gl::GlApi& api = m_renderer->Api();
    GlState& state = m_renderer->State();
    api.GenTextures(1, &m_colour);
    api.GenFramebuffers(1, &m_framebuffer);
    if (!m_colour || !m_framebuffer) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "render texture %dx%d: the GL context gave no texture or framebuffer", m_width,
                   m_height);
        Release();
        return false;
    }
    state.BindTexture(m_colour);
    // A null pixel pointer reserves the storage without filling it; the content is undefined until
    // something is cleared or drawn.
    api.TexImage2D(gl::kTexture2D, 0, gl::kRgba, m_width, m_height, gl::kRgba, gl::kUnsignedByte, nullptr);
    const engine::Texture2D::TexParams params;
    api.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, static_cast<int>(params.minFilter));
    api.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, static_cast<int>(params.magFilter));
    api.TexParameteri(gl::kTexture2D, gl::kTextureWrapS, static_cast<int>(params.wrapS));
    api.TexParameteri(gl::kTexture2D, gl::kTextureWrapT, static_cast<int>(params.wrapT));
    api.BindFramebuffer(gl::kFramebuffer, m_framebuffer);
    api.FramebufferTexture2D(gl::kFramebuffer, gl::kColorAttachment0, gl::kTexture2D, m_colour, 0);
    const gl::Enum status = api.CheckFramebufferStatus(gl::kFramebuffer);
    // Build may run while another target is being drawn, so the binding goes back to the top of
    // the renderer's stack, or to 0 when that is empty.
    api.BindFramebuffer(gl::kFramebuffer, m_renderer->CurrentFramebuffer());
    if (status != gl::kFramebufferComplete) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "render texture %dx%d: the framebuffer is not complete (status 0x%04X)",
                   m_width, m_height, status);
        Release();
        return false;
    }
    m_renderer->Textures().Adopt(m_texture, m_colour, m_width, m_height);
    return true;
}

// Also works on a partly built object: names of 0 are skipped, and a second call finds nothing to
// delete. Disown sets the engine texture's name to 0, so a sprite still holding it does not keep a
// deleted name.
void RenderTexture::Release() {
    gl::GlApi& api = m_renderer->Api();
    m_renderer->Textures().Disown(m_texture.get());
    if (m_framebuffer) api.DeleteFramebuffers(1, &m_framebuffer);
    if (m_colour) {
        api.DeleteTextures(1, &m_colour);
        m_renderer->State().TextureDeleted(m_colour);
    }
    m_framebuffer = m_colour = 0;
}

bool RenderTexture::Rebuild() {
    // The old names died with their context.
    m_framebuffer = m_colour = 0;
    // The renderer empties its target stack before it rebuilds, so a Begin left open has no target
    // to pop any more.
    m_begun = false;
    return Build();
}

void RenderTexture::Detach() {
    m_renderer = nullptr;
    m_framebuffer = m_colour = 0;
}

void RenderTexture::Begin(const std::optional<Rgba>& clear) {
    // A second Begin without an End is ignored, which keeps one PopTarget for each PushTarget.
    if (!m_renderer || !m_framebuffer || m_begun) return;
    m_renderer->PushTarget(m_framebuffer, m_width, m_height);
    m_begun = true;
    if (clear) {
        gl::GlApi& api = m_renderer->Api();
        api.ClearColor(clear->r / 255.0f, clear->g / 255.0f, clear->b / 255.0f, clear->a / 255.0f);
        api.Clear(gl::kColorBufferBit);
    }
}

void RenderTexture::End() {
    if (!m_renderer || !m_begun) return;
    m_renderer->PopTarget();
    m_begun = false;
}

void RenderTexture::Render(engine::Node& root, const std::optional<Rgba>& clear) {
    Begin(clear);
    // With no framebuffer Begin leaves m_begun false; drawing on would put the tree into whatever
    // target is current.
    if (!m_begun) return;
    m_renderer->DrawTree(root);
    End();
}

std::shared_ptr<engine::SpriteFrame> RenderTexture::MakeSpriteFrame() const {
    const engine::Size size{static_cast<float>(m_width), static_cast<float>(m_height)};
    return std::make_shared<engine::SpriteFrame>(m_texture, engine::Rect{{0.0f, 0.0f}, size}, false, engine::Point{},
                                                 size);
}

bool RenderTexture::ReadPixels(Image& out) {
    if (!m_renderer || !m_framebuffer) return false;
    gl::GlApi& api = m_renderer->Api();
    // Quads still waiting in the batch may belong to this picture, so they are drawn before it is
    // read.
    m_renderer->Batch().Flush();
    Image picture(m_width, m_height);
    api.BindFramebuffer(gl::kFramebuffer, m_framebuffer);
    api.PixelStorei(gl::kPackAlignment, 1);
    api.ReadPixels(0, 0, m_width, m_height, gl::kRgba, gl::kUnsignedByte, picture.pixels.data());
    api.BindFramebuffer(gl::kFramebuffer, m_renderer->CurrentFramebuffer());
    if (const gl::Enum error = api.GetError(); error != gl::kNoError) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "render texture %dx%d: reading its pixels failed (GL error 0x%04X)", m_width,
                   m_height, error);
        return false;
    }
    // GL reads rows bottom first.
    const size_t stride = static_cast<size_t>(m_width) * 4;
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(picture.At(0, y), picture.At(0, y) + stride, picture.At(0, m_height - 1 - y));
    // The caller's image is replaced only here, so a failed read leaves it as it was.
    out = std::move(picture);
    return true;
}

}  // namespace render
