/*
 * Keeps the registry of named sprites and the per-scale tables the map is drawn from. add gives
 * each new name an id that is its index in m_entries; getFrame, the anchors and hasShadow then
 * work by id. cacheSprites builds the tables in one pass: terrain, fog, borders and grid become
 * render records made by prerender from the engine's frame cache, while heroes, flags, ships,
 * paths and holes are stored as registry ids. So the frames must be loaded and the sprites added
 * before cacheSprites runs, and getHoleId finds holes after it. Missing art keeps a placeholder in
 * its list, so that positions stay meaningful.
 */
#include "resources/SpriteMgr.h"

#include <cmath>

#include "core/EnumNames.h"
#include "core/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Texture2D.h"

iSpriteMgr gSpriteMgr;

namespace {

constexpr const char* kGroup = "sprites_manager";

// Hole kind of each surface, water first (none).
constexpr int kHoleKindOfSurface[SURF_COUNT] = {
    -1,  // WATER
    0,   // SAND
    1,   // DIRT
    1,   // GRASS
    1,   // SWAMP
    2,   // LAVA
    3,   // WASTELAND
    4,   // DESERT
    1,   // SNOW
    4,   // NDESERT
    4,   // PAVEMENT
    3,   // NWASTELAND
    1,   // MUD
};

// Debug switch 23 draws the overland grid with its marked variant.
constexpr int kDebugGridSwitch = 23;

// The order here fixes the order of the hero ids in m_heroIds, where the direction is part of the
// position; reordering the names would turn the heroes.
const wchar_t* const kDirectionNames[iSpriteMgr::kHeroDirections] = {L"N", L"NE", L"E", L"SE",
                                                                     L"S", L"SW", L"W", L"NW"};

// Asks the engine's cache by name and bypasses the registry, so pictures fetched this way need no
// id.
engine::SpriteFrame* CachedFrame(const iWideString& name) {
    return engine::SpriteFrameCache::Instance().SpriteFrameByName(name.toUTF().Std());
}

// The two overloads let CachedPlaceholders count gaps in both sorts of table: a record without a
// frame and an id of kNoSprite.
bool IsPlaceholder(const iSpriteMgr::SpriteRenderInfo& info) {
    return info.frame == nullptr;
}
bool IsPlaceholder(uint32_t id) {
    return id == iSpriteMgr::kNoSprite;
}

// Divides pixels by the content scale factor: (30, -10) at a factor of 2 becomes (15, -5).
engine::Point ToPoints(const iPoint& p, float factor) {
    return engine::Point{static_cast<float>(p.x) / factor, static_cast<float>(p.y) / factor};
}

}  // namespace

// Anchors come in pixels and are stored in points. The id returned is valid for a repeated name
// too, but it is then the earlier one, and the frame, anchors and shadow flag passed in are
// dropped.
uint32_t iSpriteMgr::add(engine::SpriteFrame* frame, const iWideString& name, bool shadow, const iPoint& battleAnchor,
                         const iPoint& mapAnchor) {
    const uint32_t id = static_cast<uint32_t>(m_entries.size());
    // The candidate id is the current entry count. For a known name try_emplace keeps the old id
    // and no entry is appended, so the candidate is free for the next new name and the ids stay
    // without gaps.
    const auto [entry, added] = m_names.try_emplace(name, id);
    if (!added) {
        LOG_WARN(kGroup, "Sprite '%s' already loaded", name);
        return entry->second;
    }
    const float factor = engine::Director::Instance().ContentScaleFactor();
    // Must append exactly one entry per new name: the id is the entry's index, and any other
    // insertion or removal would shift the ids already handed out.
    m_entries.push_back(SpriteEntryType{frame, ToPoints(battleAnchor, factor), ToPoints(mapAnchor, factor), shadow});
    return id;
}

// For names that ought to exist: a miss is logged. FindId makes the same lookup silently, for
// callers to whom a miss is normal.
uint32_t iSpriteMgr::getId(const iWideString& name) const {
    const auto found = m_names.find(name);
    if (found == m_names.end()) {
        LOG_WARN(kGroup, "Sprite %s not found", name);
        return kNoSprite;
    }
    return found->second;
}

uint32_t iSpriteMgr::FindId(const iWideString& name) const {
    const auto found = m_names.find(name);
    return found == m_names.end() ? kNoSprite : found->second;
}

// The map is keyed by name, so finding an id walks through it, at a cost that grows with the
// number of sprites. An id that was not given yields dummy.
const iWideString& iSpriteMgr::getName(uint32_t id) const {
    // Every name has its own id, so the first match in key order is the only one.
    for (const auto& [name, known] : m_names)
        if (known == id) return name;
    return dummy;
}

// The common bounds check of the methods that take an id; operation tells in the warning which one
// was called. The pointer leads into m_entries, which add extends, so use it at once and do not
// keep it.
const iSpriteMgr::SpriteEntryType* iSpriteMgr::Entry(uint32_t id, const char* operation) const {
    if (id < m_entries.size()) return &m_entries[id];
    LOG_WARN(kGroup, "%s: sprite id %u was never given (%u sprites)", operation, id,
             static_cast<uint32_t>(m_entries.size()));
    return nullptr;
}

engine::SpriteFrame* iSpriteMgr::getFrame(uint32_t id) const {
    // Tested ahead of Entry so that a failed name lookup gets its own short message instead of one
    // about an id out of range.
    if (id == kNoSprite) {
        LOG_WARN(kGroup, "sprite not found");
        return nullptr;
    }
    const SpriteEntryType* entry = Entry(id, "getFrame");
    return entry ? entry->frame : nullptr;
}

engine::Point iSpriteMgr::getAnchor(uint32_t id, ForWhatType what) const {
    // A missing sprite has its anchor at (0, 0) without a further warning.
    if (id == kNoSprite) return engine::Point{};
    const SpriteEntryType* entry = Entry(id, "getAnchor");
    if (!entry) return engine::Point{};
    switch (what) {
        case FOR_BATTLE:
            return entry->battleAnchor;
        case FOR_MAP:
            return entry->mapAnchor;
        case FOR_INTERFACE: {
            // The untrimmed height moves x and the width y: the screens show the
            // creature turned against its battlefield pose.
            float w = 0.0f, h = 0.0f;
            if (entry->frame) {
                w = entry->frame->OriginalSizeInPixels().width;
                h = entry->frame->OriginalSizeInPixels().height;
            }
            // With a map anchor of (10, 20) and an untrimmed frame 40 wide and 60 high, x is 10 -
            // 30 = -20 and y is -20 - 24 = -44. Without a frame both sizes are 0, which leaves
            // (10, -20).
            const float x = entry->mapAnchor.x - 0.5f * h;
            const double y = static_cast<double>(-entry->mapAnchor.y) - 0.6 * static_cast<double>(w);
            return engine::Point{x, static_cast<float>(y)};
        }
    }
    LOG_WARN(kGroup, "getAnchor: no anchor of kind %d", static_cast<int>(what));
    return engine::Point{};
}

// Stores the anchor as given, in points, without the division add makes. The interface anchor
// cannot be set because getAnchor derives it from the map anchor and the frame; changing the map
// anchor moves it as well.
void iSpriteMgr::setAnchor(uint32_t id, ForWhatType what, const engine::Point& anchor) {
    if (!Entry(id, "setAnchor")) return;
    SpriteEntryType& entry = m_entries[id];
    if (what == FOR_BATTLE)
        entry.battleAnchor = anchor;
    else if (what == FOR_MAP)
        entry.mapAnchor = anchor;
    else
        LOG_WARN(kGroup, "setAnchor: kind %d is not stored", static_cast<int>(what));
}

bool iSpriteMgr::hasShadow(uint32_t id) const {
    const SpriteEntryType* entry = Entry(id, "hasShadow");
    return entry && entry->hasShadow;
}

uint32_t iSpriteMgr::getHoleId(RESOLUTION_SCALE scale, SURF_TYPE surf) const {
    // Water has no hole, and neither has a value outside the surfaces; both are answered without a
    // warning. This also bounds the index into the kind table below.
    if (surf < SURF_SAND || surf >= SURF_COUNT) return kNoSprite;
    if (scale < RESOLUTION_1X || scale > RESOLUTION_4X) {
        LOG_WARN(kGroup, "getHoleId: no scale %d", static_cast<int>(scale));
        return kNoSprite;
    }
    // Several surfaces share one hole picture: dirt, grass, swamp, snow and mud all map to kind 1.
    const int kind = kHoleKindOfSurface[surf];
    const std::vector<uint32_t>& holes = m_holeIds[scale];
    // The size test also covers a scale whose list is empty, either because the device does not
    // support it or because cacheSprites has not run.
    if (kind < 0 || static_cast<size_t>(kind) >= holes.size()) {
        LOG_WARN(kGroup, "getHoleId: hole kind %d of surface %s missing at scale %s", kind, SURF_TYPE_ID[surf],
                 ResolutionManager::Suffix(scale));
        return kNoSprite;
    }
    return holes[static_cast<size_t>(kind)];
}

// Fills info with what drawing a frame needs: half a cell in points, the trimmed size and offset
// in pixels, and the texture rectangle as fractions. With a null frame it returns false and leaves
// info as it was.
bool iSpriteMgr::prerender(engine::SpriteFrame* frame, RESOLUTION_SCALE scale, SpriteRenderInfo& info) const {
    if (!frame) {
        LOG_ERROR(kGroup, "sprite frame not found while prerendering");
        return false;
    }
    info.frame = frame;
    const engine::Texture2D* texture = frame->GetTexture();
    const float texWidth = texture ? static_cast<float>(texture->PixelsWide()) : 0.0f;
    const float texHeight = texture ? static_cast<float>(texture->PixelsHigh()) : 0.0f;
    const engine::Rect& rect = frame->RectInPixels();
    const engine::Size& untrimmed = frame->OriginalSizeInPixels();
    const engine::Point& offset = frame->OffsetInPixels();

    // Rounded up to a whole number: a cell 25 points wide gives 13, not 12.5.
    info.halfCellWidth = std::ceil(ResolutionManager::getCellWidth(scale) * 0.5f);
    info.halfCellHeight = std::ceil(ResolutionManager::getCellHeight(scale) * 0.5f);
    info.width = rect.size.width;
    info.height = rect.size.height;
    // Half the trimmed-away width plus the frame's own offset gives the distance from the
    // untrimmed edge: untrimmed 100, trimmed 60 and an offset of 5 give 20 + 5 = 25. The height
    // works the same way.
    info.offsetX = (untrimmed.width - info.width) * 0.5f + offset.x;
    info.offsetY = (untrimmed.height - info.height) * 0.5f + offset.y;
    // A texture without a size would give infinite coordinates; zero is harmless.
    if (texWidth > 0.0f && texHeight > 0.0f) {
        // Pixel positions become fractions of the texture: a frame at x 256, 128 wide, on a
        // texture of 1024 runs from 0.25 to 0.375.
        info.texLeft = rect.origin.x / texWidth;
        info.texTop = rect.origin.y / texHeight;
        info.texRight = (rect.origin.x + info.width) / texWidth;
        info.texBottom = (rect.origin.y + info.height) / texHeight;
    } else {
        info.texLeft = info.texTop = info.texRight = info.texBottom = 0.0f;
    }
    return true;
}

iSpriteMgr::SpriteRenderInfo iSpriteMgr::prerender(engine::SpriteFrame* frame, RESOLUTION_SCALE scale) const {
    SpriteRenderInfo info;
    // The result is not tested: for a null frame the record stays in its default state, without a
    // frame.
    prerender(frame, scale, info);
    return info;
}

// Empties the tables of all scales, then refills those of the device's supported scales, so it can
// be run again without doubling entries. Readers find an entry by its position, so the loop order
// below is part of the table layout.
void iSpriteMgr::cacheSprites(const DeviceMgr& device, const DebugMgr& debug) {
    constexpr const char* kCache = kGroup;
    // A render record of a frame of the engine's cache; a missing frame keeps its
    // place as a record without a frame.
    auto renderRecord = [&](std::vector<SpriteRenderInfo>& list, const iWideString& name, RESOLUTION_SCALE scale,
                            bool named) {
        SpriteRenderInfo info;
        if (engine::SpriteFrame* frame = CachedFrame(name)) {
            prerender(frame, scale, info);
        } else if (named) {
            LOG_ERROR(kCache, "sf not found: %s", name);
        } else {
            LOG_ERROR(kCache, "Map border sprite not found");
        }
        // Appended whether or not the frame was found; skipping a miss would shift all later
        // entries of the list by one.
        list.push_back(info);
    };

    LOG_INFO(kCache, "Caching tiles");
    for (int s = RESOLUTION_1X; s < RESOLUTION_SCALE_COUNT; ++s) {
        // Scales outside the range are emptied too: the tables always match the range.
        for (auto* table : {&m_tileInfos, &m_maskInfos, &m_waterSandInfos, &m_fogInfos, &m_borderInfos})
            (*table)[s].clear();
        for (auto* table : {&m_heroIds, &m_flagIds, &m_pathIds, &m_holeIds}) (*table)[s].clear();
        for (auto& ships : m_shipIds) ships[s].clear();
        m_gridInfo[s] = SpriteRenderInfo{};
    }
    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        // Four variants per surface, A to D, so a tile lies at surface x 4 + letter: surface 2
        // with letter C is entry 10.
        for (int surf = 0; surf < SURF_COUNT; ++surf) {
            for (wchar_t letter = L'A'; letter <= L'D'; ++letter)
                renderRecord(m_tileInfos[scale],
                             iFormat(L"%s_%s_%s", SURF_TYPE_ID_SMALL[surf], iWideString(&letter, 1), suffix), scale,
                             true);
        }
        // Starts at 1 because water has no masks, which moves the positions: a mask lies at
        // (surface - 1) x 14 + mask, so surface 3 with mask 5 is entry 33.
        for (int surf = 1; surf < SURF_COUNT; ++surf)
            for (int mask = 0; mask < 14; ++mask)
                renderRecord(m_maskInfos[scale], iFormat(L"%s_mask_%02d_%s", SURF_TYPE_ID_SMALL[surf], mask, suffix),
                             scale, true);
        for (int n = 0; n < kWaterSandEntries; ++n)
            renderRecord(m_waterSandInfos[scale], iFormat(L"WaterSandTiles_%02d_%s", n, suffix), scale, true);
        for (int n = 0; n < kFogEntries; ++n)
            renderRecord(m_fogInfos[scale], iFormat(L"FogTiles_%02d_%s", n, suffix), scale, true);
    }

    LOG_INFO(kCache, "Caching mapborders and paths");
    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        for (int n = 0; n < kBorderEntries; ++n)
            renderRecord(m_borderInfos[scale], iFormat(L"MapBorder_%02d_%s", n, suffix), scale, false);
        for (int n = 0; n < kPathEntries; ++n) {
            const uint32_t id = getId(iFormat(L"common.path_%04d_%s", n, suffix));
            if (id == kNoSprite) LOG_ERROR(kCache, "Path sprite not found");
            // A missing path is stored as kNoSprite to hold its place, as are missing holes,
            // heroes and flags below.
            m_pathIds[scale].push_back(id);
        }
    }

    LOG_INFO(kCache, "Caching holes\n\n");
    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        for (int kind = 0; kind < kHoleKinds; ++kind) {
            const iWideString name = iFormat(L"common.holes_%04d_%s", kind, ResolutionManager::Suffix(scale));
            const uint32_t id = getId(name);
            if (id == kNoSprite) LOG_ERROR(kCache, "hole sprite not found: %s", name);
            // The position in the list is the hole kind, which getHoleId uses as its index.
            m_holeIds[scale].push_back(id);
        }
    }

    LOG_INFO(kCache, "\n\n");
    LOG_INFO(kCache, "Caching heroes");
    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        // Nested as type, direction, frame, so a hero's id lies at (type x 8 + direction) x
        // kHeroFrames + frame. Type 1 facing east (direction 2) starts at entry 10 x kHeroFrames.
        for (int type = 0; type < HERO_TYPE_COUNT; ++type)
            for (const wchar_t* direction : kDirectionNames)
                for (int frame = 0; frame < kHeroFrames; ++frame) {
                    const iWideString name =
                        iFormat(L"heroes.%s_%s_%02d_%s", HERO_TYPE_NAME[type], iWideString(direction), frame, suffix);
                    const uint32_t id = getId(name);
                    LOG_INFO(kCache, "%s=%d", name, static_cast<int32_t>(id));
                    if (id == kNoSprite) LOG_ERROR(kCache, "hero sprite not found: %s", name);
                    m_heroIds[scale].push_back(id);
                }
    }
    LOG_INFO(kCache, "Heroes cached\n\n");

    LOG_INFO(kCache, "Caching flags");
    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        // The number in the picture's name, colour x kFlagFrames + frame, is also its position in
        // the list.
        for (int colour = 0; colour < PID_COUNT; ++colour)
            for (int frame = 0; frame < kFlagFrames; ++frame) {
                const iWideString name =
                    iFormat(L"common.flags_%04d_%s", colour * kFlagFrames + frame, ResolutionManager::Suffix(scale));
                const uint32_t id = getId(name);
                LOG_INFO(kCache, "%s=%d", name, static_cast<int32_t>(id));
                if (id == kNoSprite) LOG_ERROR(kCache, "flag sprite not found: %s", name);
                m_flagIds[scale].push_back(id);
            }
    }
    LOG_INFO(kCache, "Flags cached\n\n");

    LOG_INFO(kCache, "\n\n");
    LOG_INFO(kCache, "Caching ships");
    // Ship types count from 0 in the table and from 1 in the picture names: type 0 is
    // "common.ship1".
    for (int type = 0; type < static_cast<int>(m_shipIds.size()); ++type) {
        for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
            // A missing frame leaves no sprite at its place (0 would be a real one).
            std::vector<uint32_t>& ships = m_shipIds[type][scale];
            // The list gets its full length before the lookups, so ids are written by frame number
            // and not appended as in the other tables.
            ships.assign(kShipFrames, kNoSprite);
            for (int frame = 0; frame < kShipFrames; ++frame) {
                const iWideString name =
                    iFormat(L"common.ship%d_%04d_%s", type + 1, frame, ResolutionManager::Suffix(scale));
                const uint32_t id = getId(name);
                LOG_INFO(kCache, "%s=%d", name, static_cast<int32_t>(id));
                if (id == kNoSprite)
                    LOG_ERROR(kCache, "ship sprite not found: %s", name);
                else
                    ships[static_cast<size_t>(frame)] = id;
            }
        }
    }
    LOG_INFO(kCache, "Ships cached\n\n");

    for (const RESOLUTION_SCALE scale : device.SupportedScales()) {
        // The debug switch is read here, while caching; turning it later changes the grid picture
        // at the next call of this method.
        const iWideString name =
            iFormat(L"grid%s%s", ResolutionManager::Suffix(scale), debug.IsOn(kDebugGridSwitch) ? L"_debug" : L"");
        // A missing grid frame leaves the record all zero, which draws nothing.
        prerender(CachedFrame(name), scale, m_gridInfo[scale]);
    }
}

// Counts the gaps at one scale over the record tables and the id tables. The grid record is left
// out, and a scale with empty lists gives 0, so a result of 0 does not prove that the scale was
// cached.
int iSpriteMgr::CachedPlaceholders(RESOLUTION_SCALE scale) const {
    if (scale < RESOLUTION_1X || scale >= RESOLUTION_SCALE_COUNT) return 0;
    int count = 0;
    for (const auto* table : {&m_tileInfos, &m_maskInfos, &m_waterSandInfos, &m_fogInfos, &m_borderInfos})
        for (const SpriteRenderInfo& info : (*table)[scale]) count += IsPlaceholder(info) ? 1 : 0;
    for (const auto* table : {&m_heroIds, &m_flagIds, &m_pathIds, &m_holeIds})
        for (uint32_t id : (*table)[scale]) count += IsPlaceholder(id) ? 1 : 0;
    for (const auto& ships : m_shipIds)
        for (uint32_t id : ships[scale]) count += IsPlaceholder(id) ? 1 : 0;
    return count;
}

// One line of text per supported scale, read from the global manager. List sizes include
// placeholders, so the number of pictures really found is their sum less the missing count at the
// end.
iWideString MapSpritesSummary(const DeviceMgr& device) {
    iWideString text;
    for (const RESOLUTION_SCALE s : device.SupportedScales()) {
        const iSpriteMgr& m = gSpriteMgr;
        // The sizes are narrowed to 32 bits to fit the %d of the format.
        auto n = [](const auto& list) { return static_cast<int32_t>(list.size()); };
        if (!text.Empty()) text += L'\n';
        text +=
            iFormat(L"map sprites at %s: %d tiles, %d masks, %d water-sand, %d fog, %d borders, grid %s, ",
                    ResolutionManager::Suffix(s), n(m.m_tileInfos[s]), n(m.m_maskInfos[s]), n(m.m_waterSandInfos[s]),
                    n(m.m_fogInfos[s]), n(m.m_borderInfos[s]), iWideString(m.m_gridInfo[s].frame ? L"yes" : L"no"));
        text += iFormat(L"%d heroes, %d flags, %d+%d ships, %d paths, %d holes; %d missing", n(m.m_heroIds[s]),
                        n(m.m_flagIds[s]), n(m.m_shipIds[0][s]), n(m.m_shipIds[1][s]), n(m.m_pathIds[s]),
                        n(m.m_holeIds[s]), m.CachedPlaceholders(s));
    }
    return text.Empty() ? iWideString(L"map sprites: no supported scale") : text;
}

// Assigning a fresh manager drops the names, entries and tables together. Ids handed out before
// then no longer refer to their sprites, as numbering begins again at 0; add the sprites and run
// cacheSprites again before drawing.
void iSpriteMgr::Reset() {
    *this = iSpriteMgr();
}
