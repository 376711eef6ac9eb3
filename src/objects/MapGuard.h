// A wandering guard: one stack of neutral creatures standing on a cell of the
// adventure map, met by the heroes who walk into it. Unless told not to, the stack
// grows every week. Guards come from maps and saved games, and the world places new
// ones at the start of some months.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "objects/MapObject.h"
#include "world/Army.h"

struct iWeekDesc;

class iMapGuard : public iBaseMapObject {
public:
    IMPLEMENT_TYPE_AWARE(iMapGuard)

    // A compliant guard of a stack whose creature is already decided.
    iMapGuard(const iPoint& pos, const iCreatGroup& creatures);
    // The creature's random placeholders are resolved first, then a count of 0 gets a
    // random guard size: those draws in that order. joinValue: the lower, the readier
    // an aggressive guard is to join a hero (normally 0 to 99).
    iMapGuard(const iPoint& pos, CREATURE_TYPE type, int32_t count, int32_t joinValue, GUARD_DISPOS disposition,
              bool noGrowth, bool disabled);
    ~iMapGuard() override;

    const iCreatGroup& Creatures() const { return m_creatures; }
    int32_t JoinValue() const { return m_joinVal; }
    GUARD_DISPOS Disposition() const { return m_disposition; }
    bool NoGrowth() const { return m_bNotGrow; }
    // A disabled guard ignores heroes.
    bool IsDisabled() const { return m_bDisabled; }

    // The weekly growth of one step, unless the guard does not grow; the kind of week
    // does not matter.
    void NewWeek(const iWeekDesc& week);
    // A guard that won a battle keeps its survivors; the creature stays.
    void SetCount(int32_t count) { m_creatures.SetCount(count); }

protected:
    int32_t m_joinVal = 0;
    iCreatGroup m_creatures;
    GUARD_DISPOS m_disposition = GDISP_COMPLIANT;
    bool m_bNotGrow = false;
    bool m_bDisabled = false;
};
