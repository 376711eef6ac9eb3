// A computer player's admiral: it keeps track of which hero uses which ship, collects
// the heroes whose targets lie across water, hands them free ships the player can see
// and, when there is none, orders a harbour to build one through the budget. A castle's
// ship is built as soon as the budget pays; a harbour construction builds only for a
// hero of the player that stands in it and needs a ship, and that hero boards at once.
// A needing hero arriving at a harbour ordered earlier has its ship paid for then.
//
// Nothing here is saved and nothing is owned: the lists point at heroes, ships and
// harbours of the world, and a hero that left the player's service is dropped when the
// admiral next runs.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/AI_Paymaster.h"
#include "core/Geometry.h"

class IHarbor;
class iAI_Player;
class iHero;
class iShip;

class iAI_Admiral : public iAI_Paymaster::ISubscriber {
public:
    struct iSeaUnit {
        iHero* hero;
        iShip* ship;
    };

    explicit iAI_Admiral(iAI_Player& owner) : m_owner(owner) {}
    iAI_Admiral(const iAI_Admiral&) = delete;
    iAI_Admiral& operator=(const iAI_Admiral&) = delete;

    // The hero's target needs a ship (listed once).
    void DoHeroRequiresShip(iHero* hero);
    // The ship the hero sails, else the first ship assigned to it; null for neither.
    iShip* IsShipAvailable(const iHero* hero) const;
    // The hero goes ashore and gives up every ship assigned to it.
    void RetireToCoast(const iHero* hero);
    // The hero sails, or sees a free ship it can reach that is not another hero's, or a
    // harbour of the player or of nobody that could build one now and that it stands on
    // or can reach. Minerals are not looked at.
    bool CanGetShip(iHero* hero);
    // Assigns the cheapest reachable free ship to each hero that needs one, in list
    // order; a hero without one orders the cheapest reachable harbour that is not
    // ordered yet (its ship's price is reserved first of all) and stays listed. When
    // anything was assigned or ordered, the budget pays at once; true then.
    bool Process();
    // The budget pays for ordered ships (minerals: what was reserved; on return what was
    // spent). Always true.
    bool PaySubs_Process(iMineralSet& minerals, iAI_Paymaster::RequestType type) override;

    const std::vector<iSeaUnit>& SeaUnits() const { return m_seaUnits; }
    const std::vector<iHero*>& HeroesNeedingShip() const { return m_needShip; }
    const std::vector<IHarbor*>& OrderedHarbors() const { return m_ordered; }

private:
    // The cost of the hero's path to the cell, or -1 when no path with steps leads there.
    static int64_t PathCost(iHero* hero, const iPoint& cell);
    // Whether another hero than this one has the ship.
    bool AssignedToOther(const iShip* ship, const iHero* hero) const;
    // A harbour the player may buy from now: the player's or nobody's, building ships.
    bool IsUsableHarbor(IHarbor& harbor) const;
    // The first dock that could sell a ship now; -1 for none.
    static int32_t FreeDock(IHarbor& harbor);
    bool IsOrdered(const IHarbor* harbor) const;
    // The ordered harbour construction standing on the cell; null for none.
    IHarbor* OrderedHarborAt(const iPoint& cell) const;

    std::vector<iSeaUnit> m_seaUnits;
    std::vector<iHero*> m_needShip;
    std::vector<IHarbor*> m_ordered;
    iAI_Player& m_owner;
};
