// A picture of a node tree drawn on the CPU, for looking at layouts in tests before a
// GL renderer draws them: colour layers, sprites (their kept rectangle where the atlas
// packer put it), scale-9 patches, tiles and label glyphs, each tinted by its shown
// colour and opacity, children below z-order 0 under their parent and the rest over
// it, clipped to the scroll views that clip. Textures are read from their PNG files; rotation and scaling of the source
// pictures are nearest-pixel. Not a renderer: only what places and sizes look like.
#pragma once

#include "platform/engine/Node.h"
#include "support/Png.h"

namespace testing_support {

// The tree as the screen shows it, in an image of the given size on a background.
RgbaImage PreviewNodeTree(const engine::Node& root, int width, int height, uint32_t background = 0x202020ff);

}  // namespace testing_support
