// The sprite catalogue: every picture the adventure map, the battlefield and the map
// objects draw gets a numeric id, given in the order of registration. Pictures are
// looked up by name once and drawn by id afterwards. Each entry holds the engine's
// frame (kept alive by the engine's sprite-frame cache, not by the catalogue), two
// placement anchors in points and a has-shadow flag.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "platform/engine/Point.h"
#include "platform/engine/SpriteFrame.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"

class iSpriteMgr {
public:
    static constexpr uint32_t kNoSprite = 0xFFFFFFFFu;
    static constexpr int kHoleKinds = 5;

    enum ForWhatType : int {
        FOR_BATTLE = 0,     // the stored battle anchor
        FOR_MAP = 1,        // the stored map anchor
        FOR_INTERFACE = 3,  // creature pictures in screens, derived from the map anchor
    };

    struct SpriteEntryType {
        engine::SpriteFrame* frame = nullptr;
        engine::Point battleAnchor;
        engine::Point mapAnchor;
        bool hasShadow = false;
    };

    // A frame ready for the map renderer's vertex building.
    struct SpriteRenderInfo {
        engine::SpriteFrame* frame = nullptr;
        float halfCellWidth = 0.0f;
        float halfCellHeight = 0.0f;
        float width = 0.0f;  // of the frame's rectangle, in texture pixels
        float height = 0.0f;
        float offsetX = 0.0f;  // of the rectangle inside the untrimmed picture, from its bottom left
        float offsetY = 0.0f;
        float texLeft = 0.0f;
        float texTop = 0.0f;
        float texRight = 0.0f;
        float texBottom = 0.0f;
    };

    template <class T>
    using PerScale = std::array<std::vector<T>, RESOLUTION_SCALE_COUNT>;

    // Registers a sprite under a name; both anchors are given in pixels and stored
    // in points. A name registered before keeps its first entry and id, with a
    // warning.
    uint32_t add(engine::SpriteFrame* frame, const iWideString& name, bool hasShadow, const iPoint& battleAnchor,
                 const iPoint& mapAnchor);

    // kNoSprite, with a warning, for a name never registered.
    uint32_t getId(const iWideString& name) const;
    // The same without the warning: for names that may be of the catalogue or not.
    uint32_t FindId(const iWideString& name) const;
    // dummy ("nullstr") for an id never given.
    const iWideString& getName(uint32_t id) const;
    // Ids that were never given answer no frame, (0, 0) or false, with a warning;
    // kNoSprite answers the same (getAnchor silently).
    engine::SpriteFrame* getFrame(uint32_t id) const;
    engine::Point getAnchor(uint32_t id, ForWhatType what) const;
    void setAnchor(uint32_t id, ForWhatType what, const engine::Point& anchor);
    bool hasShadow(uint32_t id) const;

    // The dig-hole sprite of a surface at a scale; kNoSprite for water, a surface
    // outside the table, a scale outside 0..2 or a hole table without that kind.
    uint32_t getHoleId(RESOLUTION_SCALE scale, SURF_TYPE surf) const;

    // The render record of a frame at a scale. A null frame logs an error and leaves
    // the record as it was (false).
    bool prerender(engine::SpriteFrame* frame, RESOLUTION_SCALE scale, SpriteRenderInfo& info) const;
    SpriteRenderInfo prerender(engine::SpriteFrame* frame, RESOLUTION_SCALE scale) const;

    size_t Count() const { return m_entries.size(); }

    // Entries per scale of the map renderer's tables, in their fixed layouts.
    static constexpr int kTileEntries = SURF_COUNT * 4;         // surface x 4 + variant A..D
    static constexpr int kMaskEntries = (SURF_COUNT - 1) * 14;  // (surface - 1) x 14 + mask
    static constexpr int kWaterSandEntries = 14;
    static constexpr int kFogEntries = 15;
    static constexpr int kBorderEntries = 14;
    static constexpr int kHeroFrames = 9;
    static constexpr int kHeroDirections = 8;
    static constexpr int kHeroEntries = HERO_TYPE_COUNT * kHeroDirections * kHeroFrames;  // type x 72 + dir x 9 + frame
    static constexpr int kFlagFrames = 6;
    static constexpr int kFlagEntries = PID_COUNT * kFlagFrames;  // colour x 6 + frame
    static constexpr int kShipFrames = 48;
    static constexpr int kPathEntries = 18;

    // Resolves, for every scale the device supports, every sprite the map renderer and
    // the map animations draw by position (the scales outside the range are emptied).
    // A frame or sprite that is missing keeps its place: an id table holds kNoSprite
    // there, a render table a record without a frame (all zero), and a missing grid
    // frame leaves the scale's grid record all zero; users skip such placeholders.
    // Each miss is logged in group "sprites_manager".
    void cacheSprites(const DeviceMgr& device = gDeviceMgr, const DebugMgr& debug = gDebugMgr);
    // Placeholders left by the last caching at a scale (tests, reports).
    int CachedPlaceholders(RESOLUTION_SCALE scale) const;

    // Empties the catalogue and its tables (tests; the game keeps ids for the run).
    void Reset();

    // The per-scale tables of the map renderer, in their fixed layouts, filled by
    // cacheSprites once the map atlases are loaded (terrain and fog as render records,
    // the rest as ids).
    PerScale<SpriteRenderInfo> m_tileInfos;
    PerScale<SpriteRenderInfo> m_maskInfos;
    PerScale<SpriteRenderInfo> m_waterSandInfos;
    PerScale<SpriteRenderInfo> m_fogInfos;
    PerScale<SpriteRenderInfo> m_borderInfos;
    std::array<SpriteRenderInfo, RESOLUTION_SCALE_COUNT> m_gridInfo{};
    PerScale<uint32_t> m_heroIds;
    PerScale<uint32_t> m_flagIds;
    std::array<PerScale<uint32_t>, 2> m_shipIds;  // by ship type
    PerScale<uint32_t> m_pathIds;
    PerScale<uint32_t> m_holeIds;

private:
    const SpriteEntryType* Entry(uint32_t id, const char* operation) const;

    std::vector<SpriteEntryType> m_entries;
    std::map<iWideString, uint32_t> m_names;
};

extern iSpriteMgr gSpriteMgr;

// "map sprites at 2x: ..." for reports: the table sizes of every supported scale.
iWideString MapSpritesSummary(const DeviceMgr& device = gDeviceMgr);
