// An ownerable construction: captured by a player's hero and flying its owner's flag
// while it serves that player.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iOwnCnstT;

class iOwnCnst : public iMapCnst, public iArmyOwner, public iCnstVisitTerms {
public:
    // Shared by the further-skill kind, which has no cookie of its own.
    IMPLEMENT_TYPE_AWARE(iOwnCnst)

    // Unowned, with an empty guard army.
    iOwnCnst(iOwnCnstT* proto, const iPoint& pos);
    ~iOwnCnst() override;

    iOwnCnstT* Proto() const { return m_pProto; }
    PLAYER_ID Owner() const { return m_owner; }
    // Only the owner id; moving it between lists is the world's and the players' work.
    void SetOwner(PLAYER_ID owner) { m_owner = owner; }
    // Not empty: the map holds an introduction text for this object.
    const iWideString& IntroMessage() const { return m_introMsg; }
    // The permanent-failure message under the name of its record's attribute.
    const iWideString& PermFailRewardMessage() const { return m_permFailMsg; }

protected:
    iOwnCnstT* m_pProto;  // not owned
    PLAYER_ID m_owner = PID_NEUTRAL;
    iWideString m_introMsg;
};

// Gives its owner the further-skill bonuses of its prototype.
class iOwnCnst_FurtSkill : public iOwnCnst {
public:
    using iOwnCnst::iOwnCnst;
};
