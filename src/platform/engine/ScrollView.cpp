/*
 * Moves a container node inside a fixed window and keeps its position, which is the scroll offset,
 * within the limits Clamp works out. Drags and the wheel set the position at once, while an
 * animated move runs as an action on the container and Update reports its progress frame by frame.
 * These paths meet in Notify, which tells the delegate and then calls the OnScrolled hook. The
 * paged view builds on two hooks: OnDragEnded settles on a page, and OnScrolled reports the page
 * once the view is at rest.
 */
#include "platform/engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CompositeActions.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Scheduler.h"

namespace engine {

ScrollView::ScrollView() {
    SetTouchMode(TouchMode::kOneByOne);
    SetSwallowsTouches(true);
    SetMouseProxy(true);
    SetTouchEnabled(true);
    // Gives the view a container from the outset, since methods such as Clamp and GetContentOffset
    // read m_container without a null check.
    SetContainer(nullptr);
}

RefPtr<ScrollView> ScrollView::Create(const Size& viewSize, Node* container) {
    RefPtr<ScrollView> view = MakeRef<ScrollView>();
    // Sized first, as SetContainer works out the starting offset from the view size.
    view->SetViewSize(viewSize);
    if (container) view->SetContainer(container);
    return view;
}

void ScrollView::SetContentSize(const Size& size) {
    Layer::SetContentSize(size);
    if (m_container) m_container->SetPosition(Clamp(m_container->GetPosition()));
}

void ScrollView::SetContainer(Node* container) {
    RefPtr<Node> next(container);
    if (!next) {
        next = Node::Create();
        next->SetContentSize(GetViewSize());
    }
    if (next.Get() == m_container) return;
    // Has to run while m_container is still the old node, whose actions it stops.
    StopAnimation();
    if (m_container) RemoveChild(m_container, true);
    // Makes the position mean the container's bottom left corner, so it can serve as the offset
    // unchanged.
    next->SetIgnoreAnchorPointForPosition(true);
    next->SetAnchorPoint(Point{0, 0});
    AddChild(next.Get());
    m_container = next.Get();
    m_emptyContainer = !container;
    // Whatever it is, the new content starts at its start.
    m_container->SetPosition(Clamp(Point{0, MinContainerOffset().y}));
    // The starting position counts as already reported, so Update does not announce it.
    m_lastNotified = m_container->GetPosition();
}

Size ScrollView::GetContainerSize() const {
    const Size& size = m_container->GetContentSize();
    const float scale = m_container->GetScale();
    return Size{size.width * scale, size.height * scale};
}

void ScrollView::SetContainerSize(const Size& size) {
    m_container->SetContentSize(size);
    m_container->SetPosition(Clamp(m_container->GetPosition()));
}

void ScrollView::SetDirection(Direction direction) {
    m_direction = direction;
    m_container->SetPosition(Clamp(m_container->GetPosition()));
}

Point ScrollView::GetContentOffset() const {
    return m_container->GetPosition();
}

Point ScrollView::MinContainerOffset() const {
    const Size view = GetViewSize();
    const Size content = GetContainerSize();
    return Point{view.width - content.width, view.height - content.height};
}

Point ScrollView::MaxContainerOffset() const {
    return Point{0, 0};
}

// With a view 100 high and content 300 high, min.y is -200, so an offset of -250 becomes -200.
// With content 60 high, min.y is 40, which is returned whatever was asked and puts the content's
// top at the view's top.
Point ScrollView::Clamp(const Point& offset) const {
    const Point min = MinContainerOffset();
    const Point max = MaxContainerOffset();
    // Fitting content, and an axis that does not scroll, stay at the start.
    const float x = ScrollsX() && min.x < max.x ? std::clamp(offset.x, min.x, max.x) : max.x;
    const float y = ScrollsY() && min.y < max.y ? std::clamp(offset.y, min.y, max.y) : min.y;
    return Point{x, y};
}

bool ScrollView::CanScroll() const {
    const Point min = MinContainerOffset();
    return (ScrollsX() && min.x < 0.0f) || (ScrollsY() && min.y < 0.0f);
}

void ScrollView::SetContentOffset(const Point& offset, bool animated) {
    StopAnimation();
    const Point target = Clamp(offset);
    // With no distance to glide the move ends here, still with a notification, so a caller waiting
    // for one gets it.
    if (!animated || target == m_container->GetPosition()) {
        m_container->SetPosition(target);
        Notify();
        return;
    }
    m_animating = true;
    RefPtr<MoveTo> move = MoveTo::Create(kAnimationDuration, target);
    RefPtr<CallFunction> done = CallFunction::Create(this, MakeCallFunc(&ScrollView::AnimationDone));
    m_container->RunAction(Sequence::Create({move.Get(), done.Get()}).Get());
    // The action moves the container without telling the view, so Update runs each frame to notice
    // the movement and report it.
    Scheduler::Instance().ScheduleUpdate(this, 0, false);
}

// Leaves the content where the glide had brought it and reports nothing. It stops all actions on
// the container, not just the view's own glide.
void ScrollView::StopAnimation() {
    if (!m_animating) return;
    m_animating = false;
    if (m_container) m_container->StopAllActions();
    Scheduler::Instance().UnscheduleUpdate(this);
}

void ScrollView::AnimationDone() {
    // Cleared before Notify, because the paged view's OnScrolled reports no page while an
    // animation is on.
    m_animating = false;
    Scheduler::Instance().UnscheduleUpdate(this);
    Notify();
}

void ScrollView::Update(float dt) {
    (void)dt;
    if (m_container->GetPosition() != m_lastNotified) Notify();
}

void ScrollView::Notify() {
    // Recorded before the delegate runs, so an offset the delegate sets itself is not overwritten
    // by this older one.
    m_lastNotified = m_container->GetPosition();
    // Held: the delegate may drop the view's tree.
    RefPtr<ScrollView> self(this);
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
    OnScrolled();
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    // A second touch is refused while one is dragging.
    if (m_dragging || !IsVisibleWithAncestors() || !CanScroll()) return false;
    if (!ScreenRect().Contains(touch->getLocation())) return false;
    // A touch catches gliding content, and the drag goes on from there.
    StopAnimation();
    m_dragging = true;
    m_dragStart = GetContentOffset();
    return true;
}

// Adds the finger's step to the clamped offset, so overshoot is not stored up: at x = 0 a move of
// 30 right changes nothing, and 10 back left gives -10 at once.
void ScrollView::ccTouchMoved(Touch* touch) {
    if (!m_dragging) return;
    const Point now = touch->getLocation();
    const Point before = touch->getPreviousLocation();
    const Point offset = GetContentOffset();
    const Point moved{ScrollsX() ? offset.x + now.x - before.x : offset.x,
                      ScrollsY() ? offset.y + now.y - before.y : offset.y};
    const Point target = Clamp(moved);
    if (target == offset) return;
    m_container->SetPosition(target);
    Notify();
}

void ScrollView::ccTouchEnded(Touch* touch) {
    (void)touch;
    if (!m_dragging) return;
    // Cleared before the hook, so that a scroll made there already counts as not dragging.
    m_dragging = false;
    OnDragEnded(m_dragStart);
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    ccTouchEnded(touch);
}

void ScrollView::OnDragEnded(const Point& start) {
    (void)start;
}

// Content that overflows vertically takes the wheel first, and only otherwise does it move x. An
// amount of 2 lowers y by 40, towards the top, or raises x by 40, towards the left.
bool ScrollView::ccScrollWheel(const MouseEvent& event) {
    if (!IsVisibleWithAncestors() || !CanScroll() || !ScreenRect().Contains(event.getLocation())) return false;
    const float amount = event.getWheelDeltaY() != 0.0f ? event.getWheelDeltaY() : event.getWheelDeltaX();
    const Point offset = GetContentOffset();
    // Turning the wheel away from oneself shows what is above (or left).
    if (ScrollsY() && MinContainerOffset().y < 0.0f)
        SetContentOffset(Point{offset.x, offset.y - amount * kWheelStep});
    else
        SetContentOffset(Point{offset.x + amount * kWheelStep, offset.y});
    return true;
}

PagedScrollView::PagedScrollView() {
    SetDirection(Direction::kHorizontal);
}

RefPtr<PagedScrollView> PagedScrollView::Create(const Size& viewSize, Node* container) {
    RefPtr<PagedScrollView> view = MakeRef<PagedScrollView>();
    view->SetViewSize(viewSize);
    if (container) view->SetContainer(container);
    return view;
}

float PagedScrollView::PageLength() const {
    return Vertical() ? GetViewSize().height : GetViewSize().width;
}

int PagedScrollView::PageCount() const {
    const float page = PageLength();
    if (page <= 0.0f) return 1;
    const Size content = GetContainerSize();
    const float length = Vertical() ? content.height : content.width;
    // The small allowance keeps rounding from adding a page: a ratio of 3.0005 still gives 3.
    return std::max(1, static_cast<int>(std::ceil(length / page - 1e-3f)));
}

// For a vertical view 100 high with content 300 high, min.y is -200, so an offset of -100 lies 100
// along and is page 1.
int PagedScrollView::PageAt(const Point& offset) const {
    const float page = PageLength();
    if (page <= 0.0f) return 0;
    // Pages count from the start: the left, or the top (the lowest offset).
    const float along = Vertical() ? offset.y - MinContainerOffset().y : -offset.x;
    return std::clamp(static_cast<int>(std::lround(along / page)), 0, PageCount() - 1);
}

Point PagedScrollView::OffsetOfPage(int page) const {
    const float along = static_cast<float>(std::clamp(page, 0, PageCount() - 1)) * PageLength();
    const Point offset = GetContentOffset();
    // The other axis keeps its present offset.
    return Vertical() ? Point{offset.x, MinContainerOffset().y + along} : Point{-along, offset.y};
}

int PagedScrollView::CurrentPage() const {
    return PageAt(GetContentOffset());
}

void PagedScrollView::SetCurrentPage(int page, bool animated) {
    SetContentOffset(OffsetOfPage(page), animated);
}

void PagedScrollView::OnDragEnded(const Point& start) {
    const int from = PageAt(start);
    int page = CurrentPage();
    const Point now = GetContentOffset();
    // How far the content went towards the later pages.
    const float moved = Vertical() ? now.y - start.y : start.x - now.x;
    // With pages 100 long, a drag of 30 is still nearest its first page but passes the mark of 25,
    // so it turns one page. Stepping past either end is harmless, as OffsetOfPage clamps the page.
    if (page == from && std::fabs(moved) >= PageLength() * 0.25f) page += moved > 0.0f ? 1 : -1;
    SetCurrentPage(page, true);
}

// Pages passed during a drag or glide go unreported, so a glide from page 0 to 3 reports only 3.
void PagedScrollView::OnScrolled() {
    if (IsDragging() || IsAnimating()) return;
    const int page = CurrentPage();
    if (page == m_reportedPage) return;
    // Stored before the call, so a scroll made by the delegate does not report the same page
    // again.
    m_reportedPage = page;
    if (m_pageDelegate) m_pageDelegate->scrollViewDidChangePage(this, page);
}

bool PagedScrollView::ccScrollWheel(const MouseEvent& event) {
    if (!IsVisibleWithAncestors() || !CanScroll() || !ScreenRect().Contains(event.getLocation())) return false;
    const float amount = event.getWheelDeltaY() != 0.0f ? event.getWheelDeltaY() : event.getWheelDeltaX();
    if (amount == 0.0f) return false;
    SetCurrentPage(CurrentPage() + (amount > 0.0f ? -1 : 1), true);
    return true;
}

}  // namespace engine
