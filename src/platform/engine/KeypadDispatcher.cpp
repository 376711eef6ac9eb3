/*
 * Both keys share one walk over the delegates, told which callback to make by a pointer to member.
 */
#include "platform/engine/KeypadDispatcher.h"

namespace engine {

void KeypadDispatcher::dispatchBackClicked() {
    Dispatch(&KeypadDelegate::keyBackClicked);
}

void KeypadDispatcher::dispatchMenuClicked() {
    Dispatch(&KeypadDelegate::keyMenuClicked);
}

void KeypadDispatcher::Dispatch(void (KeypadDelegate::*key)()) {
    // Must outlive the loop: a delegate that removes itself in its callback stays in the list
    // until this lock ends.
    HandlerList<KeypadDelegate, Nothing>::Walk walk(m_handlers);
    for (auto& handler : m_handlers.Handlers())
        if (handler.delegate->keypadDelegateEnabled()) (handler.delegate->*key)();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    m_handlers.Add(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_handlers.Remove(delegate);
}

}  // namespace engine
