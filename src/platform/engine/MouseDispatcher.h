// Mouse input of the desktop variant (reached through the director). The host turns
// each mouse event of the window into a MouseEvent and calls the dispatcher's entry
// point of its kind; the dispatcher hands it to the registered MouseDelegates in
// priority order (lower first; among equal priorities the one added later first).
//
// Buttons are claimed: the delegate that answers true to a button's press holds that
// button, and the press reaches nobody after it. The button's drags and its release
// then reach only the holder, and, for the left button, delegates that get all mouse
// events; the release ends the claim. A wheel turn that someone handles also goes no
// further. Every other event reaches every enabled delegate. Before each delivery the
// delegate's mouseDelegateEnabled is asked; a delegate that answers false is passed
// over (a release still ends its claim). Registrations change after the dispatch that
// asked for them (HandlerList.h).
#pragma once

#include "platform/engine/HandlerList.h"
#include "platform/engine/Point.h"

namespace engine {

struct MouseEvent {
    // In the view's coordinates (points of the design resolution from the top left).
    Point locationInView;
    // The wheel's two amounts; a magnification comes in the y amount.
    float wheelDeltaX = 0.0f;
    float wheelDeltaY = 0.0f;

    Point getLocationInView() const { return locationInView; }
    // In the engine's drawing coordinates (from the bottom left).
    Point getLocation() const;
    float getWheelDeltaX() const { return wheelDeltaX; }
    float getWheelDeltaY() const { return wheelDeltaY; }
};

// Every handler answers true when it handled the event; the defaults handle nothing.
class MouseDelegate {
public:
    virtual ~MouseDelegate() = default;

    virtual bool mouseDelegateEnabled() { return true; }
    // True: the left button's drags and releases arrive whoever holds the button.
    virtual bool getsAllMouseEvents() { return false; }

    virtual bool ccMouseDown(const MouseEvent&) { return false; }
    virtual bool ccMouseMoved(const MouseEvent&) { return false; }
    virtual bool ccMouseDragged(const MouseEvent&) { return false; }
    virtual bool ccMouseUp(const MouseEvent&) { return false; }
    virtual bool ccRightMouseDown(const MouseEvent&) { return false; }
    virtual bool ccRightMouseDragged(const MouseEvent&) { return false; }
    virtual bool ccRightMouseUp(const MouseEvent&) { return false; }
    virtual bool ccOtherMouseDown(const MouseEvent&) { return false; }
    virtual bool ccOtherMouseDragged(const MouseEvent&) { return false; }
    virtual bool ccOtherMouseUp(const MouseEvent&) { return false; }
    virtual bool ccScrollWheel(const MouseEvent&) { return false; }
    virtual bool ccMouseEntered(const MouseEvent&) { return false; }
    virtual bool ccMouseExited(const MouseEvent&) { return false; }
    virtual bool ccMagnified(const MouseEvent&) { return false; }
};

// The event kinds, numbered as the dispatcher's table numbers them.
enum MouseEventKind : int {
    kMouseDown = 0,
    kMouseMoved = 1,
    kMouseDragged = 2,
    kMouseUp = 3,
    kRightMouseDown = 4,
    kRightMouseDragged = 5,
    kRightMouseUp = 6,
    kOtherMouseDown = 7,
    kOtherMouseDragged = 8,
    kOtherMouseUp = 9,
    kScrollWheel = 10,
    kMouseEntered = 11,
    kMouseExited = 12,
    kMagnify = 13,
};

// What a registration keeps besides its delegate and priority.
struct MouseClaims {
    int enabledSelectors = 0;  // kept for the host, not used by dispatching
    bool swallows = false;     // likewise
    bool left = false;
    bool right = false;
    bool other = false;
};
using MouseHandler = HandlerList<MouseDelegate, MouseClaims>::Handler;

class MouseDispatcher {
public:
    MouseDispatcher() = default;
    MouseDispatcher(const MouseDispatcher&) = delete;
    MouseDispatcher& operator=(const MouseDispatcher&) = delete;

    // The host's entry points. Moves and drags also tell the director where the cursor
    // is, and entering and leaving whether it is in the window, even while
    // dispatching is off.
    void mouseEventMagnify(const MouseEvent& event);
    void mouseEventMouseDown(const MouseEvent& event);
    void mouseEventMouseMoved(const MouseEvent& event);
    void mouseEventMouseDragged(const MouseEvent& event);
    void mouseEventMouseUp(const MouseEvent& event);
    void mouseEventRightMouseDown(const MouseEvent& event);
    void mouseEventRightMouseDragged(const MouseEvent& event);
    void mouseEventRightMouseUp(const MouseEvent& event);
    void mouseEventOtherMouseDown(const MouseEvent& event);
    void mouseEventOtherMouseDragged(const MouseEvent& event);
    void mouseEventOtherMouseUp(const MouseEvent& event);
    void mouseEventScrollWheel(const MouseEvent& event);
    void mouseEventMouseEntered(const MouseEvent& event);
    void mouseEventMouseExited(const MouseEvent& event);

    // Delivers one event of a kind (0 to 13; any other shows the "Assert error" box
    // and reaches nobody).
    void mouseEvent(const MouseEvent& event, int kind);

    // A delegate already registered keeps its handler and priority.
    void addDelegate(MouseDelegate* delegate, int priority);
    void removeDelegate(MouseDelegate* delegate);
    void removeAllDelegates();
    // The delegate's handler, or null; a null delegate shows the "Assert error" box.
    MouseHandler* findHandler(const MouseDelegate* delegate);
    bool hasDelegate(const MouseDelegate* delegate) const { return m_handlers.Contains(delegate); }
    // A new priority, and the handlers sorted again; a null or unregistered delegate
    // shows the "Assert error" box and changes nothing.
    void setPriority(int priority, MouseDelegate* delegate);
    void clearSwallowers();
    const std::vector<MouseHandler>& handlers() const { return m_handlers.Handlers(); }

    bool isDispatchEvents() const { return m_dispatchEvents; }
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }

    // No delegates, dispatching on (tests, engine reset).
    void Reset();

private:
    void Entry(const MouseEvent& event, int kind);

    HandlerList<MouseDelegate, MouseClaims> m_handlers{HandlerList<MouseDelegate, MouseClaims>::Order::kPriority};
    bool m_dispatchEvents = true;
};

}  // namespace engine
