/*
 * Matches heroes that need a ship with free ships or with harbours that can build one, and buys
 * the ships when the budget pays. Process works through the waiting heroes and either records a
 * ship in m_seaUnits or puts a harbour in m_ordered and reserves a price. The budget then calls
 * back into PaySubs_Process, which turns orders into ships and takes served heroes off m_needShip.
 * Both sides share these three lists, so they must be up to date before the budget is told to pay.
 */
#include "ai/AI_Admiral.h"

#include <algorithm>
#include <memory>

#include "ai/AI_Player.h"
#include "ai/SearchStats.h"
#include "ai/VisibleObjects.h"
#include "core/ShipDesc.h"
#include "game/Game.h"
#include "objects/MapObject.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"

namespace {

// Each mineral is compared on its own, so a surplus of one never makes up for a lack of another:
// 10 and 0 do not cover a price of 5 and 1.
bool Covers(const iMineralSet& budget, const iMineralSet& price) {
    for (int m = 0; m < MINERAL_COUNT; ++m)
        if (budget[m] < price[m]) return false;
    return true;
}

// Docks build ships of their own number's type.
uint32_t ShipDocks(IHarbor& harbor) {
    // The dock number is later cast to SHIP_TYPE and used as an index into SHIP_TYPE_DESC, so
    // docks beyond the last ship type must be left out.
    return std::min<uint32_t>(harbor.NumOfDocks(), SHIP_TYPE_COUNT);
}

bool DockSells(IHarbor& harbor, uint32_t dock) {
    const auto d = static_cast<uint8_t>(dock);
    // A dock that still holds a ship sells nothing, even while the harbour has more of that type
    // on offer.
    return harbor.ShipsAvailable(d) != 0 && !harbor.GetShip(d);
}

}  // namespace

void iAI_Admiral::DoHeroRequiresShip(iHero* hero) {
    if (hero && std::find(m_needShip.begin(), m_needShip.end(), hero) == m_needShip.end()) m_needShip.push_back(hero);
}

iShip* iAI_Admiral::IsShipAvailable(const iHero* hero) const {
    if (!hero) return nullptr;
    if (hero->Ship()) return hero->Ship();
    // Assignments are appended, so the first match is the hero's oldest one.
    for (const iSeaUnit& unit : m_seaUnits)
        if (unit.hero == hero) return unit.ship;
    return nullptr;
}

void iAI_Admiral::RetireToCoast(const iHero* hero) {
    std::erase_if(m_seaUnits, [hero](const iSeaUnit& unit) { return unit.hero == hero; });
}

// Every call runs a path search and is counted and timed in the search statistics. An empty path
// also gives -1, so a hero already on the cell looks like one that cannot get there; callers that
// accept standing on the spot must compare positions first.
int64_t iAI_Admiral::PathCost(iHero* hero, const iPoint& cell) {
    iAiSearchStats& stats = iAiSearchStats::Instance();
    const iScopedSearchTimer timer(stats.paths, stats.pathNs);
    iPath path(hero->Pos());
    if (!hero->MakePath(path, static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y)) || path.IsEmpty()) return -1;
    int64_t cost = 0;
    for (const iPath::iStep& step : path.Steps()) cost += step.cost;
    return cost;
}

// The hero's own assignment does not count, so a ship it was given before can be offered to it
// again.
bool iAI_Admiral::AssignedToOther(const iShip* ship, const iHero* hero) const {
    return std::any_of(m_seaUnits.begin(), m_seaUnits.end(),
                       [&](const iSeaUnit& unit) { return unit.ship == ship && unit.hero != hero; });
}

bool iAI_Admiral::IsUsableHarbor(IHarbor& harbor) const {
    const iPlayer* owner = harbor.GetOwner();
    return (!owner || owner == &m_owner) && harbor.IsShipBuildSupported();
}

// Stricter than DockSells: the harbour must also name a cell where the new ship can be put.
int32_t iAI_Admiral::FreeDock(IHarbor& harbor) {
    for (uint32_t dock = 0; dock < ShipDocks(harbor); ++dock)
        if (DockSells(harbor, dock) && !(harbor.GetShipPos(static_cast<uint8_t>(dock)) == cInvalidPoint))
            return static_cast<int32_t>(dock);
    return -1;
}

bool iAI_Admiral::IsOrdered(const IHarbor* harbor) const {
    return std::find(m_ordered.begin(), m_ordered.end(), harbor) != m_ordered.end();
}

IHarbor* iAI_Admiral::OrderedHarborAt(const iPoint& cell) const {
    for (IHarbor* harbor : m_ordered) {
        // Castles can be ordered too; the cast fails for them and they are passed over, as only a
        // harbour construction waits for a hero to stand in it.
        auto* visitable = dynamic_cast<iVisCnst_Harbor*>(harbor);
        if (visitable && visitable->Pos() == cell) return harbor;
    }
    return nullptr;
}

// Only answers the question: nothing is assigned, ordered or reserved, and the first ship or
// harbour that fits ends the search, however far away it is.
bool iAI_Admiral::CanGetShip(iHero* hero) {
    if (!hero) return false;
    if (hero->Ship()) return true;
    for (iBaseMapObject* object : OrderedVisItems(m_owner)) {
        if (auto* ship = DynamicCast<iShip>(object)) {
            if (!ship->IsOccupied() && !AssignedToOther(ship, hero) && PathCost(hero, ship->Pos()) >= 0) return true;
            continue;
        }
        auto* harbor = dynamic_cast<IHarbor*>(object);
        if (!harbor || !IsUsableHarbor(*harbor)) continue;
        bool sells = false;
        for (uint32_t dock = 0; dock < ShipDocks(*harbor) && !sells; ++dock) sells = DockSells(*harbor, dock);
        if (sells && (hero->Pos() == object->Pos() || PathCost(hero, object->Pos()) >= 0)) return true;
    }
    return false;
}

bool iAI_Admiral::Process() {
    bool changed = false;
    std::vector<iHero*> keep;
    const std::vector<iHero*> needing = m_needShip;
    for (iHero* hero : needing) {
        // A hero that left the player is skipped before its pointer is followed, and since it is
        // not put in keep it falls off the list.
        if (!m_owner.HasHero(hero)) continue;
        // Ties go to the earlier object in the order the world fixes, not by address.
        const iVisObjects seen = OrderedVisItems(m_owner);

        iShip* bestShip = nullptr;
        int64_t bestCost = 0;
        for (iBaseMapObject* object : seen) {
            auto* ship = DynamicCast<iShip>(object);
            if (!ship || ship->IsOccupied() || AssignedToOther(ship, hero)) continue;
            const int64_t cost = PathCost(hero, ship->Pos());
            // A ship of equal cost does not replace the one found earlier: with costs 300, 200 and
            // 200 the second ship is taken.
            if (cost < 0 || (bestShip && cost >= bestCost)) continue;
            bestShip = ship;
            bestCost = cost;
        }
        if (bestShip) {
            // Recorded at once, so that AssignedToOther hides this ship from the heroes later in
            // the same loop. The hero is not added to keep and so stops waiting.
            m_seaUnits.push_back({hero, bestShip});
            changed = true;
            continue;
        }

        // A harbour construction builds only for a needing hero that stands in it, and
        // its one reservation is usually spent before the hero gets there: the hero's
        // arrival pays for the ship it was ordered for, when the player can pay now.
        if (IHarbor* here = OrderedHarborAt(hero->Pos())) {
            // The harbour is already in m_ordered, so only a new reservation is made. With no free
            // dock or too few minerals the hero goes on to look for another harbour below.
            const int32_t dock = FreeDock(*here);
            if (dock >= 0 && Covers(m_owner.Minerals(), SHIP_TYPE_DESC[dock].cost)) {
                m_owner.Budget().ReserveMinerals(SHIP_TYPE_DESC[dock].cost, 0, this, iAI_Paymaster::REQ_SHIP);
                changed = true;
                keep.push_back(hero);
                continue;
            }
        }

        IHarbor* bestHarbor = nullptr;
        int32_t bestDock = -1;
        for (iBaseMapObject* object : seen) {
            auto* harbor = dynamic_cast<IHarbor*>(object);
            if (!harbor || !IsUsableHarbor(*harbor) || IsOrdered(harbor)) continue;
            const int32_t dock = FreeDock(*harbor);
            if (dock < 0) continue;
            // Standing in the harbour counts as cost 0, since PathCost would report -1 for a path
            // without steps.
            const int64_t cost = hero->Pos() == object->Pos() ? 0 : PathCost(hero, object->Pos());
            if (cost < 0 || (bestHarbor && cost >= bestCost)) continue;
            bestHarbor = harbor;
            bestDock = dock;
            bestCost = cost;
        }
        if (bestHarbor) {
            // Entered before the next hero is looked at, so that IsOrdered makes that hero choose
            // a different harbour. The price reserved is that of the free dock found here, but the
            // payment goes through the docks again from the first.
            m_ordered.push_back(bestHarbor);
            m_owner.Budget().ReserveMinerals(SHIP_TYPE_DESC[bestDock].cost, 0, this, iAI_Paymaster::REQ_SHIP);
            changed = true;
        }
        keep.push_back(hero);
    }
    // The list must be replaced before the budget pays: PaySubs_Process looks visitors up in it
    // and removes those it serves, and a later assignment would put them back.
    m_needShip = keep;
    if (changed) m_owner.Budget().ProcessSubscribers();
    return changed;
}

bool iAI_Admiral::PaySubs_Process(iMineralSet& minerals, iAI_Paymaster::RequestType type) {
    (void)type;
    // The parameter comes in as the money available and goes out as the money spent, so the sum is
    // moved to budget and the parameter starts again from zero. With 10 of a mineral and a ship
    // for 4, budget drops to 6 and minerals rises to 4.
    iMineralSet budget = minerals;
    minerals.Reset();
    iGameWorld& world = Game().World();
    for (auto it = m_ordered.begin(); it != m_ordered.end();) {
        IHarbor& harbor = **it;
        // A harbour construction sells to a needing hero of the player standing in it; a
        // castle builds for nobody in particular.
        iHero* visitor = nullptr;
        if (auto* visitable = dynamic_cast<iVisCnst_Harbor*>(&harbor)) {
            visitor = visitable->Visitor();
            if (!visitor || visitor->Owner() != &m_owner) {
                ++it;
                continue;
            }
        }
        const auto needing = std::find(m_needShip.begin(), m_needShip.end(), visitor);
        // For a castle visitor is null and the search result does not matter. An order that cannot
        // be served now is kept for a later payment, not dropped.
        if (!IsUsableHarbor(harbor) || (visitor && needing == m_needShip.end())) {
            ++it;
            continue;
        }
        bool built = false;
        for (uint32_t dock = 0; dock < ShipDocks(harbor); ++dock) {
            const iMineralSet& price = SHIP_TYPE_DESC[dock].cost;
            const auto d = static_cast<uint8_t>(dock);
            // Tested against what is left of the budget, so ships bought earlier in this call
            // lower what the following docks and harbours can spend.
            if (!Covers(budget, price) || !DockSells(harbor, dock)) continue;
            const iPoint cell = harbor.GetShipPos(d);
            if (cell == cInvalidPoint) continue;
            iShip* ship = world.AddShip(std::make_unique<iShip>(cell, static_cast<SHIP_TYPE>(dock)));
            if (!ship) continue;
            // Charged only after the world has accepted the ship; a refused one costs nothing and
            // leaves the dock's stock as it was.
            m_owner.AddMineralSet(-price);
            budget += -price;
            minerals += price;
            harbor.ShipBought(d);
            built = true;
            if (visitor) {
                if (harbor.IsBoardable()) ship->Occupy(visitor);
                std::erase(m_needShip, visitor);
                m_seaUnits.push_back({visitor, ship});
            }
        }
        // Erasing moves the later entries down, so the loop goes on from the iterator that erase
        // returns.
        it = built ? m_ordered.erase(it) : it + 1;
    }
    return true;
}
