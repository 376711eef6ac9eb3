/*
 * Collects quads in a CPU array whose slots match those of the GL vertex buffer, and draws each
 * run that shares its state with one indexed call. Add decides whether a quad joins the open run
 * [m_first, m_end) or ends it; Flush settles the texture, sends the changed bytes and draws. A
 * second array mirrors what GL holds and outlives the frame, which is what makes the comparison in
 * Send possible. Init must succeed before anything is drawn, and BeginFrame must follow the last
 * Flush of a frame, as it discards an open run.
 */
#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace render {

namespace {

constexpr size_t kQuadBytes = sizeof(Quad);
constexpr int kStride = sizeof(QuadVertex);

// Bytes can be compared because four floats and four colour bytes fill the 20-byte vertex with no
// padding. A NaN with the same bits counts as equal, so it is not sent again every frame.
bool SameBytes(const Quad& a, const Quad& b) {
    return std::memcmp(&a, &b, sizeof(Quad)) == 0;
}

}  // namespace

// The capacity is clamped to 1..16384; at the upper end the last vertex index is 16384 * 4 - 1 =
// 65535, the largest a uint16_t holds.
QuadBatch::QuadBatch(GlState& state, TextureUploader& textures, MatrixStack& matrices, int capacity)
    : m_state(state),
      m_api(state.Api()),
      m_textures(textures),
      m_matrices(matrices),
      m_capacity(std::clamp(capacity, 1, kMaxCapacity)) {
    m_quads.resize(static_cast<size_t>(m_capacity));
    m_sent.resize(static_cast<size_t>(m_capacity));
}

QuadBatch::~QuadBatch() {
    const uint32_t buffers[2] = {m_vertexBuffer, m_indexBuffer};
    if (m_vertexBuffer || m_indexBuffer) m_api.DeleteBuffers(2, buffers);
}

bool QuadBatch::Init() {
    if (m_vertexBuffer && m_indexBuffer) return true;
    uint32_t buffers[2] = {};
    m_api.GenBuffers(2, buffers);
    if (!buffers[0] || !buffers[1]) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "quad batch: the GL context gave no buffers");
        return false;
    }
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    // Each quad: bottom left, bottom right, top left; top left, bottom right, top right.
    std::vector<uint16_t> indices(static_cast<size_t>(m_capacity) * 6);
    for (int q = 0; q < m_capacity; ++q) {
        // Quad 1 has base 4 and gets the indices 4, 5, 6, 6, 5, 7.
        const auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = static_cast<uint16_t>(base + 2);
        i[4] = static_cast<uint16_t>(base + 1);
        i[5] = static_cast<uint16_t>(base + 3);
    }
    m_api.BindBuffer(gl::kElementArrayBuffer, m_indexBuffer);
    m_api.BufferData(gl::kElementArrayBuffer, static_cast<ptrdiff_t>(indices.size() * sizeof(uint16_t)), indices.data(),
                     gl::kStaticDraw);
    m_api.BindBuffer(gl::kArrayBuffer, m_vertexBuffer);
    m_api.BufferData(gl::kArrayBuffer, static_cast<ptrdiff_t>(m_capacity * kQuadBytes), nullptr, gl::kDynamicDraw);
    // The vertex buffer was allocated without contents, so nothing in m_sent describes it yet.
    m_sentValid = 0;
    // The buffers were bound directly through the API, behind the state cache's back, so what it
    // remembers no longer holds.
    m_state.Invalidate();
    return true;
}

// Nothing is deleted, since the names died with their context. Zeroing them also keeps the
// destructor from deleting buffers of a later context that got the same names.
void QuadBatch::Forget() {
    m_vertexBuffer = m_indexBuffer = 0;
    m_sentValid = 0;
    m_first = m_end = 0;
    m_texture = nullptr;
    m_program = nullptr;
}

void QuadBatch::BeginFrame() {
    m_first = m_end = 0;
    m_texture = nullptr;
    m_program = nullptr;
    m_stats = BatchStats{};
}

// An empty run accepts any quad, because Add then takes the run's state from that quad.
bool QuadBatch::Joins(const GpuTexture* texture, const ShaderProgram& program, const BlendFactors& blend) const {
    if (m_end == m_first) return true;
    if (&program != m_program || !(blend == m_blend) || m_matrices.Revision() != m_matrixRevision) return false;
    if (texture == m_texture) return true;
    // A colour quad samples the batch's white block; colour quads alone take on the
    // texture that comes with one.
    if (!texture) return m_texture->hasWhite;
    // Reached with a textured quad: it may join only a run that has no texture yet, and only if
    // its atlas has white for the colour quads already there.
    return !m_texture && texture->hasWhite;
}

// All four corners get the same coordinates, so the whole quad samples one point and its size does
// not matter.
void QuadBatch::PointAtWhite(size_t first, size_t end, const GpuTexture& texture) {
    for (size_t q = first; q < end; ++q)
        for (QuadVertex* v : {&m_quads[q].bl, &m_quads[q].br, &m_quads[q].tl, &m_quads[q].tr}) {
            v->u = texture.whiteU;
            v->v = texture.whiteV;
        }
}

// The texture and program are kept as pointers until the run is flushed, so both must live that
// long.
void QuadBatch::Add(const Quad& quad, const GpuTexture* texture, ShaderProgram& program, const BlendFactors& blend) {
    if (!Joins(texture, program, blend)) Flush();
    if (m_end == static_cast<size_t>(m_capacity)) {
        Flush();
        // Slots can be reused within a frame because GL runs its commands in order: draws already
        // issued still see the old vertices.
        m_first = m_end = 0;
    }
    if (m_end == m_first) {
        m_program = &program;
        m_blend = blend;
        m_matrixRevision = m_matrices.Revision();
        m_texture = nullptr;
    }
    m_quads[m_end] = quad;
    ++m_end;
    if (texture && !m_texture) {
        // Colour quads gathered so far now sample this texture's white.
        m_texture = texture;
        // With colour quads in slots 0 and 1 and this quad in slot 2, m_end is 3 and slots 0 and 1
        // are repointed, leaving the new quad's own coordinates alone.
        PointAtWhite(m_first, m_end - 1, *texture);
    } else if (!texture && m_texture) {
        PointAtWhite(m_end - 1, m_end, *m_texture);
    }
}

// Trims matching quads from both ends and sends the one span between, including equal quads inside
// it. If only quad 2 of 0..4 changed, low is 2 and high is 3, so 80 bytes go to offset 160. The
// vertex buffer must already be bound.
void QuadBatch::Send(size_t first, size_t end) {
    // Quads past what GL holds differ by definition.
    size_t low = first;
    while (low < end && low < m_sentValid && SameBytes(m_quads[low], m_sent[low])) ++low;
    if (low == end) return;
    size_t high = end;
    while (high > low && high <= m_sentValid && SameBytes(m_quads[high - 1], m_sent[high - 1])) --high;
    const size_t bytes = (high - low) * kQuadBytes;
    m_api.BufferSubData(gl::kArrayBuffer, static_cast<ptrdiff_t>(low * kQuadBytes), static_cast<ptrdiff_t>(bytes),
                        &m_quads[low]);
    std::copy(m_quads.begin() + static_cast<ptrdiff_t>(low), m_quads.begin() + static_cast<ptrdiff_t>(high),
              m_sent.begin() + static_cast<ptrdiff_t>(low));
    m_sentValid = std::max(m_sentValid, high);
    m_stats.bytesSent += bytes;
}

// An attribute pointer refers to the array buffer bound when it is set, so the binding comes
// first. Colour bytes are normalised, 255 reaching the shader as 1.0.
void QuadBatch::SetUpVertexArrays() {
    m_api.BindBuffer(gl::kArrayBuffer, m_vertexBuffer);
    m_api.BindBuffer(gl::kElementArrayBuffer, m_indexBuffer);
    m_api.EnableVertexAttribArray(ShaderProgram::kVertexAttribPosition);
    m_api.EnableVertexAttribArray(ShaderProgram::kVertexAttribColor);
    m_api.EnableVertexAttribArray(ShaderProgram::kVertexAttribTexCoords);
    m_api.VertexAttribPointer(ShaderProgram::kVertexAttribPosition, 2, gl::kFloat, false, kStride,
                              offsetof(QuadVertex, x));
    m_api.VertexAttribPointer(ShaderProgram::kVertexAttribColor, 4, gl::kUnsignedByte, true, kStride,
                              offsetof(QuadVertex, r));
    m_api.VertexAttribPointer(ShaderProgram::kVertexAttribTexCoords, 2, gl::kFloat, false, kStride,
                              offsetof(QuadVertex, u));
    m_state.SetVertexSetupKnown();
}

void QuadBatch::Flush() {
    if (m_end == m_first) return;
    if (!m_vertexBuffer) {
        // No buffers (GL refused them): nothing can be drawn, and nothing piles up.
        m_first = m_end;
        return;
    }
    const GpuTexture* texture = m_texture;
    // A run of colour quads alone gets its white here, before Send, because this rewrites vertices
    // that are about to be compared and uploaded.
    if (!texture) {
        texture = m_textures.White();
        if (texture) PointAtWhite(m_first, m_end, *texture);
    }
    if (!m_state.VertexSetupKnown()) SetUpVertexArrays();
    Send(m_first, m_end);
    // The program must be in use before its uniforms are set, as GL writes them to the current
    // program.
    m_state.UseProgram(m_program->Name());
    m_program->SetUniformsForBuiltins(m_matrices);
    m_state.BindTexture(texture ? texture->name : 0);
    m_state.Blend(m_blend);
    const size_t quads = m_end - m_first;
    // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 2 = 120.
    m_api.DrawElements(gl::kTriangles, static_cast<int>(quads * 6), gl::kUnsignedShort, m_first * 6 * sizeof(uint16_t));
    ++m_stats.drawCalls;
    m_stats.quads += static_cast<int>(quads);
    // The next run starts behind this one, so the drawn quads stay in their slots for the next
    // frame's comparison.
    m_first = m_end;
    m_texture = nullptr;
}

}  // namespace render
