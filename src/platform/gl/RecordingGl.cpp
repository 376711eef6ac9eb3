#include "platform/gl/RecordingGl.h"

#include <algorithm>

namespace gl {

namespace {

bool IsUsage(Enum usage) {
    return usage == kStreamDraw || usage == kStaticDraw || usage == kDynamicDraw;
}

}  // namespace

RecordingGl::Buffer* RecordingGl::BoundBuffer(Enum target) {
    uint32_t name = 0;
    if (target == kArrayBuffer) {
        name = m_arrayBuffer;
    } else if (target == kElementArrayBuffer) {
        name = m_elementBuffer;
    } else {
        Raise(kInvalidEnum);
        return nullptr;
    }
    const auto found = m_buffers.find(name);
    if (name == 0 || found == m_buffers.end()) {
        Raise(kInvalidOperation);
        return nullptr;
    }
    return &found->second;
}

void RecordingGl::GenBuffers(int count, uint32_t* names) {
    Called(kGenBuffers);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    // A generated name holds no buffer until it is first bound, as in GLES2; keeping it
    // from the start changes nothing a renderer can see.
    for (int i = 0; i < count; ++i) {
        names[i] = m_nextName++;
        m_buffers[names[i]];
    }
}

void RecordingGl::DeleteBuffers(int count, const uint32_t* names) {
    Called(kDeleteBuffers);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t name = names[i];
        if (name == 0) continue;
        m_buffers.erase(name);
        if (m_arrayBuffer == name) m_arrayBuffer = 0;
        if (m_elementBuffer == name) m_elementBuffer = 0;
    }
}

void RecordingGl::BindBuffer(Enum target, uint32_t name) {
    Called(kBindBuffer);
    if (target != kArrayBuffer && target != kElementArrayBuffer) {
        Raise(kInvalidEnum);
        return;
    }
    // Binding a name nobody generated makes its buffer, as GLES2 allows.
    if (name != 0) m_buffers[name];
    (target == kArrayBuffer ? m_arrayBuffer : m_elementBuffer) = name;
}

void RecordingGl::BufferData(Enum target, ptrdiff_t size, const void* data, Enum usage) {
    Called(kBufferData);
    if (!IsUsage(usage)) {
        Raise(kInvalidEnum);
        return;
    }
    if (size < 0) {
        Raise(kInvalidValue);
        return;
    }
    Buffer* buffer = BoundBuffer(target);
    if (!buffer) return;
    buffer->usage = usage;
    buffer->bytes.assign(static_cast<size_t>(size), 0);
    if (data && size > 0) std::memcpy(buffer->bytes.data(), data, static_cast<size_t>(size));
    ++buffer->dataCalls;
}

void RecordingGl::BufferSubData(Enum target, ptrdiff_t offset, ptrdiff_t size, const void* data) {
    Called(kBufferSubData);
    Buffer* buffer = BoundBuffer(target);
    if (!buffer) return;
    if (offset < 0 || size < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > buffer->bytes.size()) {
        Raise(kInvalidValue);
        return;
    }
    if (data && size > 0) std::memcpy(buffer->bytes.data() + offset, data, static_cast<size_t>(size));
    ++buffer->subDataCalls;
}

void RecordingGl::EnableVertexAttribArray(uint32_t index) {
    Called(kEnableVertexAttribArray);
    if (index >= kAttribs) {
        Raise(kInvalidValue);
        return;
    }
    m_attribs[index].enabled = true;
}

void RecordingGl::DisableVertexAttribArray(uint32_t index) {
    Called(kDisableVertexAttribArray);
    if (index >= kAttribs) {
        Raise(kInvalidValue);
        return;
    }
    m_attribs[index].enabled = false;
}

void RecordingGl::VertexAttribPointer(uint32_t index, int components, Enum type, bool normalized, int stride,
                                      size_t offset) {
    Called(kVertexAttribPointer);
    if (index >= kAttribs || components < 1 || components > 4 || stride < 0) {
        Raise(kInvalidValue);
        return;
    }
    AttribPointer& a = m_attribs[index];
    a.components = components;
    a.type = type;
    a.normalized = normalized;
    a.stride = stride;
    a.offset = offset;
    a.buffer = m_arrayBuffer;
}

void RecordingGl::DrawElements(Enum mode, int count, Enum type, size_t offset) {
    Called(kDrawElements);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    if (type != kUnsignedByte && type != kUnsignedShort) {
        Raise(kInvalidEnum);
        return;
    }
    Draw draw;
    draw.mode = mode;
    draw.count = count;
    draw.indexType = type;
    draw.offset = offset;
    draw.arrayBuffer = m_arrayBuffer;
    draw.elementBuffer = m_elementBuffer;
    draw.program = m_program;
    draw.attribs = m_attribs;
    draw.activeUnit = m_activeUnit;
    draw.textures = m_textures;
    draw.blend = m_blend;
    m_draws.push_back(draw);
}

void RecordingGl::DrawArrays(Enum mode, int first, int count) {
    Called(kDrawArrays);
    if (first < 0 || count < 0) {
        Raise(kInvalidValue);
        return;
    }
    Draw draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    draw.arrayBuffer = m_arrayBuffer;
    draw.elementBuffer = m_elementBuffer;
    draw.program = m_program;
    draw.attribs = m_attribs;
    draw.activeUnit = m_activeUnit;
    draw.textures = m_textures;
    draw.blend = m_blend;
    m_draws.push_back(draw);
}

void RecordingGl::UseProgram(uint32_t program) {
    Called(kUseProgram);
    m_program = program;
}

int RecordingGl::GetUniformLocation(uint32_t program, const char* name) {
    Called(kGetUniformLocation);
    if (program == 0 || !name) {
        Raise(kInvalidValue);
        return -1;
    }
    // Locations count per program from 0, in the order they are first asked for.
    int next = 0;
    for (const auto& [key, location] : m_locations)
        if (key.first == program) next = std::max(next, location + 1);
    return m_locations.try_emplace({program, std::string(name)}, next).first->second;
}

void RecordingGl::Uniform1i(int location, int value) {
    Called(kUniform1i);
    if (location == -1) return;
    m_uniformInts[{m_program, location}] = {value};
}

void RecordingGl::Uniform1iv(int location, int count, const int* values) {
    Called(kUniform1iv);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    if (location == -1) return;
    m_uniformInts[{m_program, location}].assign(values, values + count);
}

void RecordingGl::UniformMatrix4fv(int /*location*/, int count, bool transpose, const float* /*values*/) {
    Called(kUniformMatrix4fv);
    // GLES2 has no transposed matrices.
    if (count < 0 || transpose) Raise(kInvalidValue);
}

void RecordingGl::ActiveTexture(Enum unit) {
    Called(kActiveTexture);
    if (unit < kTexture0 || unit >= kTexture0 + kTextureUnits) {
        Raise(kInvalidEnum);
        return;
    }
    m_activeUnit = unit;
}

void RecordingGl::BindTexture(Enum target, uint32_t texture) {
    Called(kBindTexture);
    if (target != kTexture2D) {
        Raise(kInvalidEnum);
        return;
    }
    m_textures[m_activeUnit - kTexture0] = texture;
}

void RecordingGl::Enable(Enum capability) {
    Called(kEnable);
    if (capability == kBlend) m_blend = true;
}

void RecordingGl::Disable(Enum capability) {
    Called(kDisable);
    if (capability == kBlend) m_blend = false;
}

void RecordingGl::BlendFunc(Enum /*source*/, Enum /*destination*/) {
    Called(kBlendFunc);
}

void RecordingGl::Viewport(int /*x*/, int /*y*/, int width, int height) {
    Called(kViewport);
    if (width < 0 || height < 0) Raise(kInvalidValue);
}

void RecordingGl::ClearColor(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {
    Called(kClearColor);
}

void RecordingGl::Clear(uint32_t /*mask*/) {
    Called(kClear);
}

Enum RecordingGl::GetError() {
    Called(kGetError);
    if (m_errors.empty()) return kNoError;
    const Enum code = m_errors.front();
    m_errors.pop_front();
    return code;
}

const RecordingGl::Buffer* RecordingGl::FindBuffer(uint32_t name) const {
    const auto found = m_buffers.find(name);
    return found == m_buffers.end() ? nullptr : &found->second;
}

uint32_t RecordingGl::Bound(Enum target) const {
    if (target == kArrayBuffer) return m_arrayBuffer;
    if (target == kElementArrayBuffer) return m_elementBuffer;
    return 0;
}

const std::vector<int>& RecordingGl::UniformInts(int location) const {
    static const std::vector<int> kNone;
    const auto found = m_uniformInts.find({m_program, location});
    return found == m_uniformInts.end() ? kNone : found->second;
}

void RecordingGl::ClearRecord() {
    m_draws.clear();
    m_counts.fill(0);
    m_total = 0;
}

}  // namespace gl
