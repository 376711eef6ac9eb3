#include "platform/gl/Gles2Api.h"

#include <GLES2/gl2.h>

namespace gl {

// The values the header writes out must be the driver's.
static_assert(kInvalidValue == GL_INVALID_VALUE && kInvalidOperation == GL_INVALID_OPERATION);
static_assert(kInvalidEnum == GL_INVALID_ENUM && kOutOfMemory == GL_OUT_OF_MEMORY);
static_assert(kTriangles == GL_TRIANGLES && kTriangleStrip == GL_TRIANGLE_STRIP);
static_assert(kShort == GL_SHORT && kUnsignedShort == GL_UNSIGNED_SHORT && kFloat == GL_FLOAT);
static_assert(kByte == GL_BYTE && kUnsignedByte == GL_UNSIGNED_BYTE);
static_assert(kArrayBuffer == GL_ARRAY_BUFFER && kElementArrayBuffer == GL_ELEMENT_ARRAY_BUFFER);
static_assert(kStreamDraw == GL_STREAM_DRAW && kStaticDraw == GL_STATIC_DRAW && kDynamicDraw == GL_DYNAMIC_DRAW);
static_assert(kTexture2D == GL_TEXTURE_2D && kTexture0 == GL_TEXTURE0);
static_assert(kBlend == GL_BLEND && kSrcAlpha == GL_SRC_ALPHA && kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA);
static_assert(kColorBufferBit == GL_COLOR_BUFFER_BIT);

namespace {

const void* Offset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

void Gles2Api::GenBuffers(int count, uint32_t* names) {
    glGenBuffers(count, names);
}
void Gles2Api::DeleteBuffers(int count, const uint32_t* names) {
    glDeleteBuffers(count, names);
}
void Gles2Api::BindBuffer(Enum target, uint32_t name) {
    glBindBuffer(target, name);
}
void Gles2Api::BufferData(Enum target, ptrdiff_t size, const void* data, Enum usage) {
    glBufferData(target, size, data, usage);
}
void Gles2Api::BufferSubData(Enum target, ptrdiff_t offset, ptrdiff_t size, const void* data) {
    glBufferSubData(target, offset, size, data);
}
void Gles2Api::EnableVertexAttribArray(uint32_t index) {
    glEnableVertexAttribArray(index);
}
void Gles2Api::DisableVertexAttribArray(uint32_t index) {
    glDisableVertexAttribArray(index);
}
void Gles2Api::VertexAttribPointer(uint32_t index, int components, Enum type, bool normalized, int stride,
                                   size_t offset) {
    glVertexAttribPointer(index, components, type, normalized ? GL_TRUE : GL_FALSE, stride, Offset(offset));
}
void Gles2Api::DrawElements(Enum mode, int count, Enum type, size_t offset) {
    glDrawElements(mode, count, type, Offset(offset));
}
void Gles2Api::DrawArrays(Enum mode, int first, int count) {
    glDrawArrays(mode, first, count);
}
void Gles2Api::UseProgram(uint32_t program) {
    glUseProgram(program);
}
int Gles2Api::GetUniformLocation(uint32_t program, const char* name) {
    return glGetUniformLocation(program, name);
}
void Gles2Api::Uniform1i(int location, int value) {
    glUniform1i(location, value);
}
void Gles2Api::Uniform1iv(int location, int count, const int* values) {
    glUniform1iv(location, count, values);
}
void Gles2Api::UniformMatrix4fv(int location, int count, bool transpose, const float* values) {
    glUniformMatrix4fv(location, count, transpose ? GL_TRUE : GL_FALSE, values);
}
void Gles2Api::ActiveTexture(Enum unit) {
    glActiveTexture(unit);
}
void Gles2Api::BindTexture(Enum target, uint32_t texture) {
    glBindTexture(target, texture);
}
void Gles2Api::Enable(Enum capability) {
    glEnable(capability);
}
void Gles2Api::Disable(Enum capability) {
    glDisable(capability);
}
void Gles2Api::BlendFunc(Enum source, Enum destination) {
    glBlendFunc(source, destination);
}
void Gles2Api::Viewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}
void Gles2Api::ClearColor(float red, float green, float blue, float alpha) {
    glClearColor(red, green, blue, alpha);
}
void Gles2Api::Clear(uint32_t mask) {
    glClear(mask);
}
Enum Gles2Api::GetError() {
    return glGetError();
}

Gles2Api& RealApi() {
    static Gles2Api api;
    return api;
}

}  // namespace gl
