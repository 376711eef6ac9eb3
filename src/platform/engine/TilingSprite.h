// A picture repeated to fill the node: its frame is laid as tiles from the node's
// bottom left, rightwards and upwards, at the frame's own size; the tiles of the top
// row and the right column are cut to fit. Like Scale9Sprite's patches, the tiles are
// plain data for a renderer: a rectangle of the frame's texture in pixels (a part of
// the kept rectangle, SpriteFrame::PartInPixels) and the rectangle of the node in
// points it covers.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class TilingSprite : public Node {
public:
    // More tiles than this are not laid: a tiny frame on a huge node draws nothing.
    static constexpr size_t kMaxTiles = 4096;

    static RefPtr<TilingSprite> Create() { return MakeRef<TilingSprite>(); }

    SpriteFrame* GetSpriteFrame() const { return m_frame.get(); }
    void SetSpriteFrame(SpriteFrame* frame);
    void SetContentSize(const Size& size) override;

    const std::vector<Scale9Patch>& Tiles() const { return m_tiles; }
    unsigned Revision() const { return m_revision; }

private:
    void Rebuild();

    std::shared_ptr<SpriteFrame> m_frame;
    std::vector<Scale9Patch> m_tiles;
    unsigned m_revision = 0;
};

}  // namespace engine
