// A visitable construction: a map object that any hero may enter for an effect.
// Each of the 18 kinds (VisCnstKinds.h) shares this data and its visit.
#pragma once

#include <cstdint>
#include <set>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"
#include "world/Rewards.h"

class iVisCnstT;

class iVisCnst : public iMapCnst, public iArmyOwner {
public:
    // The kinds have no cookie of their own: every kind answers to this one and is
    // told apart by the class of its prototype.
    IMPLEMENT_TYPE_AWARE(iVisCnst)

    // ownDialogs: the kind's effect shows its own dialogs, so the visit skips the
    // standard message with the construction's name. The guard army starts empty.
    iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs);
    ~iVisCnst() override;

    iVisCnstT* Proto() const { return m_pProto; }
    bool OwnDialogs() const { return m_bOwnDialogs; }
    bool IsDisabled() const { return m_bDisabled; }
    int32_t VisitStep() const { return m_visitStep; }

    // Map text markers: a message that is not empty means the map holds a text of
    // its kind for this object.
    const iWideString& CustomMessage() const { return m_customMsg; }
    const iWideString& CurFailMessage() const { return m_curFailMsg; }
    const iWideString& OkRewardMessage() const { return m_okRewMsg; }
    const iWideString& PermFailMessage() const { return m_permFailMsg; }

    const iReqsCtr& Reqs() const { return m_reqs; }
    const iRewardsCtr& OkRewards() const { return m_okRewards; }
    const iRewardsCtr& PermFailRewards() const { return m_permFailRewards; }
    // CNST_REW_BEH values.
    int32_t OkRewBehaviour() const { return m_okRewBeh; }
    int32_t PermFailRewBehaviour() const { return m_permFailRewBeh; }

    // Numeric ids of the hero templates whose heroes completed a visit.
    const std::set<uint16_t>& VisitedBy() const { return m_visitedBy; }
    // Bit p: the intro mark of player p; bit 8 + p: that player's done mark.
    uint16_t SeenIntroMask() const { return m_seenIntro; }

protected:
    bool m_bOwnDialogs;
    iWideString m_customMsg;
    std::set<uint16_t> m_visitedBy;
    iVisCnstT* m_pProto;  // not owned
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
