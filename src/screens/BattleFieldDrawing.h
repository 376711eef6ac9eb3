// The flat shapes the battle field draws over itself: the ray of a ray spell and the
// outlines of its debug switches. Each is made of colour layers, a straight band being
// one layer leaned by a skew, so they draw in the same batches as everything else.
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"

// The quadrilateral from, from + (0, thickness), to + (0, thickness), to.
engine::RefPtr<engine::LayerColor> MakeStrip(const engine::Point& from, const engine::Point& to, float thickness,
                                             const engine::Color3B& colour);
// A one-point line from one point to the other.
engine::RefPtr<engine::LayerColor> MakeLine(const engine::Point& from, const engine::Point& to,
                                            const engine::Color3B& colour);
// The outline of a hexagon of 80 x 40 points around the centre.
void AddHexOutline(engine::Node& parent, const engine::Point& centre, const engine::Color3B& colour);
// A white cross of two lines of the length, level and upright, over the centre.
void AddCross(engine::Node& parent, const engine::Point& centre, float length);
