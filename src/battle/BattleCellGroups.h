// The living stack on each cell of the field, as the engine's FindGroup finds it (the
// assaulter's first, each army in its order), for the many look-ups of one decision:
// the battle AI weighs every entry of a stack's reach by the stack standing there, and
// hands the one it chose to the command. The table is made from both armies at once
// and holds until a group moves, turns, dies or is raised: make it again after that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/BattleGeometry.h"
#include "core/Geometry.h"

class iBattleEngine;
class iBattleGroup;

class iBattleCellGroups {
public:
    explicit iBattleCellGroups(const iBattleEngine& engine);
    iBattleCellGroups(const iBattleCellGroups&) = delete;
    iBattleCellGroups& operator=(const iBattleCellGroups&) = delete;

    // What engine.FindGroup(cell, false) answers; null for a cell off the field.
    iBattleGroup* At(const iPoint& cell) const {
        if (!m_complete || !IsBattleCell(cell)) [[unlikely]]
            return Find(cell);
        const uint8_t slot = m_slots[cell.y * BATTLE_FIELD_W + cell.x];
        return slot == 0 ? nullptr : m_groups[slot - 1];
    }

private:
    // The engine's own search, for the cells and the armies the table does not cover.
    [[gnu::noinline]] iBattleGroup* Find(const iPoint& cell) const;
    void Claim(int32_t x, int32_t y, uint8_t slot, bool alive) {
        // The cell, or the spare slot for a dead group or a cell off the field, by a mask.
        const uint32_t keep = 0u - (uint32_t(alive) & uint32_t(IsBattleCell(x, y)));
        const uint32_t cell = uint32_t(kSpare) ^ ((uint32_t(y * BATTLE_FIELD_W + x) ^ uint32_t(kSpare)) & keep);
        m_slots[cell] = slot;
    }

    // Slots hold a group's place in the list plus one, 0 for none.
    static constexpr size_t kMaxGroups = 255;
    static constexpr size_t kSpare = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
    const iBattleEngine& m_engine;
    bool m_complete = true;
    uint8_t m_slots[kSpare + 1] = {};
    iBattleGroup* m_groups[kMaxGroups];
};
