// The records of the map view's render grid and render lists, reached as members of the
// view (iWorldNode::single_vbo, iWorldNode::RenderItem, ...):
// - a drawable buffer pair (single_vbo): GL vertex and index buffer names, what to draw
//   of them and how they were made;
// - a grid of them, one per render-grid block (vbo_grid), and a cascade of grids, one per
//   level of detail (vbo_cascade);
// - a render item: one drawable of a map cell, with the place of its quad and its shadow
//   in the buffers of its blocks, so that animations and world events rewrite single
//   quads in place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/gl/GlApi.h"

class iBaseMapObject;

struct iWorldRenderTypes {
    enum SHADER_TYPE : int32_t {
        SHADER_NONE = -1,
        SHADER_OVERLAND = 0,
        SHADER_OVERLAND_SHADOW = 1,
        SHADER_OVERLAND_FOG = 2,
        SHADER_COUNT = 3,
    };

    enum RenderItemType : int32_t {
        RIT_HERO = 0,
        RIT_HERO_FLAG = 1,
        RIT_MAP_OBJECT = 2,
        RIT_OWNER_FLAG = 3,
    };

    struct single_vbo {
        uint32_t vertexBuffer = 0;  // 0: not generated yet
        uint32_t indexBuffer = 0;
        gl::Enum mode = 0;
        int32_t indexCount = 0;  // to draw
        gl::Enum usage = 0;
        int32_t indexCapacity = 0;  // the index buffer was made for this many
        SHADER_TYPE shader = SHADER_NONE;
    };

    // One record per render-grid block, index = block number.
    class vbo_grid : public std::vector<single_vbo> {
    public:
        vbo_grid() = default;
        explicit vbo_grid(size_t blocks) : std::vector<single_vbo>(blocks) {}
        // Copies of the records to draw, in block order: every one with all, else those
        // whose block rectangle meets the rectangle.
        std::vector<single_vbo> by_node_rect(const engine::Rect& rect, bool all,
                                             const std::vector<engine::Rect>& blockRects) const;
    };

    // One grid per level of detail, index 0 the full detail.
    class vbo_cascade : public std::vector<vbo_grid> {
    public:
        // Drops the grids and makes levels fresh grids of blocks records.
        void init(int levels, int blocks);
    };

    // The levels of detail a render item keeps places for; the devices prerender one.
    static constexpr int kMaxPrerenderLevels = 4;

    struct RenderItem {
        SHADER_TYPE objectShader = SHADER_OVERLAND;
        SHADER_TYPE shadowShader = SHADER_OVERLAND_SHADOW;
        int32_t sprite = -1;  // iSpriteMgr id; -1 draws nothing
        bool castsShadow = true;
        iPoint cell;
        engine::Point offset;  // node points added to the anchored position
        engine::Point anchor;  // node points added too; set by animations
        // Per level of detail: the item's first vertex in its block's object and shadow
        // buffers (-1: no quad) and those blocks.
        std::array<int32_t, kMaxPrerenderLevels> objectFirstVertex;
        std::array<int32_t, kMaxPrerenderLevels> shadowFirstVertex;
        std::array<int32_t, kMaxPrerenderLevels> objectBlock;
        std::array<int32_t, kMaxPrerenderLevels> shadowBlock;
        RenderItemType type = RIT_MAP_OBJECT;
        bool hiddenInFog = false;
        // The map object the item draws a part of; null for decorations, path elements
        // and empty hero slots. A vanishing object blanks only its own items.
        const iBaseMapObject* object = nullptr;

        RenderItem() { ResetPlaces(); }
        RenderItem(RenderItemType itemType, int32_t spriteId, const iPoint& itemCell)
            : sprite(spriteId), cell(itemCell), type(itemType) {
            ResetPlaces();
        }
        void ResetPlaces() {
            objectFirstVertex.fill(-1);
            shadowFirstVertex.fill(-1);
            objectBlock.fill(-1);
            shadowBlock.fill(-1);
        }
    };
};
