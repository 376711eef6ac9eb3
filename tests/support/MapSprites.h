// The map renderer's sprite tables at one scale, filled with frames of a made-up atlas
// that is never uploaded: every frame has a place of its own, so the texture
// coordinates of a quad read back from a buffer tell which table entry or sprite drew
// it ("tile 13", "shore 12", "mask 5", "fog 3", "border 2", "grid", "hero 7",
// "flag 6", "path 0", "ship 0 12", or the name a test gave its own sprite).
//
//   testing_support::MapSpriteSet sprites(RESOLUTION_2X);
//   uint32_t chest = sprites.Add("chest", {30, 20}, {32, 24});
//   ...
//   EXPECT_EQ(sprites.NameAt(u, v), "chest");
//
// The catalogue and its tables are emptied again when the set goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Size.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"

namespace testing_support {

// A sprite's frame: the kept rectangle's size (a negative width mirrors it), the
// untrimmed size and the shift of the rectangle from the picture's centre, in pixels.
struct SpriteShape {
    engine::Size rect{12, 10};
    engine::Size untrimmed{12, 10};
    engine::Point trim{};
};

class MapSpriteSet {
public:
    using Shape = SpriteShape;
    static constexpr int kAtlasWidth = 4096;
    static constexpr int kAtlasHeight = 1024;
    // Frames are packed in rows with this much room around each.
    static constexpr int kGap = 4;

    // tile: the shape of every tile frame (terrain, shores, transitions, fog, borders,
    // grid); the other frames are 12 x 10.
    explicit MapSpriteSet(RESOLUTION_SCALE scale = RESOLUTION_2X, const Shape& tile = Shape{})
        : m_scale(scale), m_texture(std::make_shared<engine::Texture2D>("map-atlas.png", kAtlasWidth, kAtlasHeight)) {
        gSpriteMgr.Reset();
        Fill(gSpriteMgr.m_tileInfos[scale], "tile", iSpriteMgr::kTileEntries, tile);
        Fill(gSpriteMgr.m_maskInfos[scale], "mask", iSpriteMgr::kMaskEntries, tile);
        Fill(gSpriteMgr.m_waterSandInfos[scale], "shore", iSpriteMgr::kWaterSandEntries, tile);
        Fill(gSpriteMgr.m_fogInfos[scale], "fog", iSpriteMgr::kFogEntries, tile);
        Fill(gSpriteMgr.m_borderInfos[scale], "border", iSpriteMgr::kBorderEntries, tile);
        gSpriteMgr.prerender(NewFrame("grid", tile), scale, gSpriteMgr.m_gridInfo[scale]);
        FillIds(gSpriteMgr.m_heroIds[scale], "hero", iSpriteMgr::kHeroEntries);
        FillIds(gSpriteMgr.m_flagIds[scale], "flag", iSpriteMgr::kFlagEntries);
        FillIds(gSpriteMgr.m_pathIds[scale], "path", iSpriteMgr::kPathEntries);
        for (int type = 0; type < 2; ++type)
            FillIds(gSpriteMgr.m_shipIds[static_cast<size_t>(type)][scale], "ship " + std::to_string(type),
                    iSpriteMgr::kShipFrames);
    }
    ~MapSpriteSet() { gSpriteMgr.Reset(); }
    MapSpriteSet(const MapSpriteSet&) = delete;
    MapSpriteSet& operator=(const MapSpriteSet&) = delete;

    // A sprite of the catalogue under the name, with its map anchor in pixels.
    uint32_t Add(const std::string& name, const Shape& shape = Shape{}, bool shadow = true,
                 const iPoint& mapAnchor = iPoint()) {
        return gSpriteMgr.add(NewFrame(name, shape), iWideString(name.c_str()), shadow, iPoint(), mapAnchor);
    }

    // The frame whose place holds the texture coordinate; "" for none.
    std::string NameAt(float u, float v) const {
        const float px = u * kAtlasWidth;
        const float py = v * kAtlasHeight;
        for (const auto& [place, name] : m_places)
            if (px >= place.origin.x && px <= place.origin.x + place.size.width && py >= place.origin.y &&
                py <= place.origin.y + place.size.height)
                return name;
        return "";
    }
    engine::SpriteFrame* Frame(const std::string& name) const {
        for (size_t i = 0; i < m_places.size(); ++i)
            if (m_places[i].second == name) return m_frames[i].get();
        return nullptr;
    }
    RESOLUTION_SCALE Scale() const { return m_scale; }
    // Every frame's place in the atlas (its rectangle, width positive) and name.
    const std::vector<std::pair<engine::Rect, std::string>>& Places() const { return m_places; }
    const std::shared_ptr<engine::Texture2D>& Texture() const { return m_texture; }

private:
    engine::SpriteFrame* NewFrame(const std::string& name, const Shape& shape) {
        const float width = shape.rect.width < 0 ? -shape.rect.width : shape.rect.width;
        if (m_x + width + kGap > kAtlasWidth) {
            m_x = 0;
            m_y += m_rowHeight + kGap;
            m_rowHeight = 0;
        }
        const engine::Rect place{{m_x, m_y}, {width, shape.rect.height}};
        m_x += width + kGap;
        m_rowHeight = std::max(m_rowHeight, shape.rect.height);
        engine::Rect rect = place;
        rect.size.width = shape.rect.width;
        m_frames.push_back(std::make_shared<engine::SpriteFrame>(m_texture, rect, false, shape.trim, shape.untrimmed));
        m_places.emplace_back(place, name);
        return m_frames.back().get();
    }
    void Fill(std::vector<iSpriteMgr::SpriteRenderInfo>& table, const std::string& prefix, int count,
              const Shape& shape) {
        table.clear();
        for (int i = 0; i < count; ++i)
            table.push_back(gSpriteMgr.prerender(NewFrame(prefix + " " + std::to_string(i), shape), m_scale));
    }
    void FillIds(std::vector<uint32_t>& table, const std::string& prefix, int count) {
        table.clear();
        for (int i = 0; i < count; ++i) table.push_back(Add(prefix + " " + std::to_string(i)));
    }

    RESOLUTION_SCALE m_scale;
    std::shared_ptr<engine::Texture2D> m_texture;
    std::vector<std::shared_ptr<engine::SpriteFrame>> m_frames;
    std::vector<std::pair<engine::Rect, std::string>> m_places;
    float m_x = 0, m_y = 0, m_rowHeight = 0;
};

}  // namespace testing_support
