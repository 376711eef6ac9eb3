// A frame animation: a list of sprite frames, each shown for the same delay. The
// frames are kept alive while the animation holds them. An Animate action plays it on
// a sprite.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class Animation : public Object {
public:
    Animation() = default;
    // Null frames are left out.
    Animation(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    static RefPtr<Animation> Create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
        return MakeRef<Animation>(frames, delayPerUnit);
    }

    void AddSpriteFrame(SpriteFrame* frame);
    size_t FrameCount() const { return m_frames.size(); }
    SpriteFrame* Frame(size_t index) const { return index < m_frames.size() ? m_frames[index].get() : nullptr; }
    std::vector<SpriteFrame*> Frames() const;

    // Seconds each frame is shown; a negative delay counts as 0.
    float DelayPerUnit() const { return m_delayPerUnit; }
    void SetDelayPerUnit(float delay) { m_delayPerUnit = delay > 0.0f ? delay : 0.0f; }
    float Duration() const { return m_delayPerUnit * static_cast<float>(m_frames.size()); }

private:
    std::vector<std::shared_ptr<SpriteFrame>> m_frames;
    float m_delayPerUnit = 0.0f;
};

}  // namespace engine
