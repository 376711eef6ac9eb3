/*
 * The three host entry points lead into one dispatch, which either stores the modifier bits or
 * walks the delegates in list order. Key events carry their own modifiers, so a press or release
 * leaves the stored bits as they are.
 */
#include "platform/engine/KeyboardDispatcher.h"

#include "platform/engine/MessageBox.h"

namespace engine {

void KeyboardDispatcher::keyboardEventKeyDown(const KeyEvent& event) {
    dispatchKeypadMSG(kKeyDown, event);
}

void KeyboardDispatcher::keyboardEventKeyUp(const KeyEvent& event) {
    dispatchKeypadMSG(kKeyUp, event);
}

void KeyboardDispatcher::keyboardEventModifierChanged(const KeyEvent& event) {
    dispatchKeypadMSG(kModifiersChanged, event);
}

void KeyboardDispatcher::dispatchKeypadMSG(int type, const KeyEvent& event) {
    if (type == kModifiersChanged) {
        m_modifiers = event.getModifiers();
        return;
    }
    if (type != kKeyDown && type != kKeyUp) {
        ENGINE_ASSERT_BOX("dispatchKeypadMSG");
        return;
    }
    // Locks the list for the loop: a delegate may add or remove registrations from its callback
    // without invalidating the iteration.
    HandlerList<KeyboardDelegate, Nothing>::Walk walk(m_handlers);
    for (auto& handler : m_handlers.Handlers()) {
        KeyboardDelegate& delegate = *handler.delegate;
        // Asked just before each delivery, so an earlier receiver can switch a later one off for
        // the same event.
        if (!delegate.keyboardDelegateEnabled()) continue;
        if (type == kKeyDown)
            delegate.ccKeyDown(event);
        else
            delegate.ccKeyUp(event);
    }
}

void KeyboardDispatcher::addDelegate(KeyboardDelegate* delegate) {
    m_handlers.Add(delegate);
}

void KeyboardDispatcher::removeDelegate(KeyboardDelegate* delegate) {
    m_handlers.Remove(delegate);
}

void KeyboardDispatcher::Reset() {
    m_handlers.Clear();
    m_modifiers = 0;
}

}  // namespace engine
