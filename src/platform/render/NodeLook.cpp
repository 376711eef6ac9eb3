/*
 * Copies a node's placement into a plain struct and turns that into an affine transform, so the
 * arithmetic needs no node; the displayed colour is read separately.
 */
#include "platform/render/NodeLook.h"

#include <cmath>
#include <numbers>

namespace render {

NodeGeometry ReadGeometry(const engine::Node& node) {
    NodeGeometry g;
    g.position = node.GetPosition();
    g.anchor = node.GetAnchorPoint();
    g.contentSize = node.GetContentSize();
    g.scaleX = node.GetScaleX();
    g.scaleY = node.GetScaleY();
    g.rotation = node.GetRotation();
    g.skewX = node.GetSkewX();
    g.skewY = node.GetSkewY();
    g.ignoreAnchorForPosition = node.IsIgnoreAnchorPointForPosition();
    return g;
}

Affine LocalTransform(const NodeGeometry& g) {
    const float ax = g.anchor.x * g.contentSize.width;
    const float ay = g.anchor.y * g.contentSize.height;
    float ox = g.position.x, oy = g.position.y;
    // Moves the pivot to where the anchor of the unscaled content would be, so the bottom left
    // sits at the position only while scale, rotation and skew are neutral.
    if (g.ignoreAnchorForPosition) {
        ox += ax;
        oy += ay;
    }
    float cosine = 1.0f, sine = 0.0f;
    if (g.rotation != 0.0f) {
        const double radians = static_cast<double>(g.rotation) * std::numbers::pi / 180.0;
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
    // Clockwise in a space whose y runs up.
    Affine t{g.scaleX * cosine, -g.scaleX * sine, g.scaleY * sine, g.scaleY * cosine, 0.0f, 0.0f};
    if (g.skewX != 0.0f || g.skewY != 0.0f) {
        const auto tangent = [](float degrees) {
            return static_cast<float>(std::tan(static_cast<double>(degrees) * std::numbers::pi / 180.0));
        };
        t = t * Affine{1.0f, tangent(g.skewY), tangent(g.skewX), 1.0f, 0.0f, 0.0f};
    }
    // Solved last, from the finished linear part, so that the anchor lands on (ox, oy). With
    // content 100 wide, anchor 0.5, scale 2 and ox 200, tx is 200 - 2 * 50 = 100.
    t.tx = ox - (t.a * ax + t.c * ay);
    t.ty = oy - (t.b * ax + t.d * ay);
    return t;
}

Rgba DisplayedColour(const engine::Node& node) {
    const engine::Color3B c = node.GetDisplayedColor();
    return Rgba{c.r, c.g, c.b, node.GetDisplayedOpacity()};
}

}  // namespace render
