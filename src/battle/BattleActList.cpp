#include "battle/BattleActList.h"

#include <iterator>
#include <utility>

#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"

void iBattleActList::PushFront(std::unique_ptr<iBattleAct> act) {
    if (!act) return;
    if (m_head > 0)
        m_acts[--m_head] = std::move(act);
    else
        m_acts.insert(m_acts.begin(), std::move(act));
}

iBattleActList::iterator iBattleActList::InsertBefore(iterator pos, std::unique_ptr<iBattleAct> act) {
    if (!act) return pos;
    return m_acts.insert(pos, std::move(act));
}

iBattleActList::iterator iBattleActList::InsertAfter(iterator pos, std::unique_ptr<iBattleAct> act) {
    if (!act) return pos;
    if (pos == m_acts.end()) return m_acts.insert(pos, std::move(act));
    return m_acts.insert(std::next(pos), std::move(act));
}

void iBattleActList::DropFront() {
    m_acts[m_head].reset();
    if (++m_head == m_acts.size()) ClearTaken();
}

void iBattleActList::ClearTaken() {
    Clear();
}

std::unique_ptr<iBattleAct> iBattleActList::PopFront() {
    if (IsEmpty()) return nullptr;
    std::unique_ptr<iBattleAct> act = std::move(m_acts[m_head]);
    DropFront();
    return act;
}

void iBattleActList::Append(iBattleActList& other) {
    if (&other == this) return;
    for (auto it = other.begin(); it != other.end(); ++it) m_acts.push_back(std::move(*it));
    other.Clear();
}

bool iBattleActList::DropStaleFront() {
    while (!IsEmpty()) {
        iBattleAct& front = *m_acts[m_head];
        if (front.IsValid() && front.Normalize()) return true;
        DropFront();
    }
    return false;
}

void iBattleActList::EndDirPos(const iBattleGroup* group, iPoint& position, uint8_t& facing) const {
    if (group == nullptr) return;
    for (auto it = begin(); it != end(); ++it) {
        const std::unique_ptr<iBattleAct>& act = *it;
        if (const auto* rotate = DynamicCast<iBattleAct_Rotate>(act.get()); rotate && rotate->group == group) {
            if (group->Size() == 2) position.x += TAIL_OFFSET[facing & 1];
            facing = uint8_t(1 - (facing & 1));
        } else if (const auto* move = DynamicCast<iBattleAct_Move>(act.get()); move && move->group == group) {
            position = move->cell;
        }
    }
}

size_t iBattleActList::CountRotates(const iBattleGroup* group) const {
    size_t count = 0;
    for (auto it = begin(); it != end(); ++it) count += (*it)->Turns(group);
    return count;
}

std::pair<size_t, size_t> iBattleActList::CountRotates(const iBattleGroup* first, const iBattleGroup* second) const {
    std::pair<size_t, size_t> counts{0, 0};
    for (auto it = begin(); it != end(); ++it) {
        counts.first += (*it)->Turns(first);
        counts.second += (*it)->Turns(second);
    }
    return counts;
}
