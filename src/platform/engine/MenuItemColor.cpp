/*
 * Paints a menu item as one colour layer, repainting it at once when the colour now on show is
 * changed and otherwise storing the new colour for the next look change.
 */
#include "platform/engine/MenuItemColor.h"

namespace engine {

MenuItemColor::MenuItemColor() {
    RefPtr<LayerColor> layer = LayerColor::Create(Color4B{});
    AddChild(layer.Get());
    layer->SetPosition(Point{0, 0});
    layer->SetAnchorPoint(Point{0, 0});
    // This plain pointer outlives the local reference because AddChild has retained the layer.
    m_layer = layer.Get();
}

void MenuItemColor::setNormalColor(const Color4B& color) {
    m_normalColor = color;
    if (!IsSelected()) setLayerToColor(color);
}

void MenuItemColor::setSelectedColor(const Color4B& color) {
    m_selectedColor = color;
    if (IsSelected()) setLayerToColor(color);
}

void MenuItemColor::setLayerToColor(const Color4B& color) {
    m_layer->SetColor(Color3B{color.r, color.g, color.b});
    m_layer->SetOpacity(color.a);
}

void MenuItemColor::updateContentSize(const Size& size) {
    SetContentSize(size);
    m_layer->SetContentSize(size);
}

}  // namespace engine
