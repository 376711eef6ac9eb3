/*
 * Follows fingers from the host's reports to the delegates. The handle methods match host ids to
 * slots, update the Touch objects there and pass them to Dispatch, which offers each touch to the
 * targeted delegates and then hands what is left to the standard ones as one set. A targeted
 * delegate's claims are stored with its handler, and they decide who hears of later moves and the
 * end. Slots are kept up to date even while m_dispatchEvents is off; only the delivery is skipped.
 */
#include "platform/engine/TouchDispatcher.h"

#include <algorithm>

#include "platform/engine/Director.h"

namespace engine {

Point Touch::getLocation() const {
    return Director::Instance().ConvertToGL(m_current);
}

Point Touch::getPreviousLocation() const {
    return Director::Instance().ConvertToGL(m_previous);
}

Point Touch::getStartLocation() const {
    return Director::Instance().ConvertToGL(m_start);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    // A delegate is of one kind at a time: the first registration wins until removeDelegate, and a
    // later one of the other kind is ignored.
    if (m_targeted.Contains(delegate)) return;
    m_standard.Add(delegate, priority);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (m_standard.Contains(delegate)) return;
    Targeted data;
    data.swallows = swallowsTouches;
    m_targeted.Add(delegate, priority, std::move(data));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    m_targeted.Remove(delegate);
    m_standard.Remove(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    m_targeted.RemoveAll();
    m_standard.RemoveAll();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return m_targeted.Contains(delegate) || m_standard.Contains(delegate);
}

// Gives -1 for an unregistered delegate; hasDelegate is the direct test for registration.
int TouchDispatcher::priorityOf(const TouchDelegate* delegate) const {
    if (const auto* handler = m_targeted.Find(delegate)) return handler->priority;
    if (const auto* handler = m_standard.Find(delegate)) return handler->priority;
    return -1;
}

bool TouchDispatcher::isTargeted(const TouchDelegate* delegate) const {
    return m_targeted.Contains(delegate);
}

void TouchDispatcher::touchesBegan(const TouchSet& touches) {
    Dispatch(touches, Phase::kBegan);
}

void TouchDispatcher::touchesMoved(const TouchSet& touches) {
    Dispatch(touches, Phase::kMoved);
}

void TouchDispatcher::touchesEnded(const TouchSet& touches) {
    Dispatch(touches, Phase::kEnded);
}

void TouchDispatcher::touchesCancelled(const TouchSet& touches) {
    Dispatch(touches, Phase::kCancelled);
}

// Walks the targeted handlers in list order for one touch. A claimant that swallows ends the walk
// and takes the touch out of left, so neither later targeted delegates nor the standard ones get
// it. Without swallowing the walk goes on, and several delegates can claim the same touch.
void TouchDispatcher::DispatchTargeted(Touch* touch, Phase phase, TouchSet& left) {
    for (auto& handler : m_targeted.Handlers()) {
        TouchDelegate* delegate = handler.delegate;
        const bool enabled = delegate->touchDelegateEnabled();
        auto& claimed = handler.data.claimed;
        const auto claim =
            std::find_if(claimed.begin(), claimed.end(), [&](const RefPtr<Touch>& t) { return t.Get() == touch; });
        if (phase == Phase::kBegan) {
            if (!enabled || !delegate->ccTouchBegan(touch)) continue;
            // The test keeps a touch from being listed twice for one handler.
            if (claim == claimed.end()) claimed.emplace_back(touch);
        } else {
            // Who did not claim the beginning hears nothing of the rest.
            if (claim == claimed.end()) continue;
            // The claim ends with its touch even when the claimant is not told.
            RefPtr<Touch> held = *claim;
            if (phase != Phase::kMoved) claimed.erase(claim);
            // A disabled claimant does not swallow either, so the touch goes on to the delegates
            // after it. On a move the claim stays, and delivery resumes once the delegate is
            // enabled again.
            if (!enabled) continue;
            if (phase == Phase::kMoved)
                delegate->ccTouchMoved(touch);
            else if (phase == Phase::kEnded)
                delegate->ccTouchEnded(touch);
            else
                delegate->ccTouchCancelled(touch);
        }
        if (handler.data.swallows) {
            left.erase(std::remove(left.begin(), left.end(), touch), left.end());
            return;
        }
    }
}

void TouchDispatcher::Dispatch(const TouchSet& touches, Phase phase) {
    if (touches.empty()) return;
    HandlerList<TouchDelegate, Targeted>::Walk targetedWalk(m_targeted);
    HandlerList<TouchDelegate, Standard>::Walk standardWalk(m_standard);
    // Held while the delegates run: one may end what it was handed.
    std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
    // A copy, because swallowing removes touches from it while the loop still runs over the
    // original set.
    TouchSet left = touches;
    for (Touch* touch : touches) DispatchTargeted(touch, phase, left);
    // Standard delegates are not called with an empty set.
    if (left.empty()) return;
    for (auto& handler : m_standard.Handlers()) {
        TouchDelegate* delegate = handler.delegate;
        if (!delegate->touchDelegateEnabled()) continue;
        switch (phase) {
            case Phase::kBegan:
                delegate->ccTouchesBegan(left);
                break;
            case Phase::kMoved:
                delegate->ccTouchesMoved(left);
                break;
            case Phase::kEnded:
                delegate->ccTouchesEnded(left);
                break;
            case Phase::kCancelled:
                delegate->ccTouchesCancelled(left);
                break;
        }
    }
}

// Gives each new finger the lowest free slot, whose index becomes the touch's number. With slots 0
// and 2 taken, the next finger gets 1.
void TouchDispatcher::handleTouchesBegin(const std::vector<HostTouch>& touches) {
    TouchSet began;
    for (const HostTouch& host : touches) {
        bool down = false;
        int free = -1;
        for (int slot = 0; slot < kMaxTouches; ++slot) {
            // An id counts only while its slot is occupied, since m_hostIds keeps old values after
            // a touch ends.
            if (m_slots[slot] && m_hostIds[slot] == host.hostId) down = true;
            if (!m_slots[slot] && free < 0) free = slot;
        }
        // A finger already down, or one with no slot free, is dropped. Its later reports find no
        // slot in Track and are ignored too.
        if (down || free < 0) continue;
        m_slots[free] = MakeRef<Touch>(free, host.locationInView);
        m_hostIds[free] = host.hostId;
        began.push_back(m_slots[free].Get());
    }
    if (m_dispatchEvents) touchesBegan(began);
}

// Moves the known touches to their reported places and returns them in the order of the report;
// unknown host ids are skipped. Ends and cancellations pass through here as well, so their last
// location is current before delegates see it. The returned pointers do not own the touches.
TouchSet TouchDispatcher::Track(const std::vector<HostTouch>& touches) {
    TouchSet tracked;
    for (const HostTouch& host : touches) {
        for (int slot = 0; slot < kMaxTouches; ++slot) {
            if (!m_slots[slot] || m_hostIds[slot] != host.hostId) continue;
            m_slots[slot]->MoveTo(host.locationInView);
            tracked.push_back(m_slots[slot].Get());
            break;
        }
    }
    return tracked;
}

void TouchDispatcher::handleTouchesMove(const std::vector<HostTouch>& touches) {
    const TouchSet moved = Track(touches);
    if (m_dispatchEvents) touchesMoved(moved);
}

void TouchDispatcher::handleTouchesEnd(const std::vector<HostTouch>& touches) {
    const TouchSet ended = Track(touches);
    // The slots are free before the delegates run, so a touch that begins in a
    // handler gets one; the touches themselves live while they are dispatched.
    std::vector<RefPtr<Touch>> held;
    for (Touch* touch : ended) held.push_back(std::move(m_slots[touch->getID()]));
    if (m_dispatchEvents) touchesEnded(ended);
}

void TouchDispatcher::handleTouchesCancel(const std::vector<HostTouch>& touches) {
    const TouchSet cancelled = Track(touches);
    // As in handleTouchesEnd, the slots are emptied first, and held keeps the touches alive until
    // the delivery is over.
    std::vector<RefPtr<Touch>> held;
    for (Touch* touch : cancelled) held.push_back(std::move(m_slots[touch->getID()]));
    if (m_dispatchEvents) touchesCancelled(cancelled);
}

int TouchDispatcher::activeTouches() const {
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const RefPtr<Touch>& t) { return !!t; }));
}

// Returns to an empty state without telling delegates: touches still down are dropped with no
// cancellation sent, and later reports for those fingers are ignored until they begin again.
void TouchDispatcher::Reset() {
    m_targeted.Clear();
    m_standard.Clear();
    for (RefPtr<Touch>& slot : m_slots) slot.Reset();
    m_hostIds.fill(0);
    m_dispatchEvents = true;
}

}  // namespace engine
