#include "battle/BattleActList.h"

#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"

void iBattleActList::PushBack(std::unique_ptr<iBattleAct> act) {
    if (act) m_acts.push_back(std::move(act));
}

void iBattleActList::PushFront(std::unique_ptr<iBattleAct> act) {
    if (act) m_acts.push_front(std::move(act));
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

std::unique_ptr<iBattleAct> iBattleActList::PopFront() {
    if (m_acts.empty()) return nullptr;
    std::unique_ptr<iBattleAct> act = std::move(m_acts.front());
    m_acts.pop_front();
    return act;
}

void iBattleActList::Append(iBattleActList& other) {
    if (&other != this) m_acts.splice(m_acts.end(), other.m_acts);
}

bool iBattleActList::DropStaleFront() {
    while (!m_acts.empty()) {
        iBattleAct& front = *m_acts.front();
        if (front.IsValid() && front.Normalize()) return true;
        m_acts.pop_front();
    }
    return false;
}

void iBattleActList::EndDirPos(const iBattleGroup* group, iPoint& position, uint8_t& facing) const {
    if (group == nullptr) return;
    for (const std::unique_ptr<iBattleAct>& act : m_acts) {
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
    for (const std::unique_ptr<iBattleAct>& act : m_acts)
        if (const auto* rotate = DynamicCast<iBattleAct_Rotate>(act.get()); rotate && rotate->group == group) ++count;
    return count;
}
