/*
 * Defines the sound-name tables and empties them all on reset.
 */
#include "core/SoundDesc.h"

SoundList SURF_MUSIC[SURF_COUNT];
SoundList HERO_MOV_SOUNDS[SURF_COUNT];
SoundList SURF_AMBIENT_SOUNDS[SURF_COUNT];
SoundList COMBAT_MOVE_SOUNDS[SURF_COUNT];
SoundList COMBAT_MUSIC;
SoundList MAP_ITEM_AMBIENT[MAPITEM_COUNT];
SoundList MAP_ITEMS_PICKUP[MAPITEM_COUNT];
SoundList MINERAL_PICKUP[MINERAL_COUNT];

void ResetSoundLists() {
    // The inner loop runs to SURF_COUNT for each table here, so only tables of that length may
    // join this list.
    for (SoundList* table : {SURF_MUSIC, HERO_MOV_SOUNDS, SURF_AMBIENT_SOUNDS, COMBAT_MOVE_SOUNDS})
        for (int s = 0; s < SURF_COUNT; ++s) table[s].clear();
    COMBAT_MUSIC.clear();
    for (SoundList& list : MAP_ITEM_AMBIENT) list.clear();
    for (SoundList& list : MAP_ITEMS_PICKUP) list.clear();
    for (SoundList& list : MINERAL_PICKUP) list.clear();
}
