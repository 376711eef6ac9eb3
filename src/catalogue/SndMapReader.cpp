/*
 * A Terrain element selects a surface, and the sound elements inside it append their file names to
 * that surface's lists. The selection lives in m_current between calls, while battle music belongs
 * to no surface and is taken at once. Lists only grow here, so reading a file twice into the same
 * tables doubles their entries.
 */
#include "catalogue/SndMapReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "resources/SfxMgr.h"

namespace {
constexpr const char* kGroup = "soundmap_loading";
}

SoundMapTables SoundMapTables::Global() {
    // The struct holds references, so the reader's own copy of it still appends to the global
    // lists.
    return SoundMapTables{SURF_MUSIC, HERO_MOV_SOUNDS, COMBAT_MOVE_SOUNDS, SURF_AMBIENT_SOUNDS, COMBAT_MUSIC};
}

bool xmlSndMapReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"SoundMap.Terrains.Terrain") {
        m_current = ENUM_INDEX(SURF_TYPE_ID, attributes[L"terrainType"], kGroup).value_or(-1);
        return true;
    }
    if (path == L"SoundMap.CombatMusic.Music") {
        m_tables.combatMusic.push(attributes[L"file"]);
        return true;
    }
    // The path decides the list and the preloading, and the surface check and the append below are
    // shared by all four kinds.
    SoundMapTables::BySurface* table = nullptr;
    bool preload = false;
    if (path == L"SoundMap.Terrains.Terrain.Music") {
        table = &m_tables.music;
    } else if (path == L"SoundMap.Terrains.Terrain.HeroMoveSound") {
        table = &m_tables.heroMove;
        preload = true;
    } else if (path == L"SoundMap.Terrains.Terrain.CombatMoveSound") {
        table = &m_tables.combatMove;
        preload = true;
    } else if (path == L"SoundMap.Terrains.Terrain.AmbientSound") {
        table = &m_tables.ambient;
    } else {
        return true;
    }
    if (m_current < 0) {
        LOG_WARN(kGroup, "%s without a valid terrain, skipped", path);
        return true;
    }
    const iWideString file = attributes[L"file"];
    (*table)[m_current].push(file);
    // Only the two movement sounds are preloaded; for music and ambient sounds just the name is
    // recorded.
    if (preload) gSfxMgr.preloadSound(file);
    return true;
}

bool xmlSndMapLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlSndMapReader>(path, kGroup);
}

iWideString SndMapSummary() {
    int sounds = 0;
    int surfaces = 0;
    for (int s = 0; s < SURF_COUNT; ++s) {
        const size_t n = SURF_MUSIC[s].size() + HERO_MOV_SOUNDS[s].size() + COMBAT_MOVE_SOUNDS[s].size() +
                         SURF_AMBIENT_SOUNDS[s].size();
        sounds += static_cast<int>(n);
        if (n != 0) ++surfaces;
    }
    return iFormat("sound map: %d sounds for %d surfaces, %d battle tracks", sounds, surfaces,
                   static_cast<int>(COMBAT_MUSIC.size()));
}
