/*
 * Connects the engine's node kinds to DrawContext. Each drawer reads the node's current frame,
 * quads or patches and submits them in the node's displayed colour, while the scroll view supplies
 * a clip rectangle instead of a drawing. The drawers keep no state of their own between calls.
 */
#include "platform/render/EngineDrawers.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TilingSprite.h"
#include "platform/render/DrawContext.h"

namespace render {

namespace {

void DrawSprite(engine::Sprite& sprite, DrawContext& context) {
    const engine::SpriteFrame* frame = sprite.GetSpriteFrame();
    if (!frame || !frame->GetTexture()) return;
    // Has to precede DrawFrame, which uses the transform as it stands. Mirroring in the whole
    // content box moves the trimmed part too: in a width of 100, a part from 35 to 75 ends up from
    // 25 to 65.
    context.Mirror(sprite.IsFlipX(), sprite.IsFlipY(), sprite.GetContentSize());
    context.DrawFrame(*frame, sprite.GetContentSize(), context.NodeColour());
}

void DrawLayerColor(engine::LayerColor& layer, DrawContext& context) {
    context.DrawColour(engine::Rect{engine::Point{}, layer.GetContentSize()}, context.NodeColour());
}

void DrawLabel(engine::LabelBMFont& label, DrawContext& context) {
    const std::vector<std::shared_ptr<engine::Texture2D>>& pages = label.PageTextures();
    const Rgba ink = context.NodeColour();
    // Glyphs are cut at the font's pixels: between two pixels they blur.
    context.SnapToPixels();
    for (const engine::GlyphQuad& glyph : label.Quads()) {
        // A glyph whose page lies outside the font's list, or has no texture, is skipped while the
        // others still draw.
        if (glyph.page < 0 || static_cast<size_t>(glyph.page) >= pages.size()) continue;
        const std::shared_ptr<engine::Texture2D>& page = pages[static_cast<size_t>(glyph.page)];
        if (page) context.DrawTexture(page, glyph.source, false, glyph.destination, ink);
    }
}

// Shared by the scale-9 and tiling sprites, which differ only in how their patches are laid out.
// The frame supplies the texture and whether it is rotated for all patches; each patch brings its
// own source and destination.
void DrawPatches(const engine::SpriteFrame* frame, const std::vector<engine::Scale9Patch>& patches,
                 DrawContext& context) {
    if (!frame || !frame->GetTexture()) return;
    const Rgba colour = context.NodeColour();
    for (const engine::Scale9Patch& patch : patches)
        context.DrawTexture(frame->TextureRef(), patch.source, frame->IsRotated(), patch.destination, colour);
}

}  // namespace

void RegisterEngineDrawers(NodeDrawers& drawers) {
    drawers.Register<engine::Sprite>(DrawSprite);
    drawers.Register<engine::LayerColor>(DrawLayerColor);
    drawers.Register<engine::LabelBMFont>(DrawLabel);
    drawers.Register<engine::Scale9Sprite>([](engine::Scale9Sprite& sprite, DrawContext& context) {
        DrawPatches(sprite.GetSpriteFrame(), sprite.Patches(), context);
    });
    drawers.Register<engine::TilingSprite>([](engine::TilingSprite& sprite, DrawContext& context) {
        DrawPatches(sprite.GetSpriteFrame(), sprite.Tiles(), context);
    });
    drawers.RegisterClip<engine::ScrollView>([](const engine::ScrollView& view) -> std::optional<engine::Rect> {
        // No rectangle means this view adds no clip of its own.
        if (!view.IsClippingToBounds()) return std::nullopt;
        return engine::Rect{engine::Point{}, view.GetViewSize()};
    });
}

}  // namespace render
