/*
 * Turns float positions, texture coordinates and byte colours into packed vertices, and numbers
 * the two triangles of a quad.
 */
#include "mapview/TexturedVertex.h"

#include <cmath>
#include <limits>

namespace {

// Positions beyond 16 bits are clamped: converting such a float would be undefined.
int16_t Coordinate(float value) {
    constexpr float kLow = std::numeric_limits<int16_t>::min();
    constexpr float kHigh = std::numeric_limits<int16_t>::max();
    // The negated test also catches NaN, which fails the comparison and becomes -32768 instead of
    // reaching the cast.
    if (!(value > kLow)) return std::numeric_limits<int16_t>::min();
    if (value >= kHigh) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::trunc(value));
}

}  // namespace

_TexturedVertex createVertex(float x, float y, float u, float v, const iRgba& colour, uint8_t unit) {
    _TexturedVertex vertex;
    vertex.x = Coordinate(x);
    vertex.y = Coordinate(y);
    vertex.u = u;
    vertex.v = v;
    vertex.r = colour.r / 255.0f;
    vertex.g = colour.g / 255.0f;
    vertex.b = colour.b / 255.0f;
    vertex.a = colour.a / 255.0f;
    vertex.unit = unit;
    return vertex;
}

_TexturedVertex createVertex(float x, float y, float u, float v) {
    _TexturedVertex vertex = createVertex(x, y, u, v, kWhite, 0);
    return vertex;
}

void AppendQuadIndices(IndexList& indices, int base) {
    // Base 4 gives 4, 5, 7, 7, 5, 6. The cast wraps past 65535, so base + 3 must fit 16 bits.
    for (int corner : {0, 1, 3, 3, 1, 2}) indices.push_back(static_cast<uint16_t>(base + corner));
}
