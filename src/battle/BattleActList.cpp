/*
 * Edits the queue of pending acts and works out from it where a group will end up. Slots are plain
 * pointers, so an added act is stored first and released from its unique_ptr after: if the
 * insertion throws, the act still has an owner. Walks start at begin(), past the places already
 * taken.
 */
#include "battle/BattleActList.h"

#include <iterator>
#include <utility>

#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"

void iBattleActList::PushFront(std::unique_ptr<iBattleAct> act) {
    if (!act) return;
    // A taken place is reused without shifting the rest: with m_head 3 the act goes to index 2.
    if (m_head > 0)
        m_acts[--m_head] = iBattleActSlot(act.get());
    else
        m_acts.insert(m_acts.begin(), iBattleActSlot(act.get()));
    act.release();
}

iBattleActList::iterator iBattleActList::InsertBefore(iterator pos, std::unique_ptr<iBattleAct> act) {
    if (!act) return pos;
    // The array may reallocate here, so callers must go on from the returned iterator.
    const iterator at = m_acts.insert(pos, iBattleActSlot(act.get()));
    act.release();
    return at;
}

iBattleActList::iterator iBattleActList::InsertAfter(iterator pos, std::unique_ptr<iBattleAct> act) {
    if (!act) return pos;
    const iterator at = m_acts.insert(pos == m_acts.end() ? pos : std::next(pos), iBattleActSlot(act.get()));
    act.release();
    return at;
}

void iBattleActList::Append(iBattleActList& other) {
    if (&other == this) return;
    m_acts.insert(m_acts.end(), other.begin(), other.end());
    // Drops only the pointers, since this list now owns the acts.
    other.m_acts.clear();
    other.m_head = 0;
}

void iBattleActList::Clear() {
    for (auto it = begin(); it != end(); ++it) iBattleAct::Destroy(it->get());
    m_acts.clear();
    m_head = 0;
}

void iBattleActList::EndDirPos(const iBattleGroup* group, iPoint& position, uint8_t& facing) const {
    if (group == nullptr) return;
    for (auto it = begin(); it != end(); ++it) {
        const iBattleAct* act = it->get();
        if (act->Turns(group)) {
            // Uses the facing before the turn, so it must precede the flip.
            if (group->Size() == 2) position.x += TAIL_OFFSET[facing & 1];
            facing = uint8_t(1 - (facing & 1));
        } else if (act->GetType() == iBattleAct::MOVE) {
            if (const auto* move = static_cast<const iBattleAct_Move*>(act); move->group == group)
                position = move->cell;
        }
    }
}

size_t iBattleActList::CountRotates(const iBattleGroup* group) const {
    size_t count = 0;
    for (auto it = begin(); it != end(); ++it) count += (*it)->Turns(group);
    return count;
}
