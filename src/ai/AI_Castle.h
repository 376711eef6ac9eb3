// A computer player's plan for one of its castles over one turn: what to build next,
// and whether to strengthen the garrison against an enemy hero that threatens it. The
// plan is made at the start of the turn (and when a castle is taken), places its
// requests with the player's budget, and builds or recruits when the budget pays them.
//
// The construction comes from fixed tables tried in order: the defences first when an
// enemy threatens the castle, then the basic buildings, then the stronger dwellings
// and the resource buildings. A choice whose prerequisites are missing gives way to the
// prerequisite the choice needs most; one that itself waits on others gives way in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/AI_Paymaster.h"
#include "core/Enums.h"
#include "core/MineralSet.h"

class iAI_Player;
class iCastle;
class iCtlCnst;
class iHero;
class iTavernCtlCnst;

// Counts how often constructions are named as needed and picks the most needed one.
class iBuildAssist {
public:
    struct iItem {
        uint16_t count;
        uint16_t id;  // CTL_CONSTR
    };

    // The first naming counts 0, every further one 1 more.
    void AddCnst(uint16_t id);
    // The id named most often (the earliest on a tie); 0xFFFF when none was named.
    uint16_t GetEssentialCnst() const;

    const std::vector<iItem>& Items() const { return m_items; }

private:
    std::vector<iItem> m_items;
};

class iAI_Castle : public iAI_Paymaster::ISubscriber {
public:
    // Plans for the castle at once (DefineStrategy).
    iAI_Castle(iAI_Player* player, iCastle* castle);
    ~iAI_Castle() override;
    iAI_Castle(const iAI_Castle&) = delete;
    iAI_Castle& operator=(const iAI_Castle&) = delete;

    // The first construction of the table that the castle has and has not built; null
    // when there is none.
    iCtlCnst* SelectCnst(const CTL_CONSTR* table, size_t count) const;
    // Type 0 builds the chosen construction when it can be built now; type 1 recruits
    // into the garrison up to twice the danger when the castle is in danger, writing what
    // it paid into minerals. Other types do nothing and succeed.
    bool PaySubs_Process(iMineralSet& minerals, iAI_Paymaster::RequestType type) override;
    // The tavern visitor a hero could be hired as here, with its price and the tavern:
    // none once the player has more than three heroes, while a hero stands in the castle,
    // or without a built tavern that offers one (tavern is then null).
    iHero* CanRecruitHero(iMineralSet& cost, iTavernCtlCnst*& tavern) const;

    iCastle* Castle() const { return m_pCastle; }
    // The threat on the castle's cell when an enemy hero threatens it, else 0.
    uint32_t Danger() const { return m_danger; }
    iCtlCnst* ChosenCnst() const { return m_pChosen; }

    static const std::vector<CTL_CONSTR>& DefenseTable();
    static const std::vector<CTL_CONSTR>& BaseTable();
    static const std::vector<CTL_CONSTR>& MightL1Table();
    static const std::vector<CTL_CONSTR>& MightL2Table();
    static const std::vector<CTL_CONSTR>& ResourcesTable();

private:
    void DefineStrategy();
    // The construction to build instead of one whose prerequisites are missing.
    iCtlCnst* EssentialPrerequisite(iCtlCnst* candidate) const;
    iCtlCnst* SelectCnst(const std::vector<CTL_CONSTR>& table) const { return SelectCnst(table.data(), table.size()); }

    iAI_Player* m_pPlayer;  // not owned
    iCastle* m_pCastle;     // not owned
    uint32_t m_danger = 0;
    iCtlCnst* m_pChosen = nullptr;
};
