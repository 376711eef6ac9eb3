/*
 * Picks the buffer records of the blocks that meet a rectangle, and builds the empty grids of a
 * cascade.
 */
#include "mapview/WorldRenderTypes.h"

namespace {

// Rectangles that only touch do not meet: a block beside the window draws nothing in it.
bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

}  // namespace

std::vector<iWorldRenderTypes::single_vbo> iWorldRenderTypes::vbo_grid::by_node_rect(
    const engine::Rect& rect, bool all, const std::vector<engine::Rect>& blockRects) const {
    std::vector<single_vbo> out;
    out.reserve(all ? size() : 8);
    // Without all, a block that has no rectangle in blockRects is left out, and the index test
    // must stay ahead of blockRects[i].
    for (size_t i = 0; i < size(); ++i)
        if (all || (i < blockRects.size() && Meet(rect, blockRects[i]))) out.push_back((*this)[i]);
    return out;
}

void iWorldRenderTypes::vbo_cascade::init(int levels, int blocks) {
    clear();
    // A negative count cast to size_t would become a huge size, so it gives an empty grid instead.
    for (int level = 0; level < levels; ++level) emplace_back(static_cast<size_t>(blocks > 0 ? blocks : 0));
}
