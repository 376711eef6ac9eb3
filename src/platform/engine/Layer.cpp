/*
 * Keeps a layer's registrations with the input dispatchers in step with its settings and with
 * whether it is running. The setters record the wish and touch the dispatchers only while the
 * layer runs; OnEnter and OnExit do the rest. The mouse methods turn a press, its drags and its
 * release into one touch, held in m_proxyTouch from an accepted press to the release or until the
 * layer is unregistered.
 */
#include "platform/engine/Layer.h"

#include "platform/engine/Director.h"
#include "platform/engine/TouchDispatcher.h"

namespace engine {

Layer::Layer() {
    SetContentSize(Director::Instance().DesignSize());
    SetIgnoreAnchorPointForPosition(true);
}

void Layer::SetTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Outside the running scene the flag is enough: OnEnter reads it and registers then.
    if (!IsRunning()) return;
    if (enabled)
        RegisterWithTouchDispatcher();
    else
        UnregisterTouch();
}

// Mode, priority and swallowing are handed over at registration, so a change to one takes effect
// by leaving and registering again.
void Layer::ChangeTouchRegistration() {
    if (!m_touchEnabled || !IsRunning()) return;
    UnregisterTouch();
    RegisterWithTouchDispatcher();
}

void Layer::SetTouchMode(TouchMode mode) {
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    ChangeTouchRegistration();
}

void Layer::SetTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    ChangeTouchRegistration();
}

void Layer::SetSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    ChangeTouchRegistration();
}

// The setters and OnEnter call this virtual method, so an override also decides how the layer
// comes back after a change of mode or priority.
void Layer::RegisterWithTouchDispatcher() {
    Director& director = Director::Instance();
    if (m_touchMode == TouchMode::kAllAtOnce)
        director.GetTouchDispatcher().addStandardDelegate(this, m_touchPriority);
    else
        director.GetTouchDispatcher().addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    director.GetMouseDispatcher().addDelegate(this, m_touchPriority);
}

void Layer::UnregisterTouch() {
    Director& director = Director::Instance();
    director.GetTouchDispatcher().removeDelegate(this);
    director.GetMouseDispatcher().removeDelegate(this);
    // Ends a proxied press without telling the touch handlers; later drags and the release find no
    // touch and return false.
    m_proxyTouch.Reset();
}

void Layer::SetKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!IsRunning()) return;
    Director& director = Director::Instance();
    if (enabled) {
        director.GetKeypadDispatcher().addDelegate(this);
        director.GetKeyboardDispatcher().addDelegate(this);
    } else {
        director.GetKeypadDispatcher().removeDelegate(this);
        director.GetKeyboardDispatcher().removeDelegate(this);
    }
}

void Layer::OnEnter() {
    // Before the children enter: they register after it, so among equal priorities a
    // child is served before its parent.
    if (m_touchEnabled) RegisterWithTouchDispatcher();
    if (m_keypadEnabled) {
        Director& director = Director::Instance();
        director.GetKeypadDispatcher().addDelegate(this);
        director.GetKeyboardDispatcher().addDelegate(this);
    }
    Node::OnEnter();
}

void Layer::OnExit() {
    if (m_touchEnabled) UnregisterTouch();
    if (m_keypadEnabled) {
        Director& director = Director::Instance();
        director.GetKeypadDispatcher().removeDelegate(this);
        director.GetKeyboardDispatcher().removeDelegate(this);
    }
    Node::OnExit();
}

bool Layer::ccMouseDown(const MouseEvent& event) {
    // The layer may be known to the mouse dispatcher alone, so the press also asks whether it is
    // still registered for touches.
    if (!m_mouseProxy || !Director::Instance().GetTouchDispatcher().hasDelegate(this) || !touchDelegateEnabled())
        return false;
    RefPtr<Touch> touch = MakeRef<Touch>(0, event.getLocationInView());
    if (m_touchMode == TouchMode::kOneByOne) {
        // A refused press is not kept, so its drags and release are not taken either.
        if (!ccTouchBegan(touch.Get())) return false;
    } else {
        ccTouchesBegan(TouchSet{touch.Get()});
    }
    m_proxyTouch = touch;
    return true;
}

bool Layer::ccMouseDragged(const MouseEvent& event) {
    if (!m_proxyTouch) return false;
    // The handler may switch touch input off, which clears the member; this reference keeps the
    // touch alive through the call.
    RefPtr<Touch> touch = m_proxyTouch;
    touch->MoveTo(event.getLocationInView());
    if (m_touchMode == TouchMode::kOneByOne)
        ccTouchMoved(touch.Get());
    else
        ccTouchesMoved(TouchSet{touch.Get()});
    return true;
}

bool Layer::ccMouseUp(const MouseEvent& event) {
    if (!m_proxyTouch) return false;
    // Taken out of the member before the handler runs, so the press is already over if the handler
    // changes the layer's registration.
    RefPtr<Touch> touch = std::move(m_proxyTouch);
    touch->MoveTo(event.getLocationInView());
    if (m_touchMode == TouchMode::kOneByOne)
        ccTouchEnded(touch.Get());
    else
        ccTouchesEnded(TouchSet{touch.Get()});
    return true;
}

LayerColor::LayerColor(const Color4B& color, const Size& size) {
    // The four-part colour is split: red, green and blue become the node's colour and alpha its
    // opacity.
    SetColor(color);
    SetContentSize(size);
    SetCascadeColorEnabled(false);
    SetCascadeOpacityEnabled(false);
}

RefPtr<LayerColor> LayerColor::Create(const Color4B& color) {
    return MakeRef<LayerColor>(color, Director::Instance().DesignSize());
}

RefPtr<LayerColor> LayerColor::Create(const Color4B& color, float width, float height) {
    return MakeRef<LayerColor>(color, Size{width, height});
}

}  // namespace engine
