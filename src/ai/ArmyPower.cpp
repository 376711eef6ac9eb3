/*
 * Weighs armies stack by stack in 64 bits, and clamps the result for callers that keep 32.
 */
#include "ai/ArmyPower.h"

#include <algorithm>

#include "core/CreatureDesc.h"
#include "world/Army.h"

int64_t GroupPower(const iCreatGroup& group) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
    // Widening the count first keeps the product from overflowing 32 bits.
    return desc ? int64_t{group.Count()} * desc->powerindex : 0;
}

int64_t ArmyPower(const iArmy& army) {
    int64_t power = 0;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) power += GroupPower(army.At(slot));
    return power;
}

uint32_t PowerU32(int64_t power) {
    return static_cast<uint32_t>(std::clamp<int64_t>(power, 0, UINT32_MAX));
}
