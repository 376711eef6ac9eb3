/*
 * Lists a castle's dwellings once, on construction, and works through that list in order, either
 * to estimate what some minerals would buy or to buy for real. The estimate spends from a copy of
 * the minerals, while Recruit takes from the castle owner's stock and the dwellings' counts. The
 * list is not refreshed after a purchase: a dwelling sold out since then stays in it and yields 0
 * creatures until Update runs again.
 */
#include "ai/DwellMgr.h"

#include <algorithm>

#include "ai/AI_Paymaster.h"
#include "ai/ArmyPower.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

// A creature of power index 0 would make the purchase divide by 0; the game data holds
// such a value only by mistake.
const CREAT_DESCRIPTOR* BuyableDesc(const iDwellCtlCnst& dwelling) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(dwelling.CreatType());
    if (!desc) return nullptr;
    if (desc->powerindex == 0) {
        LOG_WARN("vd", "castle at (%d,%d): creature %d has power index 0 and is not recruited",
                 dwelling.Castle() ? dwelling.Castle()->Pos().x : -1,
                 dwelling.Castle() ? dwelling.Castle()->Pos().y : -1, static_cast<int>(dwelling.CreatType()));
        return nullptr;
    }
    return desc;
}

}  // namespace

// A null castle gives no owner and an empty list, so MaxRecruit answers for no creatures and
// Recruit returns at once.
iDwellMgr::iDwellMgr(iCastle* castle) : m_pOwner(castle ? castle->OwnerPlayer() : nullptr), m_pCastle(castle) {
    Update();
}

void iDwellMgr::Update() {
    m_dwellings.RemoveAll();
    if (!m_pCastle) return;
    // The list holds plain pointers to constructions the castle keeps, so it must not outlive
    // them.
    for (const auto& cnst : m_pCastle->Cnsts().Items()) {
        auto* dwelling = dynamic_cast<iDwellCtlCnst*>(cnst.get());
        if (!dwelling || !dwelling->IsBuilt() || dwelling->CreatCount() <= 0) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(dwelling->CreatType());
        // Level 6 gets key 249 and comes before level 1 with 254. A creature without a description
        // sorts last at 255; the purchases skip it.
        m_dwellings.Insert(dwelling, 255 - (desc ? desc->level : 0));
    }
}

uint32_t iDwellMgr::MaxRecruit(const iMineralSet& minerals) const {
    iMineralSet left = minerals;
    int64_t power = 0;
    for (size_t i = 0; i < m_dwellings.Size(); ++i) {
        const iDwellCtlCnst& dwelling = *m_dwellings.Value(i);
        const CREAT_DESCRIPTOR* desc = BuyableDesc(dwelling);
        if (!desc) continue;
        const int32_t n = std::min(UnitsAffordable(left, desc->buycost), dwelling.CreatCount());
        power += int64_t{n} * desc->powerindex;
        // What one dwelling takes is gone for the next: from 1000 of a mineral, 3 creatures at 300
        // leave 100. Room in an army and bonus creatures are not counted.
        left += -(desc->buycost * n);
    }
    return PowerU32(power);
}

void iDwellMgr::Recruit(iArmyOwner& owner, uint64_t target, iMineralSet& spent) {
    if (!m_pOwner) return;
    const iGameWorld& world = Game().World();
    const bool bonusGame = world.Difficulty() == DIFF_IMPOSSIBLE && world.GameMode() == GMODE_SPLAYER;
    auto current = static_cast<uint64_t>(std::max<int64_t>(ArmyPower(owner.Army()), 0));
    for (size_t i = 0; i < m_dwellings.Size() && current < target; ++i) {
        iDwellCtlCnst& dwelling = *m_dwellings.Value(i);
        const CREATURE_TYPE type = dwelling.CreatType();
        if (!owner.Army().CanAddGroup(type)) continue;
        const CREAT_DESCRIPTOR* desc = BuyableDesc(dwelling);
        if (!desc) continue;
        // The loop condition keeps the difference above 0 and BuyableDesc the divisor. For a
        // target of 1000 at power 700 with index 40: 300 / 40 + 1 = 8 creatures, which bring 320.
        const uint64_t needed = (target - current) / desc->powerindex + 1;
        const int32_t affordable = UnitsAffordable(m_pOwner->Minerals(), desc->buycost);
        // Negative counts become 0 before the unsigned comparison, where they would pass for huge
        // ones. The result fits 32 bits because the dwelling's count bounds it.
        const auto n =
            static_cast<int32_t>(std::min<uint64_t>({static_cast<uint64_t>(std::max(dwelling.CreatCount(), 0)), needed,
                                                     static_cast<uint64_t>(std::max(affordable, 0))}));
        if (n <= 0) continue;
        LOG_DEBUG("ai_overland", "\t\tRecruiting creatures (%d %s)", n, gTextMgr.GetCreatureName(type, 1));
        // Rounded down for each purchase: 25 creatures bring 2 more, 9 bring none. The extra ones
        // are neither paid for, taken from the dwelling nor added to the running power.
        const int32_t bonus = bonusGame ? n * 10 / 100 : 0;
        owner.AddGroupToArmy(type, n + bonus);
        dwelling.SetCreatCount(dwelling.CreatCount() - n);
        const iMineralSet price = desc->buycost * n;
        m_pOwner->AddMineralSet(-price);
        spent += price;
        current += uint64_t(n) * desc->powerindex;
    }
}
