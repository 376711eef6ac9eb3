/*
 * Picks a hero's step sound; a road replaces the surface before the range check.
 */
#include "game/SoundMap.h"

#include "core/SoundDesc.h"

iWideString iSoundMap::GetHeroMovSound(SURF_TYPE surface, bool road) const {
    const SURF_TYPE sound = road ? SURF_DIRT : surface;
    if (sound < 0 || sound >= SURF_COUNT) return iWideString();
    return HERO_MOV_SOUNDS[sound].getRandom();
}
