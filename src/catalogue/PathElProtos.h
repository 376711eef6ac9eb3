// Path-element prototypes: walls, roads and rivers. A path cell's picture depends on
// which of its four neighbours hold the same element, so each element has a sprite per
// neighbour configuration (16, plus second versions of the two straight pieces).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "resources/ResolutionManager.h"

class iPathElT {
public:
    // Named by NEIGHBOUR_CONFIG_ID.
    static constexpr int kConfigs = NEIGHBOUR_CONFIG_COUNT;

    // Resolves the sprite "<spriteBase>_<config>_<suffix>" of every configuration at
    // every scale the device supports; a missing sprite keeps the catalogue's no-sprite id.
    iPathElT(const iWideString& nameKey, PATH_ELEMENT_TYPE type, const iWideString& spriteBase, SPRITE_LEVEL level,
             int32_t pass);

    // The no-sprite id for a configuration above 17 or a scale without sprites.
    uint32_t SpriteConfig(uint8_t config, RESOLUTION_SCALE scale) const;
    void AddAmbientSound(const iWideString& name) { m_ambientSounds.push_back(name); }

    const iWideString& NameKey() const { return m_nameKey; }
    PATH_ELEMENT_TYPE Type() const { return m_type; }
    SPRITE_LEVEL Level() const { return m_level; }
    // 0 leaves the surface's move cost; any other value replaces it (its low 8 bits).
    int32_t Pass() const { return m_pass; }
    // Empty for a scale the device does not support.
    const std::vector<uint32_t>& Sprites(RESOLUTION_SCALE scale) const;
    const std::vector<iWideString>& AmbientSounds() const { return m_ambientSounds; }

private:
    iWideString m_nameKey;
    PATH_ELEMENT_TYPE m_type;
    SPRITE_LEVEL m_level;
    int32_t m_pass;
    std::array<std::vector<uint32_t>, RESOLUTION_SCALE_COUNT> m_sprites;
    std::vector<iWideString> m_ambientSounds;
};
