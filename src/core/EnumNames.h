// Names of the enumerated values of every file: entry i of a table names value i of its
// enumeration (Enums.h). A value is written as its name and read back with FindStr.
// A table indexed with a value outside [0, rows) has no entry: writers check the range.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"

// A named spell target mask. The table ends with an entry of empty name and all bits set,
// which searches by name stop at.
struct SPELL_TARGET_TYPE_MASK_ENTRY {
    iWideString name;
    uint32_t mask;
};
inline constexpr int SPELL_TARGET_TYPE_MASK_ROWS = 22;

// Creatures and armies
extern const iWideString CREAT_ID[CREAT_COUNT];
extern const iWideString CREAT_PERK_ID[CPERK_COUNT];
extern const iWideString CREAT_BONUS_ID[CREAT_BONUS_COUNT];
extern const iWideString QUANT_ID[QUANT_COUNT];
extern const iWideString TRANSTYPE_ID[TRANS_COUNT];
extern const iWideString MOVE_ANIMTYPE_ID[MOVE_ANIM_COUNT];
extern const iWideString AMMO_TYPE_ID[AMMO_COUNT];
extern const iWideString NATION_ID[NATION_COUNT];
extern const iWideString nation_abbrev[NATION_COUNT];
extern const iWideString SIDE_ID[2];  // battle sides: assaulter, defender

// Magic
extern const iWideString MAGIC_SPELL_ID[MSP_COUNT];
extern const iWideString magic_spell_name[MSP_COUNT];
extern const iWideString MAGIC_SCHOOL_ID[MSCH_COUNT];
extern const iWideString MAGSCHOOL_ID[MSCH_COUNT];
extern const iWideString MAGIC_SHOOL_LEVEL_ID[MSL_COUNT];
extern const iWideString MAGIC_SCHOOL_SKILL_ID[MSCH_COUNT];
extern const iWideString SPELL_TYPE_ID[SPT_COUNT];
extern const iWideString SPELL_CLASS_ID[SPC_COUNT];
extern const iWideString SPELL_DISPOS_ID[SPD_COUNT];
extern const iWideString SPELL_TARGET_MODE_ID[STM_COUNT];
extern const SPELL_TARGET_TYPE_MASK_ENTRY SPELL_TARGET_TYPE_MASK_ID[SPELL_TARGET_TYPE_MASK_ROWS];
extern const iWideString SPELL_ANIMATION_TYPE_ID[SAT_COUNT];
extern const iWideString ENCH_DURATION_ID[ENDUR_COUNT];

// Heroes, skills and artifacts
extern const iWideString HERO_TYPE_ID[HERO_TYPE_COUNT];
extern const iWideString HERO_TYPE_NAME[HERO_TYPE_COUNT];
extern const iWideString PRSKILL_ID[PRSKILL_COUNT];
extern const iWideString prskills[PRSKILL_COUNT];
extern const iWideString SECSKILL_ID[SECSK_COUNT];
extern const iWideString secskills[SECSK_COUNT];
extern const iWideString SECSKILL_LEVEL_ID[SSLVL_COUNT];
extern const iWideString FURTSKILL_ID[FSK_COUNT];
extern const iWideString ARTTYPE_ID[ARTT_COUNT];
extern const iWideString ARTASSIGN_ID[AAT_COUNT];
extern const iWideString ARTCELL_ID[HAC_COUNT];

// Castles, constructions and ships
extern const iWideString CASTLE_TYPE_ID[CTLT_COUNT];
extern const iWideString castlenames[CTLT_COUNT];
extern const iWideString castles_abbrev[CTLT_COUNT];
extern const iWideString ctlsize[CTLSZ_COUNT];
extern const iWideString CTL_CONSTR_ID[CTLCNST_COUNT];
extern const iWideString CASTLE_CNST_TYPE_ID[CCNST_COUNT];
extern const iWideString VIS_CNST_ID[VCNST_COUNT];
extern const iWideString OCNSTTYPE_ID[OCNST_COUNT];
extern const iWideString SHIP_TYPE_ID[SHIP_TYPE_COUNT];

// Map, map objects, rewards and requirements
extern const iWideString SURF_TYPE_ID[SURF_COUNT];
extern const iWideString SURF_TYPE_ID_SMALL[SURF_COUNT];
extern const iWideString PATH_ELEMENT_TYPE_ID[PET_COUNT];
extern const iWideString NEIGHBOUR_CONFIG_ID[NEIGHBOUR_CONFIG_COUNT];
extern const iWideString SPRITE_LEVEL_ID[SPL_COUNT];
extern const iWideString MAP_ITEM_TYPE_ID[MAPITEM_COUNT];
extern const iWideString GUARD_DISPOS_ID[GDISP_COUNT];
extern const iWideString GUARD_REW_BEH_ID[GRB_COUNT];
extern const iWideString CNST_REW_BEH_ID[CRB_COUNT];
extern const iWideString REWARD_ITEM_TYPE_ID[RIT_COUNT];
extern const iWideString REQ_ITEM_TYPE_ID[RQIT_COUNT];
extern const iWideString MINERAL_ID[MINERAL_COUNT];
extern const iWideString minnames[MINERAL_COUNT];
extern const iWideString TEXT_ENTRY_TYPE_ID[TET_COUNT];
extern const iWideString EVENT_FREQ_ID[EFREQ_COUNT];
extern const iWideString WEEK_AFFECT_ID[WEEK_AFFECT_COUNT];
extern const iWideString MONTH_ID[MONTH_COUNT];

// Game and players
extern const iWideString GAME_MODE_ID[GMODE_COUNT];
extern const iWideString DIFF_ID[DIFF_COUNT];
extern const iWideString VICTORY_CONDITION_ID[VC_COUNT];
extern const iWideString LOSE_CONDITION_ID[LC_COUNT];
extern const iWideString PLAYER_TYPE_ID[PT_COUNT];
extern const iWideString PLAYER_TYPE_MASK_ID[PTM_COUNT];
extern const iWideString PLAYER_WORD_COLORS[PID_COUNT];
extern const iWideString colors[PID_COUNT];
extern const iWideString PLAYER_TEXT_COLORS[PID_COUNT];

// RGB owner colours of battle badges and turn-order cells.
extern const uint8_t PLAYER_COLORS[PID_COUNT][3];
extern const uint8_t PLAYER_NEUTRAL_COLOR[3];

// The text standing in for any missing text or name.
extern const iWideString dummy;

// Position of the first of the first count entries of table equal to text, or -1.
// Exact match: case matters and nothing is trimmed. The tables declared here are
// looked up through an index built once per table; any other array is scanned.
int FindStr(const iWideString* table, unsigned count, const iWideString& text);
int FindStr(const iWideString* table, unsigned count, std::wstring_view text);
int FindStr(const iWideString* table, unsigned count, const wchar_t* text);

// The point written as "x,y" in decimal; (0, 0) when there is no comma or it comes first.
iPoint ParsePnt(const iWideString& text);
