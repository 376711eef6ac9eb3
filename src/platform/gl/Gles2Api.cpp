/*
 * Forwards each virtual call to the GLES2 function of the same name, on whatever context is
 * current on the calling thread. Compile-time checks tie constants of GlApi.h to the driver
 * header's macros, which is what lets enum arguments go through untranslated. The methods add only
 * what the two interfaces disagree on: byte offsets become pointers, bools become GLboolean, and
 * logs and strings come back as std::string. Errors are not looked at here; the driver keeps its
 * flag until GetError is called. The class holds no state, so the single instance behind RealApi
 * can serve all callers.
 */
#include "platform/gl/Gles2Api.h"

#include <GLES2/gl2.h>

#include <string>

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
static_assert(kRgba == GL_RGBA && kUnpackAlignment == GL_UNPACK_ALIGNMENT && kPackAlignment == GL_PACK_ALIGNMENT);
static_assert(kTextureMagFilter == GL_TEXTURE_MAG_FILTER && kTextureMinFilter == GL_TEXTURE_MIN_FILTER);
static_assert(kTextureWrapS == GL_TEXTURE_WRAP_S && kTextureWrapT == GL_TEXTURE_WRAP_T);
static_assert(kVertexShader == GL_VERTEX_SHADER && kFragmentShader == GL_FRAGMENT_SHADER);
static_assert(kCompileStatus == GL_COMPILE_STATUS && kLinkStatus == GL_LINK_STATUS);
static_assert(kFramebuffer == GL_FRAMEBUFFER && kColorAttachment0 == GL_COLOR_ATTACHMENT0);
static_assert(kFramebufferComplete == GL_FRAMEBUFFER_COMPLETE);
static_assert(kFramebufferIncompleteAttachment == GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT);
static_assert(kFramebufferIncompleteMissingAttachment == GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT);
static_assert(kMaxTextureSize == GL_MAX_TEXTURE_SIZE && kMaxTextureImageUnits == GL_MAX_TEXTURE_IMAGE_UNITS);
static_assert(kRenderer == GL_RENDERER && kVersion == GL_VERSION);

namespace {

// With a buffer bound, GL reads the pointer argument's value as a byte offset into that buffer, so
// an offset of 12 travels as the address 12 and is not dereferenced. With no buffer bound the same
// value would be taken as a real address, so the buffer has to be bound before the calls that use
// this.
const void* Offset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// Shaders and programs have matching pairs of query functions, so the pair is passed in and the
// same steps serve both: ask for the length, then read the text into a string of that size.
template <class Length, class Read>
std::string InfoLog(uint32_t object, Length length, Read read) {
    // Starts at 0 because a failed query leaves the variable untouched; the log then comes out
    // empty.
    GLint size = 0;
    length(object, GL_INFO_LOG_LENGTH, &size);
    // GL counts the terminating null in the length, so 1 means an empty text and 0 means no log.
    if (size <= 1) return {};
    std::string log(static_cast<size_t>(size), '\0');
    GLsizei written = 0;
    read(object, size, &written, log.data());
    // The count written leaves out the null: a length of 20 gives 19 written, and the string is
    // cut to 19 so that no null character stays at its end.
    log.resize(static_cast<size_t>(written > 0 ? written : 0));
    return log;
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
// The attribute remembers the buffer bound to kArrayBuffer at this moment, so that binding has to
// come first; binding another buffer afterwards does not change the attribute.
void Gles2Api::VertexAttribPointer(uint32_t index, int components, Enum type, bool normalized, int stride,
                                   size_t offset) {
    glVertexAttribPointer(index, components, type, normalized ? GL_TRUE : GL_FALSE, stride, Offset(offset));
}
// The offset is in bytes into the element array buffer, not in indices: to start at the seventh
// 16-bit index, pass 12.
void Gles2Api::DrawElements(Enum mode, int count, Enum type, size_t offset) {
    glDrawElements(mode, count, type, Offset(offset));
}
void Gles2Api::DrawArrays(Enum mode, int first, int count) {
    glDrawArrays(mode, first, count);
}
void Gles2Api::UseProgram(uint32_t program) {
    glUseProgram(program);
}
// Answers -1 for a name that is no active uniform of the program; the Uniform calls ignore that
// location silently.
int Gles2Api::GetUniformLocation(uint32_t program, const char* name) {
    return glGetUniformLocation(program, name);
}
void Gles2Api::Uniform1i(int location, int value) {
    glUniform1i(location, value);
}
void Gles2Api::Uniform1iv(int location, int count, const int* values) {
    glUniform1iv(location, count, values);
}
// GLES2 accepts only GL_FALSE for transpose; true raises an invalid value and leaves the uniform
// as it was.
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
void Gles2Api::Scissor(int x, int y, int width, int height) {
    glScissor(x, y, width, height);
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

void Gles2Api::GenTextures(int count, uint32_t* names) {
    glGenTextures(count, names);
}
void Gles2Api::DeleteTextures(int count, const uint32_t* names) {
    glDeleteTextures(count, names);
}
void Gles2Api::TexImage2D(Enum target, int level, Enum internalFormat, int width, int height, Enum format, Enum type,
                          const void* pixels) {
    // GL declares the internal format as a signed GLint, hence the cast. The 0 is the border
    // width, which GLES2 requires to be 0.
    glTexImage2D(target, level, static_cast<GLint>(internalFormat), width, height, 0, format, type, pixels);
}
void Gles2Api::TexParameteri(Enum target, Enum name, int value) {
    glTexParameteri(target, name, value);
}
void Gles2Api::PixelStorei(Enum name, int value) {
    glPixelStorei(name, value);
}
void Gles2Api::BlendFuncSeparate(Enum sourceRgb, Enum destinationRgb, Enum sourceAlpha, Enum destinationAlpha) {
    glBlendFuncSeparate(sourceRgb, destinationRgb, sourceAlpha, destinationAlpha);
}
uint32_t Gles2Api::CreateShader(Enum kind) {
    return glCreateShader(kind);
}
void Gles2Api::DeleteShader(uint32_t shader) {
    glDeleteShader(shader);
}
void Gles2Api::ShaderSource(uint32_t shader, const char* source) {
    // One string with a null length array makes the driver read up to the terminating null. GL
    // copies the text, so the caller's buffer may go away after the call.
    glShaderSource(shader, 1, &source, nullptr);
}
void Gles2Api::CompileShader(uint32_t shader) {
    glCompileShader(shader);
}
void Gles2Api::GetShaderiv(uint32_t shader, Enum name, int* value) {
    glGetShaderiv(shader, name, value);
}
std::string Gles2Api::GetShaderInfoLog(uint32_t shader) {
    return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}
uint32_t Gles2Api::CreateProgram() {
    return glCreateProgram();
}
void Gles2Api::DeleteProgram(uint32_t program) {
    glDeleteProgram(program);
}
void Gles2Api::AttachShader(uint32_t program, uint32_t shader) {
    glAttachShader(program, shader);
}
// Takes effect at the next LinkProgram; a program already linked keeps its locations until then.
void Gles2Api::BindAttribLocation(uint32_t program, uint32_t index, const char* name) {
    glBindAttribLocation(program, index, name);
}
void Gles2Api::LinkProgram(uint32_t program) {
    glLinkProgram(program);
}
void Gles2Api::GetProgramiv(uint32_t program, Enum name, int* value) {
    glGetProgramiv(program, name, value);
}
std::string Gles2Api::GetProgramInfoLog(uint32_t program) {
    return InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}
void Gles2Api::GenFramebuffers(int count, uint32_t* names) {
    glGenFramebuffers(count, names);
}
void Gles2Api::DeleteFramebuffers(int count, const uint32_t* names) {
    glDeleteFramebuffers(count, names);
}
void Gles2Api::BindFramebuffer(Enum target, uint32_t framebuffer) {
    glBindFramebuffer(target, framebuffer);
}
void Gles2Api::FramebufferTexture2D(Enum target, Enum attachment, Enum textureTarget, uint32_t texture, int level) {
    glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
}
Enum Gles2Api::CheckFramebufferStatus(Enum target) {
    return glCheckFramebufferStatus(target);
}
void Gles2Api::ReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) {
    glReadPixels(x, y, width, height, format, type, pixels);
}
void Gles2Api::Finish() {
    glFinish();
}
void Gles2Api::GetIntegerv(Enum name, int* value) {
    glGetIntegerv(name, value);
}
std::string Gles2Api::GetString(Enum name) {
    // Null with no context current, and for a name the driver does not know.
    const GLubyte* text = glGetString(name);
    // The driver owns the text, so it is copied into the returned string. The null test has to
    // stay, since a std::string cannot be built from a null pointer.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Built on the first call, and once only even when threads race for it. Building it makes no GL
// call, so the table can be fetched before a context exists.
Gles2Api& RealApi() {
    static Gles2Api api;
    return api;
}

}  // namespace gl
