// The engine's touch dispatcher (reached through the director). The host reports
// fingers by its own ids; the dispatcher gives each a Touch numbered by the first free
// slot of five (a sixth finger is ignored) and hands it to the delegates (Touch.h):
// targeted ones first, in priority order (lower first; among equal priorities the one
// added later first), then the standard ones, in the same order, with what is left.
// Registrations change after the dispatch that asked for them (HandlerList.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/HandlerList.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"

namespace engine {

class TouchDispatcher {
public:
    static constexpr int kMaxTouches = 5;

    // A finger as the host reports it.
    struct HostTouch {
        int64_t hostId = 0;
        Point locationInView;
    };

    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate registers once, in one kind; a second registration is ignored.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // From either kind; the touches it claimed go with it.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    // -1 when the delegate is not registered (or waits to be).
    int priorityOf(const TouchDelegate* delegate) const;
    bool isTargeted(const TouchDelegate* delegate) const;

    // Off: the host's reports reach nobody (fingers are still tracked).
    bool isDispatchEvents() const { return m_dispatchEvents; }
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }

    // The host's entry points. A begin with an id already down, and a move or an end
    // of an id that is not, are ignored.
    void handleTouchesBegin(const std::vector<HostTouch>& touches);
    void handleTouchesMove(const std::vector<HostTouch>& touches);
    void handleTouchesEnd(const std::vector<HostTouch>& touches);
    void handleTouchesCancel(const std::vector<HostTouch>& touches);
    // How many fingers are down.
    int activeTouches() const;

    // Dispatches touches the caller made (layers that turn the mouse into a touch).
    void touchesBegan(const TouchSet& touches);
    void touchesMoved(const TouchSet& touches);
    void touchesEnded(const TouchSet& touches);
    void touchesCancelled(const TouchSet& touches);

    // No delegates, no fingers, dispatching on (tests, engine reset).
    void Reset();

private:
    enum class Phase { kBegan, kMoved, kEnded, kCancelled };
    struct Targeted {
        bool swallows = false;
        std::vector<RefPtr<Touch>> claimed;
    };
    struct Standard {};

    void Dispatch(const TouchSet& touches, Phase phase);
    void DispatchTargeted(Touch* touch, Phase phase, TouchSet& left);
    // The touches of the host ids that are down, moved to where the host says.
    TouchSet Track(const std::vector<HostTouch>& touches);

    HandlerList<TouchDelegate, Targeted> m_targeted{HandlerList<TouchDelegate, Targeted>::Order::kPriority};
    HandlerList<TouchDelegate, Standard> m_standard{HandlerList<TouchDelegate, Standard>::Order::kPriority};
    std::array<RefPtr<Touch>, kMaxTouches> m_slots;
    std::array<int64_t, kMaxTouches> m_hostIds{};
    bool m_dispatchEvents = true;
};

}  // namespace engine
