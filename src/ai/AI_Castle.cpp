/*
 * Chooses one construction and, under threat, a recruitment for a castle, then carries them out
 * when the budget calls back. The constructor plans at once: DefineStrategy reads the danger,
 * searches the tables, walks back to a prerequisite if needed and places the requests.
 * PaySubs_Process later acts on the stored m_pChosen and m_danger, so it follows the plan as it
 * was made and does not look at the threat again. The budget knows this object by its address
 * until the destructor unsubscribes it.
 */
#include "ai/AI_Castle.h"

#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "ai/DangerMap.h"
#include "ai/DwellMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/CastleDesc.h"
#include "core/Log.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "ai_overland";

}  // namespace

// ---- iBuildAssist ----------------------------------------------------------------------------

void iBuildAssist::AddCnst(uint16_t id) {
    // The linear search keeps one entry per id in the order of first naming, which
    // GetEssentialCnst relies on to settle ties.
    for (iItem& item : m_items) {
        if (item.id != id) continue;
        ++item.count;
        return;
    }
    m_items.push_back({0, id});
}

uint16_t iBuildAssist::GetEssentialCnst() const {
    const iItem* best = nullptr;
    // Only a strictly higher count replaces the best. After the ids 5, 7, 7 the counts are 0 and
    // 1, so 7 wins; after 5, 7 both are 0 and 5 stays.
    for (const iItem& item : m_items)
        if (!best || item.count > best->count) best = &item;
    return best ? best->id : 0xFFFF;
}

// ---- Tables ----------------------------------------------------------------------------------

const std::vector<CTL_CONSTR>& iAI_Castle::DefenseTable() {
    // The order of entries is the order of building, here and in the tables below. DefineStrategy
    // uses this table first when there is danger and otherwise last.
    static const std::vector<CTL_CONSTR> table = {
        CTLCNST_COVEROFDARKNESS, CTLCNST_LODGE,          CTLCNST_COMMON_MOAT,   CTLCNST_COMMON_MTURRET,
        CTLCNST_COMMON_LTURRET,  CTLCNST_COMMON_RTURRET, CTLCNST_FORTIFICATION,
    };
    return table;
}

const std::vector<CTL_CONSTR>& iAI_Castle::BaseTable() {
    // Dwellings of several castle kinds stand side by side; SelectCnst passes over those the
    // castle does not have, so one table serves them all. Moving an entry changes what is built
    // first.
    static const std::vector<CTL_CONSTR> table = {
        CTLCNST_COMMON_TAVERN, CTLCNST_DWEL_CITD_L1,   CTLCNST_DWEL_STRH_L1,    CTLCNST_DWEL_TOWR_L1,
        CTLCNST_DWEL_DUNG_L1,  CTLCNST_DWEL_FORT_L1,   CTLCNST_DWEL_NECR_L1,    CTLCNST_DWEL_KREM_L1,
        CTLCNST_DWEL_CITD_L2,  CTLCNST_DWEL_STRH_L2,   CTLCNST_DWEL_STRH_L3,    CTLCNST_DWEL_DUNG_L2,
        CTLCNST_DWEL_FORT_L2,  CTLCNST_DWEL_NECR_L2,   CTLCNST_DWEL_KREM_L2,    CTLCNST_COMMON_TOWNHALL,
        CTLCNST_COMMON_MARKET, CTLCNST_COMMON_MGUILD1, CTLCNST_COMMON_CITYHALL, CTLCNST_NECRAMPLIFIER,
        CTLCNST_OBSERVPOST,
    };
    return table;
}

const std::vector<CTL_CONSTR>& iAI_Castle::MightL1Table() {
    // The levels do not line up across the tables: DWEL_STRH_L3 is already in the base table,
    // while DWEL_TOWR_L2 comes only here.
    static const std::vector<CTL_CONSTR> table = {
        CTLCNST_HALLOFVALHALLA,  CTLCNST_DWEL_CITD_L3, CTLCNST_DWEL_TOWR_L2, CTLCNST_DWEL_TOWR_L3,
        CTLCNST_DWEL_DUNG_L3,    CTLCNST_DWEL_FORT_L3, CTLCNST_DWEL_NECR_L3, CTLCNST_DWEL_KREM_L3,
        CTLCNST_SHOOTINGRANGE,   CTLCNST_MESSHALL,     CTLCNST_CAVERN,       CTLCNST_WATERFALL,
        CTLCNST_MINERSGUILD,     CTLCNST_EXCAVATION,   CTLCNST_SCOUT_TOWER,  CTLCNST_COMMON_MGUILD2,
        CTLCNST_WALLOFKNOWLEDGE, CTLCNST_DWEL_CITD_L4, CTLCNST_DWEL_STRH_L4, CTLCNST_DWEL_TOWR_L4,
        CTLCNST_DWEL_DUNG_L4,    CTLCNST_DWEL_FORT_L4, CTLCNST_DWEL_NECR_L4, CTLCNST_DWEL_KREM_L4,
        CTLCNST_ADOBE,
    };
    return table;
}

const std::vector<CTL_CONSTR>& iAI_Castle::MightL2Table() {
    static const std::vector<CTL_CONSTR> table = {
        CTLCNST_DWEL_CITD_L5, CTLCNST_DWEL_STRH_L5, CTLCNST_DWEL_TOWR_L5, CTLCNST_DWEL_DUNG_L5,
        CTLCNST_DWEL_FORT_L5, CTLCNST_DWEL_NECR_L5, CTLCNST_DWEL_KREM_L5, CTLCNST_COMMON_MNODE,
        CTLCNST_DWEL_CITD_L6, CTLCNST_DWEL_STRH_L6, CTLCNST_DWEL_TOWR_L6, CTLCNST_DWEL_DUNG_L6,
        CTLCNST_DWEL_FORT_L6, CTLCNST_DWEL_NECR_L6, CTLCNST_DWEL_KREM_L6, CTLCNST_COMMON_MGUILD3,
    };
    return table;
}

const std::vector<CTL_CONSTR>& iAI_Castle::ResourcesTable() {
    static const std::vector<CTL_CONSTR> table = {
        CTLCNST_ALTAR,          CTLCNST_MERCHANT,        CTLCNST_COMMON_OREMINE,     CTLCNST_COMMON_SAWMILL,
        CTLCNST_COMMON_ALCHLAB, CTLCNST_COMMON_GEMSMINE, CTLCNST_COMMON_CRYSTALMINE, CTLCNST_COMMON_SULFURMINE,
        CTLCNST_TREASURY,       CTLCNST_MYSTICPOUND,
    };
    return table;
}

// ---- iAI_Castle ------------------------------------------------------------------------------

iAI_Castle::iAI_Castle(iAI_Player* player, iCastle* castle) : m_pPlayer(player), m_pCastle(castle) {
    DefineStrategy();
}

iAI_Castle::~iAI_Castle() {
    // The budget was given this pointer with the reservations and must not call it once the object
    // is gone.
    if (m_pPlayer) m_pPlayer->Budget().Unsubscribe(this);
}

iCtlCnst* iAI_Castle::SelectCnst(const CTL_CONSTR* table, size_t count) const {
    if (!m_pCastle) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Only presence and not being built are tested, neither price nor prerequisites, so the
        // result may be something that cannot be built yet.
        iCtlCnst* cnst = m_pCastle->Cnsts().GetCnst(table[i]);
        if (cnst && !cnst->IsBuilt()) return cnst;
    }
    return nullptr;
}

void iAI_Castle::DefineStrategy() {
    if (!m_pPlayer || !m_pCastle) return;
    const iDangerMap& danger = m_pPlayer->DangerMap();
    const iPoint& pos = m_pCastle->Pos();
    // A threat value without a source counts as no danger. The result also decides below whether
    // the defences come first and whether recruits are requested.
    m_danger = danger.ThreatSource(pos.x, pos.y) != iDangerMap::kNoSource ? danger.Threat(pos.x, pos.y) : 0;
    // Comes before the search because EssentialPrerequisite depends on the constructions' states.
    m_pCastle->UpdateCnsts();

    iCtlCnst* candidate = nullptr;
    // Stays 1 for a choice from the first two searches. A lower number is the more urgent request.
    int32_t priority = 1;
    if (m_danger != 0) candidate = SelectCnst(DefenseTable());
    if (!candidate) candidate = SelectCnst(BaseTable());
    if (!candidate) {
        const struct {
            const std::vector<CTL_CONSTR>& table;
            int32_t priority;
        } later[] = {{MightL1Table(), 2}, {MightL2Table(), 3}, {ResourcesTable(), 3}, {DefenseTable(), 4}};
        // The first table with something left to build decides both the choice and its urgency:
        // with MightL1Table finished and MightL2Table not, the request goes out with priority 3.
        // The defences at the end can only yield something for a castle without danger, as a
        // threatened one has already searched them.
        for (const auto& stage : later) {
            candidate = SelectCnst(stage.table);
            if (!candidate) continue;
            priority = stage.priority;
            break;
        }
    }
    if (candidate) {
        // The prerequisite's own price is reserved, but with the priority of the construction it
        // leads to. When everything is built, m_pChosen stays null and no building request is
        // made.
        m_pChosen = EssentialPrerequisite(candidate);
        m_pPlayer->Budget().ReserveMinerals(m_pChosen->Row().cost, priority, this, iAI_Paymaster::REQ_BUILD);
    }
    // The empty price sets no minerals aside; the request only gets this castle called for
    // recruiting, where the sum spent is worked out. It is placed as well as the building request,
    // not in its stead.
    if (m_danger != 0) m_pPlayer->Budget().ReserveMinerals(iMineralSet(), 1, this, iAI_Paymaster::REQ_RECRUIT);
    LOG_DEBUG(kGroup, "<<<");
}

iCtlCnst* iAI_Castle::EssentialPrerequisite(iCtlCnst* candidate) const {
    // Following the choice down a chain of prerequisites until one can be built ends at
    // a construction the castle can work towards; stopping at the first step would save
    // for a construction that stays unavailable turn after turn. Each step is a
    // prerequisite of the one before, so the walk is at most one per construction long.
    std::vector<uint16_t> needed;
    // The step limit ends the walk even if prerequisites should lead round in a circle.
    for (size_t steps = 0; candidate->GetState() == iCtlCnst::NOT_AVAILABLE && steps < CTLCNST_COUNT; ++steps) {
        needed.clear();
        m_pCastle->Cnsts().DependsList(candidate, needed);
        // Counts start afresh on each step, so only the needs of the current candidate are
        // weighed. If 9 is named twice and 7 once, the walk moves on to 9.
        iBuildAssist assist;
        // A prerequisite the castle lacks can never be built; it cannot be chosen either.
        for (uint16_t id : needed)
            if (m_pCastle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(id))) assist.AddCnst(id);
        const uint16_t essential = assist.GetEssentialCnst();
        // With no prerequisite the castle has, the walk stops and the current candidate is
        // returned although it is still unavailable; PaySubs_Process then declines to build it.
        if (essential == 0xFFFF) break;
        iCtlCnst* next = m_pCastle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(essential));
        if (!next || next == candidate) break;
        candidate = next;
    }
    return candidate;
}

bool iAI_Castle::PaySubs_Process(iMineralSet& minerals, iAI_Paymaster::RequestType type) {
    // The castle may have changed hands since the plan was made; a payment then does nothing and
    // reports failure.
    if (!m_pCastle || !m_pPlayer || m_pCastle->Owner() != m_pPlayer->PlayerId()) return false;
    switch (type) {
        case iAI_Paymaster::REQ_BUILD:
            m_pCastle->UpdateCnsts();
            // The castle builds whatever it is handed; the state is the buyer's test.
            if (!m_pChosen || m_pChosen->GetState() != iCtlCnst::CAN_BUILD) return false;
            m_pCastle->Build(m_pChosen);
            // Forgotten once built, so a further building payment in the same plan returns false
            // and does not build it twice.
            m_pChosen = nullptr;
            return true;
        case iAI_Paymaster::REQ_RECRUIT: {
            if (m_danger == 0) return false;
            LOG_DEBUG(kGroup, "Danger value: %d, Garrison power: %d", m_danger,
                      static_cast<int64_t>(ArmyPower(m_pCastle->Army())));
            iDwellMgr dwellings(m_pCastle);
            // Cleared first because Recruit is handed this set to report its spending in.
            minerals.Reset();
            // Doubled in 64 bits, since a danger of 3,000,000,000 gives 6,000,000,000, which does
            // not fit in 32.
            dwellings.Recruit(*m_pCastle, uint64_t{2} * m_danger, minerals);
            return true;
        }
        default:
            return true;
    }
}

// Only finds the hero and its price; nothing is paid or hired here. On failure cost keeps whatever
// the caller had in it, so the returned pointer must be checked before cost is used.
iHero* iAI_Castle::CanRecruitHero(iMineralSet& cost, iTavernCtlCnst*& tavern) const {
    tavern = nullptr;
    if (!m_pPlayer || !m_pCastle) return nullptr;
    // A player with three heroes may still get a fourth; with four the answer is none.
    if (m_pPlayer->Heroes().size() > 3) return nullptr;
    if (m_pCastle->Visitor()) return nullptr;
    iTavernCtlCnst* found = m_pCastle->GetTavern(true);
    iHero* visitor = found ? found->Visitor() : nullptr;
    if (!visitor) return nullptr;
    // Set only once a visitor is certain, so a tavern without one is reported as null too.
    tavern = found;
    // A visitor without a prototype has an empty price.
    cost = visitor->Proto() ? visitor->Proto()->m_cost : iMineralSet();
    return visitor;
}
