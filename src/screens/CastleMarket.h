// The marketplace's exchange rates: what one mineral buys of another at a market
// index (the number of markets and merchants the player owns, counted up to 9). A
// rate is a pair: give that many of the mineral offered to get that many of the one
// wanted; one side is always 1.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/WideString.h"

// The worth of each mineral in iMineralSet order (gold, ore, wood, mercury, gems,
// crystal, sulfur).
inline constexpr int32_t MINERAL_EXCH_RATE[MINERAL_COUNT] = {1, 250, 250, 500, 500, 500, 500};

struct MineralRate {
    int32_t give = 1;
    int32_t get = 1;
};

// Minerals outside the table trade 1 for 1; a negative index counts as 0.
MineralRate MineralExchRate(int from, int to, int32_t marketIdx);
// "give / get".
iWideString MineralRateText(const MineralRate& rate);
