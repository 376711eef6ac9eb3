/*
 * Turns a frame and a node size into a list of tiles. Both setters end in Rebuild, which discards
 * the old tiles and lays them anew.
 */
#include "platform/engine/TilingSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/engine/Director.h"

namespace engine {

void TilingSprite::SetSpriteFrame(SpriteFrame* frame) {
    m_frame = frame ? frame->KeepAlive() : nullptr;
    Rebuild();
}

void TilingSprite::SetContentSize(const Size& size) {
    // The base must store the size first, because Rebuild reads it back.
    Node::SetContentSize(size);
    Rebuild();
}

void TilingSprite::Rebuild() {
    // Counts up even when no tiles result, so an emptied list also shows as a change.
    ++m_revision;
    m_tiles.clear();
    if (!m_frame) return;
    const Size tile = m_frame->GetRect().size;
    const Size& size = GetContentSize();
    if (tile.width <= 0.0f || tile.height <= 0.0f || size.width <= 0.0f || size.height <= 0.0f) return;
    const double columns = std::ceil(size.width / tile.width);
    const double rows = std::ceil(size.height / tile.height);
    // Checked in floating point before laying anything. A 250x120 node with 100x100 tiles needs 3
    // * 2 = 6.
    if (columns * rows > static_cast<double>(kMaxTiles)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "tiling sprite: %.0f tiles of %gx%g for %gx%g, none laid", columns * rows,
                   static_cast<double>(tile.width), static_cast<double>(tile.height), static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return;
    }
    const float factor = Director::Instance().ContentScaleFactor();
    for (float y = 0.0f; y < size.height; y += tile.height) {
        const float h = std::min(tile.height, size.height - y);
        for (float x = 0.0f; x < size.width; x += tile.width) {
            const float w = std::min(tile.width, size.width - x);
            Scale9Patch patch;
            // A cut tile keeps the frame's bottom left: texture rows run downwards.
            patch.source =
                m_frame->PartInPixels(Rect{Point{0.0f, (tile.height - h) * factor}, Size{w * factor, h * factor}});
            patch.destination = Rect{Point{x, y}, Size{w, h}};
            m_tiles.push_back(patch);
        }
    }
}

}  // namespace engine
