/*
 * Turns rectangles in a node's own space into quads for the renderer's batch. Begin resets the
 * transform, colour, program and blending for a node; the changes a drawer makes after that apply
 * to the quads it adds later, since the corners are transformed on the CPU as each quad is made.
 * Drawing with raw GL calls goes between BeginCustomGl and EndCustomGl.
 */
#include "platform/render/DrawContext.h"

#include <cmath>
#include <utility>

#include "platform/engine/Director.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Renderer.h"

namespace render {

namespace {

void SetColour(Quad& quad, const Rgba& colour) {
    for (QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        v->r = colour.r;
        v->g = colour.g;
        v->b = colour.b;
        v->a = colour.a;
    }
}

void SetUv(QuadVertex& v, float u, float t) {
    v.u = u;
    v.v = t;
}

}  // namespace

void DrawContext::Begin(engine::Node& node, const Affine& transform, const Rgba& colour) {
    m_node = &node;
    m_transform = transform;
    m_colour = colour;
    m_program = &m_renderer.SpriteProgram();
    m_blend = kStraightAlphaBlend;
}

void DrawContext::SetProgram(ShaderProgram* program) {
    m_program = program ? program : &m_renderer.SpriteProgram();
}

// All four corners go through the transform, so a rotated or skewed node gives a quad that need
// not be an axis-aligned rectangle.
void DrawContext::Corners(const engine::Rect& d, Quad& quad) const {
    const float x0 = d.origin.x, y0 = d.origin.y;
    const float x1 = x0 + d.size.width, y1 = y0 + d.size.height;
    const std::pair<QuadVertex*, engine::Point> corners[] = {
        {&quad.bl, {x0, y0}}, {&quad.br, {x1, y0}}, {&quad.tl, {x0, y1}}, {&quad.tr, {x1, y1}}};
    for (const auto& [vertex, point] : corners) {
        const engine::Point p = m_transform.Apply(point);
        vertex->x = p.x;
        vertex->y = p.y;
    }
}

bool DrawContext::ShowsNothing(const Rgba& colour) const {
    // Blending by the source's alpha adds nothing for an alpha of 0: no quad, no upload.
    return colour.a == 0 && (m_blend == kStraightAlphaBlend || m_blend == kPremultipliedBlend);
}

void DrawContext::DrawTexture(const std::shared_ptr<engine::Texture2D>& texture, const engine::Rect& source,
                              bool rotated, const engine::Rect& destination, const Rgba& colour) {
    if (ShowsNothing(colour)) return;
    const GpuTexture* gpu = m_renderer.Textures().Prepare(texture);
    // Without a prepared texture the quad is left out and the rest of the node still draws.
    if (!gpu) return;
    Quad quad;
    Corners(destination, quad);
    const float x = source.origin.x, y = source.origin.y;
    const float w = source.size.width, h = source.size.height;
    if (!rotated) {
        // V is taken from the picture's top while the node's y runs up, so the bottom corners get
        // the larger picture row. A negative w puts right before left, which mirrors the picture.
        const float left = gpu->U(x), right = gpu->U(x + w), top = gpu->V(y), bottom = gpu->V(y + h);
        SetUv(quad.bl, left, bottom);
        SetUv(quad.br, right, bottom);
        SetUv(quad.tl, left, top);
        SetUv(quad.tr, right, top);
    } else {
        // Turned a quarter clockwise, the picture's bottom left lies at the region's
        // top left, and its width runs down the texture.
        const float left = gpu->U(x), right = gpu->U(x + h), top = gpu->V(y), bottom = gpu->V(y + std::fabs(w));
        // Width and height trade places in the texture: a source at (10, 20) of 30 by 8 covers
        // columns 10 to 18 and rows 20 to 50 there.
        SetUv(quad.bl, left, top);
        SetUv(quad.br, left, bottom);
        SetUv(quad.tl, right, top);
        SetUv(quad.tr, right, bottom);
    }
    BlendFactors blend = m_blend;
    Rgba shown = colour;
    if (gpu->fromFramebuffer) {
        // What was drawn into a framebuffer has its alpha in its colours already.
        shown = Premultiplied(colour);
        // Straight blending would multiply by the alpha a second time and darken soft edges. Any
        // other blending chosen with SetBlend is kept.
        if (blend == kStraightAlphaBlend) blend = kPremultipliedBlend;
    }
    SetColour(quad, shown);
    m_renderer.Batch().Add(quad, gpu, *m_program, blend);
}

void DrawContext::DrawFrame(const engine::SpriteFrame& frame, const engine::Size& box, const Rgba& colour) {
    const engine::Rect rect = frame.GetRect();
    const engine::Point offset = frame.GetOffset();
    const float w = std::fabs(rect.size.width), h = rect.size.height;
    // In a box of 100 by 60, a trimmed 40 by 20 frame with offset (5, -3) lands at x = 30 + 5 = 35
    // and y = 20 - 3 = 17.
    const engine::Rect destination{{(box.width - w) / 2.0f + offset.x, (box.height - h) / 2.0f + offset.y}, {w, h}};
    DrawTexture(frame.TextureRef(), frame.RectInPixels(), frame.IsRotated(), destination, colour);
}

void DrawContext::DrawColour(const engine::Rect& destination, const Rgba& colour) {
    if (ShowsNothing(colour)) return;
    Quad quad;
    Corners(destination, quad);
    SetColour(quad, colour);
    m_renderer.Batch().Add(quad, nullptr, *m_program, m_blend);
}

void DrawContext::SnapToPixels() {
    const float factor = engine::Director::Instance().ContentScaleFactor();
    // Only the translation is rounded, not scale or rotation. With a factor of 2, a tx of 10.3
    // becomes 20.6, rounds to 21 and ends as 10.5.
    m_transform.tx = std::round(m_transform.tx * factor) / factor;
    m_transform.ty = std::round(m_transform.ty * factor) / factor;
}

void DrawContext::Mirror(bool x, bool y, const engine::Size& box) {
    if (!x && !y) return;
    // The flip is the inner transform, so it happens in the node's space before the node is
    // placed. In a box 100 wide, x = 30 goes to -30 + 100 = 70.
    m_transform = m_transform *
                  Affine{x ? -1.0f : 1.0f, 0.0f, 0.0f, y ? -1.0f : 1.0f, x ? box.width : 0.0f, y ? box.height : 0.0f};
}

MatrixStack& DrawContext::BeginCustomGl() {
    // Quads queued so far must reach the target first, or they would be drawn over what the custom
    // calls draw.
    m_renderer.Batch().Flush();
    MatrixStack& matrices = m_renderer.Matrices();
    matrices.SetMode(MatrixStack::Mode::kModelView);
    matrices.Push();
    matrices.Multiply(Mat4::FromAffine(m_transform));
    return matrices;
}

void DrawContext::EndCustomGl() {
    MatrixStack& matrices = m_renderer.Matrices();
    // The drawer may have left another mode selected, and Pop has to undo the Push made on the
    // model-view stack. The drawer's own pushes there must be balanced by then.
    matrices.SetMode(MatrixStack::Mode::kModelView);
    matrices.Pop();
    // Forgetting the known state comes before the clip is restored: GlState skips a call whose
    // values it believes are already set.
    m_renderer.State().Invalidate();
    // Whatever the drawer did to the scissor, the clip it is drawn in stands again.
    m_renderer.RestoreClip();
}

}  // namespace render
