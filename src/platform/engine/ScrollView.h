// A scroll view: a window onto a larger node, its container. The view's own content
// size is the window (the view size); the container is its child, placed by its
// bottom left at the content offset, and the container's content size is what scrolls.
// Offsets stay within the limits: on an axis the view scrolls along, from the view
// size minus the content size (the far end: the top of the content shown at the
// view's top for y) up to 0; content smaller than the view stays at its start (left
// for x, top for y), as it does on an axis the view does not scroll along.
//
// Touches that begin inside the view while it can scroll drag the content; the mouse
// wheel scrolls it while the cursor is over it. Every change of the offset, also each
// frame of an animated one, tells the delegate. The view clips what it shows to its
// rectangle unless told otherwise (a renderer reads the flag), and menus inside it
// take only touches inside it.
//
// PagedScrollView moves by pages of the view's size: a drag ends on the nearest page,
// or on the next one when the drag went a quarter page that way, and the view reports
// its current page, telling its page delegate when the page changes.
#pragma once

#include "platform/engine/Layer.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"
#include "platform/engine/Touch.h"

namespace engine {

class ScrollView;
class PagedScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class PagedScrollViewDelegate {
public:
    virtual ~PagedScrollViewDelegate() = default;
    virtual void scrollViewDidChangePage(PagedScrollView* view, int page) = 0;
};

class ScrollView : public Layer {
public:
    enum class Direction { kHorizontal, kVertical, kBoth };
    static constexpr float kAnimationDuration = 0.15f;
    // Points per unit of the wheel.
    static constexpr float kWheelStep = 20.0f;

    ScrollView();
    static RefPtr<ScrollView> Create(const Size& viewSize, Node* container = nullptr);

    const Size& GetViewSize() const { return GetContentSize(); }
    void SetViewSize(const Size& size) { SetContentSize(size); }
    void SetContentSize(const Size& size) override;

    Node* GetContainer() const { return m_container; }
    // The new container replaces the old; null gives an empty one of the view's size.
    void SetContainer(Node* container);
    // Whether the container is the empty one the view made itself.
    bool HasOwnEmptyContainer() const { return m_emptyContainer; }
    // The container's size as shown (its content size times its scale).
    Size GetContainerSize() const;
    void SetContainerSize(const Size& size);

    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);
    bool IsClippingToBounds() const { return m_clipping; }
    void SetClippingToBounds(bool clipping) { m_clipping = clipping; }

    ScrollViewDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    Point GetContentOffset() const;
    // Kept within the limits; animated, the content glides there.
    void SetContentOffset(const Point& offset, bool animated = false);
    Point MinContainerOffset() const;
    Point MaxContainerOffset() const;
    // Whether the content is larger than the view along an axis the view scrolls.
    bool CanScroll() const;
    bool IsDragging() const { return m_dragging; }
    bool IsAnimating() const { return m_animating; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    bool ccScrollWheel(const MouseEvent& event) override;

    void Update(float dt) override;

protected:
    bool ScrollsX() const { return m_direction != Direction::kVertical; }
    bool ScrollsY() const { return m_direction != Direction::kHorizontal; }
    // The offset the limits allow nearest to the one asked for.
    Point Clamp(const Point& offset) const;
    // A drag has just ended at the current offset; start is where it began.
    virtual void OnDragEnded(const Point& start);
    virtual void OnScrolled() {}

private:
    void Notify();
    void AnimationDone();
    void StopAnimation();

    Node* m_container = nullptr;  // a child: the view holds it
    bool m_emptyContainer = false;
    Direction m_direction = Direction::kBoth;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_dragging = false;
    Point m_dragStart;
    bool m_animating = false;
    Point m_lastNotified;
};

class PagedScrollView : public ScrollView {
public:
    PagedScrollView();
    static RefPtr<PagedScrollView> Create(const Size& viewSize, Node* container = nullptr);

    // The pages along the view's direction (horizontal unless set vertical).
    int PageCount() const;
    // The page nearest the current offset, 0 first (the left, or the top).
    int CurrentPage() const;
    void SetCurrentPage(int page, bool animated = false);

    PagedScrollViewDelegate* GetPageDelegate() const { return m_pageDelegate; }
    void SetPageDelegate(PagedScrollViewDelegate* delegate) { m_pageDelegate = delegate; }

    bool ccScrollWheel(const MouseEvent& event) override;

protected:
    void OnDragEnded(const Point& start) override;
    void OnScrolled() override;

private:
    bool Vertical() const { return GetDirection() == Direction::kVertical; }
    float PageLength() const;
    int PageAt(const Point& offset) const;
    Point OffsetOfPage(int page) const;

    PagedScrollViewDelegate* m_pageDelegate = nullptr;
    int m_reportedPage = 0;
    bool m_settling = false;  // an animated turn is under way
};

}  // namespace engine
