#include "battle/BattleMember.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/CnstProtos.h"
#include "core/CreatureDesc.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"

iBattleMember::~iBattleMember() = default;

bool iBattleMember::CasterHasArtifact(ART_TYPE type) const {
    (void)type;
    // Heroes carry no equipment container yet, so no artifact of a side counts.
    return false;
}

bool iBattleMember::CasterHasSpecFlag(int32_t flag) const {
    (void)flag;
    // The ability comes with the ultimate artifact worn; without equipment no hero has it.
    return false;
}

iBattleMember_OwnCnst::iBattleMember_OwnCnst(iOwnCnst* construction)
    : iBattleMember(OwnCnst, DEFENDER, iFurtSkills()), m_construction(construction) {}

iBattleMember_OwnCnst::~iBattleMember_OwnCnst() = default;

PLAYER_ID iBattleMember_OwnCnst::Owner() const {
    return m_construction ? m_construction->Owner() : PID_NEUTRAL;
}
const iArmy* iBattleMember_OwnCnst::Army() const {
    return m_construction ? &m_construction->Army() : nullptr;
}
iArmyOwner* iBattleMember_OwnCnst::ArmyOwner() const {
    return m_construction;
}
iBaseMapObject* iBattleMember_OwnCnst::BaseMapObject() const {
    return m_construction;
}

iWideString iBattleMember_OwnCnst::Name() const {
    return m_construction && m_construction->Proto() ? m_construction->Proto()->Name() : iWideString();
}

iBattleMember_VisCnst::iBattleMember_VisCnst(iVisCnst* construction)
    : iBattleMember(VisCnst, DEFENDER, iFurtSkills()), m_construction(construction) {}

iBattleMember_VisCnst::~iBattleMember_VisCnst() = default;

const iArmy* iBattleMember_VisCnst::Army() const {
    return m_construction ? &m_construction->Army() : nullptr;
}
iArmyOwner* iBattleMember_VisCnst::ArmyOwner() const {
    return m_construction;
}
iBaseMapObject* iBattleMember_VisCnst::BaseMapObject() const {
    return m_construction;
}

iWideString iBattleMember_VisCnst::Name() const {
    return m_construction && m_construction->Proto() ? m_construction->Proto()->Name() : iWideString();
}

void SplitGuardStack(iArmyOwner& own, const iArmy* enemy) {
    const CREATURE_TYPE type = own.Army().At(0).Type();
    const int32_t total = own.Army().At(0).Count();
    own.ResetArmy();
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(type);
    if (!row || total <= 0) return;

    int64_t enemyPower = 0;
    if (enemy) {
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
            const iCreatGroup& stack = enemy->At(slot);
            const CREAT_DESCRIPTOR* enemyRow = FindCreatureDesc(stack.Type());
            if (enemyRow) enemyPower += int64_t{enemyRow->powerindex} * stack.Count();
        }
    }
    if (enemyPower <= 0) enemyPower = 1;
    int64_t n = int64_t{row->powerindex} * total * 4 / enemyPower;
    n = std::clamp<int64_t>(n, 1, 6);
    n = std::min<int64_t>(n, total);
    const int32_t each = total / static_cast<int32_t>(n);
    const int32_t rest = total % static_cast<int32_t>(n);
    for (int32_t slot = 0; slot < n; ++slot) {
        own.SetArmyGroupType(slot, type);
        own.SetArmyGroupCount(slot, each + (slot < rest ? 1 : 0));
    }
}
