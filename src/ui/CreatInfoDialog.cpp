/*
 * Resolves the stack at each call, so a change in the owner's army shows at once.
 */
#include "ui/CreatInfoDialog.h"

#include "world/ArmyOwner.h"

iCreatGroup DialogController_CreatInfo::Group() const {
    if (!m_owner) return m_group;
    // A slot outside the army gives a default group instead of an invalid index.
    if (m_slot < 0 || m_slot >= static_cast<int32_t>(iArmy::SLOTS)) return iCreatGroup();
    return m_owner->Army()[static_cast<uint32_t>(m_slot)];
}

iWideString DialogController_CreatInfo::Describe() const {
    const iCreatGroup group = Group();
    return iFormat(L"CreatInfo: %d of creature %d, slot %d", group.Count(), static_cast<int32_t>(group.Type()), m_slot);
}
