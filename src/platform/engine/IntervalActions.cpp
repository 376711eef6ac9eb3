/*
 * An action records its start value when it starts, then writes a straight-line blend between the
 * stored ends to its node at each progress step. The blend never reads the node's current value,
 * so rounding errors don't add up and changes made to that property meanwhile are overwritten. A
 * missing target skips both steps.
 */
#include "platform/engine/IntervalActions.h"

#include <cmath>

#include "platform/engine/Node.h"

namespace engine {

namespace {

// Rounds rather than truncates: a fade from 255 to 0 at t = 0.5 gives 127.5, stored as 128.
uint8_t Between(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(value));
}

float Between(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

void FadeTo::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    if (m_fromNode && target) m_from = target->GetOpacity();
}

void FadeTo::UpdateProgress(float t) {
    if (Node* node = Target()) node->SetOpacity(Between(m_from, m_to, t));
}

void TintTo::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    if (target) m_from = target->GetColor();
}

void TintTo::UpdateProgress(float t) {
    if (Node* node = Target())
        node->SetColor(
            Color3B{Between(m_from.r, m_to.r, t), Between(m_from.g, m_to.g, t), Between(m_from.b, m_to.b, t)});
}

void MoveTo::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    if (target) m_from = target->GetPosition();
}

void MoveTo::UpdateProgress(float t) {
    if (Node* node = Target()) node->SetPosition(Point{Between(m_from.x, m_to.x, t), Between(m_from.y, m_to.y, t)});
}

void MoveBy::StartWithTarget(Node* target) {
    MoveTo::StartWithTarget(target);
    // Worked out anew at each start, once m_from is known: a delta of 5 from x = 10 ends at 15,
    // and a second run from there ends at 20.
    m_to = Point{m_from.x + m_delta.x, m_from.y + m_delta.y};
}

void ScaleTo::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    if (target) m_from = target->GetScale();
}

void ScaleTo::UpdateProgress(float t) {
    if (Node* node = Target()) node->SetScale(Between(m_from, m_to, t));
}

}  // namespace engine
