/*
 * Stores avatars in a vector whose positions serve as their indexes, with a map from text id to
 * index beside it. AddAvatar hands out an empty avatar, the caller fills it through AddSprite, and
 * lookups then go by id, by index or by a lone sprite.
 */
#include "resources/Avatars.h"

#include "core/Log.h"
#include "core/TextMgr.h"
#include "resources/DeviceMgr.h"

namespace {

// Sprites returns a reference, so the empty answer has to be an object that outlives the call.
const std::vector<iAvatar::iSpriteEntry> kNoSprites;

bool ValidScale(RESOLUTION_SCALE scale) {
    return scale >= RESOLUTION_1X && scale < RESOLUTION_SCALE_COUNT;
}

}  // namespace

void iAvatar::AddSprite(uint32_t sid, RESOLUTION_SCALE scale, SPRITE_LEVEL level, const iPoint& offset) {
    if (!ValidScale(scale)) {
        LOG_ERROR("vd", "Avatar sprite %u: no resolution scale %d", sid, static_cast<int>(scale));
        return;
    }
    m_sprites[scale].push_back(
        {sid, static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y), static_cast<int8_t>(level)});
}

iWideString iAvatar::NameText() const {
    return gTextMgr[m_name];
}

const std::vector<iAvatar::iSpriteEntry>& iAvatar::Sprites(RESOLUTION_SCALE scale) const {
    return ValidScale(scale) ? m_sprites[scale] : kNoSprites;
}

iAvatar* iAvatarMgr::AddAvatar(const iWideString& id, const iWideString& nameKey) {
    // Checked before the cast below: the last index given is 65279 (0xFEFF), which fits 16 bits
    // and can't equal kNoAvatar.
    if (m_avatars.size() >= kMaxAvatars) {
        LOG_ERROR("vd", "Avatar '%s' not made: a map cell holds no more than %d avatars", id,
                  static_cast<int>(kMaxAvatars));
        return nullptr;
    }
    const uint16_t index = static_cast<uint16_t>(m_avatars.size());
    m_avatars.push_back(std::make_unique<iAvatar>(gTextMgr.getId(nameKey)));
    m_ids.emplace(id, index);  // a repeated id keeps its first index
    return m_avatars.back().get();
}

uint16_t iAvatarMgr::getId(const iWideString& id) const {
    const auto found = m_ids.find(id);
    return found == m_ids.end() ? kNoAvatar : found->second;
}

// Avatars are the outer loop, so the lowest index wins whichever scale matches.
uint16_t iAvatarMgr::FindAvatarBySprite(uint32_t sid) const {
    for (size_t idx = 0; idx < m_avatars.size(); ++idx) {
        for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
            const auto& sprites = m_avatars[idx]->Sprites(scale);
            if (sprites.size() == 1 && sprites.front().sid == sid) return static_cast<uint16_t>(idx);
        }
    }
    return kNoAvatar;
}
