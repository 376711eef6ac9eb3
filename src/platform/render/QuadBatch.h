// The batching quad renderer. Quads (four vertices already in the target's space) are
// collected in order and drawn with as few draw calls as the order allows: a batch
// ends only when the texture, the program or the blending changes, when the matrix
// stack changes, or when the vertex buffer is full, and then it is drawn, never dropped.
// One index buffer of 16-bit indices, made once, serves every quad.
//
// Colour quads (colour layers, backgrounds) sample the white block of whatever atlas
// the batch draws from, so they take no batch of their own; a batch of colour quads
// alone takes the atlas of the first textured quad that follows, or the uploader's
// white texture.
//
// The vertices of a frame go into the buffer from its start, and each range is sent to
// GL only where it differs from what the buffer holds: a frame like the one before sends
// nothing, and one moved sprite sends only its own quad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/GlState.h"
#include "platform/render/MatrixStack.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureUploader.h"

namespace render {

struct QuadVertex {
    float x = 0.0f, y = 0.0f;
    float u = 0.0f, v = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;

    friend bool operator==(const QuadVertex&, const QuadVertex&) = default;
};
static_assert(sizeof(QuadVertex) == 20, "the vertex layout is fixed by the attribute pointers");

// Bottom left, bottom right, top left, top right of the picture.
struct Quad {
    QuadVertex bl, br, tl, tr;
};

struct BatchStats {
    int drawCalls = 0;
    int quads = 0;
    size_t bytesSent = 0;  // vertex bytes sent to GL
};

class QuadBatch {
public:
    // Quads a buffer holds: 65536 vertices are what 16-bit indices reach.
    static constexpr int kMaxCapacity = 16384;
    static constexpr int kDefaultCapacity = 4096;

    QuadBatch(GlState& state, TextureUploader& textures, MatrixStack& matrices, int capacity = kDefaultCapacity);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Makes the buffers; false, logged, when GL gives none.
    bool Init();
    int Capacity() const { return m_capacity; }

    // A quad of the texture; null texture makes it a colour quad (its texture
    // coordinates are set here).
    void Add(const Quad& quad, const GpuTexture* texture, ShaderProgram& program,
             const BlendFactors& blend = kStraightAlphaBlend);
    // Draws what is collected.
    void Flush();
    // A new frame writes from the buffer's start again; the counts start at 0.
    void BeginFrame();
    const BatchStats& Stats() const { return m_stats; }

    // The context is gone with the buffers: they are made again on the next Init.
    void Forget();

private:
    bool Joins(const GpuTexture* texture, const ShaderProgram& program, const BlendFactors& blend) const;
    void PointAtWhite(size_t first, size_t end, const GpuTexture& texture);
    void Send(size_t first, size_t end);
    void SetUpVertexArrays();

    GlState& m_state;
    gl::GlApi& m_api;
    TextureUploader& m_textures;
    MatrixStack& m_matrices;
    int m_capacity;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;

    std::vector<Quad> m_quads;  // this frame's, at their places in the buffer
    std::vector<Quad> m_sent;   // what the GL buffer holds
    size_t m_sentValid = 0;     // quads of m_sent that GL holds
    size_t m_first = 0;         // the open batch: [m_first, m_end)
    size_t m_end = 0;
    const GpuTexture* m_texture = nullptr;  // null while the batch holds colour quads only
    ShaderProgram* m_program = nullptr;
    BlendFactors m_blend;
    uint64_t m_matrixRevision = 0;
    BatchStats m_stats;
};

}  // namespace render
