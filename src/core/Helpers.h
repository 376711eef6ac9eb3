// Small helpers shared by the game: numbers as text for the writers and screens,
// weighted picks and spell selections on the game generator, points from
// attributes and the layout of a centred row.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

// Three byte masks packed in one word: spell types (bits 0-7), levels counted from 0
// (bits 8-15) and magic schools (bits 16-23).
using iSpellFilter = uint32_t;
constexpr iSpellFilter MakeSpellFilter(uint8_t types, uint8_t levels, uint8_t schools) {
    return static_cast<iSpellFilter>(types) | (static_cast<iSpellFilter>(levels) << 8) |
           (static_cast<iSpellFilter>(schools) << 16);
}

// The level bit of a spell level counted from 0.
inline constexpr uint32_t SPELL_LEVEL_MASKS[5] = {1, 2, 4, 8, 16};

// How well a foreign army is seen: 1 words, 2 numbers, anything else "?".
enum VISION_LEVEL : int32_t {
    VL_NONE = 0,
    VL_BASIC = 1,
    VL_EXPERT = 2,
};

iWideString sh_uint(uint32_t value);
iWideString sh_int(int32_t value);

// x from "x", y from "y"; 0 where absent or not a number.
iPoint PointFromXY(const Attributes& attributes);

// The x of item c of d items spaced b apart, the row centred on a.
float getXPos(float a, float b, int c, int d);

// An index drawn in proportion to the byte weights; -1, without a draw, when there
// is nothing to pick.
int32_t CalcRandValue(const uint8_t* weights, int32_t count);

// 50 to 149.
uint32_t InitialExpPts();

// Appends count spells admitted by the filter, drawn without repetition (one fewer
// when a spell is forced; the forced spell then goes in at a random position).
// Returns the new length of out. Asked for more than there are, it appends what
// there is.
uint32_t SelectSpells(std::vector<uint16_t>& out, iSpellFilter filter, uint32_t count, MAGIC_SPELL forced);

std::time_t GetCurrentTimestamp();

iWideString FormatShortNumber(int32_t value);
iWideString FormatNumber(int32_t value, bool withPlus);
// "%d:%02d" of the local hour and minute.
iWideString FormatTime(std::time_t timestamp);

// Height of sizes laid out left to right in rows of the given width, and the offset
// of one of them in that layout.
int32_t GetRectsHeight(int32_t rowWidth, const std::vector<iSize>& sizes);
iPoint GetRectOffset(int32_t rowWidth, const std::vector<iSize>& sizes, size_t index);
