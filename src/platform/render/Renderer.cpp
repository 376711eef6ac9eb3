#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/render/EngineDrawers.h"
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
const char* const kSpriteFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

}  // namespace

Renderer::Renderer(gl::GlApi& api, int batchCapacity)
    : m_api(api),
      m_state(api),
      m_textures(m_state),
      m_batch(m_state, m_textures, m_matrices, batchCapacity),
      m_spriteProgram(api, "sprite"),
      m_context(*this) {
    RegisterEngineDrawers(m_drawers);
}

Renderer::~Renderer() {
    // Render textures outliving the renderer leave their GL objects to the context.
    for (RenderTexture* texture : m_renderTextures) texture->Detach();
}

bool Renderer::Init() {
    bool ok = true;
    if (!m_spriteProgram.IsLinked()) {
        ok = m_spriteProgram.InitWithSources(kSpriteVertexShader, kSpriteFragmentShader);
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
    m_targets.push_back(Target{0, pixelsWide, pixelsHigh, {}});
    FitToTarget(m_targets.back());
    // A clip left on in the context would cut the clear too.
    m_state.Scissor(std::nullopt);
    if (clear) {
        m_api.ClearColor(clear->r / 255.0f, clear->g / 255.0f, clear->b / 255.0f, clear->a / 255.0f);
        m_api.Clear(gl::kColorBufferBit);
    }
}

void Renderer::DrawTree(engine::Node& root) {
    Visit(root, Affine::Identity());
}

void Renderer::Visit(engine::Node& node, const Affine& parent) {
    if (!node.IsVisible()) return;
    const NodeDrawers::Entry* entry = m_drawers.Find(node);
    if (entry && entry->prepare) entry->prepare(node);
    const Affine transform = parent * LocalTransform(ReadGeometry(node));
    bool clipped = false;
    if (const NodeDrawers::ClipFunction* clip = m_drawers.FindClip(node)) {
        if (const std::optional<engine::Rect> rect = (*clip)(node)) {
            // Clipped to nothing, the subtree makes no GL call at all.
            if (!PushClip(transform, *rect)) return;
            clipped = true;
        }
    }
    const std::vector<engine::Node*>& children = node.Children();
    size_t i = 0;
    for (; i < children.size() && children[i]->GetZOrder() < 0; ++i) Visit(*children[i], transform);
    if (entry && entry->draw) {
        m_context.Begin(node, transform, DisplayedColour(node));
        entry->draw(node, m_context);
    }
    for (; i < children.size(); ++i) Visit(*children[i], transform);
    if (clipped) PopClip();
}

bool Renderer::PushClip(const Affine& transform, const engine::Rect& rect) {
    if (m_targets.empty()) return true;
    Target& target = m_targets.back();
    const float factor = engine::Director::Instance().ContentScaleFactor();
    const float x0 = rect.origin.x, y0 = rect.origin.y;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    float left = 0, bottom = 0, right = 0, top = 0;
    bool first = true;
    for (const engine::Point& corner :
         {engine::Point{x0, y0}, engine::Point{x1, y0}, engine::Point{x0, y1}, engine::Point{x1, y1}}) {
        const engine::Point p = transform.Apply(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    // Edges rounded to the nearest pixel line, so clips that meet leave no gap.
    auto pixel = [factor](float points) { return static_cast<int>(std::lround(points * factor)); };
    int l = pixel(left), b = pixel(bottom), r = pixel(right), t = pixel(top);
    if (target.width > 0 && target.height > 0) {
        l = std::max(l, 0);
        b = std::max(b, 0);
        r = std::min(r, target.width);
        t = std::min(t, target.height);
    }
    if (!target.clips.empty()) {
        const PixelBox& outer = target.clips.back();
        l = std::max(l, outer.x);
        b = std::max(b, outer.y);
        r = std::min(r, outer.x + outer.width);
        t = std::min(t, outer.y + outer.height);
    }
    const PixelBox box{l, b, r - l, t - b};
    if (box.Empty()) return false;
    m_batch.Flush();
    target.clips.push_back(box);
    m_state.Scissor(box);
    return true;
}

void Renderer::PopClip() {
    if (m_targets.empty() || m_targets.back().clips.empty()) return;
    m_batch.Flush();
    m_targets.back().clips.pop_back();
    RestoreClip();
}

void Renderer::RestoreClip() {
    if (m_targets.empty() || m_targets.back().clips.empty())
        m_state.Scissor(std::nullopt);
    else
        m_state.Scissor(m_targets.back().clips.back());
}

void Renderer::EndFrame() {
    m_batch.Flush();
    m_textures.Collect();
    if (const gl::Enum error = m_api.GetError(); error != gl::kNoError)
        ENGINE_LOG(logkit::LEVEL_ERROR, "renderer: OpenGL error 0x%04X in the frame", error);
}

void Renderer::PushTarget(uint32_t framebuffer, int pixelsWide, int pixelsHigh) {
    m_batch.Flush();
    m_matrices.SetMode(MatrixStack::Mode::kProjection);
    m_matrices.Push();
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
    m_matrices.Push();
    m_matrices.LoadIdentity();
    m_targets.push_back(Target{framebuffer, pixelsWide, pixelsHigh, {}});
    m_api.BindFramebuffer(gl::kFramebuffer, framebuffer);
    FitToTarget(m_targets.back());
    // The target's own clips start empty; the one it is drawn from keeps its own.
    RestoreClip();
}

void Renderer::PopTarget() {
    m_batch.Flush();
    if (m_targets.empty()) {
        ENGINE_LOG(logkit::LEVEL_WARN, "renderer: a target popped that was never pushed");
        return;
    }
    m_targets.pop_back();
    const Target previous = m_targets.empty() ? Target{} : m_targets.back();
    m_api.BindFramebuffer(gl::kFramebuffer, previous.framebuffer);
    if (previous.width > 0 && previous.height > 0) m_api.Viewport(0, 0, previous.width, previous.height);
    m_matrices.SetMode(MatrixStack::Mode::kProjection);
    m_matrices.Pop();
    m_matrices.SetMode(MatrixStack::Mode::kModelView);
    m_matrices.Pop();
    RestoreClip();
}

bool Renderer::OnContextRecreated() {
    ENGINE_LOG(logkit::LEVEL_INFO, "renderer: the GL context was made anew; rebuilding");
    m_textures.Forget();
    m_batch.Forget();
    m_spriteProgram.Forget();
    m_state.Invalidate();
    m_targets.clear();
    bool ok = Init();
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
