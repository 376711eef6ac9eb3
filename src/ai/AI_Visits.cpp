// The computer player's answers to what a visit offers: creatures to take, to buy and
// to upgrade, and a chest's gold or experience.
#include <algorithm>
#include <cstdint>

#include "ai/AI_Paymaster.h"
#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/MineralSet.h"
#include "core/Random.h"
#include "game/Callback.h"
#include "objects/MapItemKinds.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "ai_overland";

}  // namespace

bool iAI_Player::ProcessJoinCreatures(iHero* hero, const iCreatGroup& group) {
    LOG_DEBUG(kGroup, "Process join guard: ");
    if (!hero || !group.IsValid() || group.Count() <= 0) return false;
    if (hero->AddGroupToArmy(group.Type(), group.Count())) return true;
    // Equal stacks are merged only after a plain join has failed, so the army keeps its
    // arrangement when there is room.
    if (hero->JoinArmyGroups() && hero->AddGroupToArmy(group.Type(), group.Count())) return true;
    const int32_t weakest = hero->Army().WeakestGroupIdx();
    // Equal power is not enough to replace a stack: 4 creatures of power index 12 (48) do not push
    // out 10 of index 5 (50), nor would a group of exactly 50.
    if (weakest < 0 || GroupPower(hero->Army()[static_cast<uint32_t>(weakest)]) >= GroupPower(group)) return false;
    hero->SetArmyGroup(weakest, group);
    return true;
}

bool iAI_Player::ProcessRecruitCreatures(iHero* hero, iCreatGroup& offer) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(offer.Type());
    if (!hero || !desc || offer.Count() <= 0) return false;
    iMineralSet granted;
    // The result is ignored because a partial grant is enough here. For 10 creatures at 200 gold
    // with 1300 unreserved, 1300 is granted and 1300 / 200 gives 6 creatures.
    m_budget.RequestMinerals(desc->buycost * offer.Count(), 0, granted);
    const int32_t count = std::min(offer.Count(), UnitsAffordable(granted, desc->buycost));
    if (count <= 0) return false;
    // Joining comes before paying, so a refused group costs nothing and leaves the offer's count
    // as it was.
    if (!ProcessJoinCreatures(hero, iCreatGroup(offer.Type(), count))) return false;
    AddMineralSet(-(desc->buycost * count));
    offer.SetCount(count);
    return true;
}

bool iAI_Player::ProcessUpgradeCreatures(iHero* hero) {
    // One draw the computer's choice takes, whatever it chooses.
    GameRand().Rand();
    if (!hero) return false;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
        const iCreatGroup& group = hero->Army()[slot];
        if (group.Count() <= 0 || group.GetUpgradedType(iCreatGroup::UW_FIRST) == CREAT_UNKNOWN) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
        if (!desc) continue;
        // The price covers the whole stack. One that cannot be paid in full is passed over, and a
        // later, cheaper stack may still be upgraded.
        const iMineralSet price = desc->upgradecost * group.Count();
        iMineralSet granted;
        if (!m_budget.RequestMinerals(price, 0, granted)) continue;
        // The return below limits each call to one upgrade, so another needs a new call, which
        // checks the minerals afresh.
        AddMineralSet(-price);
        hero->UpgradeArmyGroup(slot, iCreatGroup::UW_FIRST);
        return true;
    }
    return false;
}

void iAI_Player::ProcessChest(iHero* hero, iMapItem_Chest* chest) {
    LOG_DEBUG(kGroup, "Process chest: ");
    if (!hero || !chest) return;
    // From this level on a hero takes the gold.
    constexpr uint32_t kChestGoldLevel = 15;
    if (hero->Level() < kChestGoldLevel) {
        LOG_DEBUG(kGroup, "Level < 15 - select experience");
        hero->ReceiveExperience(chest->ExperienceOffer(*hero), nullptr);
    } else {
        LOG_DEBUG(kGroup, "Level >= 15 - select gold");
        // The budget reads the player's own minerals, so this gold counts in its next answer.
        AddMineral(MINERAL_GOLD, chest->GoldOffer(), false);
    }
}
