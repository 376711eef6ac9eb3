/*
 * Gathers the stacks of two armies into one pool ordered by worth, merges equal types and splits
 * the result into two new armies. AddGroup ranks each stack as it enters the pool, and TossArmies
 * does the merging and dealing. The new armies are built aside, so both owners keep their old ones
 * until the SetArmy calls at the end.
 */
#include "ai/TossArmies.h"

#include <cstddef>
#include <limits>
#include <vector>

#include "ai/ArmyPower.h"
#include "core/CreatureDesc.h"
#include "core/SortArray.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"

namespace {

// The pool keeps the greatest worth first: the key is the worth negated, clamped to the
// key's range.
void AddGroup(iSortArray<iCreatGroup>& pool, const iCreatGroup& group, uint32_t flags) {
    int64_t value = 1;
    if (flags & TOSS_BY_POWER) value = GroupPower(group);
    if (flags & TOSS_BY_SPEED) {
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
        value *= desc ? desc->speed / 2 : 0;
    }
    const int64_t key = -value;
    const int64_t lowest = std::numeric_limits<int32_t>::min();
    // A worth of 3,000,000,000 would overflow a 32-bit key, so it is held at -2,147,483,648.
    pool.Insert(group, static_cast<int32_t>(key < lowest ? lowest : key));
}

}  // namespace

void TossArmies(iArmyOwner* first, iArmyOwner* second, uint32_t flags, uint32_t limit) {
    // One owner passed twice would have its stacks counted twice.
    if (!first || !second || first == second) return;
    iSortArray<iCreatGroup> pool;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
        for (const iArmyOwner* owner : {first, second}) {
            const iCreatGroup& group = owner->Army().At(slot);
            if (group.IsValid() && group.Count() > 0) AddGroup(pool, group, flags);
        }
    }

    // Equal types join the first of them, which keeps its place.
    std::vector<iCreatGroup> merged;
    merged.reserve(pool.Size());
    // Worth is not weighed again after a merge: with B at 60 and A at 50 and 30, B still comes
    // first.
    for (size_t i = 0; i < pool.Size(); ++i) {
        const iCreatGroup& group = pool.Value(i);
        bool joined = false;
        for (iCreatGroup& kept : merged) {
            if (kept.Type() != group.Type()) continue;
            kept.SetCount(kept.Count() + group.Count());
            joined = true;
            break;
        }
        if (!joined) merged.push_back(group);
    }

    iArmy toFirst;
    iArmy toSecond;
    if (limit == 0) {
        for (size_t i = 0; i < merged.size(); ++i) {
            iArmy& army = i < iArmy::SLOTS ? toFirst : toSecond;
            army.PushGroup(merged[i].Type(), merged[i].Count());
        }
    } else {
        bool reached = false;
        for (const iCreatGroup& group : merged) {
            // The power is tested before a stack is added, so the last one may overshoot: with
            // limit 100, an army at 80 still takes another stack.
            if (!reached && ArmyPower(toFirst) >= int64_t{limit}) reached = true;
            // A first army with no slot left passes the stack on as well.
            if (!reached && toFirst.PushGroup(group.Type(), group.Count()) >= 0) continue;
            toSecond.PushGroup(group.Type(), group.Count());
        }
        if ((flags & TOSS_KEEP_ONE) && toSecond.IsEmpty() && !toFirst.IsEmpty()) {
            const int32_t weakest = toFirst.WeakestCreaturesIdx();
            if (weakest >= 0) {
                // A reference into toFirst: the type is read from it before Reset can clear the
                // slot.
                iCreatGroup& group = toFirst.At(static_cast<uint32_t>(weakest));
                toSecond.PushGroup(group.Type(), 1);
                if (group.Count() <= 1)
                    group.Reset();
                else
                    group.SetCount(group.Count() - 1);
            }
        }
    }
    first->SetArmy(toFirst);
    second->SetArmy(toSecond);
}
