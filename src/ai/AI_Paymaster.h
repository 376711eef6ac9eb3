// A computer player's budget. Long-term spenders (the castle strategies, the admiral)
// reserve minerals under a priority; at the end of the turn, or when the admiral asks
// earlier, the requests are paid in priority order, the lower first and equal ones in
// the order placed. A request the running account cannot cover is not paid, yet its
// minerals stay earmarked, so the requests after it cannot spend them: a castle keeps
// saving for its construction. Short-term spenders (heroes buying creatures, upgrades or
// a hero) may only use what the reservations leave over.
//
// The subscribers spend from the player's minerals themselves; the budget only keeps
// the running account. None of this is saved: a loaded game starts with no request.
#pragma once

#include <cstdint>

#include "core/MineralSet.h"
#include "core/SortArray.h"

class iAI_Paymaster {
public:
    enum RequestType : int32_t {
        REQ_BUILD = 0,    // a town construction
        REQ_RECRUIT = 1,  // creatures for a castle garrison
        REQ_SHIP = 2,     // a ship at a harbour
    };

    class ISubscriber {
    public:
        // The request is paid: the subscriber spends what it will and may write into
        // minerals what it actually spent. False declines: the account is not charged.
        virtual bool PaySubs_Process(iMineralSet& minerals, RequestType type) = 0;
        virtual ~ISubscriber() = default;
    };

    struct iRequest {
        iMineralSet minerals;
        ISubscriber* subscriber = nullptr;  // not owned
        RequestType type = REQ_BUILD;
    };

    // The budget reads the player's minerals, which must outlive it.
    explicit iAI_Paymaster(const iMineralSet& playerMinerals) : m_pMinerals(&playerMinerals) {}
    iAI_Paymaster(const iAI_Paymaster&) = delete;
    iAI_Paymaster& operator=(const iAI_Paymaster&) = delete;

    void ReserveMinerals(const iMineralSet& minerals, int32_t priority, ISubscriber* subscriber, RequestType type);
    // What the minerals no request reserves can give of wanted, mineral by mineral;
    // true when that is all of it. The priority does not change the answer, and
    // nothing is reserved or spent.
    bool RequestMinerals(const iMineralSet& wanted, int32_t priority, iMineralSet& granted) const;
    // Pays the requests, then forgets them all: one not paid is placed again by its
    // owner when it still wants it.
    void ProcessSubscribers();
    // A subscriber going away takes its requests and their reservations with it.
    void Unsubscribe(const ISubscriber* subscriber);

    const iMineralSet& Reserved() const { return m_reserved; }
    const iSortArray<iRequest>& Requests() const { return m_requests; }

private:
    iSortArray<iRequest> m_requests;
    iMineralSet m_reserved;
    const iMineralSet* m_pMinerals;  // not owned
};

// How many whole units of the cost the minerals pay for: the least, over the minerals
// the cost needs, of what is held divided by what one unit needs; 0 when one falls
// short, and no bound (INT32_MAX) for a unit that costs nothing.
int32_t UnitsAffordable(const iMineralSet& have, const iMineralSet& unitCost);
