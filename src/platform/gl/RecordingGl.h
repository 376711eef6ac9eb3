// A GL table for tests and benchmarks that draws nothing and keeps what a driver would:
// every buffer's bytes with its data and sub-data calls applied, the bindings, the
// vertex attribute set-up, the program, uniforms and textures in use, and one record per
// draw call with the state it was made in (the scissor box among it). It raises the
// errors GLES2 raises for the misuses a renderer can make of buffers (no buffer bound, a
// sub-data range outside the buffer, an unknown target or usage) and answers codes a
// test injects, oldest first. Textures keep their size and pixels, shaders their source,
// programs their attribute bindings; a shader compiles unless its source holds the
// marker a test sets, and a program links when it has a compiled shader of each kind.
// Framebuffers are complete with a texture of some size attached; reading pixels gives
// zeros (nothing is drawn).
//
//   gl::RecordingGl fake;
//   gl::ScopedApi installed(fake);
//   ... draw ...
//   const auto* buffer = fake.FindBuffer(name);   // buffer->bytes, buffer->usage
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/GlApi.h"

namespace gl {

class RecordingGl final : public GlApi {
public:
    // Every call of the table, for counting.
    enum Op : int {
        kGenBuffers,
        kDeleteBuffers,
        kBindBuffer,
        kBufferData,
        kBufferSubData,
        kEnableVertexAttribArray,
        kDisableVertexAttribArray,
        kVertexAttribPointer,
        kDrawElements,
        kDrawArrays,
        kUseProgram,
        kGetUniformLocation,
        kUniform1i,
        kUniform1iv,
        kUniformMatrix4fv,
        kActiveTexture,
        kBindTexture,
        kEnable,
        kDisable,
        kBlendFunc,
        kViewport,
        kScissor,
        kClearColor,
        kClear,
        kGetError,
        kGenTextures,
        kDeleteTextures,
        kTexImage2D,
        kTexParameteri,
        kPixelStorei,
        kBlendFuncSeparate,
        kCreateShader,
        kDeleteShader,
        kShaderSource,
        kCompileShader,
        kGetShaderiv,
        kGetShaderInfoLog,
        kCreateProgram,
        kDeleteProgram,
        kAttachShader,
        kBindAttribLocation,
        kLinkProgram,
        kGetProgramiv,
        kGetProgramInfoLog,
        kGenFramebuffers,
        kDeleteFramebuffers,
        kBindFramebuffer,
        kFramebufferTexture2D,
        kCheckFramebufferStatus,
        kReadPixels,
        kFinish,
        kGetIntegerv,
        kGetString,
        kOpCount,
    };

    struct Buffer {
        Enum usage = 0;
        std::vector<uint8_t> bytes;
        int dataCalls = 0;     // BufferData calls that reached it
        int subDataCalls = 0;  // BufferSubData calls that changed it
    };
    struct AttribPointer {
        bool enabled = false;
        int components = 0;
        Enum type = 0;
        bool normalized = false;
        int stride = 0;
        size_t offset = 0;
        uint32_t buffer = 0;  // the array buffer bound when the pointer was set
    };
    static constexpr int kAttribs = 8;
    static constexpr int kTextureUnits = 16;
    struct BlendFactors {
        Enum sourceRgb = kOne;
        Enum destinationRgb = kZero;
        Enum sourceAlpha = kOne;
        Enum destinationAlpha = kZero;
        friend bool operator==(const BlendFactors&, const BlendFactors&) = default;
    };
    struct ScissorBox {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const ScissorBox&, const ScissorBox&) = default;
    };
    struct Texture {
        int width = 0;
        int height = 0;
        Enum format = 0;
        std::vector<uint8_t> pixels;  // as given (none for a null pointer)
        int imageCalls = 0;           // TexImage2D calls that reached it
        std::map<Enum, int> parameters;
    };
    struct Shader {
        Enum kind = 0;
        std::string source;
        bool compiled = false;
    };
    struct ProgramObject {
        std::vector<uint32_t> shaders;
        std::map<std::string, uint32_t> attribLocations;  // as bound before the link
        bool linked = false;
        int linkCalls = 0;
    };
    struct Draw {
        Enum mode = 0;
        int first = 0;  // DrawArrays
        int count = 0;
        Enum indexType = 0;  // DrawElements
        size_t offset = 0;
        uint32_t arrayBuffer = 0;
        uint32_t elementBuffer = 0;
        uint32_t program = 0;
        std::array<AttribPointer, kAttribs> attribs{};
        Enum activeUnit = 0;
        std::array<uint32_t, kTextureUnits> textures{};  // bound to TEXTURE_2D by unit
        bool blend = false;
        BlendFactors blendFactors;
        uint32_t framebuffer = 0;
        bool scissor = false;
        ScissorBox scissorBox;
    };

    void GenBuffers(int count, uint32_t* names) override;
    void DeleteBuffers(int count, const uint32_t* names) override;
    void BindBuffer(Enum target, uint32_t name) override;
    void BufferData(Enum target, ptrdiff_t size, const void* data, Enum usage) override;
    void BufferSubData(Enum target, ptrdiff_t offset, ptrdiff_t size, const void* data) override;
    void EnableVertexAttribArray(uint32_t index) override;
    void DisableVertexAttribArray(uint32_t index) override;
    void VertexAttribPointer(uint32_t index, int components, Enum type, bool normalized, int stride,
                             size_t offset) override;
    void DrawElements(Enum mode, int count, Enum type, size_t offset) override;
    void DrawArrays(Enum mode, int first, int count) override;
    void UseProgram(uint32_t program) override;
    int GetUniformLocation(uint32_t program, const char* name) override;
    void Uniform1i(int location, int value) override;
    void Uniform1iv(int location, int count, const int* values) override;
    void UniformMatrix4fv(int location, int count, bool transpose, const float* values) override;
    void ActiveTexture(Enum unit) override;
    void BindTexture(Enum target, uint32_t texture) override;
    void Enable(Enum capability) override;
    void Disable(Enum capability) override;
    void BlendFunc(Enum source, Enum destination) override;
    void Viewport(int x, int y, int width, int height) override;
    void Scissor(int x, int y, int width, int height) override;
    void ClearColor(float red, float green, float blue, float alpha) override;
    void Clear(uint32_t mask) override;
    Enum GetError() override;
    void GenTextures(int count, uint32_t* names) override;
    void DeleteTextures(int count, const uint32_t* names) override;
    void TexImage2D(Enum target, int level, Enum internalFormat, int width, int height, Enum format, Enum type,
                    const void* pixels) override;
    void TexParameteri(Enum target, Enum name, int value) override;
    void PixelStorei(Enum name, int value) override;
    void BlendFuncSeparate(Enum sourceRgb, Enum destinationRgb, Enum sourceAlpha, Enum destinationAlpha) override;
    uint32_t CreateShader(Enum kind) override;
    void DeleteShader(uint32_t shader) override;
    void ShaderSource(uint32_t shader, const char* source) override;
    void CompileShader(uint32_t shader) override;
    void GetShaderiv(uint32_t shader, Enum name, int* value) override;
    std::string GetShaderInfoLog(uint32_t shader) override;
    uint32_t CreateProgram() override;
    void DeleteProgram(uint32_t program) override;
    void AttachShader(uint32_t program, uint32_t shader) override;
    void BindAttribLocation(uint32_t program, uint32_t index, const char* name) override;
    void LinkProgram(uint32_t program) override;
    void GetProgramiv(uint32_t program, Enum name, int* value) override;
    std::string GetProgramInfoLog(uint32_t program) override;
    void GenFramebuffers(int count, uint32_t* names) override;
    void DeleteFramebuffers(int count, const uint32_t* names) override;
    void BindFramebuffer(Enum target, uint32_t framebuffer) override;
    void FramebufferTexture2D(Enum target, Enum attachment, Enum textureTarget, uint32_t texture, int level) override;
    Enum CheckFramebufferStatus(Enum target) override;
    void ReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) override;
    void Finish() override;
    void GetIntegerv(Enum name, int* value) override;
    std::string GetString(Enum name) override;

    // ---- What a test sets: the context's answers. The limits start at 4096 pixels
    // and 16 units, the renderer's name at "recording GL"; a name never set raises
    // the invalid-enum error (integers) or answers "" (strings, as with no context).
    void SetInteger(Enum name, int value) { m_integers[name] = value; }
    void SetString(Enum name, std::string value) { m_strings[name] = std::move(value); }

    // ---- What a test reads.
    // Null for a name never generated, or deleted.
    const Buffer* FindBuffer(uint32_t name) const;
    // The buffer's bytes as records of T (whole records only); empty for no buffer.
    template <class T>
    std::vector<T> Records(uint32_t name) const {
        std::vector<T> out;
        const Buffer* buffer = FindBuffer(name);
        if (!buffer) return out;
        out.resize(buffer->bytes.size() / sizeof(T));
        if (!out.empty()) std::memcpy(out.data(), buffer->bytes.data(), out.size() * sizeof(T));
        return out;
    }
    size_t LiveBuffers() const { return m_buffers.size(); }
    // 0 when nothing is bound; only the two buffer targets are kept.
    uint32_t Bound(Enum target) const;
    const std::vector<Draw>& Draws() const { return m_draws; }
    uint32_t Program() const { return m_program; }
    // The values last set at a location of the program in use then.
    const std::vector<int>& UniformInts(int location) const;
    const AttribPointer& Attrib(uint32_t index) const { return m_attribs[index % kAttribs]; }
    Enum ActiveUnit() const { return m_activeUnit; }
    uint32_t BoundTexture(int unit) const { return m_textures[static_cast<size_t>(unit) % kTextureUnits]; }

    // Null for a name never generated, or deleted.
    const Texture* FindTexture(uint32_t name) const;
    size_t LiveTextures() const { return m_texturesMade.size(); }
    const ProgramObject* FindProgram(uint32_t name) const;
    size_t LivePrograms() const { return m_programs.size(); }
    size_t LiveShaders() const { return m_shaders.size(); }
    size_t LiveFramebuffers() const { return m_framebuffers.size(); }
    uint32_t BoundFramebuffer() const { return m_framebuffer; }
    // The matrix last set at a location of the program in use then; none before.
    const std::vector<float>& UniformMatrix(int location) const;
    const BlendFactors& Blend() const { return m_blendFactors; }
    bool ScissorTest() const { return m_scissorTest; }
    const ScissorBox& CurrentScissor() const { return m_scissorBox; }
    // The last viewport set: x, y, width, height.
    const std::array<int, 4>& ViewportBox() const { return m_viewport; }
    // A shader whose source holds the marker fails to compile with the log text.
    void FailCompilingSourcesWith(std::string marker, std::string log) {
        m_failMarker = std::move(marker);
        m_failLog = std::move(log);
    }

    // Calls made of one kind, and of all kinds.
    uint64_t Count(Op op) const { return m_counts[op]; }
    uint64_t TotalCalls() const { return m_total; }
    // Raised (after any already pending) for GetError to report.
    void InjectError(Enum code) { m_errors.push_back(code); }
    size_t PendingErrors() const { return m_errors.size(); }
    // Forgets the draws and the call counts; buffers and state stay.
    void ClearRecord();

private:
    void Called(Op op) {
        ++m_counts[op];
        ++m_total;
    }
    void Raise(Enum code) { m_errors.push_back(code); }
    // The buffer bound to the target; null (and the error raised) for a bad target or
    // none bound.
    Buffer* BoundBuffer(Enum target);
    // The texture bound to the active unit; null (and the error raised) for a bad
    // target or none bound.
    Texture* BoundTexture2D(Enum target);
    Draw StateOfDraw() const;

    std::map<uint32_t, Buffer> m_buffers;
    uint32_t m_nextName = 1;
    uint32_t m_arrayBuffer = 0;
    uint32_t m_elementBuffer = 0;
    std::array<AttribPointer, kAttribs> m_attribs{};
    uint32_t m_program = 0;
    std::map<std::pair<uint32_t, std::string>, int> m_locations;
    std::map<std::pair<uint32_t, int>, std::vector<int>> m_uniformInts;
    Enum m_activeUnit = kTexture0;
    std::array<uint32_t, kTextureUnits> m_textures{};
    bool m_blend = false;
    BlendFactors m_blendFactors;
    bool m_scissorTest = false;
    ScissorBox m_scissorBox;
    std::map<std::pair<uint32_t, int>, std::vector<float>> m_uniformMatrices;
    std::map<uint32_t, Texture> m_texturesMade;
    uint32_t m_nextTexture = 1;
    std::map<uint32_t, Shader> m_shaders;
    std::map<uint32_t, ProgramObject> m_programs;
    uint32_t m_nextShaderOrProgram = 1;  // one namespace, as drivers share it
    std::string m_failMarker;
    std::string m_failLog;
    std::map<uint32_t, uint32_t> m_framebuffers;  // the texture at colour attachment 0
    uint32_t m_nextFramebuffer = 1;
    uint32_t m_framebuffer = 0;
    std::vector<Draw> m_draws;
    std::array<int, 4> m_viewport{};
    std::map<Enum, int> m_integers{{kMaxTextureSize, 4096}, {kMaxTextureImageUnits, 16}};
    std::map<Enum, std::string> m_strings{{kRenderer, "recording GL"}, {kVersion, "OpenGL ES 2.0 recording"}};
    std::array<uint64_t, kOpCount> m_counts{};
    uint64_t m_total = 0;
    std::deque<Enum> m_errors;
};

}  // namespace gl
