// The quads of the map view: tiles from render records, sprites and their sheared
// shadows from catalogue ids, blank quads, and the rewrite of one item in place.
#include <algorithm>
#include <cmath>

#include "mapview/WorldNode.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "resources/ResolutionManager.h"
#include "world/GameWorld.h"

namespace {

// A shadow is black at this alpha, its top edge sheared left by half the sprite's height.
constexpr iRgba kShadowColour{0, 0, 0, 100};

// Call this after the quad's four vertices were appended. base is where the list will start in the
// buffer, so the indices fit there: four vertices with base 8 start at 8, and twelve with base 0
// also start at 8.
void AddQuadIndices(IndexList& indices, const VertexList& vertices, int base) {
    AppendQuadIndices(indices, base + static_cast<int>(vertices.size()) - kQuadVertices);
}

}  // namespace

// The unit is the texture's position in the shader's list. A texture that is not in the list gives
// the list's length, so 3 for a list of three; a shader out of range gives 0.
uint8_t iWorldNode::getTextureUnit(uint32_t texture, SHADER_TYPE shader) const {
    if (shader < 0 || shader >= SHADER_COUNT) return 0;
    const std::vector<uint32_t>& list = m_textures[static_cast<size_t>(shader)];
    const auto found = std::find(list.begin(), list.end(), texture);
    return static_cast<uint8_t>(found - list.begin());
}

// The order of the list decides the texture units. Units are written into the vertices when quads
// are made, so buffers built with an earlier order have to be built again after a change.
void iWorldNode::SetShaderTextures(SHADER_TYPE shader, std::vector<uint32_t> textures) {
    if (shader < 0 || shader >= SHADER_COUNT) return;
    m_textures[static_cast<size_t>(shader)] = std::move(textures);
}

void iWorldNode::verticizeSpriteFrame(SHADER_TYPE shader, const iSpriteMgr::SpriteRenderInfo& info,
                                      VertexList& vertices, IndexList& indices, const iPoint& cell, const iRgba& colour,
                                      int base, float factor) {
    // A tile the atlas lacked keeps its place in the tables without a frame.
    if (!info.frame) return;
    // The map is a diamond: x runs right and down, y runs left and down. Cell (3, 1) lies two half
    // cells right and four half cells down from the origin. The row is widened before it is
    // negated, so the negation cannot overflow.
    const float x0 = Diagonal(cell.x, -int64_t{cell.y}) * info.halfCellWidth + info.offsetX;
    // The factor stretches the quad to the right and upward from its lower left corner, which
    // stays in place.
    const float x1 = x0 + factor * info.width;
    const float y0 = info.offsetY - Diagonal(cell.x, cell.y) * info.halfCellHeight - info.halfCellHeight;
    const float y1 = y0 + factor * info.height;
    const engine::Texture2D* texture = info.frame->GetTexture();
    const uint8_t unit = getTextureUnit(texture ? texture->Name() : 0, shader);
    // The corners go round the quad, starting at the top left. Up is positive here, so y1 is the
    // upper edge and takes texTop.
    vertices.push_back(createVertex(x0, y1, info.texLeft, info.texTop, colour, unit));
    vertices.push_back(createVertex(x1, y1, info.texRight, info.texTop, colour, unit));
    vertices.push_back(createVertex(x1, y0, info.texRight, info.texBottom, colour, unit));
    vertices.push_back(createVertex(x0, y0, info.texLeft, info.texBottom, colour, unit));
    AddQuadIndices(indices, vertices, base);

    // The outer corners of the map picture, for the bird view to fit.
    const int width = m_world.GetWidth();
    const int height = m_world.GetHeight();
    if (cell == iPoint(0, 0)) m_pictureTop = engine::Point{(x0 + x1) / 2, y1};
    if (cell == iPoint(width, 0)) m_pictureRight = engine::Point{x1, (y0 + y1) / 2};
    if (cell == iPoint(0, height)) m_pictureLeft = engine::Point{x0, (y0 + y1) / 2};
    if (cell == iPoint(width, height)) m_pictureBottom = engine::Point{(x0 + x1) / 2, y0};
}

// Works out where a sprite's quad lies and what it shows, without appending anything. It returns
// false and leaves quad untouched when there is no sprite or no frame, which is how the callers
// learn that nothing was drawn.
bool iWorldNode::spriteQuad(SHADER_TYPE shader, uint32_t id, const engine::Point& anchor, SpriteQuad& quad) const {
    engine::SpriteFrame* frame = id == iSpriteMgr::kNoSprite ? nullptr : gSpriteMgr.getFrame(id);
    if (!frame) return false;
    const engine::Size& untrimmed = frame->OriginalSizeInPixels();
    const engine::Rect& rect = frame->RectInPixels();
    const engine::Point& trim = frame->OffsetInPixels();
    const engine::Texture2D* texture = frame->GetTexture();
    // A missing texture or one of no size gives 0 here, and u and v then return 0 instead of
    // dividing by it.
    const float tw = texture && texture->PixelsWide() > 0 ? static_cast<float>(texture->PixelsWide()) : 0.0f;
    const float th = texture && texture->PixelsHigh() > 0 ? static_cast<float>(texture->PixelsHigh()) : 0.0f;
    const auto u = [tw](float px) { return tw > 0.0f ? px / tw : 0.0f; };
    const auto v = [th](float py) { return th > 0.0f ? py / th : 0.0f; };
    const engine::Point second = gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_MAP);
    const float rx = rect.origin.x;
    const float ry = rect.origin.y;
    const float w = rect.size.width;
    const float h = rect.size.height;
    if (w < 0.0f) {
        // A mirrored frame: its width is negative and its picture is read right to left.
        quad.left = anchor.x + second.x + (untrimmed.width + w) / 2 - trim.x;
        // The width is negative here, so subtracting it moves right of the left edge.
        quad.right = quad.left - w;
        // With rx 100 and w -40 the picture spans 100 to 140 in the texture; the left edge takes
        // 140 and the right edge 100, which mirrors it.
        quad.uLeft = u(rx - w);
        quad.uRight = u(rx);
    } else {
        // The frame was trimmed, so it is put back where it sat in the full picture: untrimmed
        // width 64, w 40 and trim 2 give 12 + 2 = 14 to the right of the anchor point.
        quad.left = anchor.x + second.x + (untrimmed.width - w) / 2 + trim.x;
        quad.right = quad.left + w;
        quad.uLeft = u(rx);
        quad.uRight = u(rx + w);
    }
    // The same for the height, measured downward. With h 40, untrimmed height 64, trim 4, half
    // cell 16 and both anchors 0, the bottom is -40 - (12 - 4) - 16 = -64 and the top is -24.
    quad.bottom = anchor.y - h - second.y - ((untrimmed.height - h) / 2 - trim.y) - HalfCellHeight();
    quad.height = h;
    quad.vTop = v(ry);
    quad.vBottom = v(ry + h);
    quad.unit = getTextureUnit(texture ? texture->Name() : 0, shader);
    return true;
}

void iWorldNode::addSpriteQuad(const SpriteQuad& quad, float shear, const iRgba& colour, VertexList& vertices,
                               IndexList& indices, int base) {
    const float top = quad.bottom + quad.height;
    // Bottom left, bottom right, top right, top left.
    vertices.push_back(createVertex(quad.left, quad.bottom, quad.uLeft, quad.vBottom, colour, quad.unit));
    vertices.push_back(createVertex(quad.right, quad.bottom, quad.uRight, quad.vBottom, colour, quad.unit));
    // The shear moves the two upper corners alone, so a shadow stays joined to the foot of its
    // object. A shear of 0 gives an upright sprite.
    vertices.push_back(createVertex(quad.right - shear, top, quad.uRight, quad.vTop, colour, quad.unit));
    vertices.push_back(createVertex(quad.left - shear, top, quad.uLeft, quad.vTop, colour, quad.unit));
    // Indices are added just when the list has fewer quads than the vertices, so a caller that
    // brings its indices ready made gets no second set.
    if (indices.size() / kQuadIndices < vertices.size() / kQuadVertices) AddQuadIndices(indices, vertices, base);
}

// base is the buffer position at which the vertex list will start: 0 for a block being built, the
// item's first vertex for a rewrite in place. The result tells whether a quad was appended, and an
// offset may be recorded only then.
bool iWorldNode::verticizeSpriteId(SHADER_TYPE shader, uint32_t id, VertexList& vertices, IndexList& indices,
                                   const engine::Point& anchor, const iRgba& colour, int base) {
    SpriteQuad quad;
    if (!spriteQuad(shader, id, anchor, quad)) return false;
    addSpriteQuad(quad, 0.0f, colour, vertices, indices, base);
    return true;
}

// Uses the object's own frame, tinted and slanted. The slant comes from the height of the trimmed
// frame, so a quad 60 high has its top moved by 30.
bool iWorldNode::verticizeShadowSpriteId(SHADER_TYPE shader, uint32_t id, VertexList& vertices, IndexList& indices,
                                         const engine::Point& anchor, int base) {
    SpriteQuad quad;
    if (!spriteQuad(shader, id, anchor, quad)) return false;
    addSpriteQuad(quad, quad.height * 0.5f, kShadowColour, vertices, indices, base);
    return true;
}

// Makes a quad whose corners all lie at one point, so it covers no pixels yet fills the space of a
// real one. firstVertex is already a position in the buffer, so no list size is added to it.
void iWorldNode::verticizeNullFrame(VertexList& vertices, IndexList& indices, int firstVertex) {
    for (int i = 0; i < kQuadVertices; ++i) vertices.push_back(createVertex(0.0f, 0.0f, 0.0f, 0.0f));
    AppendQuadIndices(indices, firstVertex);
}

// Rewrites one item's quads in the existing buffers, without touching the rest of the block. It
// works just for items that had a quad when the block was built; for others rebuildItemBlock is
// needed. extra shifts both the object and its shadow.
void iWorldNode::redrawItem(const RenderItem& item, const iPoint& cell, const iRgba& colour,
                            const engine::Point& extra) {
    const int lod = currentLOD();
    // Above the finest level the bird view stands in for the buffers.
    if (lod >= levels()) return;
    // Checks level and block before the cascade is indexed; an item that was never placed in a
    // block fails on the index.
    const auto block = [](const vbo_cascade& cascade, int level, int32_t index) -> bool {
        return level < static_cast<int>(cascade.size()) && index >= 0 &&
               static_cast<size_t>(index) < cascade[static_cast<size_t>(level)].size();
    };
    const size_t level = static_cast<size_t>(lod);
    // Items store a missing sprite as -1 while the quad code expects kNoSprite, for which it
    // appends nothing.
    const uint32_t sprite = item.sprite < 0 ? iSpriteMgr::kNoSprite : static_cast<uint32_t>(item.sprite);
    if (item.objectFirstVertex[level] >= 0 && block(m_objects, lod, item.objectBlock[level])) {
        const engine::Point base = anchorOffset(cell, &item, false);
        VertexList vertices;
        IndexList indices;
        // The item's first vertex serves as the index base and again as the write position below.
        // The two must be equal, or the indices would point at another item's vertices.
        verticizeSpriteId(item.objectShader, sprite, vertices, indices,
                          engine::Point{base.x + extra.x, base.y + extra.y}, colour, item.objectFirstVertex[level]);
        updateVBO(false, vertices, indices, m_objects[level][static_cast<size_t>(item.objectBlock[level])],
                  item.objectFirstVertex[level]);
    }
    // The shadow has its own block, offset and anchor and is tested separately, since an item may
    // have an object quad and no shadow. The colour is not applied to it.
    if (item.shadowFirstVertex[level] >= 0 && block(m_shadows, lod, item.shadowBlock[level])) {
        const engine::Point base = anchorOffset(cell, &item, true);
        VertexList vertices;
        IndexList indices;
        verticizeShadowSpriteId(item.shadowShader, sprite, vertices, indices,
                                engine::Point{base.x + extra.x, base.y + extra.y}, item.shadowFirstVertex[level]);
        updateVBO(false, vertices, indices, m_shadows[level][static_cast<size_t>(item.shadowBlock[level])],
                  item.shadowFirstVertex[level]);
    }
}
