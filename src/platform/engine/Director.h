// The engine's director: the screen metrics the game reads (the content scale factor
// between pixels and points, the design resolution), the stack of scenes with the
// running scene on top, and the frame step the host's loop calls once a frame.
//
// Scene requests (run, replace, push, pop, end) change the stack at once and take
// effect in the next frame step, after the scheduler's update, so the code that asked
// finishes in the scene it is in. A change with a transition of d seconds enters the
// new scene at once and tells the old one its exit has begun; d seconds later the old
// scene exits and the new one hears that its entry transition has finished. Without a
// transition both happen in the same step. A scene that leaves the stack is cleaned up
// (its actions and timers stop for good); one covered by a push only exits, and enters
// again when it is on top once more.
//
// The director owns the input dispatchers for the whole run: touches, the back key,
// the mouse and the keyboard. It also keeps where the mouse cursor was last seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Size.h"

namespace engine {

class GLView;
class KeyboardDispatcher;
class KeypadDispatcher;
class MouseDispatcher;
class TouchDispatcher;

class Director {
public:
    static Director& Instance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Pixels per point; art sizes in pixels are divided by it to place them.
    float ContentScaleFactor() const { return m_contentScaleFactor; }
    // A factor of 0 or less, or not a number, would divide by zero later: kept out.
    void SetContentScaleFactor(float factor);

    // The design resolution in points (the window size with the show-all policy).
    const Size& DesignSize() const { return m_designSize; }
    void SetDesignSize(const Size& size) { m_designSize = size; }
    // Gives every stacked scene the design size and then its OnScreenChanged, bottom
    // first: the screen's orientation or size has changed.
    void NotifyScreenChanged();
    // A point of the view (from the top left) in drawing coordinates (from the bottom
    // left of the design size).
    Point ConvertToGL(const Point& inView) const { return Point{inView.x, m_designSize.height - inView.y}; }

    TouchDispatcher& GetTouchDispatcher() { return *m_touch; }
    KeypadDispatcher& GetKeypadDispatcher() { return *m_keypad; }
    MouseDispatcher& GetMouseDispatcher() { return *m_mouse; }
    KeyboardDispatcher& GetKeyboardDispatcher() { return *m_keyboard; }
    // The cursor's last place in the view, and whether it is over the window.
    const Point& CursorLocation() const { return m_cursor; }
    void SetCursorLocation(const Point& inView) { m_cursor = inView; }
    bool IsCursorInWindow() const { return m_cursorInWindow; }
    void SetCursorInWindow(bool inWindow) { m_cursorInWindow = inWindow; }

    // The view the director draws into (the shared one, once start-up gives it); null
    // before.
    GLView* OpenGLView() const { return m_glView; }
    void SetOpenGLView(GLView* view) { m_glView = view; }
    enum class Projection {
        k2D,
        k3D,
    };
    Projection GetProjection() const { return m_projection; }
    void SetProjection(Projection projection) { m_projection = projection; }

    // The frame length the host's loop aims at (1/60 s unless set); 0 or less, or not a
    // number, is refused.
    double AnimationInterval() const { return m_animationInterval; }
    void SetAnimationInterval(double seconds);
    // Whether the renderer shows the frame statistics.
    bool DisplayStats() const { return m_displayStats; }
    void SetDisplayStats(bool on) { m_displayStats = on; }

    // The first scene. Refused with a warning when a scene is already on the stack.
    void RunWithScene(Scene* scene);
    // Puts the scene in place of the top one (runs it as the first when there is none).
    void ReplaceScene(Scene* scene, float transition = 0.0f);
    // Puts the scene on top; the one beneath waits on the stack.
    void PushScene(Scene* scene, float transition = 0.0f);
    // Takes the top scene off; taking off the last one ends the director.
    void PopScene(float transition = 0.0f);
    // Ends the run: at the next frame step every scene exits and goes, and the
    // application is asked to quit.
    void End();
    bool HasEnded() const { return m_ended; }

    // The scene that runs (during a transition, the one coming in); null before the
    // first frame step after RunWithScene, and after the end.
    Scene* RunningScene() const { return m_running.Get(); }
    // The stack, bottom first; its top is what the next frame step runs.
    size_t SceneCount() const { return m_stack.size(); }
    Scene* SceneAt(size_t index) const { return index < m_stack.size() ? m_stack[index].Get() : nullptr; }
    // The scene going out while a transition runs, else null; and how far it has come,
    // 0 to 1 (1 without a transition).
    Scene* OutgoingScene() const { return m_outgoing.Get(); }
    float TransitionProgress() const;

    // The background: the scheduler stops, and time does not pass for it. Scene
    // changes still take effect. The first frame after Resume has length 0, so the
    // time spent away is not one long frame.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_paused; }

    // One frame: the time since the previous step from the scheduler's clock (0 for
    // the first), the scheduler's update unless paused, the transition's progress, the
    // scene change asked for, and the autorelease pool's drain.
    void StepFrame();
    // The length of the last frame step, in seconds, and the number of steps so far.
    double LastDelta() const { return m_lastDelta; }
    uint64_t FrameCount() const { return m_frames; }

    // Back to the start-up state (tests): factor 1, no design size, default interval,
    // no view, the 3D projection, no scenes (dropped without their exit hooks), not
    // paused, not ended, no clock reading, dispatchers without delegates, no cursor.
    void Reset();

private:
    Director();

    bool OnStack(const Scene* scene) const;
    void SwitchScene();
    void FinishTransition();
    // The scene exits, and is cleaned up unless it waits on the stack.
    void Leave(const RefPtr<Scene>& scene);
    void Purge();

    float m_contentScaleFactor = 1.0f;
    Size m_designSize;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    GLView* m_glView = nullptr;
    Projection m_projection = Projection::k3D;

    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;
    float m_pendingTransition = 0.0f;  // of the last request
    RefPtr<Scene> m_outgoing;
    double m_transitionLength = 0.0;
    double m_transitionElapsed = 0.0;

    bool m_ending = false;
    bool m_ended = false;
    bool m_paused = false;
    bool m_hasReading = false;
    bool m_nextDeltaZero = false;
    double m_lastReading = 0.0;
    double m_lastDelta = 0.0;
    uint64_t m_frames = 0;

    std::unique_ptr<TouchDispatcher> m_touch;
    std::unique_ptr<KeypadDispatcher> m_keypad;
    std::unique_ptr<MouseDispatcher> m_mouse;
    std::unique_ptr<KeyboardDispatcher> m_keyboard;
    Point m_cursor;
    bool m_cursorInWindow = false;
};

}  // namespace engine
