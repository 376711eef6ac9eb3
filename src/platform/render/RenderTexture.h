// A picture drawn by the GPU: a texture of its own size in pixels with a framebuffer
// object around it. Whatever is drawn between Begin and End goes into it, with the
// projection of its size; a sprite shows it through its texture or a frame of it, and
// ReadPixels brings it back into memory. What is drawn into it keeps its alpha in its
// colours, and the renderer blends it back that way.
//
// The render texture belongs to one renderer. When the graphics context is made anew
// the renderer rebuilds it empty; its owner draws it again.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/render/Image.h"
#include "platform/render/Rgba.h"

namespace render {

class Renderer;

class RenderTexture {
public:
    // Null, logged, when the size is not positive or GL gives no complete framebuffer.
    static std::unique_ptr<RenderTexture> Create(Renderer& renderer, int pixelsWide, int pixelsHigh);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int PixelsWide() const { return m_width; }
    int PixelsHigh() const { return m_height; }

    // Drawing goes into the picture until End; cleared to the colour when one is given.
    void Begin(const std::optional<Rgba>& clear = std::nullopt);
    void End();
    // Begin, the tree drawn, End.
    void Render(engine::Node& root, const std::optional<Rgba>& clear = std::nullopt);

    // The picture as an engine texture (rows bottom first: its frame turns them).
    const std::shared_ptr<engine::Texture2D>& Texture() const { return m_texture; }
    // A frame of the whole picture, for a sprite.
    std::shared_ptr<engine::SpriteFrame> MakeSpriteFrame() const;
    // The picture's pixels, rows top first; false when GL gives none.
    bool ReadPixels(Image& out);

private:
    friend class Renderer;
    RenderTexture(Renderer& renderer, int pixelsWide, int pixelsHigh);
    bool Build();
    void Release();
    // The renderer's context was made anew, or the renderer goes.
    bool Rebuild();
    void Detach();

    Renderer* m_renderer;
    int m_width;
    int m_height;
    uint32_t m_framebuffer = 0;
    uint32_t m_colour = 0;
    std::shared_ptr<engine::Texture2D> m_texture;
    bool m_begun = false;
};

}  // namespace render
