/*
 * Fills the avatar manager from two forms of element. "Avatars.Item" makes one avatar and keeps it
 * in m_current, and the child elements that follow add sprites, sounds, pass modifiers and flags
 * to it. "Avatars.SeqItem" makes a run of avatars at once, one per neighbour configuration, and
 * leaves m_current alone. Both forms add the scale suffix to a sprite name and look it up in the
 * sprite manager. A missing sprite is logged and left out, while the avatar itself stays.
 */
#include "catalogue/AvatarsReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"

namespace {

constexpr const char* kGroup = "avatars_loading";

// The sprite of a name at a scale, with an error in this group when it is missing.
std::optional<uint32_t> FindSprite(const iWideString& name) {
    const uint32_t sid = gSpriteMgr.getId(name);
    if (sid == iSpriteMgr::kNoSprite) {
        LOG_ERROR(kGroup, "Sprite %s not found", name);
        return std::nullopt;
    }
    return sid;
}

// An unsigned decimal seen as an int, so that a huge value stays out of range.
int UnsignedValue(const iWideString& text) {
    // A plain cast could turn 4294967295 into a negative number; the clamp makes it 2147483647,
    // which the range checks of the callers refuse as too large.
    return static_cast<int>(std::min<uint32_t>(text.GetUInt(10), INT_MAX));
}

}  // namespace

iAvatar* xmlAvatarsReader::Current(const iWideString& path) {
    if (m_current) return m_current;
    LOG_WARN(kGroup, "%s without an avatar, skipped", path);
    return nullptr;
}

bool xmlAvatarsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Avatars.SeqItem") {
        ReadSequence(attributes);
    } else if (path == L"Avatars.Item") {
        // Assigned even when AddAvatar gives null, so that the children of an item that could not
        // be made are skipped with a warning and do not end up on the avatar before it.
        m_current = ItemMgr().AvatarMgr().AddAvatar(attributes[L"id"], attributes[L"name"]);
    } else if (path == L"Avatars.Item.Sprite") {
        ReadSprite(path, attributes);
    } else if (path == L"Avatars.Item.AmbientSound") {
        // Fetched before the sound is looked at, so a sound without an avatar is warned about even
        // when its id is empty. An empty id adds nothing.
        iAvatar* avatar = Current(path);
        const iWideString sound = attributes[L"id"];
        if (avatar && !sound.Empty()) avatar->AddAmbientSoundId(sound);
    } else if (path == L"Avatars.Item.PassModifier") {
        if (iAvatar* avatar = Current(path)) {
            const iPoint offset = ParsePnt(attributes[L"offset"]);
            avatar->AddPassMod(static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y),
                               static_cast<int8_t>(attributes[L"value"].GetInt(10)));
        }
    } else if (path == L"Avatars.Item.Flag") {
        if (iAvatar* avatar = Current(path)) {
            const iPoint offset = ParsePnt(attributes[L"offset"]);
            avatar->AddFlag(static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y));
        }
    }
    return true;
}

void xmlAvatarsReader::ReadSprite(const iWideString& path, const Attributes& attributes) {
    iAvatar* avatar = Current(path);
    if (!avatar) return;
    // The layer of a sprite that names none.
    int level = SPL_PLANTS;
    if (attributes.Has(L"level")) {
        // The layer picks the renderer's list: a value outside the three is refused.
        const std::optional<int> v = ENUM_INDEX(SPRITE_LEVEL_ID, attributes[L"level"], kGroup);
        // An unknown layer drops the sprite at every scale, since the layer is settled before the
        // scales are walked.
        if (!v) return;
        level = *v;
    }
    const iWideString id = attributes[L"id"];
    const iPoint offset = ParsePnt(attributes[L"offset"]);  // cut to 16 bits by the avatar
    // Each scale stands alone: one whose sprite is missing is logged by FindSprite and passed
    // over, and the others are still added.
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        if (const auto sid = FindSprite(iFormat(L"%s_%s", id, ResolutionManager::Suffix(scale))))
            avatar->AddSprite(*sid, scale, static_cast<SPRITE_LEVEL>(level), offset);
    }
}

void xmlAvatarsReader::ReadSequence(const Attributes& attributes) {
    const iWideString countText = attributes[L"sequence"];
    const iWideString id = attributes[L"id"];
    const iWideString name = attributes[L"name"];
    const iWideString spriteSeq = attributes[L"spriteSeq"];
    const int8_t passModifier = static_cast<int8_t>(attributes[L"passModifier"].GetInt(10));
    // Each avatar takes one neighbour configuration's name; there are no more than those.
    const std::optional<int> count =
        CHECK_INDEX(UnsignedValue(countText), NEIGHBOUR_CONFIG_COUNT + 1, countText, kGroup);
    // The count may equal the number of configurations, hence the + 1 in the bound above: with 4
    // names, 4 would be accepted and 5 refused. A count of 0 makes no avatars.
    if (!count) return;
    int level = SPL_PLANTS;
    if (attributes.Has(L"level")) {
        // Here the layer is read as a number, where a "Sprite" element has it looked up in the
        // table of layer names.
        const iWideString levelText = attributes[L"level"];
        const std::optional<int> v = CHECK_INDEX(UnsignedValue(levelText), SPL_COUNT, levelText, kGroup);
        if (!v) return;
        level = *v;
    }
    // With id "road" and a count of 2 this makes two avatars, "road_" followed by the first and by
    // the second configuration name. All of them share the display name, the layer and the pass
    // modifier; only the suffix in the id and the sprite names differs.
    for (int i = 0; i < *count; ++i) {
        const iWideString& suffix = NEIGHBOUR_CONFIG_ID[i];
        const iWideString avatarId = iFormat(L"%s_%s", id, suffix);
        iAvatar* avatar = ItemMgr().AvatarMgr().AddAvatar(avatarId, name);
        // Avatars of the sequence made before this point stay registered.
        if (!avatar) return;  // the manager is full, and said so
        // Set before the sprites are looked up, so the avatar's own cell gets its modifier even
        // when no sprite is found.
        avatar->AddPassMod(0, 0, passModifier);
        for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
            const iWideString spriteName = iFormat(L"%s_%s_%s", spriteSeq, suffix, ResolutionManager::Suffix(scale));
            const auto sid = FindSprite(spriteName);
            if (!sid) continue;
            avatar->AddSprite(*sid, scale, static_cast<SPRITE_LEVEL>(level), iPoint(0, 0));
            LOG_DEBUG(kGroup, "Avatar %s, added sprite %s", avatarId, spriteName);
        }
    }
}

bool xmlAvatarsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlAvatarsReader>(path, kGroup);
}

iWideString AvatarsSummary() {
    return iFormat("avatars: %d", static_cast<int>(ItemMgr().AvatarMgr().Count()));
}
