// What the renderer reads of a node to place and colour it: its geometry (a node that
// ignores its anchor for its position is placed by its bottom left) and its displayed
// colour and opacity, its ancestors' cascade folded in. These are the only places where
// it does, so that what nodes add later (a rotation) reaches the drawing here and
// nowhere else.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"
#include "platform/render/Affine.h"
#include "platform/render/Rgba.h"

namespace render {

struct NodeGeometry {
    engine::Point position;
    engine::Point anchor{0.5f, 0.5f};
    engine::Size contentSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;  // degrees, clockwise
    float skewX = 0.0f;     // degrees; applied before the scale
    float skewY = 0.0f;
    // The position is where the bottom left sits (scenes and layers), not the anchor.
    bool ignoreAnchorForPosition = false;
};

NodeGeometry ReadGeometry(const engine::Node& node);

// The node's own space to its parent's: the content's bottom left is the origin, the
// skew, the scale and the rotation pivot on the anchor.
Affine LocalTransform(const NodeGeometry& geometry);

// The colour and opacity the node is shown with, its ancestors' already folded in: what
// its drawer multiplies its own colours by.
Rgba DisplayedColour(const engine::Node& node);

}  // namespace render
