/*
 * Routes each mouse event from its entry point through one on/off gate to the registered delegates
 * in list order. The state that links one event to the next is the set of claims kept beside each
 * delegate: a press that is taken sets one, drags consult it and the release clears it. Presses,
 * button follow-ups and the remaining events therefore take three separate branches, with
 * different rules for when delivery stops. Cursor news goes to the director before the gate.
 */
#include "platform/engine/MouseDispatcher.h"

#include "platform/engine/Director.h"
#include "platform/engine/MessageBox.h"

namespace engine {

Point MouseEvent::getLocation() const {
    return Director::Instance().ConvertToGL(locationInView);
}

void MouseDispatcher::Entry(const MouseEvent& event, int kind) {
    // The gate is only here: a direct call to mouseEvent delivers even while dispatching is off.
    if (m_dispatchEvents) mouseEvent(event, kind);
}

void MouseDispatcher::mouseEventMagnify(const MouseEvent& event) {
    Entry(event, kMagnify);
}

void MouseDispatcher::mouseEventMouseDown(const MouseEvent& event) {
    Entry(event, kMouseDown);
}

void MouseDispatcher::mouseEventMouseMoved(const MouseEvent& event) {
    // Set before delivery, so a handler that asks the director for the cursor already gets this
    // event's position.
    Director::Instance().SetCursorLocation(event.locationInView);
    Entry(event, kMouseMoved);
}

void MouseDispatcher::mouseEventMouseDragged(const MouseEvent& event) {
    Director::Instance().SetCursorLocation(event.locationInView);
    Entry(event, kMouseDragged);
}

void MouseDispatcher::mouseEventMouseUp(const MouseEvent& event) {
    Entry(event, kMouseUp);
}

void MouseDispatcher::mouseEventRightMouseDown(const MouseEvent& event) {
    Entry(event, kRightMouseDown);
}

void MouseDispatcher::mouseEventRightMouseDragged(const MouseEvent& event) {
    Entry(event, kRightMouseDragged);
}

void MouseDispatcher::mouseEventRightMouseUp(const MouseEvent& event) {
    Entry(event, kRightMouseUp);
}

void MouseDispatcher::mouseEventOtherMouseDown(const MouseEvent& event) {
    Entry(event, kOtherMouseDown);
}

void MouseDispatcher::mouseEventOtherMouseDragged(const MouseEvent& event) {
    Entry(event, kOtherMouseDragged);
}

void MouseDispatcher::mouseEventOtherMouseUp(const MouseEvent& event) {
    Entry(event, kOtherMouseUp);
}

void MouseDispatcher::mouseEventScrollWheel(const MouseEvent& event) {
    Entry(event, kScrollWheel);
}

void MouseDispatcher::mouseEventMouseEntered(const MouseEvent& event) {
    Director::Instance().SetCursorInWindow(true);
    Entry(event, kMouseEntered);
}

void MouseDispatcher::mouseEventMouseExited(const MouseEvent& event) {
    Director::Instance().SetCursorInWindow(false);
    Entry(event, kMouseExited);
}

namespace {

// Delivers a press; true when the handler took it and so holds the button.
bool Press(MouseDelegate& delegate, int kind, const MouseEvent& event) {
    switch (kind) {
        case kMouseDown:
            return delegate.ccMouseDown(event);
        case kRightMouseDown:
            return delegate.ccRightMouseDown(event);
        // Only kOtherMouseDown gets here, since mouseEvent calls Press for the three press kinds
        // alone.
        default:
            return delegate.ccOtherMouseDown(event);
    }
}

// The claim a drag or release of the kind belongs to, or null for other kinds.
bool* ClaimOf(MouseClaims& claims, int kind) {
    // The result points into the handler's own data, so writing through it changes the stored
    // claim.
    switch (kind) {
        case kMouseDown:
        case kMouseDragged:
        case kMouseUp:
            return &claims.left;
        case kRightMouseDown:
        case kRightMouseDragged:
        case kRightMouseUp:
            return &claims.right;
        case kOtherMouseDown:
        case kOtherMouseDragged:
        case kOtherMouseUp:
            return &claims.other;
        default:
            return nullptr;
    }
}

// A drag or release reaches the holder of its button, and for the left button also
// whoever gets all events.
void Follow(MouseDelegate& delegate, bool& held, int kind, const MouseEvent& event) {
    const bool left = kind == kMouseDragged || kind == kMouseUp;
    // If one delegate holds the left button and another gets all mouse events, kMouseUp reaches
    // both. A kRightMouseUp reaches only a delegate whose right claim is set, whatever
    // getsAllMouseEvents answers.
    if (!held && !(left && delegate.getsAllMouseEvents())) return;
    switch (kind) {
        case kMouseDragged:
            delegate.ccMouseDragged(event);
            break;
        case kMouseUp:
            delegate.ccMouseUp(event);
            break;
        case kRightMouseDragged:
            delegate.ccRightMouseDragged(event);
            break;
        case kRightMouseUp:
            delegate.ccRightMouseUp(event);
            break;
        case kOtherMouseDragged:
            delegate.ccOtherMouseDragged(event);
            break;
        default:
            delegate.ccOtherMouseUp(event);
            break;
    }
    // The claim ends after the callback and whatever it answered. For a delegate that was only
    // listening it was false already.
    if (kind == kMouseUp || kind == kRightMouseUp || kind == kOtherMouseUp) held = false;
}

// Moves, the wheel, entering, leaving, magnifying; true when handled.
bool Notify(MouseDelegate& delegate, int kind, const MouseEvent& event) {
    switch (kind) {
        case kMouseMoved:
            return delegate.ccMouseMoved(event);
        case kScrollWheel:
            return delegate.ccScrollWheel(event);
        case kMouseEntered:
            return delegate.ccMouseEntered(event);
        case kMouseExited:
            return delegate.ccMouseExited(event);
        default:
            return delegate.ccMagnified(event);
    }
}

bool IsPress(int kind) {
    return kind == kMouseDown || kind == kRightMouseDown || kind == kOtherMouseDown;
}

bool IsRelease(int kind) {
    return kind == kMouseUp || kind == kRightMouseUp || kind == kOtherMouseUp;
}

}  // namespace

void MouseDispatcher::mouseEvent(const MouseEvent& event, int kind) {
    // The test relies on the kinds running without gaps from 0 to kMagnify, the highest. A kind
    // numbered above it, such as 14, is refused until this bound moves too.
    if (kind < 0 || kind > kMagnify) {
        ENGINE_ASSERT_BOX("mouseEvent");
        return;
    }
    // Must live until the loop ends: registration changes that delegates ask for wait for the walk
    // to finish, so the handler and claim references stay valid across the callbacks.
    HandlerList<MouseDelegate, MouseClaims>::Walk walk(m_handlers);
    for (MouseHandler& handler : m_handlers.Handlers()) {
        MouseDelegate& delegate = *handler.delegate;
        bool* claim = ClaimOf(handler.data, kind);
        // Asked anew for each event, so a delegate disabled in mid-drag misses the rest of the
        // drag while it stays disabled.
        if (!delegate.mouseDelegateEnabled()) {
            // A holder that is passed over still lets its button go.
            if (claim && IsRelease(kind)) *claim = false;
            continue;
        }
        if (IsPress(kind)) {
            // The claim cannot be null here, because ClaimOf knows all three press kinds. A
            // refused press goes on to the next delegate and sets no claim.
            if (Press(delegate, kind, event)) {
                *claim = true;
                break;
            }
        } else if (claim) {
            // The loop goes on after the holder, since delegates that get all mouse events may
            // stand later in the list.
            Follow(delegate, *claim, kind, event);
        } else if (Notify(delegate, kind, event) && kind == kScrollWheel) {
            // Notify has run for every kind that reaches this branch, but its answer counts only
            // for the wheel: a move that was handled still goes to the next delegate.
            break;
        }
    }
}

void MouseDispatcher::addDelegate(MouseDelegate* delegate, int priority) {
    m_handlers.Add(delegate, priority);
}

void MouseDispatcher::removeDelegate(MouseDelegate* delegate) {
    m_handlers.Remove(delegate);
}

void MouseDispatcher::removeAllDelegates() {
    m_handlers.RemoveAll();
}

MouseHandler* MouseDispatcher::findHandler(const MouseDelegate* delegate) {
    if (!delegate) {
        ENGINE_ASSERT_BOX("findHandler");
        return nullptr;
    }
    return m_handlers.Find(delegate);
}

void MouseDispatcher::setPriority(int priority, MouseDelegate* delegate) {
    // The null test comes first, so SetPriority is asked only about a real pointer; its false
    // answer shows the same box.
    if (!delegate || !m_handlers.SetPriority(delegate, priority)) ENGINE_ASSERT_BOX("setPriority");
}

void MouseDispatcher::clearSwallowers() {
    // Button claims are left alone, so a drag in progress keeps its holder.
    for (MouseHandler& handler : m_handlers.Handlers()) handler.data.swallows = false;
}

void MouseDispatcher::Reset() {
    m_handlers.Clear();
    m_dispatchEvents = true;
}

}  // namespace engine
