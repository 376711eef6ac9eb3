// What a visitable or ownerable construction asks of a visiting hero and gives for it:
// the requirements, the rewards for meeting them and for failing them for good, their
// messages and behaviours, and the state of the visit in progress. Both kinds of
// construction carry one.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/WideString.h"
#include "world/Rewards.h"

class iCnstVisitTerms {
public:
    bool IsDisabled() const { return m_bDisabled; }
    int32_t VisitStep() const { return m_visitStep; }

    // Map text markers: a message that is not empty means the map holds a text of
    // its kind for this object.
    const iWideString& CurFailMessage() const { return m_curFailMsg; }
    const iWideString& OkRewardMessage() const { return m_okRewMsg; }
    const iWideString& PermFailMessage() const { return m_permFailMsg; }

    const iReqsCtr& Reqs() const { return m_reqs; }
    const iRewardsCtr& OkRewards() const { return m_okRewards; }
    const iRewardsCtr& PermFailRewards() const { return m_permFailRewards; }
    // CNST_REW_BEH values.
    int32_t OkRewBehaviour() const { return m_okRewBeh; }
    int32_t PermFailRewBehaviour() const { return m_permFailRewBeh; }

    // Bit p: the intro mark of player p; bit 8 + p: that player's done mark.
    uint16_t SeenIntroMask() const { return m_seenIntro; }

protected:
    iReqsCtr m_reqs;
    iWideString m_curFailMsg;
    iRewardsCtr m_okRewards;
    iWideString m_okRewMsg;
    int32_t m_okRewBeh = CRB_USUAL;
    iRewardsCtr m_permFailRewards;
    iWideString m_permFailMsg;
    int32_t m_permFailRewBeh = CRB_USUAL;
    bool m_bDisabled = false;
    uint16_t m_seenIntro = 0;
    int32_t m_visitStep = 0;
};
