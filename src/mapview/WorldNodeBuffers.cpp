// The render grid of a loaded map and the buffer pairs its blocks own: creating them,
// writing changed quads in place, and the two hero-path buffers.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "mapview/WorldNode.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "world/GameWorld.h"

namespace {

constexpr const char* kGroup = "world_render";

// What 16-bit indices reach.
constexpr size_t kMaxBlockVertices = 65536;
// The hero-path buffers hold this many quads.
constexpr int kPathQuads = 25;

// Byte sizes as BufferData and BufferSubData expect them; the element counts alone would upload
// only a fraction of the data.
size_t Bytes(const VertexList& vertices) {
    return vertices.size() * sizeof(_TexturedVertex);
}
size_t Bytes(const IndexList& indices) {
    return indices.size() * sizeof(uint16_t);
}

}  // namespace

// Gives a buffer record its GL names if it has none yet, then allocates and fills both stores at
// exactly the size passed in. A record that already has names keeps them and only its contents are
// replaced, so calling this again on the same block leaks nothing. Empty vertices leave the record
// untouched, including its old index count, so a caller that wants an empty block must zero the
// count itself, as uploadBlock does.
void iWorldNode::createVBO(const VertexList& vertices, const IndexList& indices, single_vbo& buffer, gl::Enum usage,
                           SHADER_TYPE shader) {
    if (vertices.empty()) return;
    buffer.shader = shader;
    buffer.usage = usage;
    buffer.indexCount = static_cast<int32_t>(indices.size());
    // Capacity is what the store can hold, count is what gets drawn. Later updates may lower the
    // count, but updateVBO goes on measuring against the capacity.
    buffer.indexCapacity = static_cast<int32_t>(indices.size());
    buffer.mode = gl::kTriangles;
    if (buffer.vertexBuffer == 0) m_gl.GenBuffers(1, &buffer.vertexBuffer);
    if (buffer.indexBuffer == 0) m_gl.GenBuffers(1, &buffer.indexBuffer);
    m_gl.BindBuffer(gl::kArrayBuffer, buffer.vertexBuffer);
    m_gl.BufferData(gl::kArrayBuffer, static_cast<ptrdiff_t>(Bytes(vertices)), vertices.data(), usage);
    m_gl.BindBuffer(gl::kElementArrayBuffer, buffer.indexBuffer);
    m_gl.BufferData(gl::kElementArrayBuffer, static_cast<ptrdiff_t>(Bytes(indices)), indices.data(), usage);
    m_gl.BindBuffer(gl::kArrayBuffer, 0);
    m_gl.BindBuffer(gl::kElementArrayBuffer, 0);
    checkGlError(__FILE__, "createVBO", __LINE__);
}

// Overwrites quads from firstVertex onward without reallocating. With setCount the data passed in
// becomes all that the block draws, so firstVertex should then be 0; without it the drawn count
// stays and only the bytes change. A write that does not fit is dropped unless setCount is given,
// because a few changed quads cannot stand in for the whole block.
void iWorldNode::updateVBO(bool setCount, const VertexList& vertices, const IndexList& indices, single_vbo& buffer,
                           int firstVertex) {
    if (firstVertex < 0 || vertices.empty()) return;
    // The quads' place in the index buffer: six indices for every four vertices before
    // them. The buffers were made for whole quads, so the index capacity gives both.
    const size_t firstIndex = static_cast<size_t>(firstVertex / kQuadVertices) * kQuadIndices;
    // For example, a capacity of 60 indices means 10 quads and so 40 vertices. Writing one quad at
    // vertex 8 starts at index 12 and ends at index 18 and vertex 12, which fits.
    const size_t capacity = static_cast<size_t>(std::max(buffer.indexCapacity, 0));
    const size_t vertexCapacity = capacity / kQuadIndices * kQuadVertices;
    const bool fits = buffer.vertexBuffer != 0 && firstIndex + indices.size() <= capacity &&
                      static_cast<size_t>(firstVertex) + vertices.size() <= vertexCapacity;
    if (fits) {
        if (setCount) buffer.indexCount = static_cast<int32_t>(indices.size());
        m_gl.BindBuffer(gl::kArrayBuffer, buffer.vertexBuffer);
        m_gl.BufferSubData(gl::kArrayBuffer, static_cast<ptrdiff_t>(firstVertex * sizeof(_TexturedVertex)),
                           static_cast<ptrdiff_t>(Bytes(vertices)), vertices.data());
        m_gl.BindBuffer(gl::kElementArrayBuffer, buffer.indexBuffer);
        m_gl.BufferSubData(gl::kElementArrayBuffer, static_cast<ptrdiff_t>(firstIndex * sizeof(uint16_t)),
                           static_cast<ptrdiff_t>(Bytes(indices)), indices.data());
        m_gl.BindBuffer(gl::kArrayBuffer, 0);
        m_gl.BindBuffer(gl::kElementArrayBuffer, 0);
        checkGlError(__FILE__, "updateVBO", __LINE__);
    } else if (setCount) {
        // Made anew at the size the quads need now.
        createVBO(vertices, indices, buffer, buffer.usage, buffer.shader);
    }
}

// Allocates room for the path quads without filling it. The index count of 0 makes renderVBOMT
// skip both buffers until quads are written, and the capacity of 25 quads, or 150 indices, lets
// updateVBO write them in place. Existing names are reused, which matters because setupRenderGrid
// calls this for each map while releaseBuffers leaves these two buffers alone.
void iWorldNode::createHeroPathBuffers() {
    for (single_vbo* buffer : {&m_pathMarks, &m_targetMark}) {
        if (buffer->vertexBuffer == 0) m_gl.GenBuffers(1, &buffer->vertexBuffer);
        if (buffer->indexBuffer == 0) m_gl.GenBuffers(1, &buffer->indexBuffer);
        m_gl.BindBuffer(gl::kArrayBuffer, buffer->vertexBuffer);
        m_gl.BufferData(gl::kArrayBuffer, kPathQuads * kQuadVertices * sizeof(_TexturedVertex), nullptr,
                        gl::kStreamDraw);
        m_gl.BindBuffer(gl::kElementArrayBuffer, buffer->indexBuffer);
        m_gl.BufferData(gl::kElementArrayBuffer, kPathQuads * kQuadIndices * sizeof(uint16_t), nullptr,
                        gl::kStreamDraw);
        m_gl.BindBuffer(gl::kArrayBuffer, 0);
        m_gl.BindBuffer(gl::kElementArrayBuffer, 0);
        buffer->mode = gl::kTriangles;
        buffer->indexCount = 0;
        buffer->indexCapacity = kPathQuads * kQuadIndices;
        buffer->usage = gl::kStreamDraw;
        buffer->shader = SHADER_OVERLAND;
    }
    checkGlError(__FILE__, "createHeroPathBuffers", __LINE__);
}

// Brings one block's buffer in line with freshly built quads. With whole set the stores are
// allocated anew; otherwise updateVBO writes in place and falls back to createVBO when the block
// has outgrown its capacity. The lists are taken by non-const reference because an oversized block
// is cut in the caller's own lists.
void iWorldNode::uploadBlock(VertexList& vertices, IndexList& indices, single_vbo& buffer, gl::Enum usage,
                             SHADER_TYPE shader, bool whole, const char* operation) {
    if (vertices.size() > kMaxBlockVertices) {
        LOG_ERROR(kGroup, "%s: a block of %d vertices is cut to the %d that 16-bit indices reach", operation,
                  static_cast<int>(vertices.size()), static_cast<int>(kMaxBlockVertices));
        vertices.resize(kMaxBlockVertices);
        // Cutting the vertices alone would leave indices that point past the end. 65536 vertices
        // are 16384 quads, so at most 98304 indices stay.
        indices.resize(std::min(indices.size(), kMaxBlockVertices / kQuadVertices * kQuadIndices));
    }
    if (vertices.empty()) {
        // Nothing is left to draw; the buffer keeps its bytes for the next rebuild.
        buffer.indexCount = 0;
        return;
    }
    if (whole) {
        createVBO(vertices, indices, buffer, usage, shader);
        return;
    }
    // A block that held nothing so far gets what a rebuild needs to make its buffers.
    if (buffer.shader == SHADER_NONE) {
        buffer.shader = shader;
        buffer.usage = usage;
    }
    updateVBO(true, vertices, indices, buffer, 0);
}

// Deletes the buffers of all four cascades in one GL call and zeroes the names, so a second call
// finds nothing to delete. It needs the context that made the names; after a lost context
// forgetBuffers is used instead.
void iWorldNode::releaseBuffers() {
    std::vector<uint32_t> names;
    for (vbo_cascade* cascade : {&m_terrain, &m_fog, &m_shadows, &m_objects})
        for (vbo_grid& grid : *cascade)
            for (single_vbo& buffer : grid) {
                if (buffer.vertexBuffer != 0) names.push_back(buffer.vertexBuffer);
                if (buffer.indexBuffer != 0) names.push_back(buffer.indexBuffer);
                buffer.vertexBuffer = buffer.indexBuffer = 0;
            }
    if (names.empty()) return;
    m_gl.DeleteBuffers(static_cast<int>(names.size()), names.data());
    checkGlError(__FILE__, "releaseBuffers", __LINE__);
}

// Resets the records without any GL call, the two hero-path buffers included. The next createVBO
// or createHeroPathBuffers then sees names of 0 and generates new ones.
void iWorldNode::forgetBuffers() {
    for (vbo_cascade* cascade : {&m_terrain, &m_fog, &m_shadows, &m_objects})
        for (vbo_grid& grid : *cascade)
            for (single_vbo& buffer : grid) buffer = single_vbo{};
    m_pathMarks = single_vbo{};
    m_targetMark = single_vbo{};
}

void iWorldNode::setupRenderGrid() {
    const int width = m_world.GetWidth();
    const int height = m_world.GetHeight();
    // The map lies as a diamond in node space: cell (0, 0) is its top corner and (width, height)
    // its bottom one, with y growing upwards.
    m_top = getNodePoint(iPoint(0, 0));
    m_bottom = getNodePoint(iPoint(width, height));
    m_left = getNodePoint(iPoint(0, height));
    m_right = getNodePoint(iPoint(width, 0));

    const engine::Size& window = engine::Director::Instance().DesignSize();
    // Whole windows that fit into the map along each axis, rounded down. The larger of the two
    // becomes the side of the square grid.
    const int vertical = window.height > 0 ? static_cast<int>((m_top.y - m_bottom.y) / window.height) : 0;
    int horizontal = window.width > 0 ? static_cast<int>((m_right.x - m_left.x) / window.width) : 0;
    horizontal = std::max(horizontal, vertical);
    // A map smaller than the window still needs one block to draw into.
    const int count = std::max(1, std::min(horizontal * horizontal, gDeviceMgr.MaxRenderGrid()));
    // The root is rounded down so that the squared side stays within the device's limit. A map
    // three windows wide asks for 9 blocks; with a limit of 8 the side becomes 2 and the grid has
    // 4 blocks.
    m_gridSide = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))));
    m_gridCount = m_gridSide * m_gridSide;
    LOG_INFO(kGroup, "render grid count: %d", m_gridCount);
    m_blockWidth = (m_right.x - m_left.x) / static_cast<float>(m_gridSide);
    m_blockHeight = (m_top.y - m_bottom.y) / static_cast<float>(m_gridSide);
    m_showFog = true;

    m_blockRects.assign(static_cast<size_t>(m_gridCount), engine::Rect{});
    m_blockCells.assign(static_cast<size_t>(m_gridCount), {});
    // Blocks are numbered column by column from the bottom left. With a side of 3, block 5 is
    // column 1, row 2. The cell lists and the draw lists use the same index, so the numbering must
    // change everywhere or nowhere.
    for (int i = 0; i < m_gridCount; ++i) {
        m_blockRects[static_cast<size_t>(i)] =
            engine::Rect{{m_left.x + static_cast<float>(i / m_gridSide) * m_blockWidth,
                          m_bottom.y + static_cast<float>(i % m_gridSide) * m_blockHeight},
                         {m_blockWidth, m_blockHeight}};
    }
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            m_blockCells[static_cast<size_t>(getRenderGridIndex(iPoint(x, y)))].push_back(iPoint(x, y));
    // Fog also covers cells outside the map. Only those are collected here, with both ends of the
    // fog rectangle included, and getRenderGridIndex must give them an index below m_gridCount as
    // well.
    m_blockFogEdges.assign(static_cast<size_t>(m_gridCount), {});
    const iRect fogRect = m_world.getFullFogRect();
    for (int y = fogRect.y; y <= fogRect.y2(); ++y)
        for (int x = fogRect.x; x <= fogRect.x2(); ++x)
            if (!m_world.IsValidPos(x, y))
                m_blockFogEdges[static_cast<size_t>(getRenderGridIndex(iPoint(x, y)))].push_back(iPoint(x, y));

    // The old names have to be deleted while the records still hold them, so this comes before the
    // cascades are set up for the new grid.
    releaseBuffers();
    const int levels = this->levels();
    m_terrain.init(levels, m_gridCount);
    m_shadows.init(levels, m_gridCount);
    m_objects.init(levels, m_gridCount);
    // Fog takes its level count from LODLevels rather than from levels(), which is why drawMap
    // picks its fog level separately.
    m_fog.init(std::max(1, gDeviceMgr.LODLevels()), m_gridCount);

    prepareRenderList(m_world.getFullRect());
    createHeroPathBuffers();
    SetContentSize(
        engine::Size{static_cast<float>(width) * HalfCellWidth(), static_cast<float>(height) * HalfCellHeight()});
}

// At least 1, so that drawMap can take levels() - 1 as the last valid level.
int iWorldNode::levels() const {
    return std::clamp(gDeviceMgr.CascadeLevels(), 1, kMaxPrerenderLevels);
}
