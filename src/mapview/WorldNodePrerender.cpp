// The prerender passes: the terrain with its shores, transitions, borders and ground
// roads; the objects and their shadows, for the whole map or a set of blocks; the fog;
// the current hero's path; and the blanking of a vanished object's quads.
#include <algorithm>

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "mapview/MapAnimations.h"
#include "mapview/TileVariant.h"
#include "mapview/WorldNode.h"
#include "objects/OwnCnst.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "world/FogMap.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace {

// Fog tiles overlap their neighbours by this much so that no seam shows between them.
constexpr float kFogFactor = 1.01f;
// Both overlay colours are opaque and passed as vertex colours, so the pass map shows as a tint of
// the terrain tiles and adds no quads of its own.
constexpr iRgba kPassObjectColour{255, 255, 128, 255};
constexpr iRgba kImpassableColour{255, 0, 0, 255};
constexpr iRgba kHalfFog{255, 255, 255, 128};
// The path-mark buffers hold this many quads.
constexpr size_t kPathQuads = 25;

// Looks up a table entry with a bounds check. Callers pass computed indices such as mask - 1,
// which is -1 for an empty mask; they get nullptr then and append no quad. The result points into
// the table and lasts as long as the table is unchanged.
const iSpriteMgr::SpriteRenderInfo* Entry(const std::vector<iSpriteMgr::SpriteRenderInfo>& table, int index) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return &table[static_cast<size_t>(index)];
}

}  // namespace

// ---- Terrain.

void iWorldNode::prerenderTerrainCell(const iPoint& cell, int level, float factor, bool grid, VertexList& vertices,
                                      IndexList& indices) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    // Appends one tile at this cell, or nothing when the index falls outside the table, so the
    // code below can compute indices without checking them first.
    const auto tile = [&](const std::vector<iSpriteMgr::SpriteRenderInfo>& table, int index, const iRgba& colour,
                          float tileFactor) {
        if (const iSpriteMgr::SpriteRenderInfo* info = Entry(table, index))
            verticizeSpriteFrame(SHADER_OVERLAND, *info, vertices, indices, cell, colour, 0, tileFactor);
    };
    // Surfaces from 1 up each own a run of 14 entries in the mask table, with mask 1 at the start
    // of the run. Surface 2 with mask 5 gives (2 - 1) * 14 + 5 - 1 = 18. A zero mask means that
    // surface does not reach into this cell.
    const auto transitions = [&](const iGameMap::iSurfCell& surf, const iRgba& colour, float tileFactor) {
        for (int s = 1; s < SURF_COUNT; ++s)
            if (const int mask = surf.masks[s])
                tile(gSpriteMgr.m_maskInfos[scale], (s - 1) * 14 + mask - 1, colour, tileFactor);
    };

    iGameMap::iSurfCell surf;
    // The call fills surf and tells whether the cell is of one surface; the masks are used below
    // just for cells that are not.
    const bool uniform = m_world.GetCellSurf(cell, surf);
    iRgba colour = kWhite;
    if (m_passMapOverlay) {
        if (const iPlayer* player = m_world.CurPlayer(); player && player->PassMap().IsValidPos(cell.x, cell.y)) {
            // PASS_OBJECT is compared before the sign is tested, so such a cell keeps its own
            // colour even if the constant is negative. Other values of zero and up leave the tile
            // untinted.
            const signed char pass = player->PassMap().GetAt(cell.x, cell.y);
            if (pass == PASS_OBJECT)
                colour = kPassObjectColour;
            else if (pass < 0)
                colour = kImpassableColour;
        }
    }
    // Water that meets another surface takes its base tile from the shore table; uniform water
    // goes through the plain tile branch below.
    if (!uniform && surf.base == SURF_WATER) {
        if (level == 0) {
            // The shore tile depends on where there is land of whatever kind, so the masks are
            // joined: masks 1 and 4 give 5, which is entry 4. With no land bits the index is -1
            // and no shore is drawn. The transitions follow, so they lie over the shore.
            int land = 0;
            for (int s = 1; s < SURF_COUNT; ++s) land |= surf.masks[s];
            tile(gSpriteMgr.m_waterSandInfos[scale], land - 1, colour, factor);
            transitions(surf, colour, factor);
        } else {
            // Coarser levels leave out shore detail. By the formula in the branch below, entry 4
            // is surface 1 with variant 0.
            tile(gSpriteMgr.m_tileInfos[scale], 4, colour, factor);
        }
    } else {
        // Each surface has four variants in a row, and the cell's position picks one, so the same
        // cell gets the same variant in each pass. Surface 3 with variant 2 is entry 14.
        tile(gSpriteMgr.m_tileInfos[scale], surf.base * 4 + static_cast<int>(CalcCellSeq(cell, 4)), colour, factor);
        if (level == 0 && !uniform) transitions(surf, colour, 1.0f);
    }
    // The grid comes last so that it lies over the tile and its transitions.
    if (grid)
        verticizeSpriteFrame(SHADER_OVERLAND, gSpriteMgr.m_gridInfo[scale], vertices, indices, cell, kWhite, 0, 1.0f);
}

// Builds the terrain of each detail level in one vertex list and one index list per block, then
// uploads them. Within a block the tiles and borders come first and the flat roads after them, so
// roads are drawn over the ground. noGrid leaves the grid out whatever the setting says.
void iWorldNode::prerenderTerrain(bool noGrid) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const int width = m_world.GetWidth();
    const int height = m_world.GetHeight();
    const bool grid = !noGrid && gSettings.GetEntryValue(CET_OVERLANDGRID) != 0;
    const size_t blocks = static_cast<size_t>(m_gridCount);
    for (size_t level = 0; level < m_terrain.size(); ++level) {
        // A coarser level draws one enlarged tile for a square of cells. Level 2 has step 3: it
        // takes the cells whose x and y are multiples of 3 and makes their tiles three times as
        // wide and high.
        const int step = static_cast<int>(level) + 1;
        const float factor = level == 0 ? 1.0f : static_cast<float>(step);
        std::vector<VertexList> vertices(blocks);
        std::vector<IndexList> indices(blocks);
        // Both loops run one past the map, because the border tiles sit at x == width and y ==
        // height.
        for (int y = 0; y <= height; ++y) {
            for (int x = 0; x <= width; ++x) {
                const iPoint cell(x, y);
                // A negative block index becomes a huge value in this cast, so the single
                // comparison below rejects cells outside the grid on either side.
                const size_t block = static_cast<size_t>(getRenderGridIndex(cell));
                if (block >= blocks) continue;
                // Map cells end here even when the step skips them; what goes on to the border
                // code has x == width or y == height.
                if (x < width && y < height) {
                    if (x % step == 0 && y % step == 0)
                        prerenderTerrainCell(cell, static_cast<int>(level), factor, grid, vertices[block],
                                             indices[block]);
                    continue;
                }
                // The border column and row beyond the map.
                int border = -1;
                // The three corners must be tested before the two edges, since the edge tests
                // would match them as well. On a 36 by 36 map, (36, 0) gives 0, (36, 36) gives 4,
                // (5, 36) gives 2 and (36, 5) gives 7.
                if (x == width && y == 0)
                    border = 0;
                else if (x == 0 && y == height)
                    border = 1;
                else if (x == width && y == height)
                    border = 4;
                else if (y == height)
                    border = 2;
                else if (x == width)
                    border = 7;
                if (const iSpriteMgr::SpriteRenderInfo* info = Entry(gSpriteMgr.m_borderInfos[scale], border))
                    verticizeSpriteFrame(SHADER_OVERLAND, *info, vertices[block], indices[block], cell, kWhite, 0,
                                         1.0f);
            }
        }
        // Roads and other path elements that lie flat are part of the terrain.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const iCell& cell = m_world.GetAt(x, y);
                // An index past the catalogue's count is skipped here, before the prototype is
                // fetched with it.
                if (!cell.HasPathElement() || cell.PathElementIdx() >= ItemMgr().PathElCount()) continue;
                const iPathElT* element = ItemMgr().getPathElProto(cell.PathElementIdx());
                // Elements on other levels become render items in pushDecorRenderData, which in
                // turn skips the ground ones. The two tests must stay opposite, or an element
                // would be drawn twice or not at all.
                if (element->Level() != SPL_GROUND) continue;
                const size_t block = static_cast<size_t>(getRenderGridIndex(iPoint(x, y)));
                if (block >= blocks) continue;
                // Roads are added at each level for every cell that has one; the step thins out
                // the tiles alone.
                verticizeSpriteId(SHADER_OVERLAND, element->SpriteConfig(m_world.PathElConfig(x, y), scale),
                                  vertices[block], indices[block], anchorOffset(iPoint(x, y), nullptr, false), kWhite,
                                  0);
            }
        }
        // The upload waits until both passes are done, because a block's tiles and roads share one
        // buffer.
        for (size_t b = 0; b < blocks; ++b)
            uploadBlock(vertices[b], indices[b], m_terrain[level][b], gl::kStaticDraw, SHADER_OVERLAND, true,
                        "prerenderTerrain");
    }
}

// ---- Objects.

void iWorldNode::prerenderCellObjects(RenderItem& item, bool inSight, int level, bool skipHeroes, VertexList& vertices,
                                      IndexList& indices) {
    const size_t l = static_cast<size_t>(level);
    // The offset is cleared before the early returns, so an item that gets no quad this time
    // cannot keep an offset from an earlier build. redrawItem and destroyFrame would otherwise
    // overwrite another item's vertices.
    item.objectFirstVertex[l] = -1;
    if (skipHeroes && (item.type == RIT_HERO || item.type == RIT_HERO_FLAG)) return;
    // Objects get quads at level 0 alone. An item marked hiddenInFog needs its cell in sight;
    // other items are drawn under the fog as well.
    if (level > 0 || item.sprite == -1 || (item.hiddenInFog && !inSight)) return;
    // Taken before the quad is added, so it is the quad's first vertex within the block: with
    // three quads already in the list it is 12. It is stored just when a quad was really appended.
    const auto first = static_cast<int32_t>(vertices.size());
    if (verticizeSpriteId(item.objectShader, static_cast<uint32_t>(item.sprite), vertices, indices,
                          anchorOffset(item.cell, &item, false), kWhite, 0))
        item.objectFirstVertex[l] = first;
}

// Follows the same steps as prerenderCellObjects, but for items that cast a shadow. Shadows have
// their own lists and buffers, so an item's shadow offset is independent of its object offset.
void iWorldNode::prerenderCellObjectShadows(RenderItem& item, bool inSight, int level, bool skipHeroes,
                                            VertexList& vertices, IndexList& indices) {
    const size_t l = static_cast<size_t>(level);
    // Cleared first for the same reason as the object offset: -1 tells later rewrites that there
    // is no shadow quad.
    item.shadowFirstVertex[l] = -1;
    if (skipHeroes && (item.type == RIT_HERO || item.type == RIT_HERO_FLAG)) return;
    if (level > 0 || item.sprite == -1 || !item.castsShadow || (item.hiddenInFog && !inSight)) return;
    const auto first = static_cast<int32_t>(vertices.size());
    if (verticizeShadowSpriteId(item.shadowShader, static_cast<uint32_t>(item.sprite), vertices, indices,
                                anchorOffset(item.cell, &item, true), 0))
        item.shadowFirstVertex[l] = first;
}

// Appends the quads of a cell's items in list order, which makes the list order the drawing order
// within the cell. It also writes back into each item where its quads went, which later rewrites
// in place depend on.
void iWorldNode::prerenderCellItems(const iPoint& cell, int block, int level, bool skipHeroes, VertexList& objects,
                                    IndexList& objectIndices, VertexList& shadows, IndexList& shadowIndices) {
    std::vector<RenderItem>* list = cellList(cell);
    if (!list) return;
    // Sight belongs to the cell, so it is asked once for all its items.
    const bool inSight = !isHiddenInFogOfWar(cell);
    const size_t l = static_cast<size_t>(level);
    for (RenderItem& item : *list) {
        // The block is stored even for items that end up without a quad. rebuildItemBlock uses it
        // to rebuild the right block when such an item has to appear.
        item.objectBlock[l] = block;
        item.shadowBlock[l] = block;
        prerenderCellObjectShadows(item, inSight, level, skipHeroes, shadows, shadowIndices);
        prerenderCellObjects(item, inSight, level, skipHeroes, objects, objectIndices);
    }
}

// Builds the objects and shadows of all blocks from the cells in rect. uploadBlock is called for
// each block of the grid, so blocks that rect does not touch go in with empty lists. With puzzle
// set, heroes and their flags are left out and the cross is added.
void iWorldNode::prerenderObjects(const iRect& rect, bool puzzle) {
    const size_t blocks = static_cast<size_t>(m_gridCount);
    const iPoint ultimate = m_world.UltimateArtPos();
    // The cross stays kNoSprite unless this is the puzzle view and the artifact's position is on
    // the map; the test in the loop then fails for each cell.
    uint32_t cross = iSpriteMgr::kNoSprite;
    if (puzzle && m_world.IsValidPos(ultimate.x, ultimate.y))
        cross = gSpriteMgr.getId(iFormat(L"common.cross_%s", ResolutionManager::Suffix(gDeviceMgr.MaxScale())));
    for (size_t level = 0; level < m_objects.size() && level < m_shadows.size(); ++level) {
        std::vector<VertexList> objects(blocks), shadows(blocks);
        std::vector<IndexList> objectIndices(blocks), shadowIndices(blocks);
        for (int y = rect.y; y <= rect.y2(); ++y) {
            for (int x = rect.x; x <= rect.x2(); ++x) {
                // The rectangle's bounds are inclusive and may reach past the map, so each
                // position is checked.
                if (!m_world.IsValidPos(x, y)) continue;
                const iPoint cell(x, y);
                const size_t block = static_cast<size_t>(getRenderGridIndex(cell));
                if (block >= blocks) continue;
                prerenderCellItems(cell, static_cast<int>(block), static_cast<int>(level), puzzle, objects[block],
                                   objectIndices[block], shadows[block], shadowIndices[block]);
                // The cross follows the items of its own cell and so lies over them. It belongs to
                // no render item, so no offset is recorded for it.
                if (cell == ultimate && cross != iSpriteMgr::kNoSprite)
                    verticizeSpriteId(SHADER_OVERLAND, cross, objects[block], objectIndices[block],
                                      anchorOffset(cell, nullptr, false), kWhite, 0);
            }
        }
        for (size_t b = 0; b < blocks; ++b) {
            single_vbo& shadow = m_shadows[level][b];
            single_vbo& object = m_objects[level][b];
            // Shadows go to their own buffer and shader, apart from the objects of the same block.
            uploadBlock(shadows[b], shadowIndices[b], shadow, gl::kDynamicDraw, SHADER_OVERLAND_SHADOW, true,
                        "prerenderObjects");
            uploadBlock(objects[b], objectIndices[b], object, gl::kDynamicDraw, SHADER_OVERLAND, true,
                        "prerenderObjects");
            // Blocks without quads still know how to make their buffers later.
            if (shadow.shader == SHADER_NONE) {
                shadow.shader = SHADER_OVERLAND_SHADOW;
                shadow.usage = gl::kDynamicDraw;
            }
            if (object.shader == SHADER_NONE) {
                object.shader = SHADER_OVERLAND;
                object.usage = gl::kDynamicDraw;
            }
        }
    }
}

// Rebuilds the given blocks whole. An item that appears or disappears shifts the quads after it in
// its block, so the offsets of all the block's items have to be recorded anew, which
// prerenderCellItems does.
void iWorldNode::prerenderObjects(const BlockSet& blocks, bool skipHeroes) {
    for (size_t level = 0; level < m_objects.size() && level < m_shadows.size(); ++level) {
        for (const int b : blocks) {
            // Callers may pass the result of getRenderGridIndex unchecked: an index outside the
            // grid is skipped.
            if (b < 0 || b >= m_gridCount) continue;
            VertexList objects, shadows;
            IndexList objectIndices, shadowIndices;
            for (const iPoint& cell : m_blockCells[static_cast<size_t>(b)])
                prerenderCellItems(cell, b, static_cast<int>(level), skipHeroes, objects, objectIndices, shadows,
                                   shadowIndices);
            uploadBlock(shadows, shadowIndices, m_shadows[level][static_cast<size_t>(b)], gl::kDynamicDraw,
                        SHADER_OVERLAND_SHADOW, false, "prerenderObjects");
            uploadBlock(objects, objectIndices, m_objects[level][static_cast<size_t>(b)], gl::kDynamicDraw,
                        SHADER_OVERLAND, false, "prerenderObjects");
        }
    }
}

// ---- Fog.

void iWorldNode::prerenderFogTile(const iPoint& cell, int /*block*/, int /*level*/, VertexList& vertices,
                                  IndexList& indices) {
    // The fog is that of actor(); without one no fog quads are made.
    const iPlayer* player = actor();
    if (!player) return;
    const iFogMap& fog = player->FogMap();
    // The two masks stay zero if GetFogCfg sets nothing, and a zero mask draws no tile.
    unsigned char never = 0, fogged = 0;
    fog.GetFogCfg(cell, never, fogged);
    const std::vector<iSpriteMgr::SpriteRenderInfo>& tiles = gSpriteMgr.m_fogInfos[gResolutionMgr.CurrentScale()];
    // Mask 1 is the first tile of the table, so mask 0 gives index -1 and is skipped.
    const auto tile = [&](int mask, const iRgba& colour) {
        if (const iSpriteMgr::SpriteRenderInfo* info = Entry(tiles, mask - 1))
            verticizeSpriteFrame(SHADER_OVERLAND_FOG, *info, vertices, indices, cell, colour, 0, kFogFactor);
    };
    // Where both masks agree, one full tile covers everything. Where they differ, as with never 3
    // and fogged 15, refog mode draws entry 14 at half strength and then entry 2 at full strength
    // over it. With never 0 just the half tile remains.
    if (fogged != 0 && fogged == never) {
        tile(never, kWhite);
        return;
    }
    // Land seen once but out of sight now shows through half the fog.
    if (fogged != 0 && fogged != never && fog.RefogMode()) tile(fogged, kHalfFog);
    if (never != 0) tile(never, kWhite);
}

// Rebuilds the fog of the whole map, over the fog's own rectangle instead of the map's. The tiles
// come from verticizeSpriteFrame, which needs no valid map cell.
void iWorldNode::prerenderFog() {
    const size_t blocks = static_cast<size_t>(m_gridCount);
    const iRect rect = m_world.getFullFogRect();
    for (size_t level = 0; level < m_fog.size(); ++level) {
        std::vector<VertexList> vertices(blocks);
        std::vector<IndexList> indices(blocks);
        for (int y = rect.y; y <= rect.y2(); ++y) {
            for (int x = rect.x; x <= rect.x2(); ++x) {
                // As in the terrain pass, the unsigned cast lets one comparison drop positions
                // that belong to no block.
                const size_t block = static_cast<size_t>(getRenderGridIndex(iPoint(x, y)));
                if (block >= blocks) continue;
                prerenderFogTile(iPoint(x, y), static_cast<int>(block), static_cast<int>(level), vertices[block],
                                 indices[block]);
            }
        }
        for (size_t b = 0; b < blocks; ++b)
            uploadBlock(vertices[b], indices[b], m_fog[level][b], gl::kDynamicDraw, SHADER_OVERLAND_FOG, true,
                        "prerenderFog");
    }
}

// Refreshes the fog of the given blocks alone. Each block is built from scratch, since the number
// of fog quads changes as masks become zero or stop being zero.
void iWorldNode::prerenderFog(const BlockSet& blocks) {
    for (size_t level = 0; level < m_fog.size(); ++level) {
        for (const int b : blocks) {
            if (b < 0 || b >= m_gridCount) continue;
            VertexList vertices;
            IndexList indices;
            // The block's map cells and the fog frame around the map that falls in it.
            for (const auto* cells : {&m_blockCells[static_cast<size_t>(b)], &m_blockFogEdges[static_cast<size_t>(b)]})
                for (const iPoint& cell : *cells) prerenderFogTile(cell, b, static_cast<int>(level), vertices, indices);
            uploadBlock(vertices, indices, m_fog[level][static_cast<size_t>(b)], gl::kDynamicDraw, SHADER_OVERLAND_FOG,
                        false, "prerenderFog");
        }
    }
}

// ---- The hero's path.

void iWorldNode::prerenderHeroPath(bool last) {
    // The path is shown just when the current player is also the actor and has a hero selected.
    // Otherwise the method returns and the buffer keeps what it held.
    iPlayer* player = m_world.CurPlayer();
    if (!player || player != actor() || !player->CurHero()) return;
    // One call handles one part of the path: the final step goes to the target mark, the steps
    // before it to the path marks. A complete refresh takes a call with each value of last.
    single_vbo& buffer = last ? m_targetMark : m_pathMarks;
    // Zero is no buffer in OpenGL; the buffers must have been made before this can fill them.
    if (buffer.vertexBuffer == 0) return;
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const std::vector<uint32_t>& marks = gSpriteMgr.m_pathIds[scale];
    // An action without a sprite gives kNoSprite, for which verticizeSpriteId appends nothing, so
    // that step is left without a mark.
    const auto mark = [&marks](int action) {
        return action >= 0 && static_cast<size_t>(action) < marks.size() ? marks[static_cast<size_t>(action)]
                                                                         : iSpriteMgr::kNoSprite;
    };
    const std::vector<iPath::iStep>& steps = player->CurHero()->Path().Steps();
    VertexList vertices;
    IndexList indices;
    for (size_t i = 0; i < steps.size(); ++i) {
        const iPath::iStep& step = steps[i];
        const bool isLast = i + 1 == steps.size();
        // With four steps, last picks step 3 and the other call picks steps 0 to 2. A path of one
        // step has a target mark and no path marks.
        if (isLast != last) continue;
        const uint32_t id =
            last ? mark(step.action) : mark(step.action == PATH_ACT_LEAVE_SHIP ? PATH_ACT_LEAVE_SHIP : 0);
        verticizeSpriteId(SHADER_OVERLAND, id, vertices, indices, anchorOffset(step.Pos(), nullptr, false), kWhite, 0);
        // The buffer has room for 25 quads, that is 100 vertices. A longer path shows the first 25
        // marks from the front of the step list.
        if (vertices.size() >= kPathQuads * kQuadVertices) break;
    }
    // Keeps the data within the buffer's size, and the indices in step with the vertices, so that
    // no index refers to a vertex that was cut.
    vertices.resize(std::min(vertices.size(), kPathQuads * kQuadVertices));
    indices.resize(std::min(indices.size(), vertices.size() / kQuadVertices * kQuadIndices));
    if (vertices.empty()) {
        // A walked or cleared path leaves no marks behind.
        buffer.indexCount = 0;
        return;
    }
    // The marks are written from vertex 0, replacing the previous path, unlike the in-place
    // rewrites, which start at an item's own offset.
    updateVBO(true, vertices, indices, buffer, 0);
}

// Builds all the layers. prepareRenderList has to run first, because the objects are read from the
// render lists and empty lists give no quads. The flag set at the end lets onShipAdded,
// onHeroAdded and rebuildItemBlock work; until then they return at once.
void iWorldNode::fullPrerender() {
    prerenderTerrain(false);
    prerenderFog();
    prerenderObjects(m_world.getFullRect(), false);
    m_mapRendered = true;
}

// ---- Vanishing objects.

void iWorldNode::destroyFrame(const iBaseMapObject* object, const iPoint& cell, bool hero) {
    if (!object) return;
    // The given cell is handled even when the object is not in m_objectCells. For a hero it is the
    // single cell looked at.
    std::vector<iPoint> cells{cell};
    if (!hero) {
        if (const auto found = m_objectCells.find(object); found != m_objectCells.end()) {
            // A building's pictures may lie on several cells, which pushItem recorded. They are
            // copied out because the record is erased before the cells are walked.
            for (const iPoint& c : found->second)
                if (c != cell) cells.push_back(c);
            m_objectCells.erase(found);
        }
    }
    for (const iPoint& c : cells) {
        std::vector<RenderItem>* list = cellList(c);
        if (!list) continue;
        for (RenderItem& item : *list) {
            const bool heroItem = item.type == RIT_HERO || item.type == RIT_HERO_FLAG;
            // A decoration under a vanished chest stays: only the object's own items go.
            if (hero ? !heroItem : (heroItem || item.object != object)) continue;
            // The item is emptied but stays in its list, since removing it would shift the items
            // that animations point to. An emptied hero slot can be filled again by onHeroAdded,
            // which asks for a null object.
            item.sprite = -1;
            item.object = nullptr;
            for (size_t level = 0; level < m_objects.size() && level < m_shadows.size(); ++level) {
                const auto blank = [this](vbo_cascade& cascade, size_t l, int32_t block, int32_t first) {
                    // A first vertex of -1 means the item had no quad at this level, so there is
                    // nothing to blank.
                    if (first < 0 || block < 0 || static_cast<size_t>(block) >= cascade[l].size()) return;
                    VertexList vertices;
                    IndexList indices;
                    // The blank quad takes the old one's place exactly, so the offsets of the
                    // other items in the block stay right.
                    verticizeNullFrame(vertices, indices, first);
                    updateVBO(false, vertices, indices, cascade[l][static_cast<size_t>(block)], first);
                };
                blank(m_objects, level, item.objectBlock[level], item.objectFirstVertex[level]);
                blank(m_shadows, level, item.shadowBlock[level], item.shadowFirstVertex[level]);
            }
        }
    }
    // The object's flag stops waving: its loop would read an object about to go.
    for (const auto& ani : m_animations) {
        // The loop is found by the object it holds itself, as the items' own pointers were cleared
        // above. It is retired and not erased, so m_animations is not changed here while it is
        // being walked.
        if (auto* loop = dynamic_cast<AniOwnerableFlagLoop*>(ani.get()); loop && loop->Construction() == object)
            loop->Retire();
        if (auto* loop = dynamic_cast<AniHeroFlagLoop*>(ani.get()); loop && hero && loop->Hero() == object)
            loop->Retire();
    }
}

// For an item that cannot be rewritten in place because it has no quad yet: its whole block is
// built again, which gives it one and records the offset. Level 0 decides, as objects have quads
// at that level alone.
void iWorldNode::rebuildItemBlock(const RenderItem& item) {
    if (!m_mapRendered || item.objectBlock[0] < 0) return;
    prerenderObjects(BlockSet{item.objectBlock[0]}, false);
}
