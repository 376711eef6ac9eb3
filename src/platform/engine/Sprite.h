// A node that shows one sprite frame. Its content size is the frame's untrimmed size
// in points; the frame is kept alive while the sprite shows it. A flipped sprite shows
// its picture mirrored within its content, whatever frame it shows, so animations keep
// the mirror; its children are not mirrored.
#pragma once

#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite with no frame shows nothing and has no size.
    static RefPtr<Sprite> Create() { return MakeRef<Sprite>(); }
    static RefPtr<Sprite> CreateWithSpriteFrame(SpriteFrame* frame);

    SpriteFrame* GetSpriteFrame() const { return m_frame.get(); }
    // A null frame empties the sprite and leaves its size as it was.
    void SetSpriteFrame(SpriteFrame* frame);
    bool IsFlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool IsFlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    // How many times the shown frame has been set, for tests of what animations do.
    unsigned FrameChanges() const { return m_frameChanges; }

private:
    std::shared_ptr<SpriteFrame> m_frame;
    unsigned m_frameChanges = 0;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace engine
