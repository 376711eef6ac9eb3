// The base of every object whose visit hands out rewards through dialogs: the dialog
// callbacks of a visit re-enter it through Callback, and the rewards the visit has
// realised wait in the pending list for their second stage.
#pragma once

#include "world/Rewards.h"

class DialogController;
class iHero;

class RewardGiver {
public:
    RewardGiver() = default;
    RewardGiver(const RewardGiver&) = delete;
    RewardGiver& operator=(const RewardGiver&) = delete;
    // The visit's next step: the hero, whether it belongs to the player at the screen,
    // the flag carried unchanged through the visit, and the dialog that closed (none
    // when the visit goes on by itself).
    virtual void Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) = 0;
    virtual ~RewardGiver();

    // Realised by the current visit, second stage still to come.
    iRewardsCtr& PendingRewards() { return m_pendingRewards; }
    const iRewardsCtr& PendingRewards() const { return m_pendingRewards; }

protected:
    iRewardsCtr m_pendingRewards;
};
