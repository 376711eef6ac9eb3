#include "objects/MapGuard.h"

iMapGuard::iMapGuard(const iPoint& pos, const iCreatGroup& creatures)
    : iBaseMapObject(pos, true), m_creatures(creatures) {}

iMapGuard::iMapGuard(const iPoint& pos, CREATURE_TYPE type, int32_t count, int32_t joinValue, GUARD_DISPOS disposition,
                     bool noGrowth, bool disabled)
    : iBaseMapObject(pos, true),
      m_joinVal(joinValue),
      m_disposition(disposition),
      m_bNotGrow(noGrowth),
      m_bDisabled(disabled) {
    const CREATURE_TYPE resolved = NormalizeCreatType(type);
    m_creatures.Set(resolved, count == 0 ? RandCreaturesCount(resolved) : count);
}

iMapGuard::~iMapGuard() = default;

void iMapGuard::NewWeek(const iWeekDesc& week) {
    (void)week;
    if (!m_bNotGrow) m_creatures.Grow(1);
}
