/*
 * Plays a GLES2 context in memory: calls note themselves through Called, check their arguments and
 * update bindings, switches and object maps, but nothing is drawn. A draw copies the bindings and
 * switches of that moment into a Draw, so later calls cannot alter what was recorded. A failed
 * check reports its code through Raise and leaves the state as it was. Uniform values are filed
 * under the program in use, so UseProgram has to come before setting them and before reading them
 * back. The const look-ups near the end let a test inspect the outcome.
 */
#include "platform/gl/RecordingGl.h"

#include <algorithm>

namespace gl {

namespace {

// The usage hints GLES2 defines for buffer data; BufferData answers others with an invalid enum.
bool IsUsage(Enum usage) {
    return usage == kStreamDraw || usage == kStaticDraw || usage == kDynamicDraw;
}

}  // namespace

// Finds the buffer behind a target, for calls that name a target rather than a buffer. An unknown
// target raises an invalid enum, a target with nothing bound an invalid operation. Callers just
// stop on null, since the error is already raised. The pointer leads into the map, so it must not
// be kept past a deletion of that buffer.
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
        // The bare subscript creates the entry: the map adds a default Buffer for a key it lacks.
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
        // GL ignores 0 here; a name that is not in the map is likewise passed over without an
        // error.
        if (name == 0) continue;
        m_buffers.erase(name);
        // A deleted buffer's binding falls back to 0, so a later BufferData on that target raises
        // an invalid operation instead of reaching a buffer that is gone. One buffer may be bound
        // to both targets, hence two separate tests.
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
    // Resizes and zeroes before any copy, so a buffer made with null data reads as zeros here,
    // where GL leaves its contents undefined.
    buffer->bytes.assign(static_cast<size_t>(size), 0);
    if (data && size > 0) std::memcpy(buffer->bytes.data(), data, static_cast<size_t>(size));
    // Counts only calls that passed the checks, and apart from subDataCalls, so a test can tell a
    // new store from an update in place.
    ++buffer->dataCalls;
}

void RecordingGl::BufferSubData(Enum target, ptrdiff_t offset, ptrdiff_t size, const void* data) {
    Called(kBufferSubData);
    Buffer* buffer = BoundBuffer(target);
    if (!buffer) return;
    // The signs are tested before the casts, because a negative value would turn into a huge
    // size_t. A write may end exactly at the buffer's end: in 64 bytes, offset 48 with size 16
    // passes and offset 49 does not.
    if (offset < 0 || size < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > buffer->bytes.size()) {
        Raise(kInvalidValue);
        return;
    }
    if (data && size > 0) std::memcpy(buffer->bytes.data() + offset, data, static_cast<size_t>(size));
    ++buffer->subDataCalls;
}

// The switch belongs to the attribute index, not to a program, so it stays on across UseProgram
// until it is disabled.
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
    // Sets everything but the enabled flag, so pointer and switch can be set in either order.
    AttribPointer& a = m_attribs[index];
    a.components = components;
    a.type = type;
    a.normalized = normalized;
    a.stride = stride;
    a.offset = offset;
    // Taken from the array buffer binding of this moment, as GL does: attributes can read from
    // different buffers, and a later BindBuffer does not redirect them.
    a.buffer = m_arrayBuffer;
}

// Copies by value the state that both kinds of draw share; the caller then fills in mode, count
// and what is particular to its kind. State that tests should see per draw has to be copied here
// as well as kept in a member. Uniform values are not part of it, so a later Uniform call replaces
// what an earlier draw used.
RecordingGl::Draw RecordingGl::StateOfDraw() const {
    Draw draw;
    draw.arrayBuffer = m_arrayBuffer;
    draw.elementBuffer = m_elementBuffer;
    draw.program = m_program;
    draw.attribs = m_attribs;
    draw.activeUnit = m_activeUnit;
    draw.textures = m_textures;
    draw.blend = m_blend;
    draw.blendFactors = m_blendFactors;
    draw.framebuffer = m_framebuffer;
    draw.scissor = m_scissorTest;
    draw.scissorBox = m_scissorBox;
    return draw;
}

// A count of 0 is valid and is recorded like any other draw. The indices themselves are not read.
void RecordingGl::DrawElements(Enum mode, int count, Enum type, size_t offset) {
    Called(kDrawElements);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    // GLES2 itself indexes with bytes or shorts; 32-bit indices need an extension and are refused
    // here.
    if (type != kUnsignedByte && type != kUnsignedShort) {
        Raise(kInvalidEnum);
        return;
    }
    Draw draw = StateOfDraw();
    draw.mode = mode;
    draw.count = count;
    draw.indexType = type;
    draw.offset = offset;
    m_draws.push_back(draw);
}

void RecordingGl::DrawArrays(Enum mode, int first, int count) {
    Called(kDrawArrays);
    if (first < 0 || count < 0) {
        Raise(kInvalidValue);
        return;
    }
    // The index type and offset keep the defaults of Draw here, just as the first vertex does in
    // DrawElements.
    Draw draw = StateOfDraw();
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    m_draws.push_back(draw);
}

// Takes any number, including one CreateProgram did not give out; uniform values set from now on
// are filed under it.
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
    // Finds one past the highest location of this program. With two names at 0 and 1, a third gets
    // 2, while another program's first name gets 0 again.
    for (const auto& [key, location] : m_locations)
        if (key.first == program) next = std::max(next, location + 1);
    // An existing entry is kept, so asking for the same name again answers its first location and
    // the computed one goes unused. The sources are not searched for uniforms, so any name gets a
    // location where a driver might answer -1.
    return m_locations.try_emplace({program, std::string(name)}, next).first->second;
}

void RecordingGl::Uniform1i(int location, int value) {
    Called(kUniform1i);
    // GL ignores location -1 silently, which lets a renderer set a uniform that its shader lacks.
    if (location == -1) return;
    // Stored as a list of one, so UniformInts can answer single values and arrays alike.
    m_uniformInts[{m_program, location}] = {value};
}

void RecordingGl::Uniform1iv(int location, int count, const int* values) {
    Called(kUniform1iv);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    if (location == -1) return;
    // Replaces the whole list: after 4 values, a call with 2 leaves just those 2.
    m_uniformInts[{m_program, location}].assign(values, values + count);
}

void RecordingGl::UniformMatrix4fv(int location, int count, bool transpose, const float* values) {
    Called(kUniformMatrix4fv);
    // GLES2 has no transposed matrices.
    if (count < 0 || transpose) {
        Raise(kInvalidValue);
        return;
    }
    if (location == -1 || !values) return;
    // A matrix is 16 floats, so a count of 2 copies 32. They stay in the order given, which GL
    // reads column by column.
    m_uniformMatrices[{m_program, location}].assign(values, values + 16 * static_cast<size_t>(count));
}

void RecordingGl::ActiveTexture(Enum unit) {
    Called(kActiveTexture);
    // Units are numbered from kTexture0, so kTexture0 + 2 means index 2 of m_textures. Refusing
    // others here is what lets BindTexture and BoundTexture2D subtract kTexture0 and index without
    // a test of their own.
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
    // The name is not looked up and, unlike in BindBuffer, makes no object; an upload to a name
    // not generated then raises an invalid operation.
    m_textures[m_activeUnit - kTexture0] = texture;
}

// Keeps only the two switches that a Draw carries; other capabilities change no state and raise no
// error.
void RecordingGl::Enable(Enum capability) {
    Called(kEnable);
    if (capability == kBlend) m_blend = true;
    if (capability == kScissorTest) m_scissorTest = true;
}

void RecordingGl::Disable(Enum capability) {
    Called(kDisable);
    if (capability == kBlend) m_blend = false;
    if (capability == kScissorTest) m_scissorTest = false;
}

void RecordingGl::BlendFunc(Enum source, Enum destination) {
    Called(kBlendFunc);
    // One pair of factors serves colour and alpha alike, so it is stored twice. A test can then
    // compare the same four fields whichever blend call was made.
    m_blendFactors = BlendFactors{source, destination, source, destination};
}

void RecordingGl::Viewport(int x, int y, int width, int height) {
    Called(kViewport);
    // Only the size is checked: GL allows a negative corner, as when the view reaches past the
    // left or bottom edge.
    if (width < 0 || height < 0) {
        Raise(kInvalidValue);
        return;
    }
    m_viewport = {x, y, width, height};
}

void RecordingGl::Scissor(int x, int y, int width, int height) {
    Called(kScissor);
    if (width < 0 || height < 0) {
        Raise(kInvalidValue);
        return;
    }
    // The box is kept whether or not kScissorTest is on; a Draw records both, and the box matters
    // only when the switch is on.
    m_scissorBox = ScissorBox{x, y, width, height};
}

// The colour, like the mask in Clear, is dropped, since there are no pixels to fill.
void RecordingGl::ClearColor(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {
    Called(kClearColor);
}

void RecordingGl::Clear(uint32_t /*mask*/) {
    Called(kClear);
}

// Takes one error off the front of the queue per call, so a caller that wants a clean start
// repeats it until kNoError.
Enum RecordingGl::GetError() {
    Called(kGetError);
    if (m_errors.empty()) return kNoError;
    const Enum code = m_errors.front();
    m_errors.pop_front();
    return code;
}

void RecordingGl::GenTextures(int count, uint32_t* names) {
    Called(kGenTextures);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Textures count separately from buffers, as in GL, so the same number can name one of
        // each.
        names[i] = m_nextTexture++;
        m_texturesMade[names[i]];
    }
}

void RecordingGl::DeleteTextures(int count, const uint32_t* names) {
    Called(kDeleteTextures);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t name = names[i];
        if (name == 0) continue;
        m_texturesMade.erase(name);
        // One texture can be bound to several units at once, so all of them are searched.
        for (uint32_t& bound : m_textures)
            if (bound == name) bound = 0;
        // Each framebuffer is searched, bound or not. CheckFramebufferStatus relies on this: it
        // then reports a missing attachment instead of looking up a texture that is gone.
        for (auto& [framebuffer, attached] : m_framebuffers)
            if (attached == name) attached = 0;
    }
}

// The counterpart of BoundBuffer for the active unit: it raises the error itself and answers null,
// so callers just stop. GL has a default texture behind name 0; here touching it is an error,
// which makes a forgotten BindTexture visible.
RecordingGl::Texture* RecordingGl::BoundTexture2D(Enum target) {
    if (target != kTexture2D) {
        Raise(kInvalidEnum);
        return nullptr;
    }
    const uint32_t name = m_textures[m_activeUnit - kTexture0];
    const auto found = m_texturesMade.find(name);
    if (name == 0 || found == m_texturesMade.end()) {
        Raise(kInvalidOperation);
        return nullptr;
    }
    return &found->second;
}

void RecordingGl::TexImage2D(Enum target, int level, Enum internalFormat, int width, int height, Enum format, Enum type,
                             const void* pixels) {
    Called(kTexImage2D);
    if (level < 0 || width < 0 || height < 0) {
        Raise(kInvalidValue);
        return;
    }
    // GLES2 converts nothing: the format given is the format kept.
    if (internalFormat != format || type != kUnsignedByte || format != kRgba) {
        // Of the formats GLES2 can upload, RGBA in unsigned bytes is the one taken here, which is
        // why the copy below can count 4 bytes per pixel.
        Raise(kInvalidOperation);
        return;
    }
    Texture* texture = BoundTexture2D(target);
    if (!texture) return;
    texture->width = width;
    texture->height = height;
    texture->format = format;
    // Cleared first, so an image made from null pixels has a size but an empty list. With pixels,
    // a 16 by 8 image copies 512 bytes.
    texture->pixels.clear();
    if (pixels) {
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        texture->pixels.assign(bytes, bytes + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    }
    ++texture->imageCalls;
}

void RecordingGl::TexParameteri(Enum target, Enum name, int value) {
    Called(kTexParameteri);
    // Kept per texture and by parameter name, so the last value set wins; neither name nor value
    // is checked.
    if (Texture* texture = BoundTexture2D(target)) texture->parameters[name] = value;
}

void RecordingGl::PixelStorei(Enum /*name*/, int value) {
    Called(kPixelStorei);
    // GL allows just these row alignments. The value is checked but not kept: uploads and reads
    // here take rows without padding.
    if (value != 1 && value != 2 && value != 4 && value != 8) Raise(kInvalidValue);
}

void RecordingGl::BlendFuncSeparate(Enum sourceRgb, Enum destinationRgb, Enum sourceAlpha, Enum destinationAlpha) {
    Called(kBlendFuncSeparate);
    m_blendFactors = BlendFactors{sourceRgb, destinationRgb, sourceAlpha, destinationAlpha};
}

uint32_t RecordingGl::CreateShader(Enum kind) {
    Called(kCreateShader);
    if (kind != kVertexShader && kind != kFragmentShader) {
        Raise(kInvalidEnum);
        return 0;
    }
    // Shaders and programs draw on one counter, as GL gives them one name space, so a shader's
    // name is never also a program's.
    const uint32_t name = m_nextShaderOrProgram++;
    m_shaders[name].kind = kind;
    return name;
}

void RecordingGl::DeleteShader(uint32_t shader) {
    Called(kDeleteShader);
    // Attached shaders live on with their programs in GL; nothing here reads them after.
    m_shaders.erase(shader);
}

void RecordingGl::ShaderSource(uint32_t shader, const char* source) {
    Called(kShaderSource);
    const auto found = m_shaders.find(shader);
    if (found == m_shaders.end() || !source) {
        Raise(kInvalidValue);
        return;
    }
    // The compiled flag is left alone: as in GL, new source counts only from the next
    // CompileShader.
    found->second.source = source;
}

void RecordingGl::CompileShader(uint32_t shader) {
    Called(kCompileShader);
    const auto found = m_shaders.find(shader);
    if (found == m_shaders.end()) {
        Raise(kInvalidValue);
        return;
    }
    Shader& s = found->second;
    // Nothing is really compiled: a source passes when it has text and does not contain the fail
    // marker. The marker's own emptiness is tested first, because a search for an empty string
    // succeeds at once and would fail each shader.
    s.compiled = !s.source.empty() && (m_failMarker.empty() || s.source.find(m_failMarker) == std::string::npos);
}

void RecordingGl::GetShaderiv(uint32_t shader, Enum name, int* value) {
    Called(kGetShaderiv);
    const auto found = m_shaders.find(shader);
    if (found == m_shaders.end() || name != kCompileStatus) {
        // An unknown shader takes precedence over an unknown query, and the caller's value stays
        // untouched in both cases.
        Raise(found == m_shaders.end() ? kInvalidValue : kInvalidEnum);
        return;
    }
    *value = found->second.compiled ? 1 : 0;
}

std::string RecordingGl::GetShaderInfoLog(uint32_t shader) {
    Called(kGetShaderInfoLog);
    const auto found = m_shaders.find(shader);
    if (found == m_shaders.end()) {
        Raise(kInvalidValue);
        return {};
    }
    if (found->second.compiled) return {};
    // A missing source gets its own text, so a test can tell it from a failure brought about by
    // the marker.
    return found->second.source.empty() ? "no source" : m_failLog;
}

uint32_t RecordingGl::CreateProgram() {
    Called(kCreateProgram);
    const uint32_t name = m_nextShaderOrProgram++;
    m_programs[name];
    return name;
}

void RecordingGl::DeleteProgram(uint32_t program) {
    Called(kDeleteProgram);
    if (program == 0) return;
    // The erase answers how many entries went, so 0 means the name was unknown. That is an error
    // for programs, whereas unknown buffers and textures are passed over.
    if (m_programs.erase(program) == 0) {
        Raise(kInvalidValue);
        return;
    }
    if (m_program == program) m_program = 0;
}

void RecordingGl::AttachShader(uint32_t program, uint32_t shader) {
    Called(kAttachShader);
    const auto found = m_programs.find(program);
    if (found == m_programs.end() || !m_shaders.count(shader)) {
        Raise(kInvalidValue);
        return;
    }
    // The shader need not be compiled yet, nor have a source; LinkProgram looks at that.
    found->second.shaders.push_back(shader);
}

void RecordingGl::BindAttribLocation(uint32_t program, uint32_t index, const char* name) {
    Called(kBindAttribLocation);
    const auto found = m_programs.find(program);
    if (found == m_programs.end() || index >= kAttribs || !name) {
        Raise(kInvalidValue);
        return;
    }
    // Filed by attribute name, so a second call with the same name replaces the index.
    found->second.attribLocations[name] = index;
}

void RecordingGl::LinkProgram(uint32_t program) {
    Called(kLinkProgram);
    const auto found = m_programs.find(program);
    if (found == m_programs.end()) {
        Raise(kInvalidValue);
        return;
    }
    ProgramObject& p = found->second;
    bool vertex = false, fragment = false;
    for (uint32_t name : p.shaders) {
        const auto shader = m_shaders.find(name);
        // Skips shaders that were deleted or did not compile, so they have to exist until the
        // link. Deleting them afterwards changes nothing, because the outcome is stored in the
        // program.
        if (shader == m_shaders.end() || !shader->second.compiled) continue;
        (shader->second.kind == kVertexShader ? vertex : fragment) = true;
    }
    // Both kinds are needed: two compiled vertex shaders alone do not link. The flag is assigned
    // each time, so a failed relink also undoes an earlier success.
    p.linked = vertex && fragment;
    ++p.linkCalls;
}

void RecordingGl::GetProgramiv(uint32_t program, Enum name, int* value) {
    Called(kGetProgramiv);
    const auto found = m_programs.find(program);
    if (found == m_programs.end() || name != kLinkStatus) {
        Raise(found == m_programs.end() ? kInvalidValue : kInvalidEnum);
        return;
    }
    *value = found->second.linked ? 1 : 0;
}

std::string RecordingGl::GetProgramInfoLog(uint32_t program) {
    Called(kGetProgramInfoLog);
    const auto found = m_programs.find(program);
    if (found == m_programs.end()) {
        Raise(kInvalidValue);
        return {};
    }
    return found->second.linked ? "" : "a vertex and a fragment shader that compiled are needed";
}

void RecordingGl::GenFramebuffers(int count, uint32_t* names) {
    Called(kGenFramebuffers);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    for (int i = 0; i < count; ++i) {
        names[i] = m_nextFramebuffer++;
        // The map's value is the texture attached as colour, and 0 means none.
        m_framebuffers[names[i]] = 0;
    }
}

void RecordingGl::DeleteFramebuffers(int count, const uint32_t* names) {
    Called(kDeleteFramebuffers);
    if (count < 0) {
        Raise(kInvalidValue);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (names[i] == 0) continue;
        m_framebuffers.erase(names[i]);
        // Drawing falls back to the context's own buffer. The texture that was attached is not
        // deleted with the framebuffer.
        if (m_framebuffer == names[i]) m_framebuffer = 0;
    }
}

void RecordingGl::BindFramebuffer(Enum target, uint32_t framebuffer) {
    Called(kBindFramebuffer);
    if (target != kFramebuffer) {
        Raise(kInvalidEnum);
        return;
    }
    // An existing entry is left alone; assigning 0 instead would lose the attached texture on each
    // rebind.
    if (framebuffer != 0) m_framebuffers.try_emplace(framebuffer, 0);
    m_framebuffer = framebuffer;
}

void RecordingGl::FramebufferTexture2D(Enum target, Enum attachment, Enum textureTarget, uint32_t texture, int level) {
    Called(kFramebufferTexture2D);
    if (target != kFramebuffer || attachment != kColorAttachment0 || textureTarget != kTexture2D) {
        Raise(kInvalidEnum);
        return;
    }
    // GLES2 attaches only level 0. Texture 0 is let through because it detaches what was there.
    if (level != 0 || (texture != 0 && !m_texturesMade.count(texture))) {
        Raise(kInvalidValue);
        return;
    }
    // The context's own buffer takes no attachments, so a framebuffer has to be bound first.
    if (m_framebuffer == 0) {
        Raise(kInvalidOperation);
        return;
    }
    m_framebuffers[m_framebuffer] = texture;
}

Enum RecordingGl::CheckFramebufferStatus(Enum target) {
    Called(kCheckFramebufferStatus);
    if (target != kFramebuffer) {
        Raise(kInvalidEnum);
        return 0;
    }
    if (m_framebuffer == 0) return kFramebufferComplete;
    const uint32_t attached = m_framebuffers[m_framebuffer];
    if (attached == 0) return kFramebufferIncompleteMissingAttachment;
    // The subscript adds no entry here: FramebufferTexture2D admits only textures that exist, and
    // DeleteTextures clears the attachment of those it removes.
    const Texture& texture = m_texturesMade[attached];
    // A size is enough, contents are not needed: a 64 by 64 image made from null pixels is
    // complete, one 0 pixels wide is an incomplete attachment.
    return texture.width > 0 && texture.height > 0 ? kFramebufferComplete : kFramebufferIncompleteAttachment;
}

void RecordingGl::ReadPixels(int /*x*/, int /*y*/, int width, int height, Enum format, Enum type, void* pixels) {
    Called(kReadPixels);
    if (width < 0 || height < 0) {
        Raise(kInvalidValue);
        return;
    }
    if (format != kRgba || type != kUnsignedByte) {
        Raise(kInvalidOperation);
        return;
    }
    // With no picture to read, the caller gets transparent black: 10 by 10 pixels clear 400 bytes.
    if (pixels) std::memset(pixels, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

void RecordingGl::Finish() {
    Called(kFinish);
}

void RecordingGl::GetIntegerv(Enum name, int* value) {
    Called(kGetIntegerv);
    // Answers only what m_integers holds; other names raise an invalid enum and leave the caller's
    // value as it was.
    const auto found = m_integers.find(name);
    if (found == m_integers.end()) {
        Raise(kInvalidEnum);
        return;
    }
    if (value) *value = found->second;
}

std::string RecordingGl::GetString(Enum name) {
    Called(kGetString);
    const auto found = m_strings.find(name);
    return found == m_strings.end() ? "" : found->second;
}

// Null for a name not generated or already deleted. The pointer stays good until that texture is
// deleted.
const RecordingGl::Texture* RecordingGl::FindTexture(uint32_t name) const {
    const auto found = m_texturesMade.find(name);
    return found == m_texturesMade.end() ? nullptr : &found->second;
}

const RecordingGl::ProgramObject* RecordingGl::FindProgram(uint32_t name) const {
    const auto found = m_programs.find(name);
    return found == m_programs.end() ? nullptr : &found->second;
}

const std::vector<float>& RecordingGl::UniformMatrix(int location) const {
    // A reference needs an object that outlives the call, so one shared empty list stands in when
    // nothing was set.
    static const std::vector<float> kNone;
    const auto found = m_uniformMatrices.find({m_program, location});
    return found == m_uniformMatrices.end() ? kNone : found->second;
}

const RecordingGl::Buffer* RecordingGl::FindBuffer(uint32_t name) const {
    const auto found = m_buffers.find(name);
    return found == m_buffers.end() ? nullptr : &found->second;
}

// Other targets answer 0 without raising, so a test's look-up leaves no error for the next
// GetError.
uint32_t RecordingGl::Bound(Enum target) const {
    if (target == kArrayBuffer) return m_arrayBuffer;
    if (target == kElementArrayBuffer) return m_elementBuffer;
    return 0;
}

// Looks under the program in use now: values set under another program show only after switching
// back to it.
const std::vector<int>& RecordingGl::UniformInts(int location) const {
    static const std::vector<int> kNone;
    const auto found = m_uniformInts.find({m_program, location});
    return found == m_uniformInts.end() ? kNone : found->second;
}

// Starts a new stretch to observe, such as one frame. Objects, bindings, uniform values and
// waiting errors stay, so a renderer already set up can go on drawing.
void RecordingGl::ClearRecord() {
    m_draws.clear();
    m_counts.fill(0);
    m_total = 0;
}

}  // namespace gl
