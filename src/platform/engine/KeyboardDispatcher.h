// The full keyboard of the desktop variant (reached through the director), beside
// the back key. The host reports presses, releases and changes of the modifier keys;
// presses and releases reach every registered KeyboardDelegate whose
// keyboardDelegateEnabled answers true, in the order they registered, with no claiming
// and no stopping. A modifier change reaches nobody: the dispatcher keeps the bits for
// whoever asks. What a key means is for the receivers to decide (the key bindings of
// the settings compare events directly). Registrations change after the dispatch that
// asked for them (HandlerList.h), so a delegate added by a press gets only its release.
#pragma once

#include "platform/engine/HandlerList.h"
#include "platform/engine/KeyEvent.h"

namespace engine {

class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate() = default;

    virtual bool keyboardDelegateEnabled() { return true; }
    virtual void ccKeyDown(const KeyEvent&) {}
    virtual void ccKeyUp(const KeyEvent&) {}
};

class KeyboardDispatcher {
public:
    // The kinds of report.
    enum MessageType : int { kKeyDown = 0, kKeyUp = 1, kModifiersChanged = 2 };

    KeyboardDispatcher() = default;
    KeyboardDispatcher(const KeyboardDispatcher&) = delete;
    KeyboardDispatcher& operator=(const KeyboardDispatcher&) = delete;

    // The host's entry points.
    void keyboardEventKeyDown(const KeyEvent& event);
    void keyboardEventKeyUp(const KeyEvent& event);
    void keyboardEventModifierChanged(const KeyEvent& event);
    // A type other than the three shows the "Assert error" box and reaches nobody.
    void dispatchKeypadMSG(int type, const KeyEvent& event);

    // A null delegate, or one already registered, is ignored.
    void addDelegate(KeyboardDelegate* delegate);
    void removeDelegate(KeyboardDelegate* delegate);
    bool hasDelegate(const KeyboardDelegate* delegate) const { return m_handlers.Contains(delegate); }
    size_t delegateCount() const { return m_handlers.Handlers().size(); }

    // The modifier bits held, as of the last modifier change.
    int currentModifiers() const { return m_modifiers; }

    // No delegates, no modifiers (tests, engine reset).
    void Reset();

private:
    struct Nothing {};
    HandlerList<KeyboardDelegate, Nothing> m_handlers{HandlerList<KeyboardDelegate, Nothing>::Order::kRegistration};
    int m_modifiers = 0;
};

}  // namespace engine
