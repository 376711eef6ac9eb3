// Tables of secondary skills and of the hero types, filled by the secondary-skills and
// hero-skills files, and the fixed tables of the ultimate artifact and equipment cells.
#pragma once

#include <cstdint>

#include "core/Enums.h"

// What one level of a secondary skill raises.
struct SEKSKILL_LEVEL_DESC {
    int32_t furtSkill = 0;  // FURTHER_SKILLS
    int32_t amount = 0;     // the whole bonus of the level, not a step on the level below
};

struct SEKSKILL_DESCRIPTOR {
    SEKSKILL_LEVEL_DESC levels[SSLVL_COUNT];  // by SECSKILL_LEVEL
};

extern SEKSKILL_DESCRIPTOR SEKSKILL_DESC[SECSK_COUNT];

// Weights of the skills in the choice at a new level, by HERO_TYPE.
extern uint8_t HERO_PRIM_SKILL[HERO_TYPE_COUNT][PRSKILL_COUNT];
extern uint8_t HERO_SEC_SKILL[HERO_TYPE_COUNT][SECSK_COUNT];

// A further-skill bonus of the ultimate artifact.
struct ULTART_MODIF {
    int32_t skill = 0;  // FURTHER_SKILLS
    int32_t amount = 0;
};
inline constexpr int ULTART_MAX_MODIFS = 7;
extern ULTART_MODIF ULTART_STDMODIF[HERO_TYPE_COUNT][ULTART_MAX_MODIFS];

// A creature group of a new hero's army and the range of its count.
struct INITIAL_ARMY_GROUP {
    int32_t type = 0;  // CREATURE_TYPE
    int32_t min = 0;
    int32_t max = 0;
};
inline constexpr int INITIAL_ARMY_GROUPS = 2;
extern INITIAL_ARMY_GROUP INITIAL_HERO_ARMY[HERO_TYPE_COUNT][INITIAL_ARMY_GROUPS];

// The SPEC_HERO_FLAGS value the ultimate artifact grants, by HERO_TYPE.
extern const int32_t ULTART_SPECFLAGS[HERO_TYPE_COUNT];
// The ART_ASSIGN_TYPE each HERO_ART_CELL takes.
extern const int32_t HERO_ART_CELL_ASSIGN[HAC_COUNT];

// The filled tables back to zeros, as at program start.
void ResetHeroDescriptors();
