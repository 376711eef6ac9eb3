#include "platform/engine/Action.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/engine/Sprite.h"

namespace engine {

void ActionInterval::StartWithTarget(Node* target) {
    Action::StartWithTarget(target);
    m_elapsed = 0.0f;
    m_firstStep = true;
    m_started = true;
}

void ActionInterval::Step(float dt) {
    if (m_firstStep) {
        m_firstStep = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += std::max(0.0f, dt);
    }
    const float t = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    UpdateProgress(t);
}

void ActionInterval::SetProgress(float t) {
    UpdateProgress(std::clamp(t, 0.0f, 1.0f));
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->Duration() : 0.0f), m_animation(animation) {}

void Animate::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (target && !m_sprite) ENGINE_LOG(logkit::LEVEL_WARN, "animate: the target is not a sprite, nothing shown");
    m_currentFrame = -1;
}

void Animate::UpdateProgress(float t) {
    if (!m_sprite || !m_animation || m_animation->FrameCount() == 0) return;
    const int count = static_cast<int>(m_animation->FrameCount());
    // Every frame lasts the same: frame i covers [i / count, (i + 1) / count). The small
    // allowance keeps sums of float delays from landing a hair before a boundary.
    const int index = std::min(count - 1, static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-4f)));
    if (index == m_currentFrame) return;
    m_currentFrame = index;
    ++m_framesShown;
    m_sprite->SetSpriteFrame(m_animation->Frame(static_cast<size_t>(index)));
}

RepeatForever::RepeatForever(ActionInterval* inner) : m_inner(inner) {}

void RepeatForever::StartWithTarget(Node* target) {
    Action::StartWithTarget(target);
    if (m_inner) m_inner->StartWithTarget(target);
}

void RepeatForever::Stop() {
    if (m_inner) m_inner->Stop();
    Action::Stop();
}

void RepeatForever::Step(float dt) {
    if (!m_inner) return;
    m_inner->Step(dt);
    if (!m_inner->IsDone()) return;
    ++m_loops;
    // The time that ran past the end belongs to the next round; an inner action of no
    // length restarts once a frame.
    const float duration = m_inner->Duration();
    float rest = m_inner->Elapsed() - duration;
    if (duration > 0.0f && rest > duration) rest = std::fmod(rest, duration);
    m_inner->StartWithTarget(Target());
    m_inner->Step(0.0f);
    if (duration > 0.0f && rest > 0.0f) m_inner->Step(rest);
}

}  // namespace engine
