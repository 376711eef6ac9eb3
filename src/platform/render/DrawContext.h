// What a node's drawer draws with: the node's transform to the target and its displayed
// colour, and quads in the node's own space (points, y up, the content's bottom left
// at the origin) that go to the renderer's batch. A drawer that makes GL calls of its
// own brackets them with BeginCustomGl and EndCustomGl: the batch is drawn first, the
// model-view matrix holds the node's transform meanwhile, and the renderer sets its
// GL state again afterwards.
#pragma once

#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Size.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/render/Affine.h"
#include "platform/render/GlState.h"
#include "platform/render/MatrixStack.h"
#include "platform/render/Rgba.h"

namespace render {

class Renderer;
class ShaderProgram;
struct Quad;

class DrawContext {
public:
    explicit DrawContext(Renderer& renderer) : m_renderer(renderer) {}

    Renderer& GetRenderer() const { return m_renderer; }
    engine::Node* CurrentNode() const { return m_node; }
    const Affine& Transform() const { return m_transform; }
    Rgba NodeColour() const { return m_colour; }

    // For the rest of this node's drawing: another program (the renderer's sprite
    // program by default) or other blending (straight alpha by default).
    void SetProgram(ShaderProgram* program);
    void SetBlend(const BlendFactors& blend) { m_blend = blend; }

    // A rectangle of the texture, in its pixels from the picture's top-left corner,
    // over the destination. A negative source width reads the picture right to left
    // from its x; a rotated source lies a quarter turn clockwise in the texture (the
    // rectangle still in the picture's own orientation).
    void DrawTexture(const std::shared_ptr<engine::Texture2D>& texture, const engine::Rect& sourcePixels, bool rotated,
                     const engine::Rect& destination, const Rgba& colour);
    // A sprite frame where it belongs in a box of its untrimmed size (the sprite's
    // content): its trimmed rectangle centred, then shifted by its offset.
    void DrawFrame(const engine::SpriteFrame& frame, const engine::Size& box, const Rgba& colour);
    // A plain colour. Quads of no opacity under the standard blendings are left out.
    void DrawColour(const engine::Rect& destination, const Rgba& colour);
    // For the rest of this node's drawing: its content mirrored left to right (x) or
    // top to bottom (y) within a box of the size.
    void Mirror(bool x, bool y, const engine::Size& box);

    // For the rest of this node's drawing, its origin on the nearest pixel of the
    // target: what is drawn at its own pixel size (text) stays sharp wherever the
    // layout put it.
    void SnapToPixels();

    MatrixStack& BeginCustomGl();
    void EndCustomGl();

private:
    friend class Renderer;
    void Begin(engine::Node& node, const Affine& transform, const Rgba& colour);
    void Corners(const engine::Rect& destination, Quad& quad) const;
    bool ShowsNothing(const Rgba& colour) const;

    Renderer& m_renderer;
    engine::Node* m_node = nullptr;
    Affine m_transform;
    Rgba m_colour;
    ShaderProgram* m_program = nullptr;
    BlendFactors m_blend;
};

}  // namespace render
