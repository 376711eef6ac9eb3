// How the engine's own node kinds draw, registered with every renderer: sprites,
// colour layers, bitmap-font labels, scale-9 and tiling sprites, and the clipping of
// scroll views. Menu items need none of their own: their looks are child sprites,
// scale-9 sprites or colour layers. Each kind multiplies its pictures by the colour
// and opacity the node shows (its own times what its ancestors pass down); a colour
// layer's fill is its own colour and opacity, so it shows as that colour.
#pragma once

#include "platform/render/NodeDrawers.h"

namespace render {

void RegisterEngineDrawers(NodeDrawers& drawers);

}  // namespace render
