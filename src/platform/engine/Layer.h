// The engine's layer: a node that takes input. It is a touch, mouse, keyboard and
// back-key delegate, and registers itself while it is in the running scene:
// - with touch input enabled, with the touch dispatcher (all touches at once as a
//   standard delegate, or one by one as a targeted one, optionally swallowing) at its
//   touch priority, and with the mouse dispatcher at the same priority;
// - with the back key enabled, with the back-key and the keyboard dispatchers.
// It leaves them when it leaves the scene or the input is switched off.
//
// A layer takes the window's size when it is made and is placed by its bottom left
// (it ignores its anchor for its position). With the mouse proxy on, the left
// button's press, drags and release reach the layer's own touch handlers as touch 0 at
// the cursor, while the layer is registered for touches.
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public MouseDelegate, public KeyboardDelegate, public KeypadDelegate {
public:
    enum class TouchMode { kAllAtOnce, kOneByOne };

    Layer();
    static RefPtr<Layer> Create() { return MakeRef<Layer>(); }

    bool IsTouchEnabled() const { return m_touchEnabled; }
    void SetTouchEnabled(bool enabled);
    TouchMode GetTouchMode() const { return m_touchMode; }
    void SetTouchMode(TouchMode mode);
    int GetTouchPriority() const { return m_touchPriority; }
    void SetTouchPriority(int priority);
    // Only a layer taking touches one by one swallows them.
    bool IsSwallowsTouches() const { return m_swallowsTouches; }
    void SetSwallowsTouches(bool swallows);
    // Registers with the touch dispatcher by mode and priority, and with the mouse
    // dispatcher at that priority. Run when the layer enters the running scene with
    // touch input on; a layer whose touch input was withdrawn gets it back through it.
    virtual void RegisterWithTouchDispatcher();

    bool IsKeypadEnabled() const { return m_keypadEnabled; }
    void SetKeypadEnabled(bool enabled);

    bool IsMouseProxy() const { return m_mouseProxy; }
    void SetMouseProxy(bool proxy) { m_mouseProxy = proxy; }

    void OnEnter() override;
    void OnExit() override;

    bool ccMouseDown(const MouseEvent& event) override;
    bool ccMouseDragged(const MouseEvent& event) override;
    bool ccMouseUp(const MouseEvent& event) override;

private:
    void UnregisterTouch();
    void ChangeTouchRegistration();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::kAllAtOnce;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    bool m_mouseProxy = false;
    RefPtr<Touch> m_proxyTouch;  // the left button's touch, while it is down
};

// A plain coloured rectangle: its colour is the fill's and its opacity the fill's
// alpha. The fill is its own business, so it passes neither to its children.
class LayerColor : public Layer {
public:
    LayerColor(const Color4B& color, const Size& size);
    // The window's size.
    static RefPtr<LayerColor> Create(const Color4B& color);
    static RefPtr<LayerColor> Create(const Color4B& color, float width, float height);

    // The fill as one colour with its opacity for alpha.
    Color4B GetColor() const {
        const Color3B& rgb = Node::GetColor();
        return Color4B{rgb.r, rgb.g, rgb.b, GetOpacity()};
    }
    using Node::SetColor;
    void SetColor(const Color4B& color) {
        SetColor(Color3B{color.r, color.g, color.b});
        SetOpacity(color.a);
    }
};

}  // namespace engine
