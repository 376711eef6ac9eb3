// The engine's shader program object: a vertex and a fragment shader, compiled from
// resource files or from source text, their attributes bound to fixed locations, linked,
// and the standard uniforms looked up. A shader that does not compile or a program
// that does not link is reported with the driver's log (engine group, error) naming the
// program; the object stays usable, so a caller draws on with it (GL then draws
// nothing with it).
//
//   ShaderProgram program(api, "overland");
//   program.InitWithFiles("shaders/overland.vert", "shaders/overland.frag");
//   program.BindAttribLocation(ShaderProgram::kAttributeNamePosition, ShaderProgram::kVertexAttribPosition);
//   program.Link();
//   program.UpdateUniforms();
//   ...
//   program.Use();
//   program.SetUniformsForBuiltins(matrices);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gl/GlApi.h"
#include "platform/render/MatrixStack.h"

namespace render {

class ShaderProgram {
public:
    // The standard attribute locations and names, and the standard uniforms.
    static constexpr uint32_t kVertexAttribPosition = 0;
    static constexpr uint32_t kVertexAttribColor = 1;
    static constexpr uint32_t kVertexAttribTexCoords = 2;
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kUniformMvpMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformSampler = "u_texture";

    explicit ShaderProgram(gl::GlApi& api, std::string label = "program");
    // Deletes the GL program; after a lost context, call Forget first.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Reads both files (resource paths, resolved by the file utilities) and compiles
    // them into a new program, releasing any earlier one. False when a file cannot be
    // read or a shader does not compile (logged).
    bool InitWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    bool InitWithSources(std::string_view vertexSource, std::string_view fragmentSource);
    // Before Link; ignored with no program.
    void BindAttribLocation(const char* name, uint32_t index);
    // False, logged, when the program does not link.
    bool Link();
    // Looks up the standard uniforms (those the program lacks are -1) and points the
    // sampler at unit 0.
    void UpdateUniforms();

    void Use();
    // Sets the standard matrix uniform to projection x model-view. The program must be
    // in use. Nothing is sent when the stack has not changed since the last call with it.
    void SetUniformsForBuiltins(const MatrixStack& matrices);
    void SetUniformMvp(const Mat4& mvp);

    // -1 with no program or no such uniform.
    int UniformLocation(const char* name);
    int MvpLocation() const { return m_mvpLocation; }
    int SamplerLocation() const { return m_samplerLocation; }

    uint32_t Name() const { return m_program; }
    bool IsLinked() const { return m_linked; }
    const std::string& Label() const { return m_label; }

    // The context that held the program is gone: its name is dropped, not deleted.
    void Forget();

private:
    uint32_t Compile(gl::Enum kind, std::string_view source, const char* what);
    void Release();

    gl::GlApi& m_api;
    std::string m_label;
    uint32_t m_program = 0;
    uint32_t m_vertex = 0;
    uint32_t m_fragment = 0;
    bool m_linked = false;
    int m_mvpLocation = -1;
    int m_samplerLocation = -1;
    // The stack revision SetUniformsForBuiltins sent last (0 for none), so that an
    // unchanged matrix is not sent again.
    uint64_t m_sentRevision = 0;
};

}  // namespace render
