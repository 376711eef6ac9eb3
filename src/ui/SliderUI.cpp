/*
 * Turns touches, drags and step buttons into a whole value, and sizes the bar to match. Input from
 * the player runs through Change, which stores the value, tells the delegate and then redraws. The
 * owner's setters only store, so update() has to follow them.
 */
#include "ui/SliderUI.h"

#include <algorithm>
#include <cmath>

#include "ui/UICommon.h"

SliderUILayer::SliderUILayer() {
    SetTouchMode(TouchMode::kOneByOne);
    SetMouseProxy(true);
    SetTouchEnabled(true);
}

void SliderUILayer::update() {
    if (!m_ctrl) return;
    // Taken before the first resize below: after that the bar's own width is a share, not the
    // whole.
    if (m_fullSize.width == 0.0f) m_fullSize = m_ctrl->GetContentSize();
    if (!HasRange()) {
        m_value = m_min;
        m_ctrl->SetVisible(false);
        return;
    }
    // A value the owner set out of range draws at the nearer end.
    const double share = std::clamp(static_cast<double>(m_value) - m_min, 0.0, static_cast<double>(m_max) - m_min) /
                         (static_cast<double>(m_max) - m_min);
    // With range 0 to 10, value 3 and full width 200, the bar is 60 wide.
    m_ctrl->SetContentSize(engine::Size{static_cast<float>(share * m_fullSize.width), m_fullSize.height});
    m_ctrl->SetVisible(m_value != m_min);
}

int SliderUILayer::ValueAt(const engine::Point& world) const {
    if (!m_background || !HasRange()) return m_min;
    const engine::Rect track = m_background->ScreenRect();
    const double range = static_cast<double>(m_max) - m_min;
    const double step = track.size.width / range;
    if (!(step > 0.0)) return m_min;
    // With range 0 to 10 on a track 200 wide from 0, step is 20: x = 49 gives 2.95, so 2, and x =
    // 50 gives 3. Clamping comes before the cast, so a far-off x still fits an int.
    const double value = m_min + (world.x - step * 0.5 - track.origin.x) / step + 1.0;
    return static_cast<int>(std::trunc(std::clamp(value, static_cast<double>(m_min), static_cast<double>(m_max))));
}

void SliderUILayer::Change(int value) {
    // Held: the delegate may rebuild the screen this slider is on.
    engine::RefPtr<SliderUILayer> self(this);
    // Stored first, so the delegate reads the new value; update() comes last and draws whatever
    // the delegate set.
    m_value = value;
    if (m_delegate) m_delegate->sliderDidChanged(this);
    update();
}

void SliderUILayer::onUp(engine::Object* sender) {
    (void)sender;
    Change(HasRange() ? std::clamp(m_value + 1, m_min, m_max) : m_min);
}

void SliderUILayer::onDown(engine::Object* sender) {
    (void)sender;
    Change(HasRange() ? std::clamp(m_value - 1, m_min, m_max) : m_min);
}

bool SliderUILayer::ccTouchBegan(engine::Touch* touch) {
    if (!m_background || !HasRange() || !IsVisibleWithAncestors()) return false;
    const engine::Point at = touch->getLocation();
    if (!m_background->ScreenRect().Contains(at)) return false;
    Change(ValueAt(at));
    return true;
}

void SliderUILayer::ccTouchMoved(engine::Touch* touch) {
    // A drag may leave the track: ValueAt then gives the nearer end.
    if (!HasRange()) return;
    Change(ValueAt(touch->getLocation()));
}

bool SliderUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "ctrl", m_ctrl, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "background", m_background, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upbtn", m_up, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "downbtn", m_down, VD_LAYOUT_PLACE);
}

engine::MenuHandler SliderUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onUp") return engine::MakeMenuHandler(&SliderUILayer::onUp);
    if (name == "onDown") return engine::MakeMenuHandler(&SliderUILayer::onDown);
    return nullptr;
}
