// A button that is only a coloured rectangle: a colour layer child at its bottom left
// shows the normal colour, or the selected colour while the item is selected (pressed,
// or on in toggle or sticky mode; MenuItem.h). A colour's alpha is the layer's opacity.
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class MenuItemColor : public MenuItem {
public:
    MenuItemColor();
    static RefPtr<MenuItemColor> create() { return MakeRef<MenuItemColor>(); }

    LayerColor* ColorLayer() const { return m_layer; }
    const Color4B& NormalColor() const { return m_normalColor; }
    const Color4B& SelectedColor() const { return m_selectedColor; }
    // Shown at once unless the item is selected.
    void setNormalColor(const Color4B& color);
    // Shown at once only while the item is selected.
    void setSelectedColor(const Color4B& color);
    void setLayerToColor(const Color4B& color);
    // The item's size and the layer's.
    void updateContentSize(const Size& size);

protected:
    void ShowSelectedLook() override { setLayerToColor(m_selectedColor); }
    void ShowNormalLook() override { setLayerToColor(m_normalColor); }
    void ShowDisabledLook() override { setLayerToColor(m_normalColor); }

private:
    LayerColor* m_layer;  // a child: the item holds it
    Color4B m_normalColor;
    Color4B m_selectedColor;
};

}  // namespace engine
