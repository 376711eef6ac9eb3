/*
 * Registers sprite frames by name and answers questions about them by id. An id is the sprite's
 * position in m_entries and m_names leads from name to id, so entries must not be reordered or
 * removed one by one. Queries by id go through Entry, which logs an id out of range, and the
 * caller then returns a null, zero or false answer. The prerender methods do not use the registry:
 * they work out quad sizes and texture coordinates from the frame and scale they are given.
 */
#include "mgr/SpriteMgr.h"

#include <cmath>

#include "common/EnumNames.h"
#include "common/Log.h"
#include "platform/engine/Director.h"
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

// With a factor of 2, the pixel position (30, -10) becomes (15, -5) in points.
engine::Point ToPoints(const iPoint& p, float factor) {
    return engine::Point{static_cast<float>(p.x) / factor, static_cast<float>(p.y) / factor};
}

}  // namespace

// A repeated name keeps its first entry: the new frame and anchors are dropped and the old id is
// returned. Anchors arrive in pixels and are stored in points, using the scale factor at the time
// of the call.
uint32_t iSpriteMgr::add(engine::SpriteFrame* frame, const iWideString& name, bool shadow, const iPoint& battleAnchor,
                         const iPoint& mapAnchor) {
    if (const auto found = m_names.find(name); found != m_names.end()) {
        LOG_WARN(kGroup, "Sprite '%s' already loaded", name);
        return found->second;
    }
    const float factor = engine::Director::Instance().ContentScaleFactor();
    const uint32_t id = static_cast<uint32_t>(m_entries.size());
    m_entries.push_back(SpriteEntryType{frame, ToPoints(battleAnchor, factor), ToPoints(mapAnchor, factor), shadow});
    m_names.emplace(name, id);
    return id;
}

uint32_t iSpriteMgr::getId(const iWideString& name) const {
    const auto found = m_names.find(name);
    if (found == m_names.end()) {
        LOG_WARN(kGroup, "Sprite %s not found", name);
        return kNoSprite;
    }
    return found->second;
}

// The map is keyed by name, so this walks through it and costs more than getId. An unknown id
// gives dummy without a warning. The returned reference must not be kept across Reset.
const iWideString& iSpriteMgr::getName(uint32_t id) const {
    // Every name has its own id, so the first match in key order is the only one.
    for (const auto& [name, known] : m_names)
        if (known == id) return name;
    return dummy;
}

// The pointer leads into m_entries, and a later add may move the entries, so use it at once and do
// not store it.
const iSpriteMgr::SpriteEntryType* iSpriteMgr::Entry(uint32_t id, const char* operation) const {
    if (id < m_entries.size()) return &m_entries[id];
    LOG_WARN(kGroup, "%s: sprite id %u was never given (%u sprites)", operation, id,
             static_cast<uint32_t>(m_entries.size()));
    return nullptr;
}

engine::SpriteFrame* iSpriteMgr::getFrame(uint32_t id) const {
    if (id == kNoSprite) {
        LOG_WARN(kGroup, "sprite not found");
        return nullptr;
    }
    const SpriteEntryType* entry = Entry(id, "getFrame");
    return entry ? entry->frame : nullptr;
}

engine::Point iSpriteMgr::getAnchor(uint32_t id, ForWhatType what) const {
    // Unlike getFrame, this answers kNoSprite with a zero point and no warning.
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
            // Without a frame both sizes stay 0, and the result is the map anchor with its y
            // negated.
            if (entry->frame) {
                w = entry->frame->OriginalSizeInPixels().width;
                h = entry->frame->OriginalSizeInPixels().height;
            }
            // For a map anchor of (10, 20) and an untrimmed picture 100 wide and 80 high, x = 10 -
            // 40 = -30 and y = -20 - 60 = -80.
            const float x = entry->mapAnchor.x - 0.5f * h;
            const double y = static_cast<double>(-entry->mapAnchor.y) - 0.6 * static_cast<double>(w);
            return engine::Point{x, static_cast<float>(y)};
        }
    }
    LOG_WARN(kGroup, "getAnchor: no anchor of kind %d", static_cast<int>(what));
    return engine::Point{};
}

// The anchor is stored as given, without the division that add makes, so it must already be in
// points. The interface anchor is worked out from the map anchor, so setting FOR_MAP moves that
// one too.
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
    // Water has no hole, so it is answered without a warning. This test also guards the table
    // lookup below.
    if (surf < SURF_SAND || surf >= SURF_COUNT) return kNoSprite;
    if (scale < RESOLUTION_1X || scale > RESOLUTION_4X) {
        LOG_WARN(kGroup, "getHoleId: no scale %d", static_cast<int>(scale));
        return kNoSprite;
    }
    const int kind = kHoleKindOfSurface[surf];
    const std::vector<uint32_t>& holes = m_holeIds[scale];
    // The list of a scale may be empty or short, so the kind is checked against its real length.
    // Snow, for example, has kind 1 and needs at least two ids there.
    if (kind < 0 || static_cast<size_t>(kind) >= holes.size()) {
        LOG_WARN(kGroup, "getHoleId: hole kind %d of surface %s missing at scale %s", kind, SURF_TYPE_ID[surf],
                 ResolutionManager::Suffix(scale));
        return kNoSprite;
    }
    return holes[static_cast<size_t>(kind)];
}

// Returns false only for a null frame, and then info is left untouched.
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

    // Rounding up keeps the halves whole: a cell 45 wide gives 23, not 22.5.
    info.halfCellWidth = std::ceil(ResolutionManager::getCellWidth(scale) * 0.5f);
    info.halfCellHeight = std::ceil(ResolutionManager::getCellHeight(scale) * 0.5f);
    info.width = rect.size.width;
    info.height = rect.size.height;
    // Half the trimmed-off size plus the frame's own offset places the trimmed picture inside the
    // untrimmed one. With 100 untrimmed, 60 trimmed and an offset of 5, that is 20 + 5 = 25.
    info.offsetX = (untrimmed.width - info.width) * 0.5f + offset.x;
    info.offsetY = (untrimmed.height - info.height) * 0.5f + offset.y;
    // A texture without a size would give infinite coordinates; zero is harmless.
    if (texWidth > 0.0f && texHeight > 0.0f) {
        // Coordinates are fractions of the texture: a rectangle starting at 256 and 64 wide in a
        // texture of 1024 runs from 0.25 to 0.3125.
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
    // The result is dropped here, so a null frame is logged and gives the info as it was
    // constructed.
    prerender(frame, scale, info);
    return info;
}

// Ids handed out before this call are void afterwards, because numbering starts again at 0 and an
// old id may come to name another sprite.
void iSpriteMgr::Reset() {
    *this = iSpriteMgr();
}
