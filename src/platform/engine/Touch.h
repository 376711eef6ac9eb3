// One finger on the screen, and the interface of whoever takes touches.
//
// A touch keeps its number (0 to 4, the slot the dispatcher gave it when it began) and
// its locations in the view's coordinates (points of the design resolution from the
// window's top left): where it began, where it was before the last move and where it
// is. The Location forms give the same points in the engine's drawing coordinates
// (from the bottom left), the space of the nodes' screen rectangles.
//
// Delegates come in two kinds. A targeted delegate sees one touch at a time and claims
// it by answering true to its beginning; only the claimant sees its moves and its end,
// and a swallowing claimant keeps it from everyone after it. A standard delegate sees
// every touch no targeted delegate swallowed, all at once. Before every delivery the
// dispatcher asks touchDelegateEnabled; a delegate that answers false is passed over as
// if it were not registered.
#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Point.h"

namespace engine {

class Touch : public Object {
public:
    Touch(int id, const Point& locationInView)
        : m_id(id), m_start(locationInView), m_previous(locationInView), m_current(locationInView) {}

    int getID() const { return m_id; }
    Point getLocationInView() const { return m_current; }
    Point getPreviousLocationInView() const { return m_previous; }
    Point getStartLocationInView() const { return m_start; }
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;

    // The host's report of where the finger is now.
    void MoveTo(const Point& locationInView) {
        m_previous = m_current;
        m_current = locationInView;
    }

private:
    int m_id;
    Point m_start;
    Point m_previous;
    Point m_current;
};

using TouchSet = std::vector<Touch*>;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool touchDelegateEnabled() { return true; }

    // Targeted: true claims the touch.
    virtual bool ccTouchBegan(Touch*) { return false; }
    virtual void ccTouchMoved(Touch*) {}
    virtual void ccTouchEnded(Touch*) {}
    virtual void ccTouchCancelled(Touch*) {}

    // Standard: the touches of one report that nobody swallowed.
    virtual void ccTouchesBegan(const TouchSet&) {}
    virtual void ccTouchesMoved(const TouchSet&) {}
    virtual void ccTouchesEnded(const TouchSet&) {}
    virtual void ccTouchesCancelled(const TouchSet&) {}
};

}  // namespace engine
