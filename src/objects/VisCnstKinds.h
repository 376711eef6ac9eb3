// The 18 kinds of visitable construction, one per visitable prototype kind. Each is
// built by its prototype's CreateObject with the prototype, the cell and the kind's
// own-dialogs flag; values left open here (the witch hut's skill, the shrine's spell,
// the windmill's mineral, the dwelling's first stock) are chosen when a new game
// first places the object.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/Enums.h"
#include "objects/MapObject.h"
#include "objects/VisCnst.h"
#include "world/Rewards.h"

struct iWeekDesc;

// ---- Kinds that boost, teach and guide heroes ------------------------------------------------

class iVisCnst_Stable : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_ManaSource : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_MLModifier : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_PSModifier : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_Gazebo : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_TreeOfKnowledge : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_WitchHut : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // SECSK_NONE until chosen.
    SECONDARY_SKILLS Skill() const { return m_skill; }
    // Every visit appends its player again.
    const std::vector<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

private:
    SECONDARY_SKILLS m_skill = SECSK_NONE;
    std::vector<PLAYER_ID> m_visitors;
};

class iVisCnst_Shrine : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // MSP_INVALID until chosen.
    MAGIC_SPELL Spell() const { return m_spell; }
    const std::set<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

private:
    MAGIC_SPELL m_spell = MSP_INVALID;
    std::set<PLAYER_ID> m_visitors;
};

class iVisCnst_Keymaster : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_Obelisk : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // The players who opened it.
    const std::set<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

private:
    std::set<PLAYER_ID> m_visitors;
};

// Shows only the texts every visitable has.
class iVisCnst_Sign : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

// ---- Kinds with stock, trade, treasure and teleport ------------------------------------------

class iVisCnst_Dwelling : public iVisCnst {
public:
    // creature: the prototype's; growth: that creature's weekly growth (CREAT_DESC).
    // The stock starts empty.
    iVisCnst_Dwelling(iVisCnstT* proto, const iPoint& pos, bool ownDialogs, CREATURE_TYPE creature, int32_t growth)
        : iVisCnst(proto, pos, ownDialogs), m_growth(growth), m_creature(creature) {}

    int32_t Growth() const { return m_growth; }
    CREATURE_TYPE Creature() const { return m_creature; }
    // Creatures on offer.
    int32_t Stock() const { return m_stock; }

private:
    int32_t m_growth;
    CREATURE_TYPE m_creature;
    int32_t m_stock = 0;
};

class iVisCnst_WeeklyMin : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    bool VisitedThisWeek() const { return m_bVisited; }

private:
    bool m_bVisited = false;
};

class iVisCnst_Windmill : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // MINERAL_UNKNOWN until drawn.
    MINERAL_TYPE Mineral() const { return m_mineral; }
    int32_t Amount() const { return m_amount; }
    bool VisitedThisWeek() const { return m_bVisited; }

private:
    MINERAL_TYPE m_mineral = MINERAL_UNKNOWN;
    int32_t m_amount = 0;
    bool m_bVisited = false;
};

class iVisCnst_Treasury : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    bool IsVisited() const { return m_bVisited; }
    // The copy of the chosen variant's rewards.
    const iRewardsCtr& Treasure() const { return m_treasure; }

private:
    bool m_bVisited = false;
    iRewardsCtr m_treasure;
};

// Sells ships at two docks west of it, one a week at each; a buyer boards at once.
class iVisCnst_Harbor : public iVisCnst, public IHarbor {
public:
    static constexpr uint32_t DOCKS = 2;

    using iVisCnst::iVisCnst;

    // Ships the dock may still sell this week; dock below DOCKS.
    int32_t DockShips(uint32_t dock) const { return m_ships[dock]; }
    // The week: each dock has one ship to sell again.
    void NewWeek(const iWeekDesc& week) override;

    // A dock outside 0 .. DOCKS - 1 sells nothing and holds nothing.
    void ShipBought(uint8_t dock) override;
    uint8_t ShipsAvailable(uint8_t dock) override;
    // The ship on the dock's cell, also one a hero sails there.
    iShip* GetShip(uint8_t dock) override;
    // Dock 0 three cells west, dock 1 three west and three north; cInvalidPoint when
    // that lies outside the map.
    iPoint GetShipPos(uint8_t dock) override;
    bool IsShipBuildSupported() override { return true; }
    uint32_t NumOfDocks() override { return DOCKS; }
    iPlayer* GetOwner() override { return nullptr; }
    bool IsBoardable() override { return true; }

private:
    int32_t m_ships[DOCKS] = {0, 0};
};

class iVisCnst_WarAcademy : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

class iVisCnst_NewTeleport : public iVisCnst {
public:
    static constexpr uint8_t NO_CHANNEL = 255;

    using iVisCnst::iVisCnst;

    // The channel this teleport is an exit of ("InIndex") and the one it sends heroes
    // to ("OutIndex").
    uint8_t ExitChannel() const { return m_exitChannel; }
    uint8_t TargetChannel() const { return m_targetChannel; }
    void SetChannels(uint8_t exitChannel, uint8_t targetChannel) {
        m_exitChannel = exitChannel;
        m_targetChannel = targetChannel;
    }

private:
    uint8_t m_exitChannel = NO_CHANNEL;
    uint8_t m_targetChannel = NO_CHANNEL;
};
