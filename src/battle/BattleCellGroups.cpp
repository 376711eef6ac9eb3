#include "battle/BattleCellGroups.h"

#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"

iBattleCellGroups::iBattleCellGroups(const iBattleEngine& engine) : m_engine(engine) {
    const iBattleArmy* armies[2] = {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()};
    size_t slot = armies[0]->Count() + armies[1]->Count();
    if (slot > kMaxGroups) {
        m_complete = false;
        return;
    }
    // Every group is written, last listed first, so that the first living one listed
    // on a cell keeps it, and no branch depends on the field.
    for (const iBattleArmy* army : {armies[1], armies[0]}) {
        for (size_t i = army->Count(); i-- > 0;) {
            iBattleGroup* group = army->At(i);
            m_groups[--slot] = group;
            const bool alive = group->IsAlive();
            const iPoint& head = group->Pos();
            Claim(head.x, head.y, uint8_t(slot + 1), alive);
            Claim(group->TailPos().x, head.y, uint8_t(slot + 1), alive);
        }
    }
}

iBattleGroup* iBattleCellGroups::Find(const iPoint& cell) const {
    return m_engine.FindGroup(cell, false);
}
