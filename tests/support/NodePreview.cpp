/*
 * Paints a node tree into an RGBA image in plain memory, so a test can look at a layout as a
 * picture. Draw walks the tree and DrawSelf turns each node it knows into textured or plain
 * rectangles. OnScreen places these on the screen, Quad samples and tints their pixels, and Blend
 * clips and mixes each one into the image. The clip rectangle is shared state that Draw narrows
 * for a subtree and restores afterwards.
 */
#include "support/NodePreview.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/BitmapFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TilingSprite.h"

namespace testing_support {

namespace {

// Screen coordinates run upwards from the bottom left, while image rows and texture rows run
// downwards from the top. Blend flips the row it writes and Quad the row it samples; everything
// else stays in screen coordinates.
class Canvas {
public:
    // The background is packed as 0xRRGGBBAA: 0x336699FF fills the image with 51, 102, 153, 255.
    Canvas(int width, int height, uint32_t background) {
        m_image.width = width;
        m_image.height = height;
        m_image.pixels.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = m_image.At(x, y);
                p[0] = static_cast<uint8_t>(background >> 24);
                p[1] = static_cast<uint8_t>(background >> 16);
                p[2] = static_cast<uint8_t>(background >> 8);
                p[3] = static_cast<uint8_t>(background);
            }
    }

    // An invisible node hides its whole subtree. Children with a negative z-order are painted
    // before the node and the rest after it, so later ones cover earlier ones. The first loop
    // stops at the first child that is not negative, which relies on Children() being sorted by
    // z-order.
    void Draw(const engine::Node& node) {
        if (!node.IsVisible()) return;
        // A clipping scroll view shows what is inside it only.
        const float saved[4] = {m_clip[0], m_clip[1], m_clip[2], m_clip[3]};
        if (const auto* view = dynamic_cast<const engine::ScrollView*>(&node); view && view->IsClippingToBounds()) {
            float own[4];
            OnScreen(node, engine::Rect{engine::Point{}, node.GetContentSize()}, own);
            // Intersected with the clip in force, so a nested view can only narrow it. If the two
            // do not overlap, left passes right or bottom passes top, and Blend then rejects every
            // pixel.
            m_clip[0] = std::max(m_clip[0], own[0]);
            m_clip[1] = std::max(m_clip[1], own[1]);
            m_clip[2] = std::min(m_clip[2], own[2]);
            m_clip[3] = std::min(m_clip[3], own[3]);
        }
        const std::vector<engine::Node*>& children = node.Children();
        size_t i = 0;
        for (; i < children.size() && children[i]->GetZOrder() < 0; ++i) Draw(*children[i]);
        DrawSelf(node);
        for (; i < children.size(); ++i) Draw(*children[i]);
        // Puts the clip back, so that the node's siblings are not cut by it.
        std::copy(saved, saved + 4, m_clip);
    }

    RgbaImage Take() { return std::move(m_image); }

private:
    // Loads each PNG once per canvas. A failed read is stored as null too, so it is not tried
    // again, and Quad then paints the plain tint.
    const RgbaImage* Texture(const std::string& path) {
        auto found = m_textures.find(path);
        if (found == m_textures.end()) {
            auto image = std::make_unique<RgbaImage>();
            if (!ReadPng(path, *image)) image.reset();
            found = m_textures.emplace(path, std::move(image)).first;
        }
        return found->second.get();
    }

    // A rectangle of the node's space on the screen, as left, bottom, right, top.
    static void OnScreen(const engine::Node& node, const engine::Rect& r, float out[4]) {
        // Maps two opposite corners only, so the result is always an upright rectangle. The
        // minimum and maximum keep the edges in order when a negative scale swaps the corners.
        const engine::Point a = node.ConvertToWorldSpace(r.origin);
        const engine::Point b =
            node.ConvertToWorldSpace(engine::Point{r.origin.x + r.size.width, r.origin.y + r.size.height});
        out[0] = std::min(a.x, b.x);
        out[1] = std::min(a.y, b.y);
        out[2] = std::max(a.x, b.x);
        out[3] = std::max(a.y, b.y);
    }

    // Mixes one pixel over the image. The range check comes first because the coordinates index
    // the pixel array directly.
    void Blend(int x, int y, const uint8_t rgba[4]) {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height || rgba[3] == 0) return;
        // The clip is tested at the pixel's centre: with a left edge of 10.6, pixel 10 (centre
        // 10.5) is dropped and pixel 11 kept.
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        if (fx < m_clip[0] || fy < m_clip[1] || fx > m_clip[2] || fy > m_clip[3]) return;
        uint8_t* p = m_image.At(x, m_image.height - 1 - y);
        const unsigned a = rgba[3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 over 100 gives 38427 / 255 =
        // 150.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((rgba[c] * a + p[c] * (255 - a) + 127) / 255);
        p[3] = static_cast<uint8_t>(std::min(255u, p[3] + a));
    }

    // Fills a screen rectangle from a texture's rectangle (top-left origin), or with
    // the tint alone without a texture.
    void Quad(const float screen[4], const RgbaImage* texture, const engine::Rect& source, const engine::Color3B& tint,
              uint8_t opacity) {
        // Edges are rounded, not sizes, so rectangles sharing an edge meet without gap or overlap:
        // 10.4 to 20.6 fills pixels 10 to 20, and a neighbour starting at 20.6 begins at 21. A
        // rectangle that rounds to no width or height never enters the loops, which also keeps the
        // divisions below from dividing by zero.
        const int x0 = static_cast<int>(std::lround(screen[0])), x1 = static_cast<int>(std::lround(screen[2]));
        const int y0 = static_cast<int>(std::lround(screen[1])), y1 = static_cast<int>(std::lround(screen[3]));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // White, so that without a texture the tint comes through unchanged.
                uint8_t c[4] = {255, 255, 255, 255};
                if (texture) {
                    // Takes the nearest texel at the pixel's centre, without smoothing: 4 texels
                    // across 2 pixels give u = 0.25 and 0.75, texels 1 and 3 of the source.
                    const float u = (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0);
                    // Counted from the top edge, because the source's rows run downwards.
                    const float v = (static_cast<float>(y1 - 1 - y) + 0.5f) / static_cast<float>(y1 - y0);
                    const int sx = static_cast<int>(source.origin.x + u * source.size.width);
                    const int sy = static_cast<int>(source.origin.y + v * source.size.height);
                    if (sx < 0 || sy < 0 || sx >= texture->width || sy >= texture->height) continue;
                    const uint8_t* t = texture->At(sx, sy);
                    std::copy(t, t + 4, c);
                }
                c[0] = static_cast<uint8_t>(c[0] * tint.r / 255);
                c[1] = static_cast<uint8_t>(c[1] * tint.g / 255);
                c[2] = static_cast<uint8_t>(c[2] * tint.b / 255);
                c[3] = static_cast<uint8_t>(c[3] * opacity / 255);
                Blend(x, y, c);
            }
    }

    // Shared by the nine-patch and tiling sprites: destinations are in the node's space, sources
    // in the texture.
    void Patches(const engine::Node& node, const engine::SpriteFrame* frame,
                 const std::vector<engine::Scale9Patch>& patches) {
        if (!frame || !frame->GetTexture()) return;
        const RgbaImage* texture = Texture(frame->GetTexture()->Path());
        for (const engine::Scale9Patch& patch : patches) {
            float screen[4];
            OnScreen(node, patch.destination, screen);
            Quad(screen, texture, patch.source, node.GetDisplayedColor(), node.GetDisplayedOpacity());
        }
    }

    // The first matching type decides how the node is painted. A node of another kind paints
    // nothing itself, but Draw still visits its children.
    void DrawSelf(const engine::Node& node) {
        const engine::Color3B tint = node.GetDisplayedColor();
        const uint8_t opacity = node.GetDisplayedOpacity();
        if (dynamic_cast<const engine::LayerColor*>(&node)) {
            float screen[4];
            OnScreen(node, engine::Rect{engine::Point{}, node.GetContentSize()}, screen);
            Quad(screen, nullptr, engine::Rect{}, tint, opacity);
        } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
            const engine::SpriteFrame* frame = sprite->GetSpriteFrame();
            if (!frame || !frame->GetTexture()) return;
            // The kept rectangle sits in the untrimmed picture by the packer's offset.
            const engine::Size original = frame->GetOriginalSize();
            const engine::Rect kept = frame->GetRect();
            const engine::Point offset = frame->GetOffset();
            // From centre-based offset to a lower left corner: with an original width of 100, a
            // kept width of 40 and an offset of 10, x is 50 + 10 - 20 = 40.
            const engine::Rect place{engine::Point{original.width * 0.5f + offset.x - kept.size.width * 0.5f,
                                                   original.height * 0.5f + offset.y - kept.size.height * 0.5f},
                                     kept.size};
            float screen[4];
            OnScreen(node, place, screen);
            Quad(screen, Texture(frame->GetTexture()->Path()), frame->RectInPixels(), tint, opacity);
        } else if (const auto* nine = dynamic_cast<const engine::Scale9Sprite*>(&node)) {
            Patches(node, nine->GetSpriteFrame(), nine->Patches());
        } else if (const auto* tiles = dynamic_cast<const engine::TilingSprite*>(&node)) {
            Patches(node, tiles->GetSpriteFrame(), tiles->Tiles());
        } else if (const auto* label = dynamic_cast<const engine::LabelBMFont*>(&node)) {
            const engine::BitmapFont* font = label->Font();
            if (!font) return;
            for (const engine::GlyphQuad& glyph : label->Quads()) {
                // A glyph whose page the font lacks is skipped, as the index below is unchecked.
                if (glyph.page < 0 || static_cast<size_t>(glyph.page) >= font->Pages().size()) continue;
                float screen[4];
                OnScreen(node, glyph.destination, screen);
                Quad(screen, Texture(font->Pages()[static_cast<size_t>(glyph.page)]), glyph.source, tint, opacity);
            }
        }
    }

    RgbaImage m_image;
    // Starts wide enough to cut nothing.
    float m_clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};  // left, bottom, right, top on the screen
    std::map<std::string, std::unique_ptr<RgbaImage>> m_textures;
};

}  // namespace

// The canvas lives for one call, so textures are read from disk anew for each preview.
RgbaImage PreviewNodeTree(const engine::Node& root, int width, int height, uint32_t background) {
    Canvas canvas(width, height, background);
    canvas.Draw(root);
    return canvas.Take();
}

}  // namespace testing_support
