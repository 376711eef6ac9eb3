/*
 * Keeps a scroll bar's thumb and a scroll view's content offset in step, in both directions.
 * updateFromScrollview turns the offset into the thumb's length and place; updateFromCtrlPos does
 * the reverse once a drag, a tap on the track or a held button has moved the thumb. Step writes
 * the offset directly and leaves the thumb to the view's scroll report, which arrives through
 * scrollViewDidScroll. That report needs the bar to be the view's delegate, which SetScrollView
 * does not arrange.
 */
#include "ui/ScrollBarUI.h"

#include <algorithm>

#include "platform/engine/Scheduler.h"
#include "ui/UICommon.h"

ScrollBarUILayer::ScrollBarUILayer() {
    SetTouchMode(TouchMode::kOneByOne);
    SetMouseProxy(true);
    SetTouchEnabled(true);
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
}

ScrollBarUILayer::~ScrollBarUILayer() {
    // The view can outlive the bar and must not keep a pointer to it; a delegate set by someone
    // else since then is left alone.
    if (m_scrollView && m_scrollView->GetDelegate() == this) m_scrollView->SetDelegate(nullptr);
}

void ScrollBarUILayer::OnEnter() {
    Layer::OnEnter();
    // A clean-up on the way out dropped it.
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    if (!scheduler.IsUpdateScheduled(this)) scheduler.ScheduleUpdate(this, 0, false);
}

void ScrollBarUILayer::SetScrollView(engine::ScrollView* view) {
    // Only a change of view detaches the old one; passing the same view again keeps its delegate.
    if (m_scrollView && m_scrollView.Get() != view && m_scrollView->GetDelegate() == this)
        m_scrollView->SetDelegate(nullptr);
    m_scrollView = engine::RefPtr<engine::ScrollView>(view);
}

// The thumb's lowest y in the track's parent space, whatever the track's anchor: a track 206 high
// at y 100 with anchor 0.5 gives 100 - 103 + 3 = 0. Both update methods measure from here, so the
// thumb has to share that space and be placed by its lower edge.
float ScrollBarUILayer::Bottom() const {
    const float trackHeight = m_background->GetContentSize().height;
    return m_background->GetPosition().y - trackHeight * m_background->GetAnchorPoint().y + kEnds * 0.5f;
}

void ScrollBarUILayer::updateFromScrollview() {
    if (!m_scrollView || !m_ctrl || !m_background) return;
    m_viewHeight = m_scrollView->GetViewSize().height;
    m_contentHeight = m_scrollView->GetContainerSize().height;
    SetVisible(m_contentHeight > m_viewHeight);
    const float offset = m_scrollView->GetContentOffset().y;
    const float min = m_scrollView->MinContainerOffset().y;
    const float max = m_scrollView->MaxContainerOffset().y;
    // A range of 1 or less is not divided by. With offsets from -300 to 0, an offset of -75 gives
    // 225 / 300 = 0.75.
    m_position = max - min > 1.0f ? (offset - min) / (max - min) : offset - min;
    const float trackHeight = m_background->GetContentSize().height;
    const float run = trackHeight - kEnds;
    // The visible share of the content, without dividing by an empty view or content.
    float thumb = m_contentHeight > 0.0f ? run * std::max(0.0f, m_viewHeight) / m_contentHeight : run;
    // The run wins over the minimum: 20 on a run of 200 is raised to 50, but a run of 30 gives a
    // thumb of 30.
    thumb = std::max(0.0f, std::min(std::max(thumb, kMinThumb), run));
    m_ctrl->SetContentSize(engine::Size{m_ctrl->GetContentSize().width, thumb});
    // The thumb's travel: 206 - 50 - 6 = 150, so position 0.75 puts it 37.5 above Bottom().
    const float free = std::max(0.0f, trackHeight - thumb - kEnds);
    const engine::Point place = m_ctrl->GetPosition();
    m_ctrl->SetPosition(engine::Point{place.x, Bottom() + free * (1.0f - m_position)});
}

void ScrollBarUILayer::updateFromCtrlPos() {
    if (!m_scrollView || !m_ctrl || !m_background) return;
    const float run = m_background->GetContentSize().height - m_ctrl->GetContentSize().height - kEnds;
    // A thumb as long as its track has nowhere to go.
    if (run <= 0.0f) return;
    const float min = m_scrollView->MinContainerOffset().y;
    const float max = m_scrollView->MaxContainerOffset().y;
    // The inverse of updateFromScrollview: 37.5 above Bottom() on a run of 150 gives 300 * (1 -
    // 0.25) - 300 = -75.
    const float wanted = (max - min) * (1.0f - (m_ctrl->GetPosition().y - Bottom()) / run) + min;
    // std::clamp is undefined when its lower bound is above the upper one, so the two ends are
    // sorted first.
    const float offset = std::clamp(wanted, std::min(min, max), std::max(min, max));
    m_scrollView->SetContentOffset(engine::Point{m_scrollView->GetContentOffset().x, offset});
}

void ScrollBarUILayer::scrollPointToPoint(const engine::Point& grab, const engine::Point& target) {
    if (!m_ctrl) return;
    const engine::Point grabbed = m_ctrl->ConvertToWorldSpace(grab);
    const engine::Point place = m_ctrl->GetPosition();
    // The thumb may land beyond its track here. Only the offset is clamped, and the scroll report
    // that follows places the thumb from it again.
    m_ctrl->SetPosition(engine::Point{place.x, place.y + target.y - grabbed.y});
    updateFromCtrlPos();
}

void ScrollBarUILayer::Step(float share) {
    if (!m_scrollView) return;
    const float min = m_scrollView->MinContainerOffset().y;
    const float max = m_scrollView->MaxContainerOffset().y;
    const engine::Point offset = m_scrollView->GetContentOffset();
    const float wanted = offset.y + (max - min) * share;
    m_scrollView->SetContentOffset(engine::Point{offset.x, std::clamp(wanted, std::min(min, max), std::max(min, max))});
}

void ScrollBarUILayer::onScrollUp(engine::Object* sender) {
    (void)sender;
    Step(-kStepShare);
}

void ScrollBarUILayer::onScrollDown(engine::Object* sender) {
    (void)sender;
    Step(kStepShare);
}

void ScrollBarUILayer::scrollViewDidScroll(engine::ScrollView* view) {
    (void)view;
    updateFromScrollview();
}

void ScrollBarUILayer::Update(float dt) {
    if (!m_scrollView || !m_ctrl) return;
    float move = 0.0f;
    // The up button wins when both are held. Raising the thumb lowers the offset, the same
    // direction as the negative step in onScrollUp.
    if (m_up && m_up->IsSelected())
        move = dt * kHeldSpeed;
    else if (m_down && m_down->IsSelected())
        move = -dt * kHeldSpeed;
    else
        return;
    const engine::Point place = m_ctrl->GetPosition();
    m_ctrl->SetPosition(engine::Point{place.x, place.y + move});
    updateFromCtrlPos();
}

bool ScrollBarUILayer::ccTouchBegan(engine::Touch* touch) {
    if (!m_scrollView || !m_ctrl || !m_background || !IsVisibleWithAncestors()) return false;
    const engine::Point at = touch->getLocation();
    if (m_ctrl->ScreenRect().Contains(at)) {
        // Kept in the thumb's own space, so that ccTouchMoved can bring the same spot of the thumb
        // back under the finger at each move.
        m_grab = m_ctrl->ConvertToNodeSpace(at);
        return true;
    }
    if (m_background->ScreenRect().Contains(at)) {
        const engine::Size& thumb = m_ctrl->GetContentSize();
        scrollPointToPoint(engine::Point{thumb.width * 0.5f, thumb.height * 0.5f}, at);
    }
    return false;
}

void ScrollBarUILayer::ccTouchMoved(engine::Touch* touch) {
    if (!m_scrollView) return;
    scrollPointToPoint(m_grab, touch->getLocation());
}

bool ScrollBarUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "ctrl", m_ctrl, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "background", m_background, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upbtn", m_up, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "downbtn", m_down, VD_LAYOUT_PLACE);
}

engine::MenuHandler ScrollBarUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onScrollUp") return engine::MakeMenuHandler(&ScrollBarUILayer::onScrollUp);
    if (name == "onScrollDown") return engine::MakeMenuHandler(&ScrollBarUILayer::onScrollDown);
    return nullptr;
}

ScrollBarUILoader::ScrollBarUILoader() {
    On<ScrollBarUILayer>("vertical", [](ScrollBarUILayer& bar, const engine::LayoutProperty& p) {
        if (auto v = p.Bool()) bar.SetVertical(*v);
    });
}
