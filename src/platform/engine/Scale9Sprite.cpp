/*
 * Cuts the frame and the node into matching thirds on each axis and stores the visible pairs as
 * patches for a renderer. Each setter here ends in Rebuild(), which recomputes the whole list from
 * the frame, the insets, the content size and the director's scale factor. The factories go
 * through the same setters, so no patch is built anywhere else.
 */
#include "platform/engine/Scale9Sprite.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"

namespace engine {

RefPtr<Scale9Sprite> Scale9Sprite::CreateWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Scale9Sprite> sprite = Create();
    sprite->SetSpriteFrame(frame);
    // SetSpriteFrame leaves the size alone, so the frame's size is applied as a second step, which
    // rebuilds again.
    if (frame) sprite->SetContentSize(frame->GetRect().size);
    return sprite;
}

RefPtr<Scale9Sprite> Scale9Sprite::CreateWithName(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::Instance().SpriteFrameByName(name)) return CreateWithSpriteFrame(frame);
    std::shared_ptr<Texture2D> texture = TextureCache::Instance().AddImage(name);
    if (!texture) return nullptr;
    const Size pixels{static_cast<float>(texture->PixelsWide()), static_cast<float>(texture->PixelsHigh())};
    auto whole = std::make_shared<SpriteFrame>(texture, Rect{Point{}, pixels}, false, Point{}, pixels);
    return CreateWithSpriteFrame(whole.get());
}

void Scale9Sprite::SetSpriteFrame(SpriteFrame* frame) {
    // m_frame shares ownership, so the frame outlives the caller's own handle, such as the local
    // one in CreateWithName.
    m_frame = frame ? frame->KeepAlive() : nullptr;
    Rebuild();
}

void Scale9Sprite::SetInsets(const Insets& insets) {
    m_insets = Insets{std::max(0.0f, insets.left), std::max(0.0f, insets.top), std::max(0.0f, insets.right),
                      std::max(0.0f, insets.bottom)};
    Rebuild();
}

void Scale9Sprite::SetInsetLeft(float inset) {
    // Passing through SetInsets applies the clamp to 0 and a single rebuild; the other three sides
    // go back unchanged.
    Insets insets = m_insets;
    insets.left = inset;
    SetInsets(insets);
}

void Scale9Sprite::SetInsetTop(float inset) {
    Insets insets = m_insets;
    insets.top = inset;
    SetInsets(insets);
}

void Scale9Sprite::SetInsetRight(float inset) {
    Insets insets = m_insets;
    insets.right = inset;
    SetInsets(insets);
}

void Scale9Sprite::SetInsetBottom(float inset) {
    Insets insets = m_insets;
    insets.bottom = inset;
    SetInsets(insets);
}

void Scale9Sprite::SetContentSize(const Size& size) {
    Node::SetContentSize(size);
    Rebuild();
}

namespace {

// One axis cut in three: where each part starts and how long it is, on the frame (in
// points) and on the node.
struct Cut {
    float source[4];
    float destination[4];
};

// A frame of 100 with insets 30 and 20 on a node of 200 gives source 0, 30, 80, 100 and
// destination 0, 30, 180, 200.
Cut CutAxis(float frameLength, float low, float high, float nodeLength) {
    // Insets wider than the frame leave no centre on it.
    if (low + high > frameLength && low + high > 0.0f) {
        // Insets 90 and 60 on a frame of 100 become 60 and 40, which meet with nothing between
        // them.
        const float k = frameLength / (low + high);
        low *= k;
        high *= k;
    }
    // Only the drawn lengths shrink here, so a small node squeezes the borders instead of cropping
    // them: insets 30 and 20 on a node of 25 are drawn 15 and 10.
    float drawnLow = low, drawnHigh = high;
    if (drawnLow + drawnHigh > nodeLength && drawnLow + drawnHigh > 0.0f) {
        const float k = std::max(0.0f, nodeLength) / (drawnLow + drawnHigh);
        drawnLow *= k;
        drawnHigh *= k;
    }
    Cut cut{};
    cut.source[0] = 0.0f;
    cut.source[1] = low;
    cut.source[2] = frameLength - high;
    cut.source[3] = frameLength;
    cut.destination[0] = 0.0f;
    cut.destination[1] = drawnLow;
    // The max calls keep the offsets ascending; a negative node length yields four zeros.
    cut.destination[2] = std::max(drawnLow, nodeLength - drawnHigh);
    cut.destination[3] = std::max(cut.destination[2], nodeLength);
    return cut;
}

}  // namespace

void Scale9Sprite::Rebuild() {
    // Counted before the early return, so taking the frame away also reaches the renderer.
    ++m_revision;
    m_patches.clear();
    if (!m_frame) return;
    const Rect frameRect = m_frame->GetRect();
    const Size& size = GetContentSize();
    const float factor = Director::Instance().ContentScaleFactor();
    const Cut x = CutAxis(frameRect.size.width, m_insets.left, m_insets.right, size.width);
    const Cut y = CutAxis(frameRect.size.height, m_insets.bottom, m_insets.top, size.height);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float dw = x.destination[column + 1] - x.destination[column];
            const float dh = y.destination[row + 1] - y.destination[row];
            const float sw = x.source[column + 1] - x.source[column];
            const float sh = y.source[row + 1] - y.source[row];
            // An empty source third is skipped even where the node has room for it, which leaves
            // that middle undrawn.
            if (dw <= 0.0f || dh <= 0.0f || sw <= 0.0f || sh <= 0.0f) continue;
            Scale9Patch patch;
            // Texture rows run downwards: the bottom row of the node is the last of the frame.
            const float top = frameRect.size.height - y.source[row + 1];
            // The cuts are in points, the source in pixels: for a frame 40 high with a bottom
            // inset of 10, row 0 starts at 30, or 60 at factor 2.
            patch.source = m_frame->PartInPixels(
                Rect{Point{x.source[column] * factor, top * factor}, Size{sw * factor, sh * factor}});
            patch.destination = Rect{Point{x.destination[column], y.destination[row]}, Size{dw, dh}};
            m_patches.push_back(patch);
        }
    }
}

}  // namespace engine
