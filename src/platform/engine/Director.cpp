/*
 * Keeps the scene stack and drives the frame. Requests to run, replace, push or pop a scene change
 * just the stack and the pending transition length; after the scheduler's update, StepFrame
 * compares the stack's top with the running scene and lets SwitchScene make the exit and enter
 * calls. So the stack says what is wanted, m_running what has been entered, and m_outgoing which
 * scene is still leaving during a timed transition. Ending works the same way: a flag is set, and
 * StepFrame carries it out.
 */
#include "platform/engine/Director.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TouchDispatcher.h"

namespace engine {

Director& Director::Instance() {
    // Never destroyed: scenes still held at exit would otherwise go after the caches
    // and services their nodes reach.
    static Director* instance = new Director();
    return *instance;
}

Director::Director()
    : m_touch(std::make_unique<TouchDispatcher>()),
      m_keypad(std::make_unique<KeypadDispatcher>()),
      m_mouse(std::make_unique<MouseDispatcher>()),
      m_keyboard(std::make_unique<KeyboardDispatcher>()) {}

// Deleting through unique_ptr needs the complete dispatcher types, whose headers are included
// here.
Director::~Director() = default;

void Director::SetContentScaleFactor(float factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0f)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "content scale factor %f refused, keeping %f", static_cast<double>(factor),
                   static_cast<double>(m_contentScaleFactor));
        return;
    }
    m_contentScaleFactor = factor;
}

void Director::NotifyScreenChanged() {
    // A copy: a scene's hook may change the stack.
    const std::vector<RefPtr<Scene>> scenes = m_stack;
    // The copied references also keep a scene alive to the end of the loop if a hook takes it off
    // the stack.
    for (const RefPtr<Scene>& scene : scenes) {
        scene->SetContentSize(m_designSize);
        scene->OnScreenChanged();
    }
}

void Director::SetAnimationInterval(double seconds) {
    // Infinity passes the first test, hence the second.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "animation interval %f refused, keeping %f", seconds, m_animationInterval);
        return;
    }
    m_animationInterval = seconds;
}

void Director::RunWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOG(logkit::LEVEL_WARN, "director: no scene to run");
        return;
    }
    if (!m_stack.empty()) {
        ENGINE_LOG(logkit::LEVEL_WARN, "director: a scene runs already; replace it instead");
        return;
    }
    m_stack.emplace_back(scene);
    m_pendingTransition = 0.0f;
}

void Director::ReplaceScene(Scene* scene, float transition) {
    if (!scene) {
        ENGINE_LOG(logkit::LEVEL_WARN, "director: no scene to replace the running one with");
        return;
    }
    if (m_stack.empty())
        m_stack.emplace_back(scene);
    else
        m_stack.back() = RefPtr<Scene>(scene);
    // Read when the switch happens, so the last request before it wins. Of two replacements made
    // in one update, the first scene is never entered.
    m_pendingTransition = transition;
}

void Director::PushScene(Scene* scene, float transition) {
    if (!scene) {
        ENGINE_LOG(logkit::LEVEL_WARN, "director: no scene to push");
        return;
    }
    // The scene below stays on the stack, so it will exit without being cleaned up and can be
    // entered again after a pop.
    m_stack.emplace_back(scene);
    m_pendingTransition = transition;
}

void Director::PopScene(float transition) {
    if (m_stack.empty()) {
        ENGINE_LOG(logkit::LEVEL_WARN, "director: no scene to pop");
        return;
    }
    // The running scene is held apart from the stack, so it lives until it has exited.
    m_stack.pop_back();
    if (m_stack.empty()) {
        End();
        return;
    }
    m_pendingTransition = transition;
}

void Director::End() {
    m_ending = true;
}

float Director::TransitionProgress() const {
    // With no transition under way progress counts as complete; 0.25 seconds into one of 0.5 gives
    // 0.5.
    if (!m_outgoing || m_transitionLength <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, m_transitionElapsed / m_transitionLength));
}

void Director::Pause() {
    m_paused = true;
}

void Director::Resume() {
    // Without this return, a Resume with no pause before it would cost the next frame its time
    // step.
    if (!m_paused) return;
    m_paused = false;
    // The next step counts as 0 seconds, so time since the last reading does not reach the actions
    // as one jump.
    m_nextDeltaZero = true;
}

bool Director::OnStack(const Scene* scene) const {
    return std::any_of(m_stack.begin(), m_stack.end(), [&](const RefPtr<Scene>& s) { return s.Get() == scene; });
}

void Director::Leave(const RefPtr<Scene>& scene) {
    scene->OnExit();
    // A scene still on the stack is merely covered and keeps its state for its return; cleanup is
    // for one that has left the stack.
    if (!OnStack(scene.Get())) scene->Cleanup();
}

// Needs an outgoing scene, which both callers check. The old scene exits before the running one
// hears that the transition is over.
void Director::FinishTransition() {
    // Taken out first: the hooks may ask for the next change.
    RefPtr<Scene> outgoing = std::move(m_outgoing);
    m_transitionLength = 0.0;
    m_transitionElapsed = 0.0;
    Leave(outgoing);
    if (m_running) m_running->OnEnterTransitionDidFinish();
}

void Director::SwitchScene() {
    // A change during a transition completes that transition at once, so there is at most one
    // outgoing scene. The top of the stack is read afterwards because the hooks called here may
    // change it.
    if (m_outgoing) FinishTransition();
    RefPtr<Scene> next = m_stack.empty() ? RefPtr<Scene>() : m_stack.back();
    if (next == m_running) return;
    RefPtr<Scene> previous = std::move(m_running);
    const float transition = m_pendingTransition;
    // Cleared before any hook runs, so a transition length that a hook asks for is kept for the
    // next switch.
    m_pendingTransition = 0.0f;
    if (previous) previous->OnExitTransitionDidStart();
    // In a timed change the new scene enters now and the old one exits in FinishTransition, so
    // both are live in between. Without a length, the old scene exits before the new one enters.
    if (previous && transition > 0.0f && next) {
        m_outgoing = previous;
        m_transitionLength = transition;
        m_transitionElapsed = 0.0;
        m_running = next;
        next->OnEnter();
        return;
    }
    if (previous) Leave(previous);
    if (!next) return;
    m_running = next;
    next->OnEnter();
    next->OnEnterTransitionDidFinish();
}

void Director::Purge() {
    m_ending = false;
    // From now on StepFrame makes no more scene switches, though the scheduler is still updated
    // unless paused.
    m_ended = true;
    // Off the stack first, so every scene is cleaned up as it exits.
    std::vector<RefPtr<Scene>> stack;
    stack.swap(m_stack);
    RefPtr<Scene> outgoing = std::move(m_outgoing);
    RefPtr<Scene> running = std::move(m_running);
    if (outgoing) Leave(outgoing);
    if (running) {
        // An outgoing scene had this call when its transition began, so it goes to the running one
        // alone.
        running->OnExitTransitionDidStart();
        Leave(running);
    }
    Application::Instance().Quit();
}

void Director::StepFrame() {
    Scheduler& scheduler = Scheduler::Instance();
    const double now = scheduler.ClockInUse().Monotonic();
    // The first frame and the first after Resume step by 0, and a clock reading lower than the
    // last one counts as 0 too.
    const double dt = m_hasReading && !m_nextDeltaZero ? std::max(0.0, now - m_lastReading) : 0.0;
    m_lastReading = now;
    m_hasReading = true;
    m_nextDeltaZero = false;
    m_lastDelta = dt;

    // Pausing holds the scheduler and the transition's time, but requested scene changes and the
    // pool's draining go on.
    if (!m_paused) scheduler.Update(static_cast<float>(dt));
    // Tested after the update, so an End called from a scheduled callback takes effect in the same
    // frame.
    if (m_ending) {
        Purge();
    } else if (!m_ended) {
        if (m_outgoing && !m_paused) {
            m_transitionElapsed += dt;
            // Summed frame times can land a hair under the length through rounding; the tolerance
            // saves an extra frame.
            if (m_transitionElapsed + Scheduler::kTimeTolerance >= m_transitionLength) FinishTransition();
        }
        // Comes after FinishTransition, so a change asked for by its hooks is made in this same
        // frame.
        if (m_running.Get() != (m_stack.empty() ? nullptr : m_stack.back().Get())) SwitchScene();
    }
    ++m_frames;
    // Last, so that objects pooled during the update or the scene switch stay held until both are
    // done.
    AutoreleasePool::Instance().Drain();
}

void Director::Reset() {
    // First: the delegates they let go may be nodes of the scenes below.
    m_touch->Reset();
    m_keypad->Reset();
    m_mouse->Reset();
    m_keyboard->Reset();
    m_cursor = Point{};
    m_cursorInWindow = false;
    m_contentScaleFactor = 1.0f;
    m_designSize = Size{};
    m_animationInterval = 1.0 / 60.0;
    m_displayStats = false;
    m_glView = nullptr;
    m_projection = Projection::k3D;
    // Unlike Purge, this drops the scenes without calling their exit or cleanup hooks and does not
    // quit the application.
    m_stack.clear();
    m_running.Reset();
    m_outgoing.Reset();
    m_pendingTransition = 0.0f;
    m_transitionLength = 0.0;
    m_transitionElapsed = 0.0;
    m_ending = false;
    m_ended = false;
    m_paused = false;
    // Makes the next frame step by 0 whatever the last reading was.
    m_hasReading = false;
    m_nextDeltaZero = false;
    m_lastReading = 0.0;
    m_lastDelta = 0.0;
    m_frames = 0;
}

}  // namespace engine
