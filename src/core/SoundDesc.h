// The sound-name lists of surfaces, battles and map items, filled by the sound-map and
// map-items files. Players of the sounds pick one name of a list at random.
#pragma once

#include "core/AudioArray.h"
#include "core/Enums.h"
#include "core/WideString.h"

using SoundList = AudioArray<iWideString>;

// By SURF_TYPE.
extern SoundList SURF_MUSIC[SURF_COUNT];
extern SoundList HERO_MOV_SOUNDS[SURF_COUNT];
extern SoundList SURF_AMBIENT_SOUNDS[SURF_COUNT];
extern SoundList COMBAT_MOVE_SOUNDS[SURF_COUNT];

extern SoundList COMBAT_MUSIC;

// By MAP_ITEM_TYPE; minerals take their pick-up sound from MINERAL_PICKUP instead.
extern SoundList MAP_ITEM_AMBIENT[MAPITEM_COUNT];
extern SoundList MAP_ITEMS_PICKUP[MAPITEM_COUNT];
// By MINERAL_TYPE.
extern SoundList MINERAL_PICKUP[MINERAL_COUNT];

// Every list back to empty, as at program start.
void ResetSoundLists();
