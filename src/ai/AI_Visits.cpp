// The computer player's answers to what a visit offers: creatures to take, to buy and
// to upgrade.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/AI_Player.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/MineralSet.h"
#include "core/Random.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "ai_overland";

// The value of a stack in a fight.
int64_t GroupPower(const iCreatGroup& group) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
    return desc ? int64_t{group.Count()} * desc->powerindex : 0;
}

// How many units of the price the minerals pay for; unlimited for a free unit.
int32_t Affordable(const iMineralSet& have, const iMineralSet& unitCost) {
    int32_t units = std::numeric_limits<int32_t>::max();
    for (int m = 0; m < MINERAL_COUNT; ++m)
        if (unitCost[m] > 0) units = std::min(units, std::max(0, have[m]) / unitCost[m]);
    return units;
}

bool CanPay(const iMineralSet& have, const iMineralSet& price) {
    for (int m = 0; m < MINERAL_COUNT; ++m)
        if (price[m] > have[m]) return false;
    return true;
}

}  // namespace

bool iAI_Player::ProcessJoinCreatures(iHero* hero, const iCreatGroup& group) {
    LOG_DEBUG(kGroup, "Process join guard: ");
    if (!hero || !group.IsValid() || group.Count() <= 0) return false;
    if (hero->AddGroupToArmy(group.Type(), group.Count())) return true;
    if (hero->JoinArmyGroups() && hero->AddGroupToArmy(group.Type(), group.Count())) return true;
    const int32_t weakest = hero->Army().WeakestGroupIdx();
    if (weakest < 0 || GroupPower(hero->Army()[static_cast<uint32_t>(weakest)]) >= GroupPower(group)) return false;
    hero->SetArmyGroup(weakest, group);
    return true;
}

bool iAI_Player::ProcessRecruitCreatures(iHero* hero, iCreatGroup& offer) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(offer.Type());
    if (!hero || !desc || offer.Count() <= 0) return false;
    const int32_t count = std::min(offer.Count(), Affordable(Minerals(), desc->buycost));
    if (count <= 0) return false;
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
        const iMineralSet price = desc->upgradecost * group.Count();
        if (!CanPay(Minerals(), price)) continue;
        AddMineralSet(-price);
        hero->UpgradeArmyGroup(slot, iCreatGroup::UW_FIRST);
        return true;
    }
    return false;
}
