// Which of a surface's tile variants a cell shows: a hash of the cell's position mixed
// through the CRC-32 table, so the variants look scattered but a cell always shows the
// same one.
#pragma once

#include <array>
#include <cstdint>

#include "core/Geometry.h"

// The standard CRC-32 lookup table (reflected polynomial 0xEDB88320).
extern const std::array<uint32_t, 256> iRandTable;

// The variant 0 .. n - 1 of the cell; 0 for n of 0.
uint32_t CalcCellSeq(const iPoint& cell, uint32_t n);
