/*
 * Scales one child node to a percentage and turns touches on the layer back into a percentage for
 * the drag receiver. Both directions measure against the size recorded at the first update,
 * because the child's current size is already a scaled one.
 */
#include "ui/ProgressBarUI.h"

#include <algorithm>
#include <cmath>

#include "ui/UICommon.h"

ProgressBarUILayer::ProgressBarUILayer() {
    SetTouchMode(TouchMode::kOneByOne);
    SetTouchEnabled(true);
}

void ProgressBarUILayer::updateProgressBar(float value, float max) {
    if (!m_ctrl) return;
    if (!m_sizeTaken) {
        m_fullSize = m_ctrl->GetContentSize();
        m_sizeTaken = true;
    }
    // 30 of 120 gives 25, so a bar 200 wide becomes 50 wide.
    float percent = value * 100.0f / (max > 1.0f ? max : 1.0f);
    // std::clamp lets a NaN through, as its comparisons with it are false, so it is replaced
    // first.
    if (std::isnan(percent)) percent = 100.0f;
    percent = std::clamp(percent, 0.0f, 100.0f);
    m_percent = percent;
    if (m_vertical)
        m_ctrl->SetContentSize(engine::Size{m_fullSize.width, percent * m_fullSize.height / 100.0f});
    else
        m_ctrl->SetContentSize(engine::Size{percent * m_fullSize.width / 100.0f, m_fullSize.height});
    m_ctrl->SetVisible(percent > 0.0f);
}

bool ProgressBarUILayer::Drag(engine::Touch* touch) {
    if (!m_dragReceiver || !m_ctrl) return false;
    // Before the first update nothing here has scaled the bar, so its current width still serves
    // as the full one.
    const float width = m_sizeTaken ? m_fullSize.width : m_ctrl->GetContentSize().width;
    const float left = m_ctrl->ScreenRect().origin.x;
    const float percent = width > 0.0f ? (touch->getLocation().x - left) * 100.0f / width : 0.0f;
    m_dragReceiver->progressBarDragged(this, std::clamp(percent, 0.0f, 100.0f));
    return true;
}

bool ProgressBarUILayer::ccTouchBegan(engine::Touch* touch) {
    return Drag(touch);
}

void ProgressBarUILayer::ccTouchMoved(engine::Touch* touch) {
    Drag(touch);
}

bool ProgressBarUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "ctrl", m_ctrl, VD_LAYOUT_PLACE);
}

engine::MenuHandler ProgressBarUILayer::onResolveMenuSelector(const std::string& /*name*/) {
    return nullptr;
}

ProgressBarUILoader::ProgressBarUILoader() {
    On<ProgressBarUILayer>("vertical", [](ProgressBarUILayer& bar, const engine::LayoutProperty& p) {
        // A property without a boolean value leaves the flag as it was.
        if (auto v = p.Bool()) bar.SetVertical(*v);
    });
}
