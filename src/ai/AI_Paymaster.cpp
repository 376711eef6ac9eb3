#include "ai/AI_Paymaster.h"

#include <algorithm>
#include <limits>
#include <utility>

void iAI_Paymaster::ReserveMinerals(const iMineralSet& minerals, int32_t priority, ISubscriber* subscriber,
                                    RequestType type) {
    m_reserved += minerals;
    m_requests.Insert(iRequest{minerals, subscriber, type}, priority);
}

bool iAI_Paymaster::RequestMinerals(const iMineralSet& wanted, int32_t priority, iMineralSet& granted) const {
    (void)priority;
    bool all = true;
    for (int m = 0; m < MINERAL_COUNT; ++m) {
        const int64_t available = std::max<int64_t>(int64_t{(*m_pMinerals)[m]} - m_reserved[m], 0);
        granted[m] = static_cast<int32_t>(std::min<int64_t>(wanted[m], available));
        all = all && granted[m] == wanted[m];
    }
    return all;
}

void iAI_Paymaster::ProcessSubscribers() {
    // The requests are taken out first: a subscriber that reserves again while it is
    // paid places a request for the next payment.
    iSortArray<iRequest> requests;
    std::swap(requests, m_requests);
    m_reserved.Reset();

    int64_t available[MINERAL_COUNT];
    for (int m = 0; m < MINERAL_COUNT; ++m) available[m] = (*m_pMinerals)[m];
    for (size_t i = 0; i < requests.Size(); ++i) {
        iRequest request = requests.Value(i);
        // A request of nothing is always paid: a castle recruits with what it finds.
        bool affordable = true;
        if (!request.minerals.IsZero())
            for (int m = 0; m < MINERAL_COUNT; ++m) affordable = affordable && available[m] >= request.minerals[m];
        if (affordable && request.subscriber) {
            if (!request.subscriber->PaySubs_Process(request.minerals, request.type)) continue;
        }
        // Paid or not, the minerals are gone from the account.
        for (int m = 0; m < MINERAL_COUNT; ++m) available[m] -= request.minerals[m];
    }
}

void iAI_Paymaster::Unsubscribe(const ISubscriber* subscriber) {
    for (size_t i = m_requests.Size(); i-- > 0;) {
        if (m_requests.Value(i).subscriber != subscriber) continue;
        m_reserved += -m_requests.Value(i).minerals;
        m_requests.RemoveAt(i);
    }
}

int32_t UnitsAffordable(const iMineralSet& have, const iMineralSet& unitCost) {
    int32_t units = std::numeric_limits<int32_t>::max();
    for (int m = 0; m < MINERAL_COUNT; ++m)
        if (unitCost[m] > 0) units = std::min(units, std::max(0, have[m]) / unitCost[m]);
    return units;
}
