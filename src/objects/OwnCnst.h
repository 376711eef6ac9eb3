// An ownerable construction: captured by a player's hero and flying its owner's flag
// while it serves that player.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"
#include "world/Rewards.h"

class iOwnCnstT;

class iOwnCnst : public iMapCnst, public iArmyOwner {
public:
    // Shared by the further-skill kind, which has no cookie of its own.
    IMPLEMENT_TYPE_AWARE(iOwnCnst)

    // Unowned, with an empty guard army.
    iOwnCnst(iOwnCnstT* proto, const iPoint& pos);
    ~iOwnCnst() override;

    iOwnCnstT* Proto() const { return m_pProto; }
    PLAYER_ID Owner() const { return m_owner; }
    bool IsDisabled() const { return m_bDisabled; }
    int32_t VisitStep() const { return m_visitStep; }

    // Map text markers: a message that is not empty means the map holds a text of
    // its kind for this object.
    const iWideString& IntroMessage() const { return m_introMsg; }
    const iWideString& CurFailMessage() const { return m_curFailMsg; }
    const iWideString& OkRewardMessage() const { return m_okRewMsg; }
    const iWideString& PermFailRewardMessage() const { return m_permFailMsg; }

    const iReqsCtr& Reqs() const { return m_reqs; }
    const iRewardsCtr& OkRewards() const { return m_okRewards; }
    const iRewardsCtr& PermFailRewards() const { return m_permFailRewards; }
    // CNST_REW_BEH values.
    int32_t OkRewBehaviour() const { return m_okRewBeh; }
    int32_t PermFailRewBehaviour() const { return m_permFailRewBeh; }

    // Bit p: player p passed the introduction; bit 8 + p: that player's done mark.
    uint16_t SeenIntroMask() const { return m_seenIntro; }

protected:
    int32_t m_visitStep = 0;
    iOwnCnstT* m_pProto;  // not owned
    PLAYER_ID m_owner = PID_NEUTRAL;
    iWideString m_introMsg;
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
};

// Gives its owner the further-skill bonuses of its prototype.
class iOwnCnst_FurtSkill : public iOwnCnst {
public:
    using iOwnCnst::iOwnCnst;
};
