// The back key (Escape on the desktop) and the menu key, reached through the
// director. Each press reaches every registered KeypadDelegate whose
// keypadDelegateEnabled answers true, in the order they registered. Registrations
// change after the dispatch that asked for them (HandlerList.h).
#pragma once

#include <cstddef>

#include "platform/engine/HandlerList.h"

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;

    virtual bool keypadDelegateEnabled() { return true; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // The host's entry points.
    void dispatchBackClicked();
    void dispatchMenuClicked();

    // A null delegate, or one already registered, is ignored.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool hasDelegate(const KeypadDelegate* delegate) const { return m_handlers.Contains(delegate); }
    size_t delegateCount() const { return m_handlers.Handlers().size(); }

    // No delegates (tests, engine reset).
    void Reset() { m_handlers.Clear(); }

private:
    struct Nothing {};
    void Dispatch(void (KeypadDelegate::*key)());

    HandlerList<KeypadDelegate, Nothing> m_handlers{HandlerList<KeypadDelegate, Nothing>::Order::kRegistration};
};

}  // namespace engine
