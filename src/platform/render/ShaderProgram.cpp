/*
 * Compiles two shaders, links them into a program and feeds it the matrix and sampler uniforms.
 * The GL names and the linked flag carry the progress from one step to the next: initialising
 * fills the names, Link uses up the shaders, and UpdateUniforms needs a linked program. A name of
 * 0 means there is none, and a uniform location of -1 means there is nothing to send. Calls go
 * straight to GL, so code that tracks the program in use must be told after building one.
 */
#include "platform/render/ShaderProgram.h"

#include <utility>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace render {

ShaderProgram::ShaderProgram(gl::GlApi& api, std::string label) : m_api(api), m_label(std::move(label)) {}

ShaderProgram::~ShaderProgram() {
    Release();
}

// Names of 0 are skipped, so this is fine on an empty or half-built object; Forget then resets the
// rest.
void ShaderProgram::Release() {
    if (m_vertex) m_api.DeleteShader(m_vertex);
    if (m_fragment) m_api.DeleteShader(m_fragment);
    if (m_program) m_api.DeleteProgram(m_program);
    Forget();
}

void ShaderProgram::Forget() {
    m_program = m_vertex = m_fragment = 0;
    m_linked = false;
    m_mvpLocation = m_samplerLocation = -1;
    m_sentRevision = 0;
}

// An unreadable file also releases any program built earlier, so the object is left empty, not
// with its old shaders.
bool ShaderProgram::InitWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    const platform::FileUtils& files = platform::FileUtils::Instance();
    std::vector<char> vertex, fragment;
    for (const auto& [path, out] : {std::pair{&vertexFile, &vertex}, std::pair{&fragmentFile, &fragment}}) {
        const std::string full = files.FullPathForFilename(*path);
        if (!files.ReadWholeFile(full, *out)) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s: %s cannot be read", m_label.c_str(), full.c_str());
            Release();
            return false;
        }
    }
    // The file bytes have no closing zero, so their length goes along; Compile makes the
    // terminated copy that GL is given.
    return InitWithSources(std::string_view(vertex.data(), vertex.size()),
                           std::string_view(fragment.data(), fragment.size()));
}

// Both shaders are compiled even when the first fails, so one run logs the errors of both. After
// such a failure the program name stays, and linking it fails because a stage is missing.
bool ShaderProgram::InitWithSources(std::string_view vertexSource, std::string_view fragmentSource) {
    Release();
    m_program = m_api.CreateProgram();
    if (m_program == 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s: the GL context gave no program", m_label.c_str());
        return false;
    }
    m_vertex = Compile(gl::kVertexShader, vertexSource, "vertex");
    m_fragment = Compile(gl::kFragmentShader, fragmentSource, "fragment");
    if (m_vertex) m_api.AttachShader(m_program, m_vertex);
    if (m_fragment) m_api.AttachShader(m_program, m_fragment);
    return m_vertex != 0 && m_fragment != 0;
}

// Returns 0 on failure, with the shader object already deleted; otherwise the caller owns the
// name.
uint32_t ShaderProgram::Compile(gl::Enum kind, std::string_view source, const char* what) {
    const uint32_t shader = m_api.CreateShader(kind);
    if (shader == 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s: the GL context gave no %s shader", m_label.c_str(), what);
        return 0;
    }
    const std::string text(source);
    m_api.ShaderSource(shader, text.c_str());
    m_api.CompileShader(shader);
    int compiled = 0;
    m_api.GetShaderiv(shader, gl::kCompileStatus, &compiled);
    if (!compiled) {
        const std::string log = m_api.GetShaderInfoLog(shader);
        ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s: the %s shader does not compile: %s", m_label.c_str(), what,
                   log.empty() ? "(no log)" : log.c_str());
        m_api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

void ShaderProgram::BindAttribLocation(const char* name, uint32_t index) {
    if (m_program) m_api.BindAttribLocation(m_program, index, name);
}

// The shaders are let go whether or not the link succeeds, so another attempt has to start from
// InitWithFiles or InitWithSources.
bool ShaderProgram::Link() {
    if (!m_program) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s: nothing to link", m_label.c_str());
        return false;
    }
    m_api.LinkProgram(m_program);
    int linked = 0;
    m_api.GetProgramiv(m_program, gl::kLinkStatus, &linked);
    m_linked = linked != 0;
    if (!m_linked) {
        const std::string log = m_api.GetProgramInfoLog(m_program);
        ENGINE_LOG(logkit::LEVEL_ERROR, "shader program %s does not link: %s", m_label.c_str(),
                   log.empty() ? "(no log)" : log.c_str());
    }
    // Linked, the program keeps its code; the shader objects are no longer needed.
    for (uint32_t* shader : {&m_vertex, &m_fragment}) {
        // GL only marks an attached shader for deletion and frees it once the program is gone.
        if (*shader) m_api.DeleteShader(*shader);
        *shader = 0;
    }
    return m_linked;
}

void ShaderProgram::UpdateUniforms() {
    if (!m_program || !m_linked) return;
    m_mvpLocation = m_api.GetUniformLocation(m_program, kUniformMvpMatrix);
    m_samplerLocation = m_api.GetUniformLocation(m_program, kUniformSampler);
    // Linking resets a program's uniforms to zero, so a matrix sent earlier no longer counts.
    m_sentRevision = 0;
    if (m_samplerLocation != -1) {
        // Uniform1i sets the uniform of the program in use, so this one is made current, and stays
        // so afterwards.
        Use();
        m_api.Uniform1i(m_samplerLocation, 0);
    }
}

void ShaderProgram::Use() {
    m_api.UseProgram(m_program);
}

// With revision 7 sent, another call at 7 returns at once and one at 8 sends the matrix.
void ShaderProgram::SetUniformsForBuiltins(const MatrixStack& matrices) {
    if (m_sentRevision == matrices.Revision()) return;
    SetUniformMvp(matrices.ModelViewProjection());
    // Recorded after SetUniformMvp, which sets it to 0; the other way round the matrix would be
    // sent on every call.
    m_sentRevision = matrices.Revision();
}

// A matrix set directly matches no stack revision, so the next SetUniformsForBuiltins sends the
// stack's own again.
void ShaderProgram::SetUniformMvp(const Mat4& mvp) {
    m_sentRevision = 0;
    if (m_mvpLocation != -1) m_api.UniformMatrix4fv(m_mvpLocation, 1, false, mvp.m.data());
}

// Asks GL on each call and keeps nothing; a caller setting a uniform often does better to hold on
// to the location.
int ShaderProgram::UniformLocation(const char* name) {
    return m_program ? m_api.GetUniformLocation(m_program, name) : -1;
}

}  // namespace render
