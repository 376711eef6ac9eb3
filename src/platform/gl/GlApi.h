// The OpenGL ES 2.0 calls the renderers make, as one table of virtual functions: the
// real one passes each call to the driver (Gles2Api), a test installs a recording fake
// (RecordingGl) that keeps every buffer's bytes and every draw instead. Code reaches the
// table through Api(), so the map view and the engine's renderer draw through the same
// one. The names and values are GLES2's own, written out here so that callers need no
// GL header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gl {

using Enum = uint32_t;

// The values of the calls below, as GLES2 numbers them.
inline constexpr Enum kNoError = 0;
inline constexpr Enum kInvalidEnum = 0x0500;
inline constexpr Enum kInvalidValue = 0x0501;
inline constexpr Enum kInvalidOperation = 0x0502;
inline constexpr Enum kOutOfMemory = 0x0505;

inline constexpr Enum kPoints = 0x0000;
inline constexpr Enum kTriangles = 0x0004;
inline constexpr Enum kTriangleStrip = 0x0005;

inline constexpr Enum kByte = 0x1400;
inline constexpr Enum kUnsignedByte = 0x1401;
inline constexpr Enum kShort = 0x1402;
inline constexpr Enum kUnsignedShort = 0x1403;
inline constexpr Enum kFloat = 0x1406;

inline constexpr Enum kArrayBuffer = 0x8892;
inline constexpr Enum kElementArrayBuffer = 0x8893;
inline constexpr Enum kStreamDraw = 0x88E0;
inline constexpr Enum kStaticDraw = 0x88E4;
inline constexpr Enum kDynamicDraw = 0x88E8;

inline constexpr Enum kTexture2D = 0x0DE1;
inline constexpr Enum kTexture0 = 0x84C0;

inline constexpr Enum kBlend = 0x0BE2;
inline constexpr Enum kScissorTest = 0x0C11;
inline constexpr Enum kZero = 0;
inline constexpr Enum kOne = 1;
inline constexpr Enum kSrcAlpha = 0x0302;
inline constexpr Enum kOneMinusSrcAlpha = 0x0303;

inline constexpr uint32_t kColorBufferBit = 0x00004000;

inline constexpr Enum kRgba = 0x1908;
inline constexpr Enum kTextureMagFilter = 0x2800;
inline constexpr Enum kTextureMinFilter = 0x2801;
inline constexpr Enum kTextureWrapS = 0x2802;
inline constexpr Enum kTextureWrapT = 0x2803;
inline constexpr Enum kUnpackAlignment = 0x0CF5;
inline constexpr Enum kPackAlignment = 0x0D05;

inline constexpr Enum kFragmentShader = 0x8B30;
inline constexpr Enum kVertexShader = 0x8B31;
inline constexpr Enum kCompileStatus = 0x8B81;
inline constexpr Enum kLinkStatus = 0x8B82;

inline constexpr Enum kFramebuffer = 0x8D40;
inline constexpr Enum kColorAttachment0 = 0x8CE0;
inline constexpr Enum kFramebufferComplete = 0x8CD5;
inline constexpr Enum kFramebufferIncompleteAttachment = 0x8CD6;
inline constexpr Enum kFramebufferIncompleteMissingAttachment = 0x8CD7;

inline constexpr Enum kMaxTextureSize = 0x0D33;
inline constexpr Enum kMaxTextureImageUnits = 0x8872;
inline constexpr Enum kRenderer = 0x1F01;
inline constexpr Enum kVersion = 0x1F02;

class GlApi {
public:
    virtual ~GlApi();

    // ---- Buffer objects.
    virtual void GenBuffers(int count, uint32_t* names) = 0;
    virtual void DeleteBuffers(int count, const uint32_t* names) = 0;
    virtual void BindBuffer(Enum target, uint32_t name) = 0;
    // A null data pointer makes a buffer of that size with undefined contents.
    virtual void BufferData(Enum target, ptrdiff_t size, const void* data, Enum usage) = 0;
    virtual void BufferSubData(Enum target, ptrdiff_t offset, ptrdiff_t size, const void* data) = 0;

    // ---- Vertex attributes and drawing. Offsets are into the bound buffer.
    virtual void EnableVertexAttribArray(uint32_t index) = 0;
    virtual void DisableVertexAttribArray(uint32_t index) = 0;
    virtual void VertexAttribPointer(uint32_t index, int components, Enum type, bool normalized, int stride,
                                     size_t offset) = 0;
    virtual void DrawElements(Enum mode, int count, Enum type, size_t offset) = 0;
    virtual void DrawArrays(Enum mode, int first, int count) = 0;

    // ---- Programs and uniforms (the program objects themselves are the engine's).
    virtual void UseProgram(uint32_t program) = 0;
    virtual int GetUniformLocation(uint32_t program, const char* name) = 0;
    virtual void Uniform1i(int location, int value) = 0;
    virtual void Uniform1iv(int location, int count, const int* values) = 0;
    virtual void UniformMatrix4fv(int location, int count, bool transpose, const float* values) = 0;

    // ---- Textures and fixed state.
    virtual void ActiveTexture(Enum unit) = 0;
    virtual void BindTexture(Enum target, uint32_t texture) = 0;
    virtual void Enable(Enum capability) = 0;
    virtual void Disable(Enum capability) = 0;
    virtual void BlendFunc(Enum source, Enum destination) = 0;
    virtual void Viewport(int x, int y, int width, int height) = 0;
    // In pixels of the bound framebuffer from its bottom left; drawing stays inside it
    // while kScissorTest is enabled.
    virtual void Scissor(int x, int y, int width, int height) = 0;
    virtual void ClearColor(float red, float green, float blue, float alpha) = 0;
    virtual void Clear(uint32_t mask) = 0;

    // The oldest error flag raised since the last query, which it clears; kNoError when
    // none is.
    virtual Enum GetError() = 0;

    // ---- The engine renderer's objects: textures, shaders, programs, framebuffers.
    virtual void GenTextures(int count, uint32_t* names) = 0;
    virtual void DeleteTextures(int count, const uint32_t* names) = 0;
    // Into the texture bound to the active unit; null pixels leave the image undefined.
    virtual void TexImage2D(Enum target, int level, Enum internalFormat, int width, int height, Enum format, Enum type,
                            const void* pixels) = 0;
    virtual void TexParameteri(Enum target, Enum name, int value) = 0;
    virtual void PixelStorei(Enum name, int value) = 0;
    // Separate factors for the colour and for the alpha channel.
    virtual void BlendFuncSeparate(Enum sourceRgb, Enum destinationRgb, Enum sourceAlpha, Enum destinationAlpha) = 0;

    virtual uint32_t CreateShader(Enum kind) = 0;
    virtual void DeleteShader(uint32_t shader) = 0;
    // The whole source as one string.
    virtual void ShaderSource(uint32_t shader, const char* source) = 0;
    virtual void CompileShader(uint32_t shader) = 0;
    virtual void GetShaderiv(uint32_t shader, Enum name, int* value) = 0;
    virtual std::string GetShaderInfoLog(uint32_t shader) = 0;
    virtual uint32_t CreateProgram() = 0;
    virtual void DeleteProgram(uint32_t program) = 0;
    virtual void AttachShader(uint32_t program, uint32_t shader) = 0;
    virtual void BindAttribLocation(uint32_t program, uint32_t index, const char* name) = 0;
    virtual void LinkProgram(uint32_t program) = 0;
    virtual void GetProgramiv(uint32_t program, Enum name, int* value) = 0;
    virtual std::string GetProgramInfoLog(uint32_t program) = 0;

    virtual void GenFramebuffers(int count, uint32_t* names) = 0;
    virtual void DeleteFramebuffers(int count, const uint32_t* names) = 0;
    // 0 is the context's own buffer.
    virtual void BindFramebuffer(Enum target, uint32_t framebuffer) = 0;
    virtual void FramebufferTexture2D(Enum target, Enum attachment, Enum textureTarget, uint32_t texture,
                                      int level) = 0;
    virtual Enum CheckFramebufferStatus(Enum target) = 0;
    // Rows from the bottom of the bound framebuffer up, as GL numbers them.
    virtual void ReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) = 0;
    // Waits until every call made so far has taken effect (timing in benchmarks).
    virtual void Finish() = 0;

    // ---- What the context is.
    // A limit or other integer state; the value is left as it is for a name unknown.
    virtual void GetIntegerv(Enum name, int* value) = 0;
    // GL_RENDERER, GL_VERSION and their kind; "" with no context current on this
    // thread (or a name unknown).
    virtual std::string GetString(Enum name) = 0;
};

// The table in use: the one installed, else the real one.
GlApi& Api();
// Puts a table in place of the current one and answers the one installed before (null
// for the real one). The caller keeps ownership.
GlApi* InstallApi(GlApi* api);

// Installs a table for the guard's lifetime.
class ScopedApi {
public:
    explicit ScopedApi(GlApi& api) : m_previous(InstallApi(&api)) {}
    ~ScopedApi() { InstallApi(m_previous); }
    ScopedApi(const ScopedApi&) = delete;
    ScopedApi& operator=(const ScopedApi&) = delete;

private:
    GlApi* m_previous;
};

}  // namespace gl
