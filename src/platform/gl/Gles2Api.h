// The real table: every call goes to the GLES2 driver of the context current on this
// thread (Mesa's EGL for the off-screen context and the window).
#pragma once

#include "platform/gl/GlApi.h"

namespace gl {

// Each pure virtual call of GlApi needs its override here: one left out would make the class
// abstract, and RealApi could no longer create its instance. A call added to GlApi therefore has
// to be added here as well.
class Gles2Api final : public GlApi {
public:
    void GenBuffers(int count, uint32_t* names) override;
    void DeleteBuffers(int count, const uint32_t* names) override;
    void BindBuffer(Enum target, uint32_t name) override;
    // Replaces the whole store, so the old size and contents are gone; BufferSubData can write
    // only within the size set here.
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
    // Reports one flag per call, so clearing them all means calling until kNoError comes back.
    Enum GetError() override;
    void GenTextures(int count, uint32_t* names) override;
    // GL skips 0 and names not in use without an error. Where a deleted texture is bound in the
    // current context, the binding goes back to 0.
    void DeleteTextures(int count, const uint32_t* names) override;
    // Rows are read with the unpack alignment set through PixelStorei, 4 by default. RGBA rows of
    // bytes fit that at any width, since each pixel takes 4 bytes.
    void TexImage2D(Enum target, int level, Enum internalFormat, int width, int height, Enum format, Enum type,
                    const void* pixels) override;
    void TexParameteri(Enum target, Enum name, int value) override;
    void PixelStorei(Enum name, int value) override;
    void BlendFuncSeparate(Enum sourceRgb, Enum destinationRgb, Enum sourceAlpha, Enum destinationAlpha) override;
    uint32_t CreateShader(Enum kind) override;
    // A shader still attached to a program is only marked, and goes away once it is detached or
    // the program is deleted.
    void DeleteShader(uint32_t shader) override;
    void ShaderSource(uint32_t shader, const char* source) override;
    void CompileShader(uint32_t shader) override;
    void GetShaderiv(uint32_t shader, Enum name, int* value) override;
    std::string GetShaderInfoLog(uint32_t shader) override;
    uint32_t CreateProgram() override;
    void DeleteProgram(uint32_t program) override;
    void AttachShader(uint32_t program, uint32_t shader) override;
    void BindAttribLocation(uint32_t program, uint32_t index, const char* name) override;
    // A failure is not returned: ask GetProgramiv for kLinkStatus, then GetProgramInfoLog for the
    // reason.
    void LinkProgram(uint32_t program) override;
    void GetProgramiv(uint32_t program, Enum name, int* value) override;
    std::string GetProgramInfoLog(uint32_t program) override;
    void GenFramebuffers(int count, uint32_t* names) override;
    void DeleteFramebuffers(int count, const uint32_t* names) override;
    void BindFramebuffer(Enum target, uint32_t framebuffer) override;
    void FramebufferTexture2D(Enum target, Enum attachment, Enum textureTarget, uint32_t texture, int level) override;
    Enum CheckFramebufferStatus(Enum target) override;
    // The caller's buffer must have room for the whole rectangle: 2 by 3 pixels as RGBA bytes need
    // 24 bytes.
    void ReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) override;
    void Finish() override;
    void GetIntegerv(Enum name, int* value) override;
    std::string GetString(Enum name) override;
};

// The program's one real table.
Gles2Api& RealApi();

}  // namespace gl
