// Battle path finding for one creature stack: the breadth-first flood that fills the
// stack's distance map and the reachable bits of its pass map, the walk or flight to a
// chosen cell as a row of movement steps, and the battle AI's shortening of a far
// destination to the best cell the stack reaches this turn.
//
// Walking paths follow the step codes the flood left, so a walker only ever stands on
// cells the flood found standable for it (both cells of a two-cell stack), and stops on
// entering a moat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/BattleGeometry.h"
#include "core/Geometry.h"

class iBattleGroup;

// One movement step, as the battle acts will animate it.
struct iBattlePathStep {
    enum Kind : uint8_t {
        BEGIN_MOVING,
        ROTATE,  // turn round; a two-cell stack's head moves onto its tail cell
        MOVE,    // the head steps to the cell
        END_MOVING,
    };
    Kind kind = BEGIN_MOVING;
    iPoint cell = cInvalidPoint;  // MOVE only

    bool operator==(const iBattlePathStep&) const = default;
};
using iBattlePath = std::vector<iBattlePathStep>;

// The steps of one walk or flight in storage of their own, front first, filled from the
// back: a walk is found from its end, and every move of every stack makes one, which
// the commands turn into acts at once.
class iBattleSteps {
public:
    // Two of the longest walks: every cell with both facings, one turn between any two
    // of them, and the ends.
    static constexpr size_t CAPACITY = 2 * (size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H * 4 + 8);

    const iBattlePathStep* begin() const { return m_steps + m_front; }
    const iBattlePathStep* end() const { return m_steps + CAPACITY; }
    size_t size() const { return CAPACITY - m_front; }
    bool empty() const { return m_front == CAPACITY; }
    void clear() { m_front = CAPACITY; }
    // Room for so many more in front.
    bool HasRoom(size_t count) const { return count <= m_front; }
    // The caller has made sure of the room.
    void PushFront(const iBattlePathStep& step) { m_steps[--m_front] = step; }
    // Where the front stands, to go back to it when a walk is refused half made.
    size_t Front() const { return m_front; }
    void Restore(size_t front) { m_front = front; }

private:
    iBattlePathStep m_steps[CAPACITY];
    size_t m_front = CAPACITY;
};

class iBattlePF {
public:
    // The path finder works on the group's own maps and keeps nothing else.
    explicit iBattlePF(iBattleGroup* group) : m_group(group) {}

    // Refills the distance map from the stack's head and facing and adds the reachable
    // bits to the pass map that was rebuilt just before. Unlimited, the flood ignores the
    // speed, marks every standable cell it reaches and lets walkers leave a moat cell at
    // 20 steps.
    void MakeDistMap(bool unlimited);
    void PropagateDown(int16_t x, int16_t y, uint8_t code, uint32_t dist, bool unlimited);
    void PropagateDown2(int16_t x, int16_t y, uint8_t code, uint32_t dist, bool unlimited);

    // The walk to dest ending with the facing, put in front of what the path holds.
    // False, adding nothing, when the last flood never reached dest, or when the distance
    // map holds no sound way back to the stack (logged).
    bool MakePath(const iPoint& dest, uint8_t facing, iBattlePath& path) const;
    bool MakePath1(const iPoint& dest, uint8_t facing, iBattlePath& path) const;
    bool MakePath2(const iPoint& dest, uint8_t facing, iBattlePath& path) const;
    // A flight in one step, ending with the facing, put in front of what the path holds.
    // False, adding nothing, for a destination off the field (logged).
    bool MakeDirectPath(const iPoint& from, const iPoint& to, uint8_t facing, iBattlePath& path) const;
    // The same, put in front of what the steps hold.
    bool MakePath(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const;
    bool MakePath1(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const;
    bool MakePath2(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const;
    bool MakeDirectPath(const iPoint& from, const iPoint& to, uint8_t facing, iBattleSteps& steps) const;

private:
    bool HasMaps() const;

    iBattleGroup* m_group;
};

// Replaces dest and facing, the position the stack is heading for, by the cell and
// facing it should move to this turn. A walker whose target is within reach keeps it; a
// flier always picks the reachable cell nearest to the target. When nothing better can
// be found the stack stays where it is.
void CalculatePath(const iBattleGroup* group, iPoint& dest, uint8_t& facing);
