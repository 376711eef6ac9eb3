/*
 * Stores a frame's atlas geometry in pixels, converts it to points on request and maps parts of
 * the picture to texture rectangles.
 */
#include "platform/engine/SpriteFrame.h"

#include <utility>

#include "platform/engine/Director.h"

namespace engine {

SpriteFrame::SpriteFrame(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels, bool rotated,
                         const Point& offsetInPixels, const Size& originalSizeInPixels)
    : m_texture(std::move(texture)),
      m_rectInPixels(rectInPixels),
      m_rotated(rotated),
      m_offsetInPixels(offsetInPixels),
      m_originalSizeInPixels(originalSizeInPixels) {}

std::shared_ptr<SpriteFrame> SpriteFrame::KeepAlive() {
    if (std::shared_ptr<SpriteFrame> owned = weak_from_this().lock()) return owned;
    // Shares an empty owner, so the pointer is usable but deletes nothing; whoever owns the frame
    // must outlive the handle.
    return std::shared_ptr<SpriteFrame>(std::shared_ptr<void>(), this);
}

Rect SpriteFrame::PartInPixels(const Rect& part) const {
    const Point& at = m_rectInPixels.origin;
    if (!m_rotated) return Rect{{at.x + part.origin.x, at.y + part.origin.y}, part.size};
    // Turned a quarter clockwise, the picture's rows become the texture's columns from the
    // right: its point (x, y) lies at (height - y, x) of the turned region.
    const float height = m_rectInPixels.size.height;
    // For a rotated frame at (100, 200) with height 30, a part at (5, 10) sized 8 by 6 starts at x
    // = 100 + 30 - 16 = 114, y = 205. There it covers 6 across and 8 down.
    return Rect{{at.x + height - (part.origin.y + part.size.height), at.y + part.origin.x}, part.size};
}

Rect SpriteFrame::GetRect() const {
    // Read on each call, so a changed scale factor takes effect without rebuilding frames.
    const float f = Director::Instance().ContentScaleFactor();
    return Rect{{m_rectInPixels.origin.x / f, m_rectInPixels.origin.y / f},
                {m_rectInPixels.size.width / f, m_rectInPixels.size.height / f}};
}

Point SpriteFrame::GetOffset() const {
    const float f = Director::Instance().ContentScaleFactor();
    return Point{m_offsetInPixels.x / f, m_offsetInPixels.y / f};
}

Size SpriteFrame::GetOriginalSize() const {
    const float f = Director::Instance().ContentScaleFactor();
    return Size{m_originalSizeInPixels.width / f, m_originalSizeInPixels.height / f};
}

}  // namespace engine
