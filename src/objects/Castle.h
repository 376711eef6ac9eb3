// A castle: a town on the adventure map, neutral or owned, with a garrison.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iCastleT;

class iCastle : public iMapCnst, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iCastle)

    // Daily gold of a castle to its owner.
    static constexpr int32_t CTL_INCOME = 500;

    // An empty name key draws an unused castle name of the prototype's type. The last
    // argument is not used.
    iCastle(iCastleT* proto, const iPoint& pos, const iWideString& nameKey, const iWideString& customName, bool flag);
    ~iCastle() override;

    iCastle* GetArmyOwnerCastle() override { return this; }
    // A castle's garrison may be empty.
    bool CanBeEmpty() const override { return true; }

    iCastleT* Proto() const { return m_pProto; }
    PLAYER_ID Owner() const { return m_owner; }
    // Only the owner id; moving it between lists is the world's and the players' work.
    void SetOwner(PLAYER_ID owner) { m_owner = owner; }
    const iWideString& NameKey() const { return m_nameKey; }
    const iWideString& CustomName() const { return m_customName; }
    int32_t ScoutingBonus() const { return m_scoutingBonus; }
    bool CanBuildToday() const { return m_bCanBuild; }
    uint8_t WeeklyShips() const { return m_weeklyShips; }

protected:
    int32_t m_scoutingBonus = 0;  // from observation posts
    bool m_bCanBuild = true;
    iCastleT* m_pProto;  // not owned
    PLAYER_ID m_owner = PID_NEUTRAL;
    iWideString m_nameKey;
    iWideString m_customName;
    uint8_t m_weeklyShips = 1;
};
