/*
 * Turns the sprite catalogue into registrations that tie engine frames to catalogue names, one for
 * each supported resolution scale. A Group element sets the name prefix, and each Item is then
 * sent by its group or its own id to a method that builds the frame names for that kind of art.
 * Nearly all of them end in AddFrame, which looks the frame up in the engine's cache, so the
 * frames have to be loaded there first. Creature items also need the creature descriptors. After
 * the file is read, the animation cache is built from the result.
 */
#include "catalogue/SpritesReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"

namespace {

constexpr const char* kGroup = "sprites_loading";

// More frames than this in one numbered sequence is a broken file, not art.
constexpr int kMaxSequence = 10000;

// These counts drive the loops that build frame names, so a count above what the art holds logs an
// error for each missing frame.
constexpr int kShipFrames = 48;
constexpr int kHeroFrames = 9;
constexpr int kMasks = 14;

// Five directions are drawn and three are mirrored from them, which makes eight.
const wchar_t* const kDrawnDirections[] = {L"N", L"NE", L"E", L"SE", L"S"};
// Each mirrored direction and the drawn one it is made from.
const std::pair<const wchar_t*, const wchar_t*> kMirroredDirections[] = {{L"NE", L"NW"}, {L"E", L"W"}, {L"SE", L"SW"}};

// How a registration shows in the debug log: the plain sprites' and hero frames' line
// (with a note on a sprite without shadow), the frame-to-name line of tiles, path
// pieces and ships, or none.
enum class Note { kSprite, kFrame, kQuiet };

// Registers the engine frame of that name under the catalogue name. A frame missing
// from the engine's cache is an error, and nothing is registered.
void AddFrame(const iWideString& frameName, const iWideString& spriteName, bool shadow, const iPoint& battleOffset,
              const iPoint& anchor, Note note) {
    // The engine's cache is keyed by UTF-8 names, hence the conversion. A missing frame costs only
    // its own registration, and the callers go on with the next one.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(frameName.toUTF().Std());
    if (!frame) {
        LOG_ERROR(kGroup, "Frame %s not found", frameName);
        return;
    }
    if (note == Note::kSprite && !shadow) LOG_DEBUG(kGroup, "no shadows for sprite: %s", spriteName);
    const int32_t id = static_cast<int32_t>(gSpriteMgr.add(frame, spriteName, shadow, battleOffset, anchor));
    if (note == Note::kSprite) LOG_DEBUG(kGroup, "%s, sid=%d", spriteName, id);
    if (note == Note::kFrame) LOG_DEBUG(kGroup, "Frame %s added as %s, sid = %d", frameName, spriteName, id);
}

// A base written as a backslash-separated path keeps its last component.
iWideString LastComponent(const iWideString& base) {
    const std::wstring_view view = base.View();
    // With "units\archer" the result is "archer". A name without a backslash is returned whole,
    // and one that ends in a backslash gives an empty string.
    const size_t slash = view.rfind(L'\\');
    if (slash == std::wstring_view::npos) return base;
    return iWideString(view.substr(slash + 1));
}

bool ShadowOf(const Attributes& attributes) {
    return attributes.Has(L"shadow") && attributes[L"shadow"].GetUInt(10) != 0;
}

int32_t TruncateTowardZero(float v) {
    // Converting a float that is not finite or does not fit into an int is undefined. So the first
    // kind becomes 0 and the rest is clamped to 2147483520, the largest float below 2^31.
    // Truncation drops the fraction on both sides of zero: -3.7 gives -3.
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -2147483520.0f, 2147483520.0f)));
}

}  // namespace

bool xmlSpritesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    if (path == L"Sprites.Group") {
        m_groupId = attributes[L"id"];
        LOG_DEBUG(kGroup, "\n\n");
        LOG_DEBUG(kGroup, "Group %s\n", m_groupId);
    } else if (path == L"Sprites.Group.Item") {
        m_itemId = attributes[L"id"];
        // The group decides before the item id does, so an item called "heroes" inside "creatures"
        // would still be read as a creature. An item that matches no special case is a plain
        // sprite or a numbered sequence of them.
        if (m_groupId == L"creatures") {
            addCreatureFrames(attributes);
        } else if (m_groupId == L"path_elements") {
            addPathElements(attributes);
        } else if (m_itemId == L"heroes") {
            addHeroesFrames(attributes);
        } else if (m_itemId == L"surf_tiles") {
            addSurfTiles(attributes);
        } else if (m_itemId == L"ship1" || m_itemId == L"ship2") {
            addShipFrames(attributes);
        } else if (attributes.Has(L"filesequence")) {
            int count = attributes[L"filesequence"].GetInt(10);
            if (count > kMaxSequence) {
                LOG_WARN(kGroup, "filesequence %d of %s is too long, reading %d", count, m_itemId, kMaxSequence);
                count = kMaxSequence;
            }
            // Catalogue names carry four digits and frame names at least two: number 7 of item
            // "fire" with chunk "fire_" is "fire_0007", made from "fire_07". A count of zero or
            // less registers nothing.
            const iWideString chunk = attributes[L"chunk"];
            for (int i = 0; i < count; ++i)
                addSpriteFrame(iFormat(L"%s_%04d", m_itemId, i), attributes, iFormat(L"%s%02d", chunk, i));
        } else {
            // Without a sequence the chunk is the whole frame name, apart from the scale suffix.
            addSpriteFrame(m_itemId, attributes, attributes[L"chunk"]);
        }
    } else if (path == L"Sprites.Group.Item.FlagOffset") {
        readFlagOffset(attributes);
    }
    return true;
}

void xmlSpritesReader::readFlagOffset(const Attributes& attributes) {
    const iWideString angleText = attributes[L"angle"];
    const int angle = angleText.GetInt(10);
    // The angle indexes the offset table below, so anything outside it is refused before the loop.
    if (angle < 0 || angle >= SpriteFrameMgr::kDirections) {
        LOG_WARN(kGroup, "FlagOffset angle %s is not a direction 0 to 7, ignored", angleText);
        return;
    }
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        // Each scale has its own attribute here, and none is calculated from another as getAnchor
        // does.
        const iPoint p = ParsePnt(attributes[iWideString(L"anchor") + ResolutionManager::Suffix(scale)]);
        SpriteFrameMgr::sm_heroFlagOffset[scale][angle] =
            engine::Point{static_cast<float>(p.x), static_cast<float>(p.y)};
    }
}

// The 2x anchor is the reference. The 1x and 4x scales may override it with an attribute of their
// own; without one, and for any other scale, the anchor is calculated from the 2x value.
iPoint xmlSpritesReader::getAnchor(const Attributes& attributes, RESOLUTION_SCALE scale) {
    const iPoint anchor2x = ParsePnt(attributes[L"anchor2x"]);
    if (scale == RESOLUTION_2X) return anchor2x;
    const iWideString own = iWideString(L"anchor") + ResolutionManager::Suffix(scale);
    if ((scale == RESOLUTION_1X || scale == RESOLUTION_4X) && attributes.Has(own)) return ParsePnt(attributes[own]);
    return ResolutionManager::calcAnchor(anchor2x, RESOLUTION_2X, scale);
}

bool xmlSpritesReader::addSpriteFrame(const iWideString& name, const Attributes& attributes,
                                      const iWideString& frameBase) {
    // Only the frame name loses its directories; the catalogue name is built from the item id and
    // is not cut.
    const iWideString base = LastComponent(frameBase);
    const bool shadow = ShadowOf(attributes);
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        // A group without an id names its sprites plainly ("Ultimate_Art_2x").
        const iWideString spriteName =
            m_groupId.Empty() ? iFormat(L"%s_%s", name, suffix) : iFormat(L"%s.%s_%s", m_groupId, name, suffix);
        AddFrame(iFormat(L"%s_%s", base, suffix), spriteName, shadow, iPoint(0, 0), getAnchor(attributes, scale),
                 Note::kSprite);
    }
    return true;
}

// The item's attributes are not used: tiles get no shadow and a zero anchor, and their names come
// from the surface table.
void xmlSpritesReader::addSurfTiles(const Attributes&) {
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        for (int s = 0; s < SURF_COUNT; ++s) {
            const iWideString& surface = SURF_TYPE_ID_SMALL[s];
            // The four variants share one catalogue name; the first found keeps it.
            for (wchar_t variant = L'A'; variant <= L'D'; ++variant) {
                // The length is given because a single character has no terminator behind it.
                const iWideString letter(&variant, 1);
                AddFrame(iFormat(L"%s_%s_%s", surface, letter, suffix),
                         iFormat(L"%s.%s_%s_%s", m_groupId, m_itemId, surface, suffix), false, iPoint(0, 0),
                         iPoint(0, 0), Note::kFrame);
            }
            // Water has no mask frames. So a scale asks for 4 frames for water and 4 + 14 = 18 for
            // each other surface.
            if (s == SURF_WATER) continue;
            for (int m = 0; m < kMasks; ++m)
                AddFrame(iFormat(L"%s_mask_%02d_%s", surface, m, suffix),
                         iFormat(L"%s.%s_%s_mask_%02d_%s", m_groupId, m_itemId, surface, m, suffix), false,
                         iPoint(0, 0), iPoint(0, 0), Note::kFrame);
        }
    }
    LOG_DEBUG(kGroup, "\n\n");
}

void xmlSpritesReader::addPathElements(const Attributes& attributes) {
    // The presence of the road attribute is what counts, so road="0" also selects the road count.
    // Both counts walk the same name table from its start.
    const int configs = attributes.Has(L"road") ? NEIGHBOUR_MASK_CONFIGS : NEIGHBOUR_CONFIG_COUNT;
    const bool shadow = ShadowOf(attributes);
    // Unlike plain sprites and ships, the chunk is used as written, with any directories left in.
    const iWideString chunk = attributes[L"chunk"];
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        const iPoint anchor = getAnchor(attributes, scale);
        for (int k = 0; k < configs; ++k) {
            const iWideString& config = NEIGHBOUR_CONFIG_ID[k];
            AddFrame(iFormat(L"%s_%s_%s", chunk, config, suffix),
                     iFormat(L"%s.%s_%s_%s", m_groupId, m_itemId, config, suffix), shadow, iPoint(0, 0), anchor,
                     Note::kFrame);
        }
    }
    LOG_DEBUG(kGroup, "\n\n");
}

void xmlSpritesReader::addShipFrames(const Attributes& attributes) {
    const iWideString base = LastComponent(attributes[L"chunk"]);
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        const iPoint anchor = getAnchor(attributes, scale);
        // The frame number has two digits in the engine's name and four in the catalogue: frame 7
        // of "ship1" at 2x ends in "ship1_0007_2x". The shadow is always on, whatever the item
        // says.
        for (int f = 0; f < kShipFrames; ++f)
            AddFrame(iFormat(L"%s%02d_%s", base, f, suffix), iFormat(L"%s.%s_%04d_%s", m_groupId, m_itemId, f, suffix),
                     true, iPoint(0, 0), anchor, Note::kFrame);
    }
    LOG_DEBUG(kGroup, "\n\n");
}

void xmlSpritesReader::addHeroesFrames(const Attributes& attributes) {
    LOG_DEBUG(kGroup, "\n\n");
    LOG_DEBUG(kGroup, "Adding heroes frames");
    // This pass registers the drawn directions, 5 * 9 = 45 frames for each hero type and scale.
    // The mirrored ones below add 3 * 9 = 27, for 72 in all.
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        const iPoint anchor = getAnchor(attributes, scale);
        for (int t = 0; t < HERO_TYPE_COUNT; ++t) {
            for (const wchar_t* direction : kDrawnDirections) {
                for (int f = 0; f < kHeroFrames; ++f) {
                    const iWideString frameName =
                        iFormat(L"%s_%s_%02d_%s", HERO_TYPE_NAME[t], iWideString(direction), f, suffix);
                    // The catalogue name is the frame name behind a fixed "heroes." prefix, not
                    // the group id; the second pass finds its sources by that prefix.
                    AddFrame(frameName, iWideString(L"heroes.") + frameName, true, iPoint(0, 0), anchor, Note::kSprite);
                }
            }
        }
    }

    // The westward directions are the eastward pictures turned over; the anchor stays
    // as drawn, in pixels of the source, whatever the content scale.
    const float factor = engine::Director::Instance().ContentScaleFactor();
    // The mirroring looks its sources up in the sprite manager, so it has to run after the whole
    // first pass.
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        for (int t = 0; t < HERO_TYPE_COUNT; ++t) {
            for (const auto& [from, to] : kMirroredDirections) {
                for (int f = 0; f < kHeroFrames; ++f) {
                    const iWideString sourceName =
                        iFormat(L"heroes.%s_%s_%02d_%s", HERO_TYPE_NAME[t], iWideString(from), f, suffix);
                    const uint32_t source = gSpriteMgr.getId(sourceName);
                    engine::SpriteFrame* sourceFrame =
                        source == iSpriteMgr::kNoSprite ? nullptr : gSpriteMgr.getFrame(source);
                    // A drawn frame that failed to register has no source here, so its mirrored
                    // partner is left out too and the loop goes on.
                    if (!sourceFrame) {
                        LOG_ERROR(kGroup, "Sprite %s not found", sourceName);
                        continue;
                    }
                    // The rectangle is changed below, so this works on a copy; the original still
                    // serves the eastward direction.
                    std::shared_ptr<engine::SpriteFrame> mirrored = sourceFrame->Clone();
                    engine::Rect rect = mirrored->RectInPixels();
                    // The negative width stands for the turned picture: 64 becomes -64, while
                    // position and height stay.
                    rect.size.width = -rect.size.width;
                    mirrored->SetRectInPixels(rect);

                    const iWideString targetName =
                        iFormat(L"heroes.%s_%s_%02d_%s", HERO_TYPE_NAME[t], iWideString(to), f, suffix);
                    // The engine's cache is handed the shared pointer, under the catalogue name.
                    // The sprite manager below gets only a raw pointer, which cannot keep the
                    // frame alive once the local one is gone.
                    engine::SpriteFrameCache::Instance().AddSpriteFrame(mirrored, targetName.toUTF().Std());
                    const engine::Point stored = gSpriteMgr.getAnchor(source, iSpriteMgr::FOR_MAP);
                    // Multiplying by the content scale brings the stored anchor back to source
                    // pixels before it is registered again: 20.5 at a factor of 2 gives 41.
                    const iPoint anchor(TruncateTowardZero(stored.x * factor), TruncateTowardZero(stored.y * factor));
                    const uint32_t id = gSpriteMgr.add(mirrored.get(), targetName, true, iPoint(0, 0), anchor);
                    LOG_DEBUG(kGroup, "%s, sid=%d", targetName, static_cast<int32_t>(id));
                }
            }
        }
    }
    LOG_DEBUG(kGroup, "Adding heroes frames done\n\n");
}

void xmlSpritesReader::addCreatureFrames(const Attributes& attributes) {
    const std::optional<int> type = ENUM_INDEX(CREAT_ID, attributes[L"id"], kGroup);
    if (!type) return;
    const CREAT_DESCRIPTOR& desc = CREAT_DESC[*type];
    // Frame names are built from the descriptor's sprite name and not from the item's chunk, so
    // the creatures file must be read before this one.
    if (desc.sprite.Empty()) {
        LOG_WARN(kGroup, "creature %s has no sprite name (creatures file not read?), skipped", CREAT_ID[*type]);
        return;
    }
    const int kind = desc.moveanimtype;
    // An unusual kind is reported but does not end the method, because the still frames can be
    // registered without it.
    if (kind < 0 || kind >= MOVE_ANIM_COUNT)
        LOG_WARN(kGroup, "creature %s: move animation %d has no movement frames, only still frames read",
                 CREAT_ID[*type], kind);
    const int last = CreatureLastFrameIndex(kind);
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        LOG_DEBUG(kGroup, "Adding creature %s", desc.sprite);
        const iPoint battleOffset = ParsePnt(attributes[iWideString(L"ofs_battle") + suffix]);
        const iPoint anchor = getAnchor(attributes, scale);
        // The last index is included. Some numbers have no frame for this kind of movement; their
        // tag is empty and they are passed over without an error.
        for (int i = 0; i <= last; ++i) {
            const iWideString tag = CreatureFrameTag(kind, i);
            if (tag.Empty()) continue;
            const iWideString frameName = iFormat(L"%s_%s_%s", desc.sprite, tag, suffix);
            AddFrame(frameName, iWideString(L"creatures.") + frameName, true, battleOffset, anchor, Note::kQuiet);
        }
    }
    LOG_DEBUG(kGroup, "\n");
}

bool xmlSpritesLoadFromFile(const iWideString& path) {
    // The result is held back so that the cache can be built after the sprites are registered and
    // before the return.
    const bool ok = LoadXmlWithReader<xmlSpritesReader>(path, kGroup);
    // The animation cache is built from the catalogue whatever the result, so that it
    // exists (with missing frames) even when the file is broken.
    UnitCache::init();
    return ok;
}

iWideString SpritesSummary() {
    // The two numbers need not agree: an engine frame that no item asks for is counted only in the
    // second.
    return iFormat(L"sprites: %d registered, %d engine frames", static_cast<int32_t>(gSpriteMgr.Count()),
                   static_cast<int32_t>(engine::SpriteFrameCache::Instance().FrameCount()));
}
