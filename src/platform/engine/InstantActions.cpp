#include "platform/engine/InstantActions.h"

#include "platform/engine/Node.h"

namespace engine {

void InstantAction::StartWithTarget(Node* target) {
    ActionInterval::StartWithTarget(target);
    m_fired = false;
}

void InstantAction::UpdateProgress(float t) {
    (void)t;
    if (m_fired) return;
    m_fired = true;
    Fire();
}

void CallFunction::Fire() {
    // Held for the call: the call may stop this very action, or drop its node.
    RefPtr<CallFunction> self(this);
    if (m_function) {
        std::function<void()> function = m_function;
        function();
    } else if (m_target && m_selector) {
        RefPtr<Object> target = m_target;
        ((*target).*m_selector)();
    }
}

void Show::Fire() {
    if (Node* node = Target()) node->SetVisible(true);
}

void Hide::Fire() {
    if (Node* node = Target()) node->SetVisible(false);
}

}  // namespace engine
