/*
 * Swaps the frame a sprite shows, holding a handle to it and sizing the node from it.
 */
#include "platform/engine/Sprite.h"

namespace engine {

RefPtr<Sprite> Sprite::CreateWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite = Create();
    if (frame) {
        sprite->SetSpriteFrame(frame);
        // The starting frame is not counted as a change.
        sprite->m_frameChanges = 0;
    }
    return sprite;
}

void Sprite::SetSpriteFrame(SpriteFrame* frame) {
    ++m_frameChanges;
    if (!frame) {
        m_frame.reset();
        return;
    }
    m_frame = frame->KeepAlive();
    SetContentSize(frame->GetOriginalSize());
}

}  // namespace engine
