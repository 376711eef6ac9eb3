// The engine renderer: draws a node tree with OpenGL ES 2.0 through the GL table. The
// tree is walked in z order (children below 0, the node itself, the others), each node
// placed by its position, anchor, scale and content size and skipped with its subtree
// when hidden; each node kind's drawer (NodeDrawers) turns the node into quads, which
// the quad batch draws in as few calls as their order allows. The engine's own kinds
// are drawn from the start (EngineDrawers.h); other kinds register their drawers. A
// clipping node (a scroll view) cuts its subtree to its rectangle with the scissor
// test, inside the clips of its ancestors.
//
// A frame for the window:
//   renderer.BeginFrame(widthPixels, heightPixels, Rgba{0, 0, 0, 255});
//   renderer.DrawTree(*director.RunningScene());
//   renderer.EndFrame();
// Into a picture of its own: RenderTexture. Coordinates are points; a target's pixels
// are its points times the director's content scale factor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/gl/GlApi.h"
#include "platform/render/Affine.h"
#include "platform/render/DrawContext.h"
#include "platform/render/GlState.h"
#include "platform/render/MatrixStack.h"
#include "platform/render/NodeDrawers.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Rgba.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureUploader.h"

namespace render {

class RenderTexture;

class Renderer {
public:
    explicit Renderer(gl::GlApi& api = gl::Api(), int batchCapacity = QuadBatch::kDefaultCapacity);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the sprite program and the batch's buffers in the current context; false,
    // logged, when GL refuses (drawing then does nothing).
    bool Init();

    // A frame into the framebuffer bound now (the window's): the viewport and the
    // projection of a target of that size, cleared to the colour when one is given.
    void BeginFrame(int pixelsWide, int pixelsHigh, const std::optional<Rgba>& clear);
    // The tree from its root, in the root's parent's space (the target's).
    void DrawTree(engine::Node& root);
    // Draws what is left, lets go of the textures nobody holds, and logs a GL error
    // raised during the frame.
    void EndFrame();

    // Drawing into another framebuffer until the matching PopTarget: what is batched
    // is drawn first, and the viewport and projection follow the target's size.
    void PushTarget(uint32_t framebuffer, int pixelsWide, int pixelsHigh);
    void PopTarget();
    uint32_t CurrentFramebuffer() const { return m_targets.empty() ? 0 : m_targets.back().framebuffer; }

    // The graphics context was made anew: everything the renderer had in the old one is
    // gone. Programs, buffers and render textures (empty) are made again, textures
    // upload again when next drawn, and then "event_come_to_foreground" is posted for
    // everything else that lived in the old context. False when a rebuild failed (logged).
    bool OnContextRecreated();

    NodeDrawers& Drawers() { return m_drawers; }
    TextureUploader& Textures() { return m_textures; }
    MatrixStack& Matrices() { return m_matrices; }
    QuadBatch& Batch() { return m_batch; }
    GlState& State() { return m_state; }
    ShaderProgram& SpriteProgram() { return m_spriteProgram; }
    gl::GlApi& Api() { return m_api; }
    // The batch's counts since the last BeginFrame.
    const BatchStats& Stats() const { return m_batch.Stats(); }

private:
    friend class RenderTexture;
    friend class DrawContext;
    struct Target {
        uint32_t framebuffer = 0;
        int width = 0;
        int height = 0;
        std::vector<PixelBox> clips;  // innermost last, each inside the one before
    };

    void Visit(engine::Node& node, const Affine& parent);
    // Cuts what follows to the rectangle of a node's space (inside the clips there are);
    // false, with nothing pushed, when nothing of it would show.
    bool PushClip(const Affine& transform, const engine::Rect& rect);
    void PopClip();
    // The scissor of the current target's innermost clip, or none.
    void RestoreClip();
    // The viewport and the projection of a target of that size.
    void FitToTarget(const Target& target);
    void Register(RenderTexture* texture) { m_renderTextures.push_back(texture); }
    void Unregister(RenderTexture* texture);

    gl::GlApi& m_api;
    GlState m_state;
    MatrixStack m_matrices;
    TextureUploader m_textures;
    QuadBatch m_batch;
    ShaderProgram m_spriteProgram;
    NodeDrawers m_drawers;
    DrawContext m_context;
    std::vector<Target> m_targets;  // the frame's own first, then pushed ones
    std::vector<RenderTexture*> m_renderTextures;
};

}  // namespace render
