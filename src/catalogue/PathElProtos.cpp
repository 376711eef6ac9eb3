/*
 * Looks up all sprites of a path element once, at construction, so that drawing needs only an
 * index by scale and neighbour configuration. Scales the device does not support keep empty lists,
 * and the accessors answer for them without failing.
 */
#include "catalogue/PathElProtos.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

// Sprites returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<uint32_t> kNoSprites;

bool ValidScale(RESOLUTION_SCALE scale) {
    return scale >= RESOLUTION_1X && scale < RESOLUTION_SCALE_COUNT;
}

}  // namespace

iPathElT::iPathElT(const iWideString& nameKey, PATH_ELEMENT_TYPE type, const iWideString& spriteBase,
                   SPRITE_LEVEL level, int32_t pass)
    : m_nameKey(nameKey), m_type(type), m_level(level), m_pass(pass) {
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const iWideString suffix = ResolutionManager::Suffix(scale);
        for (int config = 0; config < kConfigs; ++config) {
            const iWideString name = iFormat(L"%s_%s_%s", spriteBase, NEIGHBOUR_CONFIG_ID[config], suffix);
            const uint32_t sid = gSpriteMgr.getId(name);
            LOG_DEBUG("resources_manager", "Path sprite: %s = %d", name, static_cast<int32_t>(sid));
            // Pushed even when the sprite is missing, so that the position in the list stays equal
            // to the configuration number.
            m_sprites[scale].push_back(sid);
        }
    }
}

uint32_t iPathElT::SpriteConfig(uint8_t config, RESOLUTION_SCALE scale) const {
    const auto& sprites = Sprites(scale);
    // The size test covers both a configuration out of range and the empty list of a scale without
    // sprites.
    return config < sprites.size() ? sprites[config] : iSpriteMgr::kNoSprite;
}

const std::vector<uint32_t>& iPathElT::Sprites(RESOLUTION_SCALE scale) const {
    return ValidScale(scale) ? m_sprites[scale] : kNoSprites;
}
