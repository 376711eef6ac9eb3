// The creature table: one row per CREATURE_TYPE, filled by the creatures file.
#pragma once

#include <cstdint>

#include "core/AudioArray.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MineralSet.h"
#include "core/WideString.h"

// The missile of a shooter.
struct CREAT_AMMO_DESC {
    int32_t type = 0;  // AMMO_TYPE; -1 = no missile
    iWideString sprite;
    int32_t frames = 0;
    iPoint offset4x;  // at the 4x scale
};

struct CREAT_DESCRIPTOR {
    CREAT_DESCRIPTOR() = default;

    int8_t level = 0;
    int8_t nation = 0;  // NATION_TYPE
    int8_t attack = 0;
    int8_t defence = 0;
    int8_t speed = 0;
    int8_t size = 0;        // battlefield hexes taken: 1 or 2
    int32_t transtype = 0;  // TRANS_TYPE
    uint8_t shots = 0;
    int16_t hp = 0;  // of one creature
    int16_t mindamage = 0;
    int16_t maxdamage = 0;
    iMineralSet buycost;
    iMineralSet upgradecost;
    uint16_t growth = 0;  // weekly, of the dwellings that produce it
    uint16_t powerindex = 0;
    uint32_t perks = 0;        // bit n = CREAT_PERK n
    iWideString sprite;        // base name of the battle sprites and pictures
    int32_t moveanimtype = 0;  // MOVE_ANIM_TYPE
    CREAT_AMMO_DESC ammo;
    struct {
        AudioArray<iWideString> walk;
        AudioArray<iWideString> attack;
        AudioArray<iWideString> shoot;
        AudioArray<iWideString> gethit;
        AudioArray<iWideString> dead;
        AudioArray<iWideString> teleport_begin;
        AudioArray<iWideString> teleport_end;
    } sounds;
};

extern CREAT_DESCRIPTOR CREAT_DESC[CREAT_COUNT];

// Every row back to an empty row, as at program start.
void ResetCreatureDescriptors();

// True for a row as it is at program start (nothing read into it).
bool IsEmptyRow(const CREAT_DESCRIPTOR& row);
