/*
 * Builds an animation's list of frames and hands it out again in the order added.
 */
#include "platform/engine/Animation.h"

namespace engine {

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    SetDelayPerUnit(delayPerUnit);
    m_frames.reserve(frames.size());
    for (SpriteFrame* frame : frames) AddSpriteFrame(frame);
}

void Animation::AddSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames.push_back(frame->KeepAlive());
}

// The pointers are borrowed: they do not keep the frames alive, as the animation's own list does.
std::vector<SpriteFrame*> Animation::Frames() const {
    std::vector<SpriteFrame*> frames;
    frames.reserve(m_frames.size());
    for (const auto& frame : m_frames) frames.push_back(frame.get());
    return frames;
}

}  // namespace engine
