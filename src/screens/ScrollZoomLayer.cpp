/*
 * Turns touches into pans, pinch zooms and taps on the battle field. Each touch id keeps a start
 * and a current point, and the count of fingers down decides whether a move drags or zooms. The
 * moved and pinched marks left by the gesture decide at its end whether it was a tap. Update eases
 * a layer left too far out back once all the fingers are up. Reset, not init, gives the layer its
 * place and scale.
 */
#include "screens/ScrollZoomLayer.h"

#include <algorithm>
#include <cmath>

#include "game/DialogManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "screens/BattleField.h"

engine::RefPtr<ScrollZoomLayer> ScrollZoomLayer::create() {
    engine::RefPtr<ScrollZoomLayer> layer = engine::MakeRef<ScrollZoomLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool ScrollZoomLayer::init() {
    m_touchActive = false;
    SetTouchMode(TouchMode::kOneByOne);
    SetSwallowsTouches(false);
    SetTouchEnabled(true);
    SetMouseProxy(true);
    SetTouchPriority(kPriority);
    return true;
}

bool ScrollZoomLayer::touchDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool ScrollZoomLayer::mouseDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool ScrollZoomLayer::keyboardDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

engine::Point ScrollZoomLayer::WindowCentre() {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    return engine::Point{window.width * 0.5f, window.height * 0.5f};
}

void ScrollZoomLayer::Reset() {
    // Position has to mean the layer's middle: beyondLimit and Update compare it directly with the
    // window's centre.
    SetIgnoreAnchorPointForPosition(false);
    SetAnchorPoint(engine::Point{0.5f, 0.5f});
    SetScale(1.0f);
    SetPosition(WindowCentre());
    m_isDown.fill(false);
    m_down = 0;
    m_touchActive = m_moved = m_pinched = false;
}

bool ScrollZoomLayer::ccTouchBegan(engine::Touch* touch) {
    if (!Tracked(touch)) return true;
    const int id = touch->getID();
    // A second begin for the same id must not raise the count, or it would never return to 0 and
    // Update would stop springing back.
    if (!m_isDown[id]) {
        m_isDown[id] = true;
        ++m_down;
    }
    if (id == 0) m_touchActive = true;
    m_start[id] = m_current[id] = touch->getLocation();
    if (id == 0 && m_down == 1) {
        m_dragStart = GetPosition();
        m_moved = m_pinched = false;
    }
    // ZoomTo gets this scale times the ratio of finger distances, so it is taken once, as the
    // second finger lands.
    if (m_down == 2) {
        m_startScale = GetScale();
        m_pinched = false;
    }
    return true;
}

void ScrollZoomLayer::ccTouchMoved(engine::Touch* touch) {
    if (!Tracked(touch)) return;
    const int id = touch->getID();
    m_current[id] = touch->getLocation();
    if (m_down == 1 && id == 0) {
        // After a pinch the remaining finger does not pan until a new gesture.
        if (m_pinched) return;
        const engine::Point offset{m_current[0].x - m_start[0].x, m_current[0].y - m_start[0].y};
        if (std::hypot(offset.x, offset.y) > kTapSlop) m_moved = true;
        const engine::Point position{m_dragStart.x + offset.x, m_dragStart.y + offset.y};
        // A position past the limit is dropped whole, not clamped: the layer stays at the last one
        // accepted, on both axes.
        if (!beyondLimit(position, true)) SetPosition(position);
        return;
    }
    if (m_down == 2) {
        m_moved = true;
        const float startDistance = std::hypot(m_start[1].x - m_start[0].x, m_start[1].y - m_start[0].y);
        const float distance = std::hypot(m_current[1].x - m_current[0].x, m_current[1].y - m_current[0].y);
        // Fingers that start 100 points apart and spread to 120 give 1.2, so a start scale of 1.5
        // becomes 1.8. A zero start distance keeps the scale instead of dividing by zero.
        const float ratio = startDistance > 0.0f ? distance / startDistance : 1.0f;
        ZoomTo(m_startScale * ratio);
        m_pinched = true;
    }
}

void ScrollZoomLayer::ccTouchEnded(engine::Touch* touch) {
    if (!Tracked(touch)) return;
    const int id = touch->getID();
    // Taken before the decrement, so the last finger to lift sees 1, which the tap test needs.
    const int count = m_down;
    if (m_isDown[id]) {
        m_isDown[id] = false;
        --m_down;
    }
    if (id == 0) m_touchActive = false;
    if (!m_moved && !m_pinched && count == 1 && id == 0 && m_field) m_field->HandleTap(touch->getLocation(), count);
}

void ScrollZoomLayer::ZoomTo(float scale) {
    const float z = std::clamp(scale, kMinScale, kMaxScale);
    const engine::Point mid{(m_current[0].x + m_current[1].x) * 0.5f, (m_current[0].y + m_current[1].y) * 0.5f};
    const engine::Point before = ConvertToNodeSpace(mid);
    SetScale(z);
    // The same screen point falls on other layer coordinates after scaling. With the midpoint 100
    // points right of the layer's position, going from 1x to 2x changes its offset from 100 to 50;
    // the difference times z moves the layer 100 points left.
    const engine::Point after = ConvertToNodeSpace(mid);
    // Keep the point between the fingers under them.
    const engine::Point position = GetPosition();
    SetPosition(engine::Point{position.x + (after.x - before.x) * z, position.y + (after.y - before.y) * z});
}

bool ScrollZoomLayer::beyondLimit(const engine::Point& position, bool strict) const {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    const float s = GetScale();
    const engine::Point centre = WindowCentre();
    const float dx = centre.x - position.x;
    const float dy = centre.y - position.y;
    // Strict gives the wider box. At scale 1 in a 480 by 320 window a drag may reach 240 across
    // and 64 up or down, while the spring back starts beyond 120 and 32.
    const float xLimit = window.width * s * (strict ? 0.5f : 0.25f);
    const float yLimit = window.height * s * (strict ? 0.2f : 0.1f);
    return std::fabs(dx) > xLimit || dy > yLimit || dy < -yLimit;
}

void ScrollZoomLayer::OnEnter() {
    engine::Layer::OnEnter();
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
}

void ScrollZoomLayer::OnExit() {
    engine::Scheduler::Instance().UnscheduleUpdate(this);
    engine::Layer::OnExit();
}

void ScrollZoomLayer::Update(float dt) {
    if (m_down > 0) return;
    const engine::Point position = GetPosition();
    if (!beyondLimit(position, false)) return;
    const engine::Point centre = WindowCentre();
    // Covers the fraction dt of the remaining way: 200 points off with a dt of 0.05 moves 10. It
    // slows as it nears and stops inside the lenient limit, short of the centre.
    SetPosition(engine::Point{position.x + (centre.x - position.x) * dt, position.y + (centre.y - position.y) * dt});
}
