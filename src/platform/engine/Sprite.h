// A node that shows one sprite frame. Its content size is the frame's untrimmed size
// in points; the frame is kept alive while the sprite shows it.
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
    // How many times the shown frame has been set, for tests of what animations do.
    unsigned FrameChanges() const { return m_frameChanges; }

private:
    std::shared_ptr<SpriteFrame> m_frame;
    unsigned m_frameChanges = 0;
};

}  // namespace engine
