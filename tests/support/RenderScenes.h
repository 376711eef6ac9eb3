// What the renderer's tests draw: atlases made on the spot (frames painted in flat
// colours, optionally with a 2 x 2 white block, written as a PNG into a temporary
// folder and loaded as an engine texture), colour layers and tinted sprites in a line
// each, and where pictures are left for a person to look at
// (<build>/test-output/render/).
//
//   testing_support::TestAtlas atlas(64, 32);
//   const engine::Rect red = atlas.Paint({{0, 0}, {16, 16}}, {255, 0, 0, 255});
//   auto texture = atlas.Save(dir.File("a.png"));
//   auto sprite = engine::Sprite::CreateWithSpriteFrame(testing_support::FrameOf(texture, red).get());
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/render/Image.h"
#include "platform/render/Rgba.h"

namespace testing_support {

class TestAtlas {
public:
    TestAtlas(int width, int height) : m_image(width, height) {}

    // Fills the rectangle (pixels, from the top-left corner) and returns it.
    engine::Rect Paint(const engine::Rect& rect, const render::Rgba& colour) {
        const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
        for (int y = y0; y < y0 + static_cast<int>(rect.size.height); ++y)
            for (int x = x0; x < x0 + static_cast<int>(rect.size.width); ++x) {
                uint8_t* p = m_image.At(x, y);
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
                p[3] = colour.a;
            }
        return rect;
    }
    // Four rectangles of the colours in reading order (top left, top right, bottom
    // left, bottom right), so a picture drawn turned or mirrored shows it.
    engine::Rect PaintQuarters(const engine::Rect& rect, const render::Rgba (&colours)[4]) {
        const float hw = rect.size.width / 2, hh = rect.size.height / 2;
        const float x = rect.origin.x, y = rect.origin.y;
        Paint({{x, y}, {hw, hh}}, colours[0]);
        Paint({{x + hw, y}, {hw, hh}}, colours[1]);
        Paint({{x, y + hh}, {hw, hh}}, colours[2]);
        Paint({{x + hw, y + hh}, {hw, hh}}, colours[3]);
        return rect;
    }
    void PaintWhiteBlock(int x, int y) { Paint({{float(x), float(y)}, {2, 2}}, render::kOpaqueWhite); }
    // The picture with its top-left corner at (x, y); turned, it is stored a quarter
    // turn clockwise (as atlas packers store rotated frames), taking h x w pixels.
    engine::Rect PaintPicture(const render::Image& picture, int x, int y, bool turned = false) {
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                const int tx = turned ? x + picture.height - 1 - py : x + px;
                const int ty = turned ? y + px : y + py;
                std::copy(picture.At(px, py), picture.At(px, py) + 4, m_image.At(tx, ty));
            }
        return engine::Rect{{float(x), float(y)}, {float(picture.width), float(picture.height)}};
    }

    const render::Image& Picture() const { return m_image; }
    // Null when the PNG cannot be written or read back.
    std::shared_ptr<engine::Texture2D> Save(const std::string& path) const {
        if (!render::WritePng(path, m_image)) return nullptr;
        return engine::Texture2D::FromPngFile(path);
    }

private:
    render::Image m_image;
};

// A frame of the texture; the untrimmed size is the rectangle's unless given.
inline std::shared_ptr<engine::SpriteFrame> FrameOf(const std::shared_ptr<engine::Texture2D>& texture,
                                                    const engine::Rect& rect, bool rotated = false,
                                                    const engine::Point& offset = {},
                                                    const engine::Size& untrimmed = {}) {
    const engine::Size original = untrimmed.width > 0 ? untrimmed : engine::Size{rect.size.width, rect.size.height};
    return std::make_shared<engine::SpriteFrame>(texture, rect, rotated, offset, original);
}

// A colour layer of the colour (its alpha the layer's opacity), its bottom left at the point.
inline engine::RefPtr<engine::LayerColor> ColourLayer(const render::Rgba& colour, const engine::Size& size,
                                                      const engine::Point& at = {}) {
    auto layer =
        engine::LayerColor::Create(engine::Color4B{colour.r, colour.g, colour.b, colour.a}, size.width, size.height);
    layer->SetPosition(at);
    return layer;
}

// A sprite tinted by the colour's channels, its alpha the sprite's opacity.
inline engine::RefPtr<engine::Sprite> TintedSprite(engine::SpriteFrame* frame, const render::Rgba& tint) {
    auto sprite = engine::Sprite::CreateWithSpriteFrame(frame);
    sprite->SetColor(engine::Color3B{tint.r, tint.g, tint.b});
    sprite->SetOpacity(tint.a);
    return sprite;
}

// A bitmap font of a page made on the spot (the page's file beside the font's): each
// glyph a rectangle of the page, drawn from the pen at the line's top, the pen moving
// on by its advance. False when the file cannot be written.
struct TestGlyph {
    char32_t character;
    engine::Rect rect;  // on the page, pixels from its top left
    int advance;
};
bool WriteTestFont(const std::string& fontPath, const std::string& pageFile, int pageWidth, int pageHeight,
                   int lineHeight, const std::vector<TestGlyph>& glyphs);

// <build>/test-output/render/<name>.png; false when it cannot be written.
bool SaveRenderPicture(const render::Image& picture, const std::string& name);
std::string RenderPicturePath(const std::string& name);

}  // namespace testing_support
