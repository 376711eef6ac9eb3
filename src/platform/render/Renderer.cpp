/*
 * Walks a node tree and hands each visible node to the drawer of its kind, with a stack of targets
 * deciding where the quads land. Each change of target flushes the batch first, because waiting
 * quads belong to the framebuffer, viewport and projection they were made under. BeginFrame resets
 * the targets and matrices and must come before the drawing of a frame, EndFrame after it. Render
 * textures push their own targets in between and are kept in a list, so that they can be rebuilt
 * with a new context or told that the renderer is going.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Sprite.h"
#include "platform/render/NodeLook.h"
#include "platform/render/RenderTexture.h"

namespace render {

namespace {

// Position, colour and texture coordinates, the texture times the colour: tint,
// opacity and colour quads (white texel times the colour) in one program.
const char* const kSpriteVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
// The attribute and uniform names in both sources must match the constants in ShaderProgram, by
// which locations are bound and looked up.
const char* const kSpriteFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// A sprite without a frame or texture draws nothing itself, though Visit still goes on to its
// children.
void DrawSprite(engine::Sprite& sprite, DrawContext& context) {
    const engine::SpriteFrame* frame = sprite.GetSpriteFrame();
    if (!frame || !frame->GetTexture()) return;
    context.Mirror(sprite.IsFlipX(), sprite.IsFlipY(), sprite.GetContentSize());
    context.DrawFrame(*frame, sprite.GetContentSize(), context.NodeColour());
}

}  // namespace

// Members are built in the order the header declares them, so the state, the matrices and the
// uploader exist before the batch that is given them. Keep that order when adding members.
Renderer::Renderer(gl::GlApi& api, int batchCapacity)
    : m_api(api),
      m_state(api),
      m_textures(m_state),
      m_batch(m_state, m_textures, m_matrices, batchCapacity),
      m_spriteProgram(api, "sprite"),
      m_context(*this) {
    m_drawers.Register<engine::Sprite>(DrawSprite);
}

// After Detach a render texture's destructor returns early and does not call Unregister on a
// renderer that no longer exists.
Renderer::~Renderer() {
    // Render textures outliving the renderer leave their GL objects to the context.
    for (RenderTexture* texture : m_renderTextures) texture->Detach();
}

// May be called again: a program already linked is kept, and only the batch is initialised anew.
// Each step runs even after an earlier one failed, so every failure gets its chance to be logged.
bool Renderer::Init() {
    bool ok = true;
    if (!m_spriteProgram.IsLinked()) {
        ok = m_spriteProgram.InitWithSources(kSpriteVertexShader, kSpriteFragmentShader);
        // GL applies these locations at the next link, so they must be set before Link.
        m_spriteProgram.BindAttribLocation(ShaderProgram::kAttributeNamePosition, ShaderProgram::kVertexAttribPosition);
        m_spriteProgram.BindAttribLocation(ShaderProgram::kAttributeNameColor, ShaderProgram::kVertexAttribColor);
        m_spriteProgram.BindAttribLocation(ShaderProgram::kAttributeNameTexCoord,
                                           ShaderProgram::kVertexAttribTexCoords);
        ok = m_spriteProgram.Link() && ok;
        m_spriteProgram.UpdateUniforms();
    }
    ok = m_batch.Init() && ok;
    // Building the program used it behind the state's back.
    m_state.Invalidate();
    return ok;
}

// The viewport is in pixels, the projection in points: 1536 x 2048 pixels at a content scale
// factor of 2 give a projection of 768 x 1024. Leaves the matrix stack in model-view mode. A size
// that is not positive changes nothing.
void Renderer::FitToTarget(const Target& target) {
    if (target.width <= 0 || target.height <= 0) return;
    m_api.Viewport(0, 0, target.width, target.height);
    const float factor = engine::Director::Instance().ContentScaleFactor();
    m_matrices.SetMode(MatrixStack::Mode::kProjection);
    m_matrices.Load(Mat4::Ortho(0.0f, static_cast<float>(target.width) / factor, 0.0f,
                                static_cast<float>(target.height) / factor, -1024.0f, 1024.0f));
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
}

void Renderer::BeginFrame(int pixelsWide, int pixelsHigh, const std::optional<Rgba>& clear) {
    m_batch.BeginFrame();
    // Programs built and textures bound since the last frame went past the state.
    m_state.Invalidate();
    m_targets.clear();
    // What a frame left pushed goes; the same projection as before sends nothing again.
    m_matrices.Unwind();
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
    m_matrices.LoadIdentity();
    // The window's framebuffer is whatever is bound now: only its size is set.
    m_targets.push_back(Target{0, pixelsWide, pixelsHigh});
    FitToTarget(m_targets.back());
    if (clear) {
        m_api.ClearColor(clear->r / 255.0f, clear->g / 255.0f, clear->b / 255.0f, clear->a / 255.0f);
        m_api.Clear(gl::kColorBufferBit);
    }
}

void Renderer::DrawTree(engine::Node& root) {
    Visit(root, Affine::Identity());
}

// Relies on the children being sorted by z order, since the first loop stops at the first one not
// below 0. With orders -2, -1, 0 and 3, two children are drawn, then the node, then the other two
// over it.
void Renderer::Visit(engine::Node& node, const Affine& parent) {
    if (!node.IsVisible()) return;
    const NodeDrawers::Entry* entry = m_drawers.Find(node);
    // Runs before the geometry and the children are read, so what it changes in them counts in
    // this very visit.
    if (entry && entry->prepare) entry->prepare(node);
    const Affine transform = parent * LocalTransform(ReadGeometry(node));
    const std::vector<engine::Node*>& children = node.Children();
    size_t i = 0;
    for (; i < children.size() && children[i]->GetZOrder() < 0; ++i) Visit(*children[i], transform);
    if (entry && entry->draw) {
        // One context serves all nodes, and the children just visited may have begun it for
        // themselves, so it is set up for this node only now.
        m_context.Begin(node, transform, DisplayedColour(node));
        entry->draw(node, m_context);
    }
    for (; i < children.size(); ++i) Visit(*children[i], transform);
}

void Renderer::EndFrame() {
    // The batch goes first: its quads may use textures whose last owner has let go, and Collect
    // deletes those.
    m_batch.Flush();
    m_textures.Collect();
    if (const gl::Enum error = m_api.GetError(); error != gl::kNoError)
        ENGINE_LOG(logkit::LEVEL_ERROR, "renderer: OpenGL error 0x%04X in the frame", error);
}

// Saves both matrices so that PopTarget can put them back; the model-view starts from identity,
// free of the outer target's transform.
void Renderer::PushTarget(uint32_t framebuffer, int pixelsWide, int pixelsHigh) {
    m_batch.Flush();
    m_matrices.SetMode(MatrixStack::Mode::kProjection);
    m_matrices.Push();
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
    m_matrices.Push();
    m_matrices.LoadIdentity();
    m_targets.push_back(Target{framebuffer, pixelsWide, pixelsHigh});
    m_api.BindFramebuffer(gl::kFramebuffer, framebuffer);
    FitToTarget(m_targets.back());
}

void Renderer::PopTarget() {
    m_batch.Flush();
    if (m_targets.empty()) {
        ENGINE_LOG(logkit::LEVEL_WARN, "renderer: a target popped that was never pushed");
        // Returns before the matrix pops, as no push put anything there to match them.
        return;
    }
    m_targets.pop_back();
    // A target pushed outside a frame has nothing beneath it. The default then binds framebuffer
    // 0, and its zero size leaves the viewport alone.
    const Target previous = m_targets.empty() ? Target{} : m_targets.back();
    m_api.BindFramebuffer(gl::kFramebuffer, previous.framebuffer);
    if (previous.width > 0 && previous.height > 0) m_api.Viewport(0, 0, previous.width, previous.height);
    m_matrices.SetMode(MatrixStack::Mode::kProjection);
    m_matrices.Pop();
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
    m_matrices.Pop();
}

// Old names are dropped before anything is made, as the new context may give out the same numbers.
// Forgetting the program also clears its linked flag, without which Init would skip building it.
// The notification comes last, so that its observers find the renderer already rebuilt.
bool Renderer::OnContextRecreated() {
    ENGINE_LOG(logkit::LEVEL_INFO, "renderer: the GL context was made anew; rebuilding");
    m_textures.Forget();
    m_batch.Forget();
    m_spriteProgram.Forget();
    m_state.Invalidate();
    m_targets.clear();
    bool ok = Init();
    // Rebuild stands before "&& ok" so that one failure does not keep the remaining textures from
    // being rebuilt.
    for (RenderTexture* texture : m_renderTextures) ok = texture->Rebuild() && ok;
    // Whoever kept things of their own in the old context rebuilds them now.
    engine::NotificationCenter::Instance().PostNotification(engine::kNotificationComeToForeground);
    return ok;
}

void Renderer::Unregister(RenderTexture* texture) {
    m_renderTextures.erase(std::remove(m_renderTextures.begin(), m_renderTextures.end(), texture),
                           m_renderTextures.end());
}

}  // namespace render
