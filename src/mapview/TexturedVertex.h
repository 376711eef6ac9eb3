// The vertex of every buffer of the map view, 32 bytes: a position in whole node points
// (two 16-bit integers keep the record small), texture coordinates, a colour as four
// floats and the index of the vertex's texture in its program's texture list. Quads are
// four vertices and six 16-bit indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A colour as bytes, red, green, blue, alpha.
struct iRgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const iRgba&) const = default;
};
inline constexpr iRgba kWhite{255, 255, 255, 255};

struct _TexturedVertex {
    int16_t x = 0;  // node points, truncated toward zero
    int16_t y = 0;
    float u = 0.0f;
    float v = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    uint8_t unit = 0;  // texture unit; written but bound to no attribute
    uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(_TexturedVertex) == 32);
static_assert(offsetof(_TexturedVertex, u) == 4 && offsetof(_TexturedVertex, r) == 12);
static_assert(offsetof(_TexturedVertex, unit) == 28);

using VertexList = std::vector<_TexturedVertex>;
using IndexList = std::vector<uint16_t>;

// A vertex in a colour and texture unit.
_TexturedVertex createVertex(float x, float y, float u, float v, const iRgba& colour, uint8_t unit);
// A white vertex; the unit stays that of a fresh vertex (0).
_TexturedVertex createVertex(float x, float y, float u, float v);

// Every quad's two triangles, with base the index of its first vertex: b, b+1, b+3,
// b+3, b+1, b+2, whichever corner the quad's vertices start at.
void AppendQuadIndices(IndexList& indices, int base);

// A sum of cell coordinates as a float, without overflowing on cells far off the map.
inline float Diagonal(int64_t a, int64_t b, int64_t c = 0) {
    return static_cast<float>(a + b + c);
}

inline constexpr int kQuadVertices = 4;
inline constexpr int kQuadIndices = 6;
