/*
 * Draws one variant by its percentage and copies it into a treasury.
 */
#include "world/TreasureVariants.h"

#include "core/Random.h"

iTrVarCtr::Item::~Item() = default;

void iTrVarCtr::Item::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    m_Army.LoadTemplateFromXML(path, attributes, flag);
}

void iTrVarCtr::AddVariant(uint32_t chance) {
    m_items.emplace_back(chance);
}

const iTrVarCtr::Item* iTrVarCtr::SelectVariant() const {
    uint32_t r = GameRand().Rand() % 100;
    for (const Item& item : m_items) {
        if (r <= item.Chance()) return &item;
        // Cannot wrap, as r exceeds the chance here. With chances 30 and 70, r = 31 becomes 1 and
        // takes the second.
        r -= item.Chance();
    }
    return nullptr;
}

void iTrVarCtr::InitTreasure(iArmyOwner& guard, iRewardsCtr& rewards) const {
    if (const Item* chosen = SelectVariant()) {
        guard.SetArmy(chosen->Army());
        guard.InitArmyRandoms();
        rewards = chosen->Rewards();
    }
    // Outside the branch, so rewards the treasury already had are resolved too.
    for (size_t i = 0; i < rewards.Count(); ++i) rewards[i].FinalizeRandoms();
}
